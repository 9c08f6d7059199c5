// The companion's city names. The input is a network file, a zero byte and an
// argument. For every network the loader accepts: an argument is either refused as a
// usage error or names a live city, by its number or by a "Name, ST" whose name part
// is the city's name (ignoring case and blanks); and each live city's own "Name, ST"
// names that city, or is refused as ambiguous among cities that include it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/cli.h"
#include "network/network_bytes.h"

namespace {

std::string fold(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    out += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool namedBy(const tv::RoadNetwork& net, int c, const std::string& form) {
  const size_t comma = form.rfind(',');
  return comma != std::string::npos &&
         fold(std::string_view(form).substr(0, comma)) == fold(net.name[size_t(c)]);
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
    if (arg != std::to_string(c) && !namedBy(net, c, arg) &&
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
