/*
 * Turns colour slots into the screen's current colours.
 */
#include "app.h"

namespace tv {

// Slot 0 always supplies the third colour, whatever slots are passed.
void setScreenColors(App& a, int fgSlot, int bgSlot) {
  setColor(a.tui.screen, sc(a, fgSlot), sc(a, bgSlot), sc(a, 0));
}

}  // namespace tv
