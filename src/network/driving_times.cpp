// The driving-time rule and the driving-time file writer.
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "network/items.h"
#include "network/network.h"
#include "network/network_bytes.h"
#include "textio/textio.h"

namespace tv {

using items::Items;

namespace {

// The route designation classes that always drive at the lower speed.
bool lowerSpeedCode(double code, std::string_view text) {
  // The bounds leave out 1000, 2000 and 3000. A code of 0 is lower speed unless its text is
  // exactly "0", so an empty item, "00" or a word such as "ABC", which routeTextValue turns into
  // 0, drives at the lower speed.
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

bool isReducedSpeedState(const std::string& state) {
  static constexpr std::array<std::string_view, 9> kStates = {"CT", "DE", "DC", "MD", "MA",
                                                              "NJ", "NY", "PA", "RI"};
  // The match is exact: "ny" or a padded "NY " is not found and leaves the city at the higher
  // speed.
  return std::find(kStates.begin(), kStates.end(), std::string_view(state)) != kStates.end();
}

// Takes the value of the leading number and ignores what follows it: "95N" gives 95, "N95" gives
// 0. Callers pass the text to lowerSpeedCode as well, since the value alone cannot tell "0" from
// text without a number.
double routeTextValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  text.remove_prefix(i);
  bool neg = false;
  // from_chars accepts no leading plus, so the sign is taken off by hand. Only one is removed:
  // "+-5" fails the next test and counts as 0.
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    neg = text[0] == '-';
    text.remove_prefix(1);
  }
  // Only a digit or a point may start the number ("inf" and "nan" are not numbers here).
  if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) return 0;
  double v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  // from_chars leaves v unchanged when the number is out of range, so an overflow is set here;
  // with a minus sign it still counts as a negative code.
  if (res.ec == std::errc::result_out_of_range)
    v = HUGE_VAL;
  else if (res.ec != std::errc())
    return 0;
  return neg ? -v : v;
}

namespace {

// Single-precision quotient, then hundredths of an hour, then minutes; the products are
// exact in double, and both roundings take halves to even.
int minutesAt(int miles, int speed) {
  // The rounding to hundredths shows in the result, so the steps cannot be merged: 7 miles at 65
  // mph give 0.1077 hours, then 11 hundredths, then 6.6 and so 7 minutes, where 7 * 60 / 65 would
  // round to 6.
  const float q = float(miles) / float(speed);
  const long long hundredths = roundHalfEven(double(q) * 100.0);
  // Hundredths must fit in 16 bits, which also keeps the minutes within the loader's 16-bit
  // integers. At 55 mph, 18022 miles give 32767 and pass; 18023 give 32769 and throw.
  if (hundredths < -32768 || hundredths > 32767)
    throw std::out_of_range(std::to_string(miles) + " miles at " + std::to_string(speed) +
                            " mph take more than 327 hours");
  const float h = float(hundredths) / 100.0f;
  return int(roundHalfEven(double(h) * 60.0));
}

// The minutes of each (speed, miles) pair worked out once: a network has two speeds and
// few distinct mileages.
struct MinuteTable {
  static constexpr int kMiles = 1024;
  // No result can equal this mark: minutesAt stays between -19661 and 19660.
  static constexpr int32_t kUnknown = INT32_MIN;
  int speed[2];  // [0] the speed of 65 mph areas, [1] the lower one
  std::array<int32_t, 2 * kMiles> known;
  MinuteTable(int interstateMph, int otherMph) : speed{interstateMph, otherMph} {
    known.fill(kUnknown);
  }
  int minutes(bool lower, int miles) {
    // As unsigned, a negative mileage becomes huge, so this one test sends both negative miles and
    // those from 1024 up to the direct calculation.
    if (unsigned(miles) >= unsigned(kMiles)) return minutesAt(miles, speed[lower]);
    // One block of 1024 entries per speed: 12 miles at the lower speed are entry 1036. If
    // minutesAt throws, the entry stays unknown.
    int32_t& k = known[size_t(lower) * kMiles + size_t(miles)];
    if (k == kUnknown) k = minutesAt(miles, speed[lower]);
    return k;
  }
};

void appendMinutes(std::string& out, int minutes, bool lastOfLine) {
  char buf[16];
  const auto res = std::to_chars(buf, buf + sizeof buf, minutes);
  out.append(buf, res.ptr);
  out += lastOfLine ? "\r\n" : ",";
}

// The spinner of the rebuild screen: every 5th city.
void turnSpinner(const RebuildObserver& observer, int city) {
  // The second argument cycles: cities 5, 10, 15 and 20 give 25, 26, 27 and 25.
  if (observer.onSpinner && city % 5 == 0) observer.onSpinner(city, 25 + (city / 5 - 1) % 3);
}

}  // namespace

