#pragma once
// Colours as project files and settings hold them: 24-bit &HBBGGRR values (red in the low
// byte), or one of the system colours &H80000000 + n, which stand for the desktop's colour of
// that element and are only resolved when something is drawn (platform/drawing/colors.h). Plain
// numbers, so that code without a drawing surface (the grid's data) can keep them.
#include <cstdint>

namespace plat {

// A few system colours by the names the code uses for them.
inline constexpr int32_t vbWindowBackground = static_cast<int32_t>(0x80000005);
inline constexpr int32_t vbWindowText = static_cast<int32_t>(0x80000008);
inline constexpr int32_t vbButtonFace = static_cast<int32_t>(0x8000000F);
inline constexpr int32_t vbGrayText = static_cast<int32_t>(0x80000011);

inline constexpr int32_t vbBlack = 0;
inline constexpr int32_t vbWhite = 0xFFFFFF;

}  // namespace plat
