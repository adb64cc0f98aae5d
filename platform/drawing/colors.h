#pragma once
// What a colour value (platform/runtime/colorvalues.h: &HBBGGRR, or a system colour) stands for
// when it is drawn, and its red, green and blue.
#include <cstdint>

#include "platform/runtime/colorvalues.h"

namespace plat {

bool IsSystemColor(int32_t color);

// The &HBBGGRR value a colour stands for now: itself (cut to 24 bits), or for a system colour
// the matching colour of the application's palette (the Windows defaults without one).
uint32_t ResolveColor(int32_t color);

// Red, green and blue of an &HBBGGRR value.
constexpr int RedOf(uint32_t bgr) { return static_cast<int>(bgr & 0xFF); }
constexpr int GreenOf(uint32_t bgr) { return static_cast<int>((bgr >> 8) & 0xFF); }
constexpr int BlueOf(uint32_t bgr) { return static_cast<int>((bgr >> 16) & 0xFF); }
constexpr uint32_t RGB(int red, int green, int blue) {
  return static_cast<uint32_t>(red & 0xFF) | (static_cast<uint32_t>(green & 0xFF) << 8) |
         (static_cast<uint32_t>(blue & 0xFF) << 16);
}

}  // namespace plat
