// talvorin-minimal: the least a program can do for each whole job of talvorin-cli and
// the start-up, on the plain files the benchmark generates (unquoted names, plain
// integers, one line end per record). It is the yardstick of the whole-process
// benchmarks and writes the same bytes as the real jobs, so the benchmark compares them.
//
//   talvorin-minimal read BASE              read and parse BASE.DAT and BASE.TIM
//   talvorin-minimal route BASE FROM TO     and the Time rule's two passes between them
//   talvorin-minimal times BASE IMPH OMPH   write BASE.TIM
//   talvorin-minimal index BASE IMPH OMPH   write BASE.CTY, BASE.STA and BASE.TIM
//   talvorin-minimal check FILE             the structure and data checks of a clean file
//   talvorin-minimal title BASE             read both files, draw the title screen with the
//                                           display-order question, wait for a key
//   talvorin-minimal route-screen BASE FROM TO
//                                           read both files, ask for Y, search by miles,
//                                           draw the route screen's first legs
#include <curses.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "reference_sort.h"

namespace {

// Sizes the buffer from fstat, then loops because read may return fewer bytes than asked for. Only
// a failed open returns false; out is cut to the bytes that were really read.
bool readFile(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat st {};
  ::fstat(fd, &st);
  out.resize(size_t(st.st_size));
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::read(fd, out.data() + done, out.size() - done);
    if (got <= 0) break;
    done += size_t(got);
  }
  ::close(fd);
  out.resize(done);
  return true;
}

// Written as the real jobs write: a temporary file, flushed to disk, renamed over.
bool writeFile(const std::string& path, std::string_view bytes) {
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) break;
    done += size_t(put);
  }
  ::fsync(fd);
  ::close(fd);
  // The rename runs only when every byte was written, so a short write leaves the file already at
  // path as it was.
  return done == bytes.size() && ::rename(tmp.c_str(), path.c_str()) == 0;
}

// A cursor over bytes it does not own. Each item read also takes the separator after it, so
// number() and text() can be called back to back. At the end of the data they give 0 and an empty
// view and p stays put.
struct Parser {
  const char* p;
  const char* end;
  void separator() {
    while (p < end && *p == ' ') ++p;
    // Takes at most one comma or one line end (CR LF, CR or LF), so two commas in a row still
    // leave an empty item between them.
    if (p < end && *p == ',') {
      ++p;
    } else if (p < end && *p == '\r') {
      ++p;
      if (p < end && *p == '\n') ++p;
    } else if (p < end && *p == '\n') {
      ++p;
    }
  }
  int number() {
    while (p < end && *p == ' ') ++p;
    const bool neg = p < end && *p == '-';
    // Adds 1 only when there is a minus sign to step over.
    p += neg;
    int v = 0;
    while (p < end && unsigned(*p - '0') < 10) v = v * 10 + (*p++ - '0');
    separator();
    return neg ? -v : v;
  }
  // Trims spaces at both ends and keeps those inside. The view points into the parsed buffer and
  // is valid only while that buffer is unchanged.
  std::string_view text() {
    while (p < end && *p == ' ') ++p;
    const char* b = p;
    while (p < end && *p != ',' && *p != '\r' && *p != '\n') ++p;
    const char* e = p;
    while (e > b && e[-1] == ' ') --e;
    separator();
    return {b, size_t(e - b)};
  }
};

// minutes stays 0 after parseNetwork, until parseTimes fills it.
struct Conn {
  int16_t neighbour, routeCode, miles, minutes;
};

// The city tables are 1-based with entry 0 unused. The connections of city i are conns[first[i]]
// up to, but not including, conns[first[i + 1]]. name and state are views into dat, so dat must
// not change while they are in use.
struct Net {
  std::string dat, tim;
  int n = 0, m = 0;
  std::vector<int32_t> number;
  std::vector<std::string_view> name, state;
  std::vector<int16_t> count;
  std::vector<int32_t> first;
  std::vector<Conn> conns;
};

