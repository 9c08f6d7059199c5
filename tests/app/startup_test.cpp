/*
 * Checks how the program starts, starts again and ends. The switch help is tested on the built
 * program in a child process, and the restart loop in this process by passing runStarts a callback
 * that throws in place of a real start. Handing over to the installer and starting anew replace
 * the running process, so those tests run inside exit tests and recognise success by an exit code
 * that the replacement chooses. A console that counts shutdowns shows who gives the terminal back,
 * and when.
 */
#include "app/startup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "app/switches.h"
#include "support/scratch_dir.h"

namespace tv {
namespace {

using testing::crlf;
using testing::ScratchDir;

// Runs a program with stdin and stderr on /dev/null, no TERM and no TALVORIN, in dir;
// returns its exit code and standard output.
std::pair<int, std::string> runWithoutTerminal(const std::vector<std::string>& args,
                                               const std::filesystem::path& dir) {
  int out[2];
  if (::pipe(out) != 0) return {-1, ""};
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 2);
    ::dup2(out[1], 1);
    ::close(out[0]);
    // 126 marks a failed change of directory and 127 below a failed exec, so neither is taken for
    // success. _exit skips the exit handlers and buffered output the child inherited from the test
    // program.
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::unsetenv("TERM");
    ::unsetenv("TALVORIN");
    // The pointers lead into the strings of args, which outlive the exec; execv needs the null
    // pointer at the end.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  char buf[512];
  // Reads to the end of the output before waiting for the child, which would otherwise block on a
  // full pipe. The end is seen only because the parent has closed its own write end.
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, n);
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code and gives -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// The child changes directory before the exec, so this path has to be absolute.
const std::string kProgram = TALVORIN_BINARY_DIR "/talvorin";

TEST(SwitchHelp, PrintsSevenLinesWithoutTerminalOrConfiguration) {
  ScratchDir empty;
  const std::string help =
      "TALVORIN PC\nCommand Line Switch Help:\n\n/? - This help screen\n"
      "/I - Sort the city datafile for display\n"
      "/C - Start Talvorin with cities in City order\n"
      "/S - Start Talvorin with cities in State order\n";
  // Blanks before /? are accepted; the next test shows that a blank after it is not.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{kProgram, "/?"}, {kProgram, "  /?"}}) {
    auto [code, text] = runWithoutTerminal(args, empty.path);
    EXPECT_EQ(code, 0) << args[1];
    EXPECT_EQ(text, help) << args[1];
  }
  EXPECT_TRUE(std::filesystem::is_empty(empty.path));
}

TEST(SwitchHelp, OtherTailsNeedATerminalAndFailCleanly) {
  ScratchDir empty;
  for (const char* tail : {"/? ", "/S", "/?/S"}) {
    auto [code, text] = runWithoutTerminal({kProgram, tail}, empty.path);
    EXPECT_NE(code, 0) << tail;
    EXPECT_EQ(text, "") << tail;
  }
}

// Counts how often the terminal is given back.
struct CountingConsole : HeadlessConsole {
  int shutdowns = 0;
  void shutdown() override { ++shutdowns; }
};

