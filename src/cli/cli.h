// What the companion's commands share: failures and exit codes, the options, the
// files of the working directory, city names, and the text forms of its output.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "network/geo.h"
#include "network/network.h"
#include "routing/road_class.h"

namespace tv::cli {

enum Exit {
  kOk = 0,
  kNoRoute = 1,
  kFindings = 1,
  kNoMatch = 1,
  kUsageError = 2,
  kFileError = 4,
};

// Thrown by any command; main prints the message and exits with the code.
struct Failure {
  int code;
  std::string message;
};
// A usage error: the reason, then the usage text.
Failure usageError(const std::string& why);
extern const char* const kUsage;

// Code page 437 bytes as UTF-8 text, control bytes other than LF and tab shown as ^[
// and ^?; and UTF-8 as code page 437, empty when the text is not UTF-8 or has a
// character the code page lacks.
std::string toUtf8(std::string_view cp437);
std::string fromUtf8(std::string_view utf8);

// A message on standard error, prefixed with the program name.
void say(const std::string& message);
// Writes to standard output; a failure to write is a Failure with exit code 4.
void writeOut(const std::string& bytes);

// Standard output in pieces of about a megabyte, so that a long trip or a large table is
// written as it is made instead of held whole. flush() writes what is left.
struct Streamed {
  std::string pending;
  void add(const std::string& text) {
    pending += text;
    if (pending.size() >= (1u << 20)) flush();
  }
  void flush() {
    writeOut(pending);
    pending.clear();
  }
};

ConfigFile configuration();
const RoadNetwork& loadData(const std::string& base);
// Refuses (as a file error) a set of index files whose rebuild was stopped part way;
// only `index` may go on, as it makes the set whole.
void requireWholeIndexSet(const std::string& base);

// Text is UTF-8 with LF line ends; Printer is the program's printout bytes (code page
// 437, CR LF, the printer code's rules); Geojson is RFC 7946 from the coordinates file;
// Svg is a picture of a trip.
enum class Format { Text, Json, Csv, Printer, Geojson, Svg };

// The options a command may take, as bits of Options::allowed; kPrinterFormat,
// kGeojsonFormat and kSvgFormat let --format take printer, geojson and svg as well.
enum OptionBits : unsigned {
  kTimeOption = 1,
  kFormatOption = 2,
  kAvoidOption = 4,
  kAllOption = 8,
  kPrinterFormat = 16,
  kGeojsonFormat = 32,
  kSvgFormat = 64,
};

struct Options {
  bool byTime = false;
  Format format = Format::Text;
  RoadClasses avoid = 0;
  bool avoidGiven = false;  // --avoid was given; else the configuration's classes apply
  bool all = false;
  std::vector<std::string> operands;
};
// Options may come anywhere among the operands; "--" ends them, and "-" alone is an
// operand. Unknown or unallowed options are usage errors.
Options parseOptions(const std::vector<std::string>& args, const std::string& command,
                     unsigned allowed);
// The classes a command leaves out: --avoid's when given, else the configuration's.
RoadClasses avoidedClasses(const Options& o, const ConfigFile& cfg);

// "Name, ST" in code page 437.
std::string place(const RoadNetwork& net, int city);
// A name as a person may type it, for comparing: capitals, no blanks, and Saint/St./St,
// Mount/Mt., Fort/Ft. each one form ("ST", "MT", "FT").
std::string nameKey(std::string_view name);
// A live city from its number, its "Name, ST", its name alone when one city has it, or
// "Name ST"; each exact, then ignoring the case of letters and repeated or outer
// blanks, then by nameKey. Unknown, deleted or ambiguous: a usage error, listing the
// cities whose "Name, ST" contains the text, or else the nearest names by edit distance.
int resolveCity(const RoadNetwork& net, const std::string& arg);

// JSON: a string (code page 437 to UTF-8, escaped) and a city object
// {"city": N, "name": "...", "state": "ST"}.
std::string jsonString(std::string_view cp437);
std::string cityJson(const RoadNetwork& net, int city);
// A CSV field from code page 437 text, quoted when it must be (RFC 4180); a control
// byte is its code page 437 character (ESC an arrow, DEL a house).
std::string csvField(std::string_view cp437);

// One connection of a route: the leg time the listing shows, in whole minutes, and the
// totals from the trip's start.
struct Leg {
  int from = 0, to = 0;
  int routeCode = 0;
  int miles = 0;
  long long minutes = 0;
  long long totalMiles = 0, totalMinutes = 0;
};

// The coordinates file beside the network file, read once; a Failure with exit code 4
// when it is missing (what says what needs it) or broken.
const CityCoordinates& coordinates(const RoadNetwork& net, const std::string& base,
                                   const std::string& what = "GeoJSON");
// Every city of the output has a point, or a Failure (exit code 4) names those that
// have none.
void requirePoints(const RoadNetwork& net, const std::string& base, const CityCoordinates& coords,
                   const std::vector<int>& cities);

// GeoJSON (RFC 7946) of a trip and of cities, from the coordinates file beside the
// network file. No coordinates file, or a city of the output without coordinates, is a
// Failure with exit code 4 that says so.
std::string routeGeojson(const RoadNetwork& net, const std::string& base, bool byTime,
                         const std::vector<int>& stops, const std::vector<Leg>& legs);
std::string citiesGeojson(const RoadNetwork& net, const std::string& base,
                          const std::vector<int>& cities);

// The trip as an SVG picture, with the coordinates of the data file base; the same
// Failures as GeoJSON.
std::string tripSvg(const RoadNetwork& net, const std::string& base, const std::vector<int>& stops,
                    const std::vector<int>& cities, long long miles, long long minutes);

int citiesCommand(const std::vector<std::string>& args);
int routeCommand(const std::vector<std::string>& args);
int tableCommand(const std::vector<std::string>& args);

}  // namespace tv::cli
