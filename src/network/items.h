// The inline item reads of the network files' parsers: the loader, the driving-time
// rebuild and the city sorter.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "network/network_bytes.h"
#include "textio/textio.h"

namespace tv::items {
// The network files are almost all plain integers and unquoted names. These reads
// take those forms inline (no allocation, the text straight into its table row) and
// hand every other form to the generic item reader from the item's first byte, so
// the results are the generic reader's by construction.

// The reads lean on the terminating zero byte that std::string keeps after its
// data: it is neither a blank, a digit nor a separator, so the scans need no bounds
// test, and a zero byte inside the data sends the item to the generic reader.

inline const char* skipBlanks(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

// After an item: blanks, then one comma or one line end (CR LF, CR or LF).
inline const char* finishItem(const char* p) {
  p = skipBlanks(p);
  if (*p == ',') return p + 1;
  if (*p == '\r') return p[1] == '\n' ? p + 2 : p + 1;
  if (*p == '\n') return p + 1;
  return p;
}

// A reader's position held as a pointer while a file is parsed; written back when
// the generic reader takes over and at the end.
template <ItemPath Path>
struct Items {
  ItemReader* r;  // the generic reader for the forms the inline reads do not take
  const char* const s;
  const char* const end;
  const char* p;
  // Items over the tail of another reader's bytes (the second half of a file): the
  // generic reader needs bytes of its own, copied only when it is first needed.
  std::string_view view;
  std::optional<ItemReader> own;

  explicit Items(ItemReader& reader)
      : r(&reader), s(reader.data.c_str()), end(s + reader.data.size()), p(s + reader.pos) {}
  // bytes must end where a std::string's data ends, before its terminating zero.
  explicit Items(std::string_view bytes)
      : r(nullptr), s(bytes.data()), end(s + bytes.size()), p(s), view(bytes) {}
  ~Items() {
    if (r && !own) r->pos = size_t(p - s);
  }
  ItemReader& reader() {
    if (!r) r = &own.emplace(itemReaderFromBytes(std::string(view)));
    return *r;
  }
  Items(const Items&) = delete;
  Items& operator=(const Items&) = delete;

  // The plain forms of a numeric item, read at q: on success q moves past the item and
  // its separator. Otherwise q stays and the generic reader must take the item.
  static bool plainInteger(const char*& at, const char* end, int16_t& out) {
    {
      const char* q = skipBlanks(at);
      const bool neg = *q == '-';
      q += neg;
      unsigned v = 0;
      int len = 0;
      if (end - q >= 8) {
        // Eight bytes at once: the count of leading digits and their value without a
        // branch per digit (the digit counts vary, so a per-digit loop mispredicts).
        uint64_t w;
        std::memcpy(&w, q, 8);
        const uint64_t x = w - 0x3030303030303030u;
        const uint64_t nonDigit = (x | (x + 0x7676767676767676u)) & 0x8080808080808080u;
        len = nonDigit ? std::countr_zero(nonDigit) >> 3 : 8;
        if (len >= 1 && len <= 5) {
          uint64_t d =
              (x << (64 - 8 * len));  // the digits, as an 8-digit number with leading zeros
          d = (d * 10) + (d >> 8);
          d = (((d & 0x000000FF000000FFu) * 0x000F424000000064u) +
               (((d >> 16) & 0x000000FF000000FFu) * 0x0000271000000001u)) >>
              32;
          v = unsigned(d);
        }
        q += len;
      } else {
        const char* const digits = q;
        while (unsigned(*q - '0') < 10) v = v * 10 + unsigned(*q++ - '0');
        len = int(q - digits);
      }
      const char c = *q;
      // One to five digits, ended as a numeric item ends.
      if (len >= 1 && len <= 5 && (c == ' ' || c == ',' || c == '\r' || c == '\n' || q == end)) {
        const int xv = neg ? -int(v) : int(v);
        if (xv >= -32768 && xv <= 32767) {
          at = finishItem(q);
          out = int16_t(xv);
          return true;
        }
      }
    }
    return false;
  }

  // A numeric item in its plain form that a text read would take alike (digits, then
  // blanks up to a separator): its value and its text. False, with nothing read, for
  // any other item.
  bool plainNumberText(int16_t& value, std::string_view& text) {
    const char* const b = skipBlanks(p);
    const char* q = p;
    if (!plainInteger(q, end, value)) return false;
    const char* e = b + (*b == '-');
    while (unsigned(*e - '0') < 10) ++e;
    const char* const after = skipBlanks(e);
    if (!(after == end || *after == ',' || *after == '\r' || *after == '\n')) return false;
    text = std::string_view(b, size_t(e - b));
    p = q;
    return true;
  }

  // Reads the item at q (a copy of p the caller keeps in a register over a run of
  // items) and moves q past it.
  int16_t integerAt(const char*& q) {
    int16_t v;
    if constexpr (Path == ItemPath::Fast) {
      if (plainInteger(q, end, v)) return v;
    }
    p = q;
    v = integer();
    q = p;
    return v;
  }

  int16_t integer() {
    if constexpr (Path == ItemPath::Fast) {
      int16_t v;
      if (plainInteger(p, end, v)) return v;
    }
    ItemReader& g = reader();
    g.pos = size_t(p - s);
    const int16_t v = readInteger(g);
    p = s + g.pos;
    return v;
  }

  void text(std::string& out) {
    if constexpr (Path == ItemPath::Fast) {
      const char* const b = skipBlanks(p);
      if (b < end && *b != '"') {
        const char* q = b;
        for (;; ++q) {
          const char c = *q;
          if (c > ',') continue;  // letters and digits: the common case, one test
          if (c == ',' || c == '\r' || c == '\n' || q == end) break;
        }
        const char* e = q;
        while (e > b && e[-1] == ' ') --e;
        out.assign(b, size_t(e - b));
        p = finishItem(q);
        return;
      }
    }
    ItemReader& g = reader();
    g.pos = size_t(p - s);
    out = readText(g);
    p = s + g.pos;
  }
};

}  // namespace tv::items
