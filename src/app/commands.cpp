#include "app/commands.h"

#include <cstdio>

#include "app/startup.h"
#include "screens/help.h"
#include "screens/mileage.h"
#include "screens/product_info.h"
#include "screens/quit_question.h"
#include "screens/selection.h"
#include "screens/set_defaults.h"
#include "screens/viewer.h"

namespace tv {

namespace {

struct MenuRow {
  int menu;
  int item;
  const char* text;
};

// Registration order matters: item 0 of each menu is its title.
constexpr MenuRow kMenuTable[] = {
    {1, 0, "File"},
    {1, 1, "Retrieve a route"},
    {2, 0, "Utilities"},
    {2, 1, "Mileage Rate Change"},
    {2, 2, "Default Settings"},
    {2, 3, "Set Home (starting) City"},
    {2, 4, "Re-run Last Route"},
    {2, 5, "Toggle Shortest Time/Dist"},
    {3, 0, "Help"},
    {3, 1, "Shortcut Keys"},
    {4, 0, "TALVORIN PC"},
    {4, 1, "About Talvorin PC"},
    {5, 0, "Quit"},
    {5, 1, "Quit Talvorin PC"},
};

// Newest registration is searched first, so the later "R" (Re-run) shadows the first.
constexpr MenuRow kShortcuts[] = {
    {1, 1, "R"}, {2, 1, "M"}, {2, 2, "D"}, {2, 3, "S"},
    {2, 4, "R"}, {3, 1, "H"}, {4, 1, "A"}, {5, 0, "Q"},
};

void redrawColours(App& app) {
  setScreenColors(app, 15, 1);
}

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
  for (const MenuRow& r : kMenuTable) menuSetItem(t, r.menu, r.item, 1, r.text, 1);
  for (const MenuRow& r : kShortcuts) menuSetShortcut(t, r.menu, r.item, r.text);
  if (herculesFlag == 2)
    menuColors(t, 7, 0, 15, 8, 0, 15, 7);
  else
    menuColors(t, 0, 2, 4, 8, 14, 1, 12);
  layoutMenuBar(app);
}

CommandResult runMenuCommand(App& app, int menu, int item, const std::string& lastKey) {
  Tui& t = app.tui;
  if (menu == 1 && item == 1) {
    routeViewer(app);
    mouseHide(t);
    redrawColours(app);
    return CommandResult::Redraw;
  }
  if (menu == 2 && item == 1) {
    mouseHide(t);
    mileageCalculations(app);
    mouseHide(t);
    redrawColours(app);
    return CommandResult::Redraw;
  }
  if (menu == 2 && item == 2) {
    mouseHide(t);
    setDefaults(app, startProgramAnew);
    mouseHide(t);
    redrawColours(app);
    return CommandResult::Redraw;
  }
  if (menu == 2 && item == 3) {
    mouseHide(t);
    enterHomeCityMode(app);  // sets the mode and redraws the page itself
    return CommandResult::Continue;
  }
  if (menu == 2 && item == 4) {
    return app.route.end != 0 ? CommandResult::ReRun : CommandResult::Continue;
  }
  if (menu == 2 && item == 5) {
    toggleSearchMode(app);
    return CommandResult::Continue;
  }
  if (menu == 3 && item == 1) {
    selectionHelp(app, lastKey);
    windowClose(t, 0);
    redrawColours(app);
    return CommandResult::Continue;
  }
  if (menu == 4) {
    showProductInfo(app);
    redrawColours(app);
    clearScreen(t.screen);
    return CommandResult::Redraw;
  }
  if (menu == 5) {
    quitQuestion(app);
    return CommandResult::Continue;
  }
  return CommandResult::Continue;
}

void toggleSearchMode(App& app) {
  if (app.searchMode == SearchMode::Time) {
    app.searchMode = SearchMode::Mileage;
    app.searchModeTitle = "Shortest Mileage";
  } else {
    app.searchMode = SearchMode::Time;
    app.searchModeTitle = "Shortest Time    ";  // as wide as "Shortest Distance"
  }
  locate(app.tui.screen, 1, 60);
  printLine(app.tui.screen, app.searchModeTitle);
}

}  // namespace tv
