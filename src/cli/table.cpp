// `table`: the miles or the driving time between every two of a list of cities.
//
// Row A, column B is what `route A B` reports. By miles that route is read from the
// tree rooted at B, from A towards B. Where every road is the same both ways (one
// connection per pair of cities, its return with the same code and miles, none
// negative, the avoided classes left out as the search leaves them out), that total is
// the shortest distance, the same from either end (and at or past the search's 9999
// neither end has a route), so the search rooted at A gives the whole row A: one
// search per row, each row written as it is made, and the memory is that of the
// network. Otherwise, and always by time, each tree's figures for every listed city
// are kept (four bytes a pair by miles, ten by time): by time the two-pass
// rule compares the tree rooted at B (read from A) with the one rooted at A (read from
// B, presented from A), so every pair needs both of its cities' trees and no row can be
// written before the trees of all its columns have run.
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <new>
#include <optional>

#include "cli.h"
#include "routing/legs.h"
#include "routing/search.h"
#include "routing/table_rows.h"

namespace tv::cli {
namespace {

constexpr size_t kTextLimit = 60;

// What the trees say about the listed cities: for tree t (rooted at roots[t]) and the
// listed city at place i, the route's total read from the city to the root (-1: no
// route) and, by time, the search's cost and the total read from the root to the city.
struct Readings {
  size_t k = 0;
  bool byTime = false;
  std::vector<int32_t> towards;
  std::vector<int16_t> cost;  // by time only
  std::vector<int32_t> from;  // by time only
  size_t at(size_t t, size_t i) const { return t * k + i; }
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

// One entry of the table: the total of the route from cities[i] to cities[j], if any.
struct Entries {
  const Readings& rd;
  const std::vector<int>& cities;
  std::vector<size_t> treeOf;  // place in the list -> its city's tree

