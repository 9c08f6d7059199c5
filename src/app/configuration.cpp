#include "app/configuration.h"

#include "app/commands.h"
#include "textio/textio.h"

namespace tv {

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
