// The ncurses terminal end: draws the screen model with code page 437 glyphs and PC
// colours, feeds keys and mouse reports through the codec (terminal_codec.cpp), waits
// in poll(2) so that an idle program uses no CPU, and gives the terminal back on every
// way out.
#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ui/console.h"
#include "ui/terminal_codec.h"
#include "ui/viewport.h"

namespace tv {

// --- the curses session -------------------------------------------------------

namespace {

// What the exit paths need, set up before the terminal is taken over. Signal handlers
// may only read it and call async-signal-safe functions.
struct Restore {
  char reset[512] = {};
  size_t resetLen = 0;
  termios original{};
  bool haveOriginal = false;
  volatile sig_atomic_t active = 0;  // the terminal is in program mode
  int wakeRead = -1;
  int wakeWrite = -1;
};
Restore gRestore;

// Every signal whose default action ends the process restores the terminal first and
// then ends the process by that signal. The ones a user or a session sends to end the
// program are always taken; the others only while nothing else (a sanitizer, a
// profiler, a parent that ignores them) has claimed them. The faults and the
// core-dumping signals go on to what was there before, after the terminal is back.
constexpr int kExitSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kOtherEndingSignals[] = {SIGUSR1, SIGUSR2,   SIGALRM,   SIGPIPE, SIGPOLL,
                                       SIGPROF, SIGVTALRM, SIGSTKFLT, SIGPWR};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE,  SIGILL,  SIGABRT,
                                 SIGQUIT, SIGSYS, SIGTRAP, SIGXCPU, SIGXFSZ};
struct sigaction gPrevious[NSIG];
bool gInstalled[NSIG];

void writeReset() {
  if (!gRestore.active) return;
  gRestore.active = 0;
  for (size_t off = 0; off < gRestore.resetLen;) {
    ssize_t n = ::write(STDOUT_FILENO, gRestore.reset + off, gRestore.resetLen - off);
    if (n > 0)
      off += size_t(n);
    else if (n < 0 && errno == EINTR)
      continue;
    else
      break;
  }
  if (gRestore.haveOriginal) ::tcsetattr(STDIN_FILENO, TCSANOW, &gRestore.original);
}

extern "C" void onExitSignal(int sig) {
  writeReset();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  ::raise(sig);
}

// Restores the terminal, then lets whatever handled the signal before (the default
// action, or a sanitizer's report) take it.
extern "C" void onFatalSignal(int sig) {
  writeReset();
  ::sigaction(sig, &gPrevious[sig], nullptr);
  ::raise(sig);
}

extern "C" void onWinch(int) {
  const int saved = errno;
  const char b = 1;
  if (gRestore.wakeWrite >= 0) (void)!::write(gRestore.wakeWrite, &b, 1);
  errno = saved;
}

void install(int sig, void (*handler)(int), bool onlyOverDefault = false) {
  struct sigaction now {};
  if (::sigaction(sig, nullptr, &now) != 0) return;
  if (now.sa_handler == SIG_IGN) return;  // keep what the parent chose (nohup)
  if (onlyOverDefault && (now.sa_flags & SA_SIGINFO || now.sa_handler != SIG_DFL)) return;
  gPrevious[sig] = now;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = sig == SIGWINCH ? SA_RESTART : 0;
  if (::sigaction(sig, &sa, nullptr) == 0) gInstalled[sig] = true;
}

void uninstall(int sig) {
  if (!gInstalled[sig]) return;
  ::sigaction(sig, &gPrevious[sig], nullptr);
  gInstalled[sig] = false;
}

// The real-time signals end the process too; the first few belong to the C library.
template <class F>
void forEachEndingSignal(F f) {
  for (int sig : kExitSignals) f(sig, onExitSignal, false);
  for (int sig : kOtherEndingSignals) f(sig, onExitSignal, true);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig, onExitSignal, true);
  for (int sig : kFatalSignals) f(sig, onFatalSignal, false);
}

void appendCap(const char* name) {
  const char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return;
  const size_t n = std::strlen(s);
  if (gRestore.resetLen + n >= sizeof gRestore.reset) return;
  std::memcpy(gRestore.reset + gRestore.resetLen, s, n);
  gRestore.resetLen += n;
}

