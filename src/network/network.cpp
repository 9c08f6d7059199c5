// The network file loader.
#include "network/network.h"

#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "network/items.h"
#include "network/network_bytes.h"
#include "textio/textio.h"

namespace tv {

using items::Items;

namespace {

// The program finds a city by its record's position and the sorter by its number
// field: a record whose number is not its position would show one city and route
// another.
std::string misnumbered(std::string_view file, int record, int number) {
  return std::string(file) + ", city record " + std::to_string(record) + ": its city number is " +
         std::to_string(number) + "; the city number of a record must be its position in the file";
}

std::string readerWhere(std::string_view file, int record) {
  std::string w(file);
  if (record > 0) w += ", city record " + std::to_string(record);
  return w;
}

// The driving-time file's values in file order, read ahead of the network file (on a
// worker thread) up to the first failure, which is kept with its place.
struct TimeValues {
  std::vector<int16_t> values;
  size_t failAt = SIZE_MAX;  // index of the value whose read failed
  std::string failure;
};

// The worker fills a record of its own and hands it over at the end: writing the
// shared one as it goes would put its vector ends on the reading thread's cache lines.
template <ItemPath path>
void readTimeValues(ItemReader& tim, size_t limit, TimeValues& result) {
  TimeValues out;
  {
    Items<path> tm(tim);
    out.values.reserve(std::min(limit, tim.data.size() / 2 + 1));
    try {
      while (out.values.size() < limit) out.values.push_back(tm.integer());
    } catch (const ReadError& e) {
      out.failAt = out.values.size();
      out.failure = e.what();
    } catch (const std::bad_alloc&) {
      out.failAt = out.values.size();
      out.failure = "the driving times do not fit in memory";
    }
  }
  result = std::move(out);
}

// Why a city record could not be read. The caller adds where (the record number,
// which the second reader of a split file does not know yet).
struct RecordFailure {
  int stage = 0;         // 0: nothing read, 1: the number field read, 2: the count read too
  int number = 0;        // the number field, from stage 1
  int count = 0;         // the count, from stage 2
  size_t connsDone = 0;  // connections read completely before the failure
  std::string what;
  bool memory = false;  // out of memory: the message names no record
};

// Reads one city record and appends its connections. onCount(number) is called once the
// count has been read, before it is checked, as the title screen's counters expect.
template <ItemPath path, class OnCount>
bool readRecord(Items<path>& d, int n, int m, int& number, std::string& name, std::string& state,
                int16_t& count, std::vector<Connection>& conns, RecordFailure& f,
                OnCount&& onCount) {
  try {
    number = d.integer();
    f.number = number;
    f.stage = 1;
    d.text(name);
    d.text(state);
    const int c = d.integer();
    f.count = c;
    f.stage = 2;
    onCount(number);
    if (c < 0) {
      f.what = "the connection count " + std::to_string(c) + " is negative";
      return false;
    }
    count = int16_t(c);
    // The connection items are read through a local position that stays in a
    // register; it is written back after the city's connections.
    const char* dq = d.p;
    for (int k = 1; k <= c; ++k) {
      if (k > m) {
        d.p = dq;
        f.what = "the connection count " + std::to_string(c) + " is above the capacity " +
                 std::to_string(m) + " of the header";
        return false;
      }
      Connection cn;
      cn.neighbour = d.integerAt(dq);
      if (cn.neighbour < 1 || cn.neighbour > n) {
        d.p = dq;
        f.what = "connection " + std::to_string(k) + " names city " + std::to_string(cn.neighbour) +
                 ", which is not a city number 1.." + std::to_string(n);
        return false;
      }
      cn.routeCode = d.integerAt(dq);
      cn.miles = d.integerAt(dq);
      conns.push_back(cn);
      f.connsDone = size_t(k);
    }
    d.p = dq;
    return true;
  } catch (const ReadError& e) {
    f.what = e.what();
  } catch (const std::bad_alloc&) {
    f.memory = true;
  }
  return false;
}

// City records read from a line start S onwards, on a worker thread, while the first
// half of the file is read; their record numbers are known only once the first half
// has ended exactly at S.
struct RecordsAhead {
  std::vector<int> numbers;
  std::vector<std::string> names, states;
  std::vector<int16_t> counts;
  std::vector<Connection> conns;
  bool failed = false;
  RecordFailure failure;
};

template <ItemPath path>
void readRecordsAhead(std::string_view bytes, int n, int m, RecordsAhead& result) {
  RecordsAhead out;  // handed over at the end, as with the driving times
  try {
    Items<path> d(bytes);
    // Sized once: the pages of what is not used are never touched.
    out.conns.reserve(bytes.size() / 12 + 1);
    out.numbers.reserve(size_t(n));
    out.names.reserve(size_t(n));
    out.states.reserve(size_t(n));
    out.counts.reserve(size_t(n));
    for (int j = 0; j < n; ++j) {
      int number = 0;
      std::string name, state;
      int16_t count = 0;
      RecordFailure f;
      if (!readRecord(d, n, m, number, name, state, count, out.conns, f, [](int) {})) {
        out.failed = true;
        out.failure = std::move(f);
        break;
      }
      out.numbers.push_back(number);
      out.names.push_back(std::move(name));
      out.states.push_back(std::move(state));
      out.counts.push_back(count);
    }
  } catch (const std::bad_alloc&) {
    out.failed = true;
    out.failure = RecordFailure{};
    out.failure.memory = true;
  }
  result = std::move(out);
}

// Where the second reader of a large network file starts: the start of a line after the
// middle that looks like a city line (four items, so three commas and no quote). The
// guess is checked afterwards; a wrong one only costs the time of the second reader.
size_t splitPoint(const std::string& data, size_t from) {
  size_t p = from + (data.size() - from) / 2;
  for (int tries = 0; tries < 16; ++tries) {
    p = data.find('\n', p);
    if (p == std::string::npos || p + 1 >= data.size()) return 0;
    ++p;
    int commas = 0;
    size_t q = p;
    bool quote = false;
    for (; q < data.size() && data[q] != '\r' && data[q] != '\n'; ++q) {
      commas += data[q] == ',';
      quote |= data[q] == '"';
    }
    if (commas == 3 && !quote) return p;
  }
  return 0;
}

// What a load has read so far, shared by its parts.
struct LoadState {
  std::string_view datName, timName;
  bool times = false;  // a driving-time file is read along
  RoadNetwork t;
  std::vector<int> numbers;  // each record's number field, for a driving-time failure
  int last = 0;              // the last city number field read: what every failure names
  size_t consumed = 0;       // driving-time values a single pass would have read so far
  std::optional<LoadError> datFailure;
  std::function<void(int n, int number)> onCity;

