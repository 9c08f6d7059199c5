// Mouse services. The terminal draws its own pointer, so show and hide only record
// whether the program wants it; without a mouse every call does nothing.
#include "ui/tui.h"

namespace tv {

void mouseInit(Tui& t) {
  t.mouse = MouseState{};
  t.input.mouse.clear();
  t.pointerShown = false;
}

void mouseShow(Tui& t) {
  if (t.mousePresent) t.pointerShown = true;
}

void mouseHide(Tui& t) {
  if (t.mousePresent) t.pointerShown = false;
}

}  // namespace tv
