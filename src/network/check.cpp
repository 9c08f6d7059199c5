#include "network/check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <numeric>
#include <string>
#include <utility>

#include "textio/textio.h"

namespace tv {

namespace {

// The longest "Name, ST" entry the city lists have room for.
constexpr size_t kMaxEntryText = 21;

// A line of the file: its bytes without the line end and its place.
struct Line {
  size_t begin = 0, end = 0;
  size_t index = 0;  // 0-based
};

// Where the next line starts: lines end as the item reader ends them (CR LF, a lone CR
// or a lone LF).
struct LineCursor {
  size_t pos = 0;    // the next line's first byte
  size_t index = 0;  // and its place
};

// The line at c in s, and c moved past it; false at the end of s. The library searches
// find each end far faster than a test of every byte.
bool takeLine(std::string_view s, LineCursor& c, Line& out) {
  if (c.pos >= s.size()) return false;
  const char* const base = s.data();
  const char* const end = base + s.size();
  const char* const p = base + c.pos;
  const void* found = std::memchr(p, '\n', size_t(end - p));
  const char* lf = found ? static_cast<const char*>(found) : end;
  const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(lf - p)));
  const char* stop = cr ? cr : lf;
  out = {c.pos, size_t(stop - base), c.index};
  c.pos = stop == end ? s.size() : size_t(stop - base) + ((cr && cr + 1 == lf) ? 2 : 1);
  ++c.index;
  return true;
}

enum class Num : uint8_t { Ok, NotNumber, OutOfRange };

// One item of a line, a view into the file's bytes (or into a joined name), with its
// reading as a whole number (optional minus and digits; empty reads as 0).
struct Field {
  std::string_view text;
  bool quoted = false;
  Num num = Num::Ok;
  int16_t value = 0;  // when num is Ok
};

// One line's items as the item reader splits them (blanks skipped, quotes kept
// together, unquoted text trimmed) into out. problem is set for what the reader would
// take across the line's end or as a further item.
void splitFields(std::string_view line, std::vector<Field>& out, const char*& problem) {
  out.clear();
  size_t p = 0;
  bool afterComma = false;
  for (;;) {
    while (p < line.size() && line[p] == ' ') ++p;
    if (p >= line.size()) {
      if (afterComma) out.push_back({});  // a trailing comma ends with an empty item
      return;
    }
    if (line[p] == '"') {
      const size_t close = line.find('"', p + 1);
      if (close == std::string_view::npos) {
        problem =
            "a double quote is not closed on its line (the item reader reads on into the "
            "next lines)";
        out.push_back({line.substr(p + 1), true, Num::NotNumber});
        return;
      }
      out.push_back({line.substr(p + 1, close - p - 1), true, Num::NotNumber});
      p = close + 1;
      while (p < line.size() && line[p] == ' ') ++p;
      afterComma = false;
      if (p < line.size()) {
        if (line[p] == ',') {
          ++p;
          afterComma = true;
        } else if (!problem) {
          problem = "text follows a closing double quote without a comma";
        }
      }
      continue;
    }
    // Fields are short: a plain scan beats a library search call per field, and the
    // number is read on the way.
    const char* const base = line.data();
    const char* const end = base + line.size();
    const char* const b = base + p;
    const char* const digits = b + (*b == '-');
    const char* q = digits;
    long v = 0;
    for (; q < end && unsigned(*q - '0') < 10; ++q)
      if (v < 1000000) v = v * 10 + (*q - '0');
    const char* e = q;
    while (e < end && *e != ',') ++e;
    const char* t = e;
    while (t > b && t[-1] == ' ') --t;
    Field f{std::string_view(b, size_t(t - b)), false, Num::Ok, 0};
    if (t != b) {
      if (q != t || q == digits) {
        f.num = Num::NotNumber;
      } else {
        if (digits != b) v = -v;
        if (v < -32768 || v > 32767)
          f.num = Num::OutOfRange;
        else
          f.value = int16_t(v);
      }
    }
    out.push_back(f);
    afterComma = e < end;
    p = afterComma ? size_t(e - base) + 1 : line.size();
  }
}

Num parseInt(const Field& f, int& value) {
  value = f.num == Num::Ok ? f.value : 0;
  return f.num;
}

