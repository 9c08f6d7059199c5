// The network file loader, the driving-time rule and the driving-time file writer.
#include "network/network.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "network/network_bytes.h"
#include "textio/textio.h"

namespace tv {

namespace {

// --- item reads -------------------------------------------------------------
// The network files are almost all plain integers and unquoted names. These reads
// take those forms inline (no allocation, the text straight into its table row) and
// hand every other form to the generic item reader from the item's first byte, so
// the results are the generic reader's by construction.

// The reads lean on the terminating zero byte that std::string keeps after its
// data: it is neither a blank, a digit nor a separator, so the scans need no bounds
// test, and a zero byte inside the data sends the item to the generic reader.

inline const char* skipBlanks(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

// After an item: blanks, then one comma or one line end (CR LF, CR or LF).
inline const char* finishItem(const char* p) {
  p = skipBlanks(p);
  if (*p == ',') return p + 1;
  if (*p == '\r') return p[1] == '\n' ? p + 2 : p + 1;
  if (*p == '\n') return p + 1;
  return p;
}

// A reader's position held as a pointer while a file is parsed; written back when
// the generic reader takes over and at the end.
template <ItemPath Path>
struct Items {
  ItemReader& r;
  const char* const s;
  const char* const end;
  const char* p;

  explicit Items(ItemReader& reader)
      : r(reader), s(reader.data.c_str()), end(s + reader.data.size()), p(s + reader.pos) {}
  ~Items() { r.pos = size_t(p - s); }
  Items(const Items&) = delete;
  Items& operator=(const Items&) = delete;

  int16_t integer() {
    if constexpr (Path == ItemPath::Fast) {
      const char* q = skipBlanks(p);
      const bool neg = *q == '-';
      q += neg;
      const char* const digits = q;
      unsigned v = 0;
      while (unsigned(*q - '0') < 10) v = v * 10 + unsigned(*q++ - '0');
      const char c = *q;
      // One to five digits, ended as a numeric item ends.
      if (size_t(q - digits) - 1 < 5 &&
          (c == ' ' || c == ',' || c == '\r' || c == '\n' || q == end)) {
        const int x = neg ? -int(v) : int(v);
        if (x >= -32768 && x <= 32767) {
          p = finishItem(q);
          return int16_t(x);
        }
      }
    }
    r.pos = size_t(p - s);
    const int16_t v = readInteger(r);
    p = s + r.pos;
    return v;
  }

  void text(std::string& out) {
    if constexpr (Path == ItemPath::Fast) {
      const char* const b = skipBlanks(p);
      if (b < end && *b != '"') {
        const char* q = b;
        for (;; ++q) {
          const char c = *q;
          if (c > ',') continue;  // letters and digits: the common case, one test
          if (c == ',' || c == '\r' || c == '\n' || q == end) break;
        }
        const char* e = q;
        while (e > b && e[-1] == ' ') --e;
        out.assign(b, size_t(e - b));
        p = finishItem(q);
        return;
      }
    }
    r.pos = size_t(p - s);
    out = readText(r);
    p = s + r.pos;
  }
};

std::string readerWhere(std::string_view file, int record) {
  std::string w(file);
  if (record > 0) w += ", city record " + std::to_string(record);
  return w;
}

// The route designation classes that always drive at the lower speed.
bool lowerSpeedCode(double code, std::string_view text) {
  return code < 0 || (code >= 1001 && code <= 1999) || (code >= 3001 && code <= 3999) ||
         (code == 0 && text != "0");
}

// A speed below 1 would divide by zero (or give negative times): refused before any
// file is touched.
void checkSpeeds(int interstateMph, int otherMph) {
  auto check = [](int mph, const char* what) {
    if (mph < 1)
      throw std::invalid_argument(std::string("The ") + what + " is " + std::to_string(mph) +
                                  "; an average speed must be at least 1 mile per hour.");
  };
  check(interstateMph, "speed for 65 mph areas (TALVORIN.CFG field 8, interstateMph)");
  check(otherMph, "speed for 55 mph areas (TALVORIN.CFG field 9, otherMph)");
}

}  // namespace

// --- loading -------------------------------------------------------------------

namespace {

template <ItemPath path>
void loadItems(RoadNetwork& net, ItemReader& dat, ItemReader* times, const LoadObserver& observer,
               std::string_view datName, std::string_view timName) {
  net = RoadNetwork{};
  int last = 0;    // the last city number field read: what every failure names
  int record = 0;  // the record being read, for the message
  bool inTimes = false;
  try {
    Items<path> d(dat);
    std::optional<Items<path>> tm;
    if (times) tm.emplace(*times);
    const int n = d.integer();
    const int m = d.integer();
    if (n < 0 || m < 0)
      throw LoadError(0, std::string(datName) + ": the header's city count (" + std::to_string(n) +
                             ") and connection capacity (" + std::to_string(m) +
                             ") must not be negative");
    RoadNetwork t;
    t.n = n;
    t.m = m;
    t.name.resize(size_t(n) + 1);
    t.state.resize(size_t(n) + 1);
    t.count.assign(size_t(n) + 1, 0);
    t.first.assign(size_t(n) + 2, 0);
    // One allocation in the normal case: no file holds more connections than the
    // capacity allows or than it has bytes for (three items of at least one byte each,
    // and one driving time each).
    size_t bound = size_t(n) * size_t(m);
    bound = std::min(bound, dat.data.size() / 3 + 1);
    if (times) bound = std::min(bound, times->data.size() + 1);
    t.conns.reserve(bound);
    if (observer.onHeader) observer.onHeader(n, m);

    for (int i = 1; i <= n; ++i) {
      record = i;
      inTimes = false;
      last = d.integer();
      d.text(t.name[i]);
      d.text(t.state[i]);
      const int count = d.integer();
      if (observer.onCity) observer.onCity(n, last);
      if (count < 0)
        throw LoadError(last, readerWhere(datName, i) + ": the connection count " +
                                  std::to_string(count) + " is negative");
      t.count[i] = int16_t(count);
      t.first[i] = int32_t(t.conns.size());
      for (int k = 1; k <= count; ++k) {
        if (k > m)
          throw LoadError(last, readerWhere(datName, i) + ": the connection count " +
                                    std::to_string(count) + " is above the capacity " +
                                    std::to_string(m) + " of the header");
        Connection c;
        inTimes = false;
        c.neighbour = d.integer();
        if (c.neighbour < 1 || c.neighbour > n)
          throw LoadError(last, readerWhere(datName, i) + ": connection " + std::to_string(k) +
                                    " names city " + std::to_string(c.neighbour) +
                                    ", which is not a city number 1.." + std::to_string(n));
        c.routeCode = d.integer();
        c.miles = d.integer();
        if (times) {
          inTimes = true;
          c.minutes = tm->integer();
        }
        t.conns.push_back(c);
      }
      if (count == 0 && times) {
        inTimes = true;
        tm->integer();  // the deleted city's placeholder
      }
    }
    t.first[size_t(n) + 1] = int32_t(t.conns.size());
    net = std::move(t);
  } catch (const ReadError& e) {
    throw LoadError(last, readerWhere(inTimes ? timName : datName, record) + ": " + e.what());
  } catch (const std::bad_alloc&) {
    throw LoadError(last, std::string(datName) + ": the tables do not fit in memory");
  }
}

// The whole file read straight into the string: one copy, where a read through a
// buffer makes two (a tenth of the load time of a large network).
bool readWholeFile(const std::filesystem::path& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return readFileBytes(path, out);  // not a plain file: let the general reader try
  }
  out.resize(size_t(st.st_size));
  size_t done = 0;
  for (;;) {
    if (done == out.size()) out.resize(done + 65536);  // the file grew meanwhile
    const ssize_t got = ::read(fd, out.data() + done, out.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    done += size_t(got);
  }
  ::close(fd);
  out.resize(done);
  return true;
}

}  // namespace

void loadNetworkItems(RoadNetwork& net, ItemReader& dat, ItemReader* times,
                      const LoadObserver& observer, std::string_view datName,
                      std::string_view timName, ItemPath path) {
  if (path == ItemPath::Fast)
    loadItems<ItemPath::Fast>(net, dat, times, observer, datName, timName);
  else
    loadItems<ItemPath::Generic>(net, dat, times, observer, datName, timName);
}

void loadNetworkFromBytes(RoadNetwork& net, std::string datBytes, std::string timBytes,
                          const LoadObserver& observer) {
  ItemReader dat = itemReaderFromBytes(std::move(datBytes));
  ItemReader tim = itemReaderFromBytes(std::move(timBytes));
  loadNetworkItems(net, dat, &tim, observer, "network file", "driving-time file");
}

void loadNetwork(RoadNetwork& net, const std::filesystem::path& dir, const std::string& base,
                 const LoadObserver& observer) {
  net = RoadNetwork{};
  const std::string datName = base + ".DAT", timName = base + ".TIM";
  ItemReader dat, tim;
  if (!readWholeFile(dir / datName, dat.data))
    throw LoadError(0, datName + " could not be read in " + dir.string());
  if (!readWholeFile(dir / timName, tim.data))
    throw LoadError(0, timName + " could not be read in " + dir.string());
  loadNetworkItems(net, dat, &tim, observer, datName, timName);
}

// --- driving times -----------------------------------------------------------------

bool isReducedSpeedState(const std::string& state) {
  static constexpr std::array<std::string_view, 9> kStates = {"CT", "DE", "DC", "MD", "MA",
                                                              "NJ", "NY", "PA", "RI"};
  return std::find(kStates.begin(), kStates.end(), std::string_view(state)) != kStates.end();
}

double routeTextValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  text.remove_prefix(i);
  bool neg = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    neg = text[0] == '-';
    text.remove_prefix(1);
  }
  // Only a digit or a point may start the number ("inf" and "nan" are not numbers here).
  if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) return 0;
  double v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range)
    v = HUGE_VAL;
  else if (res.ec != std::errc())
    return 0;
  return neg ? -v : v;
}

