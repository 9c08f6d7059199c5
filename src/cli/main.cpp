// talvorin-cli: the route planner's files and routes from the command line, for
// scripting, batch use and the care of a hand-edited network file. Works on the
// TALVORIN.CFG and data files of the current directory, or of the one -C names.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "cities/index.h"
#include "cli.h"
#include "config/config.h"
#include "network/check.h"
#include "network/geo.h"
#include "network/network.h"
#include "textio/textio.h"

namespace tv::cli {

const char* const kUsage =
    "Usage: talvorin-cli [-C DIR] COMMAND [ARGUMENTS]\n"
    "\n"
    "Works on TALVORIN.CFG and the data files of the current directory, or of DIR.\n"
    "A CITY is a city number or \"Name, ST\".\n"
    "\n"
    "Commands:\n"
    "  route [--time] [--format F] [--avoid CLASSES] CITY CITY [CITY...]\n"
    "        the shortest route by miles (by driving time with --time) through the\n"
    "        cities in turn; text is one route listing per pair of stops; \"-\" as the\n"
    "        only city reads the stops from standard input, one a line\n"
    "  table [--time] [--format F] [--avoid CLASSES] CITY CITY [CITY...] | --all\n"
    "        the miles (or the driving time) of the route between every two of the\n"
    "        cities, row to column; --all takes every city (text: at most 60)\n"
    "  cities [--format F] [PATTERN]\n"
    "        the cities whose \"Name, ST\" contains PATTERN (all without one), with\n"
    "        their numbers\n"
    "  times   rebuild the driving-time file from the network file\n"
    "  check [FILE]\n"
    "        check the network file (default: the configured one), list every finding\n"
    "        (and those of its coordinates file, the same name with .GEO, if there is\n"
    "        one)\n"
    "  index   rebuild the sorted city files and the driving-time file\n"
    "\n"
    "Options:\n"
    "  -C DIR             work on the files of DIR instead of the current directory\n"
    "  --time             by driving time instead of miles\n"
    "  --format F         text (the default, UTF-8), json or csv; for route also\n"
    "                     printer, the bytes of the program's printout, and svg,\n"
    "                     a picture of the trip on a map; and geojson for route\n"
    "                     and cities (from the coordinates file, the data file\n"
    "                     name + .GEO)\n"
    "  --avoid CLASSES    leave out roads of these classes, separated by commas:\n"
    "                     interstate, us, state, turnpike (TURNPIKE and TP-),\n"
    "                     ramp (RR-), other (codes of no class); none leaves\n"
    "                     out nothing. Without --avoid, the classes chosen in\n"
    "                     TALVORIN.CFG are left out\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Exit status: 0 success; 1 no route, no city matching, or findings from check;\n"
    "2 a usage error or a city that is unknown, ambiguous or given twice in a row;\n"
    "4 a missing or broken file, or output that cannot be written.\n";

namespace {

// The coordinates file beside a network file, when there is one: its findings, each
// after the file's name, added to out; true when one of them is an error (notes are
// not). It is checked against the roads only when the network file loads.
bool checkCoordinatesBeside(const std::string& file, const std::string& datBytes,
                            std::string& out) {
  const std::filesystem::path geo = coordinatesFile(file);
  std::error_code ec;
  if (!std::filesystem::exists(geo, ec)) return false;
  std::string bytes;
  if (!readFileBytes(geo, bytes)) throw Failure{kFileError, unreadableFile(geo) + "."};
  RoadNetwork net;
  try {
    net = checkNetworkFile(datBytes, file);
  } catch (const LoadError&) {
    out += geo.string() + ": not checked, as the network file does not load\n";
    return true;
  }
  bool errors = false;
  for (const CheckFinding& f : checkCoordinates(bytes, net)) {
    out += geo.string() + ": line " + std::to_string(f.line) + ": city " + std::to_string(f.city) +
           ": " + (f.note ? "note: " : "") + toUtf8(f.message) + "\n";
    errors = errors || !f.note;
  }
  return errors;
}

constexpr const char* kVersion = "talvorin-cli 1.0";

int times(const std::vector<std::string>& args) {
  if (!args.empty()) throw usageError("times takes no arguments");
  const ConfigFile cfg = configuration();
  requireWholeIndexSet(cfg.dataFileName);
  std::string note;
  try {
    note = writeDrivingTimes(".", cfg.dataFileName, cfg.interstateMph, cfg.otherMph);
  } catch (const std::exception& e) {
    throw Failure{kFileError, e.what()};
  }
  // Written, but a power cut may undo it: a failure for a script to see.
  if (!note.empty()) throw Failure{kFileError, note};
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
  if (!readFileBytes(file, bytes)) throw Failure{kFileError, unreadableFile(file) + "."};
  const auto findings = checkNetwork(bytes);
  std::string out;
  for (const CheckFinding& f : findings)
    out += "line " + std::to_string(f.line) + ": city " + std::to_string(f.city) + ": " +
           toUtf8(f.message) + "\n";
  const bool geoErrors = checkCoordinatesBeside(file, bytes, out);
  writeOut(out);
  return findings.empty() && !geoErrors ? kOk : kFindings;
}

int index(const std::vector<std::string>& args) {
  if (!args.empty()) throw usageError("index takes no arguments");
  const ConfigFile cfg = configuration();
  std::string note;
  try {
    note = writeCityIndexes(".", cfg.dataFileName);
  } catch (const std::exception& e) {
    throw Failure{kFileError, e.what()};
  }
  if (!note.empty()) throw Failure{kFileError, note};
  return kOk;
}

int run(std::vector<std::string> args) {
  // -C DIR, as often as given, each relative to the one before, as git -C and make -C.
  while (!args.empty() &&
         (args[0] == "-C" || (args[0].size() > 2 && args[0].rfind("-C", 0) == 0))) {
    std::string dir = args[0].size() > 2 ? args[0].substr(2) : "";
    args.erase(args.begin());
    if (dir.empty()) {
      if (args.empty()) throw usageError("option '-C' needs a folder");
      dir = args[0];
      args.erase(args.begin());
    }
    if (::chdir(dir.c_str()) != 0)
      throw Failure{kFileError, "cannot work in the folder " + dir + ": " + std::strerror(errno)};
  }
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--help" || a == "-h") {
      writeOut(kUsage);
      return kOk;
    }
    if (a == "--version") {
      writeOut(std::string(kVersion) + "\n");
      return kOk;
    }
  }
  if (args.empty()) throw usageError("no command given");
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "route") return routeCommand(rest);
  if (command == "table") return tableCommand(rest);
  if (command == "cities") return citiesCommand(rest);
  if (command == "times") return times(rest);
  if (command == "check") return check(rest);
  if (command == "index") return index(rest);
  if (command.size() > 1 && command[0] == '-') throw usageError("unknown option '" + command + "'");
  throw Failure{kUsageError, "unknown command \"" + command + "\"; see talvorin-cli --help"};
}

}  // namespace
}  // namespace tv::cli

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Failure does not derive from std::exception and needs its own handler. The bad_alloc handler
  // must stand before the general one, which would otherwise catch it and print the library's
  // text. Both of those end with exit code 4.
  try {
    return tv::cli::run(args);
  } catch (const tv::cli::Failure& f) {
    tv::cli::say(f.message);
    return f.code;
  } catch (const std::bad_alloc&) {
    tv::cli::say("not enough memory");
    return tv::cli::kFileError;
  } catch (const std::exception& e) {
    tv::cli::say(e.what());
    return tv::cli::kFileError;
  }
}