  void city(int number) {
    if (onCity) onCity(t.n, number);
  }
  // Driving-time values that a single pass reads for record i.
  size_t used(int i) const { return times ? (t.count[i] > 0 ? size_t(t.count[i]) : 1) : 0; }
  void fail(int record, const RecordFailure& f) {
    if (f.stage >= 1) last = f.number;
    if (f.stage == 2 && f.count >= 0) t.count[record] = int16_t(f.count);
    if (f.stage >= 1) numbers[size_t(record)] = f.number;
    if (times) consumed += f.connsDone;
    datFailure.emplace(last, f.memory ? std::string(datName) + ": the tables do not fit in memory"
                                      : readerWhere(datName, record) + ": " + f.what);
  }
  // After record i has been read: its number must be its position.
  bool numbered(int i) {
    consumed += used(i);
    if (last == i) return true;
    datFailure.emplace(last, misnumbered(datName, i, last));
    return false;
  }
};

// Takes the records that the second reader read from S on as records i.. once the first
// half has ended exactly at S, with its failure if it met one before record n.
void mergeSecondHalf(LoadState& st, RecordsAhead& ahead, int i) {
  RoadNetwork& t = st.t;
  const int needed = t.n - i + 1;
  const int take = std::min(needed, int(ahead.numbers.size()));
  size_t total = 0;
  for (int j = 0; j < take; ++j) total += size_t(ahead.counts[size_t(j)]);
  const size_t base = t.conns.size();
  t.conns.insert(t.conns.end(), ahead.conns.begin(), ahead.conns.begin() + std::ptrdiff_t(total));
  size_t c = 0;
  for (int j = 0; j < take; ++j, ++i) {
    st.numbers[size_t(i)] = st.last = ahead.numbers[size_t(j)];
    t.name[i] = std::move(ahead.names[size_t(j)]);
    t.state[i] = std::move(ahead.states[size_t(j)]);
    t.count[i] = ahead.counts[size_t(j)];
    t.first[i] = int32_t(base + c);
    c += size_t(t.count[i]);
    st.city(st.last);
    if (!st.numbered(i)) return;
  }
  if (take < needed) {
    // The second half failed at its record take: the same failure a single pass would
    // meet there.
    const RecordFailure& f = ahead.failure;
    if (f.stage == 2) st.city(f.number);
    t.first[i] = int32_t(t.conns.size());
    st.fail(i, f);
  }
}

// Matches the driving-time values to the connections. Their failure comes first when a
// single pass would have met it before the network file's own failure (or before its
// end).
void attachTimes(LoadState& st, const TimeValues& tv) {
  RoadNetwork& t = st.t;
  if (tv.failAt < st.consumed) {
    size_t j = 0;
    int i = 1;
    for (; i <= t.n; ++i) {
      const size_t use = t.count[i] > 0 ? size_t(t.count[i]) : 1;
      if (tv.failAt < j + use) break;
      j += use;
    }
    throw LoadError(st.numbers[size_t(i)], readerWhere(st.timName, i) + ": " + tv.failure);
  }
  if (st.datFailure) throw *st.datFailure;
  size_t j = 0;
  for (int i = 1; i <= t.n; ++i) {
    if (t.count[i] == 0) {
      ++j;
      continue;
    }
    for (int k = 1; k <= t.count[i]; ++k) t.conn(i, k).minutes = tv.values[j++];
  }
}

// Reads both files in the order a single pass through them would: city by city, each
// connection's three items from the network file and then its minutes from the
// driving-time file. For large files two things run alongside on worker threads, and
// neither can change a result:
// - the driving-time file depends on nothing in the network file, so its values are
//   read ahead and matched to the connections afterwards;
// - a large network file is read in two halves: the second from a line start S after
//   the middle, as if a city record began there. The item reader's state is only its
//   position, so when the first half ends exactly at S the second half's records are
//   the ones a single pass would have read; otherwise they are dropped and the first
//   reader goes on alone.
// A failure is reported for whichever file and record a single pass would have failed
// in first, naming the same city.
template <ItemPath path>
void loadItems(RoadNetwork& net, ItemReader& dat, ItemReader* times, const LoadObserver& observer,
               std::string_view datName, std::string_view timName, size_t splitBytes) {
  net = RoadNetwork{};
  LoadState st;
  st.datName = datName;
  st.timName = timName;
  st.times = times != nullptr;
  st.onCity = observer.onCity;
  RoadNetwork& t = st.t;
  TimeValues tv;
  RecordsAhead ahead;
  std::jthread timeWorker, recordWorker;
  // No file holds more connections than it has bytes for (three items of at least one
  // byte each), and a driving-time file is read for at most one value per connection
  // or deleted city.
  const size_t connBound = dat.data.size() / 3 + 1;
  try {
    Items<path> d(dat);
    const int n = d.integer();
    const int m = d.integer();
    if (n < 0 || m < 0)
      throw LoadError(0, std::string(datName) + ": the header's city count (" + std::to_string(n) +
                             ") and connection capacity (" + std::to_string(m) +
                             ") must not be negative");
    // A worker thread costs more than it saves on a small file: those are read on this
    // thread, the driving times first.
    if (times && dat.data.size() + times->data.size() >= std::min(kThreadedLoadBytes, splitBytes))
      timeWorker = std::jthread(
          [&tv, times, limit = connBound + size_t(n)] { readTimeValues<path>(*times, limit, tv); });
    else if (times)
      readTimeValues<path>(*times, connBound + size_t(n), tv);
    size_t split = 0;
    if (n >= 2 && dat.data.size() >= splitBytes) {
      split = splitPoint(dat.data, size_t(d.p - d.s));
      if (split)
        recordWorker =
            std::jthread([&ahead, rest = std::string_view(dat.data).substr(split), n, m] {
              // The bytes are only read meanwhile, by both readers.
              readRecordsAhead<path>(rest, n, m, ahead);
            });
    }
    t.n = n;
    t.m = m;
    t.name.resize(size_t(n) + 1);
    t.state.resize(size_t(n) + 1);
    t.count.assign(size_t(n) + 1, 0);
    t.first.assign(size_t(n) + 2, 0);
    st.numbers.assign(size_t(n) + 1, 0);
    size_t bound = std::min(size_t(n) * size_t(m), connBound);
    if (times) bound = std::min(bound, times->data.size() + 1);
    t.conns.reserve(bound);
    if (observer.onHeader) observer.onHeader(n, m);

    for (int i = 1; i <= n; ++i) {
      if (split && size_t(d.p - d.s) >= split) {
        if (recordWorker.joinable()) recordWorker.join();
        if (size_t(d.p - d.s) == split) {
          mergeSecondHalf(st, ahead, i);
          break;
        }
        split = 0;  // S was not a record start: the first reader goes on alone
      }
      RecordFailure f;
      t.first[i] = int32_t(t.conns.size());
      if (!readRecord(d, n, m, st.numbers[size_t(i)], t.name[i], t.state[i], t.count[i], t.conns, f,
                      [&](int number) { st.city(number); })) {
        st.fail(i, f);
        break;
      }
      st.last = st.numbers[size_t(i)];
      if (!st.numbered(i)) break;
    }
    if (!st.datFailure) t.first[size_t(n) + 1] = int32_t(t.conns.size());
  } catch (const ReadError& e) {
    st.datFailure.emplace(st.last, readerWhere(datName, 0) + ": " + e.what());
  } catch (const LoadError& e) {
    st.datFailure.emplace(e);
  } catch (const std::bad_alloc&) {
    st.datFailure.emplace(st.last, std::string(datName) + ": the tables do not fit in memory");
  }
  if (timeWorker.joinable()) timeWorker.join();
  if (recordWorker.joinable()) recordWorker.join();
  if (times) attachTimes(st, tv);
  if (st.datFailure) throw *st.datFailure;
  net = std::move(t);
}

}  // namespace

void loadNetworkItems(RoadNetwork& net, ItemReader& dat, ItemReader* times,
                      const LoadObserver& observer, std::string_view datName,
                      std::string_view timName, ItemPath path, size_t splitBytes) {
  if (path == ItemPath::Fast)
    loadItems<ItemPath::Fast>(net, dat, times, observer, datName, timName, splitBytes);
  else
    loadItems<ItemPath::Generic>(net, dat, times, observer, datName, timName, splitBytes);
}

void loadNetworkFromBytes(RoadNetwork& net, std::string datBytes, std::string timBytes,
                          const LoadObserver& observer) {
  ItemReader dat = itemReaderFromBytes(std::move(datBytes));
  ItemReader tim = itemReaderFromBytes(std::move(timBytes));
  loadNetworkItems(net, dat, &tim, observer, "network file", "driving-time file");
}

RoadNetwork checkNetworkFile(const std::string& datBytes, std::string_view datName) {
  RoadNetwork net;
  ItemReader dat = itemReaderFromBytes(datBytes);
  // On one thread: the writers that check a file have more to do than read it, and the
  // second reader would cost more CPU time than its wall time saves them.
  loadNetworkItems(net, dat, nullptr, {}, datName, {}, ItemPath::Fast, SIZE_MAX);
  return net;
}

void loadNetwork(RoadNetwork& net, const std::filesystem::path& dir, const std::string& base,
                 const LoadObserver& observer, LoadReaders readers) {
  net = RoadNetwork{};
  const std::string datName = base + ".DAT", timName = base + ".TIM";
  ItemReader dat, tim;
  if (!readFileBytes(dir / datName, dat.data)) throw LoadError(0, unreadableFile(dir / datName));
  if (!readFileBytes(dir / timName, tim.data)) throw LoadError(0, unreadableFile(dir / timName));
  loadNetworkItems(net, dat, &tim, observer, datName, timName, ItemPath::Fast,
                   readers == LoadReaders::One ? SIZE_MAX : kSplitLoadBytes);
}

}  // namespace tv
