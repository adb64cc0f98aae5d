#include "mainwindow/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "core/programend.h"
#include "core/projectwindowapi.h"
#include "core/ui/toolbaricons.h"
#include "core/ui/wheelhook.h"
#include "mainwindow/menutable.h"
#include "output/frmplottersetup.h"
#include "parameters/frmprojectparameters.h"
#include "platform/closerequests.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/settings.h"
#include "platform/windowplacement.h"
#include "project/layoutengine.h"

namespace bym {
namespace {

constexpr const char* kSettings = "Settings";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The View options: checked when nothing is stored, and whether the mark is stored (under the
// item's caption).
struct ViewOptionInfo {
  ViewOption option;
  bool checkedByDefault;
  bool stored;
};

constexpr ViewOptionInfo kViewOptions[] = {
    {ViewOption::PalletOutlines, true, true}, {ViewOption::UnusedSpace, true, true},
    {ViewOption::Grid, false, true},          {ViewOption::Dimensions, true, true},
    {ViewOption::TitleBlock, true, true},     {ViewOption::RackSections, true, false},
    {ViewOption::BuildingColumns, true, true}, {ViewOption::CompanyLogo, false, true},
    {ViewOption::ThreeDMode, false, true},
};

const ViewOptionInfo& InfoOf(ViewOption option) {
  for (const ViewOptionInfo& info : kViewOptions) {
    if (info.option == option) return info;
  }
  return kViewOptions[0];
}

// The settings key of a View option: its item's caption.
const char* SettingOf(ViewOption option) { return MenuRowOf(option).caption; }

}  // namespace

// ---- load ------------------------------------------------------------------------------------

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmMain");
  setAttribute(Qt::WA_DeleteOnClose, false);
  mdiArea = new QMdiArea(this);
  mdiArea->setObjectName("mdiArea");
  mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea);
  connect(mdiArea, &QMdiArea::subWindowActivated, this, &frmMain::OnSubWindowActivated);
  setWindowIcon(ToolbarIcon("Pallet", style()));
  BuildMenus();
  BuildToolbar();
  BuildStatusBar();
  // A view printed from now on shows the print output set-up.
  RegisterPlotterSetup();
  Form_Load();
  // Abort at an unexpected error ends the program as File > Exit does, from here on: every way
  // of ending runs this window's closing (CloseProgram).
  SetOrderlyEnd([this] { return CloseProgram(); });
}

frmMain::~frmMain() {
  SetOrderlyEnd(nullptr);
  if (answeringCloseRequests_) plat::StopWatchingCloseRequests();
  if (MainWindow == this) MainWindow = nullptr;
}

// The menu bar and the Adjust pop-up, row by row from the menu table.
void frmMain::BuildMenus() {
  BuildMenuBar(*menuBar(), *this);

  mnuFile = Menu("mnuFile");
  mnuWindow = Menu("mnuWindow");
  mnuAdjust_ = Menu("mnuAdjust");
  mnuFileBar5 = MenuItem("mnuFileBar5");
  mnuViewToolbar = MenuItem("mnuViewToolbar");
  mnuViewStatusBar = MenuItem("mnuViewStatusBar");
  for (const ViewOptionInfo& info : kViewOptions) {
    QAction* item = MenuItem(MenuRowOf(info.option).name);
    switch (info.option) {
      case ViewOption::PalletOutlines: mnuViewPallets = item; break;
      case ViewOption::UnusedSpace: mnuViewUnusedSpace = item; break;
      case ViewOption::Grid: mnuViewGrid = item; break;
      case ViewOption::Dimensions: mnuViewDimensions = item; break;
      case ViewOption::TitleBlock: mnuViewTitleBlock = item; break;
      case ViewOption::RackSections: mnuViewRackSections = item; break;
      case ViewOption::BuildingColumns: mnuViewColumns = item; break;
      case ViewOption::CompanyLogo: mnuViewLogo = item; break;
      case ViewOption::ThreeDMode: mnu3Dmode = item; break;
    }
  }
  connect(mnuWindow, &QMenu::aboutToShow, this, &frmMain::FillWindowMenu);
  recentFiles_.Attach(this, mnuFile, MenuItem("mnuMRU", 0), mnuFileBar5, [this](int index) { mnuMRU_Click(index); });
}

