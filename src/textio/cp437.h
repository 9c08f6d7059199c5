// Code page 437, the character set of every file and screen of the program, and
// Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

// The glyph of a code page 437 byte (0 and 255 are blanks).
char32_t cp437ToUnicode(uint8_t b);
// The byte whose glyph is u, or -1 when code page 437 has none.
int unicodeToCp437(char32_t u);
// Appends u (below U+10000) to out as UTF-8.
void appendUtf8(std::string& out, char32_t u);
// Code page 437 bytes as UTF-8.
std::string cp437ToUtf8(std::string_view cp437);

}  // namespace tv
