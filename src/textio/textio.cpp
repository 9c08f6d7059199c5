#include "textio/textio.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>
#include <vector>

namespace tv {

namespace {

// A line ends with CR LF; a lone LF ends it too, so files edited on Linux read alike.
bool isLineEnd(char c) {
  return c == '\r' || c == '\n';
}

void skipBlanks(ItemReader& r) {
  while (r.pos < r.data.size() && r.data[r.pos] == ' ') ++r.pos;
}

void consumeLineEnd(ItemReader& r) {
  if (r.pos < r.data.size() && r.data[r.pos] == '\r') {
    ++r.pos;
    if (r.pos < r.data.size() && r.data[r.pos] == '\n') ++r.pos;
  } else if (r.pos < r.data.size() && r.data[r.pos] == '\n') {
    ++r.pos;
  }
}

// After an item: blanks, then one comma or one line end.
void finishItem(ItemReader& r) {
  skipBlanks(r);
  if (r.pos >= r.data.size()) return;
  if (r.data[r.pos] == ',')
    ++r.pos;
  else if (isLineEnd(r.data[r.pos]))
    consumeLineEnd(r);
}

void startItem(ItemReader& r) {
  skipBlanks(r);
  if (r.pos >= r.data.size()) throw ReadError(kPastEnd);
}

// The numeric item's text: up to a blank, a comma or a line end.
std::string_view numericText(ItemReader& r) {
  startItem(r);
  size_t b = r.pos;
  while (r.pos < r.data.size()) {
    char c = r.data[r.pos];
    if (c == ' ' || c == ',' || isLineEnd(c)) break;
    ++r.pos;
  }
  std::string_view text(r.data.data() + b, r.pos - b);
  finishItem(r);
  return text;
}

// Parses a number as the item reader accepts it: optional sign, digits, optional point
// and digits, optional exponent. An empty text is 0.
bool parseNumber(std::string_view t, double& out) {
  if (t.empty()) {
    out = 0;
    return true;
  }
  bool neg = false;
  if (t[0] == '+' || t[0] == '-') {
    neg = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty() || t[0] == '+' || t[0] == '-') return false;
  double v = 0;
  auto res = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != t.data() + t.size()) {
    if (res.ec == std::errc::result_out_of_range && res.ptr == t.data() + t.size()) {
      v = std::numeric_limits<double>::infinity();
    } else {
      return false;
    }
  }
  out = neg ? -v : v;
  return true;
}

}  // namespace

bool readFileBytes(const std::filesystem::path& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  out.clear();
  // A plain file is read straight into the string, one byte more than it holds so that
  // the read which finds the end needs no larger buffer (growing it would copy it all
  // once more); anything else through a buffer, as much as it gives.
  const bool plain = S_ISREG(st.st_mode);
  size_t done = 0;
  char buf[65536];
  if (plain) out.resize(size_t(st.st_size) + 1);
  for (;;) {
    if (plain && done == out.size()) out.resize(done * 2);  // the file grew meanwhile
    char* to = plain ? out.data() + done : buf;
    const size_t room = plain ? out.size() - done : sizeof buf;
    ssize_t n = ::read(fd, to, room);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    if (plain)
      done += size_t(n);
    else
      out.append(buf, size_t(n));
  }
  ::close(fd);
  if (plain) out.resize(done);
  return true;
}

ItemReader openItemReader(const std::filesystem::path& path) {
  ItemReader r;
  if (!readFileBytes(path, r.data)) throw ReadError("File not found");
  return r;
}

ItemReader itemReaderFromBytes(std::string bytes) {
  ItemReader r;
  r.data = std::move(bytes);
  return r;
}

