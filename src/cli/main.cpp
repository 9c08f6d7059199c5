// talvorin-cli: the route planner's files and routes from the command line, for
// scripting, batch use and the care of a hand-edited network file. Works on the
// TALVORIN.CFG and data files of the current directory.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cities/index.h"
#include "config/config.h"
#include "network/check.h"
#include "network/network.h"
#include "routing/legs.h"
#include "routing/listing.h"
#include "routing/search.h"
#include "textio/cp437.h"
#include "textio/textio.h"

namespace tv {
namespace {

constexpr const char* kVersion = "talvorin-cli 1.0";

constexpr const char* kUsage =
    "Usage: talvorin-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Works on TALVORIN.CFG and the data files of the current directory.\n"
    "\n"
    "Commands:\n"
    "  route [--time] FROM TO  write the shortest route by miles (by driving time\n"
    "                          with --time) as a route listing to standard output;\n"
    "                          FROM and TO are city numbers or \"Name, ST\"\n"
    "  times                   rebuild the driving-time file from the network file\n"
    "  check [FILE]            check the network file (default: the configured one)\n"
    "                          and list every finding\n"
    "  index                   rebuild the sorted city files and the driving-time file\n"
    "\n"
    "Options:\n"
    "  --help                  show this help and exit\n"
    "  --version               show the version and exit\n"
    "\n"
    "Exit status: 0 success; 1 no route, or findings from check; 2 a usage error or a\n"
    "city that is unknown, ambiguous or given twice; 4 a missing or broken file.\n";

enum Exit { kOk = 0, kNoRoute = 1, kFindings = 1, kUsageError = 2, kFileError = 4 };

struct Failure {
  int code;
  std::string message;
};

// Diagnostics go to a terminal: code page 437 bytes are shown as their glyphs.
std::string forTerminal(std::string_view cp437) {
  std::string out;
  for (unsigned char b : cp437) {
    if (b < 128) {
      out += char(b);
      continue;
    }
    char32_t u = cp437ToUnicode(b);
    if (u < 0x800) {
      out += char(0xC0 | (u >> 6));
      out += char(0x80 | (u & 0x3F));
    } else {
      out += char(0xE0 | (u >> 12));
      out += char(0x80 | ((u >> 6) & 0x3F));
      out += char(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// A UTF-8 argument in code page 437, or empty when it is not UTF-8 or has a character
// the code page lacks.
std::string fromTerminal(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char b = utf8[i];
    if (b < 128) {
      out += char(b);
      ++i;
      continue;
    }
    int len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > utf8.size()) return {};
    char32_t u = b & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
      unsigned char c = utf8[i + k];
      if ((c & 0xC0) != 0x80) return {};
      u = (u << 6) | (c & 0x3F);
    }
    int cp = unicodeToCp437(u);
    if (cp < 0) return {};
    out += char(cp);
    i += len;
  }
  return out;
}

void say(const std::string& message) {
  std::fprintf(stderr, "talvorin-cli: %s\n", forTerminal(message).c_str());
}

ConfigFile configuration() {
  try {
    return readConfigFile(kConfigFile);
  } catch (const ConfigError& e) {
    throw Failure{kFileError, e.what()};
  }
}

RoadNetwork loadData(const std::string& base) {
  const std::string dat = base + ".DAT", tim = base + ".TIM";
  if (!std::filesystem::exists(dat))
    throw Failure{kFileError, "The data file " + dat + " was not found."};
  if (!std::filesystem::exists(tim))
    throw Failure{kFileError, "The driving-time file " + tim +
                                  " was not found; 'talvorin-cli times' creates it."};
  RoadNetwork net;
  try {
    loadNetwork(net, ".", base);
  } catch (const LoadError& e) {
    throw Failure{kFileError, "The main datafile " + dat +
                                  " appears to have an error in it.  The error occurred while "
                                  "loading the data at city number " +
                                  std::to_string(e.lastCity) + ".\n(" + e.what() + ")"};
  }
  return net;
}

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

std::string trim(std::string_view s) {
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

std::string place(const RoadNetwork& net, int city) {
  return net.name[size_t(city)] + ", " + net.state[size_t(city)];
}

// A live city from its number or its "Name, ST": exact match first, then one that
// ignores the case of letters.
int resolveCity(const RoadNetwork& net, const std::string& arg) {
  const bool digits = !arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos;
  if (digits) {
    long v = arg.size() > 6 ? -1 : std::stol(arg);
    if (v < 1 || v > net.n)
      throw Failure{kUsageError, "there is no city number " + arg + " (the cities are 1.." +
                                     std::to_string(net.n) + ")"};
    if (net.count[size_t(v)] == 0) throw Failure{kUsageError, "city " + arg + " is a deleted city"};
    return int(v);
  }
  std::vector<std::string> forms = {arg};
  std::string converted = fromTerminal(arg);
  if (!converted.empty() && converted != arg) forms.push_back(converted);
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int> found;
    for (const std::string& form : forms) {
      const size_t comma = form.rfind(',');
      if (comma == std::string::npos) continue;
      const std::string name = trim(std::string_view(form).substr(0, comma));
      const std::string state = trim(std::string_view(form).substr(comma + 1));
      for (int i = 1; i <= net.n; ++i) {
        if (net.count[size_t(i)] == 0) continue;
        bool match = pass == 0 ? net.name[size_t(i)] == name && net.state[size_t(i)] == state
                               : sameLetters(net.name[size_t(i)], name) &&
                                     sameLetters(net.state[size_t(i)], state);
        if (match && std::find(found.begin(), found.end(), i) == found.end()) found.push_back(i);
      }
    }
    if (found.size() == 1) return found[0];
    if (found.size() > 1) {
      std::string list;
      for (int c : found) list += (list.empty() ? "" : ", ") + std::to_string(c);
      throw Failure{kUsageError, "\"" + arg + "\" is ambiguous: it names cities " + list +
                                     "; give the city number"};
    }
  }
  if (arg.find(',') == std::string::npos)
    throw Failure{kUsageError, "give the city \"" + arg + "\" as a number or as \"Name, ST\""};
  throw Failure{kUsageError, "no city is named \"" + arg + "\""};
}

void writeOut(const std::string& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fflush(stdout) != 0)
    throw Failure{kFileError,
                  std::string("cannot write to standard output: ") + std::strerror(errno)};
}

Failure usageError(const std::string& why) {
  return Failure{kUsageError, why + "\n" + kUsage};
}

int route(const std::vector<std::string>& args) {
  bool byTime = false, options = true;
  std::vector<std::string> cities;
  for (const std::string& a : args) {
    if (options && a == "--") {
      options = false;
    } else if (options && a == "--time") {
      byTime = true;
    } else if (options && a.size() > 1 && a[0] == '-') {
      throw usageError("unknown option '" + a + "' for route");
    } else {
      cities.push_back(a);
    }
  }
  if (cities.size() != 2) throw usageError("route needs a starting city and an ending city");
  const ConfigFile cfg = configuration();
  const RoadNetwork net = loadData(cfg.dataFileName);
  RouteState r;
  r.start = int16_t(resolveCity(net, cities[0]));
  r.end = int16_t(resolveCity(net, cities[1]));
  if (r.start == r.end)
    throw Failure{kUsageError,
                  "the starting and the ending city are the same: " + place(net, r.start)};
  const int16_t from = r.start, to = r.end;
  if (!findRoute(net, byTime ? SearchMode::Time : SearchMode::Mileage, r)) {
    say("no route from " + place(net, from) + " to " + place(net, to));
    return kNoRoute;
  }
  // The rules and rates the program's route screen would use with this configuration.
  Settings st;
  applyConfigFile(st, cfg);
  ListingOptions o;
  o.modeTitle = byTime ? "Shortest Time    " : "Shortest Distance";
  o.heavyRule = st.heavyRule;
  o.lightRule = st.lightRule;
  o.mileageFlag = st.mileageFlag;
  o.mileageRate = st.mileageRate;
  o.interstateMph = st.interstateMph;
  o.otherMph = st.otherMph;
  LegCursor cursor;
  std::string out;
  for (const std::string& line : routeListing(net, r, cursor, o)) out += line + "\r\n";
  writeOut(out);
  return kOk;
}

int times(const std::vector<std::string>& args) {
  if (!args.empty()) throw usageError("times takes no arguments");
  const ConfigFile cfg = configuration();
  try {
    writeDrivingTimes(".", cfg.dataFileName, cfg.interstateMph, cfg.otherMph);
  } catch (const std::exception& e) {
    throw Failure{kFileError, e.what()};
  }
  return kOk;
}

int check(std::vector<std::string> args) {
  if (!args.empty() && args[0] == "--") {
    args.erase(args.begin());
  } else if (!args.empty() && args[0].size() > 1 && args[0][0] == '-') {
    throw usageError("unknown option '" + args[0] + "' for check");
  }
  if (args.size() > 1) throw usageError("check takes at most one file");
  const std::string file = args.empty() ? configuration().dataFileName + ".DAT" : args[0];
  std::string bytes;
  if (!readFileBytes(file, bytes)) throw Failure{kFileError, file + " could not be read."};
  const auto findings = checkNetwork(bytes);
  std::string out;
  for (const CheckFinding& f : findings)
    out += "line " + std::to_string(f.line) + ": city " + std::to_string(f.city) + ": " +
           forTerminal(f.message) + "\n";
  writeOut(out);
  return findings.empty() ? kOk : kFindings;
}

int index(const std::vector<std::string>& args) {
  if (!args.empty()) throw usageError("index takes no arguments");
  const ConfigFile cfg = configuration();
  try {
    writeCityIndexes(".", cfg.dataFileName);
  } catch (const std::exception& e) {
    throw Failure{kFileError, e.what()};
  }
  return kOk;
}

int run(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return kOk;
    }
    if (a == "--version") {
      std::printf("%s\n", kVersion);
      return kOk;
    }
  }
  if (args.empty()) throw usageError("no command given");
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "route") return route(rest);
  if (command == "times") return times(rest);
  if (command == "check") return check(rest);
  if (command == "index") return index(rest);
  if (command.size() > 1 && command[0] == '-') throw usageError("unknown option '" + command + "'");
  throw usageError("unknown command '" + command + "'");
}

}  // namespace
}  // namespace tv

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return tv::run(args);
  } catch (const tv::Failure& f) {
    tv::say(f.message);
    return f.code;
  } catch (const std::exception& e) {
    tv::say(e.what());
    return tv::kFileError;
  }
}
