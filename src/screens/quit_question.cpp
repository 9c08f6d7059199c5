/*
 * Asks over the current screen; any answer but the first button falls through to the caller.
 */
#include "screens/quit_question.h"

namespace tv {

void quitQuestion(App& app) {
  Tui& t = app.tui;
  mouseShow(t);
  const int choice = alertBox(t, PrintMode::Centre, "Do you REALLY want to Quit Talvorin PC?", 12,
                              20, 14, 62, "YES", "NO", "");
  if (choice == 1) endProgram(app);
  mouseHide(t);
}

}  // namespace tv
