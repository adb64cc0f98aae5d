#pragma once
// Fonts of the drawing surfaces: the font object a picture or the printer carries, and logical
// fonts made from a record of their attributes (height in device pixels, angle of the text), the
// way a rotated font is made for text written at an angle. A logical font is known by a handle,
// owned by whoever created it and deleted by it.
#include <array>
#include <cstdint>
#include <string>

namespace plat {

// The font object of a surface: face, size in points and style.
struct FontSpec {
  std::string Name = "MS Sans Serif";
  float Size = 8.25F;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  int16_t Charset = 0;

  // The weight follows the bold flag: the two are one setting of a font.
  int16_t Weight() const { return Bold ? 700 : 400; }
};

// Character sets that matter to rotated text.
inline constexpr uint8_t ANSI_CHARSET = 0;
inline constexpr uint8_t OEM_CHARSET = 255;

// The attributes a logical font is made from.
struct LogFontRecord {
  int32_t lfHeight = 0;  // pixels; negative: the character height without internal leading
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;  // tenths of a degree, counterclockwise
  int32_t lfOrientation = 0;
  int32_t lfWeight = 400;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  std::array<char, 32> lfFaceName{};  // 8-bit text ending in NUL

  std::string FaceName() const;  // up to the NUL, as UTF-8
};

// Makes a logical font; returns its handle (never 0 for a font that was made), or 0 when the
// record cannot make one.
int32_t CreateFontIndirect(const LogFontRecord& record);
// Deletes a logical font; false when the handle is not a live font.
bool DeleteFont(int32_t handle);
// The record of a live font, or nullptr.
const LogFontRecord* FontRecordOf(int32_t handle);
// How many logical fonts are alive (tests check that nothing leaks).
int LiveFontCount();

// The screen's vertical resolution in dots per inch (96 without a screen).
int ScreenDotsPerInchY();

}  // namespace plat
