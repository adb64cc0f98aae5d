#pragma once
// Colours as project files and settings hold them: 24-bit &HBBGGRR values (red in the low
// byte), or one of the system colours &H80000000 + n, which stand for the desktop's colour of
// that element and are only resolved when something is drawn.
#include <cstdint>

namespace plat {

// A few system colours by the names the code uses for them.
inline constexpr int32_t vbWindowBackground = static_cast<int32_t>(0x80000005);
inline constexpr int32_t vbWindowText = static_cast<int32_t>(0x80000008);
inline constexpr int32_t vbButtonFace = static_cast<int32_t>(0x8000000F);
inline constexpr int32_t vbGrayText = static_cast<int32_t>(0x80000011);

inline constexpr int32_t vbBlack = 0;
inline constexpr int32_t vbWhite = 0xFFFFFF;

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
