/*
 * Makes toolbar icons from picture keys. "New", "Open" and "Save" return the style's standard
 * icons. Every other key is painted into a transparent square pixmap on a 24-unit grid, which the
 * painter scales to the requested size. ToolbarIcon handles "Print" itself, then tries the
 * main-window pictures and then the editing pictures; each returns false for a key it does not
 * know. Any key left over is drawn as its first letter in a frame. The pen set in ToolbarIcon
 * carries into each helper, and a brush or pen one picture sets lasts only for that picture.
 */
#include "core/ui/toolbaricons.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace bym {
namespace {

// Every picture is drawn on this grid, then scaled to the size asked for.
constexpr double kGrid = 24;

// Lines of text as an alignment picture shows them: four lines, left, centred or right.
void TextLines(QPainter& p, Qt::Alignment align) {
  const double lengths[] = {18, 12, 18, 9};
  for (int k = 0; k < 4; ++k) {
    const double length = lengths[k];
    // The lines end at x 21 when right-aligned: a length of 9 starts at 12. When centred, a length
    // of 12 starts at 6.
    const double x = align == Qt::AlignLeft ? 3 : align == Qt::AlignRight ? 21 - length : (kGrid - length) / 2;
    // The rows lie at y 4.5, 9, 13.5 and 18.
    p.drawLine(QPointF(x, 4.5 + 4.5 * k), QPointF(x + length, 4.5 + 4.5 * k));
  }
}

// The pixel size is in grid units, so the letter shrinks with the painter's scale.
void Letter(QPainter& p, const QString& letter, bool bold, bool italic, bool underline) {
  QFont font("DejaVu Serif");
  font.setPixelSize(19);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  p.setFont(font);
  p.drawText(QRectF(0, 0, kGrid, kGrid), Qt::AlignCenter, letter);
}

// The main window's pictures; false for a key that is none of them.
bool DrawMainWindowPicture(QPainter& p, const QString& key) {
  if (key == "Project") {
    p.setBrush(QColor(255, 255, 220));
    p.drawRect(4, 3, 16, 18);
    for (int y = 7; y <= 17; y += 4) p.drawLine(7, y, 17, y);
  } else if (key == "Rack-Aisle") {
    p.setBrush(QColor(255, 128, 64));
    p.drawRect(3, 4, 6, 16);
    p.setBrush(Qt::NoBrush);
    p.drawLine(12, 12, 21, 12);
    p.drawLine(18, 9, 21, 12);
    p.drawLine(18, 15, 21, 12);
  } else if (key == "Rotate") {
    // Arc angles are in sixteenths of a degree. The arc runs 300 degrees from 30, leaving a gap
    // that the two lines below turn into an arrowhead.
    p.drawArc(4, 4, 16, 16, 30 * 16, 300 * 16);
    p.drawLine(18, 5, 18, 10);
    p.drawLine(18, 10, 13, 10);
  } else if (key == "Reset") {
    p.setBrush(QColor(255, 128, 64));
    p.drawRect(3, 4, 5, 16);
    p.drawRect(16, 4, 5, 16);
    // This red pen stays in place for the cross only, since the picture ends here.
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(9, 8, 15, 16);
    p.drawLine(15, 8, 9, 16);
  } else if (key == "ZoomIn" || key == "ZoomOut") {
    p.setBrush(Qt::white);
    p.drawEllipse(3, 3, 13, 13);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(15, 15, 21, 21);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(6, 9, 13, 9);
    if (key == "ZoomIn") p.drawLine(9, 6, 9, 13);
  } else if (key == "Pallet") {
    p.setBrush(QColor(150, 133, 73));
    p.drawRect(3, 14, 18, 4);
    p.setBrush(QColor(128, 255, 255));
    p.drawRect(5, 4, 14, 10);
  } else if (key == "UnusedSpace") {
    p.setBrush(Qt::red);
    p.drawRect(3, 3, 18, 18);
  } else if (key == "Ruler") {
    p.drawLine(3, 12, 21, 12);
    p.drawLine(3, 7, 3, 17);
    p.drawLine(21, 7, 21, 17);
    p.drawLine(5, 14, 7, 10);
    p.drawLine(17, 14, 19, 10);
  } else if (key == "GridLines") {
    // k takes the values 3, 9, 15 and 21, giving four lines each way.
    for (int k = 3; k <= 21; k += 6) {
      p.drawLine(k, 3, k, 21);
      p.drawLine(3, k, 21, k);
    }
  } else if (key == "Title") {
    p.drawRect(3, 6, 18, 12);
    p.drawLine(3, 12, 21, 12);
    p.drawLine(12, 12, 12, 18);
  } else if (key == "Notes") {
    p.setBrush(Qt::white);
    p.drawRect(4, 3, 16, 18);
    p.setBrush(Qt::blue);
    p.drawRect(7, 13, 3, 5);
    p.drawRect(11, 9, 3, 9);
    p.drawRect(15, 6, 3, 12);
  } else {
    return false;
  }
  return true;
}

// The help page window's editing pictures; false for a key that is none of them.
bool DrawEditingPicture(QPainter& p, const QString& key) {
  if (key == "Cut") {
    p.drawEllipse(QRectF(3, 15, 6, 6));
    p.drawEllipse(QRectF(15, 15, 6, 6));
    p.drawLine(QPointF(7.5, 15), QPointF(16.5, 1.5));
    p.drawLine(QPointF(16.5, 15), QPointF(7.5, 1.5));
  } else if (key == "Copy") {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 13.5, 16.5));
    p.drawRect(QRectF(9, 6, 13.5, 16.5));
  } else if (key == "Paste") {
    p.setBrush(QColor(200, 160, 90));
    p.drawRect(QRectF(3, 3, 15, 19.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 9, 13.5, 13.5));
    p.setBrush(QColor(120, 120, 120));
    p.drawRect(QRectF(7.5, 1.5, 6, 4.5));
  } else if (key == "Bold") {
    Letter(p, "B", true, false, false);
  } else if (key == "Italic") {
    Letter(p, "I", false, true, false);
  } else if (key == "Underline") {
    Letter(p, "U", false, false, true);
  } else if (key == "Align Left") {
    TextLines(p, Qt::AlignLeft);
  } else if (key == "Center") {
    TextLines(p, Qt::AlignHCenter);
  } else if (key == "Align Right") {
    TextLines(p, Qt::AlignRight);
  } else if (key == "Indent") {
    // The lines start at 10.5, which leaves the left side free for the arrow.
    for (int k = 0; k < 4; ++k) p.drawLine(QPointF(10.5, 4.5 + 4.5 * k), QPointF(22.5, 4.5 + 4.5 * k));
    p.setBrush(Qt::black);
    const QPointF arrow[] = {{1.5, 7.5}, {7.5, 11.25}, {1.5, 15}};
    p.drawPolygon(arrow, 3);
  } else {
    return false;
  }
  return true;
}

