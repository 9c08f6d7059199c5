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

// The pattern is looked for in the whole "Name, ST" text. Case is ignored, outer blanks are
// dropped and a run of blanks counts as one, so ", il" finds the four live Illinois cities. No
// match is exit status 1 with nothing on standard error.
TEST_F(Cities, ListsTheLiveCitiesThatContainThePattern) {
  struct Case {
    std::vector<std::string> args;
    const char* out;
  };
  // The Montreal literals are split before "al" because a hex escape takes in every hex digit that
  // follows it, and "a" is one.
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
    EXPECT_EQ(r.err, "");
  }
  // Without a pattern all live cities are listed: eleven records less the deleted one.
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
  // The letter may be in the name or the state; Springfield, Trenton and Hilo have none in either.
  // City 7 is the fifth match, hence index 4 below.
  EXPECT_EQ(numbers, (std::vector<long long>{2, 3, 4, 6, 7, 10, 11}));
  EXPECT_EQ(j["cities"][4]["name"].text,
            "Montr\xC3\xA9"
            "al");
  EXPECT_EQ(
      parseCsv(run({"cities", "--format=csv", "hilo"}).out),
      (std::vector<std::vector<std::string>>{{"city", "name", "state"}, {"9", "Hilo", "HI"}}));
  // No match gives no document at all rather than one with an empty array, so a caller has to look
  // at the exit status before parsing.
  const CliResult none = run({"cities", "--format", "json", "zzz"});
  EXPECT_EQ(none.exit, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(run({"cities", "--time"}).exit, 2);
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