bool isInt(const Field& f) {
  int v;
  return !f.text.empty() && parseInt(f, v) == Num::Ok;
}

// A run of fields: part of a line's items.
struct Fields {
  const Field* data = nullptr;
  size_t size = 0;
  const Field& operator[](size_t i) const { return data[i]; }
};

Fields all(const std::vector<Field>& f) {
  return {f.data(), f.size()};
}

// A city record line: a number, a name, a state that is not a number, and a count.
bool looksLikeCityLine(Fields f) {
  return f.size >= 4 && isInt(f[0]) && !isInt(f[2]) && isInt(f[3]);
}

bool looksLikeConnections(Fields f) {
  if (f.size == 0 || f.size % 3 != 0) return false;
  return std::all_of(f.data, f.data + f.size,
                     [](const Field& x) { return isInt(x) || x.text.empty(); });
}

// Values within 16 bits: parseInt leaves 0 for anything else.
struct Conn {
  int16_t neighbour = 0, routeCode = 0, miles = 0;
  bool valid = false;  // all three fields are numbers
};

struct CityRec {
  int line = 0;      // the record line
  int connLine = 0;  // the line of its connections
  std::string_view name, state;
  int count = 0;
};

// What the checks of the roads look up for a neighbour, apart from the rest of its
// record so that those lookups stay in the cache.
struct CityLinks {
  uint32_t firstConn = 0, connCount = 0;  // its connections in Parse::conns
  bool live = false;                      // a count above 0
  bool complete = false;                  // the record and all its connections were read
};

// What the one pass over the file read: the cities and their connections as flat
// arrays of numbers and views into the file.
struct Parse {
  int n = 0, m = 0;
  std::vector<CityRec> city;     // 1..n
  std::vector<CityLinks> links;  // 1..n
  std::vector<Conn> conns;
  bool complete = true;  // every record was found before the file ended
  bool countAboveM = false;
  int headerRunsOut = 0;  // the header line when its capacity is read past the file's end
  std::deque<std::string> joinedNames;  // names rejoined across an unquoted comma

  const Conn* connsOf(const CityLinks& c) const { return conns.data() + c.firstConn; }
};

struct Checker {
  std::string_view bytes;
  std::vector<CheckFinding> findings;
  LineCursor next;  // the next line to look at

  void add(int line, int city, std::string message) {
    findings.push_back({line, city, std::move(message)});
  }
  bool blank(const Line& l) const {
    for (size_t p = l.begin; p < l.end; ++p)
      if (bytes[p] != ' ') return false;
    return true;
  }
  void fieldsOf(const Line& l, int city, std::vector<Field>& out) {
    const char* problem = nullptr;
    splitFields(bytes.substr(l.begin, l.end - l.begin), out, problem);
    if (problem) add(int(l.index) + 1, city, problem);
  }
  // The next line with something on it; empty lines on the way are findings, as the
  // item reader would read each as an item of its own.
  bool nextLine(int city, Line& out) {
    while (takeLine(bytes, next, out)) {
      if (!blank(out)) return true;
      add(int(out.index) + 1, city,
          "empty line: the item reader reads it as an item, so every later item shifts by one");
    }
    return false;
  }
  // Reads a number field; a finding when it is none. True when it is one.
  bool number(const Field& f, int line, int city, const char* what, int& value) {
    switch (parseInt(f, value)) {
      case Num::Ok:
        return true;
      case Num::NotNumber:
        add(line, city,
            std::string("the ") + what + " \"" + std::string(f.text) + "\" is not a whole number");
        return false;
      case Num::OutOfRange:
        add(line, city,
            std::string("the ") + what + " " + std::string(f.text) + " is outside -32768..32767");
        return false;
    }
    return false;
  }
};

