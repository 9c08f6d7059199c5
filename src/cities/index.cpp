#include "cities/index.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>
#include <fstream>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "config/config.h"
#include "network/items.h"
#include "network/network.h"
#include "network/network_bytes.h"
#include "textio/textio.h"

namespace tv {

namespace {

// The cities being sorted, by record position (index 0 unused).
struct Entries {
  int n = 0;
  std::vector<int16_t> number;
  std::vector<std::string> name;
  std::vector<std::string> state;
};

// A name or state that the item reader would not give back whole (a comma or a line
// end inside, blanks at either end: all possible in a quoted network file item) is
// quoted, so that reading the line back neither splits it nor shifts later items.
void appendIndexItem(std::string& out, std::string_view text) {
  const bool splits = text.find_first_of(",\r\n") != std::string_view::npos ||
                      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!splits || text.find('"') != std::string_view::npos) {
    out.append(text);
    return;
  }
  out += '"';
  out.append(text);
  out += '"';
}

// The index lines of the entries in the given order: number image, then name and state,
// or DELETED of CY for a city whose count (by city number) is 0.
std::string indexBytes(const Entries& e, const std::vector<int32_t>& order,
                       const std::vector<int16_t>& count, const std::filesystem::path& path,
                       const SortObserver& obs, SortStep step) {
  if (obs.onStep) obs.onStep(step);
  std::string out;
  out.reserve(size_t(e.n) * 24);
  for (int i = 1; i <= e.n; ++i) {
    const size_t at = size_t(order[size_t(i)]);
    const int city = e.number[at];
    if (city < 1 || city > e.n)
      throw SortedDataError("city number " + std::to_string(city) + " in " +
                            path.filename().string() + " is outside 1.." + std::to_string(e.n));
    // The number image of a city number (1..n): a blank, the digits, a blank.
    char image[8] = {' '};
    char* const digitsEnd = std::to_chars(image + 1, image + sizeof image - 1, city).ptr;
    *digitsEnd = ' ';
    out.append(image, size_t(digitsEnd + 1 - image));
    if (count[size_t(city)] == 0) {
      out += ",DELETED,CY\r\n";
    } else {
      out += ',';
      appendIndexItem(out, e.name[at]);
      out += ',';
      appendIndexItem(out, e.state[at]);
      out += "\r\n";
    }
  }
  if (obs.onStep) obs.onStep(SortStep::Saved);
  return out;
}

// Keys laid end to end in one buffer, viewed one by one (index 0 unused).
struct Keys {
  std::string bytes;
  std::vector<size_t> start;  // 1..n+1
  std::vector<std::string_view> views() const {
    std::vector<std::string_view> v(start.size() - 1);
    for (size_t i = 1; i + 1 < start.size(); ++i)
      v[i] = std::string_view(bytes).substr(start[i], start[i + 1] - start[i]);
    return v;
  }
};

// The cities as the loader read them: a sorter that read the file its own way (by
// lines) would list other names than the program shows for a file whose connection
// records are spread over several lines.
IndexFiles buildIndexes(const RoadNetwork& net, const std::filesystem::path& cty,
                        const std::filesystem::path& sta, const SortObserver& obs) {
  IndexFiles out;
  Entries e;
  const int n = net.n;
  e.n = n;
  e.number.assign(size_t(n) + 1, 0);
  e.name.assign(size_t(n) + 1, {});
  e.state.assign(size_t(n) + 1, {});
  for (int i = 1; i <= n; ++i) {
    e.number[size_t(i)] = int16_t(i);  // the loader has checked that each record's number is i
    e.name[size_t(i)] = net.name[size_t(i)];
    e.state[size_t(i)] = net.state[size_t(i)];
  }
  const auto onPass = [&obs](int ch) {
    if (obs.onPass) obs.onPass(ch);
  };

  if (obs.onStep) obs.onStep(SortStep::SortingByCity);
  {
    std::vector<std::string_view> keys(size_t(n) + 1);
    for (int i = 1; i <= n; ++i) keys[size_t(i)] = e.name[size_t(i)];
    out.cty = indexBytes(e, gapSortOrder(keys, onPass), net.count, cty, obs, SortStep::SavingCity);
  }
  // The state order starts from the city-order lines just made, so cities with equal
  // keys keep the order they gave them.
  {
    items::Items<ItemPath::Fast> r{std::string_view(out.cty)};
    for (int i = 1; i <= e.n; ++i) {
      e.number[size_t(i)] = r.integer();
      r.text(e.name[size_t(i)]);
      r.text(e.state[size_t(i)]);
    }
  }
  if (obs.onStep) obs.onStep(SortStep::SortingByState);
  Keys keys;
  keys.bytes.reserve(out.cty.size());
  keys.start.assign(size_t(e.n) + 2, 0);
  for (int i = 1; i <= e.n; ++i) {
    keys.start[size_t(i)] = keys.bytes.size();
    keys.bytes.append(e.state[size_t(i)]).append(e.name[size_t(i)]);
  }
  keys.start[size_t(e.n) + 1] = keys.bytes.size();
  out.sta =
      indexBytes(e, gapSortOrder(keys.views(), onPass), net.count, sta, obs, SortStep::SavingState);
  return out;
}

}  // namespace

