// Loads arbitrary bytes as a network file and a driving-time file (split at the first
// zero byte). Nothing may crash or hang, the inline item reads must agree with the
// generic item reader, and reading the network file in two halves must change nothing.
// The checker and the driving-time rebuild have targets of their own (fuzz_checker,
// fuzz_driving_times), so that each runs at thousands of inputs a second.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "network/network.h"
#include "network/network_bytes.h"

namespace {

struct Outcome {
  bool ok = false;
  int city = 0;
  std::string error;
  tv::RoadNetwork net;
};

// tim == nullptr: the network file alone, as the checker and the writers load it.
Outcome load(const std::string& dat, const std::string* tim, tv::ItemPath path,
             size_t splitBytes = SIZE_MAX) {
  Outcome o;
  tv::ItemReader d = tv::itemReaderFromBytes(dat), t = tv::itemReaderFromBytes(tim ? *tim : "");
  try {
    tv::loadNetworkItems(o.net, d, tim ? &t : nullptr, {}, "dat", "tim", path, splitBytes);
    o.ok = true;
  } catch (const tv::LoadError& e) {
    o.city = e.lastCity;
    o.error = e.what();
  }
  return o;
}

bool same(const tv::RoadNetwork& a, const tv::RoadNetwork& b) {
  if (a.n != b.n || a.m != b.m || a.name != b.name || a.state != b.state || a.count != b.count ||
      a.first != b.first || a.conns.size() != b.conns.size())
    return false;
  for (size_t i = 0; i < a.conns.size(); ++i) {
    const tv::Connection &x = a.conns[i], &y = b.conns[i];
    if (x.neighbour != y.neighbour || x.routeCode != y.routeCode || x.miles != y.miles ||
        x.minutes != y.minutes)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t zero = bytes.find('\0');
  const std::string dat = bytes.substr(0, zero);
  const std::string tim = zero == std::string::npos ? std::string() : bytes.substr(zero + 1);

  Outcome fast = load(dat, &tim, tv::ItemPath::Fast);
  Outcome generic = load(dat, &tim, tv::ItemPath::Generic);
  if (fast.ok != generic.ok || fast.city != generic.city || fast.error != generic.error ||
      !same(fast.net, generic.net))
    std::abort();
  // Read in two halves, as a large file is: the same outcome. That read starts worker
  // threads, so it is done for one input in four (the same ones on every run), which
  // keeps the target fast.
  if (std::hash<std::string>{}(bytes) % 4 == 0) {
    Outcome halves = load(dat, &tim, tv::ItemPath::Fast, 0);
    if (halves.ok != fast.ok || halves.city != fast.city || halves.error != fast.error ||
        !same(halves.net, fast.net))
      std::abort();
  }

  return 0;
}
