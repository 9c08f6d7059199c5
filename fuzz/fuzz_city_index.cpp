// The sorted city index files against the network they are built from. For every
// network file the loader accepts: the sorter reads the same cities with the same
// names as the loader; each index file lists every city once, the deleted ones marked;
// read back as the display list it holds exactly the live cities, named as in the
// network, in the order of its key.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cities/index.h"
#include "network/network.h"
#include "network/network_bytes.h"
#include "textio/textio.h"

namespace {

bool keyLess(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  return c != 0 ? c < 0 : a.size() < b.size();
}

void checkIndex(const tv::RoadNetwork& net, const std::string& bytes, char letter) {
  // Every city once, in the file's lines.
  std::vector<int> seen(size_t(net.n) + 1, 0);
  tv::ItemReader r = tv::itemReaderFromBytes(bytes);
  for (int i = 1; i <= net.n; ++i) {
    const int number = tv::readInteger(r);
    const std::string name = tv::readText(r), state = tv::readText(r);
    if (number < 1 || number > net.n || seen[size_t(number)]++) __builtin_trap();
    if (net.count[size_t(number)] == 0) {
      if (name != "DELETED" || state != "CY") __builtin_trap();
    } else if (name != net.name[size_t(number)] || state != net.state[size_t(number)]) {
      __builtin_trap();
    }
  }
  if (!tv::atEnd(r)) __builtin_trap();

  // Only a live city named DELETED can be taken for a deleted one by the list reader;
  // such a network is left out of the list check.
  for (int i = 1; i <= net.n; ++i)
    if (net.count[size_t(i)] != 0 && net.name[size_t(i)] == "DELETED") return;
  const tv::DisplayList list = tv::displayListFromBytes(bytes, "index", net.n, letter);
  int live = 0;
  for (int i = 1; i <= net.n; ++i) live += net.count[size_t(i)] != 0;
  if (list.displayCount != live) __builtin_trap();
  std::string previous;
  for (int p = 1; p <= list.displayCount; ++p) {
    const int c = list.cityNumber[size_t(p)];
    if (c < 1 || c > net.n || net.count[size_t(c)] == 0) __builtin_trap();
    if (list.displayName[size_t(p)] != net.name[size_t(c)] ||
        list.displayState[size_t(p)] != net.state[size_t(c)])
      __builtin_trap();
    const std::string key =
        letter == 'S' ? net.state[size_t(c)] + net.name[size_t(c)] : net.name[size_t(c)];
    if (p > 1 && keyLess(key, previous)) __builtin_trap();
    previous = key;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dat(reinterpret_cast<const char*>(data), size);
  tv::RoadNetwork net;
  try {
    tv::ItemReader d = tv::itemReaderFromBytes(dat);
    tv::loadNetworkItems(net, d, nullptr, {}, "dat", "");
  } catch (const tv::LoadError&) {
    return 0;
  }
  if (net.n > 3000) return 0;  // the gap sort is quadratic at worst
  // A name holding a quote cannot be quoted in the index format.
  for (int i = 1; i <= net.n; ++i)
    if (net.name[size_t(i)].find('"') != std::string::npos ||
        net.state[size_t(i)].find('"') != std::string::npos)
      return 0;
  tv::IndexFiles files;
  try {
    files = tv::cityIndexBytes(dat);
  } catch (const std::exception&) {
    __builtin_trap();  // the sorter refused a file the loader accepts
  }
  checkIndex(net, files.cty, 'C');
  checkIndex(net, files.sta, 'S');
  return 0;
}
