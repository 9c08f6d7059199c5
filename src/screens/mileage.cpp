// The Mileage Calculations screen, where the rate per mile is derived or typed and may be
// stored, and the mileage window of the route result screen.
#include "screens/mileage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "config/config.h"
#include "screens/help.h"
#include "state/app.h"
#include "textio/textio.h"

namespace tv {

namespace {

constexpr const char* kSaveQuestion = "Would you like to save this amount to disk ([Y]/N)?";
// The largest rate the four-decimal step holds: rate x 10000 is kept in 16 bits.
constexpr float kRateLimit = 3.2767f;
// The mileage window's interior width when every line fits in it.
constexpr int kMileageWidth = 46;

// Blanks from col to the end of the row, leaving the print position where it was.
void blankTail(Screen& s, int row, int col) {
  const int r = s.row, c = s.col;
  printAt(s, row, col, std::string(size_t(kCols - col + 1), ' '));
  locate(s, r, c);
}

void heading(App& app) {
  Screen& s = app.tui.screen;
  setScreenColors(app, 15, 1);
  clearScreen(s);
  printAt(s, 1, 1, "Mileage Calculations");
  printAt(s, 2, 1, std::string(20, char(205)));
}

// Replies far beyond single precision become infinities, explicitly rather than through
// an out-of-range conversion.
float toSingle(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (v > kMax) return std::numeric_limits<float>::infinity();
  if (v < -kMax) return -std::numeric_limits<float>::infinity();
  return float(v);
}

// A mouse area of a question: row, columns from..to, the answer it gives, and for the
// menu the line drawn there (the areas are the old program's, not the lines' lengths).
struct Area {
  int row, from, to;
  int answer;
  const char* text = nullptr;
};

constexpr Area kOptions[] = {
    {6, 5, 60, 1, "1)  Calculate actual cost per mile based on price of gasoline"},
    {7, 5, 66, 2, "2)  Calculate cost per mile on a cents per mile rate"},
    {8, 5, 38, 3, "3)  Don't do a mileage calculation"},
    {9, 5, 42, 4, "4)  Return to Talvorin with no changes"},
};

enum class Keys { Menu, YesNo };

// Polls the mouse and the keyboard until an answer: a release on one of the areas, or a
// key. Menu: "1".."4", other keys ignored. YesNo: Y or Enter is 1, N is 2, other keys
// sound the bell.
int choose(Tui& t, std::span<const Area> areas, Keys keys) {
  for (;;) {
    mouseShow(t);
    const InputEvent e = waitEvent(t);
    if (e.kind == EventKind::Press) {
      mouseHide(t);
      const MouseState m = waitRelease(t);
      for (const Area& a : areas)
        if (m.row == a.row && m.col >= a.from && m.col <= a.to) return a.answer;
      continue;
    }
    const std::string& k = e.key;
    const char c = k.size() == 1 ? upperCase(k[0]) : '\0';
    if (keys == Keys::Menu) {
      if (c >= '1' && c <= '4') return c - '0';
    } else if (c == 'Y' || c == '\r') {
      return 1;
    } else if (c == 'N') {
      return 2;
    } else {
      beep(t);
    }
  }
}

bool yes(Tui& t, int row, int yesCol, int noCol) {
  const Area areas[] = {{row, yesCol, yesCol + 2, 1}, {row, noCol, noCol, 2}};
  return choose(t, areas, Keys::YesNo) == 1;
}

std::string centsImage(float rate) {
  return numberImage(float(rate * 100.0f));
}

// Option 1: the rate from the pump price and the miles per gallon, to four decimals.
void rateFromFuel(App& app) {
  Screen& s = app.tui.screen;
  heading(app);
  float rate = 0;
  for (;;) {
    locate(s, 4, 1);
    const float price =
        toSingle(promptNumber(app.tui, "What is the pump price of a gallon of gasoline", true));
    locate(s, 6, 1);
    const float mpg =
        toSingle(promptNumber(app.tui, "How many miles per gallon does your car get", true));
    const char* refusal = nullptr;
    if (!(price > 0) || !(mpg > 0)) {
      refusal = "You must enter a number greater than zero!";
    } else {
      rate = price / mpg;
      if (!(rate < kRateLimit)) refusal = "The cost per mile must be less than 3.2767 dollars!";
    }
    if (!refusal) break;
    blankTail(s, 10, 1);
    printAt(s, 10, 1, refusal);
    printAt(s, 6, 47, std::string(8, ' '));
    printAt(s, 7, 45, std::string(8, ' '));
    // The earlier replies go too, so that a shorter new reply does not show their tails.
    blankTail(s, 4, 47);
    blankTail(s, 6, 44);
  }
  const float scaled = rate * 10000.0f;
  rate = float(roundHalfEven(double(scaled))) / 10000.0f;
  app.settings.mileageRate = rate;
  printText(s, "That works out to" + centsImage(rate) + "cents per mile.");
  newLine(s);
  printText(s, kSaveQuestion);
}

// Option 2: a typed rate in dollars per mile. False when Esc on an empty reply left the
// question; the rate in force is then unchanged.
bool typedRate(App& app) {
  Screen& s = app.tui.screen;
  Settings& st = app.settings;
  heading(app);
  for (;;) {
    locate(s, 4, 1);
    const std::optional<double> typed =
        promptNumberOrEsc(app.tui, "What rate per mile would you like to use", true);
    if (!typed) return false;
    const float rate = toSingle(*typed);
    // An infinite rate would be stored as text the configuration reader cannot take back.
    if (rate != 0 && !(rate > 0.99f) && std::isfinite(rate)) {
      st.mileageRate = rate;
      break;
    }
    printAt(s, 10, 1, "You must enter the mileage rate as a decimal number less than 1.");
    printAt(s, 11, 1, "For example, 24 cents per mile would be entered as .24");
    printAt(s, 4, 41, std::string(4, ' '));
    blankTail(s, 4, 41);  // all of the refused reply, not only its first characters
  }
  printAt(s, 10, 1, std::string(78, ' '));
  printAt(s, 11, 1, std::string(78, ' '));
  printAt(s, 6, 1, kSaveQuestion);
  return true;
}

// Stores the flag and rate; a failure is shown from row 12 and the values stay in force
// for this run only. A save whose folder could not be flushed is shown there too. True
// when nothing was shown.
bool saveToDisk(App& app) {
  Screen& s = app.tui.screen;
  std::string error;
  const bool saved = saveMileageSettings(app.dir / kConfigFile, app.settings.mileageFlag,
                                         app.settings.mileageRate, error);
  if (error.empty()) return true;
  const int r = s.row, c = s.col;
  printAt(s, 12, 1,
          saved ? kSavedNotFlushed : "Not saved to disk: the change holds for this run only.");
  printAt(s, 13, 1, error.substr(0, size_t(kCols - 1)));
  locate(s, r, c);
  return false;
}

}  // namespace

bool saveMileageSettings(const std::filesystem::path& path, int flag, float rate,
                         std::string& error) {
  try {
    ConfigFile c = readConfigFile(path, false);
    c.mileageFlag = flag;
    if (flag == 1) c.mileageRate = rate;
    error = writeConfigFile(path, c);
    return true;
  } catch (const std::runtime_error& e) {
    error = e.what();
    return false;
  }
}

void mileageCalculations(App& app) {
  Tui& t = app.tui;
  Screen& s = t.screen;
  Settings& st = app.settings;
  for (bool again = true; again;) {
    again = false;
    heading(app);
    printAt(s, 4, 1, "Select one of the following:");
    for (const Area& a : kOptions) printAt(s, a.row, a.from, a.text);
    printAt(s, 11, 1, "Which one?");
    const int option = choose(t, kOptions, Keys::Menu);
    if (option == 4) break;
    int questionRow = 0;
    if (option == 1) {
      rateFromFuel(app);
      questionRow = 8;
    } else if (option == 2) {
      if (!typedRate(app)) {
        again = true;  // back to the choice of calculation
        continue;
      }
      questionRow = 6;
    } else {
      st.mileageFlag = 0;
      heading(app);
      printAt(s, 4, 1, kSaveQuestion);
      questionRow = 4;
    }
    if (option != 3) st.mileageFlag = 1;
    if (yes(t, questionRow, 45, 49)) {
      const bool quiet = saveToDisk(app);
      if (option == 3) {
        // The screen is cleared next; let the report be read first.
        if (!quiet) {
          printAt(s, 15, 1, "Press any key to continue.");
          waitKeyOrClick(t);
        }
        break;
      }
    } else if (option == 3) {
      break;
    }
    printAt(s, 8, 1,
            "The amount you have selected for calculations is" + centsImage(st.mileageRate) +
                "cents/mile.");
    printAt(s, 9, 1, "Is this the correct amount ([Y]/N)?");
    if (yes(t, 9, 29, 33)) break;
    printAt(s, 10, 1, "Do you want a mileage rate calculation done ([Y]/N)?");
    if (yes(t, 10, 46, 50)) {
      again = true;
    } else {
      st.mileageFlag = 0;
    }
  }
  clearScreen(s);
  mouseHide(t);
}

void mileageWindow(App& app) {
  Tui& t = app.tui;
  const Settings& st = app.settings;
  std::string lines[4];
  if (st.mileageFlag == 0) {
    lines[0] = "      You can not do Mileage Calculations";
    lines[1] = "   Unless you enable them.  Press 'M' at the";
    lines[2] = "    Main City Selection Screen if you want";
    lines[3] = "     Mileage Calculations on your routes.";
  } else {
    // Twice the cost, held at the ends of the range instead of wrapping around.
    const Money roundTrip = roundTripCost(app.routeCost);
    lines[0] =
        "     Mileage rate is" + numberString(float(st.mileageRate * 100.0f)) + " cents per mile";
    lines[1] = " Total mileage cost at this rate is: $" + amountText(app.routeCost);
    lines[2] = "      Round trip mileage is: $" + amountText(roundTrip);
  }
  mouseShow(t);
  // 46 columns inside, or as many as the longest line and a blank before the frame,
  // moved left as far as the screen needs (the shadow takes two more columns).
  int width = kMileageWidth;
  for (const std::string& line : lines) width = std::max(width, int(line.size()) + 1);
  width = std::min(width, kCols - 4);
  WindowSpec w;
  w.handle = 2;
  w.top = 13;
  w.left = std::min(19, kCols - 3 - width);
  w.bottom = 19;
  w.right = w.left + width - 1;
  w.textFg = 0;
  w.textBg = 7;
  w.frameFg = 0;
  w.frameBg = 7;
  w.highlight = 15;
  w.movable = true;
  w.closable = true;
  w.sizable = false;
  w.modal = false;
  w.border = 2;
  w.title = "- Mileage -";
  windowOpen(t, w);
  windowPrint(t, PrintMode::Clip, "");
  for (const std::string& line : lines) windowPrint(t, PrintMode::Clip, line);
  windowLine(t, 6);
  buttonOpen(t, 1, 2, "CLOSE", 8, 1 + (width - 9) / 2, 1, 0, 1);
  closeButtonDialog(t);
  windowClose(t, 0);
  setScreenColors(app, 15, 1);
}

}  // namespace tv