int fileMinutes(const std::string& state, const std::string& routeText, int miles,
                int interstateMph, int otherMph) {
  if (interstateMph < 1 || otherMph < 1)
    throw std::invalid_argument("an average speed must be at least 1 mile per hour");
  int speed = isReducedSpeedState(state) ? otherMph : interstateMph;
  if (lowerSpeedCode(routeTextValue(routeText), routeText)) speed = otherMph;
  // Single-precision quotient, then hundredths of an hour, then minutes; the products
  // are exact in double, and both roundings take halves to even.
  const float q = float(miles) / float(speed);
  const long long hundredths = roundHalfEven(double(q) * 100.0);
  if (hundredths < -32768 || hundredths > 32767)
    throw std::out_of_range(std::to_string(miles) + " miles at " + std::to_string(speed) +
                            " mph take more than 327 hours");
  const float h = float(hundredths) / 100.0f;
  return int(roundHalfEven(double(h) * 60.0));
}

namespace {

template <ItemPath path>
std::string timeBytes(std::string datBytes, int interstateMph, int otherMph,
                      const RebuildObserver& observer) {
  ItemReader r = itemReaderFromBytes(std::move(datBytes));
  std::string out;
  int record = 0, last = 0;
  try {
    Items<path> in(r);
    const int cities = in.integer();
    in.integer();  // the capacity is not used here
    out.reserve(r.data.size() / 3);
    std::string name, state, route;
    int counter = 0, spinner = 0;
    for (int c = 1; c <= cities; ++c) {
      record = c;
      if (++counter == 5) {
        counter = 0;
        if (observer.onSpinner) observer.onSpinner(c, 25 + spinner);
        spinner = (spinner + 1) % 3;
      }
      last = in.integer();
      in.text(name);
      in.text(state);
      const int k = in.integer();
      if (k < 0)
        throw std::runtime_error("city record " + std::to_string(c) + " (city number " +
                                 std::to_string(last) + "): the connection count " +
                                 std::to_string(k) + " is negative");
      if (k == 0) {
        out += " 0 \r\n";
        continue;
      }
      for (int j = 1; j <= k; ++j) {
        in.integer();  // neighbour
        in.text(route);
        const int miles = in.integer();
        int minutes = 0;
        try {
          minutes = fileMinutes(state, route, miles, interstateMph, otherMph);
        } catch (const std::out_of_range& e) {
          throw std::runtime_error("city record " + std::to_string(c) + " (city number " +
                                   std::to_string(last) + "), connection " + std::to_string(j) +
                                   ": " + e.what() + ", which the driving-time file cannot hold");
        }
        char buf[16];
        auto res = std::to_chars(buf, buf + sizeof buf, minutes);
        out.append(buf, res.ptr);
        out += j == k ? "\r\n" : ",";
      }
    }
  } catch (const ReadError& e) {
    throw std::runtime_error((record > 0 ? "city record " + std::to_string(record) +
                                               " (city number " + std::to_string(last) + ")"
                                         : std::string("the header")) +
                             ": " + e.what());
  }
  return out;
}

}  // namespace

