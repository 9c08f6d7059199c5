// Printer ports: a device (status read with LPGETSTATUS), the spooler run as `lp` with
// an argument vector (no shell), or a file that each printout is appended to.
#include "output/printer.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace tv {
namespace {

// A printer that takes no byte for this long has timed out.
constexpr int kWriteTimeoutMs = 10000;

PrinterCondition openError(int err) {
  switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EBUSY:
    case EACCES:
    case EPERM:
    case ENOTDIR:
    case EROFS:
    case EISDIR:
      return PrinterCondition::Unavailable;
    default:
      return PrinterCondition::Other;
  }
}

// The printer drivers report paper out as ENOSPC; in a file it means a full disk.
PrinterCondition writeError(int err, bool device) {
  switch (err) {
    case ENOSPC:
      return device ? PrinterCondition::OutOfPaper : PrinterCondition::Fault;
    case EIO:
    case EFBIG:
    case EPIPE:
      return PrinterCondition::Fault;
    case ETIMEDOUT:
    case EAGAIN:
      return PrinterCondition::TimeOut;
    default:
      return PrinterCondition::Other;
  }
}

// The system's words for err, starting in lower case to follow a colon.
std::string words(int err) {
  std::string w = std::strerror(err);
  if (!w.empty() && w[0] >= 'A' && w[0] <= 'Z' && (w.size() < 2 || w[1] < 'A' || w[1] > 'Z'))
    w[0] = char(w[0] - 'A' + 'a');
  return w;
}

// A condition with the reason for it kept in the port.
PrinterCondition failed(PrinterPort& port, PrinterCondition c, std::string why) {
  port.reason = std::move(why);
  return c;
}

// Writes all bytes, waiting at most kWriteTimeoutMs for the descriptor to take more.
// A failure's reason goes to port.
PrinterCondition writeAll(PrinterPort& port, int fd, std::string_view bytes, bool device = false) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      const int r = ::poll(&p, 1, kWriteTimeoutMs);
      if (r == 0) return PrinterCondition::TimeOut;
      if (r < 0 && errno != EINTR) return failed(port, PrinterCondition::Other, words(errno));
      continue;
    }
    const int err = n < 0 ? errno : EIO;
    return failed(port, writeError(err, device), words(err));
  }
  return PrinterCondition::None;
}

// Paper out, off line and error as the parallel and USB printer drivers report them;
// a descriptor that is no printer (ENOTTY) reports nothing.
PrinterCondition deviceStatus(int fd) {
  int status = 0;
  if (::ioctl(fd, LPGETSTATUS, &status) != 0) return PrinterCondition::None;
  if (status & LP_POUTPA) return PrinterCondition::OutOfPaper;
  if (!(status & LP_PSELECD)) return PrinterCondition::Unavailable;
  if (!(status & LP_PERRORP)) return PrinterCondition::Fault;
  return PrinterCondition::None;
}

PrinterCondition sendToFile(PrinterPort& port, std::string_view bytes) {
  const int fd =
      ::open(port.target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return failed(port, openError(errno), words(errno));
  PrinterCondition c = writeAll(port, fd, bytes);
  if (::close(fd) != 0 && c == PrinterCondition::None)
    c = failed(port, PrinterCondition::Fault, words(errno));
  return c;
}

// The device number of the controlling terminal (field 7 of /proc/self/stat), 0 when
// there is none or it cannot be read.
dev_t controllingTerminal() {
  const int fd = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buf[1024];
  const ssize_t n = ::read(fd, buf, sizeof buf - 1);
  ::close(fd);
  if (n <= 0) return 0;
  buf[n] = 0;
  const char* p = std::strrchr(buf, ')');  // the command name may hold blanks
  char state = 0;
  int ppid = 0, pgrp = 0, session = 0;
  unsigned tty = 0;
  if (!p || std::sscanf(p + 1, " %c %d %d %d %u", &state, &ppid, &pgrp, &session, &tty) != 5)
    return 0;
  return tty == 0 ? 0 : makedev((tty >> 8) & 0xfff, (tty & 0xff) | ((tty >> 12) & 0xfff00));
}

// Whether st is the terminal this program runs in: /dev/tty, the controlling terminal
// or the terminal on one of its standard descriptors.
bool ownTerminal(const struct stat& st) {
  if (st.st_rdev == makedev(5, 0)) return true;
  const dev_t own = controllingTerminal();
  if (own != 0 && st.st_rdev == own) return true;
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat t {};
    if (::isatty(fd) && ::fstat(fd, &t) == 0 && S_ISCHR(t.st_mode) && t.st_rdev == st.st_rdev)
      return true;
  }
  return false;
}