std::vector<int32_t> gapSortOrder(const std::vector<std::string_view>& keys,
                                  const std::function<void(int)>& onPass) {
  const int n = keys.empty() ? 0 : int(keys.size()) - 1;
  // Ranks of the keys in byte order, equal keys equal ranks: the passes below compare
  // and move these integers instead of the keys.
  std::vector<int32_t> byKey(static_cast<size_t>(n));
  std::iota(byKey.begin(), byKey.end(), 1);
  std::sort(byKey.begin(), byKey.end(),
            [&](int32_t a, int32_t b) { return keys[size_t(a)] < keys[size_t(b)]; });
  std::vector<int32_t> rank(size_t(n) + 1, 0), order(size_t(n) + 1, 0);
  for (int j = 0; j < n; ++j) {
    const size_t at = size_t(byKey[size_t(j)]);
    const bool same = j > 0 && keys[at] == keys[size_t(byKey[size_t(j - 1)])];
    rank[at] = same ? rank[size_t(byKey[size_t(j - 1)])] : j;
  }
  std::iota(order.begin(), order.end(), 0);
  int indicator = 0;
  for (int gap = n / 2; gap != 0; gap /= 2) {
    bool exchanged = true;
    while (exchanged) {
      exchanged = false;
      ++indicator;
      onPass(24 + indicator);
      if (indicator == 3) indicator = 0;
      int32_t* const r = rank.data();
      int32_t* const o = order.data();
      for (int i = 1; i <= n - gap; ++i) {
        if (r[i] > r[i + gap]) {
          std::swap(r[i], r[i + gap]);
          std::swap(o[i], o[i + gap]);
          exchanged = true;
        }
      }
    }
  }
  return order;
}

IndexFiles cityIndexBytes(const std::string& datBytes) {
  return buildIndexes(checkNetworkFile(datBytes, "network file"), "index.CTY", "index.STA", {});
}

std::filesystem::path indexFilePath(const std::filesystem::path& dir, const std::string& base,
                                    char letter) {
  return dir / (base + (letter == 'S' ? ".STA" : ".CTY"));
}

std::filesystem::path indexJournalPath(const std::filesystem::path& dir, const std::string& base) {
  return dir / (base + ".JNL");
}

bool indexSetInterrupted(const std::filesystem::path& dir, const std::string& base) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(indexJournalPath(dir, base), ec));
}

void removeStaleLeftovers(const std::filesystem::path& dir, const std::string& base) {
  for (const char* ext : {".DAT", ".TIM", ".CTY", ".STA", ".JNL", ".GEO"})
    removeStaleTemporaries(dir, base + ext);
  removeStaleTemporaries(dir, kConfigFile);
  namespace fs = std::filesystem;
  const fs::path scratch = dir / ("." + base + ".times");
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(scratch, ec))) return;
  const auto age = fs::file_time_type::clock::now() - fs::last_write_time(scratch, ec);
  if (!ec && age > std::chrono::minutes(10)) fs::remove_all(scratch, ec);
}

std::string writeCityIndexes(const std::filesystem::path& dir, const std::string& base,
                             const SortObserver& observer) {
  const std::string datName = base + ".DAT";
  const auto cty = indexFilePath(dir, base, 'C');
  const auto sta = indexFilePath(dir, base, 'S');
  const auto tim = dir / (base + ".TIM");
  try {
    std::string dat;
    removeStaleLeftovers(dir, base);
    if (!readFileBytes(dir / datName, dat)) throw SortedDataError(unreadableFile(dir / datName));
    // Nothing is built from a file that the program would refuse to load.
    IndexFiles files = buildIndexes(checkNetworkFile(dat, datName), cty, sta, observer);
    if (observer.onStep) observer.onStep(SortStep::CreatingTimes);
    const ConfigFile cfg = readConfigFile(dir / kConfigFile);
    RebuildObserver ro;
    if (observer.onTimeSpinner) ro.onSpinner = observer.onTimeSpinner;
    std::string times;
    try {
      times = networkDrivingTimes(std::move(dat), cfg.interstateMph, cfg.otherMph, ro);
    } catch (const std::exception& e) {
      throw SortedDataError(datName + ": " + e.what());
    }
    // The three files are replaced together, after all of them have been written.
    const FileBytes out[] = {{cty, files.cty}, {sta, files.sta}, {tim, times}};
    std::string error;
    if (!writeFilesAtomically(out, error, indexJournalPath(dir, base)))
      throw SortedDataError(error);
    return error;
  } catch (const SortedDataError&) {
    throw;
  } catch (const ReadError& e) {
    throw SortedDataError(datName + ": " + e.what());
  } catch (const std::exception& e) {
    throw SortedDataError(e.what());
  }
}

DisplayList readDisplayList(const std::filesystem::path& path, int n, char letter) {
  std::string bytes;
  if (!readFileBytes(path, bytes)) throw SortedDataError(unreadableFile(path));
  return displayListFromBytes(std::move(bytes), path.filename().string(), n, letter);
}

DisplayList displayListFromBytes(std::string bytes, const std::string& fileName, int n,
                                 char letter) {
  DisplayList list;
  list.displayOrder = letter == 'S' ? 'S' : 'C';
  list.cityNumber.assign(n + 1, 0);
  list.displayName.assign(n + 1, {});
  list.displayState.assign(n + 1, {});
  try {
    ItemReader r = itemReaderFromBytes(std::move(bytes));
    int position = 1, last = n;
    while (position <= last) {
      int number = readInteger(r);
      std::string name = readText(r);
      std::string state = readText(r);
      if (number < 1 || number > n)
        throw SortedDataError("city number " + std::to_string(number) + " in " + fileName +
                              " is outside 1.." + std::to_string(n));
      if (name == "DELETED") {
        --last;
        continue;
      }
      list.cityNumber[position] = static_cast<int16_t>(number);
      list.displayName[position] = std::move(name);
      list.displayState[position] = std::move(state);
      ++position;
    }
    list.displayCount = last;
  } catch (const SortedDataError&) {
    throw;
  } catch (const std::exception& e) {
    throw SortedDataError(fileName + ": " + e.what());
  }
  return list;
}

}  // namespace tv
