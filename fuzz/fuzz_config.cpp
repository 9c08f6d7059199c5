// The configuration file: whatever bytes parse, writing the fields back and parsing
// them again gives every field unchanged (the avoided road classes and the bytes after
// them included), and a second write gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "config/config.h"

namespace {

bool sameFields(const tv::ConfigFile& a, const tv::ConfigFile& b) {
  return a.displayCode == b.displayCode && a.displayName == b.displayName &&
         a.printerCode == b.printerCode && a.printerName == b.printerName &&
         a.mileageFlag == b.mileageFlag && (a.mileageFlag != 1 || a.mileageRate == b.mileageRate) &&
         a.dataFileName == b.dataFileName && a.interstateMph == b.interstateMph &&
         a.otherMph == b.otherMph && a.avoid == b.avoid && a.avoidItem == b.avoidItem &&
         a.rest == b.rest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tv::ConfigFile first;
  try {
    first = tv::parseConfigFile(std::string(reinterpret_cast<const char*>(data), size), false);
  } catch (const tv::ConfigError&) {
    return 0;
  }
  const std::string written = tv::configFileBytes(first);
  tv::ConfigFile again;
  try {
    again = tv::parseConfigFile(written, false);
  } catch (const tv::ConfigError&) {
    __builtin_trap();  // the writer made a file its own reader refuses
  }
  if (!sameFields(first, again)) __builtin_trap();
  if (tv::configFileBytes(again) != written) __builtin_trap();
  return 0;
}