void appendText(const char* s) {
  const size_t n = std::strlen(s);
  if (gRestore.resetLen + n >= sizeof gRestore.reset) return;
  std::memcpy(gRestore.reset + gRestore.resetLen, s, n);
  gRestore.resetLen += n;
}

struct TerminalConsole;
TerminalConsole* gLive = nullptr;

void atExitRestore();

struct TerminalConsole : Console {
  SCREEN* scr = nullptr;
  bool ended = false;
  bool mono = false;
  bool greys = false;  // the display type Monochrome: colours shown as greys
  bool utf8 = true;
  bool brailleGlyphs = true;  // the terminal shows Unicode braille patterns
  int colors = 8;
  std::array<short, 256> pairOf{};  // (fg * 16 + bg) -> colour pair, 0 = not made yet
  int nextPair = 1;

  Screen model;  // the last screen presented, redrawn after a resize
  bool haveModel = false;
  std::array<std::array<Cell, kCols>, kRows> shadow{};
  bool full = true;  // redraw every cell on the next present
  bool tooSmall = false;
  uint64_t shownVersion = 0;
  bool cursorShown = false;
  int cursorY = -1, cursorX = -1;
  bool mouseLeft = false, mouseRight = false;
  int shownLines = -1, shownCols = -1;  // the size the screen was last laid out for
  Viewport view;                        // where the model sits on the terminal
  int shownBorder = -1;
  bool started = false;  // start-up is over: Q on the notice asks before quitting
  bool asking = false;   // the notice shows the quit question
  term::InputDecoder decoder;
  std::u32string decoded;      // characters decoded and not yet taken
  std::optional<int> heldKey;  // a function key read behind an unfinished sequence

  TerminalConsole() {
    if (gLive) throw std::runtime_error("The terminal is already in use.");
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
      throw std::runtime_error("Talvorin needs a terminal.");
    // Only the character type follows the user's locale: numbers and sorting stay
    // byte-exact whatever the environment says.
    ::setlocale(LC_CTYPE, "");
    utf8 = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
    decoder.utf8 = utf8;
    // The Linux console's fonts have no braille patterns.
    const char* termType = std::getenv("TERM");
    brailleGlyphs = utf8 && !(termType != nullptr && std::strncmp(termType, "linux", 5) == 0);
    gRestore.haveOriginal = ::tcgetattr(STDIN_FILENO, &gRestore.original) == 0;

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
      throw std::runtime_error(std::string("Cannot set up the terminal: ") + std::strerror(errno));
    gRestore.wakeRead = fds[0];
    gRestore.wakeWrite = fds[1];
    // Installed before curses starts, so that curses leaves these signals to us.
    forEachEndingSignal([](int sig, void (*handler)(int), bool onlyOverDefault) {
      install(sig, handler, onlyOverDefault);
    });
    install(SIGWINCH, onWinch);

    scr = ::newterm(nullptr, stdout, stdin);
    if (scr == nullptr) {
      releaseProcessState();
      throw std::runtime_error("Cannot use this terminal (is TERM set?).");
    }
    ::set_term(scr);
    // A terminal that cannot place the cursor would show every screen as garbage.
    const char* cup = ::tigetstr(const_cast<char*>("cup"));
    if (cup == nullptr || cup == reinterpret_cast<const char*>(-1)) {
      ::endwin();
      ::delscreen(scr);
      scr = nullptr;
      releaseProcessState();
      const char* type = std::getenv("TERM");
      throw std::runtime_error(std::string("the terminal type ") + (type ? type : "(none)") +
                               " cannot place the cursor; run it in a terminal that can, such "
                               "as xterm, or set TERM to the terminal's own type.");
    }
    gLive = this;
    static bool atExitRegistered = false;
    if (!atExitRegistered) {
      std::atexit(atExitRestore);
      atExitRegistered = true;
    }

    gRestore.resetLen = 0;
    appendCap("sgr0");
    appendCap("cnorm");
    appendCap("rmkx");
    appendText("\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l");
    appendCap("rmcup");
    gRestore.active = 1;

    if (std::getenv("ESCDELAY") == nullptr) ::set_escdelay(25);
    ::cbreak();
    ::noecho();
    ::nonl();
    ::keypad(stdscr, TRUE);
    ::intrflush(stdscr, FALSE);
    ::wtimeout(stdscr, 0);
    ::curs_set(0);
    ::mouseinterval(0);
    ::mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED |
                    BUTTON4_PRESSED | BUTTON5_PRESSED,
                nullptr);

