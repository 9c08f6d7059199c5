#include "screens/scroll_box.h"

namespace tv {

void drawScrollBox(App& app) {
  Screen& s = app.tui.screen;
  setScreenColors(app, 15, 1);
  std::string h(13, char(205));
  printClipped(s, 20, 25, char(201) + h + char(203) + h + char(187));
  locate(s, 21, 25);
  printText(s, std::string(1, char(186)) + "  Scroll ");
  setScreenColors(app, 10, 1);
  printText(s, "U");
  setScreenColors(app, 15, 1);
  printText(s, "p  " + std::string(1, char(186)) + " Scroll ");
  setScreenColors(app, 10, 1);
  printText(s, "D");
  setScreenColors(app, 15, 1);
  printText(s, "own " + std::string(1, char(186)));
  printClipped(s, 22, 25, char(202) + h + char(202) + h + char(202));
}

}  // namespace tv
