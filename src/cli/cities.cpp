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

// A stop as a message quotes it: whole up to 60 characters, else its first 60 and its
// length, so that a runaway line does not fill the screen.
constexpr size_t kQuotedStop = 60;
// Past this length no city name can match: the matching and the suggestions are skipped.
constexpr size_t kLongestStop = 1000;
std::string excerpt(const std::string& text, const char* quote = "") {
  if (text.size() <= kQuotedStop) return quote + text + quote;
  return quote + text.substr(0, kQuotedStop) + "..." + quote + " (" + std::to_string(text.size()) +
         " characters)";
}
std::string quotedStop(const std::string& text) {
  return excerpt(text, "\"");
}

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
  std::string text = "\nCities that contain " + quotedStop(shown) + ":\n";
  for (size_t i = 0; i < found.size() && i < kCandidates; ++i)
    text += "  " + std::to_string(found[i]) + "\t" + place(net, found[i]) + "\n";
  if (found.size() > kCandidates)
    text += "  and " + std::to_string(found.size() - kCandidates) +
            " more ('talvorin-cli cities \"" + shown + "\"' lists them all)\n";
  return text + "Give a city by its number or as \"Name, ST\".";
}

// How a name part is compared: exactly (outer blanks aside), ignoring case and repeated
// blanks, or as a person types it (nameKey).
enum class Match { Exact, Folded, Forgiving };

std::string comparable(std::string_view s, Match m) {
  return m == Match::Exact ? trim(s) : m == Match::Folded ? folded(s, true) : nameKey(s);
}

// The live cities whose name (and state, when one is given) is the text under m.
void addNamed(const RoadNetwork& net, std::string_view name, const std::string* state, Match m,
              std::vector<int>& found) {
  const std::string n = comparable(name, m);
  const std::string s = state ? comparable(*state, m == Match::Exact ? m : Match::Folded) : "";
  for (int i = 1; i <= net.n; ++i) {
    if (!live(net, i)) continue;
    if (state && comparable(net.state[size_t(i)], m == Match::Exact ? m : Match::Folded) != s)
      continue;
    if (comparable(net.name[size_t(i)], m) != n) continue;
    if (std::find(found.begin(), found.end(), i) == found.end()) found.push_back(i);
  }
}

// The argument split into a name and a state: at its last comma, or, with atBlank and
// no comma, before a last word of two letters ("San Diego CA").
bool splitPlace(const std::string& form, bool atBlank, std::string_view& name, std::string& state) {
  size_t cut = form.rfind(',');
  size_t skip = 1;
  if (atBlank) {
    if (cut != std::string::npos) return false;
    const std::string t = trim(form);
    const size_t blank = t.rfind(' ');
    if (blank == std::string::npos || t.size() - blank - 1 != 2) return false;
    cut = form.find_last_not_of(' ') - 1;
    skip = 0;
  }
  if (cut == std::string::npos) return false;
  name = std::string_view(form).substr(0, cut);
  state = form.substr(cut + skip);
  return true;
}

[[noreturn]] void ambiguous(const std::string& shown, const std::vector<int>& found) {
  std::string list;
  for (int c : found) list += (list.empty() ? "" : ", ") + std::to_string(c);
  throw Failure{kUsageError, quotedStop(shown) + " is ambiguous: it names cities " + list +
                                 "; give the city number"};
}

size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

constexpr size_t kSuggestions = 5;

// "Did you mean Boston, MA?": the live cities nearest to the text by edit distance of
// their forgiving forms, at most two edits (a third of the letters for long names, one
// for short ones), best first.
std::string suggestions(const RoadNetwork& net, const std::string& arg) {
  const std::string typed = forms(arg).back();
  std::string_view name;
  std::string state;
  const bool withState = splitPlace(typed, false, name, state);
  const std::string key = withState ? nameKey(name) + "," + folded(state, true) : nameKey(typed);
  const size_t letters = key.size() - (withState ? 1 : 0);
  if (letters < 2) return "";
  // One edit in a name of four letters or fewer: two would turn "frob" into "Troy".
  const size_t limit = letters <= 4 ? 1 : std::max<size_t>(2, letters / 3);
  std::vector<std::pair<size_t, int>> near;
  for (int i = 1; i <= net.n; ++i) {
    if (!live(net, i)) continue;
    const std::string cityName = nameKey(net.name[size_t(i)]);
    const std::string cityState = folded(net.state[size_t(i)], true);
    // Without a comma the text may be the name alone or the name and the state.
    const size_t d = withState ? editDistance(key, cityName + "," + cityState)
                               : std::min(editDistance(key, cityName),
                                          editDistance(key, nameKey(cityName + cityState)));
    if (d <= limit) near.emplace_back(d, i);
  }
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string text;
  std::vector<std::string> shown;
  for (const auto& [d, city] : near) {
    const std::string p = place(net, city);
    if (std::find(shown.begin(), shown.end(), p) != shown.end()) continue;
    text += (shown.empty() ? "\nDid you mean " : "\n  or ") + p + "?";
    shown.push_back(p);
    if (shown.size() == kSuggestions) break;
  }
  return text;
}

}  // namespace