bool parseNetwork(Net& net, const std::string& path) {
  if (!readFile(path, net.dat)) return false;
  Parser d{net.dat.data(), net.dat.data() + net.dat.size()};
  net.n = d.number();
  net.m = d.number();
  const size_t n = size_t(net.n);
  net.number.assign(n + 1, 0);
  net.name.assign(n + 1, {});
  net.state.assign(n + 1, {});
  net.count.assign(n + 1, 0);
  // One entry more than the other tables, for the end mark at n + 1: counts of 2, 0 and 3 give
  // first[1..4] = 0, 2, 2, 5.
  net.first.assign(n + 2, 0);
  // Only an estimate to save reallocations; push_back grows beyond it when needed.
  net.conns.reserve(net.dat.size() / 12);
  for (size_t i = 1; i <= n; ++i) {
    net.number[i] = d.number();
    net.name[i] = d.text();
    net.state[i] = d.text();
    net.count[i] = int16_t(d.number());
    net.first[i] = int32_t(net.conns.size());
    for (int k = 0; k < net.count[i]; ++k) {
      Conn c{};
      c.neighbour = int16_t(d.number());
      c.routeCode = int16_t(d.number());
      c.miles = int16_t(d.number());
      net.conns.push_back(c);
    }
  }
  net.first[n + 1] = int32_t(net.conns.size());
  return true;
}

// Needs parseNetwork first, because the times file holds no counts: count and first decide how
// many items belong to each city.
bool parseTimes(Net& net, const std::string& path) {
  if (!readFile(path, net.tim)) return false;
  Parser t{net.tim.data(), net.tim.data() + net.tim.size()};
  for (int i = 1; i <= net.n; ++i) {
    // A city without connections still has one placeholder item, which must be consumed to keep
    // the later times in step.
    if (net.count[size_t(i)] == 0) {
      t.number();
      continue;
    }
    for (int32_t k = net.first[size_t(i)]; k < net.first[size_t(i) + 1]; ++k)
      net.conns[size_t(k)].minutes = int16_t(t.number());
  }
  return true;
}

// One pass of shortest times rooted at root with a bucket queue (one list per cost,
// 0..9999), stopping when target is settled. Returns the target's cost, 9999 when it
// is not reached.
int timePass(const Net& net, int root, int target, std::vector<int16_t>& cost,
             std::vector<int32_t>& link, std::vector<std::vector<int32_t>>& buckets) {
  constexpr int kCeiling = 9999;
  cost.assign(size_t(net.n) + 1, kCeiling);
  link.assign(size_t(net.n) + 1, 0);
  for (auto& b : buckets) b.clear();
  buckets.resize(kCeiling);
  std::vector<bool> settled(size_t(net.n) + 1);
  cost[size_t(root)] = 0;
  buckets[0].push_back(root);
  for (int level = 0; level < kCeiling; ++level) {
    for (size_t e = 0; e < buckets[size_t(level)].size(); ++e) {
      const int city = buckets[size_t(level)][e];
      if (settled[size_t(city)] || cost[size_t(city)] != level) continue;
      settled[size_t(city)] = true;
      if (city == target) return level;
      for (int32_t k = net.first[size_t(city)]; k < net.first[size_t(city) + 1]; ++k) {
        const Conn& c = net.conns[size_t(k)];
        const int candidate = level + c.minutes;
        if (candidate < cost[size_t(c.neighbour)] && candidate < kCeiling) {
          cost[size_t(c.neighbour)] = int16_t(candidate);
          link[size_t(c.neighbour)] = city;
          buckets[size_t(candidate)].push_back(c.neighbour);
        }
      }
    }
  }
  return kCeiling;
}

// The Time rule: both orientations searched, the larger total kept.
int runRoute(const std::string& base, int from, int to) {
  Net net;
  if (!parseNetwork(net, base + ".DAT") || !parseTimes(net, base + ".TIM")) return 4;
  std::vector<int16_t> cost;
  std::vector<int32_t> link;
  std::vector<std::vector<int32_t>> buckets;
  const int there = timePass(net, to, from, cost, link, buckets);
  const int back = timePass(net, from, to, cost, link, buckets);
  std::printf("%d minutes\n", std::max(there, back));
  return 0;
}

bool reducedState(std::string_view s) {
  for (const char* r : {"CT", "DE", "DC", "MD", "MA", "NJ", "NY", "PA", "RI"})
    if (s == r) return true;
  return false;
}

// Rounds twice, first to hundredths of an hour and then to whole minutes. 20 miles at 45 mph is
// 0.444 h, cut to 0.44 h, which gives 26.4 and so 26 minutes, where a single rounding would give
// 27.
int minutesOf(bool reduced, int code, int miles, int interstateMph, int otherMph) {
  int speed = reduced ? otherMph : interstateMph;
  // These codes take the other speed in every state: 95 in a state that is not reduced uses
  // interstateMph, but -95 and 1095 use otherMph.
  if (code < 0 || (code >= 1001 && code <= 1999) || (code >= 3001 && code <= 3999))
    speed = otherMph;
  const float q = float(miles) / float(speed);
  const float h = float(std::nearbyint(double(q) * 100.0)) / 100.0f;
  return int(std::nearbyint(double(h) * 60.0));
}

