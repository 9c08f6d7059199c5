// The route file and the viewer's reading of it: listing lines (any bytes but line
// ends) written as a route file come back as the same lines; any file at all reads
// without failing, and lines read from a file with CR LF ends write back as that file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "output/route_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> listing(1);
  for (char c : bytes) {
    if (c == '\n')
      listing.emplace_back();
    else if (c != '\r')
      listing.back() += c;
  }
  if (tv::routeFileLines(tv::routeFileText(listing)) != listing) __builtin_trap();

  const std::vector<std::string> lines = tv::routeFileLines(bytes);
  bool crlf =
      bytes.empty() || (bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0);
  for (size_t i = 0; crlf && i < bytes.size(); ++i)
    if ((bytes[i] == '\n') != (i > 0 && bytes[i - 1] == '\r' && bytes[i] == '\n') ||
        (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
      crlf = false;
  if (crlf && tv::routeFileText(lines) != bytes) __builtin_trap();
  return 0;
}
