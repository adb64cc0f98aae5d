#include "views/frmproject.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>
#include <QScopeGuard>
#include <QTimer>

#include <cmath>
#include <optional>
#include <utility>

#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "platform/cursor.h"
#include "platform/dialogs.h"
#include "platform/drawing/screen.h"
#include "platform/keycodes.h"
#include "platform/runtime/events.h"
#include "project/layoutengine.h"
#include "project/projectfile.h"
#include "project/statusbar.h"
#include "views/drawing/projectview.h"

namespace bym {
namespace {

frmProject::ViewDrawer viewDrawer;

using plat::Twips;

// The bars' design range; every resize sets the working range.
constexpr int kScrollMin = -10;
constexpr int kScrollMax = 1000;

}  // namespace

// ---- frmProject ------------------------------------------------------------------------------

void frmProject::SetViewDrawer(ViewDrawer drawer) { viewDrawer = std::move(drawer); }

frmProject::frmProject(int32_t mdiNumber, const std::string& fileName, QWidget* parent) : QWidget(parent) {
  setObjectName("frmProject");
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setFocusPolicy(Qt::StrongFocus);
  if (MainWindow && MainWindow->Window()) setWindowIcon(MainWindow->Window()->windowIcon());

  state_.MDINumber = mdiNumber;
  state_.FileName = fileName;

  // The picture may be ten times the window's size each way: it keeps its drawing as shapes.
  picWhse = new plat::PictureBox(this, "picWhse", plat::PictureStorage::Shapes);
  picWhse->setFocusPolicy(Qt::NoFocus);
  picWhse->installEventFilter(this);
  // The read-out follows the pointer also with no button down.
  picWhse->setMouseTracking(true);
  picBackup = new plat::PictureBox(this, "picBackup", plat::PictureStorage::Shapes);
  picBackup->hide();
  drawing_ = std::make_unique<ProjectPicture>(Picture(), state_);

  HScroll1 = new QScrollBar(Qt::Horizontal, this);
  HScroll1->setObjectName("HScroll1");
  VScroll1 = new QScrollBar(Qt::Vertical, this);
  VScroll1->setObjectName("VScroll1");
  for (QScrollBar* bar : {HScroll1, VScroll1}) {
    bar->setRange(kScrollMin, 100);
    bar->setPageStep(5);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->hide();
  }
  // Change and Scroll of each bar do the same.
  connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
  connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });

  sizeRedraw_ = new QTimer(this);
  sizeRedraw_->setSingleShot(true);
  connect(sizeRedraw_, &QTimer::timeout, this, [this] { RedrawForSize(); });

  state_.ZoomFactor = 1;
  // An opened file gets its lists from LoadFile; a new project starts with empty ones.
  if (state_.FileName.empty()) state_.ResetCustomLists();
  resize(800, 600);
}

frmProject::~frmProject() {
  ReleaseMouseWheel(this);
}

std::string frmProject::Caption() const { return windowTitle().toStdString(); }

void frmProject::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

bool frmProject::CloseWindow() {
  // Asked from within its own closing: the program's end after an Abort in the save that its
  // question started. The toolkit takes a second close of a closing window as done without
  // asking anything, so the window's closing runs here itself; the first one then finds it
  // closed.
  if (closing_) {
    QCloseEvent event;
    closeEvent(&event);
    return closed_;
  }
  QWidget* frame = parentWidget() && qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  frame->close();
  return closed_;
}

float frmProject::ScaleWidth() const { return Twips(width()); }
float frmProject::ScaleHeight() const { return Twips(height()); }

// ---- project file ----------------------------------------------------------------------------

bool frmProject::LoadFile() {
  ProjectRecord* const record = ProjectSlot(state_.MDINumber);
  if (!record) return false;
  std::string caption = Caption();
  if (!bym::LoadFile(*record, state_, caption, "frmProject")) return false;
  SetCaption(caption);
  return true;
}

bool frmProject::SaveFile() { return SaveFileAs(state_.FileName); }

bool frmProject::SaveFileAs(const std::string& fileName) {
  ProjectRecord* const record = ProjectSlot(state_.MDINumber);
  return record && bym::SaveFileAs(*record, state_, fileName, "frmProject");
}

// ---- layout and status bar -------------------------------------------------------------------

void frmProject::Recalculate() {
  ProjectRecord* const record = ProjectSlot(state_.MDINumber);
  if (!record) return;
  RecalculateCallbacks callbacks;
  callbacks.ProcessEvents = [] { plat::DoEvents(); };
  callbacks.PostStatusBar = [this] { PostStatusBar(); };
  const bool columns = MainWindow && MainWindow->ViewOptionChecked(ViewOption::BuildingColumns);
  bym::Recalculate(*record, state_, columns, callbacks);
}

