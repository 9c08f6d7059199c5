// The whole program on a console of random input: keys, bytes that are not UTF-8, clicks, held
// buttons and pauses, chosen by a seeded generator, across every screen the input reaches. After
// every event: the screen is a 25 x 80 (or 40-column) model with its position inside
// it, nothing has thrown, no temporary file is left, the network file is as it was and
// every other file is one the program can read (a save writes a whole file or none).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/startup.h"
#include "cities/index.h"
#include "config/config.h"
#include "network/network.h"
#include "support/network_fixtures.h"
#include "support/scratch_dir.h"
#include "textio/textio.h"
#include "ui/console.h"
#include "ui/terminal_codec.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

struct MonkeyDone {};

struct Failure {
  std::string what;
};

// A small network so that a start (which loads it) stays cheap.
const fixtures::NetworkText kNetwork =
    fixtures::generateNetwork({.cities = 40, .seed = 11, .deletedEvery = 13});
const std::string kConfig =
    configFileBytes(ConfigFile{0, "Color", 0, "Other", 1, .24f, "TALVORIN", 55, 45, ""});

struct MonkeyConsole : Console {
  std::mt19937 rng;
  long events = 0, limit = 0;
  int idlePolls = 0;
  Clock::time_point clock{};
  bool leftHeld = false;
  const fs::path dir;
  fs::file_time_type seen{};
  Screen last;
  long starts = 0;

  MonkeyConsole(unsigned seed, long n, fs::path d) : rng(seed), limit(n), dir(std::move(d)) {}

  void present(const Screen& s) override {
    if (s.width != 80 && s.width != 40) throw Failure{"screen width " + std::to_string(s.width)};
    if (s.row < 1 || s.row > kRows || s.col < 1 || s.col > kCols + 1)
      throw Failure{"print position " + std::to_string(s.row) + "," + std::to_string(s.col)};
    last = s;
  }
  void beep() override {}
  bool supports40Columns() const override { return true; }
  Clock::time_point now() const override { return clock; }
  void shutdown() override {}

  int pick(int n) { return int(rng() % unsigned(n)); }

  std::string randomKey() {
    static const char* kNamed[] = {
        "Enter", "Esc",   "Tab",   "Backspace", "Up",   "Down",  "Left",  "Right", "PgUp",
        "PgDn",  "Home",  "End",   "F1",        "F2",   "F10",   "Alt-F", "Alt-U", "Alt-Q",
        "Alt-H", "Space", "Enter", "Esc",       "Down", "Enter", "Up"};
    const int r = pick(10);
    if (r < 4) return keyCode(kNamed[pick(int(std::size(kNamed)))]);
    if (r < 6) return std::string(1, "yYnNqQcCsSpPoOrRmMTVG"[pick(21)]);
    if (r < 8) return std::string(1, "0123456789.-"[pick(12)]);
    return std::string(1, char(32 + pick(95)));
  }

  void pollInput(InputQueues& q, std::optional<Clock::duration> timeout) override {
    const bool nonBlocking = timeout && *timeout <= Clock::duration::zero();
    if (nonBlocking) {
      // A screen that polls without waiting gets input now and then, as a user types
      // while it works; one that never waits at all would spin here.
      if (++idlePolls < 50) return;
      if (idlePolls > 2'000'000) throw Failure{"a screen polls without ever waiting"};
      if (pick(8) != 0) return;
    }
    idlePolls = 0;
    check();
    if (++events > limit) throw MonkeyDone{};
    const int r = pick(20);
    if (r < 12) {
      q.keys.push_back(randomKey());
    } else if (r < 13) {
      // Bytes a terminal may send that are not plain keys: UTF-8, Latin-1 and 8-bit Alt
      // keys, stray and cut-short sequences, as the terminal end decodes them.
      std::string bytes;
      for (int i = 1 + pick(3); i > 0; --i) bytes += char(0x80 + pick(128));
      for (char32_t ch : term::decodeInputBytes(bytes, true)) {
        std::string key = term::decodeKey(false, uint32_t(ch));
        if (!key.empty()) q.keys.push_back(std::move(key));
      }
    } else if (r < 17) {
      // A click (press and release in one), a press that stays down, or a release.
      MouseEvent e{1 + pick(kRows), 1 + pick(kCols), false, false};
      if (r == 16 && !leftHeld) {
        e.left = leftHeld = true;
        q.mouse.push_back(e);
      } else {
        MouseEvent press = e;
        press.left = true;
        if (!leftHeld) q.mouse.push_back(press);
        leftHeld = false;
        q.mouse.push_back(e);
      }
    } else if (r < 18) {
      MouseEvent e{1 + pick(kRows), 1 + pick(kCols), leftHeld, true};
      q.mouse.push_back(e);
      e.right = false;
      q.mouse.push_back(e);
    } else {
      // A pause: the wait's own time, or up to three seconds.
      clock += timeout ? *timeout : std::chrono::milliseconds(100 + pick(2900));
    }
  }

