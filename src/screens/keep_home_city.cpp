#include "screens/keep_home_city.h"

#include <string>

#include "config/config.h"
#include "routing/listing.h"
#include "textio/textio.h"

namespace tv {
namespace {

constexpr int kQuestionRow = 2;

void showOnRow(App& app, const std::string& text) {
  Screen& s = app.tui.screen;
  setScreenColors(app, 15, 1);
  printClipped(s, kQuestionRow, 1, std::string(kCols, ' '));
  printClipped(s, kQuestionRow, 1, text);
  locate(s, kQuestionRow, std::min(int(text.size()) + 1, kCols));
}

bool yesOrNo(App& app, const std::string& question) {
  showOnRow(app, question + " ");
  const bool yes = waitYesOrNo(app.tui);
  printClipped(app.tui.screen, kQuestionRow, 1, std::string(kCols, ' '));
  return yes;
}

// Writes the file; a failure, or a save whose folder could not be flushed, is said on
// the question's row until a key is pressed.
void writeHomeCityFile(App& app, int16_t city) {
  std::string error;
  const bool saved = writeFileAtomically(app.dir / kHomeCityFile,
                                         homeCityFileBytes(city, app.settings.dataFileName), error);
  if (saved && error.empty()) return;
  beep(app.tui);
  // Cut so that the way on stays on the row.
  const std::string tail = " Press any key.";
  std::string said = saved ? std::string(kSavedNotFlushed) : "Not kept for later runs: " + error;
  if (said.size() + tail.size() >= size_t(kCols)) said.resize(size_t(kCols) - 1 - tail.size());
  showOnRow(app, said + tail);
  waitKeyOrClick(app.tui);
  printClipped(app.tui.screen, kQuestionRow, 1, std::string(kCols, ' '));
}

}  // namespace

void offerToKeepHomeCity(App& app) {
  const Settings& st = app.settings;
  if (!st.homeCityInForce || !isCity(app.network, st.homeCity)) return;
  if (yesOrNo(app, "Keep " + routeCityText(app.network, st.homeCity) +
                       " as the home city for later runs (Y/N)?"))
    writeHomeCityFile(app, st.homeCity);
}

void offerToForgetHomeCity(App& app) {
  std::string bytes;
  if (!readFileBytes(app.dir / kHomeCityFile, bytes)) return;
  const HomeCity kept = parseHomeCity(std::move(bytes), app.settings.dataFileName);
  if (!kept.inForce || !isCity(app.network, kept.city)) return;
  if (yesOrNo(app, "Remove " + routeCityText(app.network, kept.city) +
                       " as the home city for later runs (Y/N)?"))
    writeHomeCityFile(app, 0);
}

}  // namespace tv
