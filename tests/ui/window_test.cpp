// Windows, push buttons, the dialog loop and the alert box over the headless end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit_fixture.h"

namespace tv {
namespace {

using testing_tk::str;

// The help window of the city selection screen: a typical caller.
WindowSpec helpSpec() {
  // The numbers give the interior, 9 rows by 49 columns. The frame lies one cell outside it, on
  // rows 9 and 19 and columns 28 and 78, and the screen positions in the tests below follow from
  // that.
  WindowSpec w;
  w.handle = 2;
  w.top = 10;
  w.left = 29;
  w.bottom = 18;
  w.right = 77;
  w.textFg = w.frameFg = 15;
  w.textBg = w.frameBg = 4;
  w.highlight = 14;
  w.border = 2;
  w.title = "-Help Window-";
  return w;
}

// Colours and title keep the defaults of WindowSpec. Border 2 draws a double frame and 1 a single
// one.
WindowSpec layout(int handle, int top, int left, int bottom, int right, int border = 2) {
  WindowSpec w;
  w.handle = handle;
  w.top = top;
  w.left = left;
  w.bottom = bottom;
  w.right = right;
  w.border = border;
  return w;
}

struct WindowTest : testing_tk::ToolkitTest {
  // Holds what closing a window has to put back. The screen's version is left out on purpose: it
  // goes up with each change, so two snapshots would never match after any drawing.
  struct Snapshot {
    decltype(Screen::cells) cells;
    int row, col, fg, bg;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot snap() const {
    return {t.screen.cells, t.screen.row, t.screen.col, t.screen.fg, t.screen.bg};
  }
  // The first cell that differs, for a readable failure.
  static std::string firstDifference(const Snapshot& a, const Snapshot& b) {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c)
        if (!(a.cells[r][c] == b.cells[r][c]))
          return "row " + std::to_string(r + 1) + " col " + std::to_string(c + 1);
    // Reached when all cells agree; what differs then is the print position or the current
    // colours.
    return a == b ? "none" : "print state";
  }
  // Opens a window with a bit of everything drawn in it.
  void openBusy(const WindowSpec& w) {
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but carries
    // on.
    ASSERT_TRUE(windowOpen(t, w));
    windowPrint(t, PrintMode::Clip, "some text");
    windowLine(t, 2);
    // The row is the interior height plus 1, the bottom edge of the frame: 18 - 10 + 2 = 10 for
    // the help window. The button thus overwrites part of the frame, which redrawing has to cope
    // with.
    buttonOpen(t, 1, 2, "OK", w.bottom - w.top + 2, 2, 1, 0, 1);
  }
};

// --- opening and closing ---------------------------------------------------------

TEST_F(WindowTest, OpensOnlyWithTheInteriorInsideTheLimits) {
  struct Case {
    int handle, top, left, bottom, right;
    bool opens;
  };
  // The first case is the largest window allowed. Its frame takes rows 2 to 25 and columns 1 to
  // 80, so row 1 stays free, and each of the next four cases goes one cell too far on one side.
  // Handles run from 1 to 10, and a bottom above the top or a right before the left is refused.
  const Case cases[] = {
      {1, 3, 2, 24, 79, true},    {1, 2, 2, 24, 79, false},   {1, 3, 1, 24, 79, false},
      {1, 3, 2, 25, 79, false},   {1, 3, 2, 24, 80, false},   {1, 10, 20, 9, 30, false},
      {1, 10, 30, 12, 29, false}, {0, 10, 20, 12, 30, false}, {11, 10, 20, 12, 30, false},
  };
  for (const Case& c : cases) {
    const Snapshot before = snap();
    EXPECT_EQ(windowOpen(t, layout(c.handle, c.top, c.left, c.bottom, c.right)), c.opens)
        << c.top << "," << c.left << "," << c.bottom << "," << c.right;
    if (!c.opens) {
      // A refused window must leave no trace, neither in the cells nor in the print position and
      // colours.
      EXPECT_TRUE(snap() == before);
    }
    // Handle 0 closes all windows, and does nothing when none is open, as after a refused case.
    windowClose(t, 0);
  }
}

// The second layout would fit, so the handle alone is the reason for refusing. The window that was
// already open stays.
TEST_F(WindowTest, AHandleAlreadyOpenIsRefused) {
  ASSERT_TRUE(windowOpen(t, layout(3, 5, 5, 8, 20)));
  EXPECT_FALSE(windowOpen(t, layout(3, 10, 30, 12, 50)));
  EXPECT_EQ(t.windows.size(), 1u);
}

TEST_F(WindowTest, ClosingRestoresEveryCellAndThePrintState) {
  // Gives every cell a varied character and colour, and moves the print position to row 7, column
  // 33, so that anything not restored shows up.
  paintPattern();
  const Snapshot before = snap();
  openBusy(helpSpec());
  EXPECT_EQ(currentWindow(t), 2);
  windowClose(t, 2);
  EXPECT_TRUE(snap() == before) << firstDifference(snap(), before);
  EXPECT_EQ(currentWindow(t), 0);
}

TEST_F(WindowTest, OverlappingWindowsCloseExactlyInAnyOrder) {
  paintPattern();
  const Snapshot before = snap();
  const WindowSpec a = layout(1, 5, 10, 12, 40), b = layout(2, 9, 30, 16, 60, 1),
                   c = layout(3, 3, 35, 20, 45);

  // What the screen looks like with only b and c open, drawn the simple way.
  for (const WindowSpec* w : {&b, &c}) openBusy(*w);
  // The reference for closing the window underneath. The three areas overlap, so just putting back
  // the cells saved when window 1 opened would damage windows 2 and 3.
  const Snapshot onlyBC = snap();
  windowClose(t, 0);
  ASSERT_TRUE(snap() == before);

  for (const WindowSpec* w : {&a, &b, &c}) openBusy(*w);
  windowClose(t, 1);  // the oldest, under both others
  EXPECT_TRUE(snap() == onlyBC) << firstDifference(snap(), onlyBC);
  // Closing a window further down doesn't change which one is current: 3 was opened last and stays
  // so.
  EXPECT_EQ(currentWindow(t), 3);
  windowClose(t, 3);
  windowClose(t, 2);
  EXPECT_TRUE(snap() == before) << firstDifference(snap(), before);

  for (const WindowSpec* w : {&a, &b, &c}) openBusy(*w);
  windowClose(t, 0);
  EXPECT_TRUE(snap() == before) << firstDifference(snap(), before);
}

TEST_F(WindowTest, MakingAWindowCurrentBringsItToTheFront) {
  paintPattern();
  const Snapshot before = snap();
  const WindowSpec a = layout(1, 5, 10, 12, 40), b = layout(2, 9, 30, 16, 60);
  openBusy(b);
  openBusy(a);
  // The reference has window 1 opened last. Below, the order is reversed and window 1 is then made
  // current, which must give the same picture, button and contents included.
  const Snapshot aOverB = snap();
  windowClose(t, 0);

  openBusy(a);
  openBusy(b);
  windowSetCurrent(t, 1);
  EXPECT_EQ(currentWindow(t), 1);
  EXPECT_TRUE(snap() == aOverB) << firstDifference(snap(), aOverB);
  windowClose(t, 0);
  EXPECT_TRUE(snap() == before) << firstDifference(snap(), before);
}

// --- how a window looks ------------------------------------------------------------

TEST_F(WindowTest, FrameTitleCloseBoxAndShadow) {
  paintPattern();
  // Both are read before the window opens. Column 79 is just right of the frame: row 15 falls in
  // the shadow, row 9 is above where it starts.
  const Cell under = at(15, 79), aboveShadow = at(9, 79);
  ASSERT_TRUE(windowOpen(t, helpSpec()));
  // Top edge: corner, close box, centred title, corner.
  const std::string top = rowText(t.screen, 9).substr(27, 51);
  EXPECT_EQ(top.substr(0, 4), str(201) + "[" + str(254) + "]");
  EXPECT_EQ(top.substr(19, 13), "-Help Window-");
  EXPECT_EQ(top.back(), char(187));
  EXPECT_EQ(rowText(t.screen, 12).substr(27, 51), str(186) + std::string(49, ' ') + str(186));
  EXPECT_EQ(rowText(t.screen, 19).substr(27, 51), str(200) + str(205, 49) + str(188));
  EXPECT_EQ(at(9, 28), (Cell{201, 15, 4}));
  // The mark in the close box takes the highlight colour, while the frame around it keeps its own.
  EXPECT_EQ(at(9, 30), (Cell{254, 14, 4}));
  EXPECT_EQ(at(12, 40), (Cell{' ', 15, 4}));
  // The shadow darkens what is under it and keeps its characters.
  EXPECT_EQ(at(15, 79), (Cell{under.ch, 8, 0}));
  EXPECT_EQ(at(20, 40).fg, 8);
  EXPECT_EQ(at(9, 79), aboveShadow);  // the shadow starts a row lower
}

TEST_F(WindowTest, RuleJoinsTheFrame) {
  // The end pieces depend on the border, as the single rule has to join either a double or a
  // single side.
  const struct {
    int border;
    uint8_t left, right;
  } cases[] = {{2, 199, 182}, {1, 195, 180}};
  for (const auto& c : cases) {
    ASSERT_TRUE(windowOpen(t, layout(1, 5, 10, 9, 20, c.border)));
    windowLine(t, 3);
    // Interior row 3 is screen row 5 + 3 - 1 = 7. The 13 characters are the 11 interior columns
    // and the two sides.
    EXPECT_EQ(rowText(t.screen, 7).substr(8, 13), str(c.left) + str(196, 11) + str(c.right));
    windowLine(t, 6);  // past the interior: nothing
    // Interior row 6 would be screen row 10, the bottom edge. The corner must still be there after
    // the ignored call.
    EXPECT_EQ(at(10, 9).ch, c.border == 2 ? 200 : 192);
    windowClose(t, 0);
  }
}

TEST_F(WindowTest, PrintModes) {
  struct Case {
    PrintMode mode;
    std::string text;
    std::vector<std::string> rows;  // interior rows 1.., ten columns wide
  };
  // A word too long for the line is cut at ten characters, and its rest goes on as normal text:
  // "klm xy". All blanks at a break are dropped, so "cdefghij" starts its line with none. Centring
  // "abc" leaves (10 - 3) / 2 = 3 blanks in front. Empty text still takes up a line.
  const Case cases[] = {
      {PrintMode::Clip, "abcdefghijklmno", {"abcdefghij"}},
      {PrintMode::Wrap, "abcdefghijklmno", {"abcdefghij", "klmno"}},
      {PrintMode::WordWrap, "the quick brown fox", {"the quick", "brown fox"}},
      {PrintMode::WordWrap, "one two three", {"one two", "three"}},
      {PrintMode::WordWrap, "abcdefghijklm xy", {"abcdefghij", "klm xy"}},
      {PrintMode::WordWrap, "ab  cdefghij", {"ab", "cdefghij"}},
      {PrintMode::Centre, "abc", {"   abc"}},
      {PrintMode::Centre, "abcdefghijkl", {"abcdefghij"}},
      {PrintMode::Clip, "", {""}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(windowOpen(t, layout(1, 5, 11, 9, 20)));
    windowPrint(t, c.mode, c.text);
    // Shows where the print before it left the position: always the line after its last row, even
    // if that row was full.
    windowPrint(t, PrintMode::Clip, "next");
    for (size_t i = 0; i < c.rows.size(); ++i) {
      std::string shown = rowText(t.screen, 5 + int(i)).substr(10, 10);
      while (!shown.empty() && shown.back() == ' ') shown.pop_back();
      EXPECT_EQ(shown, c.rows[i]) << int(c.mode) << " " << c.text;
    }
    // Each print ends its line.
    EXPECT_EQ(rowText(t.screen, 5 + int(c.rows.size())).substr(10, 4), "next") << c.text;
    windowClose(t, 0);
  }
}

TEST_F(WindowTest, PrintingStopsAtTheBottomAndUsesTheTextColour) {
  // The interior has just two rows, so the third print has no room. It must be dropped, not
  // scrolled in or written over the bottom edge on row 7.
  ASSERT_TRUE(windowOpen(t, layout(1, 5, 11, 6, 20)));
  windowTextColor(t, 14, 1);
  windowPrint(t, PrintMode::Clip, "one");
  windowPrint(t, PrintMode::Clip, "two");
  windowPrint(t, PrintMode::Wrap, "three four five six");
  EXPECT_EQ(at(5, 11), (Cell{'o', 14, 1}));
  EXPECT_EQ(rowText(t.screen, 7).substr(9, 12), str(200) + str(205, 10) + str(188));
}

// --- the dialog loop ---------------------------------------------------------------

TEST_F(WindowTest, ButtonSitsAtInteriorCoordinatesAndShowsFocus) {
  ASSERT_TRUE(windowOpen(t, helpSpec()));
  buttonOpen(t, 1, 2, "CLOSE", 10, 20, 1, 0, 1);  // row 10: the bottom edge of 9 rows
  // Button positions count from 1 inside the window: row 10 + 10 - 1 = 19 and column 29 + 20 - 1 =
  // 48.
  EXPECT_EQ(find(19, "[ CLOSE ]"), 48);
  // Input has to be queued before windowRun, which otherwise finds the script empty and throws.
  pressKey(hc, "Esc");
  windowRun(t, 1, 0);
  EXPECT_EQ(at(19, 50), (Cell{'C', 4, 15}));  // focused: reverse video
}

TEST_F(WindowTest, RunReportsTheEvent) {
  // Help window with CLOSE at screen row 19, columns 48..56, and a second button.
  struct Case {
    const char* name;
    std::vector<const char*> keys;
    int clickRow, clickCol;  // 0: no click
    DialogEvent event;
    int button, window;
  };
  // Enter and space report the focused button, Esc reports none. Tab goes from button 1 to 5 and
  // round to 1 again, and Shift-Tab goes round the other way. Keys with no meaning here don't end
  // the run, so the Esc after them is what gets reported.
  const Case cases[] = {
      {"Enter", {"Enter"}, 0, 0, DialogEvent::Enter, 1, 0},
      {"Esc", {"Esc"}, 0, 0, DialogEvent::Escape, 0, 0},
      {"space", {"Space"}, 0, 0, DialogEvent::Space, 1, 0},
      {"Tab moves the focus", {"Tab", "Enter"}, 0, 0, DialogEvent::Enter, 5, 0},
      {"Tab wraps", {"Tab", "Tab", "Space"}, 0, 0, DialogEvent::Space, 1, 0},
      {"Shift-Tab", {"ShiftTab", "Enter"}, 0, 0, DialogEvent::Enter, 5, 0},
      {"other keys wait", {"x", "Up", "Esc"}, 0, 0, DialogEvent::Escape, 0, 0},
      {"click a button", {}, 19, 52, DialogEvent::ButtonClicked, 1, 0},
      {"click the other button", {}, 12, 33, DialogEvent::ButtonClicked, 5, 0},
      {"close box", {}, 9, 30, DialogEvent::CloseBox, 0, 0},
      {"another window", {}, 4, 5, DialogEvent::OtherWindow, 0, 7},
  };
  for (const Case& c : cases) {
    // Opened first, so the help window is current and receives both buttons. A click on this one
    // only reports its handle; bringing it to the front is left to the caller.
    ASSERT_TRUE(windowOpen(t, layout(7, 3, 3, 6, 12)));
    ASSERT_TRUE(windowOpen(t, helpSpec()));
    buttonOpen(t, 1, 2, "CLOSE", 10, 20, 1, 0, 1);
    buttonOpen(t, 5, 1, "MORE", 3, 4, 1, 0, 1);  // screen row 12, columns 32..39
    if (c.clickRow) clickAt(hc, c.clickRow, c.clickCol);
    for (const char* k : c.keys) pressKey(hc, k);
    windowRun(t, 1, 0);
    EXPECT_EQ(t.dialog.event, c.event) << c.name;
    EXPECT_EQ(t.dialog.button, c.button) << c.name;
    EXPECT_EQ(t.dialog.window, c.window) << c.name;
    // Each queued step was used, so the run didn't end before the last one.
    EXPECT_TRUE(hc.script.empty()) << c.name;
    windowClose(t, 0);
  }
}

// A button counts only if press and release are both on it: CLOSE ends at column 56 and the second
// case row's release at 60 is outside. If any of these clicks were an event, the run would end
// with it and never reach the Esc.
TEST_F(WindowTest, ClicksThatAreNotEventsAreIgnored) {
  const struct {
    const char* name;
    int pressRow, pressCol, releaseRow, releaseCol;
  } cases[] = {
      {"press on button, release beside it", 19, 52, 19, 60},
      {"inside the window", 12, 40, 12, 40},
      {"outside every window", 3, 5, 3, 5},
      {"on the frame beside the close box", 9, 40, 9, 40},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(windowOpen(t, helpSpec()));
    buttonOpen(t, 1, 2, "CLOSE", 10, 20, 1, 0, 1);
    press(c.pressRow, c.pressCol);
    release(c.releaseRow, c.releaseCol);
    pressKey(hc, "Esc");
    windowRun(t, 1, 0);
    EXPECT_EQ(t.dialog.event, DialogEvent::Escape) << c.name;
    windowClose(t, 0);
  }
}

TEST_F(WindowTest, HelpDialogLoopClosesTheWindow) {
  // The loop the help and mileage windows run, with each way of closing.
  paintPattern();
  const Snapshot before = snap();
  const char* ways[] = {"Enter", "Space", "Esc", "click", "close box"};
  for (const char* way : ways) {
    ASSERT_TRUE(windowOpen(t, helpSpec()));
    windowPrint(t, PrintMode::Clip, "");
    windowLine(t, 8);
    buttonOpen(t, 1, 2, "CLOSE", 10, 20, 1, 0, 1);
    // Column 50 is the "C" of CLOSE. Column 31 is the right bracket of the close box, so the
    // brackets belong to its click area as well.
    if (std::string(way) == "click")
      clickAt(hc, 19, 50);
    else if (std::string(way) == "close box")
      clickAt(hc, 9, 31);
    else
      pressKey(hc, way);
    for (bool done = false; !done;) {
      windowRun(t, 1, 0);
      switch (t.dialog.event) {
        case DialogEvent::ButtonClicked:
        case DialogEvent::CloseBox:
        case DialogEvent::Enter:
        case DialogEvent::Space:
          windowClose(t, currentWindow(t));
          // Done only when no window is left. With several open, the loop would go on with the
          // next one.
          done = currentWindow(t) == 0;
          break;
        case DialogEvent::OtherWindow:
          windowSetCurrent(t, t.dialog.window);
          break;
        case DialogEvent::Escape:
          // Esc leaves the window open; the windowClose after the loop removes it. For the other
          // ways that call finds nothing to close.
          done = true;
          break;
        case DialogEvent::None:
          break;
      }
    }
    windowClose(t, 0);
    EXPECT_TRUE(snap() == before) << way << ": " << firstDifference(snap(), before);
  }
}

// With no window there is no button to name, so Enter reports button 0 instead of waiting for
// ever.
TEST_F(WindowTest, RunWithoutAWindowStillEndsOnAKey) {
  pressKey(hc, "Enter");
  windowRun(t, 1, 0);
  EXPECT_EQ(t.dialog.event, DialogEvent::Enter);
  EXPECT_EQ(t.dialog.button, 0);
}

// --- the alert box -----------------------------------------------------------------

struct AlertTest : WindowTest {
  // The interior is 3 rows by 43 columns, with the buttons on the last row. The empty third
  // caption means there are only two.
  int quitQuestion() {
    return alertBox(t, PrintMode::Centre, "Do you REALLY want to Quit Talvorin PC?", 12, 20, 14, 62,
                    "YES", "NO", "");
  }
};

TEST_F(AlertTest, QuitQuestionAnswers) {
  // YES is drawn at row 14, columns 30..36; NO at columns 47..52.
  struct Case {
    const char* name;
    std::vector<const char*> keys;
    int clickCol;  // on row 14; 0: none
    int result;
  };
  // The result is the button's number from 1, or 0 when Esc finds no button to stand for. The
  // letters "y" and "n" are no shortcuts. The button columns come from equal gaps: 43 - 7 - 6 = 30
  // free columns make three gaps of 10, so YES starts at 30 and NO at 47.
  const Case cases[] = {
      {"Enter", {"Enter"}, 0, 1},
      {"Esc", {"Esc"}, 0, 0},
      {"Tab Enter", {"Tab", "Enter"}, 0, 2},
      {"space", {"Space"}, 0, 1},
      {"Tab space", {"Tab", "Space"}, 0, 2},
      {"Tab wraps", {"Tab", "Tab", "Enter"}, 0, 1},
      {"Shift-Tab", {"ShiftTab", "Enter"}, 0, 2},
      {"other keys wait", {"y", "n", "Enter"}, 0, 1},
      {"click NO", {}, 49, 2},
      {"click YES", {}, 33, 1},
  };
  for (const Case& c : cases) {
    if (c.clickCol) clickAt(hc, 14, c.clickCol);
    for (const char* k : c.keys) pressKey(hc, k);
    EXPECT_EQ(quitQuestion(), c.result) << c.name;
    EXPECT_TRUE(hc.script.empty()) << c.name;
  }
}

TEST_F(AlertTest, LooksAndRestores) {
  paintPattern();
  const Snapshot before = snap();
  pressKey(hc, "Esc");
  quitQuestion();
  EXPECT_TRUE(snap() == before) << firstDifference(snap(), before);

  // The Tab is used and then the script runs dry, so the exception leaves the box on the screen,
  // where the checks below can read it.
  pressKey(hc, "Tab");
  EXPECT_THROW(quitQuestion(), ScriptExhausted);  // stops with the box shown
  // The question has 39 characters, so centring in 43 columns leaves 2 in front: 20 + 2 = 22.
  EXPECT_EQ(find(12, "Do you REALLY want to Quit Talvorin PC?"), 22);
  EXPECT_EQ(find(14, "[ YES ]"), 30);
  EXPECT_EQ(find(14, "[ NO ]"), 47);
  // The focused button has its two colours swapped against the other one, 7 on 0 and 0 on 7.
  EXPECT_EQ(at(14, 49), (Cell{'N', 7, 0}));  // the focus moved to NO
  EXPECT_EQ(at(14, 32), (Cell{'Y', 0, 7}));
  EXPECT_EQ(at(11, 19).ch, 201);
  EXPECT_EQ(at(15, 63).ch, 188);
}

// Esc gives the number of the button captioned exactly "CANCEL", wherever it stands. "Cancel" in
// mixed case doesn't count and gives 0, as does a box with no buttons.
TEST_F(AlertTest, EscapeGivesTheCancelButton) {
  const struct {
    const char *c1, *c2, *c3;
    int result;
  } cases[] = {
      {"OK", "CANCEL", "", 2},    {"CANCEL", "", "", 1}, {"YES", "NO", "CANCEL", 3},
      {"YES", "NO", "Cancel", 0}, {"", "", "", 0},
  };
  for (const auto& c : cases) {
    pressKey(hc, "Esc");
    EXPECT_EQ(alertBox(t, PrintMode::Centre, "Sure?", 10, 20, 12, 60, c.c1, c.c2, c.c3), c.result)
        << c.c3;
  }
}

TEST_F(AlertTest, SeveralLinesAndMissingFirstButton) {
  // Enter picks GO, and the result is 2, not 1: an empty caption keeps its number, so callers can
  // rely on the argument's position.
  pressKey(hc, "Enter");
  // Without a first caption the focus starts on the first button there is.
  EXPECT_EQ(alertBox(t, PrintMode::Centre, "one|two", 10, 20, 13, 60, "", "GO", "STOP"), 2);
  // The single Enter is used up, so this box stays on the screen. Of its three rows the last holds
  // the button, which leaves room for two of the four lines.
  EXPECT_THROW(
      alertBox(t, PrintMode::Clip, "first|second|third|fourth", 10, 20, 12, 60, "OK", "", ""),
      ScriptExhausted);
  // Only the rows above the buttons carry text.
  EXPECT_EQ(find(10, "first"), 20);
  EXPECT_EQ(find(11, "second"), 20);
  EXPECT_EQ(find(12, "third"), 0);
}

}  // namespace
}  // namespace tv
