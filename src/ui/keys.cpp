/*
 * Builds and takes apart two-byte key codes, a zero byte followed by a scan code. One letter table
 * serves both directions: indexed by letter to make an Alt code, searched by scan code to recover
 * the letter.
 */
#include "ui/keys.h"

#include "textio/textio.h"

namespace tv::keys {
namespace {

// PC scan codes of the letter keys, A to Z: what Alt+letter reports.
constexpr unsigned char kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                           49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace

std::string extended(int scan) {
  return std::string(1, '\0') + char(scan);
}

int scanCode(std::string_view k) {
  // The cast keeps codes above 127, such as 133 for F11, from turning negative where char is
  // signed.
  if (k.size() == 2 && k[0] == '\0') return static_cast<unsigned char>(k[1]);
  return -1;
}

std::string altKey(char letter) {
  if (letter >= 'a' && letter <= 'z') return extended(kLetterScan[letter - 'a']);
  if (letter >= 'A' && letter <= 'Z') return extended(kLetterScan[letter - 'A']);
  return "";
}

char altLetter(std::string_view k) {
  const int sc = scanCode(k);
  if (sc < 0) return 0;
  for (int i = 0; i < 26; ++i)
    if (kLetterScan[i] == sc) return char('A' + i);
  return 0;
}

std::string upperKey(std::string key) {
  if (key.size() == 1) key[0] = upperCase(key[0]);
  return key;
}

}  // namespace tv::keys
