// The bytes a route goes out as: the printout and the route file. No screen.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// Today as mm-dd-yyyy.
std::string todayText();

// The printout of a route listing: the control bytes for printer code 2, the title
// block with the date, the listing lines and the form feed line, each line with CR LF.
std::string printoutText(int printerCode, std::string_view date,
                         const std::vector<std::string>& listing);

// A route file: the listing lines, each with CR LF.
std::string routeFileText(const std::vector<std::string>& listing);
// A route file's lines as the viewer shows them: without their ends (CR LF, or a lone
// LF); a last line without an end counts.
std::vector<std::string> routeFileLines(const std::string& bytes);

// The file a typed name stands for: its name part upper-cased followed by `extension`,
// in the directory the user typed before the last "/" (kept as typed, since the file
// system tells cases apart), else in base; a relative directory is taken from base.
// Empty when the name part is empty.
std::filesystem::path typedFilePath(const std::filesystem::path& base, const std::string& typed,
                                    std::string_view extension);

}  // namespace tv
