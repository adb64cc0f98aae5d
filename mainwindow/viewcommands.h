#pragma once
// The arithmetic of the View, zoom and window commands, apart from the windows they act on.
#include <QRect>

#include <vector>

namespace bym {

// The zoom after a toolbar "ZoomIn" or "ZoomOut": one tenth more or less, formed in double
// precision, kept within 0.1 and 10 and stored in single precision.
float ZoomStep(float zoomFactor, bool zoomIn);

// The places of `count` windows tiled over `area`: horizontally, one above the other across the
// whole width; vertically, side by side over the whole height. The sizes differ by a pixel at
// most, and together they fill the area.
std::vector<QRect> TileRects(const QRect& area, int count, bool horizontally);

}  // namespace bym
