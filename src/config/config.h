// The configuration file TALVORIN.CFG, the home city file and the settings derived
// from them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "routing/road_class.h"

namespace tv {

inline constexpr const char* kConfigFile = "TALVORIN.CFG";
inline constexpr const char* kHomeCityFile = "DEFCIT.DAT";

// Every field of the file as read, so that writers can put all of them back.
struct ConfigFile {
  int displayCode = 0;
  std::string displayName = "Color";
  int printerCode = 0;
  std::string printerName = "Other (non-specific printer type)";
  int mileageFlag = 0;
  float mileageRate = 0;  // only meaningful when mileageFlag is 1
  std::string dataFileName = "TALVORIN";
  int interstateMph = 55;
  int otherMph = 45;
  std::string rest;  // bytes after field 9 and the avoid line, copied unchanged by every writer
  // The road classes routes leave out: a line "Avoid: turnpike, ramp" (or "Avoid: none")
  // after field 9. Without the line nothing is avoided and none is written back.
  RoadClasses avoid = 0;
  bool avoidItem = false;  // the file had the line
};

// The avoided-classes line without its line end: "Avoid: turnpike, ramp", "Avoid: none".
std::string avoidItemText(RoadClasses avoid);

// The longest data file name (the part after the last '/'): with ".DAT" it fills the
// 255 bytes a file name can have.
inline constexpr size_t kMaxDataFileName = 251;

struct ConfigError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// config_file.cpp (no screen): parse and write the file. readConfigFile throws
// ConfigError (missing file, missing or unreadable field, and with checkSpeeds a speed
// of 0 or less, which would divide by zero in every driving time).
ConfigFile readConfigFile(const std::filesystem::path& path, bool checkSpeeds = true);
// The same from the file's bytes.
ConfigFile parseConfigFile(std::string bytes, bool checkSpeeds = true);
std::string configFileBytes(const ConfigFile& c);
// The home city file: a flag (0 for none), the data file name it was chosen in, and
// the city number. Not in force when the flag is 0, the name is another network's or
// the file is unreadable.
struct HomeCity {
  int16_t city = 0;
  bool inForce = false;
};
HomeCity parseHomeCity(std::string bytes, const std::string& dataFileName);
// The home city file's bytes in the form parseHomeCity reads: flag 1, the data file name
// and the city; or, with no city (0), flag 0, which keeps no home city for later runs.
std::string homeCityFileBytes(int16_t city, const std::string& dataFileName);

// Atomic rewrite; throws ConfigError when it fails (the old file then survives).
// Returns "" or, when the new file is in place but its folder could not be flushed to
// disk, the note that says so (see writeFileAtomically).
std::string writeConfigFile(const std::filesystem::path& path, const ConfigFile& c);
// Rewrites the file with display code 2 and "Hercules", every other field as it was.
// Throws ConfigError when it cannot be read or written (the old one stays); returns as
// writeConfigFile does.
std::string writeHerculesDisplay(const std::filesystem::path& path);

// Rewrites the file with the avoided road classes, every other field as it was. Throws
// ConfigError when it cannot be read or written (the old one stays).
void writeAvoidedClasses(const std::filesystem::path& path, RoadClasses avoid);

// Settings in force for the run.
struct Settings {
  int displayCode = 0;  // 0 or 1; a file value of 2 sets hercules and reads as 0
  bool hercules = false;
  std::array<int, 16> colorMap{};  // slot -> text colour; all 0 until read
  int printerCode = 0;
  unsigned char heavyRule = '=';
  unsigned char lightRule = '-';
  int mileageFlag = 0;
  float mileageRate = 0;
  std::string dataFileName = "TALVORIN";
  int interstateMph = 55;
  int otherMph = 45;
  int16_t homeCity = 0;
  bool homeCityInForce = false;
  RoadClasses avoid = 0;  // road classes routes leave out
};

// Slot -> text colour for display code 0 (Color) and 1 (Monochrome).
inline constexpr std::array<int, 16> kColorMap = {0, 1, 2,  3,  4,  5,  6,  7,
                                                  8, 9, 10, 11, 12, 13, 14, 15};
inline constexpr std::array<int, 16> kMonochromeMap = {0, 0, 7,  7, 6,  7, 0, 7,
                                                       7, 7, 15, 7, 15, 7, 7, 1};

// The settings a configuration file gives, for the program and the companion alike (home city
// untouched). A display code of 2 sets the Hercules layout and reads as 0; an unknown code leaves
// every slot 0. (config/settings.cpp)
void applyConfigFile(Settings& s, const ConfigFile& c);

}  // namespace tv
