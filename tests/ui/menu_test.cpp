// The menu bar over the headless end, registered with the program's own menu table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit_fixture.h"

namespace tv {
namespace {

using testing_tk::str;

struct MenuTest : testing_tk::ToolkitTest {
  void SetUp() override {
    ToolkitTest::SetUp();
    menuInit(t);
    const struct {
      int menu, item;
      const char* text;
    } items[] = {
        {1, 0, "File"},
        {1, 1, "Retrieve a route"},
        {2, 0, "Utilities"},
        {2, 1, "Mileage Rate Change"},
        {2, 2, "Default Settings"},
        {2, 3, "Set Home (starting) City"},
        {2, 4, "Re-run Last Route"},
        {2, 5, "Toggle Shortest Time/Dist"},
        {3, 0, "Help"},
        {3, 1, "Shortcut Keys"},
        {4, 0, "TALVORIN PC"},
        {4, 1, "About Talvorin PC"},
        {5, 0, "Quit"},
        {5, 1, "Quit Talvorin PC"},
    };
    for (const auto& i : items) menuSetItem(t, i.menu, i.item, 1, i.text, 1);
    menuSetShortcut(t, 1, 1, "R");
    menuSetShortcut(t, 2, 1, "M");
    menuSetShortcut(t, 2, 2, "D");
    menuSetShortcut(t, 2, 3, "S");
    menuSetShortcut(t, 2, 4, "R");
    menuSetShortcut(t, 3, 1, "H");
    menuSetShortcut(t, 4, 1, "A");
    menuSetShortcut(t, 5, 0, "Q");
    menuColors(t, 0, 2, 4, 8, 14, 1, 12);
    menuLayout(t);
    menuShow(t);
  }

  // Runs one poll; a pending choice comes back as result "menu" and {menu, item},
  // otherwise the key and {-1, -1}.
  struct Poll {
    std::string result;
    int menu = -1, item = -1;
  };
  Poll poll() {
    Poll p;
    const MenuPoll r = menuPollKey(t);
    p.result = r.key;
    if (r.kind == MenuPoll::Kind::Command) {
      p.result = "menu";
      const MenuPick c = takeMenuChoice(t);
      p.menu = c.menu;
      p.item = c.item;
    }
    return p;
  }

