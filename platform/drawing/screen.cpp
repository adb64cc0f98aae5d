/*
 * Reads the primary screen's pixel size and logical dots per inch from Qt when a GUI application
 * runs, with a test override for the size, and converts lengths between twips and pixels through
 * that ratio.
 */
#include "platform/drawing/screen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace plat {
namespace {
std::optional<ScreenSize> screenOverride;
}

ScreenSize ScreenPixels() {
  if (screenOverride) return *screenOverride;
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QScreen* screen = app->primaryScreen()) {
      const QSize s = screen->size();
      return {s.width(), s.height()};
    }
  }
  return {0, 0};
}

void SetScreenOverride(std::optional<ScreenSize> size) { screenOverride = size; }

double TwipsPerPixel() {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QScreen* screen = app->primaryScreen()) {
      const double dpi = screen->logicalDotsPerInch();
      if (dpi > 0) return kTwipsPerInch / dpi;
    }
  }
  // Without a GUI application or screen: 15 twips per pixel, the 96-dpi value.
  return 15.0;
}

// lround rounds halves away from zero: -22.5 becomes -23.
int Pixels(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel())); }
double Twips(double pixels) { return pixels * TwipsPerPixel(); }
int32_t WholeTwips(double pixels) { return static_cast<int32_t>(std::lround(Twips(pixels))); }

}  // namespace plat
