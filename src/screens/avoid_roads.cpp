// Roads to Avoid: six check boxes, one per road class, each toggled by its first letter,
// by the space bar on the highlighted row or by a click.
#include "screens/avoid_roads.h"

#include <string>

#include "textio/textio.h"
#include "ui/keys.h"

namespace tv {
namespace {

// The classes in the order of the window's rows; the first letter of each label is its key.
constexpr const char* kLabels[kRoadClassCount] = {"Interstates", "US routes", "State routes",
                                                  "Turnpikes",   "Ramps",     "Other roads"};

struct AvoidWindow {
  App& app;
  RoadClasses chosen;
  int row = 0;  // the highlighted class
};

void drawRows(AvoidWindow& w) {
  Screen& s = w.app.tui.screen;
  for (int i = 0; i < kRoadClassCount; ++i) {
    const bool on = (w.chosen & classBit(RoadClass(i))) != 0;
    const int r = kAvoidFirstRow + i;
    const bool lit = i == w.row;
    const int fg = lit ? 1 : 15, bg = lit ? 15 : 1;
    setScreenColors(w.app, fg, bg);
    printClipped(s, r, kAvoidWindow.left + 3, std::string(on ? "[X] " : "[ ] "));
    setScreenColors(w.app, lit ? 4 : 10, bg);
    printText(s, std::string(1, kLabels[i][0]));
    setScreenColors(w.app, fg, bg);
    const std::string rest = kLabels[i] + 1;
    printText(s, rest + std::string(size_t(kAvoidWindow.right - kAvoidWindow.left - 9) -
                                        std::string(kLabels[i]).size(),
                                    ' '));
  }
  setScreenColors(w.app, 15, 1);
}

void drawWindow(AvoidWindow& w) {
  Screen& s = w.app.tui.screen;
  const tk::Rect& r = kAvoidWindow;
  const int inner = r.right - r.left - 1;
  setScreenColors(w.app, 15, 1);
  const std::string title = " Roads to Avoid ";
  const int before = (inner - int(title.size())) / 2;
  printClipped(s, r.top, r.left,
               char(201) + std::string(size_t(before), char(205)) + title +
                   std::string(size_t(inner - before - int(title.size())), char(205)) + char(187));
  for (int row = r.top + 1; row < r.bottom; ++row)
    printClipped(s, row, r.left, char(186) + std::string(size_t(inner), ' ') + char(186));
  printClipped(s, r.bottom, r.left, char(200) + std::string(size_t(inner), char(205)) + char(188));
  tk::drawShadow(s, r);
  setScreenColors(w.app, 10, 1);
  printClipped(s, kAvoidKeep.top, kAvoidKeep.left, "Enter");
  printClipped(s, kAvoidDrop.top, kAvoidDrop.left, "Esc");
  setScreenColors(w.app, 15, 1);
  printClipped(s, kAvoidKeep.top, kAvoidKeep.left + 5, " Keep");
  printClipped(s, kAvoidDrop.top, kAvoidDrop.left + 3, " Drop");
  drawRows(w);
}

void toggle(AvoidWindow& w, int i) {
  w.row = i;
  w.chosen ^= classBit(RoadClass(i));
  drawRows(w);
}

// The choice in force and in the configuration file; a failure to save is shown in the
// window and the choice holds for this run only.
void keep(AvoidWindow& w) {
  App& app = w.app;
  app.settings.avoid = w.chosen;
  try {
    writeAvoidedClasses(app.dir / kConfigFile, w.chosen);
  } catch (const ConfigError& e) {
    Screen& s = app.tui.screen;
    beep(app.tui);
    const int width = kAvoidWindow.right - kAvoidWindow.left - 3;
    setScreenColors(app, 14, 1);
    printClipped(s, kAvoidAnswerRow - 1, kAvoidWindow.left + 2,
                 std::string("Not saved: for this run only.").substr(0, size_t(width)));
    printClipped(
        s, kAvoidAnswerRow, kAvoidWindow.left + 2,
        (std::string(e.what()) + std::string(size_t(width), ' ')).substr(0, size_t(width)));
    setScreenColors(app, 15, 1);
    waitKeyOrClick(app.tui);
  }
}

}  // namespace

void roadsToAvoid(App& app) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  const tk::Rect under = tk::withShadow(kAvoidWindow);
  const tk::CellBlock saved = tk::grab(s, under);
  const int row = s.row, col = s.col;
  AvoidWindow w{app, app.settings.avoid};
  drawWindow(w);
  for (bool open = true; open;) {
    mouseShow(t);
    const InputEvent e = waitEvent(t);
    if (e.kind == EventKind::Press) {
      mouseHide(t);
      const MouseState m = waitRelease(t);
      const int i = m.row - kAvoidFirstRow;
      if (i >= 0 && i < kRoadClassCount && m.col > kAvoidWindow.left &&
          m.col < kAvoidWindow.right) {
        toggle(w, i);
      } else if (kAvoidKeep.contains(m.row, m.col)) {
        keep(w);
        open = false;
      } else if (kAvoidDrop.contains(m.row, m.col)) {
        open = false;
      }
      continue;
    }
    if (e.kind != EventKind::Key) continue;
    const std::string key = keys::upperKey(e.key);
    if (key == keys::Enter) {
      keep(w);
      open = false;
    } else if (key == keys::Esc) {
      open = false;
    } else if (key == " ") {
      toggle(w, w.row);
    } else if (key == keys::Down || key == keys::Up) {
      w.row = (w.row + (key == keys::Down ? 1 : kRoadClassCount - 1)) % kRoadClassCount;
      drawRows(w);
    } else if (key.size() == 1) {
      for (int i = 0; i < kRoadClassCount; ++i)
        if (key[0] == kLabels[i][0]) toggle(w, i);
    }
  }
  mouseHide(t);
  tk::paste(s, under, saved);
  locate(s, row, col);
  setScreenColors(app, 15, 1);
}

}  // namespace tv
