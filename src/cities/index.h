// The sorted city index files (base.CTY by city name, base.STA by state) and the
// reading of the display list. No screen: progress goes through SortObserver.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cities/cities.h"

namespace tv {

// A broken index file (too few lines, an unreadable number, a city number outside
// 1..N) or any failure inside the sorter. Start-up shows its sorted-data report.
struct SortedDataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The sorter's milestones, in the order they happen.
enum class SortStep {
  SortingByCity,   // cities read, the city-order sort begins
  SavingCity,      // the .CTY lines are being written
  SortingByState,  // .CTY read back, the state-order sort begins
  SavingState,
  Saved,          // after each file has been written
  CreatingTimes,  // the quiet driving-time rebuild begins
};

// What the sorter reports while it works. Any member may be empty.
struct SortObserver {
  std::function<void(SortStep)> onStep;
  // Every sort pass: the busy indicator character (25, 26, 27, cycling).
  std::function<void(int indicatorChar)> onPass;
  // The driving-time rebuild's spinner (every 5th city).
  std::function<void(int city, int spinnerChar)> onTimeSpinner;
};

// The journal of the index set, base.JNL in dir: it names the set's three files while
// writeCityIndexes replaces them one after another. Found later, the replacing was
// stopped part way and the files may be from different networks; writeCityIndexes
// makes the set whole again and removes it.
std::filesystem::path indexJournalPath(const std::filesystem::path& dir, const std::string& base);
bool indexSetInterrupted(const std::filesystem::path& dir, const std::string& base);

// What killed writers of the network's files left in dir, removed once nobody has
// touched it for ten minutes: the temporary files of base.DAT, .TIM, .CTY, .STA, .JNL, .GEO
// and of TALVORIN.CFG, and the scratch folder of driving times, .BASE.times, that an
// older INSTALL made.
void removeStaleLeftovers(const std::filesystem::path& dir, const std::string& base);

// Builds base.CTY and base.STA in dir from base.DAT, then rebuilds base.TIM with the
// speeds of TALVORIN.CFG in dir. No screen. Throws SortedDataError; each file is
// replaced only when it was written completely.
// Returns "" or, when the new file is in place but its folder could not be flushed to
// disk, the note that says so (see writeFileAtomically).
std::string writeCityIndexes(const std::filesystem::path& dir, const std::string& base,
                             const SortObserver& observer = {});

// The sorter's gap sort of keys[1..n] (keys[0] unused): the key position that each
// place holds after its passes. The passes exchange only on a strict ">" of the key
// bytes (unsigned, a prefix first) and repeat each gap until one makes no exchange, so
// entries with equal keys end up wherever the passes leave them, the same way on every
// run. onPass gets the busy indicator character (25, 26, 27, cycling) once per pass.
std::vector<int32_t> gapSortOrder(const std::vector<std::string_view>& keys,
                                  const std::function<void(int)>& onPass);

// Reads the index file at path (display order letter) for a network of n cities,
// skipping deleted cities. Throws SortedDataError.
DisplayList readDisplayList(const std::filesystem::path& path, int n, char letter);
// The same from the index file's bytes; fileName is what messages name.
DisplayList displayListFromBytes(std::string bytes, const std::string& fileName, int n,
                                 char letter);

// The two index files' bytes for a network file's bytes, as writeCityIndexes makes
// them. Throws LoadError for a network file the loader refuses.
struct IndexFiles {
  std::string cty, sta;
};
IndexFiles cityIndexBytes(const std::string& datBytes);

// The index file of a display order: base.CTY for 'C', base.STA for 'S'.
std::filesystem::path indexFilePath(const std::filesystem::path& dir, const std::string& base,
                                    char letter);

}  // namespace tv
