/*
 * Builds the printout and the route file in memory from listing lines the caller supplies, and
 * splits route file bytes back into lines. Both builders end lines through one helper with CR LF,
 * which the splitter strips again; sending and saving are left to callers.
 */
#include "output/route_bytes.h"

#include <ctime>

#include "textio/textio.h"

namespace tv {
namespace {

std::string spaces(int n) {
  // A negative count converted to size_t would be huge and make the string constructor throw.
  return std::string(size_t(n > 0 ? n : 0), ' ');
}

void addLine(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

}  // namespace

std::string todayText() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%m-%d-%Y", &tm);
  return buf;
}

std::string printoutText(int printerCode, std::string_view date,
                         const std::vector<std::string>& listing) {
  std::string out;
  if (printerCode == 2) addLine(out, "\x1bt\x01");
  addLine(out, "\x0e");
  addLine(out, spaces(34) + "Talvorin PC");
  addLine(out, "");
  addLine(out, spaces(31) + "Today is " + std::string(date));
  addLine(out, "");
  for (const std::string& line : listing) addLine(out, line);
  addLine(out, "\x0c");
  return out;
}

std::string routeFileText(const std::vector<std::string>& listing) {
  std::string out;
  for (const std::string& line : listing) addLine(out, line);
  return out;
}

std::filesystem::path typedFilePath(const std::filesystem::path& base, const std::string& typed,
                                    std::string_view extension) {
  const size_t slash = typed.rfind('/');
  const std::string name = upperCase(slash == std::string::npos ? typed : typed.substr(slash + 1));
  if (name.empty()) return {};
  const std::string file = name + std::string(extension);
  if (slash == std::string::npos) return base / file;
  // The slash stays in the directory part so that "/trip" gives "/", which is absolute; an empty
  // path would count as relative and land in base.
  const std::filesystem::path dir(typed.substr(0, slash + 1));
  return (dir.is_absolute() ? dir : base / dir) / file;
}

std::vector<std::string> routeFileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // Steps past the newline, so a final one adds no empty line: "A\r\n\r\nB" gives "A", "" and
    // "B", with or without a closing CR LF.
    at = end + 1;
  }
  return lines;
}

}  // namespace tv