// The header: N and M on the first line, or on the first two lines. False when the
// records cannot be read for want of it.
bool readHeader(Checker& ck, Parse& p) {
  Line l;
  if (!ck.nextLine(0, l)) {
    ck.add(1, 0, "the file is empty; it must start with the city count and the capacity");
    return false;
  }
  std::vector<Field> f;
  ck.fieldsOf(l, 0, f);
  const int line = int(l.index) + 1;
  if (f.size() == 1) {
    Line l2;
    if (!ck.nextLine(0, l2)) {
      ck.add(line, 0, "the header has the city count but no connection capacity");
      return false;
    }
    std::vector<Field> f2;
    ck.fieldsOf(l2, 0, f2);
    f.insert(f.end(), f2.begin(), f2.end());
    if (f.size() != 2) {
      ck.add(int(l2.index) + 1, 0, "the second header line must hold only the connection capacity");
      return false;
    }
  } else if (f.size() != 2) {
    ck.add(line, 0,
           "the header must hold two numbers, the city count and the connection capacity; "
           "found " +
               std::to_string(f.size()) + " items");
    return false;
  }
  const bool numbers = ck.number(f[0], line, 0, "city count", p.n);
  if (!(ck.number(f[1], line, 0, "connection capacity", p.m) && numbers)) return false;
  if (p.n < 0 || p.m < 0) {
    ck.add(line, 0, "the city count and the connection capacity must not be negative");
    return false;
  }
  // "0," as the whole file: the item after the comma lies past the end for the reader.
  if (f[1].text.empty() && !f[1].quoted && l.end == ck.bytes.size()) p.headerRunsOut = line;
  return true;
}

// One city record and its connections into p.city[i]. False when the file ended.
// advanced is false when the line was not the record, so the same city is looked for
// on the next line.
bool readRecord(Checker& ck, Parse& p, int i, int& prevCount, bool& advanced, std::vector<Field>& f,
                std::vector<Field>& f2) {
  advanced = false;
  Line l;
  if (!ck.nextLine(i, l)) {
    ck.add(int(ck.next.index) + 1, i,
           "the file ends after " + std::to_string(i - 1) + " city records; the header says " +
               std::to_string(p.n));
    return false;
  }
  const int line = int(l.index) + 1;
  ck.fieldsOf(l, i, f);
  // "Springfield, IL" written without quotes splits the name in two.
  if (f.size() >= 5 && !f[1].quoted && !isInt(f[3]) && isInt(f[4]) && isInt(f[0])) {
    const std::string joined = std::string(f[1].text) + "," + std::string(f[2].text);
    ck.add(line, i, "the name \"" + joined + "\" contains a comma; enclose it in double quotes");
    f[1].text = p.joinedNames.emplace_back(joined);
    f.erase(f.begin() + 2);
  }
  if (!looksLikeCityLine(all(f))) {
    if (prevCount == 0 && looksLikeConnections(all(f)))
      ck.add(line, i - 1,
             "a connection line follows a deleted city (count 0); a deleted city has none");
    else
      ck.add(line, i,
             "expected the record of city " + std::to_string(i) +
                 ": number, name, state and connection count on one line");
    return true;
  }
  advanced = true;
  CityRec& c = p.city[size_t(i)];
  c.line = line;
  int number = 0;
  ck.number(f[0], line, i, "city number", number);
  if (number != i)
    ck.add(line, i,
           "city record " + std::to_string(i) + " carries the number " + std::to_string(number) +
               "; the records must be numbered 1.." + std::to_string(p.n) + " in order");
  c.name = f[1].text;
  c.state = f[2].text;
  ck.number(f[3], line, i, "connection count", c.count);
  if (c.count < 0) {
    ck.add(line, i, "the connection count " + std::to_string(c.count) + " is negative");
    c.count = 0;
  } else if (c.count > p.m) {
    ck.add(line, i,
           "the connection count " + std::to_string(c.count) + " is above the capacity " +
               std::to_string(p.m) + " of the header");
    p.countAboveM = true;
  }
  prevCount = c.count;

  Fields conns{f.data() + 4, f.size() - 4};
  c.connLine = line;
  bool connLineMissing = false;
  if (conns.size == 0 && c.count > 0) {
    Line l2;
    if (!ck.nextLine(i, l2)) {
      ck.add(line, i, "the file ends before the connection line of city " + std::to_string(i));
      return false;
    }
    ck.fieldsOf(l2, i, f2);
    if (looksLikeCityLine(all(f2)) && !looksLikeConnections(all(f2))) {
      ck.add(
          line, i,
          "the count is " + std::to_string(c.count) + " but no connection line follows the record");
      connLineMissing = true;
      ck.next = {l2.begin, l2.index};  // that line is the next city's record
    } else {
      conns = all(f2);
      c.connLine = int(l2.index) + 1;
    }
  }
  if (!connLineMissing && conns.size != size_t(c.count) * 3)
    ck.add(c.connLine, i,
           "the count is " + std::to_string(c.count) + ", so the connection line needs " +
               std::to_string(c.count * 3) + " values (neighbour, route code, miles); found " +
               std::to_string(conns.size));
  CityLinks& links = p.links[size_t(i)];
  links.firstConn = uint32_t(p.conns.size());
  links.live = c.count > 0;
  bool allValid = true;
  for (size_t k = 0; k + 2 < conns.size; k += 3) {
    int neighbour = 0, routeCode = 0, miles = 0;
    const bool a = ck.number(conns[k], c.connLine, i, "neighbour", neighbour);
    const bool b = ck.number(conns[k + 1], c.connLine, i, "route code", routeCode);
    const bool d = ck.number(conns[k + 2], c.connLine, i, "miles", miles);
    Conn cn{int16_t(neighbour), int16_t(routeCode), int16_t(miles), a && b && d};
    allValid = allValid && cn.valid;
    p.conns.push_back(cn);
  }
  links.connCount = uint32_t(p.conns.size()) - links.firstConn;
  links.complete = !connLineMissing && conns.size == size_t(c.count) * 3 && allValid;
  return true;
}