int16_t readInteger(ItemReader& r) {
  std::string_view t = numericText(r);
  // Fast path for plain digits, the common case in the network files.
  bool neg = false;
  size_t i = 0;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    neg = t[0] == '-';
    i = 1;
  }
  if (i < t.size() && t.size() - i <= 6) {
    long v = 0;
    size_t j = i;
    for (; j < t.size() && t[j] >= '0' && t[j] <= '9'; ++j) v = v * 10 + (t[j] - '0');
    if (j == t.size()) {
      if (neg) v = -v;
      if (v < -32768 || v > 32767) throw ReadError("Overflow");
      return int16_t(v);
    }
  }
  double d = 0;
  if (!parseNumber(t, d)) throw ReadError("Type mismatch");
  if (!std::isfinite(d)) throw ReadError("Overflow");
  double rounded = std::nearbyint(d);
  if (rounded < -32768 || rounded > 32767) throw ReadError("Overflow");
  return int16_t(rounded);
}

float readDecimal(ItemReader& r) {
  std::string_view t = numericText(r);
  double d = 0;
  if (!parseNumber(t, d)) throw ReadError("Type mismatch");
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    throw ReadError("Overflow");
  return float(d);
}

double readDouble(ItemReader& r) {
  std::string_view t = numericText(r);
  double d = 0;
  if (!parseNumber(t, d)) throw ReadError("Type mismatch");
  if (!std::isfinite(d)) throw ReadError("Overflow");
  return d;
}

std::string readText(ItemReader& r) {
  startItem(r);
  std::string out;
  const std::string& s = r.data;
  if (s[r.pos] == '"') {
    size_t b = ++r.pos;
    while (r.pos < s.size() && s[r.pos] != '"') ++r.pos;
    out.assign(s, b, r.pos - b);
    if (r.pos < s.size()) ++r.pos;  // the closing quote
  } else {
    size_t b = r.pos;
    while (r.pos < s.size() && s[r.pos] != ',' && !isLineEnd(s[r.pos])) ++r.pos;
    out.assign(s, b, r.pos - b);
    while (!out.empty() && out.back() == ' ') out.pop_back();
  }
  finishItem(r);
  return out;
}

std::string readLine(ItemReader& r) {
  if (r.pos >= r.data.size()) throw ReadError(kPastEnd);
  size_t b = r.pos;
  while (r.pos < r.data.size() && !isLineEnd(r.data[r.pos])) ++r.pos;
  std::string out(r.data, b, r.pos - b);
  consumeLineEnd(r);
  return out;
}

bool atEnd(const ItemReader& r) {
  return r.pos >= r.data.size();
}

std::string numberString(long long v) {
  std::string digits = std::to_string(v < 0 ? -(unsigned long long)v : (unsigned long long)v);
  return (v < 0 ? "-" : " ") + digits;
}

std::string numberImage(long long v) {
  return numberString(v) + " ";
}

namespace {

// The shortest decimal form of at most seven significant digits, without a leading zero
// before the point. With stored set, a value whose seven-digit form would read back as
// another single-precision value is written with as many digits as it needs instead.
std::string decimalString(float v, bool stored) {
  if (v == 0) return " 0";
  float mag = std::fabs(v);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7g", double(mag));
  if (stored) {
    float back = 0;
    auto res = std::from_chars(buf, buf + std::strlen(buf), back);
    if (res.ec != std::errc() || back != mag) {
      auto end = std::to_chars(buf, buf + sizeof buf - 1, mag).ptr;
      *end = '\0';
    }
  }
  std::string t = buf;
  // Exponent forms come out as 1e-05; keep them, the reader takes them back unchanged.
  if (t.size() > 1 && t[0] == '0' && t[1] == '.') t.erase(0, 1);
  return (v < 0 ? "-" : " ") + t;
}

}  // namespace

std::string numberString(float v) {
  return decimalString(v, false);
}

std::string numberImage(float v) {
  return numberString(v) + " ";
}

std::string storedImage(float v) {
  return decimalString(v, true) + " ";
}

