#include "mainwindow/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "core/projectwindowapi.h"
#include "platform/runtime/shellfolders.h"
#include "core/toolsbinding.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/datetime.h"
#include "platform/dialogs.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/events.h"
#include "platform/runtime/settings.h"
#include "project/projectfile.h"
#include "project/record/builtindefaults.h"
#include "views/frmproject.h"

namespace bym {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSettings = "Settings";
constexpr const char* kMruFiles = "MRUFiles";
constexpr int kMaxRecentIndex = 3;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The View options: menu item name, caption (the settings key), shortcut, default, stored.
struct ViewOptionInfo {
  ViewOption option;
  const char* name;
  const char* caption;
  const char* shortcut;
  bool checkedByDefault;
  bool stored;
};

constexpr ViewOptionInfo kViewOptions[] = {
    {ViewOption::PalletOutlines, "mnuViewPallets", "Display Pallet Outlines", "F6", true, true},
    {ViewOption::UnusedSpace, "mnuViewUnusedSpace", "Display Unused Space In Red", "F7", true, true},
    {ViewOption::Grid, "mnuViewGrid", "Display Grid", "", false, true},
    {ViewOption::Dimensions, "mnuViewDimensions", "Display Dimensions", "F8", true, true},
    {ViewOption::TitleBlock, "mnuViewTitleBlock", "Display Title Block", "", true, true},
    {ViewOption::RackSections, "mnuViewRackSections", "Display Rack Sections", "", true, false},
    {ViewOption::BuildingColumns, "mnuViewColumns", "Display Building Columns", "", true, true},
    {ViewOption::CompanyLogo, "mnuViewLogo", "Display Company Logo", "", false, true},
    {ViewOption::ThreeDMode, "mnu3Dmode", "3D Mode", "", false, true},
};

const ViewOptionInfo& InfoOf(ViewOption option) {
  for (const ViewOptionInfo& info : kViewOptions) {
    if (info.option == option) return info;
  }
  return kViewOptions[0];
}

// Runs one step of a procedure that skips a failing step and goes on with the next.
void Skip(const std::function<void()>& body) {
  try {
    body();
  } catch (...) {
  }
}

// Runs a common dialog; false when the user cancelled it (error 32755), other errors go on.
bool ShowUnlessCancelled(const std::function<void()>& show) {
  try {
    show();
    return true;
  } catch (const plat::RuntimeError& e) {
    if (e.number() == plat::errCancelSelected) return false;
    throw;
  }
}

// The current folder, put back after a dialog that may have changed it.
class CurrentFolderKeeper {
public:
  CurrentFolderKeeper() {
    std::error_code ec;
    folder_ = fs::current_path(ec);
  }
  void Restore() {
    std::error_code ec;
    if (!folder_.empty() && fs::current_path(ec) != folder_) fs::current_path(folder_, ec);
  }

private:
  fs::path folder_;
};

void CreateFolderWhenMissing(const std::string& folder) {
  std::error_code ec;
  if (!fs::exists(folder, ec)) fs::create_directories(folder, ec);
}

// The tools library's test: a file or folder of that name exists.
bool Exists(const std::string& path) { return !path.empty() && EXIST(path) == -1; }

// The toolbar's pictures by key: small drawings, so no picture files need to ship.
QIcon ToolbarIcon(const QString& key, QStyle* style) {
  if (key == "New") return style->standardIcon(QStyle::SP_FileIcon);
  if (key == "Open") return style->standardIcon(QStyle::SP_DialogOpenButton);
  if (key == "Save") return style->standardIcon(QStyle::SP_DialogSaveButton);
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
  p.end();
  return QIcon(pixmap);
}

}  // namespace

// ---- helpers ---------------------------------------------------------------------------------

std::string DefaultProjectFolder() { return plat::JoinPath(plat::GetSpecialFolderPath(plat::Csidl::Personal), "Baymora"); }

bool IsProjectFile(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  PackedProjectRecord bytes{};
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return false;
  return UnpackRecord(bytes).InUse == -1;
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
  const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
  if (fs::exists(ca, ec) && fs::exists(cb, ec)) return fs::equivalent(ca, cb, ec);
  return ca == cb;
}

std::string CommandLineFileName(const std::string& fileName) {
  std::string name = fileName;
  if (!name.empty() && name.front() == '"') name.front() = ' ';
  if (!name.empty() && name.back() == '"') name.back() = ' ';
  return plat::Trim(name);
}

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
  Form_Load();
}

frmMain::~frmMain() {
  if (MainWindow == this) MainWindow = nullptr;
}

