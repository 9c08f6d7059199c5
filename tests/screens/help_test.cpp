// The two key-list windows: their rows, the ways they close, and the menu bar being
// off while the selection help is open.
#include "screens/help.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "screens/route_fixture.h"

namespace tv {
namespace {

using testing::RouteFixture;
using testing::runUntilIdle;

// Opens the selection help and the route help on a fixture screen and checks their rows, the ways
// they close and what they do to the menu bar. Keys and clicks are queued before the window opens,
// because the call that opens it also handles its input. runUntilIdle gives true when the window
// is still waiting once the input has run out, and false when it has closed and returned. Tests of
// the drawn rows therefore expect true, and tests of closing expect false.
const std::string kBar = "\xB3";

struct HelpWindow {
  const char* name;
  std::function<void(App&)> open;
  int closeRow, closeCol;  // the CLOSE button's first cell
  int ruleRow;             // screen row of the rule
};

const HelpWindow kSelection{"selection", [](App& a) { selectionHelp(a, "x"); }, 21, 48, 19};
const HelpWindow kRoute{"route", [](App& a) { routeHelp(a); }, 21, 49, 18};

// A screen with something on every cell, so that closing can be checked to restore it.
void fillScreen(RouteFixture& f) {
  Screen& s = f.app.tui.screen;
  setColor(s, 15, 1);
  for (int r = 1; r <= 24; ++r) {
    locate(s, r, 1);
    // Each row gets its own letter, from b on row 1 to y on row 24, so a restore that is off by a
    // row shows up.
    printText(s, std::string(80, char('a' + r % 26)));
  }
}

TEST(HelpWindows, SelectionHelpRows) {
  RouteFixture f;
  EXPECT_TRUE(runUntilIdle([&] { selectionHelp(f.app, "x"); }));
  const std::vector<std::string> want = {
      "",
      " Move up ---- Up Arrow " + kBar + " Move Down ---- Dn Arrow",
      " Next Page ------ PgDn " + kBar + " Prev. Page ------- PgUp",
      " First Page ----- Home " + kBar + " Last Page --------- End",
      " Select ------ <enter> " + kBar + " Retrieve Routes ----- d",
      " To Quit ----------- Q " + kBar + " Mileage Rate -------- M",
      " Re-Run Last Route - R " + kBar + " Find a City --------- /",
      " Back a Step ----- Esc " + kBar + " Map of Last Route --- G",
      " Trip With Stops --- T " + kBar + " Roads to Avoid ------ V",
  };
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i + 1);
    std::string line = want[i];
    line.resize(49, ' ');
    EXPECT_EQ(f.cols(10 + int(i), 29, 77), line);
    EXPECT_EQ(f.cell(10 + int(i), 40).fg, 15);
    EXPECT_EQ(f.cell(10 + int(i), 40).bg, 4);
  }
  EXPECT_EQ(f.cols(kSelection.ruleRow, 29, 77), std::string(49, '\xC4'));
  // Below the rule, the key of the trip's stop lists.
  EXPECT_EQ(f.cols(kSelection.ruleRow + 1, 29, 77),
            " End the Trip on a Stop List ---------------- F2 ");
  EXPECT_EQ(f.cols(kSelection.closeRow, 48, 56), "[ CLOSE ]");
  EXPECT_NE(f.row(9).find("-Help Window-"), std::string::npos);
  EXPECT_EQ(currentWindow(f.app.tui), 2);
}

TEST(HelpWindows, RouteHelpHasThePagingKeysTheRuleAndTheReturnLineBelow) {
  RouteFixture f;
  EXPECT_TRUE(runUntilIdle([&] { routeHelp(f.app); }));
  const std::vector<std::string> want = {
      "",
      " Scroll up -- Up Arrow " + kBar + " Scroll Down -- Dn Arrow",
      "        or --------- U " + kBar + "          or --------- D",
      " Next Page ------ PgDn " + kBar + " Prev. Page ------- PgUp",
      " First Page ----- Home " + kBar + " Last Page --------- End",
      " Print Route ------- P " + kBar + " Save to Disk -------- O",
      " Mileage Info ------ M " + kBar + " Quit Talvorin ------- Q",
      " Map of the Route -- G " + kBar + " Run It Again -------- R",
      std::string(49, '\xC4'),
      " Return to Selection Screen ---------- Space Bar",
      "",
  };
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i + 1);
    std::string line = want[i];
    line.resize(49, ' ');
    EXPECT_EQ(f.cols(10 + int(i), 29, 77), line);
  }
  EXPECT_EQ(f.cols(kRoute.closeRow, 49, 57), "[ CLOSE ]");
}

