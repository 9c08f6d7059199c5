// The network file checker: whatever the bytes, it lists its findings without failing,
// each on a line of the file (or just past its end); and a file it finds nothing wrong with is one
// the loader accepts (the program refuses no file that the check passes).
#include <cstddef>
#include <cstdint>
#include <string>

#include "network/check.h"
#include "network/network.h"
#include "network/network_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dat(reinterpret_cast<const char*>(data), size);
  const auto findings = tv::checkNetwork(dat);
  // Lines end with CR LF, a lone CR or a lone LF.
  int lines = 1;
  for (size_t i = 0; i < dat.size(); ++i)
    if (dat[i] == '\n' || (dat[i] == '\r' && (i + 1 == dat.size() || dat[i + 1] != '\n'))) ++lines;
  for (const tv::CheckFinding& f : findings)
    if (f.line < 1 || f.line > lines + 1 || f.message.empty()) __builtin_trap();  // + 1: the end
  if (!findings.empty()) return 0;
  tv::RoadNetwork net;
  try {
    tv::ItemReader r = tv::itemReaderFromBytes(dat);
    tv::loadNetworkItems(net, r, nullptr, {}, "dat", "");
  } catch (const tv::LoadError&) {
    __builtin_trap();
  }
  return 0;
}
