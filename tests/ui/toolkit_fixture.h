// A headless Tui for the toolkit tests, with helpers to script mouse presses and to
// read the screen back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ui/tui.h"

namespace tv::testing_tk {

struct ToolkitTest : ::testing::Test {
  HeadlessConsole hc;
  Tui t;

  void SetUp() override {
    t.console = &hc;
    setColor(t.screen, 15, 1);
    clearScreen(t.screen);
  }

  void press(int row, int col) { mouse(row, col, true); }
  void release(int row, int col) { mouse(row, col, false); }
  void mouse(int row, int col, bool left) {
    ScriptStep st;
    st.kind = ScriptStep::Mouse;
    st.mouse = MouseEvent{row, col, left, false};
    hc.script.push_back(st);
  }
  // Keeps what follows from arriving in the same poll as what came before.
  void gap() { pauseFor(hc, std::chrono::milliseconds(10)); }

  std::string row(int r) const { return rowTextTrimmed(t.screen, r); }
  const Cell& at(int r, int c) const { return cellAt(t.screen, r, c); }
  // The 1-based column where text starts on row r, 0 when absent.
  int find(int r, std::string_view text) const {
    const size_t p = rowText(t.screen, r).find(text);
    return p == std::string::npos ? 0 : int(p) + 1;
  }

  // Fills the screen with varied characters and colours so that a restore that misses a
  // cell or a colour shows.
  void paintPattern() {
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c)
        t.screen.cells[r - 1][c - 1] =
            Cell{uint8_t('A' + (r * 7 + c) % 26), uint8_t((r + c) % 16), uint8_t((r * 3 + c) % 8)};
    setColor(t.screen, 14, 1);
    locate(t.screen, 7, 33);
  }
};

inline std::string str(uint8_t ch, int n = 1) {
  return std::string(size_t(n), char(ch));
}

}  // namespace tv::testing_tk