TEST(HelpWindows, EveryWayOfClosingRemovesTheWindow) {
  struct Way {
    const char* name;
    std::function<void(RouteFixture&, const HelpWindow&)> act;
  };
  // Each action only queues input. The CLOSE click lands two cells into the button, on its C, and
  // the close box is on row 9, the row that carries the title.
  const Way ways[] = {
      {"Enter", [](RouteFixture& f, const HelpWindow&) { f.key("Enter"); }},
      {"space", [](RouteFixture& f, const HelpWindow&) { f.key("Space"); }},
      {"Esc", [](RouteFixture& f, const HelpWindow&) { f.key("Esc"); }},
      {"CLOSE", [](RouteFixture& f, const HelpWindow& w) { f.click(w.closeRow, w.closeCol + 2); }},
      {"close box", [](RouteFixture& f, const HelpWindow&) { f.click(9, 30); }},
  };
  for (const HelpWindow* w : {&kSelection, &kRoute}) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(w->name) + " " + way.name);
      // A new fixture for each pair keeps leftover input and screen contents out of the next one.
      RouteFixture f;
      fillScreen(f);
      // A full copy taken before opening, so that the comparison covers the characters and colours
      // of every cell.
      const Screen before = f.app.tui.screen;
      // Keys that do nothing in the window come first and must not close it.
      f.type("x");
      f.key("Up");
      way.act(f, *w);
      EXPECT_FALSE(runUntilIdle([&] { w->open(f.app); }));
      EXPECT_EQ(currentWindow(f.app.tui), 0);
      EXPECT_TRUE(f.app.tui.screen.cells == before.cells);
      EXPECT_TRUE(f.app.tui.menu.on);
    }
  }
}

// Records whether the menu bar was on each time the window waited for input.
struct MenuWatchConsole : testing::CountingConsole {
  // Nothing is recorded while this is null.
  const Tui* tui = nullptr;
  std::vector<bool> menuOn;
  // Samples the flag before passing the call on, while the window is still open; a check after it
  // returns would find the bar on again.
  void pollInput(InputQueues& q, std::optional<Clock::duration> timeout) override {
    if (tui) menuOn.push_back(tui->menu.on);
    CountingConsole::pollInput(q, timeout);
  }
};

TEST(HelpWindows, MenuBarIsOffWhileTheSelectionHelpIsOpen) {
  RouteFixture f;
  MenuWatchConsole watch;
  watch.tui = &f.app.tui;
  // From here input has to be queued on watch, since the app no longer reads the fixture's own
  // console.
  f.app.tui.console = &watch;
  buildMenuBar(f.app, 0);
  menuShow(f.app.tui);
  // Tries the bar by menu key, by a click on row 1 and by shortcut; only the final Esc should have
  // an effect.
  pressKey(watch, "Alt-F");
  clickAt(watch, 1, 4);
  typeText(watch, "R");  // the Re-run shortcut
  pauseFor(watch, std::chrono::milliseconds(10));
  pressKey(watch, "Esc");
  EXPECT_FALSE(runUntilIdle([&] { selectionHelp(f.app, "x"); }));
  // Without this the loop below would pass even if the window had never polled.
  ASSERT_FALSE(watch.menuOn.empty());
  for (bool on : watch.menuOn) EXPECT_FALSE(on);
  // No menu choice made during the help may be left to run after it closes.
  EXPECT_FALSE(f.app.tui.menu.pending);
  // Back on after the window: the shortcut selects again.
  EXPECT_TRUE(f.app.tui.menu.on);
  typeText(watch, "R");
  // The same R now gives a command, so it was the switched-off bar that held it back earlier, not
  // an unknown shortcut.
  EXPECT_EQ(menuPollKey(f.app.tui).kind, MenuPoll::Kind::Command);
}

TEST(HelpWindows, RouteHelpLeavesTheMenuBarAlone) {
  RouteFixture f;
  // Starts with the bar off, because a window that switched it back on when closing, as the
  // selection help does, would then be noticed.
  menuOff(f.app.tui);
  // Queued first because routeHelp is called directly here, without runUntilIdle to end a window
  // that is still waiting.
  f.key("Esc");
  routeHelp(f.app);
  EXPECT_FALSE(f.app.tui.menu.on);
}

}  // namespace
}  // namespace tv
