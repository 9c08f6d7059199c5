// A preloaded library that makes one system call on the path of a file write fail:
// the Nth of the calls below, counted from the start of the process (or from the last
// tvFaultArm), fails with the chosen errno. Counted are the calls that create, fill,
// flush, link or rename a file written by the program: mkstemp and friends, open with
// write or create flags, open of a folder (its fsync follows), and write, fchmod,
// fsync, fdatasync and close on descriptors those calls gave. Reads and removals are
// never counted.
//
// Set from the environment at start: TALVORIN_FAULT_AT=N, TALVORIN_FAULT_ERRNO=E
// (default ENOSPC), TALVORIN_FAULT_UNLINK=1 (only unlink and unlinkat are counted, and
// nothing else), TALVORIN_FAULT_KILL=1 (the Nth call does not fail: the process is
// killed there, as by kill -9, before the call is made), TALVORIN_FAULT_LOG=FILE (one line "N call"
// is appended when the fault fires; a folder's open and fsync are named "open(folder)" and
// "fsync(folder)"). A test that has the library preloaded in its own process arms it with
// tvFaultArm, found with dlsym.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

constexpr int kFds = 4096;
std::atomic<long> counted{0};
std::atomic<long> failAt{0};  // 0: never
std::atomic<int> failErrno{ENOSPC};
std::atomic<long> firedAt{0};
std::atomic<bool> killThere{false};
std::atomic<bool> unlinksOnly{false};
std::atomic<unsigned char> tracked[kFds];  // 1: a written file, 2: a folder
char logPath[512];

void loadSettings() {
  static std::atomic<bool> done{false};
  if (done.exchange(true)) return;
  if (const char* at = getenv("TALVORIN_FAULT_AT")) failAt = atol(at);
  if (const char* e = getenv("TALVORIN_FAULT_ERRNO")) failErrno = atoi(e);
  if (const char* log = getenv("TALVORIN_FAULT_LOG")) snprintf(logPath, sizeof logPath, "%s", log);
  if (const char* k = getenv("TALVORIN_FAULT_KILL")) killThere = k[0] == '1';
  if (const char* u = getenv("TALVORIN_FAULT_UNLINK")) unlinksOnly = u[0] == '1';
}

template <class F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool failCounted(const char* call);

// Counts one call of the write path; true when it is the one to fail (errno is then
// set).
bool failHere(const char* call) {
  loadSettings();
  if (unlinksOnly) return false;
  return failCounted(call);
}

// Counts one removal, when only removals are counted.
bool failRemoval(const char* call) {
  loadSettings();
  return unlinksOnly && failCounted(call);
}

bool failCounted(const char* call) {
  const long n = ++counted;
  if (n != failAt.load()) return false;
  firedAt = n;
  if (logPath[0]) {
    static auto openReal = real<int (*)(const char*, int, ...)>("open");
    static auto writeReal = real<ssize_t (*)(int, const void*, size_t)>("write");
    static auto closeReal = real<int (*)(int)>("close");
    const int fd = openReal(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
      char line[128];
      const int len = snprintf(line, sizeof line, "%ld %s\n", n, call);
      if (writeReal(fd, line, size_t(len)) < 0) {
      }
      closeReal(fd);
    }
  }
  if (killThere) raise(SIGKILL);
  errno = failErrno.load();
  return true;
}

bool isTracked(int fd) {
  return fd >= 0 && fd < kFds && tracked[fd].load() != 0;
}
void track(int fd, unsigned char kind) {
  if (fd >= 0 && fd < kFds) tracked[fd] = kind;
}

bool writeFlags(int flags) {
  return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0 || (flags & O_DIRECTORY) != 0;
}
unsigned char kindOf(int flags) {
  return (flags & O_DIRECTORY) && !(flags & (O_WRONLY | O_RDWR | O_CREAT)) ? 2 : 1;
}

template <class Open, class... A>
int countedOpen(const char* call, Open open, int flags, mode_t mode, A... pathArgs) {
  if (!writeFlags(flags)) return open(pathArgs..., flags, mode);
  if (failHere(kindOf(flags) == 2 ? "open(folder)" : call)) return -1;
  const int fd = open(pathArgs..., flags, mode);
  track(fd, kindOf(flags));
  return fd;
}

