/*
 * Draws the two-part scroll box from kScrollAreas, switching colour around each label's key letter
 * so that it stands out.
 */
#include "screens/scroll_box.h"

#include <string>

namespace tv {

void drawScrollBox(App& app) {
  Screen& s = app.tui.screen;
  setScreenColors(app, 15, 1);
  const std::string h(13, char(205));
  printClipped(s, 20, 25, char(201) + h + char(203) + h + char(187));
  for (const ScrollArea& a : kScrollAreas) {
    const std::string label = a.label;
    locate(s, kScrollRow, a.left - 1);
    printText(s, std::string(1, char(186)) + label.substr(0, size_t(a.keyAt)));
    setScreenColors(app, 10, 1);
    printText(s, label.substr(size_t(a.keyAt), 1));
    setScreenColors(app, 15, 1);
    printText(s, label.substr(size_t(a.keyAt) + 1));
  }
  // Closes the box at column 53, relying on the second label having ended at column 52.
  printText(s, std::string(1, char(186)));
  printClipped(s, 22, 25, char(202) + h + char(202) + h + char(202));
}

}  // namespace tv
