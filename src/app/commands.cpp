#include "app/commands.h"

#include <cstdio>

#include "app/startup.h"
#include "screens/avoid_roads.h"
#include "screens/city_page.h"
#include "screens/help.h"
#include "screens/map_screen.h"
#include "screens/mileage.h"
#include "screens/product_info.h"
#include "screens/quit_question.h"
#include "screens/set_defaults.h"
#include "screens/viewer.h"

namespace tv {

namespace {

void redrawColours(App& app) {
  setScreenColors(app, 15, 1);
}

// --- what the commands do ---------------------------------------------------

CommandResult retrieveRoute(App& app, const std::string&) {
  routeViewer(app);
  mouseHide(app.tui);
  redrawColours(app);
  return CommandResult::Redraw;
}

CommandResult mileageRateChange(App& app, const std::string&) {
  mouseHide(app.tui);
  mileageCalculations(app);
  mouseHide(app.tui);
  redrawColours(app);
  return CommandResult::Redraw;
}

CommandResult defaultSettings(App& app, const std::string&) {
  mouseHide(app.tui);
  setDefaults(app, app.startAnew ? app.startAnew : startProgramAnew);
  mouseHide(app.tui);
  redrawColours(app);
  return CommandResult::Redraw;
}

CommandResult setHomeCity(App& app, const std::string&) {
  mouseHide(app.tui);
  enterHomeCityMode(app);  // sets the mode and redraws the page itself
  return CommandResult::Continue;
}

CommandResult reRunLastRoute(App& app, const std::string&) {
  return app.route.end != 0 ? CommandResult::ReRun : CommandResult::Continue;
}

CommandResult mapOfLastRoute(App& app, const std::string&) {
  showMap(app, lastRouteTrip(app));
  return CommandResult::Continue;
}

CommandResult tripWithStops(App&, const std::string&) {
  return CommandResult::NewTrip;
}

CommandResult roadsToAvoidWindow(App& app, const std::string&) {
  mouseHide(app.tui);
  roadsToAvoid(app);
  return CommandResult::Continue;
}

CommandResult toggleTimeDistance(App& app, const std::string&) {
  toggleSearchMode(app);
  return CommandResult::Continue;
}

CommandResult shortcutKeys(App& app, const std::string& lastKey) {
  selectionHelp(app, lastKey);
  windowClose(app.tui, 0);
  redrawColours(app);
  return CommandResult::Continue;
}

CommandResult aboutProgram(App& app, const std::string&) {
  showProductInfo(app);
  redrawColours(app);
  clearScreen(app.tui.screen);
  return CommandResult::Redraw;
}

CommandResult quitProgram(App& app, const std::string&) {
  quitQuestion(app);
  return CommandResult::Continue;
}

// --- the menu bar -----------------------------------------------------------

// One row per entry of the menu bar. Item 0 of a menu is its title; a title with an
// action runs it when the menu has no item to choose instead (or through its shortcut).
struct MenuCommand {
  int menu;
  int item;
  const char* title;
  int access;            // 1-based position of the access letter in the title
  const char* shortcut;  // "" for none; a later row's shortcut shadows an earlier one
  CommandResult (*action)(App& app, const std::string& lastKey);  // nullptr: none
};

constexpr MenuCommand kMenuCommands[] = {
    {1, 0, "File", 1, "", nullptr},
    {1, 1, "Retrieve a route", 1, "R", retrieveRoute},
    {2, 0, "Utilities", 1, "", nullptr},
    {2, 1, "Mileage Rate Change", 1, "M", mileageRateChange},
    {2, 2, "Default Settings", 1, "D", defaultSettings},
    {2, 3, "Set Home (starting) City", 1, "S", setHomeCity},
    {2, 4, "Re-run Last Route", 1, "R", reRunLastRoute},
    {2, 5, "Toggle Shortest Time/Dist", 1, "", toggleTimeDistance},
    {2, 6, "Map of Last Route", 8, "G", mapOfLastRoute},
    {2, 7, "Trip With Stops", 6, "T", tripWithStops},
    {2, 8, "Roads to Avoid", 10, "V", roadsToAvoidWindow},
    {3, 0, "Help", 1, "", nullptr},
    {3, 1, "Shortcut Keys", 1, "H", shortcutKeys},
    {4, 0, "TALVORIN PC", 1, "", aboutProgram},
    {4, 1, "About Talvorin PC", 1, "A", aboutProgram},
    {5, 0, "Quit", 1, "Q", quitProgram},
    {5, 1, "Quit Talvorin PC", 1, "", quitProgram},
};

}  // namespace

void layoutMenuBar(App& app) {
  try {
    menuLayout(app.tui);
  } catch (const MenuTooWide&) {
    Screen& s = app.tui.screen;
    printLine(s, kMenuTooWide);
    presentScreen(app.tui);
    // The terminal is given back first so that the message stays readable after the
    // program has ended.
    if (app.tui.console != nullptr) app.tui.console->shutdown();
    std::fprintf(stderr, "%s\n", kMenuTooWide);
    throw ProgramEnd{1};
  }
}

void buildMenuBar(App& app, int herculesFlag) {
  Tui& t = app.tui;
  menuInit(t);
  // Registration order matters: titles before their items, and shortcuts are searched
  // newest first.
  for (const MenuCommand& c : kMenuCommands) menuSetItem(t, c.menu, c.item, 1, c.title, c.access);
  for (const MenuCommand& c : kMenuCommands)
    if (c.shortcut[0] != '\0') menuSetShortcut(t, c.menu, c.item, c.shortcut);
  if (herculesFlag == 2)
    menuColors(t, 7, 0, 15, 8, 0, 15, 7);
  else
    menuColors(t, 0, 2, 4, 8, 14, 1, 12);
  app.menuCommand = runMenuCommand;
  layoutMenuBar(app);
}

CommandResult runMenuCommand(App& app, int menu, int item, const std::string& lastKey) {
  for (const MenuCommand& c : kMenuCommands)
    if (c.menu == menu && c.item == item)
      return c.action != nullptr ? c.action(app, lastKey) : CommandResult::Continue;
  return CommandResult::Continue;
}

void toggleSearchMode(App& app) {
  app.searchMode = app.searchMode == SearchMode::Time ? SearchMode::Mileage : SearchMode::Time;
  app.searchToggled = true;
  locate(app.tui.screen, 1, 60);
  printLine(app.tui.screen, searchModeTitle(app));
}

}  // namespace tv