  std::optional<long long> operator()(size_t i, size_t j) const {
    if (cities[i] == cities[j]) return std::nullopt;
    // route A B: the tree rooted at B, read from A ...
    const size_t first = rd.at(treeOf[j], i);
    const bool firstFound = rd.towards[first] >= 0;
    if (!rd.byTime) return firstFound ? std::optional<long long>(rd.towards[first]) : std::nullopt;
    // ... or, by time, the tree rooted at A read from B when its total is larger (a found
    // route is never given up for a missing one).
    const size_t second = rd.at(treeOf[i], j);
    const bool secondFound = rd.towards[second] >= 0;
    const bool keepSecond =
        firstFound == secondFound ? rd.cost[second] > rd.cost[first] : secondFound;
    if (!(keepSecond ? secondFound : firstFound)) return std::nullopt;
    return keepSecond ? rd.from[second] : rd.towards[first];
  }
};

std::string cellText(const std::optional<long long>& e, bool byTime) {
  return !e ? "-" : byTime ? hoursAndMinutes(*e) : std::to_string(*e);
}

// The entries of row i, one per listed city: the route's total, if any.
using Row = std::vector<std::optional<long long>>;
using RowOf = std::function<void(size_t i, Row& row)>;

void textTable(const RoadNetwork& net, bool byTime, const std::vector<int>& cities,
               const RowOf& rowOf, Streamed& out) {
  // The widths come from every entry: the rows (at most the text limit) are held.
  const size_t k = cities.size();
  std::vector<Row> rows(k);
  size_t cellWidth = std::to_string(k).size(), labelWidth = 0;
  for (size_t i = 0; i < k; ++i) {
    labelWidth = std::max(labelWidth, place(net, cities[i]).size());
    rowOf(i, rows[i]);
    for (const auto& e : rows[i]) cellWidth = std::max(cellWidth, cellText(e, byTime).size());
  }
  const size_t numberWidth = std::to_string(k).size();
  std::string head = std::string(numberWidth + 2 + labelWidth, ' ');
  for (size_t j = 0; j < k; ++j) head += "  " + padLeft(std::to_string(j + 1), cellWidth);
  out.add(head + "\n");
  for (size_t i = 0; i < k; ++i) {
    const std::string label = place(net, cities[i]);
    std::string row = padLeft(std::to_string(i + 1), numberWidth) + "  " + toUtf8(label) +
                      std::string(labelWidth - label.size(), ' ');
    for (const auto& e : rows[i]) row += "  " + padLeft(cellText(e, byTime), cellWidth);
    out.add(row + "\n");
  }
}

void csvTable(const RoadNetwork& net, const std::vector<int>& cities, const RowOf& rowOf,
              Streamed& out) {
  std::string head = "city";
  for (int c : cities) head.append(",").append(csvField(place(net, c)));
  out.add(head + "\n");
  Row entries;
  for (size_t i = 0; i < cities.size(); ++i) {
    rowOf(i, entries);
    std::string row = csvField(place(net, cities[i]));
    for (const auto& e : entries) {
      row += ',';
      if (e) row += std::to_string(*e);
    }
    out.add(row + "\n");
  }
}

void jsonTable(const RoadNetwork& net, bool byTime, const std::vector<int>& cities,
               const RowOf& rowOf, Streamed& out) {
  std::string head =
      std::string("{\"mode\": ") + (byTime ? "\"time\"" : "\"miles\"") + ", \"cities\": [";
  for (size_t i = 0; i < cities.size(); ++i) {
    head += (i ? ", " : "") + cityJson(net, cities[i]);
    if (head.size() >= (1u << 20)) {
      out.add(head);
      head.clear();
    }
  }
  out.add(head + "], \"rows\": [");
  Row entries;
  for (size_t i = 0; i < cities.size(); ++i) {
    rowOf(i, entries);
    std::string row = i ? ", [" : "[";
    for (size_t j = 0; j < entries.size(); ++j)
      row += (j ? ", " : "") + (entries[j] ? std::to_string(*entries[j]) : std::string("null"));
    out.add(row + "]");
  }
  out.add("]}\n");
}

// One search rooted at each distinct listed city, its figures for every listed city kept.
Readings distances(const RoadNetwork& net, const ConfigFile& cfg, bool byTime, RoadClasses avoid,
                   const std::vector<int>& cities, const std::vector<int>& roots) {
  const size_t k = cities.size();
  Readings rd;
  rd.k = k;
  rd.byTime = byTime;
  rd.towards.assign(roots.size() * k, -1);
  if (byTime) {
    rd.cost.assign(roots.size() * k, int16_t(kUnreachedCost));
    rd.from.assign(roots.size() * k, 0);
  }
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
      const int16_t cost = r.labels.cost[size_t(x)];
      if (cost >= kUnreachedCost || !w.walk(x, path)) continue;
      const size_t at = rd.at(t, i);
      rd.towards[at] = int32_t(towards[size_t(x)]);
      if (byTime) {
        rd.cost[at] = cost;
        rd.from[at] = int32_t(from[size_t(x)]);
      }
    }
  }
  return rd;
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
  const RoadClasses avoid = avoidedClasses(o, cfg);
  const auto write = [&](const RowOf& rowOf) {
    Streamed out;
    if (o.format == Format::Json)
      jsonTable(net, o.byTime, cities, rowOf, out);
    else if (o.format == Format::Csv)
      csvTable(net, cities, rowOf, out);
    else
      textTable(net, o.byTime, cities, rowOf, out);
    out.flush();
  };
  if (!o.byTime && milesSameBothWays(net, avoid)) {
    RouteState r;
    r.avoid = avoid;
    std::vector<int32_t> figures;
    int searched = 0;  // the root of the figures, reused for a city listed again in a row
    write([&](size_t i, Row& row) {
      if (cities[i] != searched) milesRow(net, cities[i], cities, r, figures);
      searched = cities[i];
      row.assign(cities.size(), std::nullopt);
      for (size_t j = 0; j < cities.size(); ++j)
        if (figures[j] >= 0) row[j] = figures[j];
    });
    return kOk;
  }
  // One tree per distinct city.
  std::map<int, size_t> treeIndex;
  std::vector<int> roots;
  std::vector<size_t> treeOf;
  for (int c : cities) {
    const auto [it, added] = treeIndex.emplace(c, roots.size());
    if (added) roots.push_back(c);
    treeOf.push_back(it->second);
  }
  // Every pair keeps its figures (the rows are written as they are read, not held): a
  // table whose figures cannot fit in half the memory is refused up front instead of
  // being left to the out-of-memory killer.
  const double perPair = o.byTime ? 10 : 4;
  const double need = double(roots.size()) * double(cities.size()) * perPair;
  const double have = double(sysconf(_SC_PHYS_PAGES)) * double(sysconf(_SC_PAGE_SIZE));
  if (have > 0 && need > have / 2)
    throw Failure{kUsageError, "a table of " + std::to_string(cities.size()) +
                                   " cities needs about " + std::to_string(long(need / 1e6)) +
                                   " MB of memory, more than half of the " +
                                   std::to_string(long(have / 1e6)) + " MB here"};
  Readings rd;
  try {
    rd = distances(net, cfg, o.byTime, avoid, cities, roots);
  } catch (const std::bad_alloc&) {
    throw Failure{kFileError, "a table of " + std::to_string(cities.size()) +
                                  " cities needs more memory than there is"};
  }
  const Entries entry{rd, cities, std::move(treeOf)};
  write([&](size_t i, Row& row) {
    row.resize(cities.size());
    for (size_t j = 0; j < cities.size(); ++j) row[j] = entry(i, j);
  });
  return kOk;
}

}  // namespace tv::cli
