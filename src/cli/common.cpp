// The companion's shared pieces: messages, standard output, the working directory's
// files, options, and the character set at its edges.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cities/index.h"
#include "cli.h"
#include "textio/cp437.h"
#include "textio/textio.h"

namespace tv::cli {

// The commands reach their surroundings through these helpers: parseOptions sorts arguments into
// Options, configuration and loadData read the files of the current directory, and writeOut and
// say carry results and messages out. Unusable arguments and files end in a thrown Failure holding
// the exit code, so a command needs no error branch after each call. say converts its code page
// 437 message itself, while writeOut sends its bytes unchanged, so callers convert city text to
// UTF-8 first.
Failure usageError(const std::string& why) {
  return Failure{kUsageError, why + "\n" + kUsage};
}

std::string toUtf8(std::string_view cp437) {
  // A control byte (ESC, DEL, ...) in a name would act on the reader's terminal: it
  // shows in caret notation, ^[ and ^?. Line ends and tabs of the text itself stay.
  std::string out;
  size_t from = 0;
  for (size_t i = 0; i < cp437.size(); ++i) {
    const auto b = static_cast<unsigned char>(cp437[i]);
    if ((b >= 0x20 && b != 0x7F) || b == '\n' || b == '\t') continue;
    out += cp437ToUtf8(cp437.substr(from, i - from));
    out += '^';
    out += char(b == 0x7F ? '?' : b + '@');
    from = i + 1;
  }
  return out + cp437ToUtf8(cp437.substr(from));
}

std::string fromUtf8(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char b = utf8[i];
    if (b < 128) {
      out += char(b);
      ++i;
      continue;
    }
    // The high bits of the lead byte give the sequence length, and 0 marks a byte that cannot
    // start one. The length test below must come before the inner loop, which reads utf8[i + k]
    // without a bounds check.
    int len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > utf8.size()) return {};
    // The shifted mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // For C3 A9 that is 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
    char32_t u = b & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
      unsigned char c = utf8[i + k];
      if ((c & 0xC0) != 0x80) return {};
      u = (u << 6) | (c & 0x3F);
    }
    int cp = unicodeToCp437(u);
    if (cp < 0) return {};
    out += char(cp);
    i += len;
  }
  return out;
}

void say(const std::string& message) {
  std::fprintf(stderr, "talvorin-cli: %s\n", toUtf8(message).c_str());
}

void writeOut(const std::string& bytes) {
  // The flush brings out errors that stdio's buffer would otherwise hide until exit, when the exit
  // code could no longer report them.
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fflush(stdout) != 0)
    throw Failure{kFileError,
                  std::string("cannot write to standard output: ") + std::strerror(errno)};
}

namespace {

// The sample network of an installed companion: share/talvorin beside its bin folder.
std::string installedSample() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  const std::filesystem::path share = self.parent_path().parent_path() / "share" / "talvorin";
  return std::filesystem::exists(share / "TALVORIN.DAT", ec) ? share.string() : "";
}

}  // namespace

ConfigFile configuration() {
  std::error_code ec;
  if (!std::filesystem::exists(kConfigFile, ec)) {
    const std::string sample = installedSample();
    throw Failure{kFileError,
                  std::string(kConfigFile) + " was not found in " + userPath(".") +
                      "; run it in the folder that holds your data, or give -C DIR" +
                      (sample.empty() ? "" : " (a sample network is in " + sample + ")")};
  }
  try {
    return readConfigFile(kConfigFile);
  } catch (const ConfigError& e) {
    throw Failure{kFileError, e.what()};
  }
}

void requireWholeIndexSet(const std::string& base) {
  if (indexSetInterrupted(".", base))
    throw Failure{kFileError, "The sorted city files and the driving-time file of " + base +
                                  " in " + userPath(".") +
                                  " may be mixed: their rebuild was stopped part way. Run "
                                  "'talvorin-cli index' to finish it."};
}

