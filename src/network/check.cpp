#include "network/check.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>

#include "network/network.h"
#include "network/network_bytes.h"
#include "textio/textio.h"

namespace tv {

namespace {

// The longest "Name, ST" entry the city lists have room for.
constexpr size_t kMaxEntryText = 21;

struct Line {
  size_t begin = 0, end = 0;  // byte range without the line end
};

// Lines as the item reader ends them: CR LF, a lone CR or a lone LF.
std::vector<Line> splitLines(std::string_view s) {
  std::vector<Line> lines;
  size_t b = 0, i = 0;
  while (i < s.size()) {
    if (s[i] == '\r' || s[i] == '\n') {
      lines.push_back({b, i});
      i += (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
      b = i;
    } else {
      ++i;
    }
  }
  if (b < s.size()) lines.push_back({b, s.size()});
  return lines;
}

struct Field {
  std::string text;
  bool quoted = false;
};

// One line's items as the item reader splits them (blanks skipped, quotes kept
// together, unquoted text trimmed). problem is set for what the reader would take
// across the line's end or as a further item.
std::vector<Field> splitFields(std::string_view line, std::string& problem) {
  std::vector<Field> out;
  size_t p = 0;
  bool afterComma = false;
  for (;;) {
    while (p < line.size() && line[p] == ' ') ++p;
    if (p >= line.size()) {
      if (afterComma) out.push_back({});  // a trailing comma ends with an empty item
      return out;
    }
    Field f;
    if (line[p] == '"') {
      size_t close = line.find('"', p + 1);
      f.quoted = true;
      if (close == std::string_view::npos) {
        problem =
            "a double quote is not closed on its line (the item reader reads on into the "
            "next lines)";
        f.text = std::string(line.substr(p + 1));
        out.push_back(std::move(f));
        return out;
      }
      f.text = std::string(line.substr(p + 1, close - p - 1));
      p = close + 1;
      while (p < line.size() && line[p] == ' ') ++p;
      out.push_back(std::move(f));
      afterComma = false;
      if (p < line.size()) {
        if (line[p] == ',') {
          ++p;
          afterComma = true;
        } else if (problem.empty()) {
          problem = "text follows a closing double quote without a comma";
        }
      }
      continue;
    }
    size_t comma = line.find(',', p);
    size_t e = comma == std::string_view::npos ? line.size() : comma;
    size_t t = e;
    while (t > p && line[t - 1] == ' ') --t;
    f.text = std::string(line.substr(p, t - p));
    out.push_back(std::move(f));
    afterComma = comma != std::string_view::npos;
    p = afterComma ? comma + 1 : line.size();
  }
}

enum class Num { Ok, NotNumber, OutOfRange };

// A whole number as the files hold them: optional minus and digits; empty reads as 0.
Num parseInt(const Field& f, int& value) {
  value = 0;
  if (f.quoted) return Num::NotNumber;
  std::string_view t = f.text;
  if (t.empty()) return Num::Ok;
  bool neg = t[0] == '-';
  if (neg) t.remove_prefix(1);
  if (t.empty()) return Num::NotNumber;
  long v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return Num::NotNumber;
    if (v < 1000000) v = v * 10 + (c - '0');
  }
  if (neg) v = -v;
  if (v < -32768 || v > 32767) return Num::OutOfRange;
  value = int(v);
  return Num::Ok;
}

bool isInt(const Field& f) {
  int v;
  return !f.text.empty() && parseInt(f, v) == Num::Ok;
}

// A city record line: a number, a name, a state that is not a number, and a count.
bool looksLikeCityLine(const std::vector<Field>& f) {
  return f.size() >= 4 && isInt(f[0]) && !isInt(f[2]) && isInt(f[3]);
}

bool looksLikeConnections(const std::vector<Field>& f) {
  if (f.empty() || f.size() % 3 != 0) return false;
  return std::all_of(f.begin(), f.end(), [](const Field& x) { return isInt(x) || x.text.empty(); });
}

struct Conn {
  int neighbour = 0, routeCode = 0, miles = 0;
  bool neighbourOk = false;  // the neighbour field is a number
  bool valid = false;        // all three fields are numbers
};

struct CityRec {
  int line = 0;      // the record line
  int connLine = 0;  // the line of its connections
  std::string name, state;
  int count = 0;
  std::vector<Conn> conns;
  bool complete = false;  // the record and all its connections were read
};

struct Checker {
  std::string_view bytes;
  std::vector<Line> lines;
  std::vector<CheckFinding> findings;
  size_t next = 0;  // the next line to look at

