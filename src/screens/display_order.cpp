/*
 * Settles whether cities are listed by city or by state and loads the matching index file.
 * chooseDisplayOrder takes a preset letter or waits for a click or key, and returns only once that
 * file has been opened; the letter then goes to loadDisplayList, which replaces the whole display
 * list.
 */
#include "screens/display_order.h"

#include <fstream>

#include "cities/index.h"
#include "textio/textio.h"

namespace tv {

namespace {

bool isMonochrome(const App& app) {
  return app.settings.displayCode == 1;
}

}  // namespace

char chooseDisplayOrder(App& app, char presetLetter) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  // A lower-case preset counts too; other values lead to the question.
  char letter = upperCase(presetLetter);
  if (letter != 'C' && letter != 'S') {
    const bool mono = isMonochrome(app);
    const int textFg = 15, textBg = mono ? 0 : 1, keyFg = mono ? 10 : 12;
    const int left = app.settings.hercules ? 24 : 4;
    locate(s, 22, left);
    auto piece = [&](const char* text, int fg) {
      setScreenColors(app, fg, textBg);
      printText(s, text);
    };
    piece("Sort Display by ", textFg);
    piece("C", keyFg);
    piece("ity or by ", textFg);
    piece("S", keyFg);
    piece("tate?", textFg);
    newLine(s);
    mouseShow(t);
    letter = 0;
    while (letter == 0) {
      mouseShow(t);
      const InputEvent e = waitEvent(t);
      if (e.kind == EventKind::Press) {
        // The place of release decides, not that of the press. A release off both words leaves the
        // question open.
        const MouseState up = waitRelease(t);
        if (up.row == 22) {
          // Mouse columns are on the 80-column scale; on the 40-column screen each word
          // covers both halves of its cells.
          const int c = up.col;
          // "Sort Display by " is 16 characters, so with left at 4 the word City covers columns 20
          // to 23 and State 31 to 35.
          const int city = left + 16, state = left + 27;
          const bool overCity = s.width == 40 ? c >= 38 && c <= 45 : c >= city && c <= city + 3;
          const bool overState = s.width == 40 ? c >= 61 && c <= 69 : c >= state && c <= state + 4;
          if (overCity) letter = 'C';
          if (overState) letter = 'S';
          if (letter) mouseHide(t);
        }
        continue;
      }
      const std::string& key = e.key;
      if (key.size() != 1) continue;
      char k = upperCase(key[0]);
      // Enter stands for the city order.
      if (k == '\r') k = 'C';
      if (k == 'C' || k == 'S') letter = k;
    }
  }
  const auto path = indexFilePath(app.dir, app.settings.dataFileName, letter);
  std::ifstream probe(path, std::ios::binary);
  // Thrown before displayOrder is set, so a failed choice leaves the former order in place.
  if (!probe) throw SortedDataError("cannot open " + path.filename().string());
  app.displayList.displayOrder = letter;
  return letter;
}

void loadDisplayList(App& app, char letter) {
  Screen& s = app.tui.screen;
  newLine(s);
  printText(s, "One Moment Please......");
  // Puts the message on display before the read begins.
  presentScreen(app.tui);
  // If the read throws, no assignment takes place and the old list survives.
  app.displayList = readDisplayList(indexFilePath(app.dir, app.settings.dataFileName, letter),
                                    app.network.n, letter);
}

}  // namespace tv