const RoadNetwork& loadData(const std::string& base) {
  requireWholeIndexSet(base);
  const std::string dat = base + ".DAT", tim = base + ".TIM";
  std::error_code ec;
  if (!std::filesystem::exists(dat, ec))
    throw Failure{kFileError, "The data file " + dat + " was not found in " + userPath(".") + "."};
  if (!std::filesystem::exists(tim, ec))
    throw Failure{kFileError, "The driving-time file " + tim + " was not found in " +
                                  userPath(".") + "; 'talvorin-cli times' creates it."};
  for (const std::string& f : {dat, tim})
    if (::access(f.c_str(), R_OK) != 0 || std::filesystem::is_directory(f, ec))
      throw Failure{kFileError, unreadableFile(f) + "."};
  // The network stays until the process ends: freeing its tables on the way out would
  // only cost time, and reachable from here they are no leak.
  static RoadNetwork* kept = nullptr;
  if (!kept) kept = new RoadNetwork;
  RoadNetwork& net = *kept;
  try {
    // One reader: a companion's job is counted in CPU time, not in waiting.
    loadNetwork(net, ".", base, {}, LoadReaders::One);
  } catch (const LoadError& e) {
    throw Failure{kFileError, "The main datafile " + dat +
                                  " appears to have an error in it.  The error occurred while "
                                  "loading the data at city number " +
                                  std::to_string(e.lastCity) + ".\n(" + e.what() + ")"};
  }
  return net;
}

namespace {

RoadClasses parseClasses(const std::string& list) {
  RoadClasses set = 0;
  std::string unknown;
  if (!parseClassList(list, set, &unknown))
    throw Failure{kUsageError, "unknown road class '" + unknown +
                                   "' for --avoid; the classes are " + classList(kAllRoadClasses) +
                                   " (none avoids nothing)"};
  return set;
}

Format parseFormat(const std::string& name, unsigned allowed) {
  if (name == "text") return Format::Text;
  if (name == "json") return Format::Json;
  if (name == "csv") return Format::Csv;
  const bool printer = allowed & kPrinterFormat, geojson = allowed & kGeojsonFormat;
  const bool svg = allowed & kSvgFormat;
  if (name == "printer" && printer) return Format::Printer;
  if (name == "geojson" && geojson) return Format::Geojson;
  if (name == "svg" && svg) return Format::Svg;
  std::vector<std::string> names = {"text", "json", "csv"};
  if (printer) names.push_back("printer");
  if (geojson) names.push_back("geojson");
  if (svg) names.push_back("svg");
  std::string list;
  for (size_t i = 0; i < names.size(); ++i)
    list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  throw Failure{kUsageError, "unknown format '" + name + "'; the formats are " + list};
}

}  // namespace

RoadClasses avoidedClasses(const Options& o, const ConfigFile& cfg) {
  return o.avoidGiven ? o.avoid : RoadClasses(cfg.avoid & kAllRoadClasses);
}

Options parseOptions(const std::vector<std::string>& args, const std::string& command,
                     unsigned allowed) {
  Options o;
  bool options = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!options || a == "-" || a.empty() || a[0] != '-') {
      o.operands.push_back(a);
      continue;
    }
    if (a == "--") {
      options = false;
      continue;
    }
    // --name=value or --name value, for the options that take a value.
    const size_t eq = a.find('=');
    const std::string name = a.substr(0, eq);
    auto value = [&]() -> std::string {
      if (eq != std::string::npos) return a.substr(eq + 1);
      if (i + 1 >= args.size()) throw usageError("option '" + name + "' needs a value");
      return args[++i];
    };
    if (name == "--time" && eq == std::string::npos && (allowed & kTimeOption)) {
      o.byTime = true;
    } else if (name == "--all" && eq == std::string::npos && (allowed & kAllOption)) {
      o.all = true;
    } else if (name == "--format" && (allowed & kFormatOption)) {
      o.format = parseFormat(value(), allowed);
    } else if (name == "--avoid" && (allowed & kAvoidOption)) {
      const RoadClasses set = parseClasses(value());
      o.avoid = set == 0 ? 0 : RoadClasses(o.avoid | set);
      o.avoidGiven = true;
    } else {
      throw usageError("unknown option '" + a + "' for " + command);
    }
  }
  return o;
}

}  // namespace tv::cli
