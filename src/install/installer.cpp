#include "install/installer.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "cities/index.h"
#include "network/network.h"
#include "network/network_bytes.h"
#include "textio/textio.h"

namespace tv {

namespace fs = std::filesystem;

namespace {

// Indexed by display code, 0 to 2; the question numbers the same entries 1 to 3.
constexpr const char* kDisplayNames[] = {"Color", "Monochrome", "Hercules"};
// 3.2767 x 10000 is 32767, the largest signed 16-bit value. The limit itself is refused.
constexpr float kRateLimit = 3.2767f;  // the rate x 10000 is kept in 16 bits
constexpr size_t kNameLimit = 8;

// Rows of the question screen.
constexpr int kAnswerRow = 10;  // first of the answered questions, one per row
constexpr int kHintRow = 18;    // two rows of what the question takes
constexpr int kPromptRow = 21;
constexpr int kMessageRow = 23;
constexpr size_t kReplyLimit = 40;

// Esc at a question.
struct Cancelled {};

// Strips blanks at both ends, but not tabs; a text of blanks alone becomes empty.
std::string trimmed(std::string_view text) {
  size_t a = 0, b = text.size();
  while (a < b && text[a] == ' ') ++a;
  while (b > a && text[b - 1] == ' ') --b;
  return std::string(text.substr(a, b - a));
}

// The file type is tested too, because a directory can also pass the X_OK test.
bool isRunnable(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// One missing file is enough to reject the directory, so a copy never starts from an incomplete
// sample.
bool holdsNetwork(const fs::path& dir) {
  std::error_code ec;
  for (const char* ext : kNetworkExtensions)
    if (!fs::is_regular_file(dir / (std::string(kSampleBase) + ext), ec)) return false;
  return true;
}

// Looks at the name itself without following a link, so a dangling link counts as existing. An
// error reads as absent; writeNewFile still refuses to replace whatever is there.
bool existsAtAll(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// The reason for a failed write, in the words a user expects for a full disk.
std::string writeReason(int err) {
  return err == ENOSPC || err == EDQUOT ? "no space left on the disk" : std::strerror(err);
}

// Puts a temporary file in place under target unless target exists. False when it did
// (the temporary file is then removed).
bool placeWithoutReplacing(const std::string& temp, const fs::path& target) {
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    // A file system without the no-replace rename: a hard link fails the same way.
    if (::link(temp.c_str(), target.c_str()) == 0) {
      ::unlink(temp.c_str());
      return true;
    }
    err = errno;
  }
  ::unlink(temp.c_str());
  if (err == EEXIST) return false;
  throw std::runtime_error("The file " + target.string() +
                           " could not be written: " + writeReason(err));
}

// Writes bytes to a new file target without ever replacing one. False when it exists.
bool writeNewFile(const fs::path& target, std::string_view bytes) {
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  removeStaleTemporaries(dir, target.filename().string());
  std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  auto fail = [&](const char* what) {
    const std::string why = writeReason(errno);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(temp.c_str());
    }
    throw std::runtime_error(std::string(what) + " " + target.string() + ": " + why);
  };
  if (fd < 0) fail("Cannot create a file for");
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, 0666 & ~mask) != 0) fail("Cannot set the permissions of");
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("Cannot write");
    }
    done += size_t(n);
  }
  if (::fsync(fd) != 0) fail("Cannot flush");
  if (::close(fd) != 0) {
    const std::string why = writeReason(errno);
    ::unlink(temp.c_str());
    throw std::runtime_error("Cannot close " + target.string() + ": " + why);
  }
  return placeWithoutReplacing(temp, target);
}

// Keeps a configuration file that cannot be read as path + ".bad" (replacing an older
// one), so that its owner can still look at it: a second link to it put in place by a
// rename, or a copy where the file system has no links. "" when it is kept, else why not.
std::string keepAsBad(const fs::path& path) {
  const fs::path bad = path.string() + ".bad";
  const std::string temp =
      (path.parent_path() / ("." + bad.filename().string() + ".kept")).string();
  ::unlink(temp.c_str());
  if (::link(path.c_str(), temp.c_str()) == 0) {
    if (::rename(temp.c_str(), bad.c_str()) == 0) return "";
    const std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    return why;
  }
  std::string bytes, error;
  if (!readFileBytes(path, bytes)) return std::strerror(errno);
  if (!writeFileAtomically(bad, bytes, error)) return error;
  return "";
}

