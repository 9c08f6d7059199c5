// Feeds arbitrary bytes to the item reader: the first byte chooses the sequence of item
// kinds, the rest is the file. No input may crash or hang the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/config.h"
#include "textio/textio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint8_t kinds = data[0];
  tv::ItemReader r =
      tv::itemReaderFromBytes(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  for (int i = 0; i < 64 && !tv::atEnd(r); ++i) {
    try {
      switch ((kinds >> (i % 4) * 2) & 3) {
        case 0:
          tv::readInteger(r);
          break;
        case 1:
          tv::readText(r);
          break;
        case 2: {
          // Whatever decimal a file gives, its stored image must read back as the same
          // value (the configuration writers rely on it).
          const float v = tv::readDecimal(r);
          tv::ItemReader back = tv::itemReaderFromBytes(tv::storedImage(v) + "\r\n");
          if (tv::readDecimal(back) != v) __builtin_trap();
          break;
        }
        default:
          tv::readLine(r);
          break;
      }
    } catch (const tv::ReadError&) {
      // Skip the offending byte, as a caller that reports and moves on would.
      if (!tv::atEnd(r)) ++r.pos;
    }
  }
  return 0;
}