// The toolbar, button by button from the toolbar table, then its two read-out boxes.
void frmMain::BuildToolbar() {
  tbToolBar = new QToolBar(this);
  tbToolBar->setObjectName("tbToolBar");
  tbToolBar->setMovable(false);
  tbToolBar->setFloatable(false);
  tbToolBar->toggleViewAction()->setVisible(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  addToolBar(Qt::TopToolBarArea, tbToolBar);

  BuildToolbarButtons(*tbToolBar, *this, Buttons);
  // The zoom-in button's drop-down list.
  auto* zoomInList = new QMenu(this);
  zoomInList->setObjectName("ZoomInList");
  for (int k = 1; k <= 5; ++k) {
    QAction* entry = zoomInList->addAction(QString::number(k * 100) + " %");
    connect(entry, &QAction::triggered, this, [this, k] { tbToolBar_ButtonMenuClick("ZoomIn", k); });
  }
  Buttons["ZoomIn"]->setMenu(zoomInList);
  if (auto* button = qobject_cast<QToolButton*>(tbToolBar->widgetForAction(Buttons["ZoomIn"]))) {
    button->setPopupMode(QToolButton::MenuButtonPopup);
  }

  // The read-out boxes, each on its placeholder of 1750 twips.
  const int placeholder = plat::Pixels(1750);
  auto readOut = [&](const char* name) {
    auto* box = new QLineEdit(tbToolBar);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFrame(false);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedWidth(placeholder);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    box->setPalette(palette);
    return box;
  };
  txtWhatIsIt = readOut("txtWhatIsIt");
  QAction* whatIsIt = tbToolBar->addWidget(txtWhatIsIt);
  whatIsIt->setObjectName("WhatIsIt");
  tbToolBar->addSeparator();
  txtCoordinates = readOut("txtCoordinates");
  QAction* coordinates = tbToolBar->addWidget(txtCoordinates);
  coordinates->setObjectName("Coordinates");
}

void frmMain::BuildStatusBar() {
  sbStatusBar = new QStatusBar(this);
  sbStatusBar->setObjectName("sbStatusBar");
  setStatusBar(sbStatusBar);
  const char* initial[] = {"Total Loads", "Rack Rows", "Loads High", "Unused Depth", "Unused Width", "Equipment Type"};
  for (int k = 0; k < 6; ++k) {
    auto* panel = new QLabel(QString::fromUtf8(initial[k]), sbStatusBar);
    panel->setObjectName(QString("Panel%1").arg(k + 1));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setMinimumWidth(100);
    panel->setTextFormat(Qt::PlainText);
    sbStatusBar->addWidget(panel, k == 5 ? 1 : 0);
    Panels[static_cast<size_t>(k)] = panel;
  }
}

void frmMain::Form_Load() {
  IgnoreErrors([&] { mnuAdjust_->menuAction()->setVisible(false); });
  IgnoreErrors([&] {
    const double left = plat::Val(plat::GetSetting(kSettings, "MainLeft", "0"));
    if (left == 0) {
      setWindowState(Qt::WindowMaximized);
      return;
    }
    const double top = plat::Val(plat::GetSetting(kSettings, "MainTop", "1000"));
    const double width = plat::Val(plat::GetSetting(kSettings, "MainWidth", "6500"));
    const double height = plat::Val(plat::GetSetting(kSettings, "MainHeight", "6500"));
    setGeometry(plat::Pixels(left), plat::Pixels(top), plat::Pixels(width), plat::Pixels(height));
  });
  // A place stored on a larger screen or at a smaller scale factor comes back inside this one.
  IgnoreErrors([&] { plat::KeepOnScreen(*this); });
  IgnoreErrors([&] { setWindowTitle(Q("Baymora Version " + GetVersionString())); });
  IgnoreErrors([&] {
    if (plat::GetSetting(kSettings, "Display Pallet Outlines", "").empty()) {
      plat::SaveSetting(kSettings, "Display Pallet Outlines", "-1");
      FirstRun = true;
    }
  });
  // The View check marks, each read on its own, so a stored value that cannot be read costs
  // only its own mark.
  const ViewOption order[] = {ViewOption::BuildingColumns, ViewOption::PalletOutlines, ViewOption::UnusedSpace,
                              ViewOption::Dimensions,      ViewOption::Grid,           ViewOption::TitleBlock};
  for (ViewOption option : order) {
    IgnoreErrors([&] {
      const ViewOptionInfo& info = InfoOf(option);
      ViewOptionItem(option)->setChecked(
          plat::SettingAsBool(plat::GetSetting(kSettings, SettingOf(option), ""), info.checkedByDefault));
    });
  }
  IgnoreErrors([&] { mnuViewToolbar->setChecked(plat::SettingAsBool(plat::GetSetting(kSettings, "&Toolbar", ""), true)); });
  IgnoreErrors([&] {
    mnuViewStatusBar->setChecked(plat::SettingAsBool(plat::GetSetting(kSettings, "Status &Bar", ""), true));
  });
  for (ViewOption option : {ViewOption::ThreeDMode, ViewOption::CompanyLogo}) {
    IgnoreErrors([&] {
      const ViewOptionInfo& info = InfoOf(option);
      ViewOptionItem(option)->setChecked(
          plat::SettingAsBool(plat::GetSetting(kSettings, SettingOf(option), ""), info.checkedByDefault));
    });
  }
  IgnoreErrors([&] {
    recentFiles_.RecentFileCount = -1;
    recentFiles_.LoadRecentFiles();
  });
  IgnoreErrors([&] {
    tbToolBar->setVisible(mnuViewToolbar->isChecked());
    sbStatusBar->setVisible(mnuViewStatusBar->isChecked());
  });
}

// ---- what other windows use ------------------------------------------------------------------

QAction* frmMain::MenuItem(std::string_view name, int index) const {
  for (QAction* action : findChildren<QAction*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())))) {
    const QVariant at = action->property("Index");
    if (index == -1 ? !at.isValid() : at.isValid() && at.toInt() == index) return action;
  }
  return nullptr;
}

