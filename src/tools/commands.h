// The menu bar, its commands, the quit question, and the entry points of the tool
// screens that the selection and route screens open.
#pragma once

#include <string>

#include "app.h"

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
// Menu 4: a full screen about the product, until a key or a left button press.
void showProductInfo(App& app);
// Returns only when the user does not quit.
void quitQuestion(App& app);
// Resets the mouse, sets colour 7 on 0, clears the screen and ends the run (throws
// ProgramEnd so that main restores the terminal).
[[noreturn]] void endProgram(App& app);

// Tool screens opened from the menu, the selection screen and the route screen.
void selectionHelp(App& app, const std::string& key);
void routeHelp(App& app);
void routeViewer(App& app);
void mileageCalculations(App& app);
void setDefaults(App& app);
void mileageWindow(App& app);
void printRoute(App& app);
void saveRoute(App& app);

}  // namespace tv
