// The menu bar's shortcuts and colours, the command dispatch, the search-mode switch,
// the product information screen and the quit question.
#include "app/commands.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/route_flow.h"
#include "screens/quit_question.h"
#include "screens/route_fixture.h"

namespace tv {
namespace {

using testing::FixtureTown;
using testing::RouteFixture;
using testing::runUntilIdle;

// A chain in which towns refer to each other by position, counted from 1: Bb links to 1 and 3,
// while Aa and Cc both link to 2. A route from Aa to Cc therefore has to pass through Bb.
std::vector<FixtureTown> threeTowns() {
  return {{"Aa", "OH", {{2, 70, 10}}},
          {"Bb", "IN", {{1, 70, 10}, {3, 70, 10}}},
          {"Cc", "IL", {{2, 70, 10}}}};
}

// Joins the 25 rows with a newline after each. Tests below compare a cleared screen with 25 bare
// newlines, which relies on a blank row coming back as an empty string.
std::string screenText(const RouteFixture& f) {
  std::string out;
  for (int r = 1; r <= 25; ++r) out += f.row(r) + "\n";
  return out;
}

bool contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

TEST(MenuBar, ShortcutsFollowTheirRegistrationOrder) {
  struct Case {
    const char* key;
    int menu, item;  // 0, 0: no menu selection
  };
  const Case cases[] = {
      {"R", 2, 4},  // the later registration wins: Re-run, not Retrieve
      {"M", 2, 1}, {"D", 2, 2}, {"S", 2, 3}, {"H", 3, 1},
      {"A", 4, 1}, {"Q", 5, 0}, {"r", 0, 0},  // capitals only
      {"d", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A new fixture per letter, so a choice left over from one case cannot answer the next.
    RouteFixture f;
    buildMenuBar(f.app, 0);
    f.type(c.key);
    const MenuPoll got = menuPollKey(f.app.tui);
    if (c.menu == 0) {
      // A letter that is no shortcut must come back from the poll unchanged, so that the screen in
      // front can still use it.
      EXPECT_EQ(got.key, c.key);
    } else {
      // Stops here on failure, because the choice can be fetched meaningfully only after the poll
      // has reported a command.
      ASSERT_EQ(got.kind, MenuPoll::Kind::Command);
      const MenuPick pick = takeMenuChoice(f.app.tui);
      EXPECT_EQ(pick.menu, c.menu);
      EXPECT_EQ(pick.item, c.item);
    }
  }
}

TEST(MenuBar, ColoursFollowTheHerculesFlag) {
  // Packs the seven colours into a vector, in the order text, background, access, disabled and the
  // three selection colours, so one comparison covers the set.
  auto colours = [](int flag) {
    RouteFixture f;
    buildMenuBar(f.app, flag);
    const MenuColors& c = f.app.tui.menu.colors;
    return std::vector<int>{c.text,    c.background,    c.access,   c.disabled,
                            c.selText, c.selBackground, c.selAccess};
  };
  EXPECT_EQ(colours(2), (std::vector<int>{7, 0, 15, 8, 0, 15, 7}));
  EXPECT_EQ(colours(0), (std::vector<int>{0, 2, 4, 8, 14, 1, 12}));
}

TEST(MenuBar, ABarWiderThanTheScreenEndsTheProgram) {
  RouteFixture f;
  buildMenuBar(f.app, 0);
  // Five more titles of 14 characters add at least 70 columns to the titles already on the bar.
  for (int m = 6; m <= 10; ++m) menuSetItem(f.app.tui, m, 0, 1, std::string(14, 'W'), 1);
  try {
    layoutMenuBar(f.app);
    FAIL() << "the program went on";
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.exitCode, 1);
  }
  // The message must still be on the screen after the exception has ended the layout.
  EXPECT_TRUE(contains(screenText(f), kMenuTooWide));
}

TEST(MenuCommands, ReRunNeedsAPreviousRoute) {
  RouteFixture f;
  f.setNetwork(threeTowns());
  // With no start and end set, the command is accepted but changes nothing in the flow; once both
  // towns are known the same command asks for a re-run.
  EXPECT_EQ(runMenuCommand(f.app, 2, 4, ""), CommandResult::Continue);
  f.app.route.start = 1;
  f.app.route.end = 3;
  EXPECT_EQ(runMenuCommand(f.app, 2, 4, ""), CommandResult::ReRun);
}

TEST(MenuCommands, SearchModeSwitchPrintsItsTitle) {
  struct Case {
    int switches;
    SearchMode mode;
    const char* title;
  };
  for (const Case& c : {Case{1, SearchMode::Time, "Shortest Time    "},
                        Case{2, SearchMode::Mileage, "Shortest Mileage"}}) {
    SCOPED_TRACE(c.switches);
    RouteFixture f;
    // The start-up title is put in place by hand so that the test can see whether the new titles
    // wipe it out.
    locate(f.app.tui.screen, 1, 60);
    printText(f.app.tui.screen, "Shortest Distance");
    for (int i = 0; i < c.switches; ++i)
      EXPECT_EQ(runMenuCommand(f.app, 2, 5, ""), CommandResult::Continue);
    EXPECT_EQ(f.app.searchMode, c.mode);
    EXPECT_EQ(searchModeTitle(f.app), c.title);
    // The padded Time title covers the start-up title completely.
    std::string shown = c.title;
    // Columns 60 to 76 hold 17 characters, the length of "Shortest Distance". "Shortest Mileage"
    // has 16, and its last column is blank because the padded Time title was printed there one
    // switch earlier.
    shown.resize(17, ' ');
    EXPECT_EQ(f.cols(1, 60, 76), shown);
  }
}

TEST(MenuCommands, HomeCityModeRedrawsThePageForTheDefaultCity) {
  RouteFixture f;
  f.setNetwork(threeTowns());
  // Marks a page as already set up, so that the command has something to redraw under the new
  // heading.
  f.app.selection.pageSetUp = true;
  f.app.selection.pageCount = 1;
  EXPECT_EQ(runMenuCommand(f.app, 2, 3, ""), CommandResult::Continue);
  EXPECT_TRUE(f.app.selection.homeCityMode);
  EXPECT_TRUE(contains(f.row(6), "Select Default city"));
}

TEST(MenuCommands, ProductInformationStaysUntilAKeyOrAClick) {
  // Way 0 gives no input, way 1 a key and way 2 a click.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    RouteFixture f;
    if (way == 1) f.key("x");
    if (way == 2) f.click(10, 10);
    // Stays empty if the command is still waiting when runUntilIdle gives up, so a result shows
    // that the command really returned.
    std::optional<CommandResult> result;
    const bool waiting = runUntilIdle([&] { result = runMenuCommand(f.app, 4, 1, ""); });
    if (way == 0) {
      EXPECT_TRUE(waiting);
      EXPECT_LT(f.console.nonBlockingPolls, 100);  // blocked on the console, not polling
      EXPECT_TRUE(contains(f.row(3), "TALVORIN PC"));
      EXPECT_TRUE(contains(screenText(f), "Press any key or click to continue"));
    } else {
      EXPECT_EQ(result, CommandResult::Redraw);
      EXPECT_EQ(screenText(f), std::string(25, '\n'));
      EXPECT_EQ(f.cell(1, 1).bg, 1);
    }
  }
}

TEST(MenuCommands, OtherNumbersDoNothing) {
  RouteFixture f;
  const Screen before = f.app.tui.screen;
  EXPECT_EQ(runMenuCommand(f.app, 9, 9, ""), CommandResult::Continue);
  EXPECT_EQ(runMenuCommand(f.app, 2, 19, ""), CommandResult::Continue);
  EXPECT_EQ(f.app.tui.screen.cells, before.cells);
}

TEST(QuitQuestion, EnterAndYEndTheProgramEscapeAndNReturn) {
  struct Case {
    const char* name;
    void (*answer)(RouteFixture&);
    bool ends;
  };
  const Case cases[] = {
      {"Enter chooses YES", [](RouteFixture& f) { f.key("Enter"); }, true},
      {"Escape", [](RouteFixture& f) { f.key("Esc"); }, false},
      {"Tab to NO, then Enter",
       [](RouteFixture& f) {
         f.key("Tab");
         f.key("Enter");
       },
       false},
      {"Y", [](RouteFixture& f) { f.key("Y"); }, true},
      {"y", [](RouteFixture& f) { f.key("y"); }, true},
      {"N", [](RouteFixture& f) { f.key("N"); }, false},
      {"n with the focus on YES", [](RouteFixture& f) { f.key("n"); }, false},
      {"y with the focus on NO",
       [](RouteFixture& f) {
         f.key("Tab");
         f.key("y");
       },
       true},
      {"other letters wait",
       [](RouteFixture& f) {
         f.key("x");
         f.key("n");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture f;
    setScreenColors(f.app, 15, 1);
    clearScreen(f.app.tui.screen);
    printText(f.app.tui.screen, "under the box");
    const Screen before = f.app.tui.screen;
    c.answer(f);
    if (c.ends) {
      try {
        quitQuestion(f.app);
        FAIL() << "returned";
      } catch (const ProgramEnd& e) {
        EXPECT_EQ(e.exitCode, 0);
      }
      EXPECT_EQ(screenText(f), std::string(25, '\n'));
      EXPECT_EQ(f.cell(1, 1).fg, 7);
      EXPECT_EQ(f.cell(1, 1).bg, 0);
    } else {
      quitQuestion(f.app);
      EXPECT_EQ(f.app.tui.screen.cells, before.cells);
    }
  }
}

TEST(QuitQuestion, AsksInTheAlertBox) {
  RouteFixture f;
  runUntilIdle([&] { quitQuestion(f.app); });
  EXPECT_TRUE(contains(screenText(f), "Do you REALLY want to Quit Talvorin PC?"));
  EXPECT_TRUE(contains(screenText(f), "YES"));
  EXPECT_TRUE(contains(screenText(f), "NO"));
  // Checks only that both columns have the same background on these rows, not which colour it is.
  for (int r = 12; r <= 14; ++r) EXPECT_EQ(f.cell(r, 20).bg, f.cell(r, 62).bg) << r;
}

// The menu shortcut on the real selection screen, inside the main loop.
TEST(MenuCommands, CapitalRReRunsTheLastRouteFromTheSelectionScreen) {
  struct Case {
    const char* name;
    std::vector<const char*> keys;
    bool routeShown;
  };
  const Case cases[] = {
      {"before the first route R does nothing", {"R"}, false},
      {"after a route R goes straight to the search",
       {"Enter", "Down", "Down", "Enter", "Enter", "Space", "R"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture f;
    f.setNetwork(threeTowns());
    buildMenuBar(f.app, 0);
    for (const char* k : c.keys) f.key(k);
    // All keys are queued up front, and the loop runs until it wants more input; the checks then
    // look at the screen it stopped on.
    runUntilIdle([&] { runRouteSetupLoop(f.app); });
    const std::string screen = screenText(f);
    EXPECT_EQ(contains(screen, "Shortest Distance Route From Aa, OH"), c.routeShown);
    EXPECT_EQ(contains(screen, "Select Starting city"), !c.routeShown);
    // Holds in both cases: a re-run must not stop at the confirmation prompt.
    EXPECT_FALSE(contains(screen, "IS THIS CORRECT"));
  }
}

}  // namespace
}  // namespace tv
