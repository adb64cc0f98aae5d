#pragma once
// Screen metrics: the primary screen's size and the twips in one of its pixels.
#include <optional>

#include "platform/runtime/units.h"

namespace plat {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// The primary screen in pixels; tests set their own size.
ScreenSize ScreenPixels();
void SetScreenOverride(std::optional<ScreenSize> size);

// Twips per screen pixel (15 at 96 dots per inch).
double TwipsPerPixel();

}  // namespace plat
