// Cities by number or by name, the candidates offered for a name that matches none,
// and the `cities` command.
#include <algorithm>

#include "cli.h"
#include "textio/textio.h"

namespace tv::cli {
namespace {

// Runs of blanks made one and outer blanks removed; with upper, letters a..z made
// capitals as well.
std::string folded(std::string_view s, bool upper) {
  std::string out;
  for (char c : s) {
    if (c == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    out += upper ? upperCase(c) : c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string trim(std::string_view s) {
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

bool live(const RoadNetwork& net, int city) {
  return net.count[size_t(city)] != 0;
}

// The argument as given, and in code page 437 when it is UTF-8 that differs.
std::vector<std::string> forms(const std::string& arg) {
  std::vector<std::string> f = {arg};
  std::string converted = fromUtf8(arg);
  if (!converted.empty() && converted != arg) f.push_back(converted);
  return f;
}

// The live cities whose folded "Name, ST" contains the folded text of any form.
std::vector<int> containing(const RoadNetwork& net, const std::vector<std::string>& texts) {
  std::vector<std::string> needles;
  for (const std::string& t : texts) needles.push_back(folded(t, true));
  std::vector<int> found;
  for (int i = 1; i <= net.n; ++i) {
    if (!live(net, i)) continue;
    const std::string hay = folded(place(net, i), true);
    for (const std::string& n : needles) {
      if (hay.find(n) != std::string::npos) {
        found.push_back(i);
        break;
      }
    }
  }
  return found;
}

constexpr size_t kCandidates = 10;

// "Cities that contain ...", up to ten of them with their numbers, and how to give one.
std::string candidates(const RoadNetwork& net, const std::string& arg) {
  std::vector<std::string> texts = forms(arg);
  std::vector<int> found = containing(net, texts);
  std::string shown = folded(texts.back(), false);
  if (found.empty() && shown.find(',') != std::string::npos) {
    // Nothing has the whole text: the cities that have its name part.
    for (std::string& t : texts) t = t.substr(0, t.rfind(','));
    found = containing(net, texts);
    shown = folded(texts.back(), false);
  }
  if (found.empty() || shown.empty()) return "";
  std::string text = "\nCities that contain \"" + shown + "\":\n";
  for (size_t i = 0; i < found.size() && i < kCandidates; ++i)
    text += "  " + std::to_string(found[i]) + "\t" + place(net, found[i]) + "\n";
  if (found.size() > kCandidates)
    text += "  and " + std::to_string(found.size() - kCandidates) +
            " more ('talvorin-cli cities \"" + shown + "\"' lists them all)\n";
  return text + "Give a city by its number or as \"Name, ST\".";
}

}  // namespace

std::string place(const RoadNetwork& net, int city) {
  return net.name[size_t(city)] + ", " + net.state[size_t(city)];
}

int resolveCity(const RoadNetwork& net, const std::string& arg) {
  const bool digits = !arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos;
  if (digits) {
    long v = arg.size() > 6 ? -1 : std::stol(arg);
    if (v < 1 || v > net.n)
      throw Failure{kUsageError, "there is no city number " + arg + " (the cities are 1.." +
                                     std::to_string(net.n) + ")"};
    if (!live(net, int(v))) throw Failure{kUsageError, "city " + arg + " is a deleted city"};
    return int(v);
  }
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int> found;
    for (const std::string& form : forms(arg)) {
      const size_t comma = form.rfind(',');
      if (comma == std::string::npos) continue;
      const std::string_view name = std::string_view(form).substr(0, comma);
      const std::string_view state = std::string_view(form).substr(comma + 1);
      // First as given (outer blanks aside), then ignoring case and repeated blanks.
      const std::string n0 = pass == 0 ? trim(name) : folded(name, true);
      const std::string s0 = pass == 0 ? trim(state) : folded(state, true);
      for (int i = 1; i <= net.n; ++i) {
        if (!live(net, i)) continue;
        const bool match = pass == 0 ? net.name[size_t(i)] == n0 && net.state[size_t(i)] == s0
                                     : folded(net.name[size_t(i)], true) == n0 &&
                                           folded(net.state[size_t(i)], true) == s0;
        if (match && std::find(found.begin(), found.end(), i) == found.end()) found.push_back(i);
      }
    }
    if (found.size() == 1) return found[0];
    if (found.size() > 1) {
      std::string list;
      for (int c : found) list += (list.empty() ? "" : ", ") + std::to_string(c);
      throw Failure{kUsageError, "\"" + forms(arg).back() + "\" is ambiguous: it names cities " +
                                     list + "; give the city number"};
    }
  }
  // Messages are code page 437 until they are shown.
  const std::string shown = forms(arg).back();
  if (arg.find(',') == std::string::npos)
    throw Failure{kUsageError, "give the city \"" + shown + "\" as a number or as \"Name, ST\"" +
                                   candidates(net, arg)};
  throw Failure{kUsageError, "no city is named \"" + shown + "\"" + candidates(net, arg)};
}

int citiesCommand(const std::vector<std::string>& args) {
  const Options o = parseOptions(args, "cities", kFormatOption);
  std::string pattern;
  for (const std::string& a : o.operands) pattern += (pattern.empty() ? "" : " ") + a;
  const ConfigFile cfg = configuration();
  const RoadNetwork& net = loadData(cfg.dataFileName);
  const std::vector<int> found = containing(net, forms(pattern));
  if (found.empty()) return kNoMatch;
  std::string out;
  if (o.format == Format::Json) out = "{\"cities\": [";
  if (o.format == Format::Csv) out = "city,name,state\n";
  for (size_t i = 0; i < found.size(); ++i) {
    const int c = found[i];
    if (o.format == Format::Text) {
      out += std::to_string(c) + "\t" + toUtf8(place(net, c)) + "\n";
    } else if (o.format == Format::Json) {
      out += (i ? ", " : "") + cityJson(net, c);
    } else {
      out += std::to_string(c) + "," + csvField(net.name[size_t(c)]) + "," +
             csvField(net.state[size_t(c)]) + "\n";
    }
  }
  if (o.format == Format::Json) out += "]}\n";
  writeOut(out);
  return kOk;
}

}  // namespace tv::cli