char upperCase(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

std::string upperCase(std::string text) {
  for (char& c : text) c = upperCase(c);
  return text;
}

long long roundHalfEven(double v) {
  // Values from hand-edited files can be far beyond 64 bits (a mileage rate of 1e30);
  // the conversion saturates instead of being undefined.
  constexpr double kLimit = 9223372036854775807.0;  // 2^63
  const double r = std::nearbyint(v);
  if (std::isnan(r)) return 0;
  if (r >= kLimit) return std::numeric_limits<long long>::max();
  if (r <= -kLimit) return std::numeric_limits<long long>::min();
  return static_cast<long long>(r);
}

std::string formatPicture(std::string_view picture, std::initializer_list<double> values) {
  std::string out;
  auto value = values.begin();
  size_t i = 0;
  while (i < picture.size() && value != values.end()) {
    char c = picture[i];
    if (c != '#') {
      out += c;
      ++i;
      continue;
    }
    int whole = 0, decimals = 0;
    bool point = false;
    while (i < picture.size()) {
      if (picture[i] == '#') {
        (point ? decimals : whole)++;
      } else if (picture[i] == '.' && !point && i + 1 < picture.size() && picture[i + 1] == '#') {
        point = true;
      } else {
        break;
      }
      ++i;
    }
    double v = *value++;
    double scale = std::pow(10.0, decimals);
    if (!(std::fabs(v * scale) < 1e18)) {
      // Too large for whole-number digits (or not a number): printed as it is, marked.
      char buf[400];
      std::snprintf(buf, sizeof buf, "%%%.*f", decimals, v);
      out += buf;
      continue;
    }
    long long scaled = roundHalfEven(v * scale);
    bool neg = scaled < 0;
    unsigned long long mag = neg ? -(unsigned long long)scaled : (unsigned long long)scaled;
    unsigned long long p = 1;
    for (int d = 0; d < decimals; ++d) p *= 10;
    unsigned long long wholePart = mag / p, frac = mag % p;
    std::string wholeText = (neg ? "-" : "") + std::to_string(wholePart);
    std::string field;
    if (int(wholeText.size()) > whole) {
      field = "%" + wholeText;
    } else {
      field = std::string(size_t(whole) - wholeText.size(), ' ') + wholeText;
    }
    if (point) {
      std::string f = std::to_string(frac);
      field += "." + std::string(size_t(decimals) - f.size(), '0') + f;
    }
    out += field;
  }
  return out;
}

void writeItem(TextWriter& w, std::string_view text) {
  w.bytes.append(text);
}
void writeItem(TextWriter& w, long long v) {
  w.bytes += numberImage(v);
}
void writeItem(TextWriter& w, float v) {
  w.bytes += storedImage(v);
}
void endLine(TextWriter& w) {
  w.bytes += "\r\n";
}
void writeLine(TextWriter& w, std::string_view text) {
  w.bytes.append(text);
  endLine(w);
}
void writeSpaces(TextWriter& w, int n) {
  if (n > 0) w.bytes.append(size_t(n), ' ');
}

namespace {

// A temporary file of target: "." + the target's name + "." + six letters or digits,
// the names mkostemp makes.
bool isTemporaryOf(std::string_view entry, std::string_view target) {
  if (entry.size() != target.size() + 8 || entry[0] != '.' ||
      entry.substr(1, target.size()) != target || entry[target.size() + 1] != '.')
    return false;
  for (char c : entry.substr(target.size() + 2))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string because(int err) {
  return std::string(" (") + std::strerror(err) + ")";
}

// One file of a group: its temporary file, written completely and closed, and (when
// the group replaces more than one file) a second link to the old file to put back.
struct Staged {
  std::filesystem::path path;
  std::string temp;
  std::string backup;
  bool existed = false;
  bool renamed = false;
};

std::filesystem::path folderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// A name for a temporary file of path that does not exist yet (mkostemp makes it).
bool makeTemporary(const std::filesystem::path& path, std::string& name, int& fd,
                   std::string& error) {
  const std::filesystem::path dir = folderOf(path);
  std::string tmpl = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot create a temporary file for " + userPath(path) + because(errno);
    return false;
  }
  name = tmpl;
  return true;
}

bool writeTemporary(Staged& f, std::string_view bytes, std::string& error) {
  int fd = -1;
  if (!makeTemporary(f.path, f.temp, fd, error)) return false;
  auto fail = [&](const char* what) {
    error = std::string(what) + " " + userPath(f.path) + because(errno);
    ::close(fd);
    ::unlink(f.temp.c_str());
    f.temp.clear();
    return false;
  };
  // The new file keeps the old one's permissions; a file that exists but whose
  // permissions cannot be read is not replaced by one with other permissions.
  struct stat st {};
  mode_t mode = 0666;
  if (::stat(f.path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else if (errno == ENOENT) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  } else {
    return fail("cannot read the permissions of");
  }
  if (::fchmod(fd, mode) != 0) return fail("cannot set the permissions of");
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    done += size_t(n);
  }
  if (::fsync(fd) != 0) return fail("cannot write");
  if (::close(fd) != 0) {
    error = "cannot write " + userPath(f.path) + because(errno);
    ::unlink(f.temp.c_str());
    f.temp.clear();
    return false;
  }
  return true;
}

// A second link to the old file, so that it can be put back if a later rename of the
// group fails. No old file: nothing to keep. A file system without hard links keeps
// nothing either, and a failed rename then leaves the files already replaced.
bool keepOld(Staged& f, std::string& error) {
  if (::access(f.path.c_str(), F_OK) != 0 && errno == ENOENT) return true;
  f.existed = true;
  // The name of a temporary file of the same target (so that a killed writer's link
  // is removed like its other temporary files), with a fresh six-letter ending.
  static constexpr char kLetters[] =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::minstd_rand random(unsigned(::getpid()) * 2654435761u ^ unsigned(::time(nullptr)) ^
                          unsigned(reinterpret_cast<uintptr_t>(&f)));
  std::string name = f.temp;
  for (int tries = 0; tries < 16; ++tries) {
    for (size_t i = name.size() - 6; i < name.size(); ++i)
      name[i] = kLetters[random() % (sizeof kLetters - 1)];
    if (::link(f.path.c_str(), name.c_str()) == 0) {
      f.backup = name;
      return true;
    }
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) return true;
    if (errno != EEXIST) break;
  }
  error = "cannot keep the old " + userPath(f.path) + " while replacing it" + because(errno);
  return false;
}

}  // namespace

