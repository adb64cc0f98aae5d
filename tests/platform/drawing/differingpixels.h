#pragma once
// How far two pictures of the drawing tests differ.
#include <QImage>

namespace plat {

// The pixels whose colours differ (their alpha left out); -1 for pictures of different sizes.
inline int Differing(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
  }
  return n;
}

}  // namespace plat