TEST(RunStarts, RestartDiscardsAllStateAndReadsTheInputsAgain) {
  CountingConsole console;
  int envReads = 0;
  StartInputs in;
  in.argv = {"talvorin", "/s"};
  in.readEnvironment = [&]() -> std::optional<std::string> {
    // The two reads differ, so the letters seen by the second start prove that the environment was
    // read again.
    return ++envReads == 1 ? "/C" : "/x/s";
  };
  int starts = 0;
  RunOutcome out = runStarts(console, in, [&](App& app, RunMemory& memory) {
    ++starts;
    EXPECT_EQ(app.tui.console, &console);
    EXPECT_EQ(app.startup.commandTail, "/S");
    EXPECT_EQ(app.startup.argv, in.argv);
    if (starts == 1) {
      EXPECT_EQ(app.startup.envLetters[0], "C");
      // From here on the first start dirties settings, network, list, search mode and screen; the
      // second start checks that each is back at its initial value.
      app.settings.dataFileName = "MAPS";
      app.settings.colorMap[1] = 1;
      app.network.n = 5;
      app.network.name.assign(6, "X");
      app.displayList.displayCount = 3;
      app.searchMode = SearchMode::Time;
      app.searchToggled = true;
      app.settings.homeCityInForce = true;
      setWidth(app.tui.screen, 40);
      printText(app.tui.screen, "old");
      memory.indexRebuilt = true;
      // Makes runStarts call this function again with a new App but the same RunMemory.
      throw RestartRequest{};
    }
    EXPECT_EQ(app.startup.envLetters[0], "X");
    EXPECT_EQ(app.startup.envLetters[1], "S");
    EXPECT_EQ(app.settings.dataFileName, "TALVORIN");
    EXPECT_EQ(app.settings.colorMap[1], 0);
    EXPECT_EQ(app.network.n, 0);
    EXPECT_TRUE(app.network.name.empty());
    EXPECT_EQ(app.displayList.displayCount, 0);
    // Covers both searchMode and searchToggled, which the first start had changed.
    EXPECT_EQ(searchModeTitle(app), "Shortest Distance");
    EXPECT_FALSE(app.settings.homeCityInForce);
    EXPECT_EQ(app.tui.screen.width, 80);
    EXPECT_EQ(rowTextTrimmed(app.tui.screen, 1), "");
    EXPECT_TRUE(memory.indexRebuilt);  // the run remembers the rebuild, not the App
    throw ProgramEnd{3};
  });
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(envReads, 2);
  EXPECT_EQ(out.exitCode, 3);
  EXPECT_EQ(out.message, "");
  EXPECT_EQ(console.shutdowns, 0);  // runProgram gives the terminal back, not runStarts
}

TEST(RunStarts, EveryWayOutGivesAnExitCodeAndMessage) {
  struct Case {
    const char* what;
    std::function<void()> act;
    int code;
    std::string message;
  } cases[] = {
      {"normal end", [] {}, 0, ""},
      {"quit", [] { throw ProgramEnd{0}; }, 0, ""},
      {"failure", [] { throw StartupFailure("no data", 2); }, 2, "no data"},
      {"other error", [] { throw std::runtime_error("disk gone"); }, 1, "disk gone"},
  };
  for (const Case& c : cases) {
    HeadlessConsole console;
    RunOutcome out =
        runStarts(console, StartInputs{{"talvorin"}, {}, "."}, [&](App&, RunMemory&) { c.act(); });
    EXPECT_EQ(out.exitCode, c.code) << c.what;
    // The message may carry more than the expected words; the check after it ties having a message
    // at all to the case.
    EXPECT_NE(out.message.find(c.message), std::string::npos) << c.what << ": " << out.message;
    EXPECT_EQ(out.message.empty(), c.message.empty()) << c.what;
  }
}

void writeProgram(const std::filesystem::path& p, const std::string& body, mode_t mode) {
  // The stream is a temporary, closed at the end of this statement, so the script is complete and
  // no longer open for writing when it is run. The chmod that follows sets the exact mode, which
  // the umask would otherwise cut down.
  std::ofstream(p, std::ios::binary) << body;
  ::chmod(p.c_str(), mode);
}

struct HandOverFixture : ::testing::Test {
  ScratchDir dir;
  CountingConsole console;
  App app;
  void SetUp() override {
    app.dir = dir.path;
    app.tui.console = &console;
  }
};

TEST_F(HandOverFixture, RunsTheInstallerFromTheWorkingDirectory) {
  writeProgram(dir.path / "INSTALL", "#!/bin/sh\nexit 7\n", 0755);
  // The installer takes the place of the calling process, here the child of the exit test. The 7
  // comes from the script and so shows that it ran.
  EXPECT_EXIT(handOverToInstaller(app), ::testing::ExitedWithCode(7), "");
}

