#pragma once
// Screen metrics: the primary screen's size and the twips in one of its pixels.
#include <cstdint>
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

// Lengths between twips and screen pixels, the one conversion the windows use. Whole pixels
// and whole twips are the nearest, halves away from zero, so that a negative position (a window
// left of or above the primary screen) rounds as a positive one does and a saved place comes
// back to the same pixel.
int Pixels(double twips);
double Twips(double pixels);
int32_t WholeTwips(double pixels);

}  // namespace plat