// Walks the cities and connections in the same order as parseTimes, one line per city, so the
// times read back onto the right connections.
std::string timeBytes(const Net& net, int interstateMph, int otherMph) {
  std::string out;
  out.reserve(net.dat.size() / 3);
  char buf[16];
  for (int i = 1; i <= net.n; ++i) {
    if (net.count[size_t(i)] == 0) {
      out += " 0 \r\n";
      continue;
    }
    const bool reduced = reducedState(net.state[size_t(i)]);
    for (int32_t k = net.first[size_t(i)]; k < net.first[size_t(i) + 1]; ++k) {
      const Conn& c = net.conns[size_t(k)];
      const auto r = std::to_chars(
          buf, buf + sizeof buf, minutesOf(reduced, c.routeCode, c.miles, interstateMph, otherMph));
      out.append(buf, r.ptr);
      out += k + 1 == net.first[size_t(i) + 1] ? "\r\n" : ",";
    }
  }
  return out;
}

void indexLine(std::string& out, int number, std::string_view name, std::string_view state) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, number);
  // A number from 0 up gets a space where a negative one has its minus: 7 starts the line as " 7
  // ,".
  if (number >= 0) out += ' ';
  out.append(buf, r.ptr);
  out += " ,";
  out.append(name);
  out += ',';
  out.append(state);
  out += "\r\n";
}

int runIndex(const std::string& base, int interstateMph, int otherMph) {
  Net net;
  if (!parseNetwork(net, base + ".DAT")) return 4;
  const size_t n = size_t(net.n);
  // order[i] is the record position of the city at place i; the empty callback ignores the pass
  // notices.
  const auto order = tv::reference::gapSortByRank(net.name, [] {});
  // The state order starts from the city order as its file holds it: deleted cities read
  // back as "DELETED" of "CY".
  std::vector<int32_t> number(n + 1);
  std::vector<std::string_view> name(n + 1), state(n + 1);
  std::string cty;
  cty.reserve(n * 20);
  for (size_t i = 1; i <= n; ++i) {
    const int32_t at = order[i];
    number[i] = net.number[size_t(at)];
    // Looks the count up by the city's number, not its record position, so numbers must lie within
    // 0..n.
    const bool deleted = net.count[size_t(number[i])] == 0;
    name[i] = deleted ? "DELETED" : net.name[size_t(at)];
    state[i] = deleted ? "CY" : net.state[size_t(at)];
    indexLine(cty, number[i], name[i], state[i]);
  }
  std::string keyBytes;
  keyBytes.reserve(n * 16);
  std::vector<size_t> keyStart(n + 2, 0);
  for (size_t i = 1; i <= n; ++i) {
    keyStart[i] = keyBytes.size();
    keyBytes.append(state[i]).append(name[i]);
  }
  keyStart[n + 1] = keyBytes.size();
  // The views are made only after the last append, since a growing keyBytes may move its storage
  // and leave earlier views dangling.
  std::vector<std::string_view> keys(n + 1);
  for (size_t i = 1; i <= n; ++i)
    keys[i] = std::string_view(keyBytes).substr(keyStart[i], keyStart[i + 1] - keyStart[i]);
  const auto byState = tv::reference::gapSortByRank(keys, [] {});
  std::string sta;
  sta.reserve(cty.size());
  for (size_t i = 1; i <= n; ++i) {
    // This is a place in the city order, not a record position, so it indexes the local arrays and
    // not those of net.
    const size_t at = size_t(byState[i]);
    indexLine(sta, number[at], name[at], state[at]);
  }
  const bool ok = writeFile(base + ".CTY", cty) && writeFile(base + ".STA", sta) &&
                  writeFile(base + ".TIM", timeBytes(net, interstateMph, otherMph));
  return ok ? 0 : 4;
}

// Finds the root of x's group, pointing each visited city at its grandparent on the way so that
// later searches are shorter. With 1 -> 2 -> 3, find(1) sets parent[1] to 3 and returns 3.
int find(std::vector<int32_t>& parent, int32_t x) {
  while (parent[size_t(x)] != x) x = parent[size_t(x)] = parent[size_t(parent[size_t(x)])];
  return x;
}

