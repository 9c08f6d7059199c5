// The menu bar and its commands. Every menu command is one row of kMenuCommands in
// commands.cpp (menu, item, title, access letter, shortcut, action) and one action
// function beside it; the bar, the shortcuts and the dispatch are all drawn from it.
#pragma once

#include <string>

#include "state/app.h"

namespace tv {

// Registers the menu items and shortcuts and sets app.menuCommand to runMenuCommand.
void buildMenuBar(App& app, int herculesFlag);
// menuLayout, or, when the titles do not fit on row 1, the message and the end of the
// program (ProgramEnd with code 1).
void layoutMenuBar(App& app);

// CommandResult (state/app.h) tells the selection loop what follows a command.
CommandResult runMenuCommand(App& app, int menu, int item, const std::string& lastKey);

void toggleSearchMode(App& app);

}  // namespace tv
