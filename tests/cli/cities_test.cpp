// `cities`, the candidates offered for a name that matches no city, names with extra
// blanks, -C DIR, and help and version on an output that cannot be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "cli/json_csv.h"

namespace tv {
namespace {

using testing::CliResult;
using testing::Json;
using testing::parseCsv;
using testing::parseJson;

// Each test gets its own scratch directory with the eleven-city network and its driving times, so
// changes made by one test do not reach another.
struct Cities : testing::CliFixture {
  void SetUp() override { prepare(testing::kTrips); }
};

TEST_F(Cities, ListsTheLiveCitiesThatContainThePattern) {
  struct Case {
    std::vector<std::string> args;
    const char* out;
  };
  const std::vector<Case> cases = {
      {{"cities", "spring"}, "1\tSpringfield, IL\n"},
      {{"cities", ", il"},
       "1\tSpringfield, IL\n2\tDecatur, IL\n3\tEffingham, IL\n4\tVandalia, IL\n"},
      {{"cities", "  terre   HAUTE "}, "11\tTerre Haute, IN\n"},
      {{"cities", "terre", "haute"}, "11\tTerre Haute, IN\n"},  // words joined by a blank
      {{"cities", "montr\xC3\xA9"},
       "7\tMontr\xC3\xA9"
       "al, QC\n"},
      {{"cities", "Ghost"}, ""},  // deleted
      {{"cities", "zzz"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CliResult r = run(c.args);
    EXPECT_EQ(r.exit, *c.out ? 0 : 1);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, *c.out ? "" : "talvorin-cli: no city matches " + c.args.back() + "\n");
  }
  const CliResult all = run({"cities"});
  EXPECT_EQ(all.exit, 0);
  EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 10);
  EXPECT_EQ(all.out.find("Ghost"), std::string::npos);
}

TEST_F(Cities, JsonAndCsv) {
  const Json j = parseJson(run({"cities", "--format", "json", "a"}).out);
  ASSERT_EQ(j.keys(), std::vector<std::string>{"cities"});
  std::vector<long long> numbers;
  for (const Json& c : j["cities"].items) {
    EXPECT_EQ(c.keys(), (std::vector<std::string>{"city", "name", "state"}));
    numbers.push_back(c["city"].integer());
  }
  EXPECT_EQ(numbers, (std::vector<long long>{2, 3, 4, 6, 7, 10, 11}));
  EXPECT_EQ(j["cities"][4]["name"].text,
            "Montr\xC3\xA9"
            "al");
  EXPECT_EQ(
      parseCsv(run({"cities", "--format=csv", "hilo"}).out),
      (std::vector<std::vector<std::string>>{{"city", "name", "state"}, {"9", "Hilo", "HI"}}));
  // No match: exit 1, and still a document a JSON or CSV reader takes.
  const CliResult none = run({"cities", "--format", "json", "zzz"});
  EXPECT_EQ(none.exit, 1);
  EXPECT_EQ(parseJson(none.out)["cities"].items.size(), 0u);
  const CliResult noCsv = run({"cities", "--format", "csv", "zzz"});
  EXPECT_EQ(noCsv.exit, 1);
  EXPECT_EQ(parseCsv(noCsv.out),
            (std::vector<std::vector<std::string>>{{"city", "name", "state"}}));
  EXPECT_EQ(run({"cities", "zzz"}).out, "");
  EXPECT_EQ(run({"cities", "--time"}).exit, 2);
}

// ESC and DEL in a name would act on a terminal: text shows them in caret notation,
// CSV as their code page 437 characters and JSON as escapes.
TEST_F(Cities, ControlBytesInNamesAreShownSafely) {
  prepare(
      testing::crlf({"2,1", "1,Esc\x1b[2JTown,OH,1", "2,70,10", "2,Del\x7fTown,OH,1", "1,70,10"}));
  EXPECT_EQ(run({"cities"}).out, "1\tEsc^[[2JTown, OH\n2\tDel^?Town, OH\n");
  EXPECT_EQ(run({"cities", "--format", "csv"}).out,
            "city,name,state\n1,Esc\u2190[2JTown,OH\n2,Del\u2302Town,OH\n");
  const std::string json = run({"cities", "--format", "json"}).out;
  EXPECT_NE(json.find("\"Esc\\u001b[2JTown\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"Del\\u007fTown\""), std::string::npos) << json;
  const std::string route = run({"route", "1", "2"}).out;
  EXPECT_EQ(route.find_first_of("\x1b\x7f"), std::string::npos) << route;
}

TEST_F(Cities, NamesWithExtraBlanksOrAnotherCase) {
  // The route asked for by number is the reference; each spelling must resolve to the same two
  // cities and so give identical bytes.
  const std::string expected = run({"route", "--format", "json", "11", "1"}).out;
  for (const char* given : {"Terre Haute, IN", "Terre  Haute,IN", "  terre   haute ,  in  "}) {
    SCOPED_TRACE(given);
    const CliResult r = run({"route", "--format", "json", given, "Springfield,  IL"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, expected);
  }
}

TEST_F(Cities, UnresolvedNamesListCandidates) {
  struct Case {
    const char* given;
    const char* err;  // the whole message
  };
  // The first line quotes the text as typed, while the candidate heading shows it with blanks
  // collapsed: "field,  IL" is searched as "field, IL". Only when the whole text is found nowhere
  // is the part before the comma tried, as for "Terre". If that fails too, the message ends
  // without candidates or advice.
  const Case cases[] = {
      {"Haute",
       "talvorin-cli: give the city \"Haute\" as a number or as \"Name, ST\"\n"
       "Cities that contain \"Haute\":\n"
       "  11\tTerre Haute, IN\n"
       "Give a city by its number or as \"Name, ST\".\n"},
      // Nothing contains the whole text: the cities that contain its name part.
      {"Terre,  IN",
       "talvorin-cli: no city is named \"Terre,  IN\"\n"
       "Cities that contain \"Terre\":\n"
       "  11\tTerre Haute, IN\n"
       "Give a city by its number or as \"Name, ST\".\n"},
      {"field,  IL",
       "talvorin-cli: no city is named \"field,  IL\"\n"
       "Cities that contain \"field, IL\":\n"
       "  1\tSpringfield, IL\n"
       "Give a city by its number or as \"Name, ST\".\n"},
      {"Nowhere, XX", "talvorin-cli: no city is named \"Nowhere, XX\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    const CliResult r = run({"route", c.given, "1"});
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// Names as people type them, on a ring of cities with two Portlands and the long and
// short forms of Saint, Mount and Fort.
struct TypedNames : testing::CliFixture {
  void SetUp() override {
    const std::vector<std::string> places = {"Boston,MA",    "Portland,ME",   "Portland,OR",
                                             "San Diego,CA", "St. Paul,MN",   "Mount Shasta,CA",
                                             "Ft. Myers,FL", "Fort Worth,TX", "Saint Louis,MO"};
    std::vector<std::string> lines = {std::to_string(places.size()) + ",1"};
    for (size_t i = 1; i <= places.size(); ++i) {
      lines.push_back(std::to_string(i) + "," + places[i - 1] + ",1");
      lines.push_back(std::to_string(i % places.size() + 1) + ",70,10");
    }
    prepare(testing::crlf(lines));
  }
};

TEST_F(TypedNames, ResolveOrSuggest) {
  struct Case {
    const char* given;
    int city;             // 0: refused
    const char* inError;  // for a refused name: a part of the message
  };
  const Case cases[] = {
      {"boston", 1, ""},
      {"  BOSTON ", 1, ""},
      {"san diego", 4, ""},
      {"Sandiego", 4, ""},
      {"San Diego CA", 4, ""},
      {"san  diego ca", 4, ""},
      {"Portland OR", 3, ""},
      {"portland", 0, "Cities that contain \"portland\":\n  2\tPortland, ME\n  3\tPortland, OR\n"},
      {"Portland WA", 0, "\nDid you mean Portland, ME?\n  or Portland, OR?\n"},
      {"Saint Paul, MN", 5, ""},
      {"St Paul", 5, ""},
      {"st.paul mn", 5, ""},
      {"Mt. Shasta, CA", 6, ""},
      {"Mt Shasta", 6, ""},
      {"Fort Myers", 7, ""},
      {"Ft Worth, TX", 8, ""},
      {"St. Louis, MO", 9, ""},
      {"Bostn, MA", 0, "no city is named \"Bostn, MA\"\nDid you mean Boston, MA?\n"},
      {"Bostn", 0, "\nDid you mean Boston, MA?\n"},
      {"Sant Paul, MN", 0, "\nDid you mean St. Paul, MN?\n"},
      {"Prtland", 0, "\nDid you mean Portland, ME?\n  or Portland, OR?\n"},
      {"San Digo CA", 0, "\nDid you mean San Diego, CA?\n"},
      {"Bostonnnn, MA", 0, "\nDid you mean Boston, MA?\n"},  // a third of nine letters
      {"Bxstxn, MA", 0, "\nDid you mean Boston, MA?\n"},
      {"Bxsxxn, MA", 0, "no city is named \"Bxsxxn, MA\"\n"},  // three edits in six
      {"Bostn, TX", 0, "no city is named \"Bostn, TX\"\n"},
      {"Diego", 0, "\"Diego\" as a number or as \"Name, ST\"\nCities that contain"},
      {"xyzzy", 0, "\"xyzzy\" as a number or as \"Name, ST\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    const CliResult r = run({"route", "--format", "json", c.given, c.city == 1 ? "2" : "1"});
    if (c.city == 0) {
      EXPECT_EQ(r.exit, 2);
      EXPECT_NE(r.err.find(c.inError), std::string::npos) << r.err;
      continue;
    }
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(parseJson(r.out)["stops"][0]["city"].integer(), c.city);
  }
}

// Sixty-one towns: more candidates than are listed.
std::string towns(int n) {
  // The towns form a one-way ring: each has a single connection to the next, and the last leads
  // back to town 1, which keeps every neighbour number within 1..n and the capacity at 1.
  std::vector<std::string> lines = {std::to_string(n) + ",1"};
  for (int i = 1; i <= n; ++i) {
    lines.push_back(std::to_string(i) + ",Town" + std::to_string(i) + ",OH,1");
    lines.push_back(std::to_string(i == n ? 1 : i + 1) + ",70,10");
  }
  return testing::crlf(lines);
}

struct ManyTowns : testing::CliFixture {
  void SetUp() override { prepare(towns(61)); }
};

TEST_F(ManyTowns, TenCandidatesAndHowManyMore) {
  // All 61 names contain "town"; ten are printed in city order, which leaves 61 - 10 = 51 for the
  // closing line.
  const CliResult r = run({"route", "town", "1"});
  EXPECT_EQ(r.exit, 2);
  std::string expected =
      "talvorin-cli: give the city \"town\" as a number or as \"Name, ST\"\n"
      "Cities that contain \"town\":\n";
  for (int i = 1; i <= 10; ++i)
    expected += "  " + std::to_string(i) + "\tTown" + std::to_string(i) + ", OH\n";
  expected +=
      "  and 51 more ('talvorin-cli cities \"town\"' lists them all)\n"
      "Give a city by its number or as \"Name, ST\".\n";
  EXPECT_EQ(r.err, expected);
}

TEST_F(Cities, DirectoryOption) {
  const CliResult here = run({"route", "1", "4"});
  // These runs start in root, one level above the data, so they work only if -C is obeyed. In the
  // last one the second -C is taken relative to the first: up to the parent of root, then down
  // again to work.
  for (std::vector<std::string> args :
       {std::vector<std::string>{"-C", "work", "route", "1", "4"},
        {"-Cwork", "route", "1", "4"},
        {"-C", "..", "-C", root.filename().string() + "/work", "route", "1", "4"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const CliResult r = run(args, "", root);
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, here.out);
  }
  const CliResult missing = run({"-C", "nowhere", "route", "1", "4"}, "", root);
  EXPECT_EQ(missing.exit, 4);
  EXPECT_NE(missing.err.find("nowhere"), std::string::npos) << missing.err;
  EXPECT_EQ(run({"-C"}, "", root).exit, 2);
  // Files the command names are taken in DIR too.
  EXPECT_EQ(run({"-C", "work", "check", "TALVORIN.DAT"}, "", root).exit,
            run({"check", "TALVORIN.DAT"}).exit);
}

TEST_F(Cities, HelpAndVersionFailOnAFullOutput) {
  for (const char* a : {"--help", "--version"}) {
    SCOPED_TRACE(a);
    // Every write to /dev/full fails for lack of space, and a buffered stream may notice only when
    // it is flushed, so the program has to check its output before it reports success.
    const CliResult r = run({a}, "", {}, "/dev/full");
    EXPECT_EQ(r.exit, 4);
    EXPECT_NE(r.err.find("cannot write to standard output"), std::string::npos) << r.err;
  }
  const CliResult help = run({"--help"});
  for (const char* word : {"route", "table", "cities", "--format", "--avoid", "--all", "-C DIR",
                           "interstate, us, state, turnpike", "ramp", "other", "Exit status"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace tv