    const char* noColor = std::getenv("NO_COLOR");
    mono = !::has_colors() || (noColor != nullptr && noColor[0] != '\0');
    if (!mono) {
      ::start_color();
      colors = COLORS;
      if (COLOR_PAIRS < 2) mono = true;
    }
    if (LINES < kRows || COLS < kCols) askForTheSize();
    shownLines = LINES;
    shownCols = COLS;
    ::werase(stdscr);
    checkSize();
    ::wnoutrefresh(stdscr);
    ::doupdate();
  }

  // Asks the terminal to resize itself to 80x25 (many do) and waits briefly for the
  // resize to arrive.
  void askForTheSize() {
    std::fputs(term::kResizeRequest, stdout);
    std::fflush(stdout);
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(500);
    while (LINES < kRows || COLS < kCols) {
      const auto left = until - Clock::now();
      if (left <= Clock::duration::zero()) break;
      pollfd wake{gRestore.wakeRead, POLLIN, 0};
      const int n =
          ::poll(&wake, 1, int(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      char buf[64];
      while (::read(gRestore.wakeRead, buf, sizeof buf) > 0) {
      }
      winsize ws{};
      if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        ::resizeterm(ws.ws_row, ws.ws_col);
    }
  }

  ~TerminalConsole() override {
    shutdown();
    if (scr) ::delscreen(scr);
    scr = nullptr;
    releaseProcessState();
    gLive = nullptr;
  }

  void releaseProcessState() {
    forEachEndingSignal([](int sig, void (*)(int), bool) { uninstall(sig); });
    uninstall(SIGWINCH);
    if (gRestore.wakeRead >= 0) ::close(gRestore.wakeRead);
    if (gRestore.wakeWrite >= 0) ::close(gRestore.wakeWrite);
    gRestore.wakeRead = gRestore.wakeWrite = -1;
  }

  void shutdown() override {
    if (ended || !scr) return;
    ended = true;
    ::curs_set(1);
    ::endwin();
    gRestore.active = 0;
  }

  // Takes the terminal back after shutdown (for instance when starting another program
  // failed and the program goes on).
  void resume() {
    if (!ended) return;
    ended = false;
    gRestore.active = 1;
    ::clearok(curscr, TRUE);
    full = true;
    cursorShown = false;
    cursorY = cursorX = -1;
    ::curs_set(0);
  }

  void showInGreys(bool on) override {
    if (greys == on) return;
    greys = on;
    full = true;
    if (haveModel && !tooSmall && !ended) draw(model);
  }

  bool supports40Columns() const override { return true; }
  void startupOver() override { started = true; }
  bool showsBraille() const override { return brailleGlyphs; }
  Clock::time_point now() const override { return Clock::now(); }
  void beep() override { ::beep(); }

  short pairFor(int fg, int bg) {
    short& p = pairOf[size_t(fg * 16 + bg)];
    if (p == 0 && nextPair < COLOR_PAIRS && nextPair < 32767) {
      if (::init_pair(short(nextPair), short(fg), short(bg)) == OK) p = short(nextPair++);
    }
    return p;
  }

  // One cell of the screen model at its place on the terminal (view).
  void drawCell(int r, int c, const Cell& cell, int width) {
    const int y = terminalRowOf(view, r + 1);
    if (y < 0) return;
    putCell(y, view.left + (width == 40 ? 2 * c : c), cell, width == 40);
  }

  // The terminal cell y, x (from 0) showing cell; doubled shows a blank after it.
  void putCell(int y, int x, const Cell& cell, bool doubled) {
    const term::CellLook look = term::cellLook(cell.fg, cell.bg, colors, mono, greys);
    attr_t attrs = A_NORMAL;
    if (look.bold) attrs |= A_BOLD;
    if (look.reverse) attrs |= A_REVERSE;
    const short pair = mono ? 0 : pairFor(look.fg, look.bg);
    wchar_t glyph[2] = {L' ', 0};
    if (!look.hidden && cell.braille && brailleGlyphs)
      glyph[0] = wchar_t(0x2800 + cell.braille);
    else if (!look.hidden)
      glyph[0] =
          utf8 ? wchar_t(term::cp437ToUnicode(cell.ch)) : wchar_t(term::asciiFallback(cell.ch));
    cchar_t cc;
    ::setcchar(&cc, glyph, attrs, pair, nullptr);
    ::mvwadd_wch(stdscr, y, x, &cc);
    if (doubled) {
      wchar_t blank[2] = {L' ', 0};
      ::setcchar(&cc, blank, attrs, pair, nullptr);
      ::mvwadd_wch(stdscr, y, x + 1, &cc);
    }
  }

  // Around the screen on a larger terminal, and on a row left out of it, the screen's
  // border colour.
  void drawBorder(int border) {
    const Cell blank{' ', 7, uint8_t(border & 15)};
    for (int y = 0; y < LINES; ++y) {
      const bool screenRow = screenRowAt(view, y) != 0;
      for (int x = 0; x < COLS; ++x)
        if (!screenRow || x < view.left || x >= view.left + kCols) putCell(y, x, blank, false);
    }
  }

  // Updates tooSmall from the terminal's size; while it is too small only the notice
  // shows, cut to the terminal's width.
  void checkSize() {
    const bool was = tooSmall;
    tooSmall = LINES < kLeastRows || COLS < kLeastCols;
    if (!tooSmall) asking = false;
    if (tooSmall) {
      ::werase(stdscr);
      if (LINES > 0 && COLS > 0) {
        // What is wrong, then how to go on (or the quit question), each broken to the
        // terminal's width.
        int y = 0;
        for (const std::string& line : term::noticeLines(LINES, COLS, asking))
          if (y < LINES) ::mvwaddnstr(stdscr, y++, 0, line.c_str(), COLS);
      }
      ::curs_set(0);
      cursorShown = false;
      full = true;
    } else if (was) {
      ::werase(stdscr);
      full = true;
    }
  }

  // After SIGWINCH: takes the new size from the terminal. resizeterm queues a KEY_RESIZE
  // of its own, which relayout() then finds already handled.
  void handleResize() {
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
      ::resizeterm(ws.ws_row, ws.ws_col);
    relayout();
  }

  // Draws the notice or the whole model for the current size, once per size.
  void relayout(bool force = true) {
    if (!force && LINES == shownLines && COLS == shownCols) return;
    shownLines = LINES;
    shownCols = COLS;
    ::werase(stdscr);
    full = true;
    checkSize();
    if (!tooSmall && haveModel) draw(model);
    ::wnoutrefresh(stdscr);
    ::doupdate();
  }

  void draw(const Screen& s) {
    const int width = s.width == 40 ? 40 : 80;
    bool changed = false;
    // A new layout (another size, another row left out) or border colour: all anew.
    const Viewport laid = layoutViewport(s, LINES, COLS);
    if (!(laid == view) || s.border != shownBorder) {
      view = laid;
      shownBorder = s.border;
      ::werase(stdscr);
      full = true;
    }
    if (full) drawBorder(s.border);
    if (full || s.version != shownVersion) {
      for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < width; ++c) {
          const Cell& cell = s.cells[size_t(r)][size_t(c)];
          if (!full && shadow[size_t(r)][size_t(c)] == cell) continue;
          shadow[size_t(r)][size_t(c)] = cell;
          drawCell(r, c, cell, width);
          changed = true;
        }
      shownVersion = s.version;
      full = false;
    }
    const int y = terminalRowOf(view, std::clamp(s.row, 1, kRows));
    const int x = view.left + (std::clamp(s.col, 1, width) - 1) * (width == 40 ? 2 : 1);
    const bool cursorOn = s.cursorVisible && y >= 0;
    if (cursorOn != cursorShown || (cursorOn && (y != cursorY || x != cursorX))) {
      ::curs_set(cursorOn ? 1 : 0);
      cursorShown = cursorOn;
      cursorY = y;
      cursorX = x;
      changed = true;
    }
    if (!changed) return;
    if (cursorShown) ::wmove(stdscr, cursorY, cursorX);
    ::wnoutrefresh(stdscr);
    ::doupdate();
  }

  void present(const Screen& s) override {
    if (!scr) return;
    resume();
    const bool widthChanged = haveModel && model.width != s.width;
    if (!haveModel || s.version != model.version || widthChanged ||
        s.cursorVisible != model.cursorVisible || s.row != model.row || s.col != model.col)
      model = s;
    haveModel = true;
    if (widthChanged) full = true;
    if (tooSmall) return;
    draw(model);
  }

  void push(InputQueues& q, std::string key, bool& got) {
    if (key.empty()) return;
    if (tooSmall) {
      // The screen is not shown: keys do not reach it. During start-up Q or Esc ends
      // the program; after it Q asks the quit question in the notice.
      switch (term::noticeKey(key, started, asking)) {
        case term::NoticeAction::Quit:
          throw TerminalQuit{};
        case term::NoticeAction::Ask:
        case term::NoticeAction::StopAsking:
          asking = !asking;
          checkSize();
          ::wnoutrefresh(stdscr);
          ::doupdate();
          break;
        case term::NoticeAction::Ignore:
          break;
      }
      return;
    }
    q.keys.push_back(std::move(key));
    got = true;
  }

  void pushMouse(InputQueues& q, const std::vector<MouseEvent>& events, bool& got) {
    if (tooSmall) return;
    for (const MouseEvent& e : events) {
      q.mouse.push_back(e);
      got = true;
    }
  }

  // One character or function key, as get_wch gives them, but with the bytes decoded
  // here: curses drops a byte that is not UTF-8 and then reports nothing, which read
  // as the end of input. Returns ERR when nothing is there within the window's delay.
  int readChar(wint_t& ch) {
    for (;;) {
      if (!decoded.empty()) {
        ch = wint_t(decoded.front());
        decoded.erase(0, 1);
        return OK;
      }
      if (heldKey) {
        ch = wint_t(*heldKey);
        heldKey.reset();
        return KEY_CODE_YES;
      }
      const int c = ::wgetch(stdscr);
      if (c == ERR) {
        if (decoder.pending.empty()) return ERR;
        decoder.flush(decoded);
      } else if (c >= KEY_MIN) {
        decoder.flush(decoded);
        heldKey = c;
      } else {
        decoder.feed(uint8_t(c), decoded);
      }
    }
  }

  // Moves everything curses has ready into the queues without waiting. Curses itself
  // waits ESCDELAY after an Esc for the rest of a key sequence, so whatever came with
  // the Esc (the letter of Alt+letter, a mouse report) is there at once.
  // readAny tells whether curses had anything at all, queued or not.
  bool drain(InputQueues& q, bool* readAny = nullptr) {
    bool got = false;
    if (readAny) *readAny = false;
    ::wtimeout(stdscr, 0);
    std::deque<std::pair<int, wint_t>> pending;  // read ahead after an Esc, not yet used
    auto next = [&](wint_t& ch) {
      if (pending.empty()) return readChar(ch);
      const auto [rc, c] = pending.front();
      pending.pop_front();
      ch = c;
      return rc;
    };
    const int width = haveModel ? model.width : kCols;
    for (;;) {
      wint_t ch = 0;
      const int rc = next(ch);
      if (rc == ERR) break;
      if (readAny) *readAny = true;
      const bool fk = rc == KEY_CODE_YES;
      if (fk && ch == KEY_RESIZE) {
        relayout(false);
        continue;
      }
      if (fk && ch == KEY_MOUSE) {
        // Reports that arrive together (a press and its release in one read, as tmux
        // sends them) come behind one KEY_MOUSE, and getmouse hands them out newest
        // first: all of them are taken, then decoded oldest first. Taking only one
        // would leave the release queued until some later mouse report.
        std::vector<MEVENT> batch;
        MEVENT ev{};
        while (batch.size() < 64 && ::getmouse(&ev) == OK) batch.push_back(ev);
        for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
          int y = it->y, x = it->x;
          if (!toScreenCell(view, y, x)) y = x = -1;
          pushMouse(q, term::decodeMouse(uint32_t(it->bstate), y, x, mouseLeft, mouseRight, width),
                    got);
        }
        continue;
      }
      if (!fk && ch == 27) {
        wint_t after = 0;
        const int rc2 = next(after);
        if (rc2 == OK && after != '[') {
          std::string alt = term::altKey(uint32_t(after));
          if (!alt.empty()) {
            push(q, std::move(alt), got);
            continue;
          }
        }
        std::vector<std::pair<int, wint_t>> taken;
        if (rc2 != ERR) taken.emplace_back(rc2, after);
        if (rc2 == OK && after == '[') {
          // A mouse report in the form the terminfo entry does not name comes as plain
          // characters; its rest is on its way or already there.
          std::u32string text = U"[";
          term::MouseReport report;
          int used = term::parseMouseReport(text, report);
          while (used < 0) {
            wint_t c = 0;
            int r = ERR;
            if (!pending.empty()) {
              r = next(c);
            } else {
              ::wtimeout(stdscr, ::get_escdelay());
              r = readChar(c);
              ::wtimeout(stdscr, 0);
            }
            if (r == ERR) break;
            taken.emplace_back(r, c);
            if (r != OK) break;
            text += char32_t(c);
            used = term::parseMouseReport(text, report);
          }
          if (used > 0) {
            int y = report.y - 1, x = report.x - 1;
            if (!toScreenCell(view, y, x)) y = x = -1;
            report.y = y + 1;
            report.x = x + 1;
            pushMouse(q, term::decodeMouseReport(report, mouseLeft, mouseRight, width), got);
            continue;
          }
        }
        push(q, "\x1b", got);
        pending.insert(pending.begin(), taken.begin(), taken.end());
        continue;
      }
      push(q, term::decodeKey(fk, uint32_t(ch)), got);
    }
    return got;
  }

  // Reads one byte if the terminal is readable now. End of file, EIO and the like mean
  // the terminal is gone; a byte is handed back to curses to be read as usual.
  void checkInputEnd() {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (::poll(&in, 1, 0) <= 0 || !(in.revents & POLLIN)) return;
    unsigned char b = 0;
    const ssize_t n = ::read(STDIN_FILENO, &b, 1);
    if (n == 1) {
      ::ungetch(b);
      return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    throw std::runtime_error("The terminal has gone away.");
  }

  void pollInput(InputQueues& q, std::optional<Clock::duration> timeout) override {
    if (!scr) return;
    if (ended) {
      resume();
      if (haveModel && !tooSmall) draw(model);
    }
    const Clock::time_point start = Clock::now();
    for (;;) {
      if (drain(q)) return;
      int ms = -1;
      if (timeout) {
        const auto left = *timeout - (Clock::now() - start);
        if (left <= Clock::duration::zero()) return;
        ms = int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
      }
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {gRestore.wakeRead, POLLIN, 0}};
      const int n = ::poll(fds, 2, ms);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw std::runtime_error(std::string("Cannot read the keyboard: ") + std::strerror(errno));
      }
      if (n == 0) return;  // the time is up
      if (fds[1].revents & POLLIN) {
        char buf[64];
        while (::read(gRestore.wakeRead, buf, sizeof buf) > 0) {
        }
        handleResize();
        return;
      }
      if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
        throw std::runtime_error("The terminal has gone away.");
      if (fds[0].revents & POLLIN) {
        bool readAny = false;
        if (drain(q, &readAny)) return;
        if (readAny) continue;
        // Readable but curses gave nothing: only a read that finds the end of input
        // or an error ends the program; a byte it finds goes back to curses.
        checkInputEnd();
      }
    }
  }
};

void atExitRestore() {
  if (gLive) gLive->shutdown();
}

}  // namespace

std::unique_ptr<Console> makeTerminalConsole() {
  return std::make_unique<TerminalConsole>();
}

}  // namespace tv