mode_t modeArg(int flags, va_list ap) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(ap, int)) : 0;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void tvFaultArm(long n, int err) {
  loadSettings();
  counted = 0;
  firedAt = 0;
  failErrno = err;
  failAt = n;
}
__attribute__((visibility("default"))) long tvFaultFired() {
  return firedAt.load();
}
__attribute__((visibility("default"))) long tvFaultCount() {
  return counted.load();
}

int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = modeArg(flags, ap);
  va_end(ap);
  static auto r = real<int (*)(const char*, int, ...)>("open");
  return countedOpen("open", r, flags, mode, path);
}
int open64(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = modeArg(flags, ap);
  va_end(ap);
  static auto r = real<int (*)(const char*, int, ...)>("open64");
  return countedOpen("open", r, flags, mode, path);
}
int openat(int dir, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = modeArg(flags, ap);
  va_end(ap);
  static auto r = real<int (*)(int, const char*, int, ...)>("openat");
  return countedOpen("openat", r, flags, mode, dir, path);
}
int openat64(int dir, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = modeArg(flags, ap);
  va_end(ap);
  static auto r = real<int (*)(int, const char*, int, ...)>("openat64");
  return countedOpen("openat", r, flags, mode, dir, path);
}
int creat(const char* path, mode_t mode) {
  return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

int mkstemp(char* tmpl) {
  if (failHere("mkstemp")) return -1;
  static auto r = real<int (*)(char*)>("mkstemp");
  const int fd = r(tmpl);
  track(fd, 1);
  return fd;
}
int mkostemp(char* tmpl, int flags) {
  if (failHere("mkostemp")) return -1;
  static auto r = real<int (*)(char*, int)>("mkostemp");
  const int fd = r(tmpl, flags);
  track(fd, 1);
  return fd;
}
int mkstemp64(char* tmpl) {
  return mkstemp(tmpl);
}
int mkostemp64(char* tmpl, int flags) {
  return mkostemp(tmpl, flags);
}

ssize_t write(int fd, const void* buf, size_t n) {
  static auto r = real<ssize_t (*)(int, const void*, size_t)>("write");
  if (isTracked(fd) && failHere("write")) return -1;
  return r(fd, buf, n);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  static auto r = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  if (isTracked(fd) && failHere("pwrite")) return -1;
  return r(fd, buf, n, at);
}
int fchmod(int fd, mode_t mode) {
  static auto r = real<int (*)(int, mode_t)>("fchmod");
  if (isTracked(fd) && failHere("fchmod")) return -1;
  return r(fd, mode);
}
int fsync(int fd) {
  static auto r = real<int (*)(int)>("fsync");
  if (isTracked(fd) && failHere(tracked[fd].load() == 2 ? "fsync(folder)" : "fsync")) return -1;
  return r(fd);
}
int fdatasync(int fd) {
  static auto r = real<int (*)(int)>("fdatasync");
  if (isTracked(fd) && failHere("fdatasync")) return -1;
  return r(fd);
}
// A failed close has still closed the descriptor, as on Linux.
int close(int fd) {
  static auto r = real<int (*)(int)>("close");
  const bool fileWrite = fd >= 0 && fd < kFds && tracked[fd].load() == 1;
  if (fd >= 0 && fd < kFds) tracked[fd] = 0;
  if (fileWrite && failHere("close")) {
    r(fd);
    errno = failErrno.load();
    return -1;
  }
  return r(fd);
}
int rename(const char* from, const char* to) {
  static auto r = real<int (*)(const char*, const char*)>("rename");
  if (failHere("rename")) return -1;
  return r(from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
  static auto r = real<int (*)(int, const char*, int, const char*)>("renameat");
  if (failHere("renameat")) return -1;
  return r(fromDir, from, toDir, to);
}
int unlink(const char* path) {
  static auto r = real<int (*)(const char*)>("unlink");
  if (failRemoval("unlink")) return -1;
  return r(path);
}
int unlinkat(int dir, const char* path, int flags) {
  static auto r = real<int (*)(int, const char*, int)>("unlinkat");
  if (failRemoval("unlinkat")) return -1;
  return r(dir, path, flags);
}
int link(const char* from, const char* to) {
  static auto r = real<int (*)(const char*, const char*)>("link");
  if (failHere("link")) return -1;
  return r(from, to);
}
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  static auto r = real<int (*)(int, const char*, int, const char*, int)>("linkat");
  if (failHere("linkat")) return -1;
  return r(fromDir, from, toDir, to, flags);
}

}  // extern "C"