QMenu* frmMain::Menu(std::string_view name) const {
  return findChild<QMenu*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

QAction* frmMain::ViewOptionItem(ViewOption option) const {
  switch (option) {
    case ViewOption::PalletOutlines: return mnuViewPallets;
    case ViewOption::UnusedSpace: return mnuViewUnusedSpace;
    case ViewOption::Grid: return mnuViewGrid;
    case ViewOption::Dimensions: return mnuViewDimensions;
    case ViewOption::TitleBlock: return mnuViewTitleBlock;
    case ViewOption::RackSections: return mnuViewRackSections;
    case ViewOption::BuildingColumns: return mnuViewColumns;
    case ViewOption::CompanyLogo: return mnuViewLogo;
    case ViewOption::ThreeDMode: return mnu3Dmode;
  }
  return nullptr;
}

bool frmMain::ViewOptionChecked(ViewOption option) const {
  const QAction* item = ViewOptionItem(option);
  return item && item->isChecked();
}

void frmMain::SetStatusPanel(int panel, const std::string& text) {
  if (panel >= 1 && panel <= 6) Panels[static_cast<size_t>(panel - 1)]->setText(Q(text));
}

// A read-out longer than its box shows its start ("Rack Row 11 (1.1"): a line edit scrolls to its
// cursor, which setText leaves at the end.
void frmMain::SetWhatIsIt(const std::string& text) {
  txtWhatIsIt->setText(Q(text));
  txtWhatIsIt->setCursorPosition(0);
}

void frmMain::SetCoordinates(const std::string& text) {
  txtCoordinates->setText(Q(text));
  txtCoordinates->setCursorPosition(0);
}

ProjectWindowApi* frmMain::ActiveForm() { return documents_.ActiveProjectWindow(); }

void frmMain::OnSubWindowActivated(QMdiSubWindow* sub) {
  // The frame reports no active child while another program has the focus, and the same child
  // again when the program gets it back. A project window is activated only as the focus moves
  // between the program's own windows: the one active before stays the active one meanwhile, and
  // runs neither its Deactivate nor its Activate, which would set the unit system again behind
  // a window that shows another one (the parameters editor after its unit switch).
  if (!sub && activeProject_ && !activeProject_->Closed() &&
      mdiArea->currentSubWindow() == activeProject_->parentWidget()) {
    return;
  }
  frmProject* window = sub ? qobject_cast<frmProject*>(sub->widget()) : nullptr;
  if (window == activeProject_) return;
  if (activeProject_ && !activeProject_->Closed()) activeProject_->Form_Deactivate();
  activeProject_ = window;
  if (window && !window->Closed()) window->Form_Activate();
}

void frmMain::FillWindowMenu() {
  for (QAction* a : mnuWindow->actions()) {
    if (a->property("WindowEntry").toBool()) {
      mnuWindow->removeAction(a);
      a->deleteLater();
    }
  }
  const std::vector<frmProject*> windows = documents_.ProjectWindows();
  if (windows.empty()) return;
  QAction* bar = mnuWindow->addSeparator();
  bar->setProperty("WindowEntry", true);
  const frmProject* active = documents_.ActiveProjectWindow();
  int number = 1;
  for (frmProject* window : windows) {
    QAction* entry = mnuWindow->addAction(QString("&%1 ").arg(number++) + window->windowTitle());
    entry->setProperty("WindowEntry", true);
    entry->setCheckable(true);
    entry->setChecked(window == active);
    connect(entry, &QAction::triggered, this, [this, window] {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) mdiArea->setActiveSubWindow(sub);
    });
  }
}

