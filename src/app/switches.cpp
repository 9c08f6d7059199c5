/*
 * Reduces the arguments to one capitalised text and the environment value to at most three
 * letters, the two inputs from which the preset display order is picked.
 */
#include "app/switches.h"

#include "textio/textio.h"

namespace tv {

std::string normalizeTail(std::string_view raw) {
  size_t cr = raw.find('\r');
  if (cr != std::string_view::npos) raw = raw.substr(0, cr);
  size_t first = raw.find_first_not_of(' ');
  return upperCase(
      std::string(first == std::string_view::npos ? std::string_view{} : raw.substr(first)));
}

std::string commandTail(const std::vector<std::string>& args) {
  std::string joined;
  for (size_t i = 1; i < args.size(); ++i) {
    if (i > 1) joined += ' ';
    joined += args[i];
  }
  return normalizeTail(joined);
}

std::array<std::string, 3> envSwitchLetters(std::string_view v) {
  // Positions are 1-based; find(from) gives the first "/" at or after from, or 0.
  const size_t len = v.size();
  auto find = [&](size_t from) -> size_t {
    size_t at = v.find('/', from - 1);
    return at == std::string_view::npos ? 0 : at + 1;
  };
  auto charAt = [&](size_t pos) { return std::string(1, v[pos - 1]); };

  std::array<std::string, 3> letters;
  size_t p = find(1);
  // Without a slash p is 0, so the first character itself is taken; the test also keeps p + 1
  // within the text, and an empty value takes nothing.
  if (len > p) {
    letters[0] = charAt(p + 1);
    size_t q = p;
    p = find(q + 1);
    if (len > p) {
      letters[1] = charAt(p + 1);
      q = p;
      // After a miss q is 0, so this search starts over at position 1: "/S" gives S from position
      // 2, the slash from 1, then S again.
      p = find(q + 1);
      if (p != 0 && len > p) letters[2] = charAt(p + 1);
    }
  }
  for (std::string& l : letters) l = upperCase(l);
  return letters;
}

char presetDisplayLetter(const std::string& tail, const std::array<std::string, 3>& envLetters) {
  if (tail == "/S") return 'S';
  if (tail == "/C") return 'C';
  for (const std::string& l : envLetters)
    if (l == "S" || l == "C") return l[0];
  return 0;
}

}  // namespace tv