// --- the screen -------------------------------------------------------------------

struct Look {
  int fg = 15, bg = 1, answer = 14;
};

void blankRow(Screen& s, int row) {
  for (int c = 1; c <= kCols; ++c) putCell(s, row, c, ' ');
}

// Cuts the text at the right edge: from column 5 of an 80-column row, 76 characters fit.
void at(Screen& s, int row, int col, std::string_view text) {
  locate(s, row, col);
  printText(s, text.substr(0, size_t(kCols - col + 1)));
}

// A path for one row: its last 80 characters.
std::string fitted(const std::string& text) {
  // A path of 100 characters becomes "..." and its last 77, which fills the 80 columns exactly.
  return text.size() <= size_t(kCols) ? text : "..." + text.substr(text.size() - (kCols - 3));
}

void drawScreen(Tui& t, const Look& look, const InstallPlaces& places) {
  Screen& s = t.screen;
  setColor(s, look.fg, look.bg, 0);
  clearScreen(s);
  at(s, 1, 1, "Talvorin PC Installation");
  // As long as the title above it, 24 characters.
  at(s, 2, 1, std::string(24, '\xCD'));
  at(s, 4, 1, "This sets up Talvorin PC to run in the directory");
  std::error_code ec;
  at(s, 5, 1, fitted(fs::absolute(places.workDir, ec).lexically_normal().string()));
  at(s, 7, 1, "Press <ENTER> to take the answer shown, or type another one.  Esc leaves at");
  at(s, 8, 1, "once without changing anything.");
}

// Clears rows 18 to 23, so the previous question's prompt and message go along with its hints. At
// most three lines fit above the prompt row.
void showHints(Screen& s, std::initializer_list<std::string_view> lines) {
  int row = kHintRow;
  for (int r = kHintRow; r <= kMessageRow; ++r) blankRow(s, r);
  for (std::string_view l : lines) at(s, row++, 1, l);
}

// The message stays while the next reply is typed; ask clears it once a reply is taken.
void refuse(Tui& t, const std::string& why) {
  beep(t);
  blankRow(t.screen, kMessageRow);
  at(t.screen, kMessageRow, 1, why);
}

// A typed line after prompt on the prompt row, ended by Enter; Esc cancels the whole
// installation. Backspace edits; a full line rings the bell.
std::string askLine(Tui& t, const std::string& prompt) {
  Screen& s = t.screen;
  blankRow(s, kPromptRow);
  at(s, kPromptRow, 1, prompt);
  // Read after the prompt is printed: the column where the reply begins, from which the backspace
  // positions below are reckoned.
  const int start = s.col;
  // With the reply starting in column 61 of 80, 19 characters fit and the last column stays free;
  // a short prompt leaves the full 40.
  const size_t limit = std::min(kReplyLimit, size_t(kCols - start));
  std::string reply;
  s.cursorVisible = true;
  for (;;) {
    const std::string k = waitKey(t);
    if (k == "\x1b") throw Cancelled{};
    // Keys that arrive as more than one byte are ignored.
    if (k.size() != 1) continue;
    const unsigned char c = static_cast<unsigned char>(k[0]);
    if (c == 13) break;
    if (c == 8 || c == 127) {
      if (reply.empty()) continue;
      reply.pop_back();
      // With start at 30 and "abc" typed, the reply is down to 2 characters here, so column 32,
      // where the c stood, is blanked and the cursor returns to it.
      putCell(s, kPromptRow, start + int(reply.size()), ' ');
      locate(s, kPromptRow, start + int(reply.size()));
    } else if (c >= 32) {
      if (reply.size() >= limit) {
        beep(t);
        continue;
      }
      reply += char(c);
      printText(s, k);
    }
  }
  s.cursorVisible = false;
  return reply;
}

// Asks until check takes the reply; Enter takes the default, which needs no check.
template <class Check>
void ask(Tui& t, const std::string& prompt, Check check) {
  for (;;) {
    const std::string reply = askLine(t, prompt);
    // Only a bare Enter takes the default, and it does so by leaving the caller's variable as it
    // was. A reply of blanks is not empty and goes to check.
    if (reply.empty()) break;
    const std::string why = check(reply);
    if (why.empty()) break;
    refuse(t, why);
  }
  blankRow(t.screen, kMessageRow);
}