bool frmProject::AnotherProjectActive() const {
  const ProjectWindowApi* active = MainWindow ? MainWindow->ActiveForm() : nullptr;
  return active && active != static_cast<const ProjectWindowApi*>(this);
}

void frmProject::PostStatusBar() {
  // The status bar shows the active project; a window drawn behind it keeps its figures to itself.
  if (!MainWindow || AnotherProjectActive()) return;
  const ProjectRecord* record = ProjectSlot(state_.MDINumber);
  if (!record) return;
  const auto panels = StatusBarTexts(*record, EquipmentDescription);
  for (size_t k = 0; k < panels.size(); ++k) {
    if (panels[k]) MainWindow->SetStatusPanel(static_cast<int>(k) + 1, *panels[k]);
  }
}

void frmProject::PostAreaInfo() {
  AreaSegments = state_.SegmentTable;
  state_.MaxRows = state_.SegmentCount;
}

void frmProject::Form_Activate() {
  HookMouseWheel(this, this);
  // The read-outs spoke of the window active before, in its units.
  if (MainWindow) {
    MainWindow->SetCoordinates("");
    MainWindow->SetWhatIsIt("");
  }
  const ProjectRecord* slot = ProjectSlot(state_.MDINumber);
  if (!slot || slot->InUse == 0) return;
  const ProjectRecord& record = *slot;
  // The unit system first, so the lengths of the read-out are in this project's units.
  ActiveMetric = record.Metric != 0;
  PostStatusBar();
}

void frmProject::Form_Deactivate() { UnhookMouseWheel(); }

// ---- redraw ----------------------------------------------------------------------------------

void frmProject::RedrawProjectView(int32_t viewType, bool printit) {
  if (state_.IsBusy) return;
  // This redraw fits the drawing to the window's size as it is now.
  resized_ = false;
  StandardHandler handler("frmProject - RedrawProjectView");
  handler.Step([&] {
    state_.IsBusy = true;
    plat::SetScreenMousePointer(plat::MousePointer::Hourglass);
    plat::DoEvents();
  });
  handler.Step([&] {
    if (state_.GoHome) {
      Picture().SetLeft(1);
      Picture().SetTop(1);
      state_.GoHome = false;
    }
  });
  handler.Step([&] {
    if (viewType != 0) state_.CurrentView = viewType;
    else if (state_.CurrentView == 0) state_.CurrentView = 1;
  });
  handler.Step([&] {
    if (state_.ClearCustomValues) Recalculate();
  });
  handler.Step([&] {
    if (state_.RecalculateRequired != kResultsCurrent) Recalculate();
  });
  handler.Step([&] { Form_Resize(); });
  // A window drawn while another project is active (a window given a new size behind it) writes
  // its lengths in its own project's units, and leaves the active project's as they were.
  std::optional<UnitsOfTheProject> units;
  handler.Step([&] {
    const ProjectRecord* record = ProjectSlot(state_.MDINumber);
    if (AnotherProjectActive() && record) units.emplace(record->Metric != 0);
  });
  handler.Step([&] {
    if (state_.CurrentView >= 1 && state_.CurrentView <= 4) {
      if (viewDrawer) {
        viewDrawer(*this, state_.CurrentView, printit);
      } else if (ProjectRecord* record = ProjectSlot(state_.MDINumber)) {
        // The View menu's check marks as they are when the drawing starts.
        const ViewOptions options = MainWindow ? MainWindow->CheckedViewOptions() : ViewOptions();
        ProjectView view{*record, state_, *drawing_, options};
        DrawProjectView(view, state_.CurrentView, printit);
      }
    }
  });
  units.reset();
  // The pointer comes back however the drawing ended, also where a command given up at an Abort
  // runs no more steps.
  IgnoreErrors([] { plat::SetScreenMousePointer(plat::MousePointer::Default); });
  handler.Step([&] { plat::DoEvents(); });
  state_.IsBusy = false;
  // The window's size changed while it was drawn.
  if (resized_) AskRedrawForSize(0);
}

