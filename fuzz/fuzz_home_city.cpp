// The home-city file: whatever its bytes, reading it never fails, and a home city is
// in force only for a file whose flag is not 0 and whose data file name is the one in
// use; the city is then the file's third item. A file written in the same form reads
// back as written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/config.h"
#include "textio/textio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const tv::HomeCity home = tv::parseHomeCity(bytes, "TALVORIN");
  if (home.inForce) {
    tv::ItemReader r = tv::itemReaderFromBytes(bytes);
    if (tv::readInteger(r) == 0 || tv::readText(r) != "TALVORIN" || tv::readInteger(r) != home.city)
      __builtin_trap();
  } else if (home.city != 0) {
    __builtin_trap();
  }
  // The form the installer writes: the flag, the name, the city.
  if (size >= 2) {
    const int16_t city = int16_t(data[0] | data[1] << 8);
    tv::TextWriter w;
    tv::writeItem(w, 1LL);
    tv::endLine(w);
    tv::writeLine(w, "TALVORIN");
    tv::writeItem(w, static_cast<long long>(city));
    tv::endLine(w);
    const tv::HomeCity back = tv::parseHomeCity(w.bytes, "TALVORIN");
    if (!back.inForce || back.city != city) __builtin_trap();
  }
  return 0;
}