// Index 0 is row 10, and the last answer, index 6, is row 16, still above the hints. The value is
// printed where the label ends, in the answer colour, and the normal colours are then restored.
void showAnswer(Tui& t, const Look& look, int index, std::string_view label,
                const std::string& value) {
  Screen& s = t.screen;
  at(s, kAnswerRow + index, 5, label);
  setColor(s, look.answer, look.bg, 0);
  printText(s, value.substr(0, size_t(std::max(0, kCols - s.col + 1))));
  setColor(s, look.fg, look.bg, 0);
}

std::string rateImage(int flag, float rate) {
  return flag == 1 ? trimmed(numberString(rate)) : "none";
}

// The failure of a file step: the reason, then a key.
InstallOutcome failed(Tui& t, const std::string& why) {
  Screen& s = t.screen;
  for (int r = kHintRow; r <= kRows; ++r) blankRow(s, r);
  beep(t);
  std::string_view text = why;
  int row = kHintRow;
  while (!text.empty() && row < kRows - 1) {
    // Breaks at the last blank within reach; searching from position 80 lets a line of exactly 80
    // characters stand whole. A stretch without a blank, such as a long path, is cut at 80.
    size_t cut = text.size() <= size_t(kCols) ? text.size() : text.rfind(' ', size_t(kCols));
    if (cut == 0 || cut == std::string_view::npos) cut = std::min(text.size(), size_t(kCols));
    at(s, row++, 1, text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  at(s, kRows - 1, 1, "Press any key to leave the installer...");
  waitKey(t);
  return InstallOutcome::Failed;
}

}  // namespace

// --- answers ------------------------------------------------------------------------

ConfigFile installDefaults(const fs::path& configPath) {
  ConfigFile c;
  c.printerCode = kPrinterChoices[0].code;
  c.printerName = kPrinterChoices[0].name;
  ConfigFile present;
  try {
    present = readConfigFile(configPath, false);
  } catch (const std::exception&) {
    return c;  // none, or one too broken to take anything from
  }
  if (present.displayCode >= 0 && present.displayCode <= 2) c.displayCode = present.displayCode;
  if (present.printerCode >= 0 && present.printerCode <= 2) {
    c.printerCode = present.printerCode;
    c.printerName = present.printerName;
  }
  if (present.mileageFlag == 1 && present.mileageRate > 0 && present.mileageRate < kRateLimit) {
    c.mileageFlag = 1;
    c.mileageRate = present.mileageRate;
  }
  std::string name;
  if (!present.dataFileName.empty() && dataFileReply(present.dataFileName, name).empty())
    c.dataFileName = name;
  int mph = 0;
  if (speedReply(std::to_string(present.interstateMph), mph).empty()) c.interstateMph = mph;
  if (speedReply(std::to_string(present.otherMph), mph).empty()) c.otherMph = mph;
  // The roads to avoid are the program's choice, not asked here: kept as they are.
  c.avoid = present.avoid;
  c.avoidItem = present.avoidItem;
  c.rest = present.rest;
  c.displayName = kDisplayNames[c.displayCode];
  return c;
}

// Takes 1 to 3 or the beginning of a name in either case: "mono" and "2" both give code 1. The
// three names start with different letters, so one letter is enough.
std::string displayReply(const std::string& reply, int& code) {
  const std::string r = upperCase(trimmed(reply));
  for (int i = 0; i < 3; ++i) {
    const std::string name = upperCase(kDisplayNames[i]);
    if (r == std::to_string(i + 1) || (!r.empty() && name.compare(0, r.size(), r) == 0)) {
      code = i;
      return "";
    }
  }
  return "Please enter a number between 1 and 3 only...";
}

// Sets choice to an index into kPrinterChoices, so "3" gives 2; the caller looks up the printer
// code there.
std::string printerReply(const std::string& reply, int& choice) {
  const std::string r = trimmed(reply);
  if (r.size() == 1 && r[0] >= '1' && r[0] <= '3') {
    choice = r[0] - '1';
    return "";
  }
  return "Please enter a number between 1 and 3 only...";
}

std::string dataFileReply(const std::string& reply, std::string& name) {
  std::string r = upperCase(trimmed(reply));
  // A quote would make the reader take the rest of the file as the name; a slash would
  // put the data files in another directory.
  if (r.find('"') != std::string::npos)
    return "Filenames cannot contain a double quote.  Try again...";
  if (r.find('/') != std::string::npos) return "Filenames cannot contain a /.  Try again...";
  // Everything from the first point on is dropped, and trimming again turns "AB .DAT" into AB. A
  // reply of ".dat" leaves nothing and is refused below.
  r = trimmed(r.substr(0, r.find('.')));  // the extension is always .DAT
  if (r.size() > kNameLimit) return "Filenames are limited to 8 characters.  Try again...";
  if (r.empty()) return "Please enter a file name of 1 to 8 characters...";
  name = r;
  return "";
}

// NONE and 0 both set the flag to 0. NONE leaves rate as it was, which does no harm because the
// configuration writer omits the rate unless the flag is 1.
std::string rateReply(const std::string& reply, int& flag, float& rate) {
  const std::string r = upperCase(trimmed(reply));
  if (r == "NONE") {
    flag = 0;
    return "";
  }
  // Digits with an optional decimal point: .24, 0.24, 1.5, 2.
  size_t digits = 0, points = 0;
  // Another character, a sign or exponent included, sets points to 2. The count never goes down
  // again, so later digits cannot rescue the reply.
  for (char c : r) {
    if (c >= '0' && c <= '9')
      ++digits;
    else if (c == '.')
      ++points;
    else
      digits = 0, points = 2;
  }
  const char* why =
      "Please enter a rate below 3.2767 dollars a mile, such as .24, or 0 for none...";
  if (digits == 0 || points > 1) return why;
  double value = 0;
  std::from_chars(r.data(), r.data() + r.size(), value);  // too large: stays out of range
  // The limit as the mileage screen sees it, in single precision.
  if (!(value < 4.0) || !(float(value) < kRateLimit)) return why;
  const float v = float(value);
  // Decided on the single-precision value, so the flag is 1 only when the stored rate is above 0.
  flag = v > 0 ? 1 : 0;
  rate = v > 0 ? v : 0;
  return "";
}

// Accepts digits only, so "055" is 55 and "-5" is refused. Zero is refused too, since a speed of 0
// would fail the configuration reader's check.
std::string speedReply(const std::string& reply, int& mph) {
  const std::string r = trimmed(reply);
  long long v = 0;
  bool ok = !r.empty();
  for (char c : r) {
    // Stopping once v is past 32767 keeps it below 327680, so a long row of digits cannot
    // overflow.
    if (c < '0' || c > '9' || v > 32767) {
      ok = false;
      break;
    }
    v = v * 10 + (c - '0');
  }
  if (!ok || v < 1 || v > 32767)
    return "Please enter a whole number of miles per hour from 1 to 32767...";
  mph = int(v);
  return "";
}

std::string yesNoReply(const std::string& reply, bool& yes) {
  const std::string r = upperCase(trimmed(reply));
  if (r == "Y" || r == "YES" || r == "N" || r == "NO") {
    yes = r[0] == 'Y';
    return "";
  }
  return "Please answer Y or N...";
}

// --- files and programs -------------------------------------------------------------

std::optional<fs::path> findSampleNetwork(const fs::path& installerDir,
                                          const fs::path& sourceDataDir) {
  // Goes up two levels by text alone: from /usr/lib/talvorin this is /usr/share/talvorin.
  const fs::path installed = (installerDir / ".." / ".." / "share" / "talvorin").lexically_normal();
  if (holdsNetwork(installed)) return installed;
  std::error_code ec;
  // The source data directory counts only when a CMake cache lies beside the installer, the mark
  // of a build tree. With no sample found, the copy question is not asked.
  if (fs::exists(installerDir / "CMakeCache.txt", ec) && holdsNetwork(sourceDataDir))
    return sourceDataDir;
  return std::nullopt;
}

std::vector<std::string> copySampleNetwork(const fs::path& sampleDir, const fs::path& dir,
                                           const std::string& base, int interstateMph,
                                           int otherMph) {
  const bool sameSpeeds = interstateMph == kSampleInterstateMph && otherMph == kSampleOtherMph;
  std::vector<std::string> kept;
  bool computeTimes = false;
  for (const char* ext : kNetworkExtensions) {
    const std::string name = base + ext;
    const fs::path target = dir / name;
    if (existsAtAll(target)) {
      kept.push_back(name);
      continue;
    }
    if (std::string_view(ext) == ".TIM" && !sameSpeeds) {
      computeTimes = true;
      continue;
    }
    std::string bytes;
    const fs::path from = sampleDir / (std::string(kSampleBase) + ext);
    if (!readFileBytes(from, bytes))
      throw std::runtime_error("The sample file " + from.string() + " could not be read.");
    if (!writeNewFile(target, bytes)) kept.push_back(name);
  }
  // The coordinates, when the sample has them, go only with the sample's own network
  // file: beside a network file of the user's they would put its cities in wrong places.
  std::error_code ec;
  const fs::path geoFrom = sampleDir / (std::string(kSampleBase) + kCoordinatesExtension);
  const std::string geoName = base + kCoordinatesExtension;
  if (std::find(kept.begin(), kept.end(), base + ".DAT") == kept.end() &&
      fs::is_regular_file(geoFrom, ec)) {
    std::string bytes;
    if (existsAtAll(dir / geoName)) {
      kept.push_back(geoName);
    } else {
      if (!readFileBytes(geoFrom, bytes))
        throw std::runtime_error("The sample file " + geoFrom.string() + " could not be read.");
      if (!writeNewFile(dir / geoName, bytes)) kept.push_back(geoName);
    }
  }
  if (computeTimes) {
    // The sample's driving times are for its own speeds; these come from the copied
    // network file with the chosen ones and are put in place like the other copies.
    try {
      std::string dat;
      if (!readFileBytes(dir / (base + ".DAT"), dat))
        throw std::runtime_error(unreadableFile(dir / (base + ".DAT")));
      const std::string bytes =
          networkDrivingTimes(std::move(dat), interstateMph, otherMph, {}, base + ".DAT");
      if (!writeNewFile(dir / (base + ".TIM"), bytes)) kept.push_back(base + ".TIM");
    } catch (const std::exception& e) {
      throw std::runtime_error("The driving times for " + base +
                               ".TIM could not be made: " + e.what());
    }
  }
  return kept;
}

std::optional<fs::path> programToStart(const fs::path& installerDir,
                                       const std::optional<fs::path>& startedBy) {
  // The first runnable file wins: the one beside the installer, then the program that started it,
  // then the one in the bin directory two levels up.
  std::vector<fs::path> places = {installerDir / "talvorin"};
  if (startedBy) places.push_back(*startedBy);
  places.push_back(installerDir / ".." / ".." / "bin" / "talvorin");
  for (const fs::path& p : places)
    if (isRunnable(p)) return p.lexically_normal();
  return std::nullopt;
}

// For --program P -- a b, startedBy is P and programArgs holds a and b. The first unknown argument
// ends the scan.
InstallArgs parseInstallArgs(const std::vector<std::string>& args) {
  InstallArgs out;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      out.programArgs.assign(args.begin() + long(i) + 1, args.end());
      break;
    }
    // Without a following value, --program falls through and is reported as an unknown argument.
    if (args[i] == "--program" && i + 1 < args.size()) {
      out.startedBy = fs::path(args[++i]);
      continue;
    }
    out.error = "unknown argument " + args[i];
    break;
  }
  return out;
}

