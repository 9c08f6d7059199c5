// The companion's city names. The input is a network file, a zero byte and an
// argument. For every network the loader accepts: an argument is either refused as a
// usage error or names a live city, by its number or by a name part that is the
// city's name as a person may type it (nameKey); and each live city's own "Name, ST"
// names that city, or is refused as ambiguous among cities that include it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/cli.h"
#include "network/network_bytes.h"

namespace {

// The argument names city c: its name part, before the last comma, before a last word
// of two letters, or the whole text, is the city's name as a person may type it.
bool namedBy(const tv::RoadNetwork& net, int c, const std::string& form) {
  const std::string key = tv::cli::nameKey(net.name[size_t(c)]);
  const size_t comma = form.rfind(',');
  if (comma != std::string::npos) return tv::cli::nameKey(form.substr(0, comma)) == key;
  if (tv::cli::nameKey(form) == key) return true;
  const size_t last = form.find_last_not_of(' ');
  return last != std::string::npos && last >= 2 &&
         tv::cli::nameKey(form.substr(0, last - 1)) == key;
}

}  // namespace

// The usage text lives beside the companion's main, which is not part of this target.
const char* const tv::cli::kUsage = "";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t zero = bytes.find('\0');
  if (zero == std::string::npos) return 0;
  const std::string dat = bytes.substr(0, zero), arg = bytes.substr(zero + 1);
  tv::RoadNetwork net;
  try {
    tv::ItemReader d = tv::itemReaderFromBytes(dat);
    tv::loadNetworkItems(net, d, nullptr, {}, "dat", "");
  } catch (const tv::LoadError&) {
    return 0;
  }
  if (net.n > 2000) return 0;
  try {
    const int c = tv::cli::resolveCity(net, arg);
    if (c < 1 || c > net.n || net.count[size_t(c)] == 0) __builtin_trap();
    // A number names its city with leading zeros too ("01").
    const bool number =
        !arg.empty() && arg.size() <= 6 && arg.find_first_not_of("0123456789") == std::string::npos;
    if (!(number && std::stol(arg) == c) && !namedBy(net, c, arg) &&
        !namedBy(net, c, tv::cli::fromUtf8(arg)))
      __builtin_trap();
  } catch (const tv::cli::Failure& f) {
    if (f.code != tv::cli::kUsageError) __builtin_trap();
  }
  for (int i = 1; i <= net.n && i <= 64; ++i) {
    if (net.count[size_t(i)] == 0) continue;
    const std::string own = tv::cli::place(net, i);
    // A comma inside the state, or a name of digits only, is not a "Name, ST" form.
    if (net.state[size_t(i)].find(',') != std::string::npos) continue;
    try {
      if (tv::cli::resolveCity(net, own) != i) __builtin_trap();
    } catch (const tv::cli::Failure& f) {
      if (f.message.find("ambiguous") == std::string::npos) __builtin_trap();
    }
  }
  return 0;
}
