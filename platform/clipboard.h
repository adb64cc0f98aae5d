#pragma once
// The system clipboard. A picture put on it is offered as a bitmap image in the formats the
// desktop's other programs paste (PNG, BMP and the rest Qt offers for an image).
#include <QImage>

#include <functional>

namespace plat {

// Empties the clipboard and puts `image` on it. A failure (no clipboard, an empty picture, a
// clipboard that does not take it) raises run-time error 521 "Can't open Clipboard".
void ClipboardSetImage(const QImage& image);

// Tests: put `writer` in place of the system clipboard (an empty one restores it).
using ClipboardWriter = std::function<void(const QImage& image)>;
void SetClipboardWriter(ClipboardWriter writer);

}  // namespace plat
