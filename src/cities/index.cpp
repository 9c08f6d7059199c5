#include "cities/index.h"

#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "config/config.h"
#include "network/network.h"
#include "network/network_bytes.h"
#include "textio/textio.h"

namespace tv {

namespace {

// The entries being sorted. Index 0 is unused; the connection counts stay with the
// record position (they are looked up by city number when saving).
struct SortTable {
  int n = 0;
  std::vector<int16_t> number;
  std::vector<std::string> name;
  std::vector<std::string> state;
  std::vector<int16_t> count;
  std::vector<std::string> key;  // the sort key of each entry, moved with it
};

// Byte-string order: codes compared as unsigned bytes, a prefix sorts first.
bool keyGreater(const std::string& a, const std::string& b) {
  size_t common = std::min(a.size(), b.size());
  int c = common ? std::memcmp(a.data(), b.data(), common) : 0;
  if (c != 0) return c > 0;
  return a.size() > b.size();
}

// A gap sort that exchanges only on a strict ">" and repeats each gap's passes until a
// pass makes no exchange, so entries with equal keys end up wherever the passes leave
// them, the same way on every run.
void gapSort(SortTable& t, const SortObserver& obs) {
  int indicator = 0;
  for (int gap = t.n / 2; gap != 0; gap /= 2) {
    bool exchanged = true;
    while (exchanged) {
      exchanged = false;
      ++indicator;
      if (obs.onPass) obs.onPass(24 + indicator);
      if (indicator == 3) indicator = 0;
      for (int i = 1; i <= t.n - gap; ++i) {
        if (keyGreater(t.key[i], t.key[i + gap])) {
          std::swap(t.number[i], t.number[i + gap]);
          std::swap(t.name[i], t.name[i + gap]);
          std::swap(t.state[i], t.state[i + gap]);
          std::swap(t.key[i], t.key[i + gap]);
          exchanged = true;
        }
      }
    }
  }
}

// A name or state that the item reader would not give back whole (a comma or a line
// end inside, blanks at either end: all possible in a quoted network file item) is
// quoted, so that reading the line back neither splits it nor shifts later items.
std::string indexItem(const std::string& text) {
  const bool splits = text.find_first_of(",\r\n") != std::string::npos ||
                      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!splits || text.find('"') != std::string::npos) return text;
  return "\"" + text + "\"";
}

std::string indexBytes(const SortTable& t, const std::filesystem::path& path,
                       const SortObserver& obs, SortStep step) {
  if (obs.onStep) obs.onStep(step);
  TextWriter w;
  for (int i = 1; i <= t.n; ++i) {
    int city = t.number[i];
    if (city < 1 || city > t.n)
      throw SortedDataError("city number " + std::to_string(city) + " in " +
                            path.filename().string() + " is outside 1.." + std::to_string(t.n));
    writeItem(w, static_cast<long long>(city));
    if (t.count[city] == 0) {
      writeLine(w, ",DELETED,CY");
    } else {
      writeItem(w, ",");
      writeItem(w, indexItem(t.name[i]));
      writeItem(w, ",");
      writeLine(w, indexItem(t.state[i]));
    }
  }
  if (obs.onStep) obs.onStep(SortStep::Saved);
  return std::move(w.bytes);
}

// The cities as the loader read them: a sorter that read the file its own way (by
// lines) would list other names than the program shows for a file whose connection
// records are spread over several lines.
IndexFiles buildIndexes(const RoadNetwork& net, const std::filesystem::path& cty,
                        const std::filesystem::path& sta, const SortObserver& obs) {
  IndexFiles out;
  SortTable t;
  const int n = net.n;
  t.n = n;
  t.number.assign(n + 1, 0);
  t.name.assign(n + 1, {});
  t.state.assign(n + 1, {});
  t.count.assign(n + 1, 0);
  t.key.assign(n + 1, {});
  for (int i = 1; i <= n; ++i) {
    t.number[i] = int16_t(i);  // the loader has checked that each record's number is i
    t.name[i] = net.name[size_t(i)];
    t.state[i] = net.state[size_t(i)];
    t.count[i] = net.count[size_t(i)];
  }

  if (obs.onStep) obs.onStep(SortStep::SortingByCity);
  for (int i = 1; i <= t.n; ++i) t.key[i] = t.name[i];
  gapSort(t, obs);
  out.cty = indexBytes(t, cty, obs, SortStep::SavingCity);

  // The state order starts from the city-order lines just made, so cities with equal
  // keys keep the order they gave them.
  {
    ItemReader r = itemReaderFromBytes(out.cty);
    for (int i = 1; i <= t.n; ++i) {
      t.number[i] = readInteger(r);
      t.name[i] = readText(r);
      t.state[i] = readText(r);
    }
  }
  if (obs.onStep) obs.onStep(SortStep::SortingByState);
  for (int i = 1; i <= t.n; ++i) t.key[i] = t.state[i] + t.name[i];
  gapSort(t, obs);
  out.sta = indexBytes(t, sta, obs, SortStep::SavingState);
  return out;
}

}  // namespace

IndexFiles cityIndexBytes(const std::string& datBytes) {
  return buildIndexes(checkNetworkFile(datBytes, "network file"), "index.CTY", "index.STA", {});
}

std::filesystem::path indexFilePath(const std::filesystem::path& dir, const std::string& base,
                                    char letter) {
  return dir / (base + (letter == 'S' ? ".STA" : ".CTY"));
}

void writeCityIndexes(const std::filesystem::path& dir, const std::string& base,
                      const SortObserver& observer) {
  const std::string datName = base + ".DAT";
  const auto cty = indexFilePath(dir, base, 'C');
  const auto sta = indexFilePath(dir, base, 'S');
  const auto tim = dir / (base + ".TIM");
  try {
    std::string dat;
    if (!readFileBytes(dir / datName, dat)) throw SortedDataError(unreadableFile(dir / datName));
    // Nothing is built from a file that the program would refuse to load.
    IndexFiles files = buildIndexes(checkNetworkFile(dat, datName), cty, sta, observer);
    if (observer.onStep) observer.onStep(SortStep::CreatingTimes);
    const ConfigFile cfg = readConfigFile(dir / kConfigFile);
    RebuildObserver ro;
    if (observer.onTimeSpinner) ro.onSpinner = observer.onTimeSpinner;
    std::string times;
    try {
      times = drivingTimeBytes(std::move(dat), cfg.interstateMph, cfg.otherMph, ro);
    } catch (const std::exception& e) {
      throw SortedDataError(datName + ": " + e.what());
    }
    // The three files are replaced together, after all of them have been written.
    const FileBytes out[] = {{cty, files.cty}, {sta, files.sta}, {tim, times}};
    std::string error;
    if (!writeFilesAtomically(out, error)) throw SortedDataError(error);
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
