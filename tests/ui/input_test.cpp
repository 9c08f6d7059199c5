// Input semantics over the headless end: key reads, mouse polls, blocking waits with
// the virtual clock, and prompted line input.
#include <gtest/gtest.h>

#include <string>

#include "ui/tui.h"

using namespace std::chrono_literals;

namespace tv {
namespace {

// The Tui keeps a plain pointer to the console, so hc is declared first and outlives t. Nothing
// else feeds input while a test runs: a test has to queue its whole script in hc before it makes a
// call that waits.
struct InputTest : ::testing::Test {
  HeadlessConsole hc;
  Tui t;
  void SetUp() override { t.console = &hc; }
};

TEST_F(InputTest, ReadKeyReturnsKeysInOrderThenNothing) {
  typeText(hc, "ab");
  pressKey(hc, "Up");
  EXPECT_EQ(readKey(t), "a");
  EXPECT_EQ(readKey(t), "b");
  // An extended key is two bytes, a zero and a code. The length is given because the string would
  // otherwise end at the zero.
  EXPECT_EQ(readKey(t), std::string("\0H", 2));
  EXPECT_EQ(readKey(t), "");
}

TEST_F(InputTest, ReadKeyDoesNotPassAPause) {
  typeText(hc, "a");
  pauseFor(hc, 1s);
  typeText(hc, "b");
  EXPECT_EQ(readKey(t), "a");
  EXPECT_EQ(readKey(t), "");  // "b" is typed only after the pause
  // Reading a key never moves the virtual clock; only a wait does, so the pause is still ahead.
  EXPECT_EQ(hc.clock, Clock::time_point{});
  waitInput(t, WaitFor::Keys);
  EXPECT_EQ(hc.clock, Clock::time_point{} + 1s);
  EXPECT_EQ(readKey(t), "b");
}

TEST_F(InputTest, MousePollAppliesOneEventPerCall) {
  // A click is queued as two events, a press and a release, and each poll takes one. A short click
  // therefore cannot be missed between two polls.
  clickAt(hc, 5, 10);
  MouseState m = mousePoll(t);
  EXPECT_TRUE(m.left);
  EXPECT_EQ(m.row, 5);
  EXPECT_EQ(m.col, 10);
  m = mousePoll(t);
  EXPECT_FALSE(m.left);
  EXPECT_EQ(m.row, 5);
  m = mousePoll(t);  // nothing new: the state stays
  EXPECT_FALSE(m.left);
  EXPECT_EQ(m.col, 10);
}

TEST_F(InputTest, RightClickReportsTheRightButton) {
  rightClickAt(hc, 2, 3);
  MouseState m = mousePoll(t);
  EXPECT_TRUE(m.right);
  EXPECT_FALSE(m.left);
  EXPECT_FALSE(mousePoll(t).right);
}

TEST_F(InputTest, WithoutAMouseThePollReportsNoButton) {
  t.mousePresent = false;
  // The click is queued ahead of the key and must neither show as a button nor keep the key from
  // being read.
  clickAt(hc, 5, 10);
  typeText(hc, "x");
  EXPECT_FALSE(mousePoll(t).left);
  EXPECT_EQ(readKey(t), "x");
  EXPECT_FALSE(mousePoll(t).left);
}

TEST_F(InputTest, WaitInputReturnsAtOnceWhenInputIsQueued) {
  typeText(hc, "k");
  waitInput(t, WaitFor::Keys, 5s);
  // The clock has not moved, so none of the five seconds was spent.
  EXPECT_EQ(hc.clock, Clock::time_point{});
  EXPECT_EQ(readKey(t), "k");
}

TEST_F(InputTest, WaitInputPresentsTheScreen) {
  typeText(hc, "k");
  waitInput(t, WaitFor::Keys);
  EXPECT_EQ(hc.presents, 1);
}

// Once the script is empty no input can ever arrive, so a wait without a timeout throws where it
// would otherwise hang the test run.
TEST_F(InputTest, WaitWithoutTimeoutOnEmptyScriptThrows) {
  EXPECT_THROW(waitInput(t, WaitFor::Keys), ScriptExhausted);
  EXPECT_THROW(waitKey(t), ScriptExhausted);
}

TEST_F(InputTest, TimedWaitOnEmptyScriptAdvancesTheClockByTheTimeout) {
  waitInput(t, WaitFor::KeysAndMouse, 500ms);
  EXPECT_EQ(hc.clock, Clock::time_point{} + 500ms);
  EXPECT_EQ(now(t), Clock::time_point{} + 500ms);
}

TEST_F(InputTest, TimedWaitEndsAtTheDeadlineInsideALongPause) {
  pauseFor(hc, 2s);
  typeText(hc, "z");
  // This wait uses 500 ms of the 2 s pause. The next needs only the remaining 1.5 s, so the clock
  // ends at 2 s and not at 5.5 s.
  waitInput(t, WaitFor::Keys, 500ms);
  EXPECT_EQ(hc.clock, Clock::time_point{} + 500ms);
  EXPECT_EQ(readKey(t), "");
  waitInput(t, WaitFor::Keys, 5s);  // the rest of the pause, then the key
  EXPECT_EQ(hc.clock, Clock::time_point{} + 2s);
  EXPECT_EQ(readKey(t), "z");
}

// The press and the release are both applied on the way to the key, which leaves the position at
// 7, 8 with the button up. The queue is emptied, so a later poll cannot report the click again.
TEST_F(InputTest, KeysOnlyWaitFoldsMouseEventsIntoTheStateAndDropsThem) {
  clickAt(hc, 7, 8);
  pauseFor(hc, 1s);
  typeText(hc, "q");
  waitInput(t, WaitFor::Keys);
  EXPECT_TRUE(t.input.mouse.empty());
  EXPECT_EQ(t.mouse.row, 7);
  EXPECT_FALSE(t.mouse.left);  // the release came after the press
  EXPECT_EQ(readKey(t), "q");
  EXPECT_EQ(hc.clock, Clock::time_point{} + 1s);
}

// The wheel is Up and Down only where a screen asks for it; elsewhere a turn is no key
// (a "press any key" wait goes on) and no button change.
TEST_F(InputTest, TheWheelIsUpAndDownOnlyWhereAsked) {
  // The button is set as held by hand, so that a wheel event wrongly applied as a button change
  // would show up as a release.
  t.mouse.left = true;
  wheelAt(hc, 3, 4, 1);
  EXPECT_EQ(readKey(t), "");
  EXPECT_TRUE(mousePoll(t).left);
  EXPECT_TRUE(t.input.mouse.empty());
  {
    // The guard switches the wheel to keys for this block only, and its end switches it back. A
    // turn of 1 reads as Down and one of -1 as Up.
    const WheelAsKeys wheel(t);
    wheelAt(hc, 3, 4, 1);
    wheelAt(hc, 3, 4, -1);
    pauseFor(hc, 1s);
    typeText(hc, "x");
    // The turns count as keys, so this wait can end before the pause; waitKey below then passes
    // the pause to reach "x".
    waitInput(t, WaitFor::Keys);
    EXPECT_EQ(readKey(t), keyCode("Down"));
    EXPECT_EQ(readKey(t), keyCode("Up"));
    EXPECT_EQ(waitKey(t), "x");
  }
  EXPECT_FALSE(t.wheelAsKeys);
  // With the guard gone the turn is no key, so waitKey goes on through the pause until "y".
  wheelAt(hc, 3, 4, -1);
  pauseFor(hc, 1s);
  typeText(hc, "y");
  EXPECT_EQ(waitKey(t), "y");
}

TEST_F(InputTest, KeysOnlyTimedWaitWithOnlyMouseInputTimesOut) {
  clickAt(hc, 1, 1);
  // Mouse events do not end a wait for keys, so the full timeout passes although input was queued.
  waitInput(t, WaitFor::Keys, 300ms);
  EXPECT_EQ(hc.clock, Clock::time_point{} + 300ms);
  EXPECT_TRUE(t.input.mouse.empty());
}

TEST_F(InputTest, KeysAndMouseWaitReturnsOnAMouseEvent) {
  pauseFor(hc, 100ms);
  clickAt(hc, 3, 4);
  waitInput(t, WaitFor::KeysAndMouse);
  EXPECT_EQ(hc.clock, Clock::time_point{} + 100ms);
  EXPECT_TRUE(mousePoll(t).left);
}

TEST_F(InputTest, ALoopThatNeverWaitsEndsInsteadOfHanging) {
  // readKey returns an empty string when nothing is queued, so this loop has no end of its own;
  // the console has to stop it by throwing.
  EXPECT_THROW(
      {
        for (;;) readKey(t);
      },
      ScriptExhausted);
}

TEST_F(InputTest, BeepIsLogged) {
  beep(t);
  EXPECT_EQ(hc.log, std::vector<std::string>{"beep"});
}

TEST_F(InputTest, ThrottledPresentsAtMostEveryThirtiethOfASecond) {
  // False lets the call be skipped if the last present was too recent. The clock stands still
  // between the first two calls, so the second is dropped; 40 ms is more than a thirtieth of a
  // second (about 33 ms), so the third goes through. True presents whatever the time.
  presentScreen(t, false);
  presentScreen(t, false);
  EXPECT_EQ(hc.presents, 1);
  hc.clock += 40ms;
  presentScreen(t, false);
  EXPECT_EQ(hc.presents, 2);
  presentScreen(t, true);
  EXPECT_EQ(hc.presents, 3);
}

TEST(KeyCodeTest, NamesMapToTheSystemsCodes) {
  struct Case {
    const char* name;
    std::string code;
  };
  // Keys without a character give a zero byte and a code, and the strings carry their length
  // because of that zero. The function keys run on from 59 for F1 to 68 for F10, and F11 is
  // refused. The letter after Alt may be in lower case.
  const Case cases[] = {
      {"Enter", "\r"},
      {"Esc", "\x1b"},
      {"Tab", "\t"},
      {"Space", " "},
      {"Backspace", "\b"},
      {"Home", std::string("\0\x47", 2)},
      {"Up", std::string("\0\x48", 2)},
      {"PgUp", std::string("\0\x49", 2)},
      {"End", std::string("\0\x4f", 2)},
      {"Down", std::string("\0\x50", 2)},
      {"PgDn", std::string("\0\x51", 2)},
      {"F1", std::string(1, '\0') + char(59)},
      {"F10", std::string(1, '\0') + char(68)},
      {"Alt-Q", std::string(1, '\0') + char(16)},
      {"Alt-f", std::string(1, '\0') + char(33)},
      {"Alt-M", std::string(1, '\0') + char(50)},
      {"Alt-Z", std::string(1, '\0') + char(44)},
      {"y", "y"},
  };
  for (const auto& c : cases) EXPECT_EQ(keyCode(c.name), c.code) << c.name;
  EXPECT_THROW(keyCode("F11"), std::invalid_argument);
  EXPECT_THROW(keyCode("Nope"), std::invalid_argument);
}

// --- prompted line input ---------------------------------------------------

TEST_F(InputTest, PromptLineEchoesEditsAndEndsOnTheNextRow) {
  locate(t.screen, 3, 1);
  // The two Backspaces take off "s" and "x", which leaves "Dall"; "as" then completes the name.
  typeText(hc, "Dallxs");
  pressKey(hc, "Backspace");
  pressKey(hc, "Backspace");
  pressKey(hc, "Up");  // extended keys are ignored
  typeText(hc, "as\r");
  EXPECT_EQ(promptLine(t, "City", true), "Dallas");
  EXPECT_EQ(rowTextTrimmed(t.screen, 3), "City? Dallas");
  EXPECT_EQ(t.screen.row, 4);
  EXPECT_EQ(t.screen.col, 1);
  EXPECT_FALSE(t.screen.cursorVisible);
}

TEST_F(InputTest, PromptLineWithoutQuestionMark) {
  typeText(hc, "x\r");
  EXPECT_EQ(promptLine(t, "Name: ", false), "x");
  EXPECT_EQ(rowTextTrimmed(t.screen, 1), "Name: x");
}

// The second of the two later Backspaces finds an empty reply and must not eat into the prompt.
TEST_F(InputTest, PromptLineBackspaceStopsAtTheStartOfTheReply) {
  pressKey(hc, "Backspace");
  typeText(hc, "a");
  pressKey(hc, "Backspace");
  pressKey(hc, "Backspace");
  typeText(hc, "b\r");
  EXPECT_EQ(promptLine(t, ">", false), "b");
  EXPECT_EQ(rowTextTrimmed(t.screen, 1), ">b");
}

TEST_F(InputTest, PromptLineBackspaceGoesBackOverAWrap) {
  // The prompt takes column 78, "a" and "b" fill 79 and 80, and "c" and "d" wrap to row 3. Three
  // Backspaces remove d, c and b, the last one on the row above.
  locate(t.screen, 2, 78);
  typeText(hc, "abcd");
  pressKey(hc, "Backspace");
  pressKey(hc, "Backspace");
  pressKey(hc, "Backspace");  // back over the wrap: erases the last column
  typeText(hc, "\r");
  EXPECT_EQ(promptLine(t, ">", false), "a");
  EXPECT_EQ(rowTextTrimmed(t.screen, 2), std::string(77, ' ') + ">a");
  EXPECT_EQ(rowTextTrimmed(t.screen, 3), "");
}

TEST_F(InputTest, PromptLineEscapeClearsTheReply) {
  // The literal is split because a hex escape takes in every hex digit that follows: "\x1bd" would
  // be one character, not Escape and a "d".
  typeText(hc,
           "abc\x1b"
           "d\r");
  EXPECT_EQ(promptLine(t, "", false), "d");
  EXPECT_EQ(rowTextTrimmed(t.screen, 1), "d");
}

TEST_F(InputTest, PromptLineOnRow24ScrollsAndKeepsRow25) {
  locate(t.screen, 25, 1);
  printText(t.screen, "status");
  locate(t.screen, 1, 1);
  printText(t.screen, "top");
  locate(t.screen, 24, 1);
  typeText(hc, "7\r");
  // Ending the line on row 24 scrolls the rows above 25 up by one. The prompt moves to row 23 and
  // the cursor stays on row 24, which is now blank.
  EXPECT_EQ(promptLine(t, "N", true), "7");
  EXPECT_EQ(rowTextTrimmed(t.screen, 23), "N? 7");
  EXPECT_EQ(rowTextTrimmed(t.screen, 24), "");
  EXPECT_EQ(rowTextTrimmed(t.screen, 25), "status");
  EXPECT_EQ(t.screen.row, 24);
}

TEST_F(InputTest, PromptLineRefusesAnOverlongReplyWithABeep) {
  // The reply holds at most 255 characters. The 256th is refused with one beep, and Enter still
  // ends the input with what was kept.
  typeText(hc, std::string(256, 'x') + "\r");
  EXPECT_EQ(promptLine(t, "", false), std::string(255, 'x'));
  EXPECT_EQ(hc.log, std::vector<std::string>{"beep"});
}

// An empty or blank reply counts as 0 and not as an error. A leading plus, a bare leading or
// trailing point and blanks around the number are all accepted.
TEST_F(InputTest, PromptNumberAcceptsNumbersAsTheConsoleReadsThem) {
  struct Case {
    const char* typed;
    double value;
  };
  const Case cases[] = {
      {"12", 12}, {"  -3.5 ", -3.5}, {"+.25", 0.25}, {"7.", 7}, {"", 0}, {"   ", 0}, {"0042", 42},
  };
  for (const auto& c : cases) {
    typeText(hc, std::string(c.typed) + "\r");
    EXPECT_DOUBLE_EQ(promptNumber(t, "Rate", true), c.value) << '"' << c.typed << '"';
  }
}

TEST_F(InputTest, PromptNumberAsksAgainAfterRedoFromStart) {
  // Signs or points without digits, inner blanks, commas and exponents are refused. "1e5" is no
  // number here, although the item reader takes an exponent.
  const std::string bad[] = {"abc", "1.2.3", "-", ".", "1e5", "12x", "1 2", "1,5"};
  for (const std::string& b : bad) {
    // Each round starts from an empty screen so that the prompt, the message and the second prompt
    // fall on rows 1 to 3.
    clearScreen(t.screen);
    // Both replies are queued at once because the call does not return until it has a valid
    // number.
    typeText(hc, b + "\r5\r");
    EXPECT_DOUBLE_EQ(promptNumber(t, "Rate", true), 5) << b;
    EXPECT_EQ(rowTextTrimmed(t.screen, 1), "Rate? " + b) << b;
    EXPECT_EQ(rowTextTrimmed(t.screen, 2), "Redo from start") << b;
    EXPECT_EQ(rowTextTrimmed(t.screen, 3), "Rate? 5") << b;
  }
}

}  // namespace
}  // namespace tv
