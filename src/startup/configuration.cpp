#include "startup/configuration.h"

#include "textio/textio.h"
#include "tools/commands.h"

namespace tv {

void applyConfigFile(Settings& s, const ConfigFile& c) {
  s.displayCode = c.displayCode;
  s.hercules = false;
  if (c.displayCode == 2) {
    s.hercules = true;
    s.displayCode = 0;
  }
  if (s.displayCode == 0)
    s.colorMap = kColorMap;
  else if (s.displayCode == 1)
    s.colorMap = kMonochromeMap;
  else
    s.colorMap = {};
  if (s.hercules) s.colorMap[1] = 0;

  s.printerCode = c.printerCode;
  const bool box = c.printerCode == 1 || c.printerCode == 2;
  s.heavyRule = box ? 205 : '=';
  s.lightRule = box ? 196 : '-';
  s.mileageFlag = c.mileageFlag;
  s.mileageRate = c.mileageFlag == 1 ? c.mileageRate : 0.0f;
  s.dataFileName = c.dataFileName;
  s.interstateMph = c.interstateMph;
  s.otherMph = c.otherMph;
}

void readConfiguration(App& app) {
  clearScreen(app.tui.screen);
  // The file is parsed whole, so the menu bar (which needs the Hercules flag and the
  // colour map of field 1) is built once the settings are in place.
  const ConfigFile c = readConfigFile(app.dir / kConfigFile, true);
  applyConfigFile(app.settings, c);
  buildMenuBar(app, app.settings.hercules ? 2 : 0);
}

void readHomeCity(App& app) {
  Settings& s = app.settings;
  s.homeCity = 0;
  s.homeCityInForce = false;
  try {
    ItemReader r = openItemReader(app.dir / kHomeCityFile);
    if (readInteger(r) == 0) return;
    if (readText(r) != s.dataFileName) return;
    const int16_t city = readInteger(r);
    s.homeCity = city;
    s.homeCityInForce = true;
  } catch (...) {
    s.homeCity = 0;
    s.homeCityInForce = false;
  }
}

void rewriteDisplayCode(App& app) {
  const std::filesystem::path path = app.dir / kConfigFile;
  // Every field is copied back as it stands, speeds included: this writer only owns
  // the display fields.
  ConfigFile c = readConfigFile(path, false);
  c.displayCode = 2;
  c.displayName = "Hercules";
  writeConfigFile(path, c);
}

}  // namespace tv