// The records 1..n in the one-record-line, one-connection-line layout; then what
// follows the last one and the capacity against the largest count.
void readRecords(Checker& ck, Parse& p) {
  p.city.assign(size_t(p.n) + 1, {});
  p.links.assign(size_t(p.n) + 1, {});
  p.conns.reserve(ck.bytes.size() / 12 + 1);
  std::vector<Field> f, f2;
  int prevCount = -1;
  for (int i = 1; i <= p.n;) {
    bool advanced = false;
    if (!readRecord(ck, p, i, prevCount, advanced, f, f2)) {
      p.complete = false;
      break;
    }
    if (advanced) ++i;
  }
  if (!p.complete) return;
  Line l;
  for (LineCursor after = ck.next; takeLine(ck.bytes, after, l);)
    if (!ck.blank(l)) {
      ck.add(int(l.index) + 1, 0,
             "text after the last city record is ignored (the header says " + std::to_string(p.n) +
                 " cities)");
      break;
    }
  int largest = 0;
  for (int i = 1; i <= p.n; ++i) largest = std::max(largest, p.city[size_t(i)].count);
  if (!p.countAboveM && p.m > largest)
    ck.add(1, 0,
           "the connection capacity " + std::to_string(p.m) + " is larger than the largest count " +
               std::to_string(largest) + "; keep it to the largest count");
}

int find(std::vector<int>& parent, int x) {
  while (parent[size_t(x)] != x) x = parent[size_t(x)] = parent[size_t(parent[size_t(x)])];
  return x;
}

