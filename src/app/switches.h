// The command tail, the TALVORIN environment letters and the switch help.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The seven lines of the "/?" help, printed to standard output.
inline constexpr std::array<const char*, 7> kSwitchHelp = {
    "TALVORIN PC",
    "Command Line Switch Help:",
    "",
    "/? - This help screen",
    "/I - Sort the city datafile for display",
    "/C - Start Talvorin with cities in City order",
    "/S - Start Talvorin with cities in State order",
};

// The Unix-style switches, taken before anything else and answered on standard
// output: -h or --help prints programUsage, --version prints kProgramVersion.
enum class UnixSwitch { None, Help, Version };
inline constexpr const char* kProgramVersion = "talvorin 1.0";
// The first --help, -h or --version among the arguments after the program name (up to
// a "--"), else None.
UnixSwitch unixSwitch(const std::vector<std::string>& args);
// The usage: the switches, the environment variables, the files and where talvorin-cli
// is (cliPath, or that it is not beside the program when empty).
std::string programUsage(const std::string& cliPath);

// The arguments after the program name joined by blanks, with leading blanks removed,
// a..z turned into capitals and cut at the first carriage return. Switch tests compare
// this whole text, so "/S /C" or "/S " match nothing.
std::string commandTail(const std::vector<std::string>& args);
std::string normalizeTail(std::string_view raw);

// Up to three switch letters from the value of TALVORIN, in capitals; a letter not
// taken stays empty. "/S" gives S, /, S; "/x/c" gives X, C; "S" gives S, S.
std::array<std::string, 3> envSwitchLetters(std::string_view value);

// The display order decided before the city list is read: 'C', 'S' or 0 when the
// question must be asked. A "/S" or "/C" tail overrides the environment letters.
char presetDisplayLetter(const std::string& tail, const std::array<std::string, 3>& envLetters);

}  // namespace tv
