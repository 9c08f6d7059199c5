// The key-list windows of the city selection screen and the route result screen.
#include "screens/help.h"

#include <string>
#include <string_view>

namespace tv {

namespace {

// The divider between the two halves of a key line.
const std::string kBar(1, char(179));

// The left halves are 23 characters and the right ones 24, which keeps the divider in one column
// from line to line. A new line must keep these widths.
std::string keyLine(std::string_view left, std::string_view right) {
  return std::string(left) + kBar + std::string(right);
}

// The help windows differ in height only: bottom is 18 for the selection screen and 17 for the
// route screen.
WindowSpec helpSpec(int bottom) {
  WindowSpec w;
  w.handle = 2;
  w.top = 10;
  w.left = 29;
  w.bottom = bottom;
  w.right = 77;
  w.textFg = 15;
  w.textBg = 4;
  w.frameFg = 15;
  w.frameBg = 4;
  w.highlight = 14;
  w.movable = true;
  w.closable = true;
  w.sizable = false;
  w.modal = false;
  w.border = 2;
  w.title = "-Help Window-";
  return w;
}

}  // namespace

void closeButtonDialog(Tui& t) {
  for (;;) {
    // A break below leaves only the switch, so the loop runs on until one of the returns.
    windowRun(t, 1, 0);
    switch (t.dialog.event) {
      // The button's number is not looked at, so any button in the window closes it; the callers
      // here open just one.
      case DialogEvent::ButtonClicked:
      case DialogEvent::CloseBox:
      case DialogEvent::Enter:
      case DialogEvent::Space:
        windowClose(t, currentWindow(t));
        if (currentWindow(t) == 0) return;
        break;
      case DialogEvent::OtherWindow:
        // The clicked window becomes the one that the next closing event acts on.
        windowSetCurrent(t, t.dialog.window);
        break;
      case DialogEvent::Escape:
        // Leaves the window open, which is why the callers follow this loop with windowClose(t,
        // 0).
        return;
      case DialogEvent::None:
        break;
    }
  }
}

void selectionHelp(App& app, const std::string& /*key*/) {
  Tui& t = app.tui;
  // The bar must not open over the window, nor its shortcuts act behind it.
  menuOff(t);
  mouseShow(t);
  windowOpen(t, helpSpec(20));
  windowTextColor(t, 15, 4);
  windowPrint(t, PrintMode::Clip, "");
  windowPrint(t, PrintMode::Clip, keyLine(" Move up ---- Up Arrow ", " Move Down ---- Dn Arrow"));
  windowPrint(t, PrintMode::Clip, keyLine(" Next Page ------ PgDn ", " Prev. Page ------- PgUp"));
  windowPrint(t, PrintMode::Clip, keyLine(" First Page ----- Home ", " Last Page --------- End"));
  // The small d: the capital D is the menu's shortcut for Set Defaults.
  windowPrint(t, PrintMode::Clip, keyLine(" Select ------ <enter> ", " Retrieve Routes ----- d"));
  windowPrint(t, PrintMode::Clip, keyLine(" To Quit ----------- Q ", " Mileage Rate -------- M"));
  windowPrint(t, PrintMode::Clip, keyLine(" Re-Run Last Route - R ", " Find a City --------- /"));
  windowPrint(t, PrintMode::Clip, keyLine(" Back a Step ----- Esc ", " Map of Last Route --- G"));
  windowPrint(t, PrintMode::Clip, keyLine(" Trip With Stops --- T ", " Roads to Avoid ------ V"));
  windowPrint(t, PrintMode::Clip, "");
  windowLine(t, 10);
  // F2 acts only on a trip's stop lists, where the screen shows it as well.
  windowPrint(t, PrintMode::Clip, " End the Trip on a Stop List ---------------- F2");
  buttonOpen(t, 1, 2, "CLOSE", 12, 20, 1, 0, 1);
  closeButtonDialog(t);
  windowClose(t, 0);
  menuOn(t);
}

void routeHelp(App& app) {
  Tui& t = app.tui;
  mouseShow(t);
  windowOpen(t, helpSpec(20));
  windowPrint(t, PrintMode::Clip, "");
  windowPrint(t, PrintMode::Clip, keyLine(" Scroll up -- Up Arrow ", " Scroll Down -- Dn Arrow"));
  windowPrint(t, PrintMode::Clip, keyLine("        or --------- U ", "          or --------- D"));
  windowPrint(t, PrintMode::Clip, keyLine(" Next Page ------ PgDn ", " Prev. Page ------- PgUp"));
  windowPrint(t, PrintMode::Clip, keyLine(" First Page ----- Home ", " Last Page --------- End"));
  windowPrint(t, PrintMode::Clip, keyLine(" Print Route ------- P ", " Save to Disk -------- O"));
  windowPrint(t, PrintMode::Clip, keyLine(" Mileage Info ------ M ", " Quit Talvorin ------- Q"));
  windowPrint(t, PrintMode::Clip, keyLine(" Map of the Route -- G ", " Run It Again -------- R"));
  windowPrint(t, PrintMode::Clip, "");
  windowLine(t, 9);
  windowPrint(t, PrintMode::Clip, " Return to Selection Screen ---------- Space Bar");
  buttonOpen(t, 1, 2, "CLOSE", 12, 21, 1, 0, 1);
  closeButtonDialog(t);
  windowClose(t, 0);
}

}  // namespace tv
