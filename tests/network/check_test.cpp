/*
 * Runs checkNetwork over small network files and compares the findings it returns, in order, with
 * an expected line, city and piece of message. The case tables hold each file as a list of lines,
 * which crlf() joins and expectFindings() checks. Since the number of findings must match exactly,
 * a case also proves that its damage causes no further finding. Line numbers count from 1, so an
 * inserted line shifts those after it.
 */
#include "network/check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/network_fixtures.h"

namespace tv {
namespace {

std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// A clean four-city network; each case below changes a line or two of it.
std::vector<std::string> clean() {
  return {
      "4,3",                       // 1
      "1,Alpha,IL,2",              // 2
      "2,95,60,3,-40,7",           // 3
      "2,Beta,IN,2",               // 4
      "1,95,60,3,1005,30",         // 5
      "3,Gamma,OH,3",              // 6
      "1,-40,7,2,1005,30,4,0,12",  // 7
      "4,Delta,PA,1",              // 8
      "3,0,12",                    // 9
  };
}

// City 0 marks a finding tied to no city, such as one on the header. The line can be one past the
// end: 10 when a file of 9 lines lacks a record.
struct Expect {
  int line, city;
  const char* inMessage;
};

std::string show(const std::vector<CheckFinding>& fs) {
  std::string s;
  for (const auto& f : fs)
    s += "line " + std::to_string(f.line) + ": city " + std::to_string(f.city) + ": " + f.message +
         "\n";
  return s;
}

// Findings are matched by position, so the expected list must follow the checker's order. The size
// check comes first because the loop indexes both lists; when it fails, only this helper returns
// and the caller goes on with its next case.
void expectFindings(const std::string& file, const std::vector<Expect>& expected) {
  auto found = checkNetwork(file);
  ASSERT_EQ(found.size(), expected.size()) << show(found);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(found[i].line, expected[i].line) << show(found);
    EXPECT_EQ(found[i].city, expected[i].city) << show(found);
    EXPECT_NE(found[i].message.find(expected[i].inMessage), std::string::npos) << show(found);
  }
}

TEST(CheckNetwork, Findings) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<Expect> expected;
  };
  // Takes line numbers from 1 to 9, which index the vector directly after subtracting 1. It
  // replaces whole lines and never adds one, so cases with an extra line build their text in a
  // lambda.
  auto with = [](std::vector<std::pair<int, std::string>> changes) {
    auto l = clean();
    for (auto& [line, text] : changes) l[size_t(line - 1)] = text;
    return l;
  };
  const std::vector<Case> cases = {
      {"clean", clean(), {}},
      {"header on two lines",
       [] {
         auto l = clean();
         l[0] = "4";
         l.insert(l.begin() + 1, "3");
         return l;
       }(),
       {}},
      {"quoted name with a comma", with({{2, "1,\"Alpha, Town\",IL,2"}}), {}},
      {"numbering", with({{4, "5,Beta,IN,2"}}), {{4, 2, "carries the number 5"}}},
      {"count above the capacity", with({{1, "4,2"}}), {{6, 3, "above the capacity 2"}}},
      {"capacity above the largest count",
       with({{1, "4,5"}}),
       {{1, 0, "larger than the largest count 3"}}},
      {"negative count",
       with({{8, "4,Delta,PA,-1"}, {9, "2,Extra,IL,0"}}),
       {{7, 3, "city 4 is deleted"}, {8, 4, "negative"}, {9, 0, "text after the last city"}}},
      {"neighbour out of range",
       with({{9, "9,0,12"}}),
       {{7, 3, "one-way: city 4"}, {9, 4, "not a city number 1..4"}}},
      {"one-way road",
       with({{1, "4,2"}, {6, "3,Gamma,OH,2"}, {7, "1,-40,7,2,1005,30"}}),
       {{9, 4, "one-way: city 3 has no connection back"}}},
      {"directions disagree",
       with({{9, "3,0,15"}}),
       {{7, 3, "disagree: route code 0, 12 miles here; route code 0, 15 miles from city 4"}}},
      {"route codes disagree", with({{9, "3,-95,12"}}), {{7, 3, "disagree"}}},
      {"self-loop", with({{8, "4,Delta,PA,2"}, {9, "3,0,12,4,0,5"}}), {{9, 4, "itself"}}},
      {"duplicate", with({{8, "4,Delta,PA,2"}, {9, "3,0,12,3,0,12"}}), {{9, 4, "more than once"}}},
      {"zero miles",
       with({{7, "1,-40,7,2,1005,30,4,0,0"}, {9, "3,0,0"}}),
       {{7, 3, "zero or negative miles (0)"}, {9, 4, "zero or negative miles (0)"}}},
      {"negative miles",
       with({{7, "1,-40,7,2,1005,30,4,0,-3"}, {9, "3,0,-3"}}),
       {{7, 3, "negative miles (-3)"}, {9, 4, "negative miles (-3)"}}},
      {"miles of 9999",
       with({{7, "1,-40,7,2,1005,30,4,0,9999"}, {9, "3,0,9999"}}),
       {{7, 3, "9999 miles"}, {9, 4, "9999 miles"}}},
      {"route codes of no class",
       with({{3, "2,1000,60,3,-40,7"},
             {5, "1,1000,60,3,2000,30"},
             {7, "1,-40,7,2,2000,30,4,4000,12"},
             {9, "3,4000,12"}}),
       {{3, 1, "1000 belongs to no route class"},
        {5, 2, "1000 belongs to no route class"},
        {5, 2, "2000 belongs"},
        {7, 3, "2000 belongs"},
        {7, 3, "4000 belongs"},
        {9, 4, "4000 belongs"}}},
      {"route code 3000",
       with({{9, "3,3000,12"}, {7, "1,-40,7,2,1005,30,4,3000,12"}}),
       {{7, 3, "3000 belongs"}, {9, 4, "3000 belongs"}}},
      {"entry text over 21 characters",
       with({{2, "1,Alphabetical Township,IL,2"}}),
       {{2, 1, "\"Alphabetical Township, IL\" is longer than 21"}}},
      {"entry text of exactly 21 characters", with({{2, "1,Alphabetical Town,IL,2"}}), {}},
      {"unquoted comma in a name", with({{2, "1,Alpha, Town,IL,2"}}), {{2, 1, "contains a comma"}}},
      {"wrong number of connection values",
       with({{3, "2,95,60,3,-40,7,4,1"}}),
       {{3, 1, "needs 6 values (neighbour, route code, miles); found 8"}}},
      {"not a number", with({{9, "3,0,x"}}), {{9, 4, "the miles \"x\" is not a whole number"}}},
      {"value outside 16 bits", with({{9, "3,0,40000"}}), {{9, 4, "outside -32768..32767"}}},
      {"header not two numbers", with({{1, "4,3,1"}}), {{1, 0, "found 3 items"}}},
      {"negative header", with({{1, "-4,3"}}), {{1, 0, "must not be negative"}}},
      {"empty line between records",
       [] {
         auto l = clean();
         l.insert(l.begin() + 3, "");
         return l;
       }(),
       {{4, 2, "empty line"}}},
      {"file ends early", with({{1, "5,3"}}), {{10, 5, "ends after 4 city records"}}},
      {"text after the last record",
       [] {
         auto l = clean();
         l.push_back("5,Echo,IL,0");
         return l;
       }(),
       {{10, 0, "text after the last city record"}}},
      {"unclosed quote",
       with({{8, "4,\"Delta,PA,1"}}),
       {{8, 4, "not closed"},
        {8, 4, "expected the record of city 4"},
        {9, 4, "expected the record of city 4"},
        {10, 4, "ends after 3 city records"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectFindings(crlf(c.lines), c.expected);
  }
}

TEST(CheckNetwork, LineLayoutTheSorterReliesOn) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<Expect> expected;
  };
  const std::vector<Case> cases = {
      {"connections after the count on the record line",
       {"2,1", "1,A,IL,1,2,95,60", "2,B,IL,1,1,95,60"},
       {}},
      {"a connection line after a deleted city",
       {"3,1", "1,A,IL,1", "3,95,60", "2,B,IL,0", "3,95,60", "3,C,IL,1", "1,95,60"},
       {{5, 2, "follows a deleted city"}}},
      {"a record without its connection line",
       {"3,1", "1,A,IL,1", "3,95,60", "2,B,IL,1", "3,C,IL,1", "1,95,60"},
       {{4, 2, "no connection line follows"}}},
      {"connections split over two lines",
       {"2,2", "1,A,IL,2", "2,95,60", "2,-1,5", "2,B,IL,2", "1,95,60,1,-1,5"},
       {{3, 1, "found 3"}, {4, 2, "expected the record of city 2"}, {6, 2, "more than once"}}},
      {"the four fields split over two lines",
       {"2,1", "1,A", "IL,1", "2,95,60", "2,B,IL,1", "1,95,60"},
       {{2, 1, "expected the record of city 1"},
        {3, 1, "expected the record of city 1"},
        {4, 1, "expected the record of city 1"},
        {5, 1, "carries the number 2"},
        {6, 1, "connected to itself"},
        {7, 2, "ends after 1 city records"}}},
      {"the last connection line missing",
       {"2,1", "1,A,IL,1", "2,95,60", "2,B,IL,1"},
       {{4, 2, "ends before the connection line"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectFindings(crlf(c.lines), c.expected);
  }
  // Lines ended by LF alone read as well.
  std::string lf;
  for (const auto& l : clean()) lf += l + "\n";
  expectFindings(lf, {});
}

TEST(CheckNetwork, CitiesWithNoRoadToTheRest) {
  // Cities 1 to 3 form the largest group, 4 and 5 the other. The finding comes once for each city
  // of the smaller group, at its record line.
  expectFindings(
      crlf({"5,2", "1,A,IL,2", "2,95,60,3,95,60", "2,B,IL,2", "1,95,60,3,95,60", "3,C,IL,2",
            "1,95,60,2,95,60", "4,D,IL,1", "5,95,60", "5,E,IL,1", "4,95,60"}),
      {{8, 4, "its group of 2 cities is cut off from the largest group of 3"},
       {10, 5, "its group of 2 cities"}});
}

// The one parse also answers whether the file loads: a capacity left empty at the very
// end of the file is an item past its end for the reader.
TEST(CheckNetwork, AFileThatDoesNotLoadIsAFinding) {
  expectFindings("0,", {{1, 0, "the file does not load: network file: Input past end of file"}});
  expectFindings("0 ,  ", {{1, 0, "does not load"}});
  // With a line end after the comma the empty capacity can be read as an item, so the same header
  // gives no finding.
  expectFindings("0,\r\n", {});
}

TEST(CheckNetwork, GeneratedNetworksAreClean) {
  // Deleted cities are mixed in because they have no connection line, which the line layout check
  // must accept.
  auto g = fixtures::generateNetwork({.cities = 2000, .seed = 11, .deletedEvery = 37});
  auto found = checkNetwork(g.dat);
  // Only entries that the generator makes too long for the lists could appear; its
  // names are short, so nothing at all.
  EXPECT_TRUE(found.empty()) << show(found);
}

}  // namespace
}  // namespace tv
