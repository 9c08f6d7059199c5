// Save route (the name dialogue, the file it writes, a write that fails) and the route
// viewer (listing, paging, the three ways out, printing a file and its printer errors).
#include <gtest/gtest.h>

#include "routing/listing.h"
#include "screens/output_fixture.h"
#include "screens/save_dialog.h"
#include "screens/viewer.h"

namespace tv {
namespace {

using testing::crlfLines;
using testing::RecordingPrinter;
using testing::RouteFixture;
using testing::runUntilIdle;
using testing::ScratchDir;
using testing::searchChain;

namespace fs = std::filesystem;

// Compared with the whole of row 21, so a change of wording or spacing in the dialogue has to be
// made here too.
const std::string kReserved = "You cannot use the filename TALVORIN!  Please select another name";
const std::string kExtension =
    "Talvorin PC will supply the extender.  Please enter only the filename.";
// RouteFixture::row trims trailing blanks, so the checks compare row 20 with this prompt less its
// final blank. A match also shows that no typed answer is left standing after the prompt.
const std::string kSavePrompt = "What file do you want to save this route under? ";

// The constructor searches the three-town chain (30 and 40 miles) and then points the app at the
// scratch directory. saveRoute lists the route found here, so the search has to come first. The
// tests build a new fixture for each case, which keeps files, queued keys and messages from
// carrying over.
struct SaveFixture {
  RouteFixture f;
  ScratchDir dir;
  SaveFixture() {
    searchChain(f, {30, 40});
    f.app.dir = dir.path;
  }
  // Only queues the keys. Nothing reads them until saveRoute runs, so several answers can be lined
  // up in advance and are taken in order as the prompt comes back.
  void answer(const std::string& text) {
    f.type(text);
    f.key("Enter");
  }
};

TEST(SaveRoute, RefusedNamesAskAgainWithTheirMessage) {
  struct Case {
    const char* answer;
    const std::string* message;
    int beeps;
  };
  // TALVORIN2 is refused like the bare name and lower case makes no difference, so an exact,
  // case-sensitive match would not be enough. The reserved name beeps once; the extension message
  // is silent.
  const Case cases[] = {
      {"talvorin", &kReserved, 1},
      {"TALVORIN2", &kReserved, 1},
      {"TRIP.1", &kExtension, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    SaveFixture s;
    s.answer(c.answer);
    // True means the script ran dry while saveRoute was still waiting, so it asked again instead
    // of returning. The empty directory checked below shows that nothing was written before the
    // refusal.
    EXPECT_TRUE(runUntilIdle([&] { saveRoute(s.f.app); }));
    EXPECT_EQ(s.f.row(20), kSavePrompt.substr(0, kSavePrompt.size() - 1));
    EXPECT_EQ(s.f.row(21), *c.message);
    EXPECT_EQ(s.f.beeps(), c.beeps);
    EXPECT_TRUE(fs::is_empty(s.dir.path));
  }
}

TEST(SaveRoute, WritesTheListingUnderTheUpperCasedName) {
  SaveFixture s;
  s.dir.write("TRIP.TLV", "an older route\r\n");  // replaced once the user says so
  s.answer("talvorin");
  s.answer("trip");
  s.f.type("y");
  EXPECT_FALSE(runUntilIdle([&] { saveRoute(s.f.app); }));
  const std::string bytes = s.dir.read("TRIP.TLV");
  LegCursor cursor;
  const Settings& st = s.f.app.settings;
  const ListingOptions opts{"Shortest Mileage", st.heavyRule, st.lightRule, 0, 0, 55, 45};
  EXPECT_EQ(crlfLines(bytes), routeListing(s.f.app.network, s.f.app.route, cursor, opts));
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_EQ(s.f.row(20), "");
  EXPECT_EQ(s.f.row(21), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(s.dir.path), fs::directory_iterator()), 1);
}

TEST(SaveRoute, AnExistingFileIsReplacedOnlyAfterYes) {
  struct Case {
    const char* name;
    std::vector<const char*> keys;  // at the question; then the script runs out
    bool replaced;
    bool backAtThePrompt;
    int beeps;
  };
  const Case cases[] = {
      {"y", {"y"}, true, false, 0},
      {"Y", {"Y"}, true, false, 0},
      {"n", {"n"}, false, true, 0},
      {"Esc", {"Esc"}, false, true, 0},
      {"other keys beep and wait", {"x", "Enter"}, false, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFixture s;
    fs::create_directory(s.dir.path / "trips");
    s.dir.write("trips/OHIO.TLV", "an older route\r\n");
    s.answer("trips/ohio");
    for (const char* k : c.keys) s.f.key(k);
    std::optional<std::string> said;
    const bool waiting = runUntilIdle([&] { said = saveRoute(s.f.app); });
    EXPECT_EQ(waiting, !c.replaced);
    EXPECT_EQ(s.dir.read("trips/OHIO.TLV") != "an older route\r\n", c.replaced);
    EXPECT_EQ(s.f.beeps(), c.beeps);
    if (c.replaced) {
      EXPECT_EQ(said, "Saved as trips/OHIO.TLV");
    } else if (c.backAtThePrompt) {
      EXPECT_EQ(s.f.row(20), kSavePrompt.substr(0, kSavePrompt.size() - 1));
      EXPECT_EQ(s.f.row(21), "");
    } else {
      EXPECT_EQ(s.f.row(21), "trips/OHIO.TLV exists. Replace it (Y/N)?");
    }
  }
}

TEST(SaveRoute, SaysWhatItSavedAndNothingWhenItSavedNothing) {
  SaveFixture s;
  s.answer("ohio");
  std::optional<std::string> said;
  EXPECT_FALSE(runUntilIdle([&] { said = saveRoute(s.f.app); }));
  EXPECT_EQ(said, "Saved as OHIO.TLV");
  s.f.key("Enter");
  said = "unchanged";
  EXPECT_FALSE(runUntilIdle([&] { said = saveRoute(s.f.app); }));
  EXPECT_EQ(said, std::nullopt);
}

// The flag adds five lines, 11 becoming 16, and the line before the last changes from the
// destination to the round trip cost.
TEST(SaveRoute, MileageLinesOnlyWithTheFlag) {
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    SaveFixture s;
    s.f.app.settings.mileageFlag = flag;
    s.f.app.settings.mileageRate = 0.5f;
    s.answer("trip");
    runUntilIdle([&] { saveRoute(s.f.app); });
    const std::vector<std::string> lines = crlfLines(s.dir.read("TRIP.TLV"));
    // Guards the index below: with fewer than two lines, size() - 2 would wrap around to a huge
    // value.
    ASSERT_GE(lines.size(), 2u);
    const std::string& beforeSpeeds = lines[lines.size() - 2];
    if (flag == 0) {
      EXPECT_EQ(lines.size(), 11u);
      EXPECT_EQ(beforeSpeeds.substr(4, 9), "Town3, OH");  // the destination line
    } else {
      EXPECT_EQ(lines.size(), 16u);
      // 30 + 40 = 70 miles at 0.5 a mile is 35.00 one way, and twice that for the round trip is
      // 70.00.
      EXPECT_EQ(beforeSpeeds, std::string(22, ' ') + "Round trip mileage cost is: $  70.00");
      // The one-way cost of 35.00 as a whole number of ten-thousandths: 35 * 10000.
      EXPECT_EQ(s.f.app.routeCost, 350000);
    }
  }
}

TEST(SaveRoute, EmptyAnswerSavesNothingAndRedrawsTheScrollBox) {
  SaveFixture s;
  // Set by hand because showRoute never runs here. The dialogue uses rows 20 and 21, where the
  // scroll box stands on a route of more than one page, so leaving has to put the box back;
  // without the flag both rows end blank, as in the save test above.
  s.f.app.routeScreen.multiPage = 1;
  s.f.key("Enter");
  EXPECT_FALSE(runUntilIdle([&] { saveRoute(s.f.app); }));
  EXPECT_TRUE(fs::is_empty(s.dir.path));
  // Line-drawing characters of code page 437. The box starts at column 25: two cells of 13
  // columns, 26 to 38 and 40 to 52, with a divider at column 39.
  const std::string h(13, char(205));
  EXPECT_EQ(s.f.row(20), std::string(24, ' ') + char(201) + h + char(203) + h + char(187));
  EXPECT_EQ(s.f.row(21), std::string(24, ' ') + char(186) + "  Scroll Up  " + char(186) +
                             " Scroll Down " + char(186));
  // The U of Scroll Up is the tenth character of a cell that starts at column 26, hence column 35;
  // the D of Scroll Down is the ninth from column 40, hence 48.
  EXPECT_EQ(s.f.cell(21, 35).fg, 10);
  EXPECT_EQ(s.f.cell(21, 35).ch, 'U');
  EXPECT_EQ(s.f.cell(21, 48).ch, 'D');
  EXPECT_EQ(s.f.cell(21, 48).fg, 10);
}

TEST(SaveRoute, EscLeavesWithoutSavingOnceTheReplyIsEmpty) {
  SaveFixture s;
  s.f.app.routeScreen.multiPage = 1;
  s.f.type("trip");
  s.f.key("Esc");  // clears "trip"
  EXPECT_TRUE(runUntilIdle([&] { saveRoute(s.f.app); }));
  EXPECT_EQ(s.f.row(20), kSavePrompt.substr(0, kSavePrompt.size() - 1));
  s.f.key("Esc");
  EXPECT_FALSE(runUntilIdle([&] { saveRoute(s.f.app); }));
  EXPECT_TRUE(fs::is_empty(s.dir.path));
  EXPECT_EQ(s.f.cell(21, 35).ch, 'U');  // the scroll box is back
}

TEST(SaveRoute, AFileThatCannotBeWrittenIsReportedWithItsReasonAndAskedAgain) {
  struct Case {
    const char* what;
    const char* answer;
    const char* reason;
  };
  const Case cases[] = {
      {"no such folder", "missing/trip", "no such folder"},
      {"a folder of that name", "trip", "a folder has that name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveFixture s;
    // A folder takes the place of the file to be written, and the entry inside it means a plain
    // remove could not clear it away. It is made for both cases but does not matter to the first,
    // whose answer points into another folder.
    std::filesystem::create_directories(s.dir.path / "TRIP.TLV" / "inside");
    s.answer(c.answer);
    EXPECT_TRUE(runUntilIdle([&] { saveRoute(s.f.app); }));
    EXPECT_EQ(s.f.row(21), std::string("The route was not saved (") + c.reason +
                               ").  Please select another name");
    EXPECT_EQ(s.f.row(20), kSavePrompt.substr(0, kSavePrompt.size() - 1));
  }
}

// Only the file name is upper-cased and given its extension. Upper-casing the whole answer would
// look for TRIPS, which does not exist where file names are case-sensitive.
TEST(SaveRoute, ADirectoryPartKeepsItsCase) {
  SaveFixture s;
  fs::create_directory(s.dir.path / "Trips");
  s.answer("Trips/ohio");
  EXPECT_FALSE(runUntilIdle([&] { saveRoute(s.f.app); }));
  EXPECT_TRUE(fs::exists(s.dir.path / "Trips" / "OHIO.TLV"));
}

// --- route viewer -------------------------------------------------------------------

const std::string kLocationPrompt = "What drive and path do you want (ENTER = current)? ";
const std::string kFilePrompt = "What file do you want to view? ";

// The numbers start at 1, so the text on a screen row tells which line of the file landed there.
std::string numberedLines(int n) {
  std::string out;
  for (int i = 1; i <= n; ++i) out += "line " + std::to_string(i) + "\r\n";
  return out;
}

// The port is made from the printer, so printer has to stay declared before port; members are
// initialised in declaration order.
struct ViewerFixture {
  RouteFixture f;
  ScratchDir dir;
  RecordingPrinter printer;
  PrinterPort port = printer.port();
  ViewerFixture() {
    f.app.dir = dir.path;
    for (int i = 0; i < 16; ++i) f.app.settings.colorMap[size_t(i)] = i;
  }
  void answer(const std::string& text) {
    f.type(text);
    f.key("Enter");
  }
  // true: it ended by itself; false: it was still waiting for input.
  bool run() {
    // The sense is the reverse of runUntilIdle, which the save tests call directly.
    return !runUntilIdle([&] { routeViewerWith(f.app, port); });
  }
};

void expectChoiceBox(const RouteFixture& f) {
  EXPECT_EQ(f.row(22), std::string(13, ' ') + char(201) + std::string(48, char(205)) + char(187));
  EXPECT_EQ(f.row(23), std::string(13, ' ') + char(186) +
                           "      PRINT, MORE, RETURN TO Talvorin PC MAIN   " + char(186));
  EXPECT_EQ(f.row(24), std::string(13, ' ') + char(200) + std::string(48, char(205)) + char(188));
  // The text starts at column 15 after the left edge, with six blanks before PRINT. That puts the
  // P at 21, the M of MORE at 28 and the R of RETURN at 34.
  for (int col : {21, 28, 34}) EXPECT_EQ(f.cell(23, col).fg, 10) << col;
  EXPECT_EQ(f.cell(23, 22).fg, 15);
}

// The files are created out of order and one has another extension, so the row checked below shows
// both the sorting and the filter. Each name takes 15 columns: OHIO.TLV and seven blanks, then
// TRIP.TLV from column 16.
TEST(RouteViewer, EmptyLocationListsTheCurrentDirectory) {
  ViewerFixture v;
  v.dir.write("TRIP.TLV", "x\r\n");
  v.dir.write("OHIO.TLV", "x\r\n");
  v.dir.write("NOTES.TXT", "x\r\n");
  v.f.key("Enter");
  EXPECT_FALSE(v.run());
  EXPECT_EQ(v.f.row(1), kLocationPrompt.substr(0, kLocationPrompt.size() - 1));
  EXPECT_EQ(v.f.row(2), fs::absolute(v.dir.path).lexically_normal().string());
  EXPECT_EQ(v.f.row(3), "OHIO.TLV       TRIP.TLV");
  // The amount depends on the machine, so only the ending is compared.
  EXPECT_TRUE(v.f.row(4).ends_with(" Bytes free")) << v.f.row(4);
  EXPECT_EQ(v.f.row(5), kFilePrompt.substr(0, kFilePrompt.size() - 1));
}

TEST(RouteViewer, LocationsThatCannotBeListedShowThePathMessage) {
  for (const char* location : {"empty", "missing"}) {
    SCOPED_TRACE(location);
    ViewerFixture v;
    fs::create_directory(v.dir.path / "empty");
    // This folder exists and is not empty, but it holds no route file, which counts the same as a
    // folder that is missing.
    v.dir.write("empty/NOTES.TXT", "x\r\n");
    v.answer(location);
    EXPECT_FALSE(v.run());
    EXPECT_EQ(v.f.row(21),
              "The path you entered is not a valid route file location.  Please try again,");
    EXPECT_EQ(v.f.row(22), "or press 'R' <enter> to return to the city selection screen ...");
    // The answer blanked and the question asked again.
    EXPECT_EQ(v.f.row(1), kLocationPrompt.substr(0, kLocationPrompt.size() - 1));
  }
}

// A wrong file name leads back to the location question, not to the file question, so both answers
// have to be given again.
TEST(RouteViewer, AnUnknownFileShowsTheFileMessage) {
  ViewerFixture v;
  v.dir.write("TRIP.TLV", "x\r\n");
  v.f.key("Enter");
  v.answer("nope");
  EXPECT_FALSE(v.run());
  EXPECT_EQ(v.f.row(21), "The file could not be found.  Please recheck the filename and re-enter");
  EXPECT_EQ(v.f.row(22), "it or press 'R' <enter> to return to the city selection screen ...");
  EXPECT_EQ(v.f.row(1), kLocationPrompt.substr(0, kLocationPrompt.size() - 1));
}

TEST(RouteViewer, PagesEveryTwentyLines) {
  struct Case {
    int keysAfterOpening;  // keys pressed at the pauses before the script runs out
    int firstLine, lastLine;
    bool choiceBox;
  };
  // 45 lines make pages of 20, 20 and 5. The last page goes straight to the choice box without a
  // pause, so two keys are enough to reach it.
  const Case cases[] = {{0, 1, 20, false}, {1, 21, 40, false}, {2, 41, 45, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keysAfterOpening);
    ViewerFixture v;
    v.dir.write("LONG.TLV", numberedLines(45));
    v.f.key("Enter");
    v.answer("long");
    // A turn of the mouse wheel is the Down key here, and so goes on as a key would.
    for (int i = 0; i < c.keysAfterOpening; ++i) {
      if (i == 0)
        v.f.type("x");
      else
        wheelAt(v.f.console, 10, 10, 1);
    }
    EXPECT_FALSE(v.run());
    const int shown = c.lastLine - c.firstLine + 1;
    for (int i = 0; i < shown; ++i)
      EXPECT_EQ(v.f.row(i + 1), "line " + std::to_string(c.firstLine + i));
    EXPECT_EQ(v.f.row(shown + 1), "");
    if (c.choiceBox) {
      expectChoiceBox(v.f);
    } else {
      EXPECT_EQ(v.f.row(22), "    Press any key to continue...");
    }
  }
}

// With an extension the answer is taken from the current directory, not from the location just
// listed. The two files in sub are decoys: one would open if the location were joined on, the
// other if the extension were replaced as well.
TEST(RouteViewer, AnAnswerWithAnExtensionIsOpenedAsTyped) {
  ViewerFixture v;
  fs::create_directory(v.dir.path / "sub");
  v.dir.write("sub/TRIP.TLV", "in sub\r\n");
  v.dir.write("sub/TRIP.TXT", "the wrong one\r\n");
  v.dir.write("TRIP.TXT", "as typed\r\n");
  v.answer("sub");
  v.answer("trip.txt");
  EXPECT_FALSE(v.run());
  EXPECT_EQ(v.f.row(1), "as typed");
}

// The counterpart of the test above: a bare name gets the TLV extension and is looked up in the
// listed location, although the current directory has a file of the same name.
TEST(RouteViewer, ANameWithoutExtensionIsOpenedInTheListedLocation) {
  ViewerFixture v;
  fs::create_directory(v.dir.path / "sub");
  v.dir.write("sub/TRIP.TLV", "in sub\r\n");
  v.dir.write("TRIP.TLV", "current\r\n");
  v.answer("sub");
  v.answer("trip");
  EXPECT_FALSE(v.run());
  EXPECT_EQ(v.f.row(1), "in sub");
}

TEST(RouteViewer, WaysOut) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    bool viaChoiceBox;
    const char* choiceKey;  // nullptr: a click on RETURN
  };
  const Case cases[] = {
      {"r at the location", {"r"}, false, nullptr},
      {"R at the file", {"", "R"}, false, nullptr},
      {"r in the choice box", {"", "trip"}, true, "r"},
      {"click on RETURN", {"", "trip"}, true, nullptr},
      // <Esc> stands for the key instead of Enter: the first clears what was typed.
      {"Esc at the location", {"<Esc>"}, false, nullptr},
      {"Esc at the file", {"", "<Esc>"}, false, nullptr},
      {"Esc clears, then leaves", {"", "tr<Esc><Esc>"}, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerFixture v;
    v.dir.write("TRIP.TLV", "x\r\n");
    for (const std::string& a : c.answers) {
      const size_t esc = a.find("<Esc>");
      if (esc == std::string::npos) {
        v.answer(a);
        continue;
      }
      v.f.type(a.substr(0, esc));
      for (size_t at = esc; at < a.size(); at += 5) v.f.key("Esc");
    }
    if (c.viaChoiceBox) {
      if (c.choiceKey)
        v.f.type(c.choiceKey);
      else
        v.f.click(23, 36);
    }
    EXPECT_TRUE(v.run());
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(v.f.row(r), "") << r;
    EXPECT_FALSE(v.f.app.tui.pointerShown);
  }
}

// MORE starts over at the first question. Row 2, which held the listed path, has to be blank
// again; the click at column 30 falls within MORE, columns 28 to 31.
TEST(RouteViewer, MoreAsksForTheLocationAgain) {
  for (bool click : {false, true}) {
    SCOPED_TRACE(click);
    ViewerFixture v;
    v.dir.write("TRIP.TLV", "x\r\n");
    v.f.key("Enter");
    v.answer("trip");
    if (click)
      v.f.click(23, 30);
    else
      v.f.type("m");
    EXPECT_FALSE(v.run());
    EXPECT_EQ(v.f.row(1), kLocationPrompt.substr(0, kLocationPrompt.size() - 1));
    EXPECT_EQ(v.f.row(2), "");
  }
}

TEST(RouteViewer, PrintingSendsTheLinesAndAFormFeed) {
  for (bool click : {false, true}) {
    SCOPED_TRACE(click);
    ViewerFixture v;
    v.f.app.settings.printerCode = 2;  // still no control bytes
    v.dir.write("TRIP.TLV", "first\r\nsecond\r\n");
    v.f.key("Enter");
    v.answer("trip");
    if (click)
      v.f.click(23, 23);
    else
      v.f.type("p");
    EXPECT_FALSE(v.run());
    ASSERT_EQ(v.printer.printouts.size(), 1u);
    // The form feed follows the last line of the file and is itself sent as a line, with its own
    // line ending.
    EXPECT_EQ(v.printer.printouts[0], "first\r\nsecond\r\n\x0c\r\n");
  }
}

TEST(RouteViewer, PrinterMessagesByCondition) {
  struct Case {
    PrinterCondition condition;
    int column;
    const char* text;  // nullptr: the reason in words
  };
  const Case cases[] = {
      {PrinterCondition::TimeOut, 16, " Your Printer is either off or not on line "},
      {PrinterCondition::Fault, 16, " Your Printer is either off or not on line "},
      {PrinterCondition::OutOfPaper, 23, " Your Printer is out of paper. "},
      {PrinterCondition::Unavailable, 26, " Your Printer is off Line. "},
      {PrinterCondition::Other, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.condition));
    ViewerFixture v;
    v.dir.write("TRIP.TLV", "x\r\n");
    v.printer.conditions = {c.condition};
    v.f.key("Enter");
    v.answer("trip");
    v.f.type("p");
    v.f.type("x");  // neither P nor ESC: still waiting
    EXPECT_FALSE(v.run());
    EXPECT_EQ(v.f.beeps(), 2);
    if (!c.text) {
      EXPECT_NE(v.f.row(22).find("The printout could not be written: the reason is not known."),
                std::string::npos);
      EXPECT_NE(v.f.row(24).find("Press 'P' to try again or Esc to give up"), std::string::npos);
      continue;
    }
    const std::string text = c.text;
    EXPECT_EQ(v.f.cols(22, c.column, c.column + int(text.size()) - 1), text);
    EXPECT_EQ(v.f.cols(23, 15, 60), "       Correct the problem and press 'P'      ");
    EXPECT_EQ(v.f.cell(23, 52).fg, 10);
    EXPECT_EQ(v.f.cell(23, 51).fg, 15);
    EXPECT_EQ(v.f.cols(24, 22, 54), " or press ESC to cancel printing ");
  }
}

TEST(RouteViewer, PrinterRetryAndCancel) {
  ViewerFixture v;
  v.dir.write("TRIP.TLV", "x\r\n");
  // One failure for the first attempt and one for the retry, so Esc is pressed with the message
  // still up.
  v.printer.conditions = {PrinterCondition::OutOfPaper, PrinterCondition::OutOfPaper};
  v.f.key("Enter");
  v.answer("trip");
  v.f.type("p");
  v.f.type("P");  // retry: fails again
  v.f.key("Esc");
  v.f.type("r");  // the choice loop takes keys again
  EXPECT_TRUE(v.run());
  // The recorder keeps failed attempts too. The second one holds the whole file again, so a retry
  // starts from the first line.
  ASSERT_EQ(v.printer.printouts.size(), 2u);
  EXPECT_EQ(v.printer.printouts[1], "x\r\n\x0c\r\n");
}

}  // namespace
}  // namespace tv
