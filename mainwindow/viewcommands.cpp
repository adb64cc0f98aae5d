// The View, zoom, window and report commands: they act on the active project window's display
// or open a window over it.
#include "mainwindow/viewcommands.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <string>

#include "core/errorhandler.h"
#include "mainwindow/frmmain.h"
#include "platform/runtime/numbers.h"
#include "reports/frmstats.h"

namespace bym {

namespace {

constexpr double kZoomStep = 0.1;
constexpr double kLeastZoom = 0.1;
constexpr double kMostZoom = 10;

// The report window for `formType`; the co-ordinates and the bill first have the active
// project window post its segments. A report that cannot be shown ends without a message.
void ShowReport(frmMain& frame, const std::string& formType) {
  IgnoreErrors([&] {
    int32_t maxRows = 0;
    if (formType != "STATS") {
      ProjectWindowApi* active = frame.ActiveForm();
      if (!active) return;
      active->PostAreaInfo();
      maxRows = active->State().MaxRows;
    }
    ShowReportWindow(formType, maxRows);
  });
}

// Tiles the project windows that are not minimised over the working area, the active one first,
// as the platform's MDI frames tile them.
void Tile(QMdiArea& area, bool horizontally) {
  std::vector<QMdiSubWindow*> windows;
  for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::CreationOrder)) {
    if (sub->isVisible() && !sub->isMinimized()) windows.push_back(sub);
  }
  QMdiSubWindow* current = area.currentSubWindow();
  std::stable_partition(windows.begin(), windows.end(), [&](QMdiSubWindow* sub) { return sub == current; });
  const std::vector<QRect> places = TileRects(area.viewport()->rect(), static_cast<int>(windows.size()), horizontally);
  for (size_t k = 0; k < windows.size(); ++k) {
    if (windows[k]->isMaximized()) windows[k]->showNormal();
    windows[k]->setGeometry(places[k]);
  }
}

}  // namespace

float ZoomStep(float zoomFactor, bool zoomIn) {
  double zoom = static_cast<double>(zoomFactor) + (zoomIn ? kZoomStep : -kZoomStep);
  if (zoomIn && zoom > kMostZoom) zoom = kMostZoom;
  if (!zoomIn && zoom < kLeastZoom) zoom = kLeastZoom;
  return plat::CSng(zoom);
}

std::vector<QRect> TileRects(const QRect& area, int count, bool horizontally) {
  std::vector<QRect> rects;
  const int length = horizontally ? area.height() : area.width();
  for (int k = 0; k < count; ++k) {
    const int from = length * k / count;
    const int to = length * (k + 1) / count;
    if (horizontally) rects.emplace_back(area.left(), area.top() + from, area.width(), to - from);
    else rects.emplace_back(area.left() + from, area.top(), to - from, area.height());
  }
  return rects;
}

// ---- views and zoom --------------------------------------------------------------------------

void frmMain::mnuViewType_Click(int index) {
  ProjectWindowApi* active = ActiveForm();
  if (!active) return;
  // A view starts unzoomed from its top-left corner.
  IgnoreErrors([&] { active->State().ZoomFactor = 1; });
  IgnoreErrors([&] { active->State().GoHome = true; });
  IgnoreErrors([&] { active->RedrawProjectView(index + 1, false); });
}

void frmMain::mnuZoomSub_Click(int index) {
  ProjectWindowApi* active = ActiveForm();
  if (!active) return;
  IgnoreErrors([&] { active->State().ZoomFactor = static_cast<float>(index + 1); });
  IgnoreErrors([&] { active->State().GoHome = true; });
  IgnoreErrors([&] { active->RedrawProjectView(0, false); });
}

void frmMain::tbToolBar_ButtonMenuClick(const std::string& key, int position) {
  if (key != "ZoomIn") return;
  ProjectWindowApi* active = ActiveForm();
  if (!active) return;
  // The drop-down keeps the drawing's scroll position.
  active->State().ZoomFactor = static_cast<float>(position);
  active->RedrawProjectView(0, false);
}

void frmMain::ZoomButton_Click(int step) {
  ProjectWindowApi* active = ActiveForm();
  if (!active) return;
  active->State().ZoomFactor = ZoomStep(active->State().ZoomFactor, step > 0);
  active->RedrawProjectView(0, false);
}

void frmMain::mnuViewRefresh_Click() {
  ProjectWindowApi* active = ActiveForm();
  if (!active) return;
  active->State().RecalculateRequired = kRecalculate;
  active->RedrawProjectView(0, false);
}

// ---- window arrangement ----------------------------------------------------------------------

void frmMain::mnuWindowCascade_Click() { mdiArea->cascadeSubWindows(); }
void frmMain::mnuWindowTileHorizontal_Click() { Tile(*mdiArea, true); }
void frmMain::mnuWindowTileVertical_Click() { Tile(*mdiArea, false); }

// ---- reports and parameters ------------------------------------------------------------------

void frmMain::mnuViewStats_Click() { ShowReport(*this, "STATS"); }
void frmMain::mnuViewCoordinates_Click() { ShowReport(*this, "COORD"); }
void frmMain::mnuViewBOM_Click() { ShowReport(*this, "BOM"); }

void frmMain::mnuProjectParameters_Click() {
  IgnoreErrors([&] {
    ProjectWindowApi* active = ActiveForm();
    // Without a project a new one is made, which opens the parameters editor itself.
    if (!active) LoadNewProject("");
    else ShowProjectParameters(active->State().MDINumber);
  });
}

}  // namespace bym