  // The files: checked in full whenever one of them has changed.
  void check() {
    fs::file_time_type newest{};
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.size() > 8 && name[0] == '.' && name[name.size() - 7] == '.')
        throw Failure{"a temporary file was left: " + name};
      newest = std::max(newest, e.last_write_time());
    }
    if (newest == seen) return;
    seen = newest;
    std::string dat, cfg, tim;
    if (!readFileBytes(dir / "TALVORIN.DAT", dat) || dat != kNetwork.dat)
      throw Failure{"the network file changed"};
    if (!readFileBytes(dir / kConfigFile, cfg)) throw Failure{"the configuration is gone"};
    ConfigFile c;
    try {
      c = parseConfigFile(cfg);
    } catch (const ConfigError& e) {
      throw Failure{std::string("the configuration was written unreadable: ") + e.what()};
    }
    if (!readFileBytes(dir / "TALVORIN.TIM", tim)) throw Failure{"the driving times are gone"};
    RoadNetwork net;
    try {
      loadNetworkFromBytes(net, dat, tim);
    } catch (const LoadError& e) {
      throw Failure{std::string("the driving-time file was torn: ") + e.what()};
    }
    const IndexFiles index = cityIndexBytes(dat);
    std::string cty, sta;
    if (!readFileBytes(dir / "TALVORIN.CTY", cty) || cty != index.cty ||
        !readFileBytes(dir / "TALVORIN.STA", sta) || sta != index.sta)
      throw Failure{"an index file differs from what its network gives"};
  }
};

void freshFiles(const ScratchDir& d) {
  d.write("TALVORIN.DAT", kNetwork.dat);
  d.write(kConfigFile, kConfig);
  writeCityIndexes(d.path, "TALVORIN");
}

TEST(Monkey, RandomInputAcrossEveryScreen) {
  const long kEvents = 100'000;
  ScratchDir d;
  freshFiles(d);
  const std::string printer = "file:" + (d.path / "PRINTER.TXT").string();
  ::setenv("TALVORIN_PRINTER", printer.c_str(), 1);
  MonkeyConsole console(20261221, kEvents, d.path);
  StartInputs in{{"talvorin", "/C"}, [] { return std::optional<std::string>(); }, d.path};
  long runs = 0;
  try {
    for (;;) {
      ++runs;
      const RunOutcome out = runStarts(console, in, [&](App& app, RunMemory& memory) {
        ++console.starts;
        app.startAnew = [](App&) { throw RestartRequest{}; };
        app.runInstaller = [](App&) { throw ProgramEnd{0}; };
        startupSequence(app, memory);
      });
      // Only the program's own reports end a run with a message; a data file named
      // anew in Set Defaults is one. The next run starts from the files as shipped.
      if (!out.message.empty() && out.message.rfind("Talvorin PC stopped", 0) == 0)
        FAIL() << "after " << console.events << " events: " << out.message;
      for (const auto& e : fs::directory_iterator(d.path)) fs::remove_all(e.path());
      freshFiles(d);
      console.seen = {};
    }
  } catch (const MonkeyDone&) {
  } catch (const Failure& f) {
    FAIL() << "after " << console.events << " events: " << f.what;
  }
  ::unsetenv("TALVORIN_PRINTER");
  EXPECT_GT(console.events, kEvents);
  std::printf("[ monkey   ] %ld events, %ld runs, %ld starts\n", console.events, runs,
              console.starts);
}

}  // namespace
}  // namespace tv
