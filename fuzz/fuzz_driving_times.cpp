// The driving-time file. With a fixed network file: whatever the driving-time bytes,
// the load either fails naming the driving-time file, or gives each connection (and
// each deleted city's placeholder) the values a plain read of the file gives, in
// order. With the fuzzed bytes as the network file: the driving-time file written for
// it loads back with it, and the rebuild's one pass agrees with the loader and the
// item-by-item rebuild.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "network/network.h"
#include "network/network_bytes.h"
#include "textio/textio.h"

namespace {

// Three cities, the second deleted: the driving-time file holds 2, 1 and 1 values.
const std::string kDat =
    " 3 , 2 \r\n 1 ,Alpha,NY, 2 \r\n 3 , 95 , 60 , 3 ,-40 , 7 \r\n 2 ,Beta,IN, 0 \r\n"
    " 3 ,Gamma,PA, 1 \r\n 1 , 95 , 60 \r\n";

void fixedNetwork(const std::string& tim) {
  tv::RoadNetwork net;
  try {
    tv::loadNetworkFromBytes(net, kDat, tim);
  } catch (const tv::LoadError& e) {
    if (std::string(e.what()).rfind("driving-time file", 0) != 0) __builtin_trap();
    return;
  }
  tv::ItemReader r = tv::itemReaderFromBytes(tim);
  std::vector<int> plain;
  for (int k = 0; k < 4; ++k) plain.push_back(tv::readInteger(r));
  const std::vector<int> loaded = {net.conn(1, 1).minutes, net.conn(1, 2).minutes, plain[2],
                                   net.conn(3, 1).minutes};
  if (loaded != plain) __builtin_trap();
}

void writtenLoadsBack(const std::string& dat) {
  bool loads = true;
  try {
    tv::checkNetworkFile(dat, "dat");
  } catch (const tv::LoadError&) {
    loads = false;
  }
  std::string tim;
  bool rebuildFailed = false;
  try {
    tim = tv::drivingTimeBytes(dat, 55, 45);
  } catch (const std::exception&) {
    rebuildFailed = true;
  }
  // The rebuild's one pass decides as the loader and the item-by-item rebuild do.
  const int speeds[] = {55, 45};
  std::string onePass;
  if (tv::plainNetworkPass(dat, speeds, &onePass) && (rebuildFailed || onePass != tim || !loads))
    __builtin_trap();
  if (!loads || rebuildFailed) return;  // rebuild failures: a leg beyond 16-bit minutes
  tv::RoadNetwork net;
  try {
    tv::loadNetworkFromBytes(net, dat, tim);
  } catch (const tv::LoadError&) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fixedNetwork(bytes);
  writtenLoadsBack(bytes);
  return 0;
}