void frmProject::Form_Resize() {
  const float clientWidth = ScaleWidth();
  const float clientHeight = ScaleHeight();
  // Each step on its own: a failing one is skipped.
  IgnoreErrors([&] {
    const float zoom = state_.ZoomFactor;
    if (zoom > 1) {
      HScroll1->show();
      VScroll1->show();
      Picture().Resize(clientWidth * zoom, clientHeight * zoom);
    } else {
      HScroll1->hide();
      VScroll1->hide();
      Picture().Resize(clientWidth * 0.98f * zoom, clientHeight * 0.98f * zoom);
    }
  });
  IgnoreErrors([&] {
    if (PendingLeft != 0) {
      Picture().SetLeft(PendingLeft);
      PendingLeft = 0;
    }
    if (PendingTop != 0) {
      Picture().SetTop(PendingTop);
      PendingTop = 0;
    }
  });
  IgnoreErrors([&] {
    const int barHeight = HScroll1->sizeHint().height();
    const int barWidth = VScroll1->sizeHint().width();
    HScroll1->setGeometry(0, height() - barHeight, width(), barHeight);
    VScroll1->setGeometry(width() - barWidth, 0, barWidth, height() - barHeight);
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
      // Changing the range must not move the bar's value, nor the picture with it.
      const QSignalBlocker block(bar);
      bar->setMaximum(kScrollMax);
      bar->setSingleStep(kScrollMax / 100);
      bar->setPageStep(kScrollMax / 10);
      bar->raise();
    }
  });
}

void frmProject::resizeEvent(QResizeEvent* event) {
  Form_Resize();
  // A window given another size (arranged, maximised, restored, or shown anew when another one
  // closed) shows its drawing fitted to it. The redraw waits for the arranging to end, so one
  // redraw serves every size a window passes through on the way.
  if (state_.CurrentView != 0 && event->size() != event->oldSize()) {
    resized_ = true;
    AskRedrawForSize(0);
  }
}

void frmProject::AskRedrawForSize(int afterMilliseconds) {
  if (sizeRedraw_->isActive()) return;
  sizeRedraw_->start(afterMilliseconds);
}

void frmProject::RedrawForSize() {
  if (!resized_ || closed_) return;
  // Not into a redraw, a mouse action, a print or an export under way: asked again shortly
  // (a redraw under way asks again itself at its end).
  if (state_.IsBusy || OutputBusy) {
    AskRedrawForSize(100);
    return;
  }
  IgnoreErrors([&] { RedrawProjectView(0, false); });
}

QSize frmProject::sizeHint() const {
  // Cascaded windows take this size: two thirds of the work area each way, so that the drawing
  // of each is worth looking at.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    if (const QMdiArea* area = frame->mdiArea()) return area->viewport()->size() * 2 / 3;
  }
  return QWidget::sizeHint();
}

// ---- scrolling -------------------------------------------------------------------------------

bool frmProject::SetScrollValue(QScrollBar* bar, int value) {
  if (value < bar->minimum() || value > bar->maximum()) return false;
  bar->setValue(value);
  return true;
}

void frmProject::TrapScrollErrors(const std::function<void()>& body) {
  if (DeveloperMode) return body();
  IgnoreErrors(body);
}

void frmProject::HScroll1_Change() {
  TrapScrollErrors([&] {
    if (state_.IsBusy) return;
    Picture().SetLeft(-(static_cast<float>(HScroll1->value()) / HScroll1->maximum()) * Picture().Width());
  });
}

void frmProject::VScroll1_Change() {
  TrapScrollErrors([&] {
    if (state_.IsBusy) return;
    Picture().SetTop(-(static_cast<float>(VScroll1->value()) / VScroll1->maximum()) * Picture().Height());
  });
}

void frmProject::MouseWheel(int32_t&, int32_t& Rotation, int32_t&, int32_t&) {
  TrapScrollErrors([&] {
    const int step = VScroll1->singleStep();
    SetScrollValue(VScroll1, Rotation > 0 ? VScroll1->value() - step : VScroll1->value() + step);
  });
}

// ---- keys and mouse --------------------------------------------------------------------------

void frmProject::ShowProjectParameters() {
  if (MainWindow) MainWindow->ShowProjectParameters(state_.MDINumber);
}

