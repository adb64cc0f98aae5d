#pragma once
// Whether a picture shows a colour anywhere.
#include <QColor>
#include <QImage>

#include <cstdint>

#include "platform/drawing/colors.h"

namespace bym::test {

// True when some pixel of `image` is exactly the &HBBGGRR colour `bgr`.
inline bool HasColour(const QImage& image, int32_t bgr) {
  const auto value = static_cast<uint32_t>(bgr);
  const QRgb wanted = qRgb(plat::RedOf(value), plat::GreenOf(value), plat::BlueOf(value));
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF)) return true;
    }
  }
  return false;
}

}  // namespace bym::test