int fileMinutes(const std::string& state, const std::string& routeText, int miles,
                int interstateMph, int otherMph) {
  if (interstateMph < 1 || otherMph < 1)
    throw std::invalid_argument("an average speed must be at least 1 mile per hour");
  // State and route code are alternatives: either one is enough for otherMph, and a code outside
  // the lower classes does not raise the speed of a reduced state.
  int speed = isReducedSpeedState(state) ? otherMph : interstateMph;
  if (lowerSpeedCode(routeTextValue(routeText), routeText)) speed = otherMph;
  return minutesAt(miles, speed);
}

namespace {

template <ItemPath path>
std::string timeBytes(std::string datBytes, int interstateMph, int otherMph,
                      const RebuildObserver& observer) {
  ItemReader r = itemReaderFromBytes(std::move(datBytes));
  std::string out;
  // Kept outside the try block so that the handler can name the place; record 0 means the header
  // was still being read.
  int record = 0, last = 0;
  MinuteTable table(interstateMph, otherMph);
  try {
    Items<path> in(r);
    const int cities = in.integer();
    in.integer();  // the capacity is not used here
    out.reserve(r.data.size() / 3);
    std::string name, state, route;
    for (int c = 1; c <= cities; ++c) {
      record = c;
      turnSpinner(observer, c);
      last = in.integer();
      in.text(name);
      in.text(state);
      const int k = in.integer();
      if (k < 0)
        throw std::runtime_error("city record " + std::to_string(c) + " (city number " +
                                 std::to_string(last) + "): the connection count " +
                                 std::to_string(k) + " is negative");
      // A city without connections still takes one value in the file. The loader skips one value
      // for such a city, so leaving this out would shift all later minutes.
      if (k == 0) {
        out += " 0 \r\n";
        continue;
      }
      const bool reduced = isReducedSpeedState(state);
      for (int j = 1; j <= k; ++j) {
        in.integer();  // neighbour
        in.text(route);
        // Read as text, a route code with a blank inside is one item; the loader reads
        // it as a number, which ends at the blank, and would give every later minutes
        // value to the wrong connection.
        if (route.find(' ') != std::string::npos)
          throw std::runtime_error("city record " + std::to_string(c) + " (city number " +
                                   std::to_string(last) + "), connection " + std::to_string(j) +
                                   ": the route code \"" + route +
                                   "\" has a blank inside, which the program reads as two items");
        const int miles = in.integer();
        int minutes = 0;
        try {
          minutes = table.minutes(reduced || lowerSpeedCode(routeTextValue(route), route), miles);
        } catch (const std::out_of_range& e) {
          throw std::runtime_error("city record " + std::to_string(c) + " (city number " +
                                   std::to_string(last) + "), connection " + std::to_string(j) +
                                   ": " + e.what() + ", which the driving-time file cannot hold");
        }
        appendMinutes(out, minutes, j == k);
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

// Makes the spinner calls in one run for a rebuild done by plainNetworkPass, which takes no
// observer.
void turnRebuildSpinner(const RebuildObserver& observer, int cities) {
  for (int c = 1; c <= cities; ++c) turnSpinner(observer, c);
}

// Returns false for whatever it does not accept, without saying why; the caller then takes the
// slower route, which words the error. The outputs are set only on success. With a null timeBytes
// it only checks, and speeds is not read.
bool plainNetworkPass(const std::string& datBytes, const int* speeds, std::string* timeBytes,
                      int* cities) {
  std::string out;
  int count = 0;
  try {
    // The view covers the whole string, so the terminating zero that Items needs follows its last
    // byte.
    Items<ItemPath::Fast> d{std::string_view(datBytes)};
    const int n = d.integer();
    const int m = d.integer();
    if (n < 0 || m < 0) return false;
    std::optional<MinuteTable> table;
    if (timeBytes) {
      table.emplace(speeds[0], speeds[1]);
      out.reserve(datBytes.size() / 3);
    }
    std::string name, state;
    for (int i = 1; i <= n; ++i) {
      // Numbering, capacity and neighbour range are tested here because a successful pass replaces
      // checkNetworkFile.
      if (d.integer() != i) return false;
      d.text(name);
      d.text(state);
      const int c = d.integer();
      if (c < 0 || c > m) return false;
      if (c == 0) {
        if (timeBytes) out += " 0 \r\n";
        continue;
      }
      const bool reduced = timeBytes && isReducedSpeedState(state);
      for (int k = 1; k <= c; ++k) {
        const int neighbour = d.integer();
        if (neighbour < 1 || neighbour > n) return false;
        int16_t code;
        std::string_view text;
        // The text is a view into datBytes, not a copy. The plain form holds only an optional
        // minus and digits, so the integer equals what routeTextValue would give, and "00" still
        // differs from "0".
        if (!d.plainNumberText(code, text)) return false;
        const int miles = d.integer();
        if (timeBytes)
          appendMinutes(out, table->minutes(reduced || lowerSpeedCode(code, text), miles), k == c);
      }
    }
    count = n;
  } catch (const ReadError&) {
    return false;
  } catch (const std::out_of_range&) {
    // Thrown by minutesAt for a drive that is too long; the second route meets it again and names
    // the city and connection.
    return false;
  }
  if (timeBytes) *timeBytes = std::move(out);
  if (cities) *cities = count;
  return true;
}

std::string drivingTimeBytes(std::string datBytes, int interstateMph, int otherMph,
                             const RebuildObserver& observer, ItemPath path) {
  checkSpeeds(interstateMph, otherMph);
  return path == ItemPath::Fast
             ? timeBytes<ItemPath::Fast>(std::move(datBytes), interstateMph, otherMph, observer)
             : timeBytes<ItemPath::Generic>(std::move(datBytes), interstateMph, otherMph, observer);
}

std::string networkDrivingTimes(std::string datBytes, int interstateMph, int otherMph,
                                const RebuildObserver& observer, std::string_view checkAs) {
  const int speeds[] = {interstateMph, otherMph};
  std::string bytes;
  int cities = 0;
  // Nothing has reached the observer if this pass fails, so the spinner does not run twice.
  if (plainNetworkPass(datBytes, speeds, &bytes, &cities)) {
    turnRebuildSpinner(observer, cities);
    return bytes;
  }
  // Runs before the rebuild because timeBytes tests neither numbering, capacity nor neighbours. An
  // empty checkAs skips this check.
  if (!checkAs.empty()) checkNetworkFile(datBytes, checkAs);
  return drivingTimeBytes(std::move(datBytes), interstateMph, otherMph, observer);
}

std::string writeDrivingTimes(const std::filesystem::path& dir, const std::string& base,
                              int interstateMph, int otherMph, const RebuildObserver& observer) {
  checkSpeeds(interstateMph, otherMph);
  const std::string datName = base + ".DAT", timName = base + ".TIM";
  std::string dat;
  if (!readFileBytes(dir / datName, dat))
    throw std::runtime_error(unreadableFile(dir / datName) + "; " + timName + " is unchanged.");
  std::string bytes;
  try {
    bytes = networkDrivingTimes(std::move(dat), interstateMph, otherMph, observer, datName);
  } catch (const LoadError& e) {
    throw std::runtime_error(std::string(e.what()) + "; " + timName + " is unchanged.");
  } catch (const std::exception& e) {
    throw std::runtime_error(datName + ": " + e.what() + "; " + timName + " is unchanged.");
  }
  std::string error;
  if (!writeFileAtomically(dir / timName, bytes, error)) throw std::runtime_error(error);
  return error;
}

}  // namespace tv