frmMain::Placement frmMain::CurrentPlacement() const {
  const QRect g = geometry();
  return {plat::Twips(g.left()), plat::Twips(g.top()), plat::Twips(g.width()), plat::Twips(g.height())};
}

// ---- activation ------------------------------------------------------------------------------

bool frmMain::event(QEvent* e) {
  // The window is activated again when the user comes back to it from another window of the
  // program (a modal window closing over it, which may have changed the active project), not
  // when the user comes back from another program.
  if (e->type() == QEvent::WindowDeactivate) {
    QWidget* next = QApplication::activeWindow();
    deactivatedToOwnWindow_ = next && next != this;
  } else if (e->type() == QEvent::WindowActivate && ActivatedOnce && deactivatedToOwnWindow_) {
    deactivatedToOwnWindow_ = false;
    // The program's window that had the wheel gave it up as it went; the project in front takes
    // it back, as it does when activated. Its activation itself has not changed.
    if (frmProject* window = activeProject_; window && !window->Closed()) HookMouseWheel(window, window);
    Form_Activate();
  }
  return QMainWindow::event(e);
}

void frmMain::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Without a window manager nobody activates the window; the first activation must still run.
  if (!ActivatedOnce) {
    QTimer::singleShot(0, this, [this] {
      if (!ActivatedOnce) Form_Activate();
    });
  }
}

void frmMain::Form_Activate() {
  if (ActivatedOnce) {
    IgnoreErrors([&] {
      frmProject* window = documents_.ActiveProjectWindow();
      if (!window) return;
      const ProjectRecord* record = ProjectSlot(window->State().MDINumber);
      if (!record || record->InUse == 0) return;
      window->State().RecalculateRequired = kRecalculate;
      window->RedrawProjectView(0, false);
    });
    return;
  }
  ActivatedOnce = true;
  if (FirstRun) {
    FirstRun = false;
    return;
  }
  if (FileName_.empty()) return;
  documents_.OpenCommandLineFile(FileName_);
  FileName_.clear();
}

