// The system's key codes: one character, or character 0 followed by a PC scan code
// (Up is "\0H" = 0,72). The terminal end, the headless end and the toolkit all name
// keys through this file.
#pragma once

#include <string>
#include <string_view>

namespace tv::keys {

// Scan codes of the extended keys the screens know.
inline constexpr int kScanShiftTab = 15, kScanF1 = 59, kScanF10 = 68, kScanHome = 71, kScanUp = 72,
                     kScanPgUp = 73, kScanLeft = 75, kScanRight = 77, kScanEnd = 79, kScanDown = 80,
                     kScanPgDn = 81, kScanIns = 82, kScanDel = 83, kScanF11 = 133, kScanF12 = 134;

inline constexpr std::string_view Enter = "\r", Esc = "\x1b", Tab = "\t", Backspace = "\b";
inline constexpr std::string_view Home{"\0G", 2}, Up{"\0H", 2}, PgUp{"\0I", 2}, Left{"\0K", 2},
    Right{"\0M", 2}, End{"\0O", 2}, Down{"\0P", 2}, PgDn{"\0Q", 2}, Ins{"\0R", 2}, Del{"\0S", 2},
    ShiftTab{"\0\x0f", 2};

// The code of the extended key with this scan code.
std::string extended(int scan);
// The scan code of an extended key, else -1.
int scanCode(std::string_view k);
// The code of Alt with a letter (either case), or "" for anything but a letter.
std::string altKey(char letter);
// The letter (upper case) of an Alt+letter code, else 0.
char altLetter(std::string_view k);
// A one-character key with a letter a to z upper-cased; any other key as it is.
std::string upperKey(std::string key);

}  // namespace tv::keys