// The data of what was read: entry lengths, neighbours, miles, route codes and the two
// directions of every road. Joins connected cities in parent as it goes.
void dataFindings(Checker& ck, const Parse& p, std::vector<int>& parent) {
  const int n = p.n;
  for (int a = 1; a <= n; ++a) {
    const CityRec& c = p.city[size_t(a)];
    if (c.count > 0 && c.name.size() + 2 + c.state.size() > kMaxEntryText)
      ck.add(c.line, a,
             "\"" + std::string(c.name) + ", " + std::string(c.state) + "\" is longer than " +
                 std::to_string(kMaxEntryText) + " characters");
    const CityLinks& mine = p.links[size_t(a)];
    const Conn* conns = p.connsOf(mine);
    for (size_t k = 0; k < mine.connCount; ++k) {
      const Conn& x = conns[k];
      if (!x.valid) continue;
      const int b = x.neighbour;
      auto add = [&](const std::string& what) {
        ck.add(c.connLine, a,
               "connection " + std::to_string(k + 1) + " (to city " + std::to_string(b) +
                   "): " + what);
      };
      if (b < 1 || b > n) {
        add("the neighbour is not a city number 1.." + std::to_string(n));
        continue;
      }
      if (b == a) add("the city is connected to itself");
      for (size_t j = 0; j < k; ++j)
        if (conns[j].valid && conns[j].neighbour == b) {
          add("the city lists this neighbour more than once");
          break;
        }
      if (x.miles <= 0)
        add("zero or negative miles (" + std::to_string(x.miles) + ")");
      else if (x.miles >= 9999)
        add(std::to_string(x.miles) +
            " miles: a cost of 9999 or more cannot be told from no route");
      if (x.routeCode == 1000 || x.routeCode == 2000 || x.routeCode == 3000 || x.routeCode >= 4000)
        add("the route code " + std::to_string(x.routeCode) + " belongs to no route class");
      if (b == a) continue;
      const CityLinks& other = p.links[size_t(b)];
      // The way back: one of b's connections to a with the same code and miles; found
      // without branches, as which entry matches is not predictable.
      const Conn* back = nullptr;
      bool agrees = false;
      if (other.complete && other.live) {
        const Conn* theirs = p.connsOf(other);
        for (size_t j = 0; j < other.connCount; ++j) {
          const Conn& y = theirs[j];
          const bool hit = y.neighbour == a;
          back = hit ? &y : back;
          agrees |= hit & (y.routeCode == x.routeCode) & (y.miles == x.miles);
        }
      }
      // A road that an earlier live city listed back (all its entries valid) joined the
      // two already.
      if (c.count > 0 && !(b < a && back)) parent[size_t(find(parent, a))] = find(parent, b);
      if (!other.complete) continue;  // already reported; its list is unknown
      if (!other.live) {
        add("city " + std::to_string(b) + " is deleted (count 0)");
        continue;
      }
      if (!back) {
        add("one-way: city " + std::to_string(b) + " has no connection back");
      } else if (a < b && !agrees) {
        add("the two directions disagree: route code " + std::to_string(x.routeCode) + ", " +
            std::to_string(x.miles) + " miles here; route code " + std::to_string(back->routeCode) +
            ", " + std::to_string(back->miles) + " miles from city " + std::to_string(b));
      }
    }
  }
}

// Live cities outside the largest group of connected cities have no road to the rest.
void connectivity(Checker& ck, const Parse& p, std::vector<int>& parent) {
  const int n = p.n;
  std::vector<int> size(size_t(n) + 1, 0);
  for (int a = 1; a <= n; ++a)
    if (p.city[size_t(a)].count > 0) ++size[size_t(find(parent, a))];
  int main = 0;
  for (int a = 1; a <= n; ++a)
    if (size[size_t(a)] > (main ? size[size_t(main)] : 0)) main = a;
  if (!main) return;
  for (int a = 1; a <= n; ++a) {
    const CityRec& c = p.city[size_t(a)];
    if (c.count > 0 && p.links[size_t(a)].complete && find(parent, a) != main)
      ck.add(c.line, a,
             "no road to the rest of the network: its group of " +
                 std::to_string(size[size_t(find(parent, a))]) +
                 " cities is cut off from the largest group of " +
                 std::to_string(size[size_t(main)]));
  }
}

}  // namespace

std::vector<CheckFinding> checkNetwork(std::string_view fileBytes) {
  Checker ck;
  ck.bytes = fileBytes;
  Parse p;
  if (!readHeader(ck, p)) return ck.findings;
  readRecords(ck, p);
  std::vector<int> parent(size_t(p.n) + 1);
  std::iota(parent.begin(), parent.end(), 0);
  dataFindings(ck, p, parent);
  connectivity(ck, p, parent);
  // Whether the file loads is answered by the same parse: without findings every item
  // is in a plain form (a number of optional minus and digits within 16 bits, a text
  // ended on its line) that the loader reads to the same value, every count is within
  // 0..M and every neighbour within 1..N, which leaves the loader nothing to refuse but
  // an empty capacity at the very end of a file of no cities. The fuzz target holds the
  // two to that.
  if (ck.findings.empty() && p.headerRunsOut)
    ck.add(p.headerRunsOut, 0, std::string("the file does not load: network file: ") + kPastEnd);
  std::stable_sort(ck.findings.begin(), ck.findings.end(),
                   [](const CheckFinding& x, const CheckFinding& y) { return x.line < y.line; });
  return ck.findings;
}

}  // namespace tv
