#include "help/frmcommonhelpscreen.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenuBar>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/errorhandler.h"
#include "core/mainwindowapi.h"
#include "core/modulestate.h"
#include "core/ui/menutable.h"
#include "core/ui/toolbaricons.h"
#include "platform/dialogs.h"
#include "platform/drawing/colors.h"
#include "platform/drawing/screen.h"
#include "platform/controls/richtextbox.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/settings.h"

namespace bym {
namespace {

constexpr const char* kPlacementSection = "HelpSettings";
constexpr const char* kChangedMark = "Changed";
constexpr int kMargin = 10;           // twips around the text box
constexpr int kMinimumSize = 1500;    // twips: a damaged placement still gives a usable window
constexpr int kButtonSize = 24;       // pixels
constexpr int kSeparatorWidth = 6;    // pixels
constexpr int kToolbarHeight = 28;    // pixels
constexpr int kSizeProbeLimit = 60;   // sizes 1 to 59 points are probed

// The toolbar's buttons by group, left to right.
const std::vector<std::vector<const char*>>& ButtonGroups() {
  static const std::vector<std::vector<const char*>> groups = {
      {"Open", "Save"},         {"Print"},
      {"Cut", "Copy", "Paste"}, {"Bold", "Italic", "Underline"},
      {"Align Left", "Center", "Align Right"}, {"Indent", "UnIndent"}};
  return groups;
}

// The buttons and boxes that change the page.
bool EditsThePage(const QString& key) { return key != "Open" && key != "Print" && key != "Copy"; }

// The boxes on the toolbar: left edge and width in twips.
struct BoxPlace {
  const char* name;
  int left;
  int width;
};
constexpr BoxPlace kBoxes[3] = {{"font", 5520, 1815}, {"size", 7440, 1095}, {"colour", 8640, 1575}};
constexpr int kBoxHeight = 315;

struct ColourEntry {
  const char* name;
  int red, green, blue;
};
constexpr ColourEntry kColours[] = {{"Yellow", 255, 255, 0}, {"Green", 0, 255, 0}, {"Magenta", 255, 0, 255},
                                    {"Cyan", 0, 255, 255},   {"Red", 255, 0, 0},   {"Blue", 0, 0, 255},
                                    {"Black", 0, 0, 0}};

using plat::Pixels;
using plat::WholeTwips;

// A size as the size box lists it: the number's text with its leading blank (" 9.75").
std::string SizeText(double size) { return plat::Str(static_cast<float>(size)); }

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

// ---- loading ----------------------------------------------------------------------------------

bool frmCommonHelpScreen::Form_Load() {
  if (MainWindow && MainWindow->Window()) setWindowIcon(MainWindow->Window()->windowIcon());
  const std::vector<std::function<void()>> steps = {
      [this] {
        tbToolBar->setVisible(!ReadOnly);
        mnuViewToolbar->setChecked(!ReadOnly);
      },
      [this] { ReadPlacement(); },
      [this] { SetTabStops(); },
      [this] { FillBoxes(); },
      [this] {
        if (BOMSKU.empty()) {
          OpenHelpPage();
        } else {
          setWindowTitle(QString::fromStdString("BOM Comments Page for Sku " + plat::Trim(BOMSKU) + " Version " +
                                                plat::Str(BOMVersion)));
        }
      },
      [this] { rtfText->Tag.clear(); },
      [this] { ApplyReadOnly(); },
  };
  for (const auto& step : steps) {
    try {
      step();
    } catch (...) {
      // A development run shows what it can; a user is told and the window closes.
      if (DeveloperMode) continue;
      const plat::RuntimeError error = AsRuntimeError(std::current_exception());
      plat::MsgBox("Error - " + error.description(), plat::vbOKOnly, "CONTACT TECHNICAL SUPPORT");
      rtfText->Tag.clear();  // nothing the user wrote: closing must not offer to save
      ApplyReadOnly();
      close();
      return false;
    }
  }
  SyncFormatControls();
  return true;
}

void frmCommonHelpScreen::ReadPlacement() {
  auto value = [](const char* key, const char* fallback) {
    return plat::Val(plat::GetSetting(kPlacementSection, key, fallback));
  };
  const double left = value("MainLeft", "1000");
  const double top = value("MainTop", "1000");
  const double width = std::max(value("MainWidth", "6500"), static_cast<double>(kMinimumSize));
  const double height = std::max(value("MainHeight", "6500"), static_cast<double>(kMinimumSize));
  move(Pixels(left), Pixels(top));
  resize(Pixels(width), Pixels(height));
  // The inner area gets its size now, so the text box can be measured before the window shows.
  if (layout()) layout()->activate();
  // An editable page's window is at least as wide as its toolbar, whose font, size and colour
  // boxes would otherwise lie out of sight: also when the width stored is that of a read-only
  // page, which has no toolbar (the Welcome page is opened read-only before any other).
  if (!tbToolBar->isHidden()) {
    const int toolbarWidth = tbToolBar->width() + (this->width() - inner_->width());
    if (this->width() < toolbarWidth) {
      resize(toolbarWidth, this->height());
      if (layout()) layout()->activate();
    }
  }
  LayoutControls();
}

void frmCommonHelpScreen::SavePlacement() {
  if (isMinimized()) return;  // the last normal placement stays
  plat::SaveSetting(kPlacementSection, "MainLeft", std::to_string(WholeTwips(x())));
  plat::SaveSetting(kPlacementSection, "MainTop", std::to_string(WholeTwips(y())));
  plat::SaveSetting(kPlacementSection, "MainWidth", std::to_string(WholeTwips(width())));
  plat::SaveSetting(kPlacementSection, "MainHeight", std::to_string(WholeTwips(height())));
}

void frmCommonHelpScreen::SetTabStops() {
  const int width = rtfText->WidthTwips();
  std::vector<int> tabs;
  for (int k = 0; k < 20; ++k) tabs.push_back(k * width / 20);
  rtfText->SetSelTabs(tabs);
}

void frmCommonHelpScreen::FillBoxes() {
  for (QComboBox* box : cmbFont) box->clear();
  const std::optional<std::string> current = rtfText->SelFontName();
  int selected = -1;
  for (const QString& family : QFontDatabase::families()) {
    cmbFont[0]->addItem(family);
    if (current && family.toStdString() == *current) selected = cmbFont[0]->count() - 1;
  }
  if (selected >= 0) {
    SelectEntry(0, selected, false);
    rtfText->SetSelFontName(cmbFont[0]->currentText().toStdString());
  }
  FillFontSizes(true);
  int black = 0;
  for (const ColourEntry& c : kColours) {
    cmbFont[2]->addItem(c.name, static_cast<int>(plat::RGB(c.red, c.green, c.blue)));
    if (std::string(c.name) == "Black") black = cmbFont[2]->count() - 1;
  }
  SelectEntry(2, black, true);
}

void frmCommonHelpScreen::ApplyReadOnly() {
  rtfText->SetLocked(ReadOnly);
  for (QAction* a : {mnuFileSave, mnuFileSaveAs, mnuEditCut, mnuEditPaste}) a->setEnabled(!ReadOnly);
  for (QAction* a : buttons_) a->setEnabled(!ReadOnly || !EditsThePage(a->data().toString()));
  for (QComboBox* box : cmbFont) box->setEnabled(!ReadOnly);
}

// ---- the page ---------------------------------------------------------------------------------

void frmCommonHelpScreen::OpenHelpPage() {
  setWindowTitle(QString("ZOR Help for ") + plat::kAppTitle);
  std::error_code ec;
  if (!std::filesystem::exists(HelpFileName, ec)) {
    plat::MsgBox("The help file for this project does not exist", plat::vbOKOnly, plat::kAppTitle);
  } else {
    const plat::RtfReadReport report = rtfText->LoadFile(HelpFileName);
    rtfText->Tag.clear();
    if (!report.damage.empty()) {
      plat::MsgBox("The help page " + HelpFileName + " is damaged: " + report.damage +
                       ".\rIt shows what could be read.",
                   plat::vbExclamation, plat::kAppTitle);
    }
  }
  sbPanels[0]->setText(QString::fromStdString(HelpFileName));
}

bool frmCommonHelpScreen::SaveHelpPage() {
  if (ReadOnly) return false;
  if (BOMSKU.empty()) {
    try {
      rtfText->SaveFile(HelpFileName);
    } catch (const plat::RuntimeError& e) {
      plat::MsgBox("The help page " + HelpFileName + " could not be saved: " + e.description(), plat::vbExclamation,
                   plat::kAppTitle);
      return false;
    }
  }
  rtfText->Tag.clear();
  return true;
}

void frmCommonHelpScreen::mnuFileOpen_Click() {
  try {
    OpenHelpPage();
  } catch (const plat::RuntimeError& e) {
    plat::MsgBox("The help page " + HelpFileName + " could not be opened: " + e.description(), plat::vbExclamation,
                 plat::kAppTitle);
  }
  SyncFormatControls();
}

void frmCommonHelpScreen::mnuFileSave_Click() {
  if (!ReadOnly) SaveHelpPage();
}

void frmCommonHelpScreen::mnuFileSaveAs_Click() {
  if (!ReadOnly) plat::MsgBox("Not here yet", plat::vbOKOnly);
}

// ---- printing ---------------------------------------------------------------------------------

void frmCommonHelpScreen::mnuFilePrint_Click() {
  // Cancel, or a printer that failed: nothing is printed.
  IgnoreErrors([&] {
    dlgCommonDialog.DialogTitle = "Print";
    dlgCommonDialog.CancelError = true;
    dlgCommonDialog.Flags = plat::cdlPDReturnDC | plat::cdlPDNoPageNums |
                            (rtfText->SelLength() > 0 ? plat::cdlPDSelection : plat::cdlPDAllPages);
    dlgCommonDialog.ShowPrinter();
    rtfText->SelPrint(printer_);
  });
}

void frmCommonHelpScreen::mnuFilePageSetup_Click() {
  IgnoreErrors([&] {
    dlgCommonDialog.DialogTitle = "Page Setup";
    dlgCommonDialog.CancelError = true;
    dlgCommonDialog.ShowPrinter();
  });
}

// ---- clipboard --------------------------------------------------------------------------------

void frmCommonHelpScreen::mnuEditCopy_Click() {
  IgnoreErrors([&] { QGuiApplication::clipboard()->setText(QString::fromStdString(rtfText->SelRTF())); });
}

void frmCommonHelpScreen::mnuEditCut_Click() {
  if (ReadOnly) return;
  IgnoreErrors([&] {
    mnuEditCopy_Click();
    rtfText->SetSelText("");
  });
}

void frmCommonHelpScreen::mnuEditPaste_Click() {
  if (ReadOnly) return;
  IgnoreErrors([&] { rtfText->SetSelRTF(QGuiApplication::clipboard()->text().toStdString()); });
}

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

// ---- toolbar and formatting -------------------------------------------------------------------

void frmCommonHelpScreen::tbToolBar_ButtonClick(const QString& key) {
  // A toolbar action that fails changes nothing more.
  IgnoreErrors([&] {
    if (key == "Open") return mnuFileOpen_Click();
    if (key == "Save") return mnuFileSave_Click();
    if (key == "Print") return mnuFilePrint_Click();
    if (key == "Cut") return mnuEditCut_Click();
    if (key == "Copy") return mnuEditCopy_Click();
    if (key == "Paste") return mnuEditPaste_Click();
    if (rtfText->Locked()) return;  // formatting would change a read-only page
    if (key == "Bold") {
      rtfText->SetSelBold(!rtfText->SelBold().value_or(false));
      Button(key)->setChecked(rtfText->SelBold().value_or(false));
    } else if (key == "Italic") {
      rtfText->SetSelItalic(!rtfText->SelItalic().value_or(false));
      Button(key)->setChecked(rtfText->SelItalic().value_or(false));
    } else if (key == "Underline") {
      rtfText->SetSelUnderline(!rtfText->SelUnderline().value_or(false));
      Button(key)->setChecked(rtfText->SelUnderline().value_or(false));
    } else if (key == "Align Left") {
      rtfText->SetSelAlignment(plat::rtfLeft);
    } else if (key == "Center") {
      rtfText->SetSelAlignment(plat::rtfCenter);
    } else if (key == "Align Right") {
      rtfText->SetSelAlignment(plat::rtfRight);
    } else if (key == "Indent" || key == "UnIndent") {
      // One step is a twentieth of the box's width now; paragraphs of different indents
      // (no common indent) are left alone.
      const int width = rtfText->WidthTwips();
      const int step = static_cast<int>(std::lround(width / 20.0));
      const std::optional<int> indent = rtfText->SelIndent();
      if (!indent) return;
      if (key == "UnIndent") rtfText->SetSelIndent(*indent - step);  // refused below 0
      else if (*indent + step < width) rtfText->SetSelIndent(*indent + step);
    }
  });
}

void frmCommonHelpScreen::SelectEntry(int box, int entry, bool apply) {
  QComboBox* combo = cmbFont[static_cast<size_t>(box)];
  {
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(entry);
  }
  if (apply) cmbFont_Click(box);
}

void frmCommonHelpScreen::cmbFont_Click(int index) {
  QComboBox* combo = cmbFont[static_cast<size_t>(index)];
  if (!rtfText->Locked() && combo->currentIndex() >= 0) {
    IgnoreErrors([&] {
      if (index == 0) {
        rtfText->SetSelFontName(combo->currentText().toStdString());
        FillFontSizes(true);
      } else if (index == 1) {
        rtfText->SetSelFontSize(combo->currentData().toDouble());
      } else {
        rtfText->SetSelColor(combo->currentData().toInt());
      }
    });
  }
  if (rtfText->isVisible()) rtfText->setFocus();
}

void frmCommonHelpScreen::FillFontSizes(bool apply) {
  const std::optional<std::string> name = rtfText->SelFontName();
  QComboBox* sizes = cmbFont[1];
  {
    const QSignalBlocker quiet(sizes);
    sizes->clear();
  }
  if (!name) return;
  // Each size the font really provides, once, in the order found: ask the hidden box for each
  // size and list what it reports. The next size asked is always a larger one, so the probe
  // ends within the limit whatever the font engine reports.
  QFont probe = rtfFontResize->font();
  probe.setFamily(QString::fromStdString(*name));
  // A scalable font provides every size; the screen would only report each rounded to its
  // pixels (9.75 for 10 points at 96 dots per inch), and no size would read 10.
  const bool scalable = QFontDatabase::isSmoothlyScalable(probe.family());
  std::string last;
  double requested = 1;
  while (requested < kSizeProbeLimit) {
    probe.setPointSizeF(requested);
    rtfFontResize->setFont(probe);
    const double reported = scalable ? requested : QFontInfo(rtfFontResize->font()).pointSizeF();
    const std::string text = SizeText(reported);
    if (text == last || !(reported > 0)) {
      requested += 1;
      continue;
    }
    {
      const QSignalBlocker quiet(sizes);
      sizes->addItem(QString::fromStdString(text), plat::Val(text));
    }
    last = text;
    requested = std::max(requested + 1, std::floor(reported) + 1);
  }
  // No entry is selected unless one matches (a filled box would show its first entry).
  SelectEntry(1, -1, false);
  const std::optional<double> size = rtfText->SelFontSize();
  if (!size) return;
  for (int k = 0; k < sizes->count(); ++k) {
    const double entry = sizes->itemData(k).toDouble();
    if (std::floor(entry) == std::floor(*size)) {
      if (apply && !rtfText->Locked()) rtfText->SetSelFontSize(entry);
      SelectEntry(1, k, false);
      return;
    }
  }
}

// Shows the selection's formatting in the boxes and buttons; changes nothing in the text.
void frmCommonHelpScreen::SyncFormatControls() {
  if (const std::optional<std::string> name = rtfText->SelFontName();
      name && cmbFont[0]->currentText().toStdString() != *name) {
    const int entry = cmbFont[0]->findText(QString::fromStdString(*name), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (entry >= 0) {
      SelectEntry(0, entry, false);
      FillFontSizes(false);
    }
  }
  if (const std::optional<double> size = rtfText->SelFontSize()) {
    QComboBox* sizes = cmbFont[1];
    if (sizes->currentIndex() < 0 || std::floor(sizes->currentData().toDouble()) != std::floor(*size)) {
      for (int k = 0; k < sizes->count(); ++k) {
        if (std::floor(sizes->itemData(k).toDouble()) == std::floor(*size)) {
          SelectEntry(1, k, false);
          break;
        }
      }
    }
  }
  if (const std::optional<int32_t> colour = rtfText->SelColor()) {
    QComboBox* colours = cmbFont[2];
    if (colours->currentIndex() < 0 || colours->currentData().toInt() != *colour) {
      const int entry = colours->findData(*colour);
      if (entry >= 0) SelectEntry(2, entry, false);
    }
  }
  Button("Bold")->setChecked(rtfText->SelBold().value_or(false));
  Button("Italic")->setChecked(rtfText->SelItalic().value_or(false));
  Button("Underline")->setChecked(rtfText->SelUnderline().value_or(false));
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