void frmMain::BuildMenus() {
  QMenuBar* bar = menuBar();
  auto item = [this](QMenu* menu, const char* name, const char* caption, const char* shortcut = "") {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    if (*shortcut) action->setShortcut(QKeySequence(QString::fromUtf8(shortcut)));
    return action;
  };
  auto separator = [](QMenu* menu, const char* name) {
    QAction* action = menu->addSeparator();
    action->setObjectName(name);
    return action;
  };
  auto indexed = [](QAction* action, int index) {
    action->setProperty("Index", index);
    return action;
  };
  auto menu = [bar](const char* name, const char* caption) {
    QMenu* m = bar->addMenu(QString::fromUtf8(caption));
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
  };

  mnuFile = menu("mnuFile", "&File");
  mnuFileNew = item(mnuFile, "mnuFileNew", "&New", "Ctrl+N");
  mnuFileOpen = item(mnuFile, "mnuFileOpen", "&Open...", "Ctrl+O");
  mnuFileClose = item(mnuFile, "mnuFileClose", "&Close");
  mnuFileBar0 = separator(mnuFile, "mnuFileBar0");
  mnuFileSave = item(mnuFile, "mnuFileSave", "&Save");
  mnuFileSaveAs = item(mnuFile, "mnuFileSaveAs", "Save &As...");
  mnuExport = mnuFile->addMenu("Export");
  mnuExport->setObjectName("mnuExport");
  mnuExport->menuAction()->setObjectName("mnuExport");
  mnuExportSub.push_back(indexed(item(mnuExport, "mnuExportSub", "Export to Autocad® (R11,R12) DXF Format File"), 0));
  mnuExportSub.push_back(indexed(item(mnuExport, "mnuExportSub", "ExportTo Adobe®  PDF Format File"), 1));
  mnuFileBar1 = separator(mnuFile, "mnuFileBar1");
  mnuFilePrint = item(mnuFile, "mnuFilePrint", "&Print...");
  mnuFileBar3 = separator(mnuFile, "mnuFileBar3");
  mnuMRU.push_back(indexed(item(mnuFile, "mnuMRU", "Most Recent Files"), 0));
  mnuMRU[0]->setVisible(false);
  mnuMRU[0]->setProperty("Caption", "Most Recent Files");
  mnuFileBar5 = separator(mnuFile, "mnuFileBar5");
  mnuFileBar5->setVisible(false);
  mnuFileExit = item(mnuFile, "mnuFileExit", "E&xit");

  mnuEdit = menu("mnuEdit", "&Edit");
  mnuEditCopy = item(mnuEdit, "mnuEditCopy", "&Copy", "Ctrl+C");
  mnueditDash0 = separator(mnuEdit, "mnueditDash0");
  mnuProjectParameters = item(mnuEdit, "mnuProjectParameters", "Project Parameters", "F4");

  mnuView = menu("mnuView", "&View");
  mnuViewToolbar = item(mnuView, "mnuViewToolbar", "&Toolbar");
  mnuViewStatusBar = item(mnuView, "mnuViewStatusBar", "Status &Bar");
  mnu3Dmode = item(mnuView, "mnu3Dmode", "3D Mode");
  separator(mnuView, "mnuViewBar0");
  mnuViewPallets = item(mnuView, "mnuViewPallets", "Display Pallet Outlines", "F6");
  mnuViewUnusedSpace = item(mnuView, "mnuViewUnusedSpace", "Display Unused Space In Red", "F7");
  mnuViewGrid = item(mnuView, "mnuViewGrid", "Display Grid");
  mnuViewDimensions = item(mnuView, "mnuViewDimensions", "Display Dimensions", "F8");
  mnuViewTitleBlock = item(mnuView, "mnuViewTitleBlock", "Display Title Block");
  mnuViewRackSections = item(mnuView, "mnuViewRackSections", "Display Rack Sections");
  mnuViewColumns = item(mnuView, "mnuViewColumns", "Display Building Columns");
  mnuViewLogo = item(mnuView, "mnuViewLogo", "Display Company Logo");
  separator(mnuView, "mnuViewbar1");
  mnuViewRefresh = item(mnuView, "mnuViewRefresh", "&Refresh", "F5");
  mnuViewStats = item(mnuView, "mnuViewStats", "View &Statistics");
  mnuViewCoordinates = item(mnuView, "mnuViewCoordinates", "View Coordinates");
  mnuViewBOM = item(mnuView, "mnuViewBOM", "Bill Of Materials");
  separator(mnuView, "mnuViewbar2");
  mnuViewType.push_back(indexed(item(mnuView, "mnuViewType", "Racking Plan View", "F9"), 0));
  mnuViewType.push_back(indexed(item(mnuView, "mnuViewType", "Racking Front View", "F11"), 1));
  mnuViewType.push_back(indexed(item(mnuView, "mnuViewType", "Racking End View", "F12"), 2));
  mnuViewType.push_back(indexed(item(mnuView, "mnuViewType", "Racking Section View"), 3));
  separator(mnuView, "mnuViewBar3");
  mnuZoom = mnuView->addMenu("Zoom Ctrl(+ or -)");
  mnuZoom->setObjectName("mnuZoom");
  mnuZoom->menuAction()->setObjectName("mnuZoom");
  const char* zooms[] = {"No Zoom", "200% Zoom", "300% Zoom", "400% Zoom", "500% Zoom"};
  for (int k = 0; k < 5; ++k) mnuZoomSub.push_back(indexed(item(mnuZoom, "mnuZoomSub", zooms[k]), k));
  for (QAction* a : {mnuViewToolbar, mnuViewStatusBar, mnu3Dmode, mnuViewPallets, mnuViewUnusedSpace, mnuViewGrid,
                     mnuViewDimensions, mnuViewTitleBlock, mnuViewRackSections, mnuViewColumns, mnuViewLogo}) {
    a->setCheckable(true);
  }
  mnuViewRackSections->setChecked(true);
  mnuViewColumns->setChecked(true);

  mnuTools = menu("mnuTools", "&Tools");
  mnuToolsSub.push_back(indexed(item(mnuTools, "mnuToolsSub", "Clear All Custom Aisle and Flue Widths"), 0));
  mnuToolsSub.push_back(indexed(item(mnuTools, "mnuToolsSub", "Toggle first segment as Rack or Ailse", "F2"), 1));
  mnuToolsSub.push_back(indexed(item(mnuTools, "mnuToolsSub", "Rotate area 90 degrees", "F3"), 2));
  mnuToolsSub.push_back(indexed(separator(mnuTools, "mnuToolsSub"), 3));
  mnuToolsSub.push_back(indexed(item(mnuTools, "mnuToolsSub", "Customize"), 4));

  mnuWindow = menu("mnuWindow", "&Window");
  mnuWindowCascade = item(mnuWindow, "mnuWindowCascade", "&Cascade");
  mnuWindowTileHorizontal = item(mnuWindow, "mnuWindowTileHorizontal", "Tile &Horizontal");
  mnuWindowTileVertical = item(mnuWindow, "mnuWindowTileVertical", "Tile &Vertical");
  connect(mnuWindow, &QMenu::aboutToShow, this, &frmMain::FillWindowMenu);

  mnuHelp = menu("mnuHelp", "&Help");
  mnuHelpContents.push_back(indexed(item(mnuHelp, "mnuHelpContents", "&Contents", "F1"), 0));
  mnuHelpContents.push_back(indexed(item(mnuHelp, "mnuHelpContents", "Glossary"), 1));
  mnuHelpContents.push_back(indexed(item(mnuHelp, "mnuHelpContents", "Display Welcome"), 2));
  mnuHelpContents.push_back(indexed(item(mnuHelp, "mnuHelpContents", "Send Us Feedback"), 3));
  separator(mnuHelp, "mnuHelpBar0");
  mnuHelpAbout = item(mnuHelp, "mnuHelpAbout", "&About ");

  mnuAdjust_ = menu("mnuAdjust", "Adjust Aisles");
  mnuAdjustSub.push_back(indexed(item(mnuAdjust_, "mnuAdjustSub", "Aisle 1"), 0));

  // The commands.
  connect(mnuFileNew, &QAction::triggered, this, [this] { mnuFileNew_Click(); });
  connect(mnuFileOpen, &QAction::triggered, this, [this] { mnuFileOpen_Click(); });
  connect(mnuFileClose, &QAction::triggered, this, [this] { mnuFileClose_Click(); });
  connect(mnuFileSave, &QAction::triggered, this, [this] { mnuFileSave_Click(); });
  connect(mnuFileSaveAs, &QAction::triggered, this, [this] { mnuFileSaveAs_Click(); });
  connect(mnuFilePrint, &QAction::triggered, this, [this] { mnuFilePrint_Click(); });
  connect(mnuFileExit, &QAction::triggered, this, [this] { mnuFileExit_Click(); });
  for (QAction* a : mnuExportSub) {
    connect(a, &QAction::triggered, this, [this, a] { mnuExportSub_Click(a->property("Index").toInt()); });
  }
  connect(mnuEditCopy, &QAction::triggered, this, [this] { mnuEditCopy_Click(); });
  connect(mnuProjectParameters, &QAction::triggered, this, [this] { mnuProjectParameters_Click(); });
  // A checkable item has inverted its mark when `triggered` comes; the toggles invert it
  // themselves, as the original's do, so the item's own inversion is taken back first.
  connect(mnuViewToolbar, &QAction::triggered, this, [this] {
    mnuViewToolbar->setChecked(!mnuViewToolbar->isChecked());
    mnuViewToolbar_Click();
  });
  connect(mnuViewStatusBar, &QAction::triggered, this, [this] {
    mnuViewStatusBar->setChecked(!mnuViewStatusBar->isChecked());
    mnuViewStatusBar_Click();
  });
  for (const ViewOptionInfo& info : kViewOptions) {
    QAction* a = ViewOptionItem(info.option);
    const ViewOption option = info.option;
    connect(a, &QAction::triggered, this, [this, a, option] {
      a->setChecked(!a->isChecked());
      ToggleViewOption(option);
    });
  }
  connect(mnuViewRefresh, &QAction::triggered, this, [this] { mnuViewRefresh_Click(); });
  connect(mnuViewStats, &QAction::triggered, this, [this] { mnuViewStats_Click(); });
  connect(mnuViewCoordinates, &QAction::triggered, this, [this] { mnuViewCoordinates_Click(); });
  connect(mnuViewBOM, &QAction::triggered, this, [this] { mnuViewBOM_Click(); });
  for (QAction* a : mnuViewType) {
    connect(a, &QAction::triggered, this, [this, a] { mnuViewType_Click(a->property("Index").toInt()); });
  }
  for (QAction* a : mnuZoomSub) {
    connect(a, &QAction::triggered, this, [this, a] { mnuZoomSub_Click(a->property("Index").toInt()); });
  }
  for (QAction* a : mnuToolsSub) {
    connect(a, &QAction::triggered, this, [this, a] { mnuToolsSub_Click(a->property("Index").toInt()); });
  }
  connect(mnuWindowCascade, &QAction::triggered, this, [this] { mnuWindowArrange_Click(0); });
  connect(mnuWindowTileHorizontal, &QAction::triggered, this, [this] { mnuWindowArrange_Click(1); });
  connect(mnuWindowTileVertical, &QAction::triggered, this, [this] { mnuWindowArrange_Click(2); });
  for (QAction* a : mnuHelpContents) {
    connect(a, &QAction::triggered, this, [this, a] { mnuHelpContents_Click(a->property("Index").toInt()); });
  }
  connect(mnuHelpAbout, &QAction::triggered, this, [this] { mnuHelpAbout_Click(); });
  connect(mnuAdjust_, &QMenu::triggered, this, [this](QAction* a) {
    if (a->property("Index").isValid()) mnuAdjustSub_Click(a->property("Index").toInt());
  });
  connect(mnuMRU[0], &QAction::triggered, this, [this] { mnuMRU_Click(0); });
}

