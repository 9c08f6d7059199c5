#include "textio/textio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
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
  if (st.st_size > 0) out.reserve(size_t(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, size_t(n));
  }
  ::close(fd);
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

std::string upperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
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

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string& error) {
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  std::string tmpl = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot create a file in " + dir.string() + ": " + std::strerror(errno);
    return false;
  }
  auto fail = [&](const char* what) {
    error = std::string(what) + " " + path.string() + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(name.data());
    return false;
  };
  // Keep the old file's permissions; a new file gets the usual ones.
  struct stat st {};
  mode_t mode = 0666;
  if (::stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  if (::fchmod(fd, mode) != 0) return fail("cannot set the permissions of");
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    done += size_t(n);
  }
  if (::fsync(fd) != 0) return fail("cannot flush");
  if (::close(fd) != 0) {
    error = "cannot close " + path.string() + ": " + std::strerror(errno);
    ::unlink(name.data());
    return false;
  }
  if (::rename(name.data(), path.c_str()) != 0) {
    error = "cannot replace " + path.string() + ": " + std::strerror(errno);
    ::unlink(name.data());
    return false;
  }
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace tv
