// The Mileage Calculations screen (rates, refusals, answers by key and mouse, the
// configuration rewrite) and the mileage window with its amounts.
#include "screens/mileage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "config/config.h"
#include "routing/listing.h"
#include "screens/route_fixture.h"
#include "support/scratch_dir.h"

namespace tv {
namespace {

using testing::RouteFixture;
using testing::runUntilIdle;
using testing::ScratchDir;

// A configuration with every field set away from its default and bytes after the last
// field, so that a rewrite that drops or shifts anything shows.
ConfigFile storedConfig() {
  ConfigFile c;
  c.displayCode = 1;
  c.displayName = "Monochrome";
  c.printerCode = 2;
  c.printerName = "Epson, or compatible";
  c.mileageFlag = 1;
  c.mileageRate = .31f;
  c.dataFileName = "ROADS";
  c.interstateMph = 60;
  c.otherMph = 50;
  c.rest = "extra\r\n";
  return c;
}

struct MileageFixture : RouteFixture {
  ScratchDir dir;
  MileageFixture() {
    app.dir = dir.path;
    dir.write(kConfigFile, configFileBytes(storedConfig()));
    app.settings.mileageFlag = 1;
    app.settings.mileageRate = .31f;
  }
  std::string file() const { return dir.read(kConfigFile); }
  // Types a reply and ends it with Enter.
  void reply(std::string_view text) {
    type(text);
    key("Enter");
  }
  // Runs the screen to its end; false when it was still waiting for input.
  bool run() {
    return !runUntilIdle([&] { mileageCalculations(app); });
  }
};

std::string configWith(int flag, float rate) {
  ConfigFile c = storedConfig();
  c.mileageFlag = flag;
  c.mileageRate = rate;
  return configFileBytes(c);
}

TEST(MileageScreen, MenuRows) {
  MileageFixture f;
  EXPECT_FALSE(f.run());
  EXPECT_EQ(f.row(1), "Mileage Calculations");
  EXPECT_EQ(f.row(2), std::string(20, '\xCD'));
  EXPECT_EQ(f.row(4), "Select one of the following:");
  EXPECT_EQ(f.row(6), "    1)  Calculate actual cost per mile based on price of gasoline");
  EXPECT_EQ(f.row(9), "    4)  Return to Talvorin with no changes");
  EXPECT_EQ(f.row(11), "Which one?");
  EXPECT_LT(f.console.nonBlockingPolls, 100);  // waits on the console, not by spinning
  EXPECT_EQ(f.cell(1, 1).fg, 15);
  EXPECT_EQ(f.cell(1, 1).bg, 1);
}

TEST(MileageScreen, RateFromFuelIsRoundedToFourDecimals) {
  MileageFixture f;
  f.type("1");
  f.reply("1.10");
  f.reply("25");
  EXPECT_FALSE(f.run());
  EXPECT_EQ(f.row(4), "What is the pump price of a gallon of gasoline? 1.10");
  EXPECT_EQ(f.row(6), "How many miles per gallon does your car get? 25");
  EXPECT_EQ(f.row(7), "That works out to 4.4 cents per mile.");
  EXPECT_EQ(f.row(8), "Would you like to save this amount to disk ([Y]/N)?");
  EXPECT_EQ(f.app.settings.mileageRate, .044f);
  EXPECT_LT(f.console.nonBlockingPolls, 100);

  // 1 / 3 = .33333... is kept as .3333.
  MileageFixture g;
  g.type("1");
  g.reply("1");
  g.reply("3");
  g.type("N");
  g.type("Y");
  EXPECT_TRUE(g.run());
  EXPECT_EQ(g.app.settings.mileageRate, .3333f);
  EXPECT_EQ(g.app.settings.mileageFlag, 1);
  EXPECT_EQ(g.file(), configWith(1, .31f));  // not saved
}

TEST(MileageScreen, FuelRepliesThatCannotGiveARateAreAskedAgain) {
  struct Case {
    const char* price;
    const char* mpg;
    const char* message;
  };
  const char* kZero = "You must enter a number greater than zero!";
  const char* kTooBig = "The cost per mile must be less than 3.2767 dollars!";
  const Case cases[] = {
      {"0", "25", kZero},     {"1.10", "0", kZero},     {"-2", "25", kZero}, {"", "25", kZero},
      {"100", "10", kTooBig}, {"3.2767", "1", kTooBig},  // rate x 10000 would leave 16 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.price) + " / " + c.mpg);
    MileageFixture f;
    f.type("1");
    f.reply(c.price);
    f.reply(c.mpg);
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.row(10), c.message);
    EXPECT_EQ(f.row(7), "");
    EXPECT_EQ(f.app.settings.mileageRate, .31f);
  }
  // After a refusal the questions come again over the old replies.
  MileageFixture f;
  f.type("1");
  f.reply("123.45");
  f.reply("0");
  f.reply("3.2766");
  f.reply("1");
  EXPECT_FALSE(f.run());
  EXPECT_EQ(f.row(4), "What is the pump price of a gallon of gasoline? 3.2766");
  EXPECT_EQ(f.row(6), "How many miles per gallon does your car get? 1");
  EXPECT_EQ(f.app.settings.mileageRate, 3.2766f);
}

TEST(MileageScreen, TypedRateLimits) {
  struct Case {
    const char* typed;
    bool accepted;
    float rate;
  };
  const Case cases[] = {
      {".99", true, .99f},
      {".991", false, 0},
      {"0", false, 0},
      {"", false, 0},  // an empty reply reads as 0
      {"-.5", true, -.5f},
      // Beyond single precision: an infinite rate could not be read back from the file.
      {"-1000000000000000000000000000000000000000000", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    MileageFixture f;
    f.type("2");
    f.reply(c.typed);
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.row(4).rfind("What rate per mile would you like to use?", 0), 0u);
    if (c.accepted) {
      EXPECT_EQ(f.app.settings.mileageRate, c.rate);
      EXPECT_EQ(f.row(6), "Would you like to save this amount to disk ([Y]/N)?");
      EXPECT_EQ(f.row(10), "");
    } else {
      EXPECT_EQ(f.row(10), "You must enter the mileage rate as a decimal number less than 1.");
      EXPECT_EQ(f.row(11), "For example, 24 cents per mile would be entered as .24");
      EXPECT_EQ(f.row(6), "");
    }
  }
  // The refused reply is gone when the question comes again.
  MileageFixture f;
  f.type("2");
  f.reply("12.3456");
  f.reply(".5");
  EXPECT_FALSE(f.run());
  EXPECT_EQ(f.row(4), "What rate per mile would you like to use? .5");
  EXPECT_EQ(f.row(10), "");
  EXPECT_EQ(f.row(11), "");
}

// Esc clears what was typed; Esc on an empty reply leaves the question for the choice
// of calculation, with the rate in force and the file as they were.
TEST(MileageScreen, EscLeavesTheTypedRateQuestion) {
  for (bool typedFirst : {false, true}) {
    SCOPED_TRACE(typedFirst ? "after a refused reply and some typing" : "at once");
    MileageFixture f;
    const std::string before = f.file();
    f.type("2");
    if (typedFirst) {
      f.reply("7");
      f.type(".2");
      f.key("Esc");
    }
    f.key("Esc");
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.row(4), "Select one of the following:");
    EXPECT_EQ(f.row(11).rfind("Which one?", 0), 0u);
    EXPECT_EQ(f.app.settings.mileageRate, .31f);
    EXPECT_EQ(f.app.settings.mileageFlag, 1);
    EXPECT_EQ(f.file(), before);
  }
}

