/*
 * Builds the start-up splash: a frameless, always-on-top splash widget holding a boxed frame with
 * two bold text labels, a drawn logo and a right-aligned version label, then centres it on the
 * primary screen. MakeLabel makes each text label and SplashLogo paints the logo into a pixmap.
 * Every position and size passes through Pixels before Qt sees it.
 */
#include "core/ui/frmsplash.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include "core/modulestate.h"
#include "platform/runtime/boxes.h"
#include "platform/drawing/screen.h"

namespace bym {
namespace {

using plat::Pixels;

// Makes a bold label owned by `parent`. The font is set before adjustSize, so the label's size
// fits the text in its final font.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QString& family, double points,
                  int left, int top) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  QFont font(family);
  font.setPointSizeF(points);
  font.setBold(true);
  label->setFont(font);
  label->move(Pixels(left), Pixels(top));
  label->adjustSize();  // sized to its text
  return label;
}

}  // namespace

// Draws three beam levels across two bays, with two loads per bay on each level. For a width of
// 120: margin 10, bayWidth (120-20)/2 = 50, uprights at x 10, 60 and 110.
QPixmap SplashLogo(int width, int height) {
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor rack(0x1F, 0x4E, 0x9A);
  const QColor beam(0xE0, 0x7B, 0x00);
  const QColor load(0xC8, 0xA0, 0x64);
  const int margin = width / 12;
  const int levels = 3;
  const int bays = 2;
  const double bayWidth = (width - 2.0 * margin) / bays;
  const double levelHeight = (height - 2.0 * margin) / levels;
  // Level 0 is the bottom one; each further level's beam sits levelHeight higher.
  for (int level = 0; level < levels; ++level) {
    const double beamY = height - margin - level * levelHeight;
    for (int bay = 0; bay < bays; ++bay) {
      const double x = margin + bay * bayWidth;
      for (int k = 0; k < 2; ++k) {
        // The two loads start at 0.08 and 0.54 of the bay width and are 0.38 wide each. Their tops
        // are 0.72 levelHeight above the beam and they are 0.62 tall, so they end 0.10 above it.
        const QRectF box(x + bayWidth * (0.08 + 0.46 * k), beamY - levelHeight * 0.72, bayWidth * 0.38,
                         levelHeight * 0.62);
        p.fillRect(box, load);
        p.setPen(QPen(load.darker(140), 1));
        p.drawRect(box);
      }
    }
    p.setPen(QPen(beam, height / 40.0));
    p.drawLine(QPointF(margin, beamY), QPointF(width - margin, beamY));
  }
  // The uprights are drawn after the beams, so they cover the beam ends. They reach half a margin
  // beyond the outer edges of the load area.
  p.setPen(QPen(rack, width / 40.0));
  for (int k = 0; k <= bays; ++k) {
    const double x = margin + k * bayWidth;
    p.drawLine(QPointF(x, margin / 2.0), QPointF(x, height - margin / 2.0));
  }
  return pixmap;
}

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("frmSplash");
  // No caption is shown; the title only names the window to the window system.
  setWindowTitle(QString::fromUtf8(plat::kAppTitle));
  setFixedSize(Pixels(7455), Pixels(5610));
  setAutoFillBackground(true);

  auto* frame = new QFrame(this);
  frame->setObjectName("fraMainFrame");
  frame->setFrameShape(QFrame::Box);
  // The frame is inset by 60 on every side: the 120 taken from each size is 60 for the near side
  // and 60 for the far side.
  frame->setGeometry(Pixels(60), Pixels(60), Pixels(7455 - 120), Pixels(5610 - 120));

  lblCompanyProduct = MakeLabel(frame, "lblCompanyProduct", "Quorvel Systems Inc.", "Times New Roman", 18, 120, 480);
  lblProductName = MakeLabel(frame, "lblProductName", QString::fromUtf8(plat::kAppTitle), "Times New Roman", 29.25, 120, 840);

  picLogo = new QLabel(frame);
  picLogo->setObjectName("picLogo");
  picLogo->setPixmap(SplashLogo(Pixels(3810), Pixels(2550)));
  picLogo->move(Pixels(120), Pixels(1560));
  picLogo->adjustSize();

  lblVersion = MakeLabel(frame, "lblVersion", "Version " + QString::fromStdString(GetVersionString()),
                         "MS Sans Serif", 12, 6075, 2760);
  lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Right-aligned: the label grows to the left of its right edge.
  lblVersion->move(Pixels(6075 + 930) - lblVersion->width(), Pixels(2760));

  // Without a primary screen, the window keeps the position the window system gives it.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->geometry().center() - rect().center());
  }
}

}  // namespace bym