bool frmProject::Form_KeyDown(int keyCode, int shift) {
  if (state_.IsBusy) return false;
  state_.IsBusy = true;
  bool consumed = false;
  const bool ctrl = shift & plat::CtrlMask;
  // Every error is ignored; the handler goes on with its next step.
  // The bar's change moves the picture, which it refuses while the window is busy; the key's
  // own step is not such a conflict, so the guard is lifted for it.
  auto scroll = [&](QScrollBar* bar, int delta) {
    state_.IsBusy = false;
    IgnoreErrors([&] { SetScrollValue(bar, bar->value() + delta); });
    state_.IsBusy = true;
    consumed = true;
  };
  switch (keyCode) {
    case plat::vk::F4:
      state_.IsBusy = false;
      IgnoreErrors([&] { ShowProjectParameters(); });
      break;
    case plat::vk::Home:
      IgnoreErrors([&] {
        Picture().SetLeft(0);
        Picture().SetTop(0);
      });
      state_.IsBusy = false;
      IgnoreErrors([&] { RedrawProjectView(state_.CurrentView, false); });
      break;
    case plat::vk::Subtract:
    case plat::vk::Add:
      if (!ctrl) break;
      IgnoreErrors([&] {
        const bool in = keyCode == plat::vk::Add;
        double zoom = static_cast<double>(state_.ZoomFactor) + (in ? 0.1 : -0.1);
        if (zoom < 0.1) zoom = 0.1;
        if (zoom > 10) zoom = 10;
        state_.ZoomFactor = static_cast<float>(zoom);
        PendingLeft = Picture().Left() * (in ? 1.1f : 0.9f);
        PendingTop = Picture().Top() * (in ? 1.1f : 0.9f);
      });
      state_.IsBusy = false;
      IgnoreErrors([&] { RedrawProjectView(state_.CurrentView, false); });
      break;
    case plat::vk::Left: scroll(HScroll1, -(ctrl ? HScroll1->pageStep() : HScroll1->singleStep())); break;
    case plat::vk::Right: scroll(HScroll1, ctrl ? HScroll1->pageStep() : HScroll1->singleStep()); break;
    case plat::vk::Up: scroll(VScroll1, -(ctrl ? VScroll1->pageStep() : VScroll1->singleStep())); break;
    case plat::vk::Down: scroll(VScroll1, ctrl ? VScroll1->pageStep() : VScroll1->singleStep()); break;
    case plat::vk::PageUp: scroll(VScroll1, -VScroll1->pageStep()); break;
    case plat::vk::PageDown: scroll(VScroll1, VScroll1->pageStep()); break;
    default: break;
  }
  state_.IsBusy = false;
  return consumed;
}

void frmProject::keyPressEvent(QKeyEvent* event) {
  const int code = plat::VirtualKeyFromQt(event->key(), event->modifiers());
  if (code != 0 && Form_KeyDown(code, plat::ShiftBitsFromQt(event->modifiers()))) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool frmProject::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picWhse && event->type() == QEvent::MouseButtonDblClick) {
    if (!state_.IsBusy && !OutputBusy) ShowProjectParameters();
    return true;
  }
  if (watched == picWhse && PictureMouseEvent(event)) return true;
  return QWidget::eventFilter(watched, event);
}

// A drawing zoomed far in is copied reduced to this many pixels (64 MB), not at full size: the
// clipboard keeps the copy, and a maximised window at the highest zoom would need more than a
// gigabyte for it.
constexpr int64_t kMostPixelsCopied = 16'000'000;

QImage frmProject::PictureImage() const { return picWhse->surface().ImageWithin(kMostPixelsCopied); }

// ---- closing ---------------------------------------------------------------------------------

void frmProject::closeEvent(QCloseEvent* event) {
  if (closed_) return event->accept();
  const bool wasClosing = std::exchange(closing_, true);
  const auto closingEnds = qScopeGuard([&] { closing_ = wasClosing; });
  if (state_.SaveChangesRequired) {
    const std::string caption = Caption();
    const int answer =
        plat::MsgBox("Do you want to save the changes you made to " + caption, plat::vbYesNoCancel, caption);
    if (answer == plat::vbCancel) return event->ignore();
    if (answer == plat::vbYes) {
      // File Save works on the active project window: make sure that is this one.
      if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (QMdiArea* area = frame->mdiArea()) area->setActiveSubWindow(frame);
      }
      if (MainWindow) MainWindow->mnuFileSave_Click();
      // Closed meanwhile by the program's end after an Abort in that save, which the user then
      // cancelled at another question: the window's answer there stands.
      if (closed_) return event->accept();
      // A save that was cancelled or failed keeps the window open: nothing is lost unasked.
      if (state_.SaveChangesRequired) return event->ignore();
    }
  }
  if (MainWindow) {
    MainWindow->SetCoordinates("");
    MainWindow->SetWhatIsIt("");
  }
  if (ProjectRecord* record = ProjectSlot(state_.MDINumber)) record->InUse = 0;
  ReleaseMouseWheel(this);
  closed_ = true;
  // Whatever closed it (File > Close, the close box, the program's end), an editor over it goes
  // with it rather than stay on show over another project.
  if (MainWindow) MainWindow->ProjectClosed(state_.MDINumber);
  event->accept();
}

}  // namespace bym