// ---- closing ---------------------------------------------------------------------------------

void frmMain::mnuFileExit_Click() { close(); }

void frmMain::AnswerCloseRequests() {
  plat::WatchCloseRequests(
      [this] {
        mnuFileExit_Click();
        return !isVisible();
      },
      [this] {
        const std::vector<frmProject*> windows = ProjectWindows();
        return OutputBusy || std::any_of(windows.begin(), windows.end(), [](frmProject* w) { return w->State().IsBusy; });
      });
  answeringCloseRequests_ = true;
}

void frmMain::closeEvent(QCloseEvent* e) {
  // A closing asked for while the end asks its questions (the system's request, the close box) is
  // that end: it goes on, and the window stays until it has gone through.
  if (RunProgramEnd([this] { return CloseProgram(); })) e->accept();
  else e->ignore();
}

bool frmMain::CloseProgram() {
  if (!Form_QueryUnload()) return false;
  Form_Unload();
  return true;
}

void frmMain::Form_Unload() {
  IgnoreErrors([&] {
    if (isMinimized()) return;
    const Placement p = CurrentPlacement();
    plat::SaveSetting(kSettings, "MainLeft", std::to_string(std::llround(p.left)));
    plat::SaveSetting(kSettings, "MainTop", std::to_string(std::llround(p.top)));
    plat::SaveSetting(kSettings, "MainWidth", std::to_string(std::llround(p.width)));
    plat::SaveSetting(kSettings, "MainHeight", std::to_string(std::llround(p.height)));
  });
  // The parameters editor stays loaded between its uses and goes with the main window.
  IgnoreErrors([&] { UnloadParametersEditor(); });
  IgnoreErrors([&] { recentFiles_.SaveRecentFiles(); });
}

// ---- View options ----------------------------------------------------------------------------

void frmMain::ToggleViewOption(ViewOption option) {
  const ViewOptionInfo& info = InfoOf(option);
  QAction* item = ViewOptionItem(option);
  IgnoreErrors([&] { item->setChecked(!item->isChecked()); });
  if (info.stored) IgnoreErrors([&] {
    plat::SaveSetting(kSettings, SettingOf(option), item->isChecked() ? "True" : "False");
  });
  IgnoreErrors([&] {
    frmProject* window = documents_.ActiveProjectWindow();
    if (!window) return;
    if (option == ViewOption::BuildingColumns) window->State().RecalculateRequired = kRecalculate;
    window->RedrawProjectView(0, false);
  });
}

void frmMain::mnuViewToolbar_Click() {
  mnuViewToolbar->setChecked(!mnuViewToolbar->isChecked());
  plat::SaveSetting(kSettings, "&Toolbar", mnuViewToolbar->isChecked() ? "True" : "False");
  tbToolBar->setVisible(mnuViewToolbar->isChecked());
}

void frmMain::mnuViewStatusBar_Click() {
  mnuViewStatusBar->setChecked(!mnuViewStatusBar->isChecked());
  plat::SaveSetting(kSettings, "Status &Bar", mnuViewStatusBar->isChecked() ? "True" : "False");
  sbStatusBar->setVisible(mnuViewStatusBar->isChecked());
}

// ---- the toolbar -----------------------------------------------------------------------------

void frmMain::tbToolBar_ButtonClick(const std::string& key) {
  if (OutputBusy) return;
  StandardHandler handler("frmMain - tbToolBar_ButtonClick");
  handler.Step([&] {
    const ToolbarRow* row = FindToolbarRow(key);
    if (!row) return;
    // A button that needs an active project window does nothing without one, also where its
    // menu twin works without.
    if (row->needsProject && !documents_.ActiveProjectWindow()) return;
    row->command.Run(*this, row->argument);
  });
}

}  // namespace bym