// The installer is told which program to start again and with which arguments.
TEST_F(HandOverFixture, TellsTheInstallerThisProgramAndItsArguments) {
  const std::string out = (dir.path / "args").string();
  writeProgram(
      dir.path / "INSTALL",
      "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >'" + out + "'\nexit 7\n", 0755);
  // The first argument is not passed on; the installer gets the path of the running program file
  // instead. The argument with a blank in it must arrive as one line, not two.
  app.startup.argv = {"talvorin", "/C", "two words"};
  EXPECT_EXIT(handOverToInstaller(app), ::testing::ExitedWithCode(7), "");
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(dir.read("args"), "--program\n" + self + "\n--\n/C\ntwo words\n");
}

TEST(FindInstaller, BesideTheProgramThenInLibexecThenInTheWorkingDirectory) {
  ScratchDir root;
  const std::filesystem::path program = root.path / "bin" / "talvorin";
  const std::filesystem::path work = root.path / "work";
  std::filesystem::create_directories(root.path / "bin");
  std::filesystem::create_directories(root.path / "libexec" / "talvorin");
  std::filesystem::create_directories(work);
  // The places are filled from the last one searched to the first, so each new file must take over
  // from the one before.
  EXPECT_EQ(findInstaller(program, work), std::nullopt);
  writeProgram(work / "INSTALL", "", 0755);
  EXPECT_EQ(findInstaller(program, work), work / "INSTALL");
  writeProgram(root.path / "libexec" / "talvorin" / "INSTALL", "", 0755);
  EXPECT_EQ(findInstaller(program, work), root.path / "libexec" / "talvorin" / "INSTALL");
  writeProgram(root.path / "bin" / "INSTALL", "", 0644);  // not runnable
  EXPECT_EQ(findInstaller(program, work), root.path / "libexec" / "talvorin" / "INSTALL");
  ::chmod((root.path / "bin" / "INSTALL").c_str(), 0755);
  // The same file was passed over while its mode was 0644; being runnable is what lets it win.
  EXPECT_EQ(findInstaller(program, work), root.path / "bin" / "INSTALL");
}

TEST_F(HandOverFixture, MissingOrNotRunnableInstallerEndsTheRunWithAnError) {
  for (bool present : {false, true}) {
    if (present) writeProgram(dir.path / "INSTALL", "#!/bin/sh\nexit 7\n", 0644);
    console.shutdowns = 0;
    try {
      // Called in this process and not in an exit test, because neither case has anything to run
      // and control must come back as ProgramEnd.
      handOverToInstaller(app);
    } catch (const ProgramEnd& e) {
      EXPECT_NE(e.exitCode, 0) << present;
    }
    // The terminal is given back once even when the hand-over fails.
    EXPECT_EQ(console.shutdowns, 1) << present;
  }
}

// Run only by StartProgramAnew below, through a fresh start of this test program.
TEST(StartProgramAnewTarget, DISABLED_Reached) {
  // Leaves at once with a code of its own, before the test framework can report a result.
  std::_Exit(42);
}

TEST(StartProgramAnew, ReExecutesTheProgramFileWithTheSameArguments) {
  CountingConsole console;
  App app;
  app.tui.console = &console;
  // The filter picks the target alone, and the second switch is needed because its DISABLED_
  // prefix keeps it out of ordinary runs. The name talvorin is not the file of this test program,
  // so reaching 42 shows that the file to run is not taken from the first argument.
  app.startup.argv = {"talvorin", "--gtest_filter=StartProgramAnewTarget.DISABLED_Reached",
                      "--gtest_also_run_disabled_tests"};
  EXPECT_EXIT(startProgramAnew(app), ::testing::ExitedWithCode(42), "");
}

}  // namespace
}  // namespace tv
