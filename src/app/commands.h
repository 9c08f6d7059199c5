// The menu bar and its commands. Every menu command is one row of kMenuCommands in
// commands.cpp (menu, item, title, access letter, shortcut, action) and one action
// function beside it; the bar, the shortcuts and the dispatch are all drawn from it.
#pragma once

#include <string>

#include "app/app.h"

namespace tv {

void buildMenuBar(App& app, int herculesFlag);
// menuLayout, or, when the titles do not fit on row 1, the message and the end of the
// program (ProgramEnd with code 1).
void layoutMenuBar(App& app);

// What the selection loop does after a menu command returns.
enum class CommandResult {
  Continue,  // go on with the loop, no redraw
  Redraw,    // redraw the selection page (drawCityPage) and go on
  ReRun,     // leave the selection screen for the search with the current start and end
  NewRoute,  // leave the selection screen and start the route flow again
};
CommandResult runMenuCommand(App& app, int menu, int item, const std::string& lastKey);

void toggleSearchMode(App& app);

}  // namespace tv
