// JSON and CSV pieces. Text is code page 437 inside the program and UTF-8 outside.
#include <cstdio>

#include "cli.h"

namespace tv::cli {

// City text is converted to UTF-8 before it is escaped or quoted, so the escaping loops see the
// bytes that will be written; cityJson builds its object from jsonString.
std::string jsonString(std::string_view cp437) {
  std::string out = "\"";
  for (char c : toUtf8(cp437)) {
    // Where char is signed, bytes of 0x80 and up would be negative and pass for control
    // characters.
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", b);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string cityJson(const RoadNetwork& net, int city) {
  return "{\"city\": " + std::to_string(city) +
         ", \"name\": " + jsonString(net.name[size_t(city)]) +
         ", \"state\": " + jsonString(net.state[size_t(city)]) + "}";
}

std::string csvField(std::string_view cp437) {
  const std::string text = toUtf8(cp437);
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    // Inner quotes are doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace tv::cli
