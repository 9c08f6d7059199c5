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

UnixSwitch unixSwitch(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--") break;
    if (args[i] == "--help" || args[i] == "-h") return UnixSwitch::Help;
    if (args[i] == "--version") return UnixSwitch::Version;
  }
  return UnixSwitch::None;
}

std::string programUsage(const std::string& cliPath) {
  std::string out =
      "Usage: talvorin [/? | /I | /C | /S]\n"
      "       talvorin --help | -h | --version\n"
      "\n"
      "Talvorin PC, a road-route planner for a text terminal of 80x24 or larger, with\n"
      "keyboard and mouse. It works on the files of the current directory.\n"
      "\n"
      "Switches:\n"
      "  /?          the switch help\n"
      "  /I          sort the city files for display (and rebuild the driving times)\n"
      "  /C          list the cities in city order without asking\n"
      "  /S          list the cities in state order without asking\n"
      "  -h, --help  show this help and exit\n"
      "  --version   show the version and exit\n"
      "\n"
      "Environment:\n"
      "  TALVORIN          /C or /S, as the switch (one on the command line wins)\n"
      "  TALVORIN_PRINTER  where printouts go: lp, lp:QUEUE, a device under /dev/, or\n"
      "                    file:PATH; unset, they are added to TALVORIN.PRN\n"
      "  TERM, NO_COLOR    the terminal's type; set NO_COLOR to show no colours\n"
      "  ESCDELAY          how long an Esc waits for the rest of a key, in ms (25)\n"
      "\n"
      "Files:\n"
      "  TALVORIN.CFG      the settings: display, printer, mileage rate, data file name\n"
      "                    (NAME, TALVORIN as shipped), the two average speeds and\n"
      "                    the road classes to avoid\n"
      "  DEFCIT.DAT        the home city kept for later runs\n"
      "  NAME.DAT          the road network; NAME.TIM its driving times\n"
      "  NAME.GEO          the cities' coordinates, for the map (optional)\n"
      "  NAME.CTY, .STA    the city lists sorted by city and by state\n"
      "  *.TLV             saved routes\n"
      "  TALVORIN.PRN      printouts when TALVORIN_PRINTER is unset\n"
      "\n";
  out += "The companion for scripts and data care, talvorin-cli:\n  ";
  out += cliPath.empty() ? "not found beside this program" : cliPath;
  out += "\n";
  return out;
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
