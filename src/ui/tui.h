// The text user-interface record: the screen model, the console end, the input
// queues, and the mouse, menu-bar and window services built on them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/console.h"
#include "ui/screen.h"

namespace tv {

struct MenuEntry {
  int state = -1;  // 1 enabled, 0 disabled, -1 absent
  std::string text;
  int access = 0;  // 1-based position of the access letter in text
  int column = 0;  // bar column of a title, set by menuLayout
};

struct Shortcut {
  int menu = 0;
  int item = 0;
  std::string key;
};

struct MenuColors {
  int text = 0, background = 2, access = 4, disabled = 8, selText = 14, selBackground = 1,
      selAccess = 12;
};

struct MenuBar {
  std::array<std::array<MenuEntry, 21>, 11> entries{};  // [menu][item], item 0 = title
  std::vector<Shortcut> shortcuts;                      // searched newest first
  MenuColors colors;
  bool on = true;
  bool pending = false;
  int pendingMenu = 0;
  int pendingItem = 0;
};

struct Button {
  int handle = 0;
  int state = 0;
  std::string caption;
  int row = 0, col = 0, row2 = 0, col2 = 0;  // relative to the window interior
  int kind = 1;
};

struct WindowSpec {
  int handle = 1;
  int top = 0, left = 0, bottom = 0, right = 0;  // the interior, screen rows and columns
  int textFg = 0, textBg = 7;
  int frameFg = 0, frameBg = 7;
  int highlight = 15;
  bool movable = true, closable = true, sizable = false, modal = false;
  int border = 2;  // 1 single, 2 double
  std::string title;
};

struct Window {
  WindowSpec layout;
  int printRow = 1;  // next interior row for windowPrint
  int fg = 0, bg = 7;
  std::vector<Button> buttons;
  int focus = 0;  // index into buttons
  // What the frame, interior and shadow covered, restored on close.
  int saveTop = 0, saveLeft = 0;
  std::vector<std::vector<Cell>> saved;
  int savedRow = 1, savedCol = 1, savedFg = 7, savedBg = 0;
};

// What ended windowRun.
enum class DialogEvent {
  None,
  ButtonClicked,  // a click on a button: button
  OtherWindow,    // a click in another window: window
  CloseBox,       // a click on the close box
  Enter,          // Enter: button is the focused one
  Escape,
  Space,  // the space bar: button is the focused one
};

struct DialogState {
  DialogEvent event = DialogEvent::None;
  int button = 0;  // the button's handle
  int window = 0;  // the other window's handle
};

// How windowPrint lays a text into the window's rows.
enum class PrintMode {
  Clip,      // one row, cut at the right edge
  Wrap,      // as many rows as it needs, broken at the width
  WordWrap,  // as many rows as it needs, broken at blanks
  Centre,    // one row, cut and centred
};

struct Tui {
  Screen screen;
  Console* console = nullptr;
  InputQueues input;
  MouseState mouse;
  bool mousePresent = true;
  bool pointerShown = false;
  MenuBar menu;
  std::vector<Window> windows;  // open windows, oldest first; the current one is last
  DialogState dialog;
  std::optional<Clock::time_point> lastPresent;  // for presentScreen's throttle
  // The mouse wheel acts as the Up and Down keys (on the screens that scroll a list);
  // elsewhere its turns are dropped.
  bool wheelAsKeys = false;
};

// Sets wheelAsKeys for as long as it lives.
struct WheelAsKeys {
  Tui& t;
  bool was;
  explicit WheelAsKeys(Tui& tui) : t(tui), was(tui.wheelAsKeys) { t.wheelAsKeys = true; }
  ~WheelAsKeys() { t.wheelAsKeys = was; }
  WheelAsKeys(const WheelAsKeys&) = delete;
  WheelAsKeys& operator=(const WheelAsKeys&) = delete;
};

// --- input (input.cpp) ----------------------------------------------------

// Next waiting key without waiting or echo: one character, or character 0 and a scan
// code; "" when none is waiting.
std::string readKey(Tui& t);
// Applies the next waiting mouse event, if any, and returns the mouse state.
MouseState mousePoll(Tui& t);
enum class WaitFor { Keys, KeysAndMouse };
// Blocks until input of the given kind is waiting or the timeout passes; presents the
// screen first. Mouse events that nobody polls are dropped while waiting for keys only.
// Every "poll without waiting" loop calls this when a pass found nothing.
void waitInput(Tui& t, WaitFor what, std::optional<Clock::duration> timeout = std::nullopt);
// Waits for the next mouse event (or any input) without returning early for keys that
// are already waiting; a timeout bounds the wait.
void waitMouseEvent(Tui& t, std::optional<Clock::duration> timeout);
// Waits for one key (keyboard only) and returns it.
std::string waitKey(Tui& t);
void beep(Tui& t);
Clock::time_point now(const Tui& t);
// Shows the screen now, at most every throttle interval unless forced (progress output).
void presentScreen(Tui& t, bool force = true);
// Whether presentScreen(t, false) would show the screen now: progress output formats
// its text only then.
bool presentDue(const Tui& t);

// One input event, the way every screen loop waits: a key, a button pressed or let go
// with its cell, a tick while the left button is held, or the end of a timed wait.
enum class EventKind { Key, Press, Release, Held, Timeout };
enum class MouseButton { Left, Right };
struct InputEvent {
  EventKind kind = EventKind::Timeout;
  std::string key;                         // Key: its code (see ui/keys.h)
  MouseButton button = MouseButton::Left;  // Press, Release, Held
  int row = 0, col = 0;                    // Press, Release, Held: the pointer's cell
};
struct EventWait {
  bool keysFirst = false;    // a waiting key is taken before the mouse is looked at
  bool rightButton = false;  // report the right button (otherwise it is left alone)
  bool releases = false;     // report the left button going up
  // Report the left button only as it changes: a Press when it goes down, a Release when
  // it goes up, nothing while it stays down (the toolkit's pull-downs and windows).
  bool changes = false;
  // Keys stay queued and do not end the wait: only the mouse or the timeout does.
  bool mouseOnly = false;
  // A waiting key ends the wait as a Key event with an empty key and stays queued, for
  // a caller whose key poll (the menu's) reads it.
  bool keysStay = false;
  std::optional<Clock::duration> timeout;  // Timeout once this long has passed
  // With the left button down when called: wait this long for a mouse change first,
  // and report Held if the button is still down.
  std::optional<Clock::duration> heldRepeat;
};
// Blocks, presenting the screen first and using no CPU, until one event. A button is
// reported as pressed while it is down, so that a press held over from before counts:
// a caller that takes a Press waits for the release (waitRelease) before it waits again.
InputEvent waitEvent(Tui& t, const EventWait& w = {});
// Blocks on the console until the button is up and returns the mouse state then. Keys
// typed meanwhile stay queued and do not make the wait spin.
MouseState waitRelease(Tui& t, MouseButton b = MouseButton::Left);
// A key, or the left button pressed and let go.
void waitKeyOrClick(Tui& t);
// The answer to a (Y/N) question already printed, with the cursor shown after it: Y is
// yes, N or Esc no, in either case; any other key rings and the question stays.
bool waitYesOrNo(Tui& t);

// Prompted line input: prints prompt (and "? " when question is set), reads an edited
// line up to Enter with echo, then moves to the start of the next row.
std::string promptLine(Tui& t, std::string_view prompt, bool question);
// As promptLine, but a reply that is not a number prints "Redo from start" and asks again.
double promptNumber(Tui& t, std::string_view prompt, bool question);
// The same, except that with escLeaves an Esc on an empty reply (the first Esc clears
// what was typed) leaves the prompt: nullopt.
std::optional<std::string> promptLineOrEsc(Tui& t, std::string_view prompt, bool question,
                                           bool escLeaves);
std::optional<double> promptNumberOrEsc(Tui& t, std::string_view prompt, bool question);

// --- mouse (mouse.cpp) ----------------------------------------------------

void mouseInit(Tui& t);
void mouseShow(Tui& t);
void mouseHide(Tui& t);

// --- menu bar (menu.cpp) --------------------------------------------------

// Thrown by menuLayout when the titles do not fit on row 1.
struct MenuTooWide {};
inline constexpr const char* kMenuTooWide = "Menu bar longer than screen!  Cannot function!";

void menuInit(Tui& t);
void menuColors(Tui& t, int text, int background, int access, int disabled, int selText,
                int selBackground, int selAccess);
void menuSetItem(Tui& t, int menu, int item, int state, std::string text, int access);
void menuSetShortcut(Tui& t, int menu, int item, std::string key);
void menuLayout(Tui& t);
void menuShow(Tui& t);
void menuOn(Tui& t);
void menuOff(Tui& t);
// What menuPollKey found: nothing, a key for the screen, or a menu selection pending (a
// shortcut typed, or an item chosen from the bar opened by Alt+letter, F10 or a click on
// row 1) for takeMenuChoice.
struct MenuPoll {
  enum class Kind { None, Key, Command } kind = Kind::None;
  std::string key;  // Key
};
// Reads at most one key; no key is read while a selection is pending.
MenuPoll menuPollKey(Tui& t);
// The pending selection, which is then no longer pending.
struct MenuPick {
  int menu = 0;
  int item = 0;
};
MenuPick takeMenuChoice(Tui& t);
// For a screen whose own mouse poll took a left press (one that arrived after
// menuPollKey looked): a press on a title of row 1 opens that menu as menuPollKey would
// have, and a chosen item is pending for the next menuPollKey. False when the press is
// not the menu bar's.
bool menuTakePress(Tui& t, const MouseState& m);

// --- windows (window.cpp) -------------------------------------------------

void windowInit(Tui& t);
bool windowOpen(Tui& t, const WindowSpec& layout);
void windowTextColor(Tui& t, int fg, int bg);
void windowPrint(Tui& t, PrintMode mode, std::string_view text);
void windowLine(Tui& t, int row);
void buttonOpen(Tui& t, int handle, int state, std::string caption, int row, int col, int row2,
                int col2, int kind);
void windowRun(Tui& t, int startButton, int startField);
void windowSetCurrent(Tui& t, int handle);
int currentWindow(const Tui& t);
void windowClose(Tui& t, int handle);
// Captions 1..3 (empty = absent); lines joined by "|". Returns the chosen button 1..3,
// the one captioned "CANCEL" on Escape, else 0.
int alertBox(Tui& t, PrintMode textMode, std::string_view lines, int top, int left, int bottom,
             int right, std::string_view c1, std::string_view c2, std::string_view c3);
// The same, and a key in letters (upper case, one per button in order) answers with that
// button in either case: "YN" lets Y and N answer a YES/NO question.
int alertBoxWithLetters(Tui& t, PrintMode textMode, std::string_view lines, int top, int left,
                        int bottom, int right, std::string_view c1, std::string_view c2,
                        std::string_view c3, std::string_view letters);

}  // namespace tv