void frmMain::BuildToolbar() {
  tbToolBar = new QToolBar(this);
  tbToolBar->setObjectName("tbToolBar");
  tbToolBar->setMovable(false);
  tbToolBar->setFloatable(false);
  tbToolBar->toggleViewAction()->setVisible(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  addToolBar(Qt::TopToolBarArea, tbToolBar);

  struct Button {
    const char* key;
    const char* picture;
    const char* tooltip;
  };
  const Button buttons[] = {
      {"New", "New", "Start a new project  "},
      {"Open", "Open", "Open an existing project"},
      {"Save", "Save", "Save your project"},
      {"Print", "Print", "Print"},
      {nullptr, nullptr, nullptr},
      {"Project", "Project", "Edit the project parameters"},
      {"Rack-Aisle", "Rack-Aisle", "Start the area with a Rack or Aisle"},
      {"Rotate", "Rotate", "Rotate the racking 90 degrees"},
      {"Reset", "Reset", "Reset the customized aisles and flues"},
      {nullptr, nullptr, nullptr},
      {"ZoomIn", "ZoomIn", "Zoom In"},
      {"ZoomOut", "ZoomOut", "Zoom Out"},
      {nullptr, nullptr, nullptr},
      {"Pallet", "Pallet", "Display or hide the load outlines"},
      {"UnusedSpace", "UnusedSpace", "Display or hide the unused areas"},
      {"Ruler", "Ruler", "Display or hide the dimensions"},
      {"GridLines", "GridLines", "Display or hide the gridlines"},
      {"TitleBlock", "Title", "Display or hide the Title Block"},
      {nullptr, nullptr, nullptr},
      {"Notes", "Notes", "Display project statistics"},
      {"PlanView", "PlanView", "Display Plan View"},
      {"FrontView", "FrontView", "Display Front View"},
      {"EndView", "EndView", "Display End View"},
      {"SectionView", "SectionView", "Display Section View"},
      {nullptr, nullptr, nullptr},
  };
  for (const Button& b : buttons) {
    if (!b.key) {
      tbToolBar->addSeparator();
      continue;
    }
    QAction* action = tbToolBar->addAction(ToolbarIcon(b.picture, style()), QString());
    action->setObjectName(b.key);
    action->setProperty("Key", b.key);
    action->setProperty("PictureKey", b.picture);
    action->setToolTip(QString::fromUtf8(b.tooltip));
    Buttons[b.key] = action;
    const std::string key = b.key;
    connect(action, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
  }
  // The zoom-in button's drop-down list.
  mnuZoomInList_ = new QMenu(this);
  mnuZoomInList_->setObjectName("ZoomInList");
  for (int k = 1; k <= 5; ++k) {
    QAction* entry = mnuZoomInList_->addAction(QString::number(k * 100) + " %");
    connect(entry, &QAction::triggered, this, [this, k] { tbToolBar_ButtonMenuClick("ZoomIn", k); });
  }
  Buttons["ZoomIn"]->setMenu(mnuZoomInList_);
  if (auto* button = qobject_cast<QToolButton*>(tbToolBar->widgetForAction(Buttons["ZoomIn"]))) {
    button->setPopupMode(QToolButton::MenuButtonPopup);
  }

  // The read-out boxes, each on its placeholder of 1750 twips.
  const int placeholder = static_cast<int>(std::lround(1750 / plat::TwipsPerPixel()));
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
  Skip([&] { mnuAdjust_->menuAction()->setVisible(false); });
  Skip([&] {
    const double left = plat::Val(plat::GetSetting(kSettings, "MainLeft", "0"));
    if (left == 0) {
      setWindowState(Qt::WindowMaximized);
      return;
    }
    const double top = plat::Val(plat::GetSetting(kSettings, "MainTop", "1000"));
    const double width = plat::Val(plat::GetSetting(kSettings, "MainWidth", "6500"));
    const double height = plat::Val(plat::GetSetting(kSettings, "MainHeight", "6500"));
    const double tpp = plat::TwipsPerPixel();
    setGeometry(static_cast<int>(std::lround(left / tpp)), static_cast<int>(std::lround(top / tpp)),
                static_cast<int>(std::lround(width / tpp)), static_cast<int>(std::lround(height / tpp)));
  });
  Skip([&] { setWindowTitle(Q("Baymora Version " + GetVersionString())); });
  Skip([&] {
    if (plat::GetSetting(kSettings, "Display Pallet Outlines", "").empty()) {
      plat::SaveSetting(kSettings, "Display Pallet Outlines", "-1");
      FirstRun = true;
    }
  });
  // The View check marks, in the order the original reads them.
  const ViewOption order[] = {ViewOption::BuildingColumns, ViewOption::PalletOutlines, ViewOption::UnusedSpace,
                              ViewOption::Dimensions,      ViewOption::Grid,           ViewOption::TitleBlock};
  for (ViewOption option : order) {
    Skip([&] {
      const ViewOptionInfo& info = InfoOf(option);
      ViewOptionItem(option)->setChecked(
          plat::SettingAsBool(plat::GetSetting(kSettings, info.caption, ""), info.checkedByDefault));
    });
  }
  Skip([&] { mnuViewToolbar->setChecked(plat::SettingAsBool(plat::GetSetting(kSettings, "&Toolbar", ""), true)); });
  Skip([&] { mnuViewStatusBar->setChecked(plat::SettingAsBool(plat::GetSetting(kSettings, "Status &Bar", ""), true)); });
  for (ViewOption option : {ViewOption::ThreeDMode, ViewOption::CompanyLogo}) {
    Skip([&] {
      const ViewOptionInfo& info = InfoOf(option);
      ViewOptionItem(option)->setChecked(
          plat::SettingAsBool(plat::GetSetting(kSettings, info.caption, ""), info.checkedByDefault));
    });
  }
  Skip([&] {
    RecentFileCount = -1;
    LoadRecentFiles();
  });
  Skip([&] {
    tbToolBar->setVisible(mnuViewToolbar->isChecked());
    sbStatusBar->setVisible(mnuViewStatusBar->isChecked());
  });
}

// ---- what other windows use ------------------------------------------------------------------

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

void frmMain::SetWhatIsIt(const std::string& text) { txtWhatIsIt->setText(Q(text)); }

void frmMain::SetCoordinates(const std::string& text) { txtCoordinates->setText(Q(text)); }

std::vector<frmProject*> frmMain::ProjectWindows() const {
  std::vector<frmProject*> windows;
  for (QMdiSubWindow* sub : mdiArea->subWindowList(QMdiArea::CreationOrder)) {
    auto* window = qobject_cast<frmProject*>(sub->widget());
    if (window && !window->Closed()) windows.push_back(window);
  }
  return windows;
}

frmProject* frmMain::ActiveProjectWindow() const {
  if (QMdiSubWindow* sub = mdiArea->currentSubWindow()) {
    auto* window = qobject_cast<frmProject*>(sub->widget());
    if (window && !window->Closed()) return window;
  }
  // As in any MDI frame, another child is the active one while children are left.
  const std::vector<frmProject*> windows = ProjectWindows();
  if (windows.empty()) return nullptr;
  frmProject* next = windows.back();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(next->parentWidget())) mdiArea->setActiveSubWindow(sub);
  return next;
}

ProjectWindowApi* frmMain::ActiveForm() { return ActiveProjectWindow(); }

void frmMain::OnSubWindowActivated(QMdiSubWindow* sub) {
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
  const std::vector<frmProject*> windows = ProjectWindows();
  if (windows.empty()) return;
  QAction* bar = mnuWindow->addSeparator();
  bar->setProperty("WindowEntry", true);
  const frmProject* active = ActiveProjectWindow();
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
  const double tpp = plat::TwipsPerPixel();
  const QRect g = geometry();
  return {g.left() * tpp, g.top() * tpp, g.width() * tpp, g.height() * tpp};
}

// ---- activation ------------------------------------------------------------------------------

bool frmMain::event(QEvent* e) {
  // The original's activation comes when the user returns from another window of the program
  // (a modal window closing over this one), not when the program comes back from another one.
  if (e->type() == QEvent::WindowDeactivate) {
    QWidget* next = QApplication::activeWindow();
    deactivatedToOwnWindow_ = next && next != this;
  } else if (e->type() == QEvent::WindowActivate && ActivatedOnce && deactivatedToOwnWindow_) {
    deactivatedToOwnWindow_ = false;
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
    Skip([&] {
      frmProject* window = ActiveProjectWindow();
      if (!window) return;
      const int32_t slot = window->State().MDINumber;
      if (slot <= 0 || static_cast<size_t>(slot) >= ProjectRecords.size()) return;
      if (ProjectRecords[static_cast<size_t>(slot)].InUse == 0) return;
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
  OpenCommandLineFile();
  FileName_.clear();
}

void frmMain::OpenCommandLineFile() {
  const std::string name = CommandLineFileName(FileName_);
  if (name.empty()) return;
  if (!Exists(name)) {
    plat::MsgBox("File does not exist " + name, plat::vbOKOnly);
    return;
  }
  if (IsProjectFile(name)) {
    LoadNewProject(name);
    AddRecentFile(name);
  } else {
    plat::MsgBox("This is not a valid Baymora File", plat::vbOKOnly);
  }
}

// ---- closing ---------------------------------------------------------------------------------

void frmMain::closeEvent(QCloseEvent* e) {
  if (!Form_QueryUnload()) {
    e->ignore();
    return;
  }
  Form_Unload();
  e->accept();
}

bool frmMain::Form_QueryUnload() {
  while (frmProject* window = ActiveProjectWindow()) {
    ProjectWindowState& state = window->State();
    if (state.SaveChangesRequired) {
      const std::string caption = window->Caption();
      const int answer =
          plat::MsgBox("Do you want to save the changes you made to " + caption, plat::vbYesNoCancel, caption);
      if (answer == plat::vbCancel) return false;
      if (answer == plat::vbYes) mnuFileSave_Click();
      else state.SaveChangesRequired = false;
    }
    // The window's own closing asks again while the save was cancelled or failed; when it is
    // kept open there, the loop asks about it once more.
    if (!window->CloseWindow() && !state.SaveChangesRequired) return false;
  }
  return true;
}

void frmMain::Form_Unload() {
  Skip([&] {
    if (isMinimized()) return;
    const Placement p = CurrentPlacement();
    plat::SaveSetting(kSettings, "MainLeft", std::to_string(std::llround(p.left)));
    plat::SaveSetting(kSettings, "MainTop", std::to_string(std::llround(p.top)));
    plat::SaveSetting(kSettings, "MainWidth", std::to_string(std::llround(p.width)));
    plat::SaveSetting(kSettings, "MainHeight", std::to_string(std::llround(p.height)));
  });
  // The parameters editor stays loaded between its uses and goes with the main window.
  Skip([&] { SaveRecentFiles(); });
}

// ---- View options ----------------------------------------------------------------------------

void frmMain::ToggleViewOption(ViewOption option) {
  const ViewOptionInfo& info = InfoOf(option);
  QAction* item = ViewOptionItem(option);
  Skip([&] { item->setChecked(!item->isChecked()); });
  if (info.stored) Skip([&] { plat::SaveSetting(kSettings, info.caption, item->isChecked() ? "True" : "False"); });
  Skip([&] {
    frmProject* window = ActiveProjectWindow();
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

// ---- project documents -----------------------------------------------------------------------

std::string frmMain::ProjectFolderSetting(bool storeWhenEmpty) {
  const std::string fallback = DefaultProjectFolder();
  CreateFolderWhenMissing(fallback);
  if (!storeWhenEmpty) return plat::GetSetting(kSettings, "Project File Path", fallback);
  std::string folder = plat::GetSetting(kSettings, "Project File Path", "");
  if (folder.empty()) {
    plat::SaveSetting(kSettings, "Project File Path", fallback);
    folder = fallback;
  }
  return folder;
}

void frmMain::LoadNewProject(const std::string& path) {
  StandardHandler handler("frmMain - LoadNewProject");
  // A file already shown in a window is refused, whatever its window's caption says now.
  if (!path.empty()) {
    for (frmProject* open : ProjectWindows()) {
      if (SameFile(open->State().FileName, path)) {
        plat::MsgBox("This project file is already open.", plat::vbOKOnly);
        return;
      }
    }
  }
  int32_t n = 0;
  if (!handler.Step([&] {
        n = static_cast<int32_t>(ProjectRecords.size());
        ProjectRecords.emplace_back();
      })) {
    return;
  }
  const bool maximized = ActiveProjectWindow() == nullptr;
  auto* window = new frmProject(n, path);
  auto show = [&] {
    QMdiSubWindow* sub = mdiArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(windowIcon());
    if (maximized) sub->showMaximized();
    else sub->showNormal();
    mdiArea->setActiveSubWindow(sub);
    // The activation may not have reached the window when the frame is not active.
    if (activeProject_ != window) OnSubWindowActivated(sub);
  };
  if (path.empty()) {
    handler.Step([&] {
      window->SetCaption("Project " + std::to_string(n));
      show();
    });
    handler.Step([&] { ProjectRecords[static_cast<size_t>(n)].InUse = 0; });
    handler.Step([&] { LoadRecordDefaults(false); });
    handler.Step([&] { window->State().SaveChangesRequired = true; });
    handler.Step([&] { ShowProjectParameters(n); });
    return;
  }
  bool loaded = false;
  handler.Step([&] { loaded = window->LoadFile(); });
  if (!loaded) {
    // A refused file opens no window; its slot stays unused.
    ProjectRecords[static_cast<size_t>(n)].InUse = 0;
    delete window;
    return;
  }
  handler.Step([&] {
    window->SetCaption(window->State().FileName);
    show();
  });
  handler.Step([&] {
    window->State().ZoomFactor = 1;
    window->State().RecalculateRequired = kRecalculate;
    window->RedrawProjectView(0, false);
  });
}

void frmMain::LoadRecordDefaults(bool builtInOnly) {
  StandardHandler handler("frmMain - LoadRecordDefaults");
  frmProject* window = ActiveProjectWindow();
  if (!window) return;
  const int32_t slot = window->State().MDINumber;
  if (slot <= 0 || static_cast<size_t>(slot) >= ProjectRecords.size()) return;
  ProjectRecord& record = ProjectRecords[static_cast<size_t>(slot)];
  const std::string path = plat::JoinPath(plat::ProgramFolder(), "Defaults.BYM");
  if (!builtInOnly && Exists(path)) {
    bool read = false;
    std::string problem;
    handler.Step([&] {
      std::ifstream in(path, std::ios::binary);
      if (!in) plat::Raise(plat::errPathFileAccess);
      PackedProjectRecord bytes{};
      in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      const std::span<const uint8_t> got(bytes.data(), static_cast<size_t>(in.gcount()));
      problem = ProjectFileProblem(got);
      if (!problem.empty()) return;
      record = UnpackRecord(got);
      read = true;
    });
    if (read) return;
    // Defaults that cannot make a project (a short or damaged file) are not copied; the new
    // project starts from the built-in defaults instead.
    if (!problem.empty()) {
      plat::MsgBox("The defaults file \"" + path + "\" cannot be used:\r" + problem + ".\rThe built-in defaults are used.",
                   plat::vbOKOnly | plat::vbExclamation);
    }
  }
  handler.Step([&] { ApplyBuiltInDefaultFields(record); });
  handler.Step([&] {
    const ProgramVersion v = GetProgramVersion();
    record.VersionMajor = v.major;
    record.VersionMinor = v.minor;
    record.VersionRevision = v.revision;
  });
  handler.Step([&] {
    std::string user = plat::GetSetting(kSettings, "User Name", "");
    user.resize(PackedRecord::UserNameWidth, ' ');
    record.UserName = user;
  });
  handler.Step([&] {
    std::string name = plat::Trim(window->Caption());
    name.resize(PackedRecord::ProjectNameWidth, ' ');
    record.ProjectName = name;
  });
  handler.Step([&] {
    // The size the screen renders "Arial" 8 pt at, which need not be exactly 8.
    QFont font(QString::fromStdString(record.DimensionFontName));
    font.setPointSizeF(8);
    record.DimensionFontSize = static_cast<float>(QFontInfo(font).pointSizeF());
    record.TitleFontName = record.DimensionFontName;
    record.TitleFontSize = record.DimensionFontSize;
  });
  // The parameters editor is unloaded here, so the one shown next starts afresh.
  handler.Step([&] {
    ApplyBuiltInDefaultParams(record);
    record.Params[ParamIndex::CreationDate] = plat::Now();
  });
}

void frmMain::ShowProjectParameters(int32_t mdiNumber) {
  (void)mdiNumber;
  // The editor is modal over this window: when it closes, this window is activated again,
  // which recalculates and redraws the project.
  if (ActivatedOnce) Form_Activate();
}

void frmMain::mnuFileNew_Click() {
  if (OutputBusy) return;
  LoadNewProject("");
}

void frmMain::mnuFileOpen_Click() {
  if (OutputBusy) return;
  StandardHandler handler("frmMain - mnuFileOpen_Click");
  std::string folder;
  if (!handler.Step([&] { folder = ProjectFolderSetting(true); })) return;
  CurrentFolderKeeper keeper;
  bool chosen = false;
  handler.Step([&] {
    CommonDialog1_ = plat::CommonDialog{};
    CommonDialog1_.InitDir = folder;
    CommonDialog1_.DialogTitle = "Open";
    CommonDialog1_.FileName.clear();
    CommonDialog1_.Filter = kProjectFilter;
    CommonDialog1_.Flags = plat::cdlOFNPathMustExist | plat::cdlOFNFileMustExist | plat::cdlOFNLongNames;
    CommonDialog1_.CancelError = true;
    chosen = ShowUnlessCancelled([&] { CommonDialog1_.ShowOpen(); });
  });
  keeper.Restore();
  if (!chosen) return;
  const std::string file = CommonDialog1_.FileName;
  if (file.empty()) return;
  plat::DoEvents();
  if (IsProjectFile(file)) {
    const size_t before = ProjectRecords.size();
    LoadNewProject(file);
    // Only a file that was opened goes to the recent-file list.
    if (ProjectRecords.size() > before && ProjectRecords.back().InUse != 0) AddRecentFile(file);
  } else {
    plat::MsgBox("This is not a valid Baymora File", plat::vbOKOnly);
  }
}

void frmMain::mnuFileSave_Click() {
  frmProject* window = ActiveProjectWindow();
  if (!window) return;
  StandardHandler handler("frmMain - mnuFileSave_Click");
  std::string folder;
  if (!handler.Step([&] { folder = ProjectFolderSetting(false); })) return;
  ProjectWindowState& state = window->State();
  const std::string previousName = state.FileName;
  if (state.FileName.empty()) {
    CurrentFolderKeeper keeper;
    bool chosen = false;
    handler.Step([&] {
      CommonDialog1_ = plat::CommonDialog{};
      CommonDialog1_.InitDir = folder;
      CommonDialog1_.DialogTitle = "Save";
      CommonDialog1_.DefaultExt = "BYM";
      CommonDialog1_.FileName = plat::JoinPath(folder, window->Caption() + ".bym");
      CommonDialog1_.Flags = plat::cdlOFNOverwritePrompt | plat::cdlOFNPathMustExist | plat::cdlOFNLongNames;
      CommonDialog1_.Filter = kProjectFilter;
      CommonDialog1_.CancelError = true;
      chosen = ShowUnlessCancelled([&] { CommonDialog1_.ShowSave(); });
    });
    keeper.Restore();
    if (!chosen || CommonDialog1_.FileName.empty()) return;
    state.FileName = CommonDialog1_.FileName;
  }
  if (!window->SaveFile()) {
    // Not written: the project keeps the name it had, so the next save asks again.
    state.FileName = previousName;
    return;
  }
  handler.Step([&] { window->SetCaption(state.FileName); });
  handler.Step([&] { window->RedrawProjectView(0, false); });
  handler.Step([&] { AddRecentFile(state.FileName); });
}

void frmMain::mnuFileSaveAs_Click() {
  frmProject* window = ActiveProjectWindow();
  if (!window) return;
  ProjectWindowState& state = window->State();
  const std::string previousName = state.FileName;
  try {
    const std::string folder = ProjectFolderSetting(false);
    CurrentFolderKeeper keeper;
    CommonDialog1_ = plat::CommonDialog{};
    CommonDialog1_.InitDir = folder;
    CommonDialog1_.DialogTitle = "Save As";
    CommonDialog1_.FileName = state.FileName;
    CommonDialog1_.Flags = plat::cdlOFNOverwritePrompt | plat::cdlOFNPathMustExist | plat::cdlOFNLongNames;
    CommonDialog1_.Filter = kProjectFilter;
    CommonDialog1_.CancelError = true;
    const bool chosen = ShowUnlessCancelled([&] { CommonDialog1_.ShowSave(); });
    keeper.Restore();
    if (!chosen || CommonDialog1_.FileName.empty()) return;
    state.FileName = CommonDialog1_.FileName;
    if (!window->SaveFile()) {
      state.FileName = previousName;
      return;
    }
    window->SetCaption(state.FileName);
    window->RedrawProjectView(0, false);
    AddRecentFile(state.FileName);
  } catch (...) {
    // Save As ends quietly on an error of its own steps.
  }
}

void frmMain::mnuFileClose_Click() {
  if (OutputBusy) return;
  if (frmProject* window = ActiveProjectWindow()) window->CloseWindow();
}

void frmMain::mnuFileExit_Click() { close(); }

// ---- the recent-file list --------------------------------------------------------------------

namespace {

void SetEntry(QAction* entry, const std::string& caption, const std::string& path) {
  entry->setProperty("Caption", Q(caption));
  entry->setData(Q(path));
  QString text = Q(caption);
  text.replace('&', "&&");
  entry->setText(text);
}

std::string CaptionOf(const QAction* entry) { return entry->property("Caption").toString().toStdString(); }
std::string TagOf(const QAction* entry) { return entry->data().toString().toStdString(); }

}  // namespace

void frmMain::AddRecentFile(const std::string& path) {
  const int i = FindRecentFile(path);
  if (i == -1) InsertRecentFile(path);
  else MoveRecentFileToTop(CaptionOf(mnuMRU[static_cast<size_t>(i)]), i, TagOf(mnuMRU[static_cast<size_t>(i)]));
  mnuFileBar5->setVisible(true);
}

int frmMain::FindRecentFile(const std::string& path) const {
  const QString wanted = Q(path).toUpper();
  for (int i = 0; i <= RecentFileCount && i < static_cast<int>(mnuMRU.size()); ++i) {
    if (mnuMRU[static_cast<size_t>(i)]->data().toString().toUpper() == wanted) return i;
  }
  return -1;
}

void frmMain::InsertRecentFile(const std::string& path) {
  if (RecentFileCount < kMaxRecentIndex) {
    ++RecentFileCount;
    if (RecentFileCount != 0 && static_cast<int>(mnuMRU.size()) <= RecentFileCount) {
      QAction* entry = new QAction(this);
      entry->setObjectName("mnuMRU");
      entry->setProperty("Index", RecentFileCount);
      mnuFile->insertAction(mnuFileBar5, entry);
      const int index = RecentFileCount;
      connect(entry, &QAction::triggered, this, [this, index] { mnuMRU_Click(index); });
      mnuMRU.push_back(entry);
    }
    mnuMRU[static_cast<size_t>(RecentFileCount)]->setVisible(true);
  }
  for (int i = RecentFileCount; i >= 1; --i) {
    const QAction* above = mnuMRU[static_cast<size_t>(i - 1)];
    SetEntry(mnuMRU[static_cast<size_t>(i)], CaptionOf(above), TagOf(above));
  }
  SetEntry(mnuMRU[0], FileNameOnly(path), path);
}

std::string frmMain::FileNameOnly(const std::string& path) {
  try {
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return {};
    return fs::path(path).filename().string();
  } catch (...) {
    return {};
  }
}

void frmMain::MoveRecentFileToTop(const std::string& caption, int index, const std::string& path) {
  for (int i = index; i >= 1; --i) {
    const QAction* above = mnuMRU[static_cast<size_t>(i - 1)];
    SetEntry(mnuMRU[static_cast<size_t>(i)], CaptionOf(above), TagOf(above));
  }
  SetEntry(mnuMRU[0], caption, path);
}

void frmMain::LoadRecentFiles() {
  std::vector<std::string> paths;
  // The list holds four entries at most; keys beyond would be dropped by the adding anyway.
  for (int key = 0; key <= kMaxRecentIndex; ++key) {
    const std::string path = plat::GetSetting(kMruFiles, std::to_string(key), "");
    if (path.empty()) break;
    paths.push_back(path);
  }
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) AddRecentFile(*it);
}

void frmMain::SaveRecentFiles() {
  for (int i = 0; i <= RecentFileCount; ++i) {
    plat::SaveSetting(kMruFiles, std::to_string(i), TagOf(mnuMRU[static_cast<size_t>(i)]));
  }
  // A list that shrank leaves no stale entries behind it.
  for (int i = RecentFileCount + 1; i <= kMaxRecentIndex; ++i) plat::DeleteSetting(kMruFiles, std::to_string(i));
}

void frmMain::RemoveRecentFile(int index) {
  if (index < 0 || index > RecentFileCount) return;
  for (int i = index; i < RecentFileCount; ++i) {
    const QAction* below = mnuMRU[static_cast<size_t>(i + 1)];
    SetEntry(mnuMRU[static_cast<size_t>(i)], CaptionOf(below), TagOf(below));
  }
  if (RecentFileCount > 0) {
    QAction* last = mnuMRU.back();
    mnuMRU.pop_back();
    mnuFile->removeAction(last);
    last->deleteLater();
  } else {
    SetEntry(mnuMRU[0], "", "");
    mnuMRU[0]->setVisible(false);
    mnuFileBar5->setVisible(false);
  }
  --RecentFileCount;
}

void frmMain::mnuMRU_Click(int index) {
  if (index < 0 || index > RecentFileCount) return;
  StandardHandler handler("frmMain - mnuMru_Click");
  const std::string path = TagOf(mnuMRU[static_cast<size_t>(index)]);
  if (!Exists(path)) {
    plat::MsgBox("This file no longer exists", plat::vbOKOnly);
    // Only this entry goes; the others keep their order, and the stored list follows.
    handler.Step([&] {
      RemoveRecentFile(index);
      SaveRecentFiles();
    });
    return;
  }
  if (IsProjectFile(path)) {
    handler.Step([&] { MoveRecentFileToTop(CaptionOf(mnuMRU[static_cast<size_t>(index)]), index, path); });
    handler.Step([&] { LoadNewProject(path); });
  } else {
    plat::MsgBox("This is not a valid Baymora File", plat::vbOKOnly);
  }
}

// ---- commands whose windows come later -------------------------------------------------------

void frmMain::mnuExportSub_Click(int) {}
void frmMain::mnuFilePrint_Click() {}
void frmMain::mnuEditCopy_Click() {}
void frmMain::mnuProjectParameters_Click() {}
void frmMain::mnuViewRefresh_Click() {}
void frmMain::mnuViewStats_Click() {}
void frmMain::mnuViewCoordinates_Click() {}
void frmMain::mnuViewBOM_Click() {}
void frmMain::mnuViewType_Click(int) {}
void frmMain::mnuZoomSub_Click(int) {}
void frmMain::mnuToolsSub_Click(int) {}
void frmMain::mnuWindowArrange_Click(int) {}
void frmMain::mnuHelpContents_Click(int) {}
void frmMain::mnuHelpAbout_Click() {}
void frmMain::mnuAdjustSub_Click(int) {}
void frmMain::tbToolBar_ButtonMenuClick(const std::string&, int) {}
void frmMain::ZoomButton_Click(const std::string&) {}

void frmMain::tbToolBar_ButtonClick(const std::string& key) {
  if (OutputBusy) return;
  StandardHandler handler("frmMain - tbToolBar_ButtonClick");
  handler.Step([&] {
    if (key == "New") return LoadNewProject("");
    if (key == "Open") return mnuFileOpen_Click();
    if (key == "Project") return mnuProjectParameters_Click();
    // The other buttons need an active project window, also where their menu twin does not.
    if (!ActiveProjectWindow()) return;
    if (key == "Save") return mnuFileSave_Click();
    if (key == "Print") return mnuFilePrint_Click();
    if (key == "Rack-Aisle") return mnuToolsSub_Click(1);
    if (key == "Rotate") return mnuToolsSub_Click(2);
    if (key == "Reset") return mnuToolsSub_Click(0);
    if (key == "ZoomIn" || key == "ZoomOut") return ZoomButton_Click(key);
    if (key == "Pallet") return ToggleViewOption(ViewOption::PalletOutlines);
    if (key == "UnusedSpace") return ToggleViewOption(ViewOption::UnusedSpace);
    if (key == "Ruler") return ToggleViewOption(ViewOption::Dimensions);
    if (key == "GridLines") return ToggleViewOption(ViewOption::Grid);
    if (key == "TitleBlock") return ToggleViewOption(ViewOption::TitleBlock);
    if (key == "Notes") return mnuViewStats_Click();
    if (key == "PlanView") return mnuViewType_Click(0);
    if (key == "FrontView") return mnuViewType_Click(1);
    if (key == "EndView") return mnuViewType_Click(2);
    if (key == "SectionView") return mnuViewType_Click(3);
  });
}

}  // namespace bym
