// Print route: the printout's framing around the route listing, the rules by printer
// code, the cost block, and the recovery prompt when the printer fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include "routing/listing.h"
#include "screens/output_fixture.h"
#include "support/scratch_dir.h"

namespace tv {
namespace {

using testing::crlfLines;
using testing::RecordingPrinter;
using testing::RouteFixture;
using testing::runUntilIdle;
using testing::ScratchDir;
using testing::searchChain;

// Checks the bytes a route printout sends and how printing behaves when the printer reports
// trouble. Each test builds a small network and runs a search first, because the printout is made
// from the route and settings held in the app. The layout tests call printoutBytes directly, split
// the result at each CR LF and compare lines by position. The failure tests call printRouteTo with
// a RecordingPrinter, whose scripted conditions decide whether the recovery prompt appears, and
// with scripted keys that answer it. The date is passed in, so the title block is the same on
// every run.
const char* kDate = "12-20-2026";

std::string blanks(int n) {
  return std::string(size_t(n), ' ');
}

std::string trimmed(const std::string& row) {
  const size_t at = row.find_first_not_of(' ');
  return at == std::string::npos ? "" : row.substr(at);
}

TEST(PrintRoute, TitleBlockListingAndFormFeed) {
  RouteFixture f;
  searchChain(f, {8});  // one leg of 8 miles at 55 mph: 8.7 minutes, shown 0:09
  f.app.settings.printerCode = 2;
  const std::vector<std::string> lines = crlfLines(printoutBytes(f.app, kDate));
  // Guards the iterator arithmetic below: with too few lines, begin() + 6 would run past the end.
  ASSERT_GE(lines.size(), 8u);
  const std::vector<std::string> head(lines.begin(), lines.begin() + 6);
  const std::vector<std::string> expectedHead = {
      "\x1bt\x01", "\x0e", blanks(34) + "Talvorin PC", "", blanks(31) + "Today is 12-20-2026", "",
  };
  EXPECT_EQ(head, expectedHead);
  // crlfLines marks a last piece that has no CR LF, so this equality also proves that the form
  // feed is followed by a line end.
  EXPECT_EQ(lines.back(), "\x0c");

  // Between the title block and the form feed: the route listing, with one leg line
  // (for the start) before the light rule and the destination line after it.
  const std::vector<std::string> body(lines.begin() + 6, lines.end() - 1);
  ASSERT_EQ(body.size(), 10u);
  EXPECT_EQ(body[0], blanks(22) + "Shortest Mileage Route From Town1, OH");
  EXPECT_EQ(body[6].substr(4, 9), "Town1, OH");
  EXPECT_EQ(body[6].substr(58), "  0:09        0:09");
  EXPECT_EQ(body[7], blanks(4) + std::string(72, char(196)));
  EXPECT_EQ(body[8].substr(4, 9), "Town2, OH");
  EXPECT_EQ(body[8].substr(70), "  0:09");
}

TEST(PrintRoute, RulesAndControlBytesByPrinterCode) {
  // heavyIn and lightIn go into the settings before the printout; heavy and light are what the
  // printed rules must use. Only code 2 makes them differ.
  struct Case {
    int code;
    unsigned char heavyIn, lightIn;  // as start-up set them from the code
    unsigned char heavy, light;
    bool controlBytes;
  };
  const Case cases[] = {
      {0, '=', '-', '=', '-', false},
      {1, 205, 196, 205, 196, false},
      {2, '=', '-', 205, 196, true},  // code 2 sets the box characters again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    RouteFixture f;
    searchChain(f, {30, 40});
    f.app.settings.printerCode = c.code;
    f.app.settings.heavyRule = c.heavyIn;
    f.app.settings.lightRule = c.lightIn;
    const std::vector<std::string> lines = crlfLines(printoutBytes(f.app, kDate));
    // The control bytes take a line of their own ahead of the title block, so with code 2 every
    // later line sits one further down.
    const size_t title = c.controlBytes ? 1 : 0;
    EXPECT_EQ(lines[0], c.controlBytes ? "\x1bt\x01" : "\x0e");
    EXPECT_EQ(lines[title], "\x0e");
    // The listing starts 5 lines after the title line and its heavy rule is the sixth line, hence
    // title + 10. Two leg lines follow for the two legs, which puts the light rule at title + 13;
    // a third leg would move it to title + 14.
    EXPECT_EQ(lines[title + 10], blanks(4) + std::string(72, char(c.heavy)));
    EXPECT_EQ(lines[title + 13], blanks(4) + std::string(72, char(c.light)));
  }
}

TEST(PrintRoute, MileageBlockSetsRouteCost) {
  RouteFixture f;
  searchChain(f, {100, 17});
  f.app.settings.mileageFlag = 1;
  f.app.settings.mileageRate = 0.24f;
  const std::vector<std::string> lines = crlfLines(printoutBytes(f.app, kDate));
  ASSERT_GE(lines.size(), 6u);
  // Leaves out the last two lines, which end with the form feed, and keeps the four before them.
  const std::vector<std::string> tail(lines.end() - 6, lines.end() - 2);
  const std::vector<std::string> expected = {
      "",
      blanks(23) + "Mileage rate is 24 cents per mile",
      blanks(18) + "Total mileage cost at this rate is: $  28.08",
      blanks(22) + "Round trip mileage cost is: $  56.16",
  };
  EXPECT_EQ(tail, expected);
  // The cost is held in units of a hundredth of a cent: 117 miles at 0.24 is 28.08, stored as
  // 280800. The printout call itself leaves this and the mileage total in the app.
  EXPECT_EQ(f.app.routeCost, 280800);
  EXPECT_EQ(f.app.legCursor.totalMiles, 117);
}

// The redrawn output choice box highlights the D of DISK.
void expectPrintBox(const RouteFixture& f) {
  EXPECT_EQ(f.row(22), blanks(4) + char(201) + std::string(69, char(205)) + char(187));
  EXPECT_EQ(f.row(23), blanks(4) + char(186) +
                           "   PRINT, DISK OUTPUT, MILEAGE CALC., QUIT, SPACE BAR TO CONTINUE    " +
                           char(186));
  EXPECT_EQ(f.row(24), blanks(4) + char(200) + std::string(69, char(205)) + char(188));
  // Columns count from 1 and the text starts at column 6, after the bar in column 5. Three blanks
  // put the P of PRINT at 9, and the other first letters follow at 16 (DISK), 29 (MILEAGE), 44
  // (QUIT) and 50 (SPACE).
  for (int col : {9, 16, 29, 44, 50}) EXPECT_EQ(f.cell(23, col).fg, 10) << col;
  EXPECT_EQ(f.cell(23, 21).fg, 15);  // the O of OUTPUT
}

TEST(PrintRoute, PrinterMessagesByCondition) {
  struct Case {
    PrinterCondition condition;
    int column;
    const char* text;  // nullptr: the reason in words
    const char* reason = "";
  };
  const Case cases[] = {
      {PrinterCondition::Fault, 16, " Your Printer is either off or not on line "},
      {PrinterCondition::OutOfPaper, 23, " Your Printer is out of paper. "},
      {PrinterCondition::Unavailable, 26, " Your Printer is off Line. "},
      {PrinterCondition::NoSpooler, 23, " The lp command is not installed "},
      {PrinterCondition::TimeOut, 0, nullptr, "the printer took nothing for 10 seconds."},
      {PrinterCondition::Other, 0, nullptr, "the reason is not known."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.condition));
    RouteFixture f;
    searchChain(f, {30});
    RecordingPrinter printer;
    printer.conditions = {c.condition};
    PrinterPort port = printer.port();
    f.type("x");  // not P or ESC: the prompt stays
    EXPECT_TRUE(runUntilIdle([&] { printRouteTo(f.app, port, kDate); }));
    EXPECT_EQ(printer.printouts.size(), 1u);
    EXPECT_EQ(f.beeps(), 2);
    if (!c.text) {
      EXPECT_EQ(trimmed(f.row(22)), std::string("The printout could not be written: ") + c.reason);
      EXPECT_EQ(trimmed(f.row(24)), "Press 'P' to try again or Esc to give up");
      continue;
    }
    const std::string text = c.text;
    EXPECT_EQ(f.cols(22, 1, c.column + int(text.size()) - 1), blanks(c.column - 1) + text);
    EXPECT_EQ(f.row(23), blanks(11) + "           Correct the problem and press 'P'");
    EXPECT_EQ(f.cell(23, 53).fg, 10);
    EXPECT_EQ(f.cell(23, 52).fg, 15);
    EXPECT_EQ(f.row(24), blanks(21) + " or press ESC to cancel printing");
  }
}

TEST(PrintRoute, RetryPrintsEverythingAgainAndEscapeCancels) {
  RouteFixture f;
  searchChain(f, {30, 40});
  RecordingPrinter printer;
  // The first printout fails and P sends the second, which fails too; Esc then ends the call
  // without a third.
  printer.conditions = {PrinterCondition::OutOfPaper, PrinterCondition::OutOfPaper};
  PrinterPort port = printer.port();
  f.type("P");
  f.key("Esc");
  EXPECT_FALSE(runUntilIdle([&] { printRouteTo(f.app, port, kDate); }));
  ASSERT_EQ(printer.printouts.size(), 2u);
  EXPECT_EQ(printer.printouts[1], printer.printouts[0]);  // from the title block again
  EXPECT_EQ(printer.printouts[1], printoutBytes(f.app, kDate));
  expectPrintBox(f);
}

// A failure in words (here a file port whose path is a loop of links): Esc gives the
// route screen its box back, and the reason is the system's.
TEST(PrintRoute, AFailureInWordsThenEscapeGivesTheBoxBack) {
  RouteFixture f;
  searchChain(f, {30});
  ScratchDir dir;
  ::symlink("loop", (dir.path / "loop").c_str());
  PrinterPort port = printerPortFrom("file:" + (dir.path / "loop").string());
  f.type("x");
  f.key("Esc");
  EXPECT_FALSE(runUntilIdle([&] { printRouteTo(f.app, port, kDate); }));
  expectPrintBox(f);
  f.type("x");
  EXPECT_TRUE(runUntilIdle([&] { printRouteTo(f.app, port, kDate); }));
  EXPECT_EQ(trimmed(f.row(22)),
            "The printout could not be written: too many levels of symbolic links.");
}

TEST(PrintRoute, RetrySucceeds) {
  RouteFixture f;
  searchChain(f, {30});
  RecordingPrinter printer;
  printer.conditions = {PrinterCondition::Fault};
  PrinterPort port = printer.port();
  // A small p must work like the capital. The condition list is empty by then, so the second
  // printout is answered with None.
  f.type("p");
  EXPECT_FALSE(runUntilIdle([&] { printRouteTo(f.app, port, kDate); }));
  EXPECT_EQ(printer.printouts.size(), 2u);
  expectPrintBox(f);
}

TEST(PrintRoute, SaysWhereThePrintoutWent) {
  struct Case {
    const char* setting;
    const char* said;
  };
  const Case cases[] = {
      {"", "Printed to TALVORIN.PRN"},
      {"file:/tmp/route.prn", "Printed to /tmp/route.prn"},
      {"lp", "Sent to the default printer queue"},
      {"lp:office", "Sent to the printer queue office"},
      {"/dev/usb/lp0", "Sent to /dev/usb/lp0"},
  };
  for (const Case& c : cases) EXPECT_EQ(printedTo(printerPortFrom(c.setting)), c.said) << c.setting;
}

TEST(PrintRoute, OnlyAPrintoutMadeCountsAsPrinted) {
  RouteFixture f;
  searchChain(f, {30});
  RecordingPrinter printer;
  PrinterPort port = printer.port();
  EXPECT_TRUE(printRouteTo(f.app, port, kDate));
  printer.conditions = {PrinterCondition::OutOfPaper};
  f.key("Esc");
  EXPECT_FALSE(printRouteTo(f.app, port, kDate));
}

TEST(PrintRoute, NoRoutePrintsNothing) {
  RouteFixture f;
  // Two towns with no roads between them, so the search finds no route. No key is scripted and the
  // call is not wrapped in runUntilIdle, so it has to return without prompting.
  f.setNetwork({{"Aa", "OH", {}}, {"Bb", "IN", {}}});
  f.app.route.start = 1;
  f.app.route.end = 2;
  findRoute(f.app.network, SearchMode::Mileage, f.app.route);
  RecordingPrinter printer;
  PrinterPort port = printer.port();
  printRouteTo(f.app, port, kDate);
  EXPECT_TRUE(printer.printouts.empty());
}

}  // namespace
}  // namespace tv