  // Screen cells and the print state, to compare before and after a pull-down.
  struct Snapshot {
    decltype(Screen::cells) cells;
    int row, col, fg, bg;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot snap() const {
    return {t.screen.cells, t.screen.row, t.screen.col, t.screen.fg, t.screen.bg};
  }
};

TEST_F(MenuTest, TitlesStartAtColumnThreeTwoBlanksApart) {
  EXPECT_EQ(row(1), "  File  Utilities  Help  TALVORIN PC  Quit");
  const int columns[] = {0, 3, 9, 20, 26, 39};
  for (int m = 1; m <= 5; ++m) EXPECT_EQ(t.menu.entries[m][0].column, columns[m]) << m;
  // The bar spans the row in the bar colours, access letters marked.
  EXPECT_EQ(at(1, 80), (Cell{' ', 0, 2}));
  EXPECT_EQ(at(1, 3), (Cell{'F', 4, 2}));
  EXPECT_EQ(at(1, 4), (Cell{'i', 0, 2}));
  EXPECT_EQ(at(1, 26), (Cell{'T', 4, 2}));
  // What is printed on the bar next takes its colours.
  EXPECT_EQ(t.screen.fg, 0);
  EXPECT_EQ(t.screen.bg, 2);
}

TEST_F(MenuTest, LayoutSkipsAbsentMenusAndRefusesABarPastColumn80) {
  struct Case {
    std::vector<std::string> titles;  // "" = absent
    bool fits;
  };
  const Case cases[] = {
      {{std::string(78, 'A')}, true},  // columns 3 to 80
      {{std::string(79, 'A')}, false},
      {{std::string(40, 'A'), std::string(36, 'B')}, true},  // 3..42, 45..80
      {{std::string(40, 'A'), std::string(37, 'B')}, false},
      {{std::string(40, 'A'), "", std::string(36, 'B')}, true},
  };
  for (const Case& c : cases) {
    menuInit(t);
    for (size_t i = 0; i < c.titles.size(); ++i)
      if (!c.titles[i].empty()) menuSetItem(t, int(i) + 1, 0, 1, c.titles[i], 1);
    if (c.fits)
      EXPECT_NO_THROW(menuLayout(t)) << c.titles.size();
    else
      EXPECT_THROW(menuLayout(t), MenuTooWide) << c.titles.size();
  }
  EXPECT_EQ(t.menu.entries[1][0].column, 3);
  EXPECT_EQ(t.menu.entries[3][0].column, 45);
}

TEST_F(MenuTest, ShortcutsMatchExactlyNewestFirst) {
  struct Case {
    const char* key;
    const char* result;
    int menu, item;
  };
  const Case cases[] = {
      {"R", "menu", 2, 4},  // registered after (1, 1, "R"), so it wins
      {"r", "r", -1, -1},  {"M", "menu", 2, 1}, {"D", "menu", 2, 2}, {"d", "d", -1, -1},
      {"S", "menu", 2, 3}, {"H", "menu", 3, 1}, {"A", "menu", 4, 1}, {"Q", "menu", 5, 0},
      {"q", "q", -1, -1},  {"X", "X", -1, -1},
  };
  for (const Case& c : cases) {
    typeText(hc, c.key);
    Poll p = poll();
    EXPECT_EQ(p.result, c.result) << c.key;
    EXPECT_EQ(p.menu, c.menu) << c.key;
    EXPECT_EQ(p.item, c.item) << c.key;
  }
  EXPECT_EQ(poll().result, "");
}

TEST_F(MenuTest, ShortcutOfADisabledItemIsPassedOver) {
  menuSetItem(t, 2, 4, 0, "Re-run Last Route", 1);
  typeText(hc, "R");
  Poll p = poll();
  EXPECT_EQ(p.menu, 1);
  EXPECT_EQ(p.item, 1);
}

TEST_F(MenuTest, PendingChoiceIsReportedUntilTaken) {
  typeText(hc, "Mx");
  EXPECT_EQ(menuPollKey(t).kind, MenuPoll::Kind::Command);
  EXPECT_EQ(menuPollKey(t).kind, MenuPoll::Kind::Command);  // no key read while a choice waits
  const MenuPick c = takeMenuChoice(t);
  EXPECT_EQ(c.menu, 2);
  EXPECT_EQ(c.item, 1);
  EXPECT_EQ(menuPollKey(t).key, "x");
}

TEST_F(MenuTest, BarOffPassesEveryKeyThroughAndLeavesClicks) {
  menuOff(t);
  const char* keys[] = {"R", "Alt-F", "F10", "Alt-U"};
  for (const char* k : keys) {
    pressKey(hc, k);
    EXPECT_EQ(menuPollKey(t).key, keyCode(k)) << k;
  }
  clickAt(hc, 1, 4);
  EXPECT_EQ(menuPollKey(t).kind, MenuPoll::Kind::None);
  EXPECT_EQ(t.input.mouse.size(), 2u);  // the click is left for the screen
  EXPECT_FALSE(t.menu.pending);
  t.input.mouse.clear();

  menuOn(t);
  typeText(hc, "R");
  EXPECT_EQ(menuPollKey(t).kind, MenuPoll::Kind::Command);
}

TEST_F(MenuTest, OpenersOpenTheirMenu) {
  struct Case {
    const char* name;
    int menu;  // then Enter chooses its first item
  };
  const Case cases[] = {{"Alt-F", 1}, {"Alt-U", 2}, {"Alt-H", 3},
                        {"Alt-T", 4}, {"Alt-Q", 5}, {"F10", 1}};
  for (const Case& c : cases) {
    pressKey(hc, c.name);
    pressKey(hc, "Enter");
    Poll p = poll();
    EXPECT_EQ(p.menu, c.menu) << c.name;
    EXPECT_EQ(p.item, 1) << c.name;
  }
  // An Alt letter that no title carries is an ordinary key.
  pressKey(hc, "Alt-Z");
  EXPECT_EQ(menuPollKey(t).key, keyCode("Alt-Z"));
}

TEST_F(MenuTest, ClickOnATitleOpensThatMenu) {
  const struct { int col, menu; } cases[] = {{3, 1}, {6, 1}, {12, 2}, {23, 3}, {30, 4}, {42, 5}};
  for (const auto& c : cases) {
    clickAt(hc, 1, c.col);
    gap();
    pressKey(hc, "Enter");
    Poll p = poll();
    EXPECT_EQ(p.menu, c.menu) << c.col;
    EXPECT_EQ(p.item, 1) << c.col;
  }
}

// A press that the screen's own mouse poll took (it arrived after menuPollKey looked)
// still opens the menu under it; a press elsewhere stays the screen's.
TEST_F(MenuTest, PressTakenByTheScreensPollStillOpensItsMenu) {
  clickAt(hc, 1, 12);
  gap();
  pressKey(hc, "Enter");
  MouseState m = mousePoll(t);
  ASSERT_TRUE(m.left);
  EXPECT_TRUE(menuTakePress(t, m));
  Poll p = poll();
  EXPECT_EQ(p.menu, 2);
  EXPECT_EQ(p.item, 1);

  clickAt(hc, 1, 60);
  EXPECT_FALSE(menuTakePress(t, mousePoll(t)));
  mousePoll(t);
  clickAt(hc, 5, 12);
  EXPECT_FALSE(menuTakePress(t, mousePoll(t)));
  mousePoll(t);
  menuOff(t);
  clickAt(hc, 1, 12);
  EXPECT_FALSE(menuTakePress(t, mousePoll(t)));
}

TEST_F(MenuTest, ClickOnRowOneBesideTheTitlesIsLeftAlone) {
  clickAt(hc, 1, 60);
  EXPECT_EQ(menuPollKey(t).kind, MenuPoll::Kind::None);
  EXPECT_EQ(t.input.mouse.size(), 2u);
  EXPECT_EQ(row(2), "");  // no pull-down
}

TEST_F(MenuTest, OpenPullDownLooksLikeABoxUnderItsTitle) {
  pressKey(hc, "Alt-U");
  EXPECT_THROW(menuPollKey(t), ScriptExhausted);  // stops with the menu open
  // Widest item is 25 characters: frame + blank + text + blank + frame from column 8.
  EXPECT_EQ(find(2, str(218) + str(196, 27) + str(191)), 8);
  EXPECT_EQ(row(3).substr(7), str(179) + " Mileage Rate Change       " + str(179));
  EXPECT_EQ(row(7).substr(7), str(179) + " Toggle Shortest Time/Dist " + str(179));
  EXPECT_EQ(find(8, str(192) + str(196, 27) + str(217)), 8);
  // The title and the current item in the selected colours, their letters marked.
  EXPECT_EQ(at(1, 8), (Cell{' ', 14, 1}));
  EXPECT_EQ(at(1, 9), (Cell{'U', 12, 1}));
  EXPECT_EQ(at(1, 10), (Cell{'t', 14, 1}));
  EXPECT_EQ(at(3, 10), (Cell{'M', 12, 1}));
  EXPECT_EQ(at(3, 11), (Cell{'i', 14, 1}));
  EXPECT_EQ(at(4, 10), (Cell{'D', 4, 2}));
  EXPECT_EQ(at(4, 11), (Cell{'e', 0, 2}));
  // A shadow right of and below the box.
  EXPECT_EQ(at(5, 37).fg, 8);
  EXPECT_EQ(at(5, 38).bg, 0);
  EXPECT_EQ(at(9, 20).fg, 8);
}

TEST_F(MenuTest, KeysInsideTheOpenMenu) {
  struct Case {
    std::vector<const char*> keys;  // after Alt-U
    int menu, item;                 // -1: closed without a choice
  };
  const Case cases[] = {
      {{"Enter"}, 2, 1},
      {{"Down", "Enter"}, 2, 2},
      {{"Up", "Enter"}, 2, 5},  // wraps to the last
      {{"Down", "Down", "Down", "Down", "Down", "Enter"}, 2, 1},
      {{"End", "Enter"}, 2, 5},
      {{"Down", "Home", "Enter"}, 2, 1},
      {{"Right", "Enter"}, 3, 1},
      {{"Left", "Enter"}, 1, 1},
      {{"Left", "Left", "Enter"}, 5, 1},  // wraps to the last title
      {{"Alt-H", "Enter"}, 3, 1},
      {{"t"}, 2, 5},  // access letters in either case
      {{"S"}, 2, 3},
      {{"x", "Enter"}, 2, 1},  // a letter no item carries does nothing
      {{"Esc"}, -1, -1},
      {{"F10"}, -1, -1},
  };
  for (const Case& c : cases) {
    const Snapshot before = snap();
    pressKey(hc, "Alt-U");
    for (const char* k : c.keys) pressKey(hc, k);
    Poll p = poll();
    EXPECT_EQ(p.menu, c.menu) << c.keys.front();
    EXPECT_EQ(p.item, c.item) << c.keys.front();
    EXPECT_EQ(p.result, c.menu < 0 ? "" : "menu");
    // The pull-down leaves the screen as it found it.
    EXPECT_TRUE(snap() == before) << c.keys.front();
  }
}

TEST_F(MenuTest, DisabledItemsAreSkippedAndCannotBeChosen) {
  menuSetItem(t, 2, 2, 0, "Default Settings", 1);
  menuSetItem(t, 2, 3, -1, "", 1);  // absent: not shown at all
  struct Case {
    std::vector<const char*> keys;
    int item;
  };
  const Case cases[] = {
      {{"Down", "Enter"}, 4},
      {{"D", "Enter"}, 1},
      {{"Down", "Up", "Enter"}, 1},
  };
  for (const Case& c : cases) {
    pressKey(hc, "Alt-U");
    for (const char* k : c.keys) pressKey(hc, k);
    Poll p = poll();
    EXPECT_EQ(p.menu, 2);
    EXPECT_EQ(p.item, c.item) << c.keys.front();
  }
  pressKey(hc, "Alt-U");
  EXPECT_THROW(menuPollKey(t), ScriptExhausted);
  EXPECT_EQ(row(5).substr(7, 19), str(179) + " Re-run Last Route");
  EXPECT_EQ(at(4, 10), (Cell{'D', 8, 2}));  // disabled colour, no letter mark
}

TEST_F(MenuTest, MouseInsideTheOpenMenu) {
  // Utilities items sit on rows 3..7 between columns 9 and 35.
  struct Step {
    bool left;
    int row, col;
  };
  struct Case {
    const char* name;
    std::vector<Step> mouse;  // after a click on the Utilities title
    std::vector<const char*> keys;
    int menu, item;
  };
  const Case cases[] = {
      {"click an item", {{true, 5, 12}, {false, 5, 12}}, {}, 2, 3},
      {"release decides", {{true, 5, 12}, {false, 6, 30}}, {}, 2, 4},
      {"another title", {{true, 1, 21}, {false, 1, 21}}, {"Enter"}, 3, 1},
      {"elsewhere closes", {{true, 20, 50}, {false, 20, 50}}, {}, -1, -1},
      {"press on item, release outside", {{true, 4, 12}, {false, 15, 60}}, {}, -1, -1},
      {"frame keeps it open", {{true, 2, 20}, {false, 2, 20}}, {"Enter"}, 2, 1},
  };
  for (const Case& c : cases) {
    const Snapshot before = snap();
    clickAt(hc, 1, 12);
    gap();
    for (const Step& s : c.mouse) mouse(s.row, s.col, s.left);
    if (!c.keys.empty()) gap();
    for (const char* k : c.keys) pressKey(hc, k);
    Poll p = poll();
    EXPECT_EQ(p.menu, c.menu) << c.name;
    EXPECT_EQ(p.item, c.item) << c.name;
    EXPECT_TRUE(snap() == before) << c.name;
    EXPECT_TRUE(t.input.mouse.empty()) << c.name;
    EXPECT_TRUE(hc.script.empty()) << c.name;
  }
}

TEST_F(MenuTest, ItemsOfATitleNearTheRightEdgeStayOnScreen) {
  menuInit(t);
  menuSetItem(t, 1, 0, 1, std::string(70, 'W'), 1);
  menuSetItem(t, 2, 0, 1, "Zed", 1);  // columns 75..77
  menuSetItem(t, 2, 1, 1, "A rather long item text", 1);
  menuLayout(t);
  menuShow(t);
  pressKey(hc, "Alt-Z");
  EXPECT_THROW(menuPollKey(t), ScriptExhausted);
  // Box and its two shadow columns end at column 80.
  EXPECT_EQ(rowText(t.screen, 2).substr(77, 1), str(191));
  EXPECT_EQ(find(3, " A rather long item text "), 53);
}

}  // namespace
}  // namespace tv
