#pragma once
// A font of a drawing surface turned by any angle: it keeps a copy of the font and hands out a
// logical font of the same face and size turned by `Rotation` degrees, to be selected into the
// surface's device context while text is written. The object owns that font: it deletes every
// one it replaces and the last one when it ends, so a caller selects it out of every device
// context before it changes the font or the rotation.
#include <cstdint>
#include <optional>

#include "platform/drawing/fonts.h"

namespace bym {

class CLogFont {
public:
  CLogFont() = default;
  ~CLogFont();
  CLogFont(const CLogFont&) = delete;
  CLogFont& operator=(const CLogFont&) = delete;

  // Replaces the font copy and makes a new handle (nullptr drops the copy; the handle is then 0).
  void LogFont(const plat::FontSpec* font);
  // The copy held, or nullptr; the same object on every call.
  const plat::FontSpec* LogFont() const { return copy_ ? &*copy_ : nullptr; }

  // Degrees counterclockwise. A new angle makes a new handle; the same angle changes nothing.
  void Rotation(float degrees);
  float Rotation() const { return rotation_; }

  // The current logical font, 0 without a font copy (or when the system could not make it).
  int32_t Handle() const { return handle_; }

  // The vertical resolution the font's height is made for: that of the surface the text is
  // written on, so the text has the same size on paper as on the screen. 0 (the start) stands
  // for the screen's. A change remakes the handle.
  void Resolution(int dotsPerInch);
  int Resolution() const { return resolution_; }

  // The record a handle is made from, for a font copy, an angle and a resolution.
  static plat::LogFontRecord MakeRecord(const plat::FontSpec& font, float rotation, int dotsPerInch);

private:
  void ReleaseHandle();
  void MakeHandle();

  std::optional<plat::FontSpec> copy_;
  int32_t handle_ = 0;
  float rotation_ = 0;
  int resolution_ = 0;
};

}  // namespace bym