// Adds each failed test to findings as 0 or 1. Returns 0 when there are none, 1 when there are
// some and 4 when the file cannot be opened.
int runCheck(const std::string& file) {
  Net net;
  if (!parseNetwork(net, file)) return 4;
  const int n = net.n;
  long findings = 0;
  std::vector<int32_t> parent(size_t(n) + 1);
  std::iota(parent.begin(), parent.end(), 0);
  for (int a = 1; a <= n; ++a) {
    const size_t sa = size_t(a);
    findings += net.number[sa] != a;
    findings += net.count[sa] < 0 || net.count[sa] > net.m;
    // With a two-letter state, a name of 17 characters just fits (17 + 2 + 2 = 21) and one of 18
    // is a finding.
    if (net.count[sa] > 0) findings += net.name[sa].size() + 2 + net.state[sa].size() > 21;
    for (int32_t k = net.first[sa]; k < net.first[sa + 1]; ++k) {
      const Conn& x = net.conns[size_t(k)];
      const int b = x.neighbour;
      // The continue must come before the tests below, which use b as an index into first and
      // parent.
      if (b < 1 || b > n || b == a) {
        ++findings;
        continue;
      }
      findings += x.miles <= 0 || x.miles >= 9999;
      findings +=
          x.routeCode == 1000 || x.routeCode == 2000 || x.routeCode == 3000 || x.routeCode >= 4000;
      // Counts each earlier road to the same neighbour, so three roads to one city add 0 + 1 + 2 =
      // 3 findings.
      for (int32_t j = net.first[sa]; j < k; ++j) findings += net.conns[size_t(j)].neighbour == b;
      // The neighbour must list a road back with the same code and miles.
      bool back = false;
      for (int32_t j = net.first[size_t(b)]; j < net.first[size_t(b) + 1]; ++j) {
        const Conn& y = net.conns[size_t(j)];
        back = back || (y.neighbour == a && y.routeCode == x.routeCode && y.miles == x.miles);
      }
      findings += !back;
      // Joins the two groups even when the road back is missing.
      parent[size_t(find(parent, a))] = find(parent, b);
    }
  }
  // Group sizes are kept at each root and count only cities with connections.
  std::vector<int32_t> size(size_t(n) + 1, 0);
  int32_t largest = 0;
  for (int a = 1; a <= n; ++a)
    if (net.count[size_t(a)] > 0) largest = std::max(largest, ++size[size_t(find(parent, a))]);
  // Needs the final largest, hence a second pass. Groups of 5 and 3 cities give 3 findings; two
  // groups of 4 give none.
  for (int a = 1; a <= n; ++a)
    if (net.count[size_t(a)] > 0) findings += size[size_t(find(parent, a))] != largest;
  std::printf("%ld findings\n", findings);
  return findings ? 1 : 0;
}

// The title screen of the 40-column layout: each cell two terminal columns wide.
void at40(int row, int col, std::string_view text) {
  std::string wide;
  for (char c : text) {
    wide += c;
    wide += ' ';
  }
  // Rows and columns count from 1 here and from 0 in curses: column 15 becomes terminal column 28.
  mvaddstr(row - 1, 2 * (col - 1), wide.c_str());
}

int runTitle(const std::string& base) {
  Net net;
  if (!parseNetwork(net, base + ".DAT") || !parseTimes(net, base + ".TIM")) return 4;
  // Both files are read before curses starts, so a failure returns with the terminal untouched.
  initscr();
  cbreak();
  noecho();
  start_color();
  init_pair(1, COLOR_WHITE, COLOR_BLUE);
  init_pair(2, COLOR_RED, COLOR_BLUE);
  // Set before erase, which fills the screen with the background.
  bkgd(COLOR_PAIR(1));
  erase();
  attrset(COLOR_PAIR(2) | A_BOLD);
  at40(2, 15, "TALVORIN PC");
  attrset(COLOR_PAIR(1) | A_BOLD);
  at40(4, 15, "RELEASE 3.1e");
  at40(5, 13, "December 22, 1992");
  at40(19, 11, "Reading in Distances");
  at40(20, 13, "Counting to: " + std::to_string(net.n));
  at40(21, 13, "City Number: " + std::to_string(net.number[size_t(net.n)]));
  at40(22, 4, "Sort Display by ");
  // The key letters are drawn separately in the second colour pair. The columns must adjoin: 16
  // characters from column 4 end just before the C at 20.
  attrset(COLOR_PAIR(2) | A_BOLD);
  at40(22, 20, "C");
  attrset(COLOR_PAIR(1) | A_BOLD);
  at40(22, 21, "ity or by ");
  attrset(COLOR_PAIR(2) | A_BOLD);
  at40(22, 31, "S");
  attrset(COLOR_PAIR(1) | A_BOLD);
  at40(22, 32, "tate?");
  refresh();
  // cbreak lets any key end the wait without Enter; the key itself is not used.
  getch();
  // Restores the terminal before the program exits.
  endwin();
  return 0;
}