std::string nameKey(std::string_view name) {
  std::string key;
  size_t at = 0;
  while (at < name.size()) {
    const size_t end = std::min(name.find(' ', at), name.size());
    std::string word = upperCase(std::string(name.substr(at, end - at)));
    at = end + 1;
    // Saint, St. and St are one word, as are Mount and Mt., Fort and Ft.; a dotted
    // short form may run into the next word ("St.Paul").
    for (const auto& [shortForm, longForm] :
         {std::pair{"ST", "SAINT"}, std::pair{"MT", "MOUNT"}, std::pair{"FT", "FORT"}}) {
      const std::string dotted = std::string(shortForm) + ".";
      if (word == longForm || word == shortForm || word.rfind(dotted, 0) == 0) {
        word = shortForm + (word.rfind(dotted, 0) == 0 ? word.substr(3) : "");
        break;
      }
    }
    key += word;
  }
  return key;
}

std::string place(const RoadNetwork& net, int city) {
  return net.name[size_t(city)] + ", " + net.state[size_t(city)];
}

int resolveCity(const RoadNetwork& net, const std::string& arg) {
  const bool digits = !arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos;
  if (digits) {
    long v = arg.size() > 6 ? -1 : std::stol(arg);
    if (v < 1 || v > net.n)
      throw Failure{kUsageError, "there is no city number " + excerpt(arg) +
                                     " (the cities are 1.." + std::to_string(net.n) + ")"};
    if (!live(net, int(v))) throw Failure{kUsageError, "city " + arg + " is a deleted city"};
    return int(v);
  }
  // Messages are code page 437 until they are shown.
  if (arg.size() > kLongestStop)
    throw Failure{kUsageError, "no city is named " + quotedStop(forms(arg).back())};
  const std::string shown = forms(arg).back();
  // "Name, ST", then the name alone, then "Name ST"; each first as given, then ignoring
  // case and blanks, then as a person may type it.
  for (int shape = 0; shape < 3; ++shape) {
    for (Match m : {Match::Exact, Match::Folded, Match::Forgiving}) {
      if (shape == 1 && m == Match::Exact) continue;
      std::vector<int> found;
      for (const std::string& form : forms(arg)) {
        std::string_view name = form;
        std::string state;
        if (shape == 1) {
          if (form.find(',') != std::string::npos) continue;
          addNamed(net, name, nullptr, m, found);
        } else if (splitPlace(form, shape == 2, name, state)) {
          addNamed(net, name, &state, m, found);
        }
      }
      if (found.size() == 1) return found[0];
      // Several cities of one name: the list of them below, as for any unplaced name.
      if (found.size() > 1 && shape != 1) ambiguous(shown, found);
      if (found.size() > 1) break;
    }
  }
  std::string offered = candidates(net, arg);
  if (offered.empty()) offered = suggestions(net, arg);
  if (arg.find(',') == std::string::npos)
    throw Failure{kUsageError, "give the city " + quotedStop(shown) +
                                   " as a number or as \"Name, ST\"" + offered};
  throw Failure{kUsageError, "no city is named " + quotedStop(shown) + offered};
}

int citiesCommand(const std::vector<std::string>& args) {
  const Options o = parseOptions(args, "cities", kFormatOption | kGeojsonFormat);
  std::string pattern;
  for (const std::string& a : o.operands) pattern += (pattern.empty() ? "" : " ") + a;
  const ConfigFile cfg = configuration();
  const RoadNetwork& net = loadData(cfg.dataFileName);
  const std::vector<int> found = containing(net, forms(pattern));
  if (found.empty()) {
    // JSON, CSV and GeoJSON readers get a document all the same: an empty list, a
    // header alone, a collection without features (which needs the coordinates file as
    // any GeoJSON does).
    std::string empty;
    if (o.format == Format::Json) empty = "{\"cities\": []}\n";
    if (o.format == Format::Csv) empty = "city,name,state\n";
    if (o.format == Format::Geojson) empty = citiesGeojson(net, cfg.dataFileName, found);
    say(pattern.empty() ? std::string("the network has no cities")
                        : "no city matches " + excerpt(pattern));
    writeOut(empty);
    return kNoMatch;
  }
  if (o.format == Format::Geojson) {
    writeOut(citiesGeojson(net, cfg.dataFileName, found));
    return kOk;
  }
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
