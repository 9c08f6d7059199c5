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
  std::string bytes;
  const HomeCity home = readFileBytes(app.dir / kHomeCityFile, bytes)
                            ? parseHomeCity(std::move(bytes), s.dataFileName)
                            : HomeCity{};
  s.homeCity = home.city;
  s.homeCityInForce = home.inForce;
}

std::string rewriteDisplayCode(App& app) {
  return writeHerculesDisplay(app.dir / kConfigFile);
}

}  // namespace tv
