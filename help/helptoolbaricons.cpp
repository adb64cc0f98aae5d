/*
 * Draws the help toolbar's 16-pixel button pictures. Open and Save take the style's standard
 * icons. Every other key is painted with a one-pixel black pen on a transparent pixmap, and a key
 * with no drawing here gets that blank pixmap as its icon.
 */
#include "help/helptoolbaricons.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace bym {
namespace {

constexpr int kSize = 16;

// Lines of text as an alignment picture shows them: four lines, left, centred or right.
void TextLines(QPainter& p, Qt::Alignment align) {
  // Long and short lines alternate like a paragraph; the rows fall at y 3, 6, 9 and 12.
  const int lengths[] = {12, 8, 12, 6};
  for (int k = 0; k < 4; ++k) {
    const int length = lengths[k];
    // An 8-pixel line runs from 2 to 10 on the left, 6 to 14 on the right and 4 to 12 centred; any
    // alignment other than left or right is centred.
    const int x = align == Qt::AlignLeft ? 2 : align == Qt::AlignRight ? 14 - length : (kSize - length) / 2;
    p.drawLine(x, 3 + 3 * k, x + length, 3 + 3 * k);
  }
}

void Letter(QPainter& p, const QString& letter, bool bold, bool italic, bool underline) {
  QFont font("DejaVu Serif");
  font.setPixelSize(13);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  p.setFont(font);
  p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, letter);
}

}  // namespace

QIcon HelpToolbarIcon(const QString& key, QStyle* style) {
  if (key == "Open") return style->standardIcon(QStyle::SP_DialogOpenButton);
  if (key == "Save") return style->standardIcon(QStyle::SP_DialogSaveButton);
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  if (key == "Print") {
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 8, 5);
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(1, 6, 14, 6);
    p.setBrush(Qt::white);
    // Drawn last, the output sheet overlaps the printer body.
    p.drawRect(4, 10, 8, 5);
  } else if (key == "Cut") {
    p.drawEllipse(2, 10, 4, 4);
    p.drawEllipse(10, 10, 4, 4);
    p.drawLine(5, 10, 11, 1);
    p.drawLine(11, 10, 5, 1);
  } else if (key == "Copy") {
    p.setBrush(Qt::white);
    p.drawRect(1, 1, 9, 11);
    // The second sheet is drawn after the first, so it covers the first one's lower right.
    p.drawRect(6, 4, 9, 11);
  } else if (key == "Paste") {
    p.setBrush(QColor(200, 160, 90));
    p.drawRect(2, 2, 10, 13);
    p.setBrush(Qt::white);
    p.drawRect(6, 6, 9, 9);
    p.setBrush(QColor(120, 120, 120));
    // The clip is drawn last so it sits over the top edge of the board.
    p.drawRect(5, 1, 4, 3);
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
    // Four text lines on the right, with a filled triangle on the left pointing into them.
    for (int k = 0; k < 4; ++k) p.drawLine(7, 3 + 3 * k, 15, 3 + 3 * k);
    p.setBrush(Qt::black);
    const QPointF arrow[] = {{1, 5}, {5, 7.5}, {1, 10}};
    p.drawPolygon(arrow, 3);
  }
  return QIcon(pixmap);
}

}  // namespace bym