TEST(MileageScreen, NonNumbersAreRedoneFromStart) {
  MileageFixture f;
  f.type("2");
  f.reply("abc");
  f.reply(".24");
  EXPECT_FALSE(f.run());
  EXPECT_EQ(f.row(5), "Redo from start");
  EXPECT_EQ(f.app.settings.mileageRate, .24f);
}

TEST(MileageScreen, AnswersAndWhatTheyStore) {
  struct Case {
    const char* name;
    const char* keys;  // after the option and its replies
    const char* option;
    const char* typed;  // the reply to option 2
    int flag;           // in force after the screen
    int fileFlag;
    float fileRate;
  };
  const Case cases[] = {
      {"off and saved", "Y", "3", "", 0, 0, 0},
      {"off for this run", "N", "3", "", 0, 1, .31f},
      {"saved, confirmed", "YY", "2", ".24", 1, 1, .24f},
      {"Enter is yes", "\r\r", "2", ".24", 1, 1, .24f},
      {"lower case", "yy", "2", ".24", 1, 1, .24f},
      {"not saved, confirmed", "NY", "2", ".24", 1, 1, .31f},
      // The rate stays in the file, the calculations are off for this run.
      {"saved, then no calculation", "YNN", "2", ".24", 0, 1, .24f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MileageFixture f;
    f.type(c.option);
    if (std::string(c.option) == "2") f.reply(c.typed);
    f.type(c.keys);
    ASSERT_TRUE(f.run());
    EXPECT_EQ(f.app.settings.mileageFlag, c.flag);
    EXPECT_EQ(f.file(), configWith(c.fileFlag, c.fileRate));
    EXPECT_EQ(f.row(1), "");  // cleared on the way out
  }
}

TEST(MileageScreen, ConfirmationRowsAndStartingAgain) {
  MileageFixture f;
  f.type("2");
  f.reply(".24");
  f.type("N");
  f.type("N");
  f.type("Y");
  EXPECT_FALSE(f.run());
  // Back at the menu with the rate already changed.
  EXPECT_EQ(f.row(4), "Select one of the following:");
  EXPECT_EQ(f.app.settings.mileageRate, .24f);

  MileageFixture g;
  g.type("2");
  g.reply(".24");
  g.type("N");
  EXPECT_FALSE(g.run());
  EXPECT_EQ(g.row(8), "The amount you have selected for calculations is 24 cents/mile.");
  EXPECT_EQ(g.row(9), "Is this the correct amount ([Y]/N)?");
}

TEST(MileageScreen, OtherKeysRingInQuestionsAndAreIgnoredInTheMenu) {
  MileageFixture f;
  f.type("x5");
  f.key("Up");
  f.type("3");
  f.type("x");
  f.key("F1");
  f.type("N");
  EXPECT_TRUE(f.run());
  EXPECT_EQ(f.beeps(), 2);
  EXPECT_EQ(f.app.settings.mileageFlag, 0);
}

TEST(MileageScreen, OptionFourChangesNothing) {
  MileageFixture f;
  f.type("4");
  EXPECT_TRUE(f.run());
  EXPECT_EQ(f.app.settings.mileageFlag, 1);
  EXPECT_EQ(f.app.settings.mileageRate, .31f);
  EXPECT_EQ(f.file(), configWith(1, .31f));
}

TEST(MileageScreen, MouseActsOnReleaseInsideTheAreas) {
  // Menu: row 8 ends at column 38, so 39 misses; then option 3.
  MileageFixture f;
  f.click(8, 39);
  f.click(11, 5);
  f.click(8, 38);
  f.click(4, 48);  // the "/" between the answers
  f.click(4, 44);
  f.click(4, 49);  // N
  EXPECT_TRUE(f.run());
  EXPECT_EQ(f.app.settings.mileageFlag, 0);
  EXPECT_EQ(f.file(), configWith(1, .31f));

  // A press inside an area counts only where it is released.
  MileageFixture g;
  g.mouse(9, 10, true);
  g.mouse(7, 66, false);  // released on option 2
  g.reply(".5");
  g.pause(std::chrono::milliseconds(1));  // the clicks come after the reply
  g.click(6, 47);                         // [Y]: save
  g.click(9, 31);                         // [Y]: correct
  EXPECT_TRUE(g.run());
  EXPECT_EQ(g.file(), configWith(1, .5f));

  // The confirmation and the last question, answered by mouse.
  MileageFixture h;
  h.type("2");
  h.reply(".5");
  h.type("N");
  h.pause(std::chrono::milliseconds(1));
  h.click(9, 32);   // nothing
  h.click(9, 33);   // N
  h.click(10, 45);  // nothing
  h.click(10, 50);  // N
  EXPECT_TRUE(h.run());
  EXPECT_EQ(h.app.settings.mileageFlag, 0);
}

TEST(MileageScreen, AConfigurationThatCannotBeReadIsReported) {
  for (const char* option : {"2", "3"}) {
    SCOPED_TRACE(option);
    MileageFixture f;
    std::filesystem::remove(f.dir.path / kConfigFile);
    f.type(option);
    if (std::string(option) == "2") f.reply(".24");
    f.type("Y");
    EXPECT_FALSE(f.run());
    EXPECT_EQ(f.row(12), "Not saved to disk: the change holds for this run only.");
    EXPECT_NE(f.row(13).find(kConfigFile), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(f.dir.path / kConfigFile));
    // In force all the same.
    EXPECT_EQ(f.app.settings.mileageFlag, std::string(option) == "2" ? 1 : 0);
  }
  // Switched off: the report waits for a key before the screen is cleared.
  MileageFixture f;
  std::filesystem::remove(f.dir.path / kConfigFile);
  f.type("3Y");
  EXPECT_FALSE(f.run());
  EXPECT_EQ(f.row(15), "Press any key to continue.");
  MileageFixture g;
  std::filesystem::remove(g.dir.path / kConfigFile);
  g.type("3Y ");
  EXPECT_TRUE(g.run());
}

TEST(MileageAmounts, WholeDollarsAndCentsHalfToEven) {
  struct Case {
    Money v;
    const char* text;
  };
  const Case cases[] = {
      {280800, " 28.08"},
      {129987, " 13.00"},  // 99.87 cents carry into the dollars
      {0, " 0.00"},
      {50, " 0.00"},   // half a cent to the even 0
      {150, " 0.02"},  // and to the even 2
      {151, " 0.02"},
      {-15000, "-1.50"},  // negative amounts read as they are, not one dollar lower
      {-49, " 0.00"},
      {std::numeric_limits<Money>::min(), "-922337203685477.58"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(amountText(c.v), c.text);
  }
}

TEST(MileageWindow, RowsByFlag) {
  // The window is 46 columns inside (19 to 64) unless a line needs more: then it is as
  // wide as the longest line and a blank, with the CLOSE button in its middle.
  struct Case {
    const char* name;
    int flag;
    Money cost;
    std::vector<std::string> rows;
    int right = 64;     // the last column inside the window
    int closeCol = 37;  // where "[ CLOSE ]" starts on row 20
  };
  const Case cases[] = {
      {"off",
       0,
       280800,
       {"      You can not do Mileage Calculations", "   Unless you enable them.  Press 'M' at the",
        "    Main City Selection Screen if you want", "     Mileage Calculations on your routes."}},
      {"28.08",
       1,
       280800,
       {"     Mileage rate is 24 cents per mile", " Total mileage cost at this rate is: $ 28.08",
        "      Round trip mileage is: $ 56.16", ""}},
      {"12.9987",
       1,
       129987,
       {"     Mileage rate is 24 cents per mile", " Total mileage cost at this rate is: $ 13.00",
        "      Round trip mileage is: $ 26.00", ""}},
      {"four digits keep a blank before the frame",
       1,
       12345600,
       {"     Mileage rate is 24 cents per mile", " Total mileage cost at this rate is: $ 1234.56",
        "      Round trip mileage is: $ 2469.12", ""},
       65,
       38},
      {"beyond the range",
       1,
       std::numeric_limits<Money>::max(),
       {"     Mileage rate is 24 cents per mile",
        " Total mileage cost at this rate is: $ 922337203685477.58",
        "      Round trip mileage is: $ 922337203685477.58", ""},
       76,
       43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouteFixture f;
    f.app.settings.mileageFlag = c.flag;
    f.app.settings.mileageRate = .24f;
    f.app.routeCost = c.cost;
    EXPECT_TRUE(runUntilIdle([&] { mileageWindow(f.app); }));
    const size_t width = size_t(c.right - 19 + 1);
    EXPECT_EQ(f.cols(13, 19, c.right), std::string(width, ' '));
    for (size_t i = 0; i < c.rows.size(); ++i) {
      std::string line = c.rows[i];
      line.resize(width, ' ');
      EXPECT_EQ(f.cols(14 + int(i), 19, c.right), line);
    }
    EXPECT_EQ(f.cols(18, 19, c.right), std::string(width, '\xC4'));
    EXPECT_EQ(f.cell(14, c.right + 1).ch, 186);  // the frame
    EXPECT_EQ(f.cols(20, c.closeCol, c.closeCol + 8), "[ CLOSE ]");
    EXPECT_NE(f.row(12).find("- Mileage -"), std::string::npos);
    EXPECT_EQ(f.cell(14, 30).fg, 0);
    EXPECT_EQ(f.cell(14, 30).bg, 7);
  }
}

TEST(MileageWindow, ClosesAndRestoresTheScreenColours) {
  for (int way = 0; way < 4; ++way) {
    SCOPED_TRACE(way);
    RouteFixture f;
    f.app.settings.mileageFlag = 1;
    setColor(f.app.tui.screen, 0, 7);
    if (way == 0) f.key("Enter");
    if (way == 1) f.key("Esc");
    if (way == 2) f.click(20, 40);
    if (way == 3) f.click(12, 20);  // the close box
    EXPECT_FALSE(runUntilIdle([&] { mileageWindow(f.app); }));
    EXPECT_EQ(currentWindow(f.app.tui), 0);
    EXPECT_EQ(f.app.tui.screen.fg, 15);
    EXPECT_EQ(f.app.tui.screen.bg, 1);
  }
}

// Shown and printed, the rate times 100 keeps to seven significant digits (.3 times 100
// is 30.0000019 in single precision); the configuration item keeps every digit it needs
// to read back as the same rate.
TEST(MileageRateImages, ScreenListingAndStoredItemByRate) {
  struct Case {
    const char* typed;  // the pump price, at one mile per gallon
    float rate;
    const char* cents;   // the rate times 100 as shown
    const char* stored;  // the configuration item
  };
  const Case cases[] = {
      {".01", .01f, "1", " .01 "},
      {".15", .15f, "15", " .15 "},
      {".24", .24f, "24", " .24 "},
      {".2335", .2335f, "23.35", " .2335 "},
      {".30", .30f, "30", " .3 "},
      {".6", .6f, "60", " .6 "},
      {".99", .99f, "99", " .99 "},
      {"1.5", 1.5f, "150", " 1.5 "},
      {"3.2766", 3.2766f, "327.66", " 3.2766 "},
  };
  const RoadNetwork net = testing::makeNetwork(
      {{"Springfield", "IL", {{2, 72, 100}}}, {"Decatur", "IL", {{1, 72, 100}}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    MileageFixture f;
    f.type("1");
    f.reply(c.typed);
    f.reply("1");
    f.type("Y");  // saved
    EXPECT_FALSE(f.run());
    ASSERT_EQ(f.app.settings.mileageRate, c.rate);
    EXPECT_EQ(f.row(7), std::string("That works out to ") + c.cents + " cents per mile.");
    EXPECT_EQ(f.row(8), std::string("The amount you have selected for calculations is ") + c.cents +
                            " cents/mile.");
    const std::string file = f.file();
    const size_t rateLine = [&] {
      size_t at = 0;
      for (int i = 0; i < 5; ++i) at = file.find("\r\n", at) + 2;
      return at;
    }();
    EXPECT_EQ(file.substr(rateLine, file.find("\r\n", rateLine) - rateLine), c.stored);

    EXPECT_TRUE(runUntilIdle([&] { mileageWindow(f.app); }));
    EXPECT_EQ(
        f.cols(14, 19, 64).find(std::string("Mileage rate is ") + c.cents + " cents per mile"), 5u);

    RouteState route;
    route.start = 1;
    route.end = 2;
    ASSERT_TRUE(findRoute(net, SearchMode::Mileage, route));
    ListingOptions o;
    o.mileageFlag = 1;
    o.mileageRate = c.rate;
    LegCursor cursor;
    const std::vector<std::string> lines = routeListing(net, route, cursor, o);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        std::string(23, ' ') + "Mileage rate is " + c.cents + " cents per mile"),
              lines.end());
  }
  // A rate whose seven digits would read back as its neighbour: shown as .3, stored whole.
  ConfigFile c = storedConfig();
  c.mileageRate = std::nextafter(.3f, 1.0f);
  EXPECT_NE(configFileBytes(c).find("\r\n .30000004 \r\n"), std::string::npos);
  RouteFixture f;
  f.app.settings.mileageFlag = 1;
  f.app.settings.mileageRate = c.mileageRate;
  EXPECT_TRUE(runUntilIdle([&] { mileageWindow(f.app); }));
  EXPECT_EQ(f.cols(14, 19, 56), "     Mileage rate is 30 cents per mile");
}

}  // namespace
}  // namespace tv
