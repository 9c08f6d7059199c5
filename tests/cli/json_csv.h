// Small readers for the companion's JSON and CSV output, strict enough that malformed
// output fails the test: a JSON value with its object keys in order, CSV records.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tv::testing {

// Turns text printed by the program under test into values a test can compare. parseJson runs a
// recursive descent JsonReader that builds a tree of Json nodes, and parseCsv splits records into
// rows of fields. A syntax error in JSON only clears a flag, which parseJson checks once the value
// is read. In an Object, names and items run in step, so names[i] is the key of items[i]; an Array
// uses items alone.
struct Json {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;         // Array; and the values of an Object
  std::vector<std::string> names;  // Object: its keys, in order

  const Json& operator[](const std::string& key) const {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == key) return items[i];
    // The failure is not fatal, so something must still be returned: one static null, which
    // outlives the call. A further lookup by key in it fails in the same way.
    ADD_FAILURE() << "no key " << key;
    static const Json none;
    return none;
  }
  // Counts from zero; at() throws for an index past the end.
  const Json& operator[](size_t i) const { return items.at(i); }
  long long integer() const {
    EXPECT_EQ(kind, Number);
    return static_cast<long long>(number);
  }
  std::vector<std::string> keys() const { return names; }
};

// One pass over s, which is held by reference and has to outlive the reader. pos is the next
// unread byte. Once ok is false it stays false, and the loops over characters, members and
// elements stop.
struct JsonReader {
  const std::string& s;
  size_t pos = 0;
  bool ok = true;

  void blank() {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\n' || s[pos] == '\t' || s[pos] == '\r'))
      ++pos;
  }
  bool eat(char c) {
    blank();
    if (pos < s.size() && s[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!eat(c)) ok = false;
  }
  std::string string() {
    std::string out;
    expect('"');
    while (ok && pos < s.size() && s[pos] != '"') {
      char c = s[pos++];
      if (static_cast<unsigned char>(c) < 0x20) ok = false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos >= s.size()) break;
      char e = s[pos++];
      if (e == 'u') {
        // Four hex digits become one, two or three bytes of UTF-8: 00e9 is 0xE9, which gives C3
        // and A9.
        unsigned v = unsigned(std::strtoul(s.substr(pos, 4).c_str(), nullptr, 16));
        pos += 4;
        if (v < 0x80) {
          out += char(v);
        } else if (v < 0x800) {
          out += char(0xC0 | (v >> 6));
          out += char(0x80 | (v & 0x3F));
        } else {
          out += char(0xE0 | (v >> 12));
          out += char(0x80 | ((v >> 6) & 0x3F));
          out += char(0x80 | (v & 0x3F));
        }
      } else {
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
      }
    }
    expect('"');
    return out;
  }
  Json value() {
    Json v;
    blank();
    if (pos >= s.size()) {
      ok = false;
      return v;
    }
    const char c = s[pos];
    if (c == '{') {
      v.kind = Json::Object;
      ++pos;
      if (!eat('}')) {
        do {
          blank();
          v.names.push_back(string());
          expect(':');
          v.items.push_back(value());
        } while (ok && eat(','));
        expect('}');
      }
    } else if (c == '[') {
      v.kind = Json::Array;
      ++pos;
      if (!eat(']')) {
        // After a comma another value is due, so [1,] fails: value() meets the bracket, finds no
        // digit and clears ok.
        do v.items.push_back(value());
        while (ok && eat(','));
        expect(']');
      }
    } else if (c == '"') {
      v.kind = Json::String;
      v.text = string();
    } else if (s.compare(pos, 4, "null") == 0) {
      pos += 4;
    } else if (s.compare(pos, 4, "true") == 0 || s.compare(pos, 5, "false") == 0) {
      v.kind = Json::Bool;
      v.boolean = s[pos] == 't';
      pos += v.boolean ? 4 : 5;
    } else {
      // A JSON number: no leading point, no leading zeros before other digits.
      const size_t start = pos;
      // pos moves past the sign only to look at the first digit; strtod reads again from start,
      // and pos is then set to where the number ends.
      if (s[pos] == '-') ++pos;
      if (pos >= s.size() || !std::isdigit(static_cast<unsigned char>(s[pos]))) ok = false;
      if (s[pos] == '0' && pos + 1 < s.size() &&
          std::isdigit(static_cast<unsigned char>(s[pos + 1])))
        ok = false;
      char* end = nullptr;
      v.kind = Json::Number;
      v.number = std::strtod(s.c_str() + start, &end);
      pos = size_t(end - s.c_str());
      if (pos == start) ok = false;
    }
    return v;
  }
};

// The whole text as one JSON value followed by a single line feed.
inline Json parseJson(const std::string& text) {
  JsonReader r{text};
  Json v = r.value();
  EXPECT_TRUE(r.ok) << "not JSON near byte " << r.pos << ": " << text;
  EXPECT_EQ(text.substr(r.pos), "\n") << "after the value: " << text;
  return v;
}

// RFC 4180 records with LF line ends; every line must end with one.
inline std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false, any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one, and ++i steps over the second. This test has
      // to come before the one for a closing quote.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && field.empty()) {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\n') {
      // Only a line feed outside quotes ends a record, so a quoted field may span lines.
      row.push_back(field);
      rows.push_back(row);
      row.clear();
      field.clear();
    } else {
      EXPECT_NE(c, '\r') << "CR in CSV";
      field += c;
    }
    any = true;
  }
  // Empty text passes and gives no rows; any keeps back() from being called on it.
  EXPECT_TRUE(!any || text.back() == '\n') << "CSV does not end with a line feed";
  EXPECT_FALSE(quoted);
  return rows;
}

}  // namespace tv::testing
