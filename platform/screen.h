#pragma once
// Screen metrics and event pumping.
#include <optional>

namespace plat {

inline constexpr int kTwipsPerInch = 1440;

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// The primary screen in pixels; tests set their own size.
ScreenSize ScreenPixels();
void SetScreenOverride(std::optional<ScreenSize> size);

// Twips per screen pixel (15 at 96 dots per inch).
double TwipsPerPixel();

// Handles the window events that are waiting, as a long operation does to keep the program
// responsive. Does nothing without an application object.
void DoEvents();

}  // namespace plat
