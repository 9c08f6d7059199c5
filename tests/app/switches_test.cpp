#include "app/switches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"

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

TEST(UnixSwitches, AreFoundAmongTheArgumentsUpToADoubleDash) {
  struct Case {
    std::vector<std::string> args;
    UnixSwitch found;
  } cases[] = {
      {{"talvorin"}, UnixSwitch::None},
      {{"talvorin", "--help"}, UnixSwitch::Help},
      {{"talvorin", "-h"}, UnixSwitch::Help},
      {{"talvorin", "--version"}, UnixSwitch::Version},
      {{"talvorin", "/C", "--version"}, UnixSwitch::Version},
      {{"talvorin", "--version", "--help"}, UnixSwitch::Version},
      {{"talvorin", "--", "--help"}, UnixSwitch::None},
      {{"talvorin", "/?"}, UnixSwitch::None},
      {{"talvorin", "-H"}, UnixSwitch::None},
      {{"talvorin", "--HELP"}, UnixSwitch::None},
      {{"--help"}, UnixSwitch::None},  // the program's own name
  };
  for (const Case& c : cases) EXPECT_EQ(unixSwitch(c.args), c.found) << c.args.back();
}

TEST(UnixSwitches, UsageNamesTheSwitchesTheEnvironmentTheFilesAndTheCompanion) {
  const std::string usage = programUsage("/opt/talvorin/talvorin-cli");
  for (const char* part :
       {"Usage: talvorin", "/?", "/I", "/C", "/S", "--help", "--version", "TALVORIN ",
        "TALVORIN_PRINTER", "TALVORIN.CFG", "road classes to avoid", "DEFCIT.DAT", ".DAT", ".TIM",
        ".CTY", ".GEO", ".TLV", "TALVORIN.PRN", "talvorin-cli:\n  /opt/talvorin/talvorin-cli\n"})
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  EXPECT_NE(programUsage("").find("talvorin-cli:\n  not found beside this program\n"),
            std::string::npos);
  size_t at = 0;
  for (size_t end; (end = usage.find('\n', at)) != std::string::npos; at = end + 1)
    EXPECT_LE(end - at, 80u) << usage.substr(at, end - at);
}

TEST(UnixSwitches, AnswerOnStandardOutputWithoutTheScreen) {
  // The test has no terminal: a run that tried to start the screen would end with 1.
  struct Case {
    std::vector<std::string> args;
    std::string starts;
  } cases[] = {
      {{"talvorin", "--version"}, "talvorin 1.0\n"},
      {{"talvorin", "-h"}, "Usage: talvorin"},
      {{"talvorin", "--help"}, "Usage: talvorin"},
      {{"talvorin", "/?"}, "TALVORIN PC\nCommand Line Switch Help:\n"},
  };
  for (Case& c : cases) {
    std::vector<char*> argv;
    for (std::string& a : c.args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::testing::internal::CaptureStdout();
    const int status = runProgram(int(c.args.size()), argv.data());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << c.args.back();
    EXPECT_EQ(out.rfind(c.starts, 0), 0u) << out;
  }
}

}  // namespace
}  // namespace tv