std::string drivingTimeBytes(std::string datBytes, int interstateMph, int otherMph,
                             const RebuildObserver& observer, ItemPath path) {
  checkSpeeds(interstateMph, otherMph);
  return path == ItemPath::Fast
             ? timeBytes<ItemPath::Fast>(std::move(datBytes), interstateMph, otherMph, observer)
             : timeBytes<ItemPath::Generic>(std::move(datBytes), interstateMph, otherMph, observer);
}

void writeDrivingTimes(const std::filesystem::path& dir, const std::string& base, int interstateMph,
                       int otherMph, const RebuildObserver& observer) {
  checkSpeeds(interstateMph, otherMph);
  const std::string datName = base + ".DAT", timName = base + ".TIM";
  std::string dat;
  if (!readFileBytes(dir / datName, dat))
    throw std::runtime_error(datName + " could not be read in " + dir.string() + "; " + timName +
                             " is unchanged.");
  std::string bytes;
  try {
    bytes = drivingTimeBytes(std::move(dat), interstateMph, otherMph, observer);
  } catch (const std::exception& e) {
    throw std::runtime_error(datName + ": " + e.what() + "; " + timName + " is unchanged.");
  }
  std::string error;
  if (!writeFileAtomically(dir / timName, bytes, error))
    throw std::runtime_error(timName + " could not be written (" + error +
                             "); the old file is unchanged.");
}

}  // namespace tv
