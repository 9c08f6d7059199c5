// The TALVORIN PC menu's screen about the product.
#pragma once

#include "state/app.h"

namespace tv {

// A full screen about the product, until a key or a left button press.
void showProductInfo(App& app);

}  // namespace tv
