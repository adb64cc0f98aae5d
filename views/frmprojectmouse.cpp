// The project window's mouse: the segment under a press named in the main window's read-out, the
// Adjust pop-up on a right click, panning with a left drag, a rack row dragged across the depth
// with Shift held, and the pointer's place in the second read-out. What an edit changes is
// worked out in layoutediting.h; here it is tied to the picture, the pop-up and the redraw.
// The mouse handlers ignore every error and go on with their next step.
#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "core/drawing/drawprimitives.h"
#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "platform/dialogs.h"
#include "platform/keycodes.h"
#include "platform/runtime/events.h"
#include "views/frmproject.h"

namespace bym {

namespace {

void SetWhatIsIt(const std::string& text) {
  if (MainWindow) MainWindow->SetWhatIsIt(text);
}

void SetCoordinates(const std::string& text) {
  if (MainWindow) MainWindow->SetCoordinates(text);
}

}  // namespace

FrameValues frmProject::Frame() const {
  return {drawing_->DrawScale, drawing_->OriginX, drawing_->OriginY, drawing_->DrawHeight};
}

void frmProject::picWhse_MouseDown(int Button, int Shift, float X, float Y) {
  if (state_.IsBusy || OutputBusy) return;
  state_.IsBusy = true;
  mouseDownTaken_ = true;
  Mouse.IsDraggingRow = false;
  if (Button == plat::LeftButton) {
    Mouse.DownX = X;
    Mouse.DownY = Y;
  }
  IgnoreErrors([&] {
    SetWhatIsIt("");
    plat::DoEvents();
  });
  if (Shift & plat::ShiftMask) IgnoreErrors([&] { SetCoordinates(""); });

  // Only the plan and the end view show the segments across the depth.
  const std::optional<double> p = DepthAt(state_.CurrentView, X, Y, Frame());
  if (!p) return;
  Mouse.SelectedSegment = 0;
  Mouse.SelectedKind = 0;
  const int16_t found = HitTest(state_, *p);
  if (found == 0) return;
  const LayoutSegment segment = state_.SegmentTable[static_cast<size_t>(found)];
  if (segment.Kind == 'R' && (Shift & plat::ShiftMask) && Button == plat::LeftButton) Mouse.IsDraggingRow = true;
  IgnoreErrors([&] { SetWhatIsIt(WhatIsItText(segment)); });
  Mouse.SelectedSegment = found;
  Mouse.SelectedKind = segment.Kind;

  if (Button == plat::RightButton) {
    IgnoreErrors([&] { AdjustPopup(X, Y); });
    return;
  }
  if (Mouse.IsDraggingRow) IgnoreErrors([&] { StartRubberBand(segment); });
}

void frmProject::AdjustPopup(float X, float Y) {
  const std::optional<AdjustMenu> menu = AdjustMenuFor(state_, Mouse.SelectedSegment);
  QMenu* popup = MainWindow ? MainWindow->mnuAdjust() : nullptr;
  if (!menu || !popup) return;
  QAction* first = nullptr;
  for (QAction* item : popup->actions()) {
    if (item->property("Index").toInt() == 0 && item->property("Index").isValid()) first = item;
  }
  if (!first) return;
  first->setText(QString::fromStdString(menu->items[0].caption));
  first->setProperty("Tag", QString::fromStdString(menu->items[0].tag));
  std::vector<QAction*> added;
  for (size_t k = 1; k < menu->items.size(); ++k) {
    const AdjustItem& entry = menu->items[k];
    QAction* item = entry.caption == "-" ? popup->addSeparator() : popup->addAction(QString::fromStdString(entry.caption));
    item->setObjectName("mnuAdjustSub");
    item->setProperty("Index", static_cast<int>(k));
    item->setProperty("Tag", QString::fromStdString(entry.tag));
    added.push_back(item);
  }
  state_.CustomMeasurement = menu->measurement;

  const double twipsPerPixel = Picture().TwipsPerPixelX();
  const QPoint at = picWhse->mapToGlobal(QPoint(static_cast<int>(X / twipsPerPixel), static_cast<int>(Y / twipsPerPixel)));
  QAction* chosen = nullptr;
  IgnoreErrors([&] { chosen = plat::PopupMenu(*popup, at); });
  for (auto item = added.rbegin(); item != added.rend(); ++item) {
    popup->removeAction(*item);
    delete *item;
  }

  // The button's release went to the menu, not to the picture: the press is over here.
  mouseDownTaken_ = false;
  state_.IsBusy = false;
  // A menu closed without a choice leaves the segment as it was.
  if (!chosen) return;
  const bool width = Mouse.SelectedKind != 'R';
  if (!ApplyAdjustAnswer(state_, Mouse.SelectedSegment, state_.CustomMeasurement)) return;
  if (width) IgnoreErrors([&] { SetWhatIsIt(""); });
  EditDone();
}

void frmProject::EditDone() {
  state_.RecalculateRequired = kRecalculate;
  state_.IsBusy = false;
  IgnoreErrors([&] { RedrawProjectView(state_.CurrentView, false); });
  state_.SaveChangesRequired = true;
}

void frmProject::StartRubberBand(const LayoutSegment& row) {
  const ProjectRecord* record = ProjectSlot(state_.MDINumber);
  if (!record) return;
  picBackup->hide();
  IgnoreErrors([&] { CopyViewBackup(true); });
  Mouse.DragRect = RowRectangle(state_.CurrentView, row, *record, Frame());
  Mouse.BandRect = Mouse.DragRect;
}

void frmProject::CopyViewBackup(bool save) {
  // The picture keeps its drawing as shapes, so the copy is cheap at any zoom; bringing the
  // whole drawing back takes the band away wherever it was drawn.
  if (save) picBackup->surface().CopyFrom(Picture());
  else Picture().CopyFrom(picBackup->surface());
}

void frmProject::picWhse_MouseMove(int Button, int Shift, float X, float Y) {
  if (OutputBusy) return;
  const FrameValues frame = Frame();
  const int32_t view = state_.CurrentView;
  if (!(Shift & plat::ShiftMask)) {
    IgnoreErrors([&] { SetCoordinates(PointerText(view, X, Y, frame)); });
    return;
  }
  if ((view == kPlanView || view == kEndView) && Button == plat::LeftButton && Mouse.IsDraggingRow) {
    IgnoreErrors([&] {
      CopyViewBackup(false);
      const float d = view == kPlanView ? Y - Mouse.DownY : X - Mouse.DownX;
      Mouse.BandRect = MovedAcrossDepth(view, Mouse.DragRect, d);
      const PictureRect& band = Mouse.BandRect;
      DrawBox(Picture(), band.X1, band.Y1, band.X2, band.Y2, 0xFFFFFF, 0, kOutlineBox);
      picWhse->repaint();
    });
  }
  IgnoreErrors([&] { SetCoordinates(DragDistanceText(view, X, Y, Mouse.DownX, Mouse.DownY, frame)); });
}

void frmProject::picWhse_MouseUp(int Button, int Shift, float X, float Y) {
  if (OutputBusy) return;
  // A release whose press the window refused (busy) or whose pop-up took it moves nothing.
  if (!mouseDownTaken_) return;
  mouseDownTaken_ = false;
  Mouse.IsDraggingRow = false;
  const bool shift = Shift & plat::ShiftMask;
  if (Button == plat::LeftButton && !shift) {
    IgnoreErrors([&] { Pan(X, Y); });
  } else if (Button == plat::LeftButton && shift && Mouse.SelectedKind == 'R') {
    const std::optional<double> d = DragDistance(state_.CurrentView, X, Y, Mouse.DownX, Mouse.DownY, Frame());
    if (d && *d != 0) {
      bool changed = false;
      IgnoreErrors([&] { changed = ShiftRackRow(state_, Mouse.SelectedSegment, SnapToUnitStep(*d, ActiveMetric)); });
      if (changed) EditDone();
    }
  }
  state_.IsBusy = false;
}

void frmProject::Pan(float X, float Y) {
  // The bars follow the picture; the busy flag keeps their change from moving it again.
  if (X != Mouse.DownX) {
    IgnoreErrors([&] {
      Picture().SetLeft(Picture().Left() + (X - Mouse.DownX));
      if (auto value = ScrollValueFor(Picture().Left(), Picture().Width(), HScroll1->maximum()))
        SetScrollValue(HScroll1, *value);
    });
  }
  if (Y != Mouse.DownY) {
    IgnoreErrors([&] {
      Picture().SetTop(Picture().Top() + (Y - Mouse.DownY));
      if (auto value = ScrollValueFor(Picture().Top(), Picture().Height(), VScroll1->maximum()))
        SetScrollValue(VScroll1, *value);
    });
  }
}

bool frmProject::PictureMouseEvent(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  const double tpp = Picture().TwipsPerPixelX();
  const float x = static_cast<float>(mouse->position().x() * tpp);
  const float y = static_cast<float>(mouse->position().y() * Picture().TwipsPerPixelY());
  const int shift = plat::ShiftBitsFromQt(mouse->modifiers());
  switch (type) {
    case QEvent::MouseButtonPress: picWhse_MouseDown(plat::MouseButtonBits(mouse->button()), shift, x, y); return true;
    case QEvent::MouseMove: picWhse_MouseMove(plat::MouseButtonBits(mouse->buttons()), shift, x, y); return true;
    case QEvent::MouseButtonRelease: picWhse_MouseUp(plat::MouseButtonBits(mouse->button()), shift, x, y); return true;
    default: return false;
  }
}

}  // namespace bym
