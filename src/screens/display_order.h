// The display order question of the title screen and the loading of the display list.
#pragma once

#include "state/app.h"

namespace tv {

// Asks for the display order on row 22 of the title screen unless presetLetter is 'C'
// or 'S'. Checks that the chosen index file can be opened (SortedDataError if not),
// sets displayList.displayOrder and returns the letter.
char chooseDisplayOrder(App& app, char presetLetter);

// Reads the index file of the given order into app.displayList, skipping deleted
// cities. Prints "One Moment Please......" on the next line first. Throws
// SortedDataError.
void loadDisplayList(App& app, char letter);

}  // namespace tv
