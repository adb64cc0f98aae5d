#pragma once
// What the files of the parameters editor's window share: its tabs by number, twips and pixels,
// and the way its user interface glue goes past a failing step.
#include <QString>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/drawing/screen.h"

namespace bym::editor {

inline constexpr const char* kSection = "Settings";

// The tabs of SSTab1.
inline constexpr int kLayoutTab = 1;
inline constexpr int kRackingTab = 2;
inline constexpr int kColoursTab = 4;

inline int Pixels(double twips) { return static_cast<int>(std::lround(twips / plat::TwipsPerPixel())); }
inline int32_t Twips(int pixels) { return static_cast<int32_t>(std::lround(pixels * plat::TwipsPerPixel())); }

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

// One step of glue that ends quietly when it fails: false when `step` failed.
inline bool Try(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace bym::editor
