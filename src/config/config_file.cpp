#include <string>
#include <string_view>
#include <utility>

#include "config/config.h"
#include "textio/textio.h"

namespace tv {

namespace {

template <class F>
auto field(int number, const char* what, F read) {
  try {
    return read();
  } catch (const ReadError& e) {
    throw ConfigError(std::string(kConfigFile) + ": field " + std::to_string(number) + " (" + what +
                      ") is missing or unreadable: " + e.what());
  }
}

void checkSpeed(int number, const char* what, int mph) {
  if (mph <= 0)
    throw ConfigError(std::string(kConfigFile) + ": field " + std::to_string(number) + " (" + what +
                      ") is " + std::to_string(mph) +
                      "; an average speed must be at least 1 mile per hour.");
}

// Text fields are written as they are, except that one the item reader would not give
// back whole (a comma or a line end inside, blanks at either end: a hand-edited quoted
// field) is put between double quotes, so that a rewrite never shifts the later fields.
void writeTextField(TextWriter& w, const std::string& text) {
  const bool splits = text.find_first_of(",\r\n") != std::string::npos ||
                      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (splits && text.find('"') == std::string::npos)
    writeLine(w, "\"" + text + "\"");
  else
    writeLine(w, text);
}

// The name becomes part of a path: a zero byte would cut the path short (and name
// another file), and a name longer than a file system allows fails every open with a
// message about the path rather than about the configuration.
void checkDataFileName(const std::string& name) {
  const std::string where = std::string(kConfigFile) + ": field 7 (data file name) ";
  if (name.find('\0') != std::string::npos)
    throw ConfigError(where + "holds a zero byte, which no file name can hold.");
  size_t part = 0;
  for (char ch : name) {
    part = ch == '/' ? 0 : part + 1;
    if (part > kMaxDataFileName || name.size() > 4000)
      throw ConfigError(where + "is " + std::to_string(name.size()) +
                        " characters long; a file name can hold at most " +
                        std::to_string(kMaxDataFileName) + " before its extension.");
  }
}

constexpr std::string_view kAvoidLabel = "Avoid:";

// The avoided-classes line at the start of the rest, when it is one: the line is taken
// out of the rest. Any other line (or one naming an unknown class) stays where it is.
void takeAvoidItem(ConfigFile& c) {
  const std::string_view rest = c.rest;
  if (rest.substr(0, kAvoidLabel.size()) != kAvoidLabel) return;
  size_t end = rest.find('\n');
  const size_t next = end == std::string_view::npos ? rest.size() : end + 1;
  if (end == std::string_view::npos) end = rest.size();
  if (end > 0 && rest[end - 1] == '\r') --end;
  RoadClasses set = 0;
  if (!parseClassList(rest.substr(kAvoidLabel.size(), end - kAvoidLabel.size()), set)) return;
  c.avoid = set;
  c.avoidItem = true;
  c.rest.erase(0, next);
}

}  // namespace

std::string avoidItemText(RoadClasses avoid) {
  return std::string(kAvoidLabel) + " " + (avoid == 0 ? "none" : classList(avoid));
}

ConfigFile readConfigFile(const std::filesystem::path& path, bool checkSpeeds) {
  std::string bytes;
  if (!readFileBytes(path, bytes)) throw ConfigError(unreadableFile(path) + ".");
  return parseConfigFile(std::move(bytes), checkSpeeds);
}

ConfigFile parseConfigFile(std::string bytes, bool checkSpeeds) {
  ItemReader r = itemReaderFromBytes(std::move(bytes));
  ConfigFile c;
  c.displayCode = field(1, "display code", [&] { return readInteger(r); });
  c.displayName = field(2, "display name", [&] { return readText(r); });
  c.printerCode = field(3, "printer code", [&] { return readInteger(r); });
  c.printerName = field(4, "printer name", [&] { return readText(r); });
  c.mileageFlag = field(5, "mileage flag", [&] { return readInteger(r); });
  if (c.mileageFlag == 1) c.mileageRate = field(6, "mileage rate", [&] { return readDecimal(r); });
  c.dataFileName = field(7, "data file name", [&] { return readText(r); });
  checkDataFileName(c.dataFileName);
  c.interstateMph = field(8, "speed for 65 mph areas", [&] { return readInteger(r); });
  c.otherMph = field(9, "speed for 55 mph areas", [&] { return readInteger(r); });
  c.rest = r.data.substr(r.pos);
  takeAvoidItem(c);
  if (checkSpeeds) {
    checkSpeed(8, "speed for 65 mph areas", c.interstateMph);
    checkSpeed(9, "speed for 55 mph areas", c.otherMph);
  }
  return c;
}

HomeCity parseHomeCity(std::string bytes, const std::string& dataFileName) {
  try {
    ItemReader r = itemReaderFromBytes(std::move(bytes));
    if (readInteger(r) == 0) return {};
    if (readText(r) != dataFileName) return {};
    return HomeCity{readInteger(r), true};
  } catch (const ReadError&) {
    return {};
  }
}

std::string homeCityFileBytes(int16_t city, const std::string& dataFileName) {
  TextWriter w;
  writeItem(w, (long long)(city != 0 ? 1 : 0));
  endLine(w);
  writeTextField(w, dataFileName);
  writeItem(w, (long long)city);
  endLine(w);
  return w.bytes;
}

std::string configFileBytes(const ConfigFile& c) {
  TextWriter w;
  writeItem(w, (long long)c.displayCode);
  endLine(w);
  writeTextField(w, c.displayName);
  writeItem(w, (long long)c.printerCode);
  endLine(w);
  writeTextField(w, c.printerName);
  writeItem(w, (long long)c.mileageFlag);
  endLine(w);
  if (c.mileageFlag == 1) {
    writeItem(w, c.mileageRate);
    endLine(w);
  }
  writeTextField(w, c.dataFileName);
  writeItem(w, (long long)c.interstateMph);
  endLine(w);
  writeItem(w, (long long)c.otherMph);
  endLine(w);
  if (c.avoidItem || c.avoid != 0) writeLine(w, avoidItemText(c.avoid));
  w.bytes += c.rest;
  return w.bytes;
}

std::string writeConfigFile(const std::filesystem::path& path, const ConfigFile& c) {
  std::string error;
  if (!writeFileAtomically(path, configFileBytes(c), error))
    throw ConfigError("The configuration could not be saved: " + error + ".");
  return error;
}

std::string writeHerculesDisplay(const std::filesystem::path& path) {
  // Every field is copied back as it stands, speeds included: this writer only owns
  // the display fields.
  ConfigFile c = readConfigFile(path, false);
  c.displayCode = 2;
  c.displayName = "Hercules";
  return writeConfigFile(path, c);
}

void writeAvoidedClasses(const std::filesystem::path& path, RoadClasses avoid) {
  ConfigFile c = readConfigFile(path, false);
  c.avoid = avoid;
  writeConfigFile(path, c);
}

}  // namespace tv