  void add(int line, int city, std::string message) {
    findings.push_back({line, city, std::move(message)});
  }
  bool blank(size_t i) const {
    for (size_t p = lines[i].begin; p < lines[i].end; ++p)
      if (bytes[p] != ' ') return false;
    return true;
  }
  std::vector<Field> fieldsOf(size_t i, int city) {
    std::string problem;
    auto f = splitFields(bytes.substr(lines[i].begin, lines[i].end - lines[i].begin), problem);
    if (!problem.empty()) add(int(i) + 1, city, problem);
    return f;
  }
  // The next line with something on it; empty lines on the way are findings, as the
  // item reader would read each as an item of its own.
  bool nextLine(int city, size_t& out) {
    while (next < lines.size() && blank(next)) {
      add(int(next) + 1, city,
          "empty line: the item reader reads it as an item, so every later item shifts by one");
      ++next;
    }
    if (next >= lines.size()) return false;
    out = next++;
    return true;
  }
  void number(const Field& f, int line, int city, const char* what, int& value) {
    switch (parseInt(f, value)) {
      case Num::Ok:
        return;
      case Num::NotNumber:
        add(line, city, std::string("the ") + what + " \"" + f.text + "\" is not a whole number");
        return;
      case Num::OutOfRange:
        add(line, city, std::string("the ") + what + " " + f.text + " is outside -32768..32767");
        return;
    }
  }
};

std::string routeText(int code) {
  return std::to_string(code);
}

int find(std::vector<int>& parent, int x) {
  while (parent[size_t(x)] != x) x = parent[size_t(x)] = parent[size_t(parent[size_t(x)])];
  return x;
}

}  // namespace

std::vector<CheckFinding> checkNetwork(std::string_view fileBytes) {
  Checker ck;
  ck.bytes = fileBytes;
  ck.lines = splitLines(fileBytes);

  // The header: N and M on the first line, or on the first two lines.
  int n = 0, m = 0;
  {
    size_t l;
    if (!ck.nextLine(0, l)) {
      ck.add(1, 0, "the file is empty; it must start with the city count and the capacity");
      return ck.findings;
    }
    auto f = ck.fieldsOf(l, 0);
    int line = int(l) + 1;
    if (f.size() == 1) {
      size_t l2;
      if (!ck.nextLine(0, l2)) {
        ck.add(line, 0, "the header has the city count but no connection capacity");
        return ck.findings;
      }
      auto f2 = ck.fieldsOf(l2, 0);
      f.insert(f.end(), f2.begin(), f2.end());
      if (f.size() != 2) {
        ck.add(int(l2) + 1, 0, "the second header line must hold only the connection capacity");
        return ck.findings;
      }
    } else if (f.size() != 2) {
      ck.add(line, 0,
             "the header must hold two numbers, the city count and the connection capacity; "
             "found " +
                 std::to_string(f.size()) + " items");
      return ck.findings;
    }
    size_t before = ck.findings.size();
    ck.number(f[0], line, 0, "city count", n);
    ck.number(f[1], line, 0, "connection capacity", m);
    if (ck.findings.size() != before) return ck.findings;
    if (n < 0 || m < 0) {
      ck.add(line, 0, "the city count and the connection capacity must not be negative");
      return ck.findings;
    }
  }
  const int headerLine = 1;

  std::vector<CityRec> city(size_t(n) + 1);
  bool complete = true, countAboveM = false;
  int prevCount = -1;
  for (int i = 1; i <= n;) {
    size_t l;
    if (!ck.nextLine(i, l)) {
      ck.add(int(ck.lines.size()) + 1, i,
             "the file ends after " + std::to_string(i - 1) + " city records; the header says " +
                 std::to_string(n));
      complete = false;
      break;
    }
    const int line = int(l) + 1;
    auto f = ck.fieldsOf(l, i);
    // "Springfield, IL" written without quotes splits the name in two.
    if (f.size() >= 5 && !f[1].quoted && !isInt(f[3]) && isInt(f[4]) && isInt(f[0])) {
      ck.add(line, i,
             "the name \"" + f[1].text + "," + f[2].text +
                 "\" contains a comma; enclose it in double quotes");
      f[1].text += "," + f[2].text;
      f.erase(f.begin() + 2);
    }
    if (!looksLikeCityLine(f)) {
      if (prevCount == 0 && looksLikeConnections(f))
        ck.add(line, i - 1,
               "a connection line follows a deleted city (count 0); a deleted city has none");
      else
        ck.add(line, i,
               "expected the record of city " + std::to_string(i) +
                   ": number, name, state and connection count on one line");
      continue;  // the same city is looked for on the next line
    }
    CityRec& c = city[size_t(i)];
    c.line = line;
    int number = 0;
    ck.number(f[0], line, i, "city number", number);
    if (number != i)
      ck.add(line, i,
             "city record " + std::to_string(i) + " carries the number " + std::to_string(number) +
                 "; the records must be numbered 1.." + std::to_string(n) + " in order");
    c.name = f[1].text;
    c.state = f[2].text;
    ck.number(f[3], line, i, "connection count", c.count);
    if (c.count < 0) {
      ck.add(line, i, "the connection count " + std::to_string(c.count) + " is negative");
      c.count = 0;
    } else if (c.count > m) {
      ck.add(line, i,
             "the connection count " + std::to_string(c.count) + " is above the capacity " +
                 std::to_string(m) + " of the header");
      countAboveM = true;
    }
    prevCount = c.count;

    std::vector<Field> conns(f.begin() + 4, f.end());
    c.connLine = line;
    bool connLineMissing = false;
    if (conns.empty() && c.count > 0) {
      size_t l2;
      if (!ck.nextLine(i, l2)) {
        ck.add(line, i, "the file ends before the connection line of city " + std::to_string(i));
        complete = false;
        break;
      }
      auto f2 = ck.fieldsOf(l2, i);
      if (looksLikeCityLine(f2) && !looksLikeConnections(f2)) {
        ck.add(line, i,
               "the count is " + std::to_string(c.count) +
                   " but no connection line follows the record");
        connLineMissing = true;
        --ck.next;  // that line is the next city's record
      } else {
        conns = std::move(f2);
        c.connLine = int(l2) + 1;
      }
    }
    if (!connLineMissing && conns.size() != size_t(c.count) * 3)
      ck.add(c.connLine, i,
             "the count is " + std::to_string(c.count) + ", so the connection line needs " +
                 std::to_string(c.count * 3) + " values (neighbour, route code, miles); found " +
                 std::to_string(conns.size()));
    for (size_t k = 0; k + 2 < conns.size(); k += 3) {
      Conn cn;
      size_t before = ck.findings.size();
      ck.number(conns[k], c.connLine, i, "neighbour", cn.neighbour);
      cn.neighbourOk = ck.findings.size() == before;
      ck.number(conns[k + 1], c.connLine, i, "route code", cn.routeCode);
      ck.number(conns[k + 2], c.connLine, i, "miles", cn.miles);
      cn.valid = ck.findings.size() == before;
      c.conns.push_back(cn);
    }
    c.complete = !connLineMissing && conns.size() == size_t(c.count) * 3 &&
                 std::all_of(c.conns.begin(), c.conns.end(), [](const Conn& x) { return x.valid; });
    ++i;
  }

  if (complete) {
    for (size_t l = ck.next; l < ck.lines.size(); ++l)
      if (!ck.blank(l)) {
        ck.add(int(l) + 1, 0,
               "text after the last city record is ignored (the header says " + std::to_string(n) +
                   " cities)");
        break;
      }
    int largest = 0;
    for (int i = 1; i <= n; ++i) largest = std::max(largest, city[size_t(i)].count);
    if (!countAboveM && m > largest)
      ck.add(headerLine, 0,
             "the connection capacity " + std::to_string(m) + " is larger than the largest count " +
                 std::to_string(largest) + "; keep it to the largest count");
  }

  // Data checks on what was read.
  auto live = [&](int b) { return b >= 1 && b <= n && city[size_t(b)].count > 0; };
  std::vector<int> parent(size_t(n) + 1);
  std::iota(parent.begin(), parent.end(), 0);
  for (int a = 1; a <= n; ++a) {
    const CityRec& c = city[size_t(a)];
    if (c.count > 0) {
      if (c.name.size() + 2 + c.state.size() > kMaxEntryText)
        ck.add(c.line, a,
               "\"" + c.name + ", " + c.state + "\" is longer than " +
                   std::to_string(kMaxEntryText) + " characters");
    }
    for (size_t k = 0; k < c.conns.size(); ++k) {
      const Conn& x = c.conns[k];
      if (!x.valid) continue;
      const int b = x.neighbour;
      const std::string where =
          "connection " + std::to_string(k + 1) + " (to city " + std::to_string(b) + "): ";
      if (b < 1 || b > n) {
        ck.add(c.connLine, a, where + "the neighbour is not a city number 1.." + std::to_string(n));
        continue;
      }
      if (b == a) ck.add(c.connLine, a, where + "the city is connected to itself");
      for (size_t j = 0; j < k; ++j)
        if (c.conns[j].valid && c.conns[j].neighbour == b) {
          ck.add(c.connLine, a, where + "the city lists this neighbour more than once");
          break;
        }
      if (x.miles <= 0)
        ck.add(c.connLine, a, where + "zero or negative miles (" + std::to_string(x.miles) + ")");
      else if (x.miles >= 9999)
        ck.add(c.connLine, a,
               where + std::to_string(x.miles) +
                   " miles: a cost of 9999 or more cannot be told from no route");
      if (x.routeCode == 1000 || x.routeCode == 2000 || x.routeCode == 3000 || x.routeCode >= 4000)
        ck.add(c.connLine, a,
               where + "the route code " + routeText(x.routeCode) + " belongs to no route class");
      if (b == a) continue;
      if (c.count > 0) parent[size_t(find(parent, a))] = find(parent, b);
      if (!city[size_t(b)].complete) continue;  // already reported; its list is unknown
      if (!live(b)) {
        ck.add(c.connLine, a, where + "city " + std::to_string(b) + " is deleted (count 0)");
        continue;
      }
      // The way back: one of b's connections to a with the same code and miles.
      const Conn* back = nullptr;
      bool agrees = false;
      for (const Conn& y : city[size_t(b)].conns)
        if (y.neighbour == a) {
          back = &y;
          agrees = agrees || (y.routeCode == x.routeCode && y.miles == x.miles);
        }
      if (!back) {
        ck.add(c.connLine, a,
               where + "one-way: city " + std::to_string(b) + " has no connection back");
      } else if (a < b && !agrees) {
        ck.add(c.connLine, a,
               where + "the two directions disagree: route code " + routeText(x.routeCode) + ", " +
                   std::to_string(x.miles) + " miles here; route code " +
                   routeText(back->routeCode) + ", " + std::to_string(back->miles) +
                   " miles from city " + std::to_string(b));
      }
    }
  }

  // Live cities outside the largest group of connected cities have no road to the rest.
  std::vector<int> size(size_t(n) + 1, 0);
  for (int a = 1; a <= n; ++a)
    if (city[size_t(a)].count > 0) ++size[size_t(find(parent, a))];
  int main = 0;
  for (int a = 1; a <= n; ++a)
    if (size[size_t(a)] > (main ? size[size_t(main)] : 0)) main = a;
  if (main)
    for (int a = 1; a <= n; ++a)
      if (city[size_t(a)].count > 0 && city[size_t(a)].complete && find(parent, a) != main)
        ck.add(city[size_t(a)].line, a,
               "no road to the rest of the network: its group of " +
                   std::to_string(size[size_t(find(parent, a))]) +
                   " cities is cut off from the largest group of " +
                   std::to_string(size[size_t(main)]));

  // Whatever the line checks accept must load: the loader itself has the last word.
  if (ck.findings.empty()) {
    RoadNetwork net;
    ItemReader r = itemReaderFromBytes(std::string(fileBytes));
    try {
      loadNetworkItems(net, r, nullptr, {}, "network file", "");
    } catch (const LoadError& e) {
      int line = 1;
      for (const Line& ln : ck.lines)
        if (ln.begin <= r.pos) line = int(&ln - ck.lines.data()) + 1;
      ck.add(line, e.lastCity, std::string("the file does not load: ") + e.what());
    }
  }

  std::stable_sort(ck.findings.begin(), ck.findings.end(),
                   [](const CheckFinding& x, const CheckFinding& y) { return x.line < y.line; });
  return ck.findings;
}

}  // namespace tv
