// JSON and CSV pieces. Text is code page 437 inside the program and UTF-8 outside.
#include <cstdio>

#include "cli.h"
#include "textio/cp437.h"

namespace tv::cli {

std::string jsonString(std::string_view cp437) {
  std::string out = "\"";
  for (char c : cp437ToUtf8(cp437)) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20 || b == 0x7F) {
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
  std::string text;
  for (char c : cp437) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F)
      appendUtf8(text, cp437ToUnicode(b));
    else
      text += cp437ToUtf8(std::string_view(&c, 1));
  }
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace tv::cli
