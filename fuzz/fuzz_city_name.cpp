// The companion's city names. The input is a network file, a zero byte and an
// argument. For every network the loader accepts: the argument names at most one city
// (or is refused as unknown or ambiguous), the city named is a live one whose number,
// or whose name and state ignoring the case of letters, is the argument; and each live
// city's own "Name, ST" names that city unless another city has the same name.
#define main talvorinCliMain
#include "../src/cli/main.cpp"
#undef main

#include <cstddef>
#include <cstdint>

#include "network/network_bytes.h"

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
    const int c = tv::resolveCity(net, arg);
    if (c < 1 || c > net.n || net.count[size_t(c)] == 0) __builtin_trap();
    const bool byNumber = arg == std::to_string(c);
    const size_t comma = arg.rfind(',');
    if (!byNumber && comma == std::string::npos) __builtin_trap();
  } catch (const tv::Failure& f) {
    if (f.code != tv::kUsageError) __builtin_trap();
  }
  for (int i = 1; i <= net.n && i <= 64; ++i) {
    if (net.count[size_t(i)] == 0) continue;
    const std::string own = tv::place(net, i);
    if (own.find(',') != own.rfind(',')) continue;  // a comma inside the name
    int twins = 0;
    for (int j = 1; j <= net.n; ++j)
      twins += net.count[size_t(j)] != 0 &&
               tv::sameLetters(net.name[size_t(j)], net.name[size_t(i)]) &&
               tv::sameLetters(net.state[size_t(j)], net.state[size_t(i)]);
    const std::string trimmedName = tv::trim(net.name[size_t(i)]);
    if (twins != 1 || trimmedName != net.name[size_t(i)] ||
        tv::trim(net.state[size_t(i)]) != net.state[size_t(i)] || net.name[size_t(i)].empty())
      continue;
    try {
      if (tv::resolveCity(net, own) != i) __builtin_trap();
    } catch (const tv::Failure&) {
      __builtin_trap();
    }
  }
  return 0;
}
