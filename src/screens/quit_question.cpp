#include "screens/quit_question.h"

namespace tv {

void quitQuestion(App& app) {
  Tui& t = app.tui;
  mouseShow(t);
  // Y and N answer too, in either case.
  const int choice =
      alertBoxWithLetters(t, PrintMode::Centre, "Do you REALLY want to Quit Talvorin PC?", 12, 20,
                          14, 62, "YES", "NO", "", "YN");
  if (choice == 1) endProgram(app);
  mouseHide(t);
}

}  // namespace tv