// The route screen's moment: both files loaded, the confirmation shown; after Y one
// pass by miles with a bucket queue rooted at the ending city (stopping at the
// starting city), then the heading and the first page of legs drawn.
int runRouteScreen(const std::string& base, int from, int to) {
  Net net;
  if (!parseNetwork(net, base + ".DAT") || !parseTimes(net, base + ".TIM")) return 4;
  auto place = [&](int c) {
    return std::string(net.name[size_t(c)]) + ", " + std::string(net.state[size_t(c)]);
  };
  initscr();
  cbreak();
  noecho();
  start_color();
  init_pair(1, COLOR_WHITE, COLOR_BLUE);
  bkgd(COLOR_PAIR(1));
  erase();
  mvaddstr(10, 35, ("Ending City is " + place(to)).c_str());
  mvaddstr(11, 35, "IS THIS CORRECT ([Y]ES / NO]");
  refresh();
  while (getch() != 'y') {
  }
  constexpr int kCeiling = 9999;
  std::vector<int16_t> cost(size_t(net.n) + 1, kCeiling);
  std::vector<int32_t> link(size_t(net.n) + 1, 0);
  std::vector<bool> settled(size_t(net.n) + 1);
  std::vector<std::vector<int32_t>> buckets(kCeiling);
  cost[size_t(to)] = 0;
  buckets[0].push_back(to);
  bool found = false;
  for (int level = 0; level < kCeiling && !found; ++level) {
    for (size_t e = 0; e < buckets[size_t(level)].size(); ++e) {
      const int city = buckets[size_t(level)][e];
      if (settled[size_t(city)] || cost[size_t(city)] != level) continue;
      settled[size_t(city)] = true;
      if (city == from) {
        found = true;
        break;
      }
      for (int32_t k = net.first[size_t(city)]; k < net.first[size_t(city) + 1]; ++k) {
        const Conn& c = net.conns[size_t(k)];
        const int candidate = level + c.miles;
        if (candidate < cost[size_t(c.neighbour)] && candidate < kCeiling) {
          cost[size_t(c.neighbour)] = int16_t(candidate);
          link[size_t(c.neighbour)] = city;
          buckets[size_t(candidate)].push_back(c.neighbour);
        }
      }
    }
  }
  erase();
  const std::string heading = "Shortest Distance Route From " + place(from);
  mvaddstr(0, 40 - int(heading.size()) / 2, heading.c_str());
  mvaddstr(1, 37 - int(place(to).size()) / 2, ("To " + place(to)).c_str());
  mvaddstr(3, 4, "CITY                  ROUTE       DISTANCE    TOTAL     TIME       TOTAL");
  mvaddstr(4, 4, std::string(72, '=').c_str());
  int total = 0;
  for (int city = from, row = 5; found && city != to && row < 20;
       city = link[size_t(city)], ++row) {
    const int next = link[size_t(city)];
    for (int32_t k = net.first[size_t(city)]; k < net.first[size_t(city) + 1]; ++k) {
      const Conn& c = net.conns[size_t(k)];
      if (c.neighbour != next) continue;
      total += c.miles;
      char line[96];
      std::snprintf(line, sizeof line, "%-22s%5d %12d %10d", place(city).c_str(), c.routeCode,
                    c.miles, total);
      mvaddstr(row, 4, line);
      break;
    }
  }
  refresh();
  getch();
  endwin();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 2 && a[0] == "read") {
    Net net;
    if (!parseNetwork(net, a[1] + ".DAT") || !parseTimes(net, a[1] + ".TIM")) return 4;
    std::printf("%d cities, %zu connections\n", net.n, net.conns.size());
    return 0;
  }
  if (a.size() == 4 && a[0] == "times") {
    Net net;
    if (!parseNetwork(net, a[1] + ".DAT")) return 4;
    return writeFile(a[1] + ".TIM", timeBytes(net, std::stoi(a[2]), std::stoi(a[3]))) ? 0 : 4;
  }
  if (a.size() == 4 && a[0] == "route") return runRoute(a[1], std::stoi(a[2]), std::stoi(a[3]));
  if (a.size() == 4 && a[0] == "index") return runIndex(a[1], std::stoi(a[2]), std::stoi(a[3]));
  if (a.size() == 2 && a[0] == "check") return runCheck(a[1]);
  if (a.size() == 2 && a[0] == "title") return runTitle(a[1]);
  if (a.size() == 4 && a[0] == "route-screen")
    return runRouteScreen(a[1], std::stoi(a[2]), std::stoi(a[3]));
  std::fputs(
      "usage: talvorin-minimal read|route|times|index|check|title|route-screen BASE|FILE [...]\n",
      stderr);
  return 2;
}
