// `table`: the miles or the driving time between every two of a list of cities, from
// one search rooted at each of them.
//
// Row A, column B is what `route A B` reports. By miles that route is read from the
// tree rooted at B, from A towards B. By time the two-pass rule compares the tree
// rooted at B (read from A) with the one rooted at A (read from B, presented from A),
// so every pair needs both of its cities' trees: each tree's figures for every listed
// city are kept, the trees themselves are not.
#include <unistd.h>

#include <algorithm>
#include <map>
#include <new>
#include <optional>

#include "cli.h"
#include "routing/legs.h"
#include "routing/search.h"

namespace tv::cli {
namespace {

constexpr size_t kTextLimit = 60;

// What one tree says about one listed city X.
struct Reading {
  int16_t cost = kUnreachedCost;  // the search's cost of X (miles or minutes)
  long long towards = 0;          // the route's total read from X to the root
  long long from = 0;             // and read from the root to X along the same links
};

// Totals along the links of one tree, each city's computed once per tree.
struct TreeWalk {
  const RoadNetwork& net;
  const SearchLabels& labels;
  int root;
  bool byTime;
  int interstateMph, otherMph;
  RoadClasses avoid;
  std::vector<long long>& towards;
  std::vector<long long>& from;
  std::vector<uint32_t>& stamp;
  uint32_t tree;  // stamp of the values computed for this tree

  long long leg(int a, int b) const {
    LegCursor c;
    c.avoid = avoid;
    c.city = int16_t(a);
    c.next = int16_t(b);
    nextLeg(net, c, interstateMph, otherMph);
    return byTime ? static_cast<long long>(c.legHours) * 60 + c.legMinutes : c.legMiles;
  }

