#include <string>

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

}  // namespace

ConfigFile readConfigFile(const std::filesystem::path& path, bool checkSpeeds) {
  ItemReader r;
  if (!readFileBytes(path, r.data))
    throw ConfigError(std::string(kConfigFile) + " was not found in " +
                      (path.has_parent_path() ? path.parent_path().string() : ".") + ".");
  ConfigFile c;
  c.displayCode = field(1, "display code", [&] { return readInteger(r); });
  c.displayName = field(2, "display name", [&] { return readText(r); });
  c.printerCode = field(3, "printer code", [&] { return readInteger(r); });
  c.printerName = field(4, "printer name", [&] { return readText(r); });
  c.mileageFlag = field(5, "mileage flag", [&] { return readInteger(r); });
  if (c.mileageFlag == 1) c.mileageRate = field(6, "mileage rate", [&] { return readDecimal(r); });
  c.dataFileName = field(7, "data file name", [&] { return readText(r); });
  c.interstateMph = field(8, "speed for 65 mph areas", [&] { return readInteger(r); });
  c.otherMph = field(9, "speed for 55 mph areas", [&] { return readInteger(r); });
  c.rest = r.data.substr(r.pos);
  if (checkSpeeds) {
    checkSpeed(8, "speed for 65 mph areas", c.interstateMph);
    checkSpeed(9, "speed for 55 mph areas", c.otherMph);
  }
  return c;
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
  w.bytes += c.rest;
  return w.bytes;
}

void writeConfigFile(const std::filesystem::path& path, const ConfigFile& c) {
  std::string error;
  if (!writeFileAtomically(path, configFileBytes(c), error))
    throw ConfigError("The configuration could not be saved: " + error + ".");
}

}  // namespace tv
