/*
 * Makes the picture for one picture key: the style's standard icons for New, Open and Save, and
 * for any other key a 24 by 24 drawing, one branch per key. Keys that match no branch are drawn as
 * their first letter in a frame, which is how the four view buttons get theirs. The style given at
 * construction is the only state, so each call builds a fresh icon.
 */
#include "mainwindow/iconprovider.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace bym {

QIcon IconProvider::Icon(const QString& key) const {
  if (key == "New") return style_->standardIcon(QStyle::SP_FileIcon);
  if (key == "Open") return style_->standardIcon(QStyle::SP_DialogOpenButton);
  if (key == "Save") return style_->standardIcon(QStyle::SP_DialogSaveButton);
  // The transparent fill means only the strokes show against the toolbar. Each drawing below uses
  // the 1.5-pixel black pen set next unless its branch changes it.
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  if (key == "Print") {
    p.setBrush(Qt::white);
    p.drawRect(6, 3, 12, 8);
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(3, 10, 18, 8);
    p.setBrush(Qt::white);
    p.drawRect(6, 15, 12, 6);
  } else if (key == "Project") {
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
    // Angles are in sixteenths of a degree: the arc starts at 30 degrees and runs 300, leaving a
    // 60-degree gap on the right. The two lines that follow draw the arrow head near that gap.
    p.drawArc(4, 4, 16, 16, 30 * 16, 300 * 16);
    p.drawLine(18, 5, 18, 10);
    p.drawLine(18, 10, 13, 10);
  } else if (key == "Reset") {
    p.setBrush(QColor(255, 128, 64));
    p.drawRect(3, 4, 5, 16);
    p.drawRect(16, 4, 5, 16);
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
    // Both zoom keys share the lens, the handle and the horizontal stroke; only ZoomIn adds the
    // vertical stroke that turns the minus into a plus.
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
    // k takes 3, 9, 15 and 21, so four lines each way make a three-by-three grid.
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
    // The four views: a letter each.
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(16);
    p.setFont(font);
    const QString letter = key.left(1);
    p.drawRect(2, 2, 20, 20);
    p.drawText(QRect(2, 2, 20, 20), Qt::AlignCenter, letter);
  }
  // Ends the painter before the pixmap is handed to QIcon, so the drawing is complete when the
  // icon takes it.
  p.end();
  return QIcon(pixmap);
}

}  // namespace bym
