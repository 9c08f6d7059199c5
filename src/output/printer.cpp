// Printer ports: a device (status read with LPGETSTATUS), the spooler run as `lp` with
// an argument vector (no shell), or a file that each printout is appended to.
#include "output/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

// Writes all bytes, waiting at most kWriteTimeoutMs for the descriptor to take more.
PrinterCondition writeAll(int fd, std::string_view bytes, bool device = false) {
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
      if (r < 0 && errno != EINTR) return PrinterCondition::Other;
      continue;
    }
    return writeError(n < 0 ? errno : EIO, device);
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

PrinterCondition sendToFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return openError(errno);
  PrinterCondition c = writeAll(fd, bytes);
  if (::close(fd) != 0 && c == PrinterCondition::None) c = PrinterCondition::Fault;
  return c;
}

PrinterCondition sendToDevice(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return openError(errno);
  PrinterCondition c = deviceStatus(fd);
  if (c == PrinterCondition::None) c = writeAll(fd, bytes, true);
  ::close(fd);
  return c;
}

// `lp [-d QUEUE] -o raw` reads the printout from a pipe; its own output goes to
// /dev/null so that it never writes over the screen.
PrinterCondition sendToSpooler(const std::string& queue, std::string_view bytes) {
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
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return PrinterCondition::Other;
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
    return PrinterCondition::Unavailable;
  }
  // A spooler that stops reading must not end this program with SIGPIPE.
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &old);
  PrinterCondition c = writeAll(pipeFds[1], bytes);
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
  if (port.test) return port.test(bytes);
  switch (port.kind) {
    case PrinterKind::Device:
      return sendToDevice(port.target, bytes);
    case PrinterKind::Spooler:
      return sendToSpooler(port.target, bytes);
    case PrinterKind::Invalid:
      return PrinterCondition::Unavailable;
    case PrinterKind::File:
      break;
  }
  return sendToFile(port.target, bytes);
}

}  // namespace tv
