// Code page 437, the character set of every file and screen of the program, and
// Unicode.
#pragma once

#include <cstdint>

namespace tv {

// The glyph of a code page 437 byte (0 and 255 are blanks).
char32_t cp437ToUnicode(uint8_t b);
// The byte whose glyph is u, or -1 when code page 437 has none.
int unicodeToCp437(char32_t u);

}  // namespace tv