// Why a device path may not be written, or "" when it names a printer device: it must
// be a character device, and not the program's own terminal.
std::string refusal(const std::string& path, const struct stat& st) {
  if (!S_ISCHR(st.st_mode)) return path + " is not a printer device";
  if (ownTerminal(st)) return path + " is this program's own terminal";
  return "";
}

PrinterCondition sendToDevice(PrinterPort& port, std::string_view bytes) {
  // The path as the system resolves it, so that "/dev/../" and links lead where they
  // really go; the file is checked before it is opened and again on its descriptor.
  char resolved[PATH_MAX];
  if (::realpath(port.target.c_str(), resolved) == nullptr)
    return failed(port, openError(errno), words(errno));
  struct stat before {};
  if (::stat(resolved, &before) != 0) return failed(port, openError(errno), words(errno));
  if (std::string why = refusal(port.target, before); !why.empty())
    return failed(port, PrinterCondition::Other, why);
  const int fd = ::open(resolved, O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return failed(port, openError(errno), words(errno));
  struct stat st {};
  std::string why = ::fstat(fd, &st) != 0 ? words(errno) : refusal(port.target, st);
  if (why.empty() && (st.st_dev != before.st_dev || st.st_ino != before.st_ino))
    why = port.target + " changed while it was opened";
  if (!why.empty()) {
    ::close(fd);
    return failed(port, PrinterCondition::Other, why);
  }
  PrinterCondition c = deviceStatus(fd);
  if (c == PrinterCondition::None) c = writeAll(port, fd, bytes, true);
  ::close(fd);
  return c;
}

// `lp [-d QUEUE] -o raw` reads the printout from a pipe; its own output goes to
// /dev/null so that it never writes over the screen.
PrinterCondition sendToSpooler(PrinterPort& port, std::string_view bytes) {
  const std::string& queue = port.target;
  std::vector<std::string> args{"lp"};
  if (!queue.empty()) {
    args.push_back("-d");
    args.push_back(queue);
  }
  args.push_back("-o");
  args.push_back("raw");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return failed(port, PrinterCondition::Other, words(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The spooler starts with SIGPIPE at its default even while it is ignored here.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t deflt;
  sigemptyset(&deflt);
  sigaddset(&deflt, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &deflt);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int err = ::posix_spawnp(&pid, "lp", &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(pipeFds[0]);
  if (err != 0) {
    ::close(pipeFds[1]);
    return err == ENOENT ? PrinterCondition::NoSpooler : PrinterCondition::Unavailable;
  }
  // A spooler that stops reading must not end this program with SIGPIPE.
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &old);
  PrinterCondition c = writeAll(port, pipeFds[1], bytes);
  ::close(pipeFds[1]);
  ::sigaction(SIGPIPE, &old, nullptr);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (c == PrinterCondition::None && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
    c = PrinterCondition::Fault;
  return c;
}

}  // namespace

PrinterPort printerPortFrom(std::string_view setting) {
  PrinterPort p;
  if (setting == "lp") {
    p.kind = PrinterKind::Spooler;
  } else if (setting.starts_with("lp:") && setting.size() > 3) {
    p.kind = PrinterKind::Spooler;
    p.target = std::string(setting.substr(3));
  } else if (setting.starts_with("file:") && setting.size() > 5) {
    p.target = std::string(setting.substr(5));
  } else if (setting.starts_with("/dev/")) {
    p.kind = PrinterKind::Device;
    p.target = std::string(setting);
  } else if (setting.empty()) {
    p.target = kDefaultPrintFile;
  } else {
    p.kind = PrinterKind::Invalid;
    p.target = std::string(setting);
  }
  return p;
}

PrinterPort printerFromEnvironment() {
  const char* v = std::getenv(kPrinterVariable);
  return printerPortFrom(v ? std::string_view(v) : std::string_view());
}

PrinterCondition printerSend(PrinterPort& port, std::string_view bytes) {
  port.reason.clear();
  if (port.test) return port.test(bytes);
  switch (port.kind) {
    case PrinterKind::Device:
      return sendToDevice(port, bytes);
    case PrinterKind::Spooler:
      return sendToSpooler(port, bytes);
    case PrinterKind::Invalid:
      return PrinterCondition::Unavailable;
    case PrinterKind::File:
      break;
  }
  return sendToFile(port, bytes);
}

}  // namespace tv