// --- the question screen ---------------------------------------------------------

InstallOutcome runInstaller(Tui& t, const InstallPlaces& places) {
  Screen& s = t.screen;
  const fs::path configPath = places.workDir / kConfigFile;
  ConfigFile c = installDefaults(configPath);
  removeStaleLeftovers(places.workDir, c.dataFileName);
  // Screen colours 15 on 1, and 14 for the answers, under the present display code.
  Look look;
  if (c.displayCode == 1) look = {1, 0, 7};
  if (c.displayCode == 2) look = {15, 0, 14};
  if (t.console) t.console->showInGreys(c.displayCode == 1);
  drawScreen(t, look, places);

  bool copySample = false;
  try {
    showHints(s, {"1 - Color    2 - Monochrome    3 - Hercules"});
    ask(t, "Display type (<ENTER>=" + std::string(kDisplayNames[c.displayCode]) + ")? ",
        [&](const std::string& r) { return displayReply(r, c.displayCode); });
    c.displayName = kDisplayNames[c.displayCode];
    showAnswer(t, look, 0, "Display type ............. ", c.displayName);

    showHints(s, {"1 - IBM Proprinter (or compatible)    2 - Epson dot matrix (or compatible)",
                  "3 - Other (non-specific printer type)"});
    ask(t, "Printer type (<ENTER>=" + c.printerName + ")? ", [&](const std::string& r) {
      int choice = 0;
      std::string why = printerReply(r, choice);
      if (why.empty()) {
        c.printerCode = kPrinterChoices[choice].code;
        c.printerName = kPrinterChoices[choice].name;
      }
      return why;
    });
    showAnswer(t, look, 1, "Printer type ............. ", c.printerName);

    showHints(s, {"The name of the network files, at most 8 characters: NAME.DAT, NAME.TIM,",
                  "NAME.CTY and NAME.STA in this directory."});
    ask(t, "Data file name (<ENTER>=" + c.dataFileName + ")? ",
        [&](const std::string& r) { return dataFileReply(r, c.dataFileName); });
    showAnswer(t, look, 2, "Data file name ........... ", c.dataFileName);
    removeStaleLeftovers(places.workDir, c.dataFileName);

    showHints(s, {"The cost of driving in dollars per mile, below 3.2767 (.24 is 24 cents a",
                  "mile), or 0 for no mileage costs."});
    ask(t, "Mileage rate (<ENTER>=" + rateImage(c.mileageFlag, c.mileageRate) + ")? ",
        [&](const std::string& r) { return rateReply(r, c.mileageFlag, c.mileageRate); });
    showAnswer(t, look, 3, "Mileage rate ............. ", rateImage(c.mileageFlag, c.mileageRate));

    showHints(s, {"The average speeds for driving times, in miles per hour (1 to 32767): one",
                  "for roads with a 65 mph limit, one for roads with a 55 mph limit."});
    ask(t, "Speed for 65 mph areas (<ENTER>=" + std::to_string(c.interstateMph) + ")? ",
        [&](const std::string& r) { return speedReply(r, c.interstateMph); });
    showAnswer(t, look, 4, "Speed for 65 mph areas ... ", std::to_string(c.interstateMph));
    ask(t, "Speed for 55 mph areas (<ENTER>=" + std::to_string(c.otherMph) + ")? ",
        [&](const std::string& r) { return speedReply(r, c.otherMph); });
    showAnswer(t, look, 5, "Speed for 55 mph areas ... ", std::to_string(c.otherMph));

    const std::string dat = c.dataFileName + ".DAT";
    if (places.sampleDir && !existsAtAll(places.workDir / dat)) {
      showHints(s, {dat + " is not in this directory.  The sample network can be copied here",
                    "as " + dat + ", .TIM, .CTY and .STA; a file that exists is kept."});
      copySample = true;
      ask(t, "Copy the sample network here ([Y]/N)? ",
          [&](const std::string& r) { return yesNoReply(r, copySample); });
      showAnswer(t, look, 6, "Copy the sample network .. ", copySample ? "Yes" : "No");
    }
  } catch (const Cancelled&) {
    s.cursorVisible = false;
    return InstallOutcome::Cancelled;
  }

  showHints(s, {});
  blankRow(s, kPromptRow);
  // A configuration that cannot be read (garbage, empty, cut short) is not replaced
  // without a copy.
  bool keptBad = false;
  if (existsAtAll(configPath)) {
    try {
      readConfigFile(configPath, false);
    } catch (const std::exception&) {
      const std::string why = keepAsBad(configPath);
      if (!why.empty())
        return failed(t, "The present " + std::string(kConfigFile) +
                             " cannot be read, and it could not be kept as " + kConfigFile +
                             ".bad (" + why + "), so it is left as it was.");
      keptBad = true;
    }
  }
  std::string note;
  try {
    note = writeConfigFile(configPath, c);
  } catch (const std::exception& e) {
    return failed(t, e.what());
  }
  std::vector<std::string> kept;
  if (copySample) {
    try {
      kept = copySampleNetwork(*places.sampleDir, places.workDir, c.dataFileName, c.interstateMph,
                               c.otherMph);
    } catch (const std::exception& e) {
      return failed(t, std::string(kConfigFile) + " is written, but the sample network could " +
                           "not be copied: " + e.what());
    }
  }
  at(s, kHintRow, 1, std::string(kConfigFile) + " is written.");
  if (keptBad)
    at(s, kHintRow + 2, 1,
       "The old one could not be read; it is kept as " + std::string(kConfigFile) + ".bad.");
  if (!kept.empty()) {
    std::string list;
    for (const std::string& k : kept) list += (list.empty() ? "" : ", ") + k;
    at(s, kHintRow + 1, 1, "Kept as they were: " + list + ".");
  }
  if (!note.empty()) at(s, kMessageRow, 1, kSavedNotFlushed);
  at(s, kPromptRow, 1, "Starting Talvorin PC ...");
  presentScreen(t, true);
  return InstallOutcome::Written;
}

}  // namespace tv