// One of the four views: its first letter in a frame.
void DrawViewLetter(QPainter& p, const QString& key) {
  // This also catches any unknown key, which gets its first letter. An empty key draws the frame
  // alone.
  QFont font = p.font();
  font.setBold(true);
  font.setPixelSize(16);
  p.setFont(font);
  p.drawRect(2, 2, 20, 20);
  p.drawText(QRect(2, 2, 20, 20), Qt::AlignCenter, key.left(1));
}

}  // namespace

QIcon ToolbarIcon(const QString& key, QStyle* style, int size) {
  // `style` is used only for these three keys.
  if (key == "New") return style->standardIcon(QStyle::SP_FileIcon);
  if (key == "Open") return style->standardIcon(QStyle::SP_DialogOpenButton);
  if (key == "Save") return style->standardIcon(QStyle::SP_DialogSaveButton);
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // With size 16 the factor is 16/24, so grid point 21 lands at 14 pixels.
  p.scale(size / kGrid, size / kGrid);
  p.setPen(QPen(Qt::black, 1.5));
  if (key == "Print") {
    // A printer with a sheet going in and one coming out.
    p.setBrush(Qt::white);
    p.drawRect(6, 3, 12, 8);
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(3, 10, 18, 8);
    p.setBrush(Qt::white);
    p.drawRect(6, 15, 12, 6);
  } else if (!DrawMainWindowPicture(p, key) && !DrawEditingPicture(p, key)) {
    DrawViewLetter(p, key);
  }
  // Painting is ended before the pixmap is handed to the icon, so the icon gets the finished
  // drawing.
  p.end();
  return QIcon(pixmap);
}

}  // namespace bym
