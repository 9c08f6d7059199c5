// Printer ports: the TALVORIN_PRINTER forms, a file that printouts accumulate in, a
// device, and the spooler run with an argument vector.
#include "output/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/scratch_dir.h"

namespace tv {
namespace {

using testing::ScratchDir;

// Matching is exact and case counts, so "LP" is Invalid although "lp" is a spooler. A valid form
// with a colon keeps only what follows it as target, a device keeps its full path, and an Invalid
// port keeps the whole setting.
TEST(PrinterPort, SettingForms) {
  struct Case {
    const char* setting;
    PrinterKind kind;
    const char* target;
  };
  const Case cases[] = {
      {"lp", PrinterKind::Spooler, ""},
      {"lp:office", PrinterKind::Spooler, "office"},
      {"file:/tmp/out.prn", PrinterKind::File, "/tmp/out.prn"},
      {"/dev/usb/lp0", PrinterKind::Device, "/dev/usb/lp0"},
      {"", PrinterKind::File, "TALVORIN.PRN"},
      // None of the forms: a printer failure rather than a silent print to a file.
      {"lp:", PrinterKind::Invalid, "lp:"},
      {"file:", PrinterKind::Invalid, "file:"},
      {"printer", PrinterKind::Invalid, "printer"},
      {"LP", PrinterKind::Invalid, "LP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    const PrinterPort p = printerPortFrom(c.setting);
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.target, c.target);
  }
}

TEST(PrinterPort, AFileCollectsPrintoutsLikePaper) {
  ScratchDir dir;
  PrinterPort p = printerPortFrom("file:" + (dir.path / "OUT.PRN").string());
  EXPECT_EQ(printerSend(p, "one\r\n"), PrinterCondition::None);
  // The second send must append; opening the file with truncation would leave only "two\r\n".
  EXPECT_EQ(printerSend(p, "two\r\n"), PrinterCondition::None);
  EXPECT_EQ(dir.read("OUT.PRN"), "one\r\ntwo\r\n");
}

TEST(PrinterPort, UnreachablePrintersAreUnavailable) {
  ScratchDir dir;
  // Three different causes give one condition: a file in a directory that nothing here creates, a
  // device path with no device behind it, and text that parses as Invalid.
  for (const std::string& setting : {"file:" + (dir.path / "no" / "OUT.PRN").string(),
                                     std::string("/dev/no-such-printer"), std::string("printer")}) {
    SCOPED_TRACE(setting);
    PrinterPort p = printerPortFrom(setting);
    EXPECT_EQ(printerSend(p, "x"), PrinterCondition::Unavailable);
  }
}

TEST(PrinterPort, DeviceAndFileWriteResults) {
  struct Case {
    const char* setting;
    PrinterCondition condition;
  };
  // /dev/full opens normally and fails writes with ENOSPC, so the last two cases differ only in
  // the port's kind, which decides what that error means.
  const Case cases[] = {
      {"/dev/null", PrinterCondition::None},        // no printer status: the bytes go out
      {"/dev/full", PrinterCondition::OutOfPaper},  // ENOSPC from a printer driver
      {"file:/dev/full", PrinterCondition::Fault},  // ENOSPC in a file: a full disk
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    PrinterPort p = printerPortFrom(c.setting);
    EXPECT_EQ(printerSend(p, "x\r\n\x0c\r\n"), c.condition);
  }
}

// Failures the printer messages have no words for come back as Other with the reason;
// a device path that is not a character device is refused before a byte is written.
TEST(PrinterPort, FailuresInWordsAndRefusedDevicePaths) {
  ScratchDir dir;
  ::symlink("loop", (dir.path / "loop").c_str());
  dir.write("notes.txt", "my notes\n");
  const std::string notes = "/dev/.." + (dir.path / "notes.txt").string();
  struct Case {
    std::string setting;
    std::string reason;
  };
  const Case cases[] = {
      {"file:" + (dir.path / "loop").string(), "too many levels of symbolic links"},
      {"file:" + (dir.path / std::string(5000, 'a')).string(), "file name too long"},
      {notes, notes + " is not a printer device"},
      {"/dev/.." + dir.path.string(), "/dev/.." + dir.path.string() + " is not a printer device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting.substr(0, 80));
    PrinterPort p = printerPortFrom(c.setting);
    EXPECT_EQ(printerSend(p, "x\r\n"), PrinterCondition::Other);
    EXPECT_EQ(p.reason, c.reason);
  }
  EXPECT_EQ(dir.read("notes.txt"), "my notes\n");
}

// The program's own terminal is no printer: a child whose controlling terminal is a
// new pseudo-terminal is refused both its path and /dev/tty.
TEST(PrinterPort, TheOwnTerminalIsRefused) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slave = ::ptsname(master);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::setsid();
    const int fd = ::open(slave.c_str(), O_RDWR);  // becomes the controlling terminal
    int bad = fd < 0 ? 10 : 0;
    for (const std::string& path : {slave, std::string("/dev/tty")}) {
      PrinterPort p = printerPortFrom(path);
      if (printerSend(p, "x") != PrinterCondition::Other ||
          p.reason != path + " is this program's own terminal")
        ++bad;
    }
    ::_exit(bad);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A stand-in `lp` first on PATH that records its arguments and what it read.
struct FakeSpooler {
  ScratchDir dir;
  // Member initialisers run before the constructor body, so this holds the PATH from before the
  // body replaces it.
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  explicit FakeSpooler(int exitCode) {
    const std::string d = dir.path.string();
    // printf ends each argument with a bar to show where one stops and the next begins. The script
    // calls /bin/cat by full path because PATH holds nothing but the scratch directory while it
    // runs.
    dir.write("lp", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + d + "/args'\n/bin/cat > '" + d +
                        "/input'\nexit " + std::to_string(exitCode) + "\n");
    ::chmod((dir.path / "lp").c_str(), 0755);
    ::setenv("PATH", dir.path.c_str(), 1);
  }
  ~FakeSpooler() { ::setenv("PATH", oldPath.c_str(), 1); }
};

TEST(PrinterPort, SpoolerGetsTheQueueAsOneArgument) {
  FakeSpooler lp(0);
  // A shell would split this at the semicolon and blanks; the recorded arguments show it arriving
  // whole after -d.
  PrinterPort p = printerPortFrom("lp:office; rm -rf x");
  EXPECT_EQ(printerSend(p, "page\r\n"), PrinterCondition::None);
  EXPECT_EQ(lp.dir.read("args"), "-d|office; rm -rf x|-o|raw|");
  EXPECT_EQ(lp.dir.read("input"), "page\r\n");

  PrinterPort q = printerPortFrom("lp");
  EXPECT_EQ(printerSend(q, "page\r\n"), PrinterCondition::None);
  // The script's > overwrites args, so this shows the second run alone: with no queue there is no
  // -d.
  EXPECT_EQ(lp.dir.read("args"), "-o|raw|");
}

TEST(PrinterPort, SpoolerFailures) {
  {
    FakeSpooler lp(1);
    PrinterPort p = printerPortFrom("lp");
    EXPECT_EQ(printerSend(p, "page\r\n"), PrinterCondition::Fault);
  }
  ScratchDir empty;
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", empty.path.c_str(), 1);
  // No lp command at all: said as such, not as a printer off line.
  PrinterPort p = printerPortFrom("lp");
  EXPECT_EQ(printerSend(p, "page\r\n"), PrinterCondition::NoSpooler);
  ::setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
}  // namespace tv