// A writer killed before its rename leaves its temporary file behind; the next writer of
// the same target removes those that nobody has touched for ten minutes (a writer that
// is still running keeps its own file fresh).
void removeStaleTemporaries(const std::filesystem::path& dir, const std::string& target) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  const time_t now = ::time(nullptr);
  while (const dirent* e = ::readdir(d)) {
    if (!isTemporaryOf(e->d_name, target)) continue;
    struct stat st {};
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode) && now - st.st_mtime > 600) ::unlinkat(::dirfd(d), e->d_name, 0);
  }
  ::closedir(d);
}

std::string userPath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) p = path;
  p = p.lexically_normal();
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string unreadableFile(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const std::string in = " in " + userPath(folderOf(path));
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return name + " was not found" + in;
    return name + in + " cannot be read" + because(errno);
  }
  if (S_ISDIR(st.st_mode)) return name + in + " is a folder, not a file";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return name + in + " cannot be read" + because(errno);
  ::close(fd);
  return name + in + " cannot be read";
}

bool writeFilesAtomically(std::span<const FileBytes> files, std::string& error,
                          const std::filesystem::path& journal) {
  // On failure errno is left as the failed call set it, for callers that word it
  // themselves.
  int failure = 0;
  auto failed = [&failure] {
    errno = failure;
    return false;
  };
  std::vector<Staged> staged(files.size());
  auto cleanUp = [&] {
    for (Staged& f : staged) {
      if (!f.temp.empty() && !f.renamed) ::unlink(f.temp.c_str());
      if (!f.backup.empty()) ::unlink(f.backup.c_str());
    }
  };
  for (size_t i = 0; i < files.size(); ++i) {
    staged[i].path = files[i].path;
    removeStaleTemporaries(folderOf(files[i].path), files[i].path.filename().string());
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (!writeTemporary(staged[i], files[i].bytes, error) ||
        (files.size() > 1 && !keepOld(staged[i], error))) {
      failure = errno;
      error += files.size() > 1 ? "; no file was replaced" : "; the old file is unchanged";
      cleanUp();
      return failed();
    }
  }
  // The journal names the group before any of it is replaced.
  if (!journal.empty()) {
    std::string names;
    for (const Staged& f : staged) names += f.path.filename().string() + "\r\n";
    std::string why;
    // A journal that may not have reached the disk guards nothing: no file is replaced.
    if (!writeFileAtomically(journal, names, why) || !why.empty()) {
      failure = errno;
      error = "cannot write the journal " + userPath(journal) + because(failure) +
              "; no file was replaced";
      ::unlink(journal.c_str());
      cleanUp();
      return failed();
    }
  }
  // Every new file is complete: the renames follow one another, and a failed one puts
  // back the files already replaced.
  for (Staged& f : staged) {
    if (::rename(f.temp.c_str(), f.path.c_str()) != 0) {
      failure = errno;
      error = "cannot replace " + userPath(f.path) + because(errno);
      bool restored = true;
      for (Staged& g : staged) {
        if (!g.renamed) continue;
        const bool back = !g.backup.empty() ? ::rename(g.backup.c_str(), g.path.c_str()) == 0
                          : !g.existed      ? ::unlink(g.path.c_str()) == 0
                                            : false;
        if (back) g.backup.clear();
        restored = restored && back;
      }
      error += restored
                   ? (staged.size() > 1 ? "; no file was replaced" : "; the old file is unchanged")
                   : "; some files were replaced and could not be put back";
      if (restored && !journal.empty()) ::unlink(journal.c_str());
      cleanUp();
      return failed();
    }
    f.renamed = true;
  }
  // The journal and the old files' second links go; one that cannot is named in the
  // note (a later writer of the same file removes the links once they are stale).
  std::string left;
  auto remove = [&left](const std::string& path) {
    if (path.empty() || ::unlink(path.c_str()) == 0 || errno == ENOENT) return;
    left += (left.empty() ? "" : ", ") + userPath(path) + because(errno);
  };
  if (!journal.empty()) remove(journal.string());
  for (Staged& f : staged) {
    remove(f.backup);
    f.backup.clear();
  }
  // The renames reach the disk with the folder; a folder that cannot be flushed means a
  // power failure may still bring the old files back. The files are in place all the
  // same, so this is a note, not a failure.
  error.clear();
  const std::string written =
      "the new " +
      (staged.size() > 1 ? std::string("files were") : userPath(staged[0].path) + " was") +
      " written";
  if (!left.empty()) error = written + ", but these could not be removed: " + left;
  std::vector<std::filesystem::path> dirs;
  for (const Staged& f : staged) {
    const std::filesystem::path d = folderOf(f.path);
    if (std::find(dirs.begin(), dirs.end(), d) == dirs.end()) dirs.push_back(d);
  }
  for (const std::filesystem::path& d : dirs) {
    const int dfd = ::open(d.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::fsync(dfd) != 0) {
      const int err = errno;
      if (dfd >= 0) ::close(dfd);
      error = written + ", but the folder " + userPath(d) + " could not be flushed to disk" +
              because(err) + ", " + kPowerCutMayUndo + (left.empty() ? "" : "; " + error);
      errno = err;
      return true;
    }
    ::close(dfd);
  }
  return true;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error) {
  const FileBytes one{path, bytes};
  return writeFilesAtomically(std::span(&one, 1), error);
}

}  // namespace tv