  // False when the links do not lead to the root (never so after a finished search).
  bool walk(int x, std::vector<int>& path) {
    path.clear();
    for (int c = x; c != root; c = labels.link[size_t(c)]) {
      if (c < 1 || c > net.n || int(path.size()) > net.n) return false;
      if (stamp[size_t(c)] == tree) break;
      path.push_back(c);
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      const int c = *it, next = labels.link[size_t(c)];
      const long long t = next == root ? 0 : towards[size_t(next)];
      const long long f = next == root ? 0 : from[size_t(next)];
      towards[size_t(c)] = t + leg(c, next);
      from[size_t(c)] = f + leg(next, c);
      stamp[size_t(c)] = tree;
    }
    return true;
  }
};

std::string hoursAndMinutes(long long minutes) {
  long long h = minutes / 60, m = minutes % 60;
  if (m < 0) {
    m += 60;
    h -= 1;
  }
  return std::to_string(h) + ":" + (m < 10 ? "0" : "") + std::to_string(m);
}

std::string padLeft(const std::string& s, size_t width) {
  return std::string(width > s.size() ? width - s.size() : 0, ' ') + s;
}

std::string textTable(const RoadNetwork& net, bool byTime, const std::vector<int>& cities,
                      const std::vector<std::vector<std::optional<long long>>>& rows) {
  const size_t k = cities.size();
  std::vector<std::vector<std::string>> cells(k);
  size_t cellWidth = std::to_string(k).size(), labelWidth = 0;
  for (size_t i = 0; i < k; ++i) {
    labelWidth = std::max(labelWidth, place(net, cities[i]).size());
    for (const auto& e : rows[i]) {
      cells[i].push_back(!e ? "-" : byTime ? hoursAndMinutes(*e) : std::to_string(*e));
      cellWidth = std::max(cellWidth, cells[i].back().size());
    }
  }
  const size_t numberWidth = std::to_string(k).size();
  std::string out = std::string(numberWidth + 2 + labelWidth, ' ');
  for (size_t j = 0; j < k; ++j) out += "  " + padLeft(std::to_string(j + 1), cellWidth);
  out += "\n";
  for (size_t i = 0; i < k; ++i) {
    const std::string label = place(net, cities[i]);
    out += padLeft(std::to_string(i + 1), numberWidth) + "  " + toUtf8(label) +
           std::string(labelWidth - label.size(), ' ');
    for (const std::string& c : cells[i]) out += "  " + padLeft(c, cellWidth);
    out += "\n";
  }
  return out;
}

std::string csvTable(const RoadNetwork& net, const std::vector<int>& cities,
                     const std::vector<std::vector<std::optional<long long>>>& rows) {
  std::string out = "city";
  for (int c : cities) out.append(",").append(csvField(place(net, c)));
  out += "\n";
  for (size_t i = 0; i < cities.size(); ++i) {
    out += csvField(place(net, cities[i]));
    for (const auto& e : rows[i]) {
      out += ',';
      if (e) out += std::to_string(*e);
    }
    out += "\n";
  }
  return out;
}

std::string jsonTable(const RoadNetwork& net, bool byTime, const std::vector<int>& cities,
                      const std::vector<std::vector<std::optional<long long>>>& rows) {
  std::string out =
      std::string("{\"mode\": ") + (byTime ? "\"time\"" : "\"miles\"") + ", \"cities\": [";
  for (size_t i = 0; i < cities.size(); ++i) out += (i ? ", " : "") + cityJson(net, cities[i]);
  out += "], \"rows\": [";
  for (size_t i = 0; i < rows.size(); ++i) {
    out += i ? ", [" : "[";
    for (size_t j = 0; j < rows[i].size(); ++j)
      out += (j ? ", " : "") + (rows[i][j] ? std::to_string(*rows[i][j]) : std::string("null"));
    out += "]";
  }
  return out + "]}\n";
}

// rows[i][j]: the total of the route from cities[i] to cities[j], if there is one.
std::vector<std::vector<std::optional<long long>>> distances(const RoadNetwork& net,
                                                             const ConfigFile& cfg, bool byTime,
                                                             RoadClasses avoid,
                                                             const std::vector<int>& cities) {
  // One tree per distinct city; readings[t][i] is tree t's reading of cities[i].
  std::map<int, size_t> treeOf;
  std::vector<int> roots;
  for (int c : cities) {
    if (treeOf.emplace(c, roots.size()).second) roots.push_back(c);
  }
  const size_t k = cities.size();
  std::vector<std::vector<Reading>> readings(roots.size(), std::vector<Reading>(k));
  std::vector<long long> towards(size_t(net.n) + 1), from(size_t(net.n) + 1);
  std::vector<uint32_t> stamp(size_t(net.n) + 1, 0);
  std::vector<int> path;
  RouteState r;
  r.avoid = avoid;
  const SearchMode mode = byTime ? SearchMode::Time : SearchMode::Mileage;
  for (size_t t = 0; t < roots.size(); ++t) {
    searchAll(net, mode, roots[t], r);
    TreeWalk w{net,   r.labels, roots[t], byTime, cfg.interstateMph, cfg.otherMph,
               avoid, towards,  from,     stamp,  uint32_t(t + 1)};
    for (size_t i = 0; i < k; ++i) {
      const int x = cities[i];
      if (x == roots[t]) continue;
      Reading& rd = readings[t][i];
      rd.cost = r.labels.cost[size_t(x)];
      if (rd.cost >= kUnreachedCost) continue;
      if (!w.walk(x, path)) {
        rd.cost = kUnreachedCost;
        continue;
      }
      rd.towards = towards[size_t(x)];
      rd.from = from[size_t(x)];
    }
  }

  std::vector<std::vector<std::optional<long long>>> rows(k,
                                                          std::vector<std::optional<long long>>(k));
  for (size_t i = 0; i < k; ++i) {
    for (size_t j = 0; j < k; ++j) {
      if (cities[i] == cities[j]) continue;
      // route A B: the tree rooted at B, read from A ...
      const Reading& first = readings[treeOf[cities[j]]][i];
      const bool firstFound = first.cost < kUnreachedCost;
      if (!byTime) {
        if (firstFound) rows[i][j] = first.towards;
        continue;
      }
      // ... or, by time, the tree rooted at A read from B when its total is larger (a
      // found route is never given up for a missing one).
      const Reading& second = readings[treeOf[cities[i]]][j];
      const bool secondFound = second.cost < kUnreachedCost;
      const bool keepSecond = firstFound == secondFound ? second.cost > first.cost : secondFound;
      if (keepSecond ? secondFound : firstFound)
        rows[i][j] = keepSecond ? second.from : first.towards;
    }
  }
  return rows;
}

}  // namespace

int tableCommand(const std::vector<std::string>& args) {
  const Options o =
      parseOptions(args, "table", kTimeOption | kFormatOption | kAvoidOption | kAllOption);
  if (o.all && !o.operands.empty())
    throw usageError("table takes either --all or a list of cities");
  if (!o.all && o.operands.size() < 2) throw usageError("table needs two or more cities, or --all");
  const ConfigFile cfg = configuration();
  const RoadNetwork& net = loadData(cfg.dataFileName);
  std::vector<int> cities;
  if (o.all) {
    for (int i = 1; i <= net.n; ++i)
      if (net.count[size_t(i)] != 0) cities.push_back(i);
  } else {
    for (const std::string& a : o.operands) cities.push_back(resolveCity(net, a));
  }
  if (o.format == Format::Text && cities.size() > kTextLimit)
    throw Failure{kUsageError, "a text table holds at most " + std::to_string(kTextLimit) +
                                   " cities (this one has " + std::to_string(cities.size()) +
                                   "); --format csv or --format json take any number"};
  // Every pair keeps a reading, an entry and its text: a table that cannot fit in half
  // the memory is refused up front instead of being left to the out-of-memory killer.
  const double pairs = double(cities.size()) * double(cities.size());
  const double need = pairs * double(sizeof(Reading) + sizeof(std::optional<long long>) + 8);
  const double have = double(sysconf(_SC_PHYS_PAGES)) * double(sysconf(_SC_PAGE_SIZE));
  if (have > 0 && need > have / 2)
    throw Failure{kUsageError, "a table of " + std::to_string(cities.size()) +
                                   " cities needs about " + std::to_string(long(need / 1e6)) +
                                   " MB of memory, more than half of the " +
                                   std::to_string(long(have / 1e6)) + " MB here"};
  std::vector<std::vector<std::optional<long long>>> rows;
  try {
    rows = distances(net, cfg, o.byTime, avoidedClasses(o, cfg), cities);
  } catch (const std::bad_alloc&) {
    throw Failure{kFileError, "a table of " + std::to_string(cities.size()) +
                                  " cities needs more memory than there is"};
  }
  std::string out = o.format == Format::Json  ? jsonTable(net, o.byTime, cities, rows)
                    : o.format == Format::Csv ? csvTable(net, cities, rows)
                                              : textTable(net, o.byTime, cities, rows);
  writeOut(out);
  return kOk;
}

}  // namespace tv::cli
