/*
 * Checks in three tables how a start-up switch becomes a display letter. The first covers the
 * joined command tail, the second the three letters cut from an environment value. The last passes
 * the results of both functions to presetDisplayLetter, so a change in either shows there too.
 */
#include "app/switches.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(CommandTail, TrimsCapitalisesAndStopsAtCarriageReturn) {
  struct Case {
    std::vector<std::string> args;
    std::string tail;
  } cases[] = {
      {{"talvorin"}, ""},
      {{"talvorin", "/s"}, "/S"},
      {{"talvorin", " /s"}, "/S"},
      {{"talvorin", "   /?"}, "/?"},
      {{"talvorin", "/S", "/C"}, "/S /C"},
      {{"talvorin", "/S "}, "/S "},
      {{"talvorin", "/i\rjunk"}, "/I"},
      {{"talvorin", "", "/c"}, "/C"},
      {{"talvorin", "\xe9/x"}, "\xe9/X"},  // only a..z change
  };
  for (const Case& c : cases) EXPECT_EQ(commandTail(c.args), c.tail) << c.args.back();
}

// With a single slash the second letter is the value's own first character and the third repeats
// the first: "/S" gives S, /, S. With no slash, the first two are both the first character.
TEST(EnvironmentLetters, FollowTheSlashSearch) {
  using L = std::array<std::string, 3>;
  struct Case {
    std::string value;
    L letters;
  } cases[] = {
      {"", {"", "", ""}},
      {"/S", {"S", "/", "S"}},
      {"/x/c", {"X", "C", ""}},
      {"/X/S", {"X", "S", ""}},
      {"S", {"S", "S", ""}},
      {"/I", {"I", "/", "I"}},
      {"/", {"", "", ""}},
      {"/a/b/", {"A", "B", ""}},  // the third slash has nothing after
                                  // it
      {"/a/b/c", {"A", "B", "C"}},
  };
  for (const Case& c : cases) EXPECT_EQ(envSwitchLetters(c.value), c.letters) << c.value;
}

// The tail must be exactly "/S" or "/C": a trailing blank or a second switch presets nothing.
// After a tail such as "/I" the environment decides, and its first S or C wins, so "/C/S" gives C.
TEST(PresetDisplayLetter, CommandLineWinsThenEnvironmentLetters) {
  struct Case {
    std::vector<std::string> args;
    std::string env;
    char preset;
  } cases[] = {
      {{"t", " /s"}, "", 'S'},  {{"t", "/c"}, "", 'C'}, {{"t", "/S", "/C"}, "", 0},
      {{"t", "/S "}, "", 0},    {{"t"}, "", 0},         {{"t", "/C"}, "/S", 'C'},
      {{"t", "/s"}, "/C", 'S'}, {{"t"}, "/X/S", 'S'},   {{"t"}, "/x/s", 'S'},
      {{"t"}, "S", 'S'},        {{"t"}, "c", 'C'},      {{"t"}, "/I", 0},
      {{"t", "/I"}, "/C", 'C'}, {{"t"}, "/C/S", 'C'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(presetDisplayLetter(commandTail(c.args), envSwitchLetters(c.env)), c.preset)
        << "tail " << commandTail(c.args) << " env " << c.env;
}

}  // namespace
}  // namespace tv
