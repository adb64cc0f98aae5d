// The help page window itself: its menus (a table), toolbar and status bar, the View menu's
// toolbar and status bar switches with the layout of the text box between them, and the
// window's events. Loading and the placement are in helpwindowload.cpp, the commands of the File
// and Edit menus in helpwindowcommands.cpp, the toolbar's buttons and boxes that format the
// page in helpwindowformatting.cpp.
#include "help/frmcommonhelpscreen.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "core/ui/menutable.h"
#include "core/ui/toolbaricons.h"
#include "platform/controls/richtextbox.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/boxes.h"

namespace bym {
namespace {

constexpr const char* kChangedMark = "Changed";
constexpr int kMargin = 10;           // twips around the text box
constexpr int kButtonSize = 24;       // pixels
constexpr int kSeparatorWidth = 6;    // pixels
constexpr int kToolbarHeight = 28;    // pixels

// The toolbar's buttons by group, left to right.
const std::vector<std::vector<const char*>>& ButtonGroups() {
  static const std::vector<std::vector<const char*>> groups = {
      {"Open", "Save"},         {"Print"},
      {"Cut", "Copy", "Paste"}, {"Bold", "Italic", "Underline"},
      {"Align Left", "Center", "Align Right"}, {"Indent", "UnIndent"}};
  return groups;
}

// The boxes on the toolbar: left edge and width in twips.
struct BoxPlace {
  const char* name;
  int left;
  int width;
};
constexpr BoxPlace kBoxes[3] = {{"font", 5520, 1815}, {"size", 7440, 1095}, {"colour", 8640, 1575}};
constexpr int kBoxHeight = 315;

using plat::Pixels;
using plat::WholeTwips;

using W = frmCommonHelpScreen;
constexpr Mark None = Mark::None, On = Mark::On;

// level, name, caption, shortcut, mark, handler
const MenuRow<MenuCommand<W>> kMenuRows[] = {
    {0, "mnuFile", "&File"},
    {1, "mnuFileOpen", "&Open...", "", None, &W::mnuFileOpen_Click},
    {1, "mnuFileClose", "&Close", "", None, &W::mnuFileClose_Click},
    {1, "", "-"},
    {1, "mnuFileSave", "&Save", "", None, &W::mnuFileSave_Click},
    {1, "mnuFileSaveAs", "Save &As...", "", None, &W::mnuFileSaveAs_Click},
    {1, "", "-"},
    {1, "mnuFilePageSetup", "Page Set&up...", "", None, &W::mnuFilePageSetup_Click},
    {1, "mnuFilePrintPreview", "Print Pre&view"},
    {1, "mnuFilePrint", "&Print...", "", None, &W::mnuFilePrint_Click},
    {1, "", "-"},
    {1, "mnuFileExit", "E&xit", "", None, &W::mnuFileClose_Click},
    {0, "mnuEdit", "&Edit"},
    {1, "mnuEditCut", "Cu&t", "Ctrl+X", None, &W::mnuEditCut_Click},
    {1, "mnuEditCopy", "&Copy", "Ctrl+C", None, &W::mnuEditCopy_Click},
    {1, "mnuEditPaste", "&Paste", "Ctrl+V", None, &W::mnuEditPaste_Click},
    {0, "mnuView", "&View"},
    {1, "mnuViewToolbar", "&Toolbar", "", On, &W::mnuViewToolbar_Click},
    {1, "mnuViewStatusBar", "Status &Bar", "", On, &W::mnuViewStatusBar_Click},
};

// The items the window keeps, by their names.
const std::pair<const char*, QAction* W::*> kKeptItems[] = {
    {"mnuFileOpen", &W::mnuFileOpen},     {"mnuFileClose", &W::mnuFileClose},
    {"mnuFileSave", &W::mnuFileSave},     {"mnuFileSaveAs", &W::mnuFileSaveAs},
    {"mnuFilePageSetup", &W::mnuFilePageSetup}, {"mnuFilePrintPreview", &W::mnuFilePrintPreview},
    {"mnuFilePrint", &W::mnuFilePrint},   {"mnuFileExit", &W::mnuFileExit},
    {"mnuEditCut", &W::mnuEditCut},       {"mnuEditCopy", &W::mnuEditCopy},
    {"mnuEditPaste", &W::mnuEditPaste},   {"mnuViewToolbar", &W::mnuViewToolbar},
    {"mnuViewStatusBar", &W::mnuViewStatusBar},
};

}  // namespace

frmCommonHelpScreen::frmCommonHelpScreen(QWidget* owner) : QMainWindow(owner, Qt::Window) {
  setObjectName("frmCommonHelpScreen");
  setWindowTitle("App Specific Help");
  inner_ = new QWidget(this);
  inner_->setObjectName("innerArea");
  setCentralWidget(inner_);
  inner_->installEventFilter(this);

  rtfText = new plat::RichTextBox(inner_);
  rtfText->setObjectName("rtfText");
  rtfText->installEventFilter(this);
  rtfText->viewport()->installEventFilter(this);
  connect(rtfText, &plat::RichTextBox::Change, this, [this] { rtfText->Tag = kChangedMark; });
  rtfFontResize = new plat::RichTextBox(inner_);
  rtfFontResize->setObjectName("rtfFontResize");
  rtfFontResize->hide();

  BuildMenus();
  BuildToolbar();
  BuildStatusBar();
  dlgCommonDialog.Printer = &printer_;
}

frmCommonHelpScreen::~frmCommonHelpScreen() {
  ReleaseMouseWheel(this);
}

void frmCommonHelpScreen::MouseWheel(int32_t&, int32_t&, int32_t&, int32_t&) {}

// ---- building ---------------------------------------------------------------------------------

void frmCommonHelpScreen::BuildMenus() {
  const MenuActions menus = bym::BuildMenus(*menuBar(), *this, kMenuRows);
  for (const auto& [name, member] : kKeptItems) this->*member = menus.Item(name);
  // Print preview has no action; the item is kept, disabled, where users look for it.
  mnuFilePrintPreview->setEnabled(false);
}

void frmCommonHelpScreen::BuildToolbar() {
  tbToolBar = new QWidget(inner_);
  tbToolBar->setObjectName("tbToolBar");
  int x = 2;
  bool first = true;
  for (const auto& group : ButtonGroups()) {
    if (!first) {
      auto* line = new QFrame(tbToolBar);
      line->setFrameShape(QFrame::VLine);
      line->setFrameShadow(QFrame::Sunken);
      line->setGeometry(x + 1, 4, kSeparatorWidth - 2, kButtonSize - 4);
      x += kSeparatorWidth;
    }
    first = false;
    for (const char* name : group) {
      const QString key = QString::fromUtf8(name);
      const bool indent = key == "Indent" || key == "UnIndent";
      // Indent and UnIndent share one picture and have no tooltip.
      auto* action = new QAction(ToolbarIcon(indent ? QString("Indent") : key, style(), 16), QString(), this);
      action->setObjectName(key);
      action->setData(key);
      if (!indent) action->setToolTip(key);
      action->setCheckable(key == "Bold" || key == "Italic" || key == "Underline");
      connect(action, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
      auto* button = new QToolButton(tbToolBar);
      button->setObjectName(key);
      button->setDefaultAction(action);
      button->setAutoRaise(true);
      button->setIconSize(QSize(16, 16));
      button->setGeometry(x, 2, kButtonSize, kButtonSize);
      x += kButtonSize;
      buttons_.push_back(action);
    }
  }
  // The boxes keep their places unless the buttons reach that far (on a screen of few dots
  // per inch); then all three move right together.
  const int shift = std::max(0, x + 4 - Pixels(kBoxes[0].left));
  for (int k = 0; k < 3; ++k) {
    auto* box = new QComboBox(tbToolBar);
    box->setObjectName(QString("cmbFont(%1)").arg(k));
    box->setAccessibleName(kBoxes[k].name);
    box->setEditable(false);
    box->setGeometry(Pixels(kBoxes[k].left) + shift, 3, Pixels(kBoxes[k].width), Pixels(kBoxHeight));
    box->setMaxVisibleItems(20);
    connect(box, &QComboBox::activated, this, [this, k] { cmbFont_Click(k); });
    cmbFont[static_cast<size_t>(k)] = box;
  }
  tbToolBar->resize(Pixels(kBoxes[2].left + kBoxes[2].width) + shift + 4, kToolbarHeight);
}

void frmCommonHelpScreen::BuildStatusBar() {
  sbStatusBar = new QStatusBar(inner_);
  sbStatusBar->setObjectName("sbStatusBar");
  sbStatusBar->setSizeGripEnabled(false);
  for (size_t k = 0; k < sbPanels.size(); ++k) {
    auto* panel = new QLabel(sbStatusBar);
    panel->setObjectName(QString("Panel%1").arg(k + 1));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    sbPanels[k] = panel;
    if (k == 0) sbStatusBar->addWidget(panel, 1);
    else sbStatusBar->addPermanentWidget(panel);
  }
  sbPanels[0]->setText("Status");
  // The date and time panels keep themselves up to date.
  clock_ = new QTimer(this);
  connect(clock_, &QTimer::timeout, this, &frmCommonHelpScreen::UpdateClock);
  clock_->start(1000);
  UpdateClock();
}

void frmCommonHelpScreen::UpdateClock() {
  const QLocale locale;
  sbPanels[1]->setText(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
  sbPanels[2]->setText(locale.toString(QTime::currentTime(), QLocale::ShortFormat));
}

QAction* frmCommonHelpScreen::Button(const QString& key) const {
  for (QAction* a : buttons_) {
    if (a->data().toString() == key) return a;
  }
  return nullptr;
}

int frmCommonHelpScreen::ToolbarHeightTwips() const { return WholeTwips(kToolbarHeight); }
int frmCommonHelpScreen::StatusBarHeightTwips() const { return WholeTwips(sbStatusBar->sizeHint().height()); }

// ---- view -------------------------------------------------------------------------------------

void frmCommonHelpScreen::mnuViewToolbar_Click() {
  mnuViewToolbar->setChecked(!mnuViewToolbar->isChecked());
  tbToolBar->setVisible(mnuViewToolbar->isChecked());
  LayoutControls();
}

// The text box keeps its size until the window is next resized.
void frmCommonHelpScreen::mnuViewStatusBar_Click() {
  mnuViewStatusBar->setChecked(!mnuViewStatusBar->isChecked());
  sbStatusBar->setVisible(mnuViewStatusBar->isChecked());
}

void frmCommonHelpScreen::LayoutControls() {
  const int innerWidth = inner_->width();
  const int innerHeight = inner_->height();
  tbToolBar->setGeometry(0, 0, std::max(innerWidth, tbToolBar->width()), kToolbarHeight);
  const int statusHeight = sbStatusBar->sizeHint().height();
  sbStatusBar->setGeometry(0, innerHeight - statusHeight, innerWidth, statusHeight);

  const int left = kMargin;
  const int top = kMargin + (tbToolBar->isHidden() ? 0 : ToolbarHeightTwips());
  const int height = WholeTwips(innerHeight) - left - top - (sbStatusBar->isHidden() ? 0 : StatusBarHeightTwips());
  const int width = WholeTwips(innerWidth) - 2 * left;
  if (height < 0 || width < 0) return;  // too small: the box keeps its size
  rtfText->setGeometry(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

// ---- events -----------------------------------------------------------------------------------

void frmCommonHelpScreen::closeEvent(QCloseEvent* event) {
  if (!ReadOnly && rtfText->Tag == kChangedMark) {
    if (plat::MsgBox("Save Changes", plat::vbYesNo, "CHANGES NOT SAVED") == plat::vbYes && !SaveHelpPage()) {
      event->ignore();  // the page could not be written: the edits stay on screen
      return;
    }
  }
  SavePlacement();
  ReleaseMouseWheel(this);
  closed_ = true;
  event->accept();
}

void frmCommonHelpScreen::changeEvent(QEvent* event) {
  HookMouseWheelOnActivation(this, this, event);
  QMainWindow::changeEvent(event);
}

bool frmCommonHelpScreen::eventFilter(QObject* watched, QEvent* event) {
  if (!rtfText) return QMainWindow::eventFilter(watched, event);  // still being built
  if (watched == inner_ && event->type() == QEvent::Resize) {
    LayoutControls();
  } else if (watched == rtfText && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
      // A tab character, with or without Shift; the focus stays in the text.
      if (!ReadOnly) rtfText->SetSelText("\t");
      return true;
    }
    if (key == Qt::Key_Escape) {
      close();
      return true;
    }
  } else if (watched == rtfText && event->type() == QEvent::KeyRelease) {
    SyncFormatControls();
  } else if (watched == rtfText->viewport() && event->type() == QEvent::MouseButtonRelease) {
    SyncFormatControls();
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace bym
