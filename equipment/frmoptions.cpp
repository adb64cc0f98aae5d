/*
 * Builds and runs the Options window. The constructor lays out the three table tabs and the
 * settings tab and builds the menus from a row table. It then runs each load step in its own
 * IgnoreErrors, so one failing step does not stop the next. Settings in the "Settings" section are
 * written the moment the user changes them, while the window placement is stored only by Unload.
 * Unload asks about unsaved tables while Save Changes is enabled and may refuse; the close box,
 * File > Close and both module functions go through it. One window is held in loadedWindow, and
 * windowShowing stops UnloadOptionsWindow from deleting it while its modal showing is still
 * running.
 */
#include "equipment/frmoptions.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <functional>

#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "core/projectwindowapi.h"
#include "platform/runtime/shellfolders.h"
#include "platform/shellhelpers.h"
#include "core/toolsbinding.h"
#include "core/ui/menutable.h"
#include "equipment/celleditbox.h"
#include "equipment/equipmentcolumns.h"
#include "help/helppages.h"
#include "platform/runtime/codepage.h"
#include "platform/commondialog.h"
#include "platform/dialogs.h"
#include "platform/controls/flexgrid.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/drawing/picture.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/settings.h"
#include "platform/controls/tabcontrol.h"

namespace bym {

namespace {

// The section under which every setting key of this file is read and written.
constexpr const char* kSection = "Settings";
constexpr int32_t kMargin = 120;  // twips around the tab control and the grids

// Placement defaults, in twips.
constexpr double kDefaultTop = 1000;
// Used for the constructor's first resize and as the width and height when those placement keys
// are absent.
constexpr double kDefaultSize = 6500;

// The fourth caption names the settings tab; the first three go to the table tabs, so tab indexes
// 0 to 2 are tables and 3 is settings.
const char* const kTabCaptions[] = {"Equipment Options", "Load Beam Options", "End Frame Options", "User Information"};
// The order matches txtUserInfo: each box's Index property picks its key in eventFilter.
const char* const kUserKeys[] = {"User Name", "Company Name", "Company Address"};
// The order matches txtFileLocn 0 to 2 and the cmdGetDirectory indexes; ShowFileLocations stores
// each key as its box's Tag.
const char* const kFolderKeys[] = {"Help File Path", "Project File Path", "Equipment File Path"};
// Stored as the Tag of txtFileLocn[3]; its default is empty.
constexpr const char* kLogoKey = "Company Logo File";

using plat::Pixels;
using plat::WholeTwips;

// A setting that holds a number, or nothing.
std::optional<double> SettingNumber(const char* key) {
  // Trimming first makes a value of blanks count as nothing. " 1200 " gives 1200; "abc" or ""
  // gives nullopt.
  const std::string text = plat::Trim(plat::GetSetting(kSection, key));
  if (text.empty() || !ReadsAsNumber(text)) return std::nullopt;
  return plat::Val(text);
}

// The folder defaults that every reader of these keys uses.
std::string FolderDefault(const std::string& key) {
  // Projects default to a subfolder of the Personal special folder and the logo to nothing; every
  // other key defaults to the program folder.
  if (key == "Project File Path") return plat::JoinPath(plat::GetSpecialFolderPath(plat::Csidl::Personal), "Baymora");
  if (key == kLogoKey) return {};
  return plat::ProgramFolder();
}

// The image files the logo can be read from: every format this system's image readers know.
std::string LogoFileFilter() {
  QStringList patterns;
  // With formats png and jpg this yields "All Image Files (*.png,*.jpg)|*.png;*.jpg|All Files
  // (*.*)|*.*": a comma list in the caption and a semicolon list as the pattern.
  for (const QByteArray& format : QImageReader::supportedImageFormats()) patterns << "*." + QString::fromLatin1(format);
  return "All Image Files (" + patterns.join(',').toStdString() + ")|" + patterns.join(';').toStdString() +
         "|All Files (*.*)|*.*";
}

// QPointer reads as null once the window is deleted, so every test of it sees a deleted window as
// absent.
QPointer<frmOptions> loadedWindow;
// Its modal showing is under way: code of the window may be running below whoever unloads it (a
// step of its save that failed, whose Abort ends the program).
bool windowShowing = false;

using W = frmOptions;
constexpr Mark None = Mark::None;

// level, name, caption, shortcut, mark, handler, index
const MenuRow<MenuCommand<W>> kMenuRows[] = {
    {0, "mnuFile", "&File"},
    {1, "mnuFileSub", "&Save Changes", "", None, &W::mnuFileSub_Click, 0},
    {1, "mnuFileSub", "-", "", None, {}, 1},
    {1, "mnuFileSub", "&Close", "", None, &W::mnuFileSub_Click, 2},
    {0, "mnuEdit", "&Edit"},
    {1, "mnuCopyRow", "Copy Row", "", None, &W::mnuCopyRow_Click},
    {1, "mnuPasteRow", "Paste Row", "", None, &W::mnuPasteRow_Click},
    {1, "mnuEditbar0", "-"},
    {1, "mnuDeleteRow", "&Delete Row", "", None, &W::mnuDeleteRow_Click},
    {1, "mnuInsertRow", "&Insert Row", "", None, &W::mnuInsertRow_Click},
    {0, "mnuHelp", "&Help"},
    {1, "mnuHelpSub", "Contents", "F1", None, &W::mnuHelpSub_Click, 0},
    {1, "mnuHelpSub", "Glossary", "", None, &W::mnuHelpSub_Click, 1},
};

}  // namespace

// Index 0 gives the Contents page for the Options context; any other index gives the Glossary
// page.
std::string OptionsHelpFileName(int index) {
  return index == 0 ? ContentsPagePath(kOptionsHelpContextId) : HelpPagePath("-Glossary");
}

frmOptions::frmOptions(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmOptions");
  setWindowTitle("Options");
  // Closing only hides the window; it is deleted through loadedWindow, after Unload, by
  // ShowOptionsWindow or UnloadOptionsWindow.
  setAttribute(Qt::WA_DeleteOnClose, false);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(Pixels(kMargin), Pixels(kMargin), Pixels(kMargin), Pixels(kMargin));
  SSTab1 = new plat::TabControl(central, "SSTab1");
  layout->addWidget(SSTab1);
  setCentralWidget(central);
  // The table tabs are added before the settings tab so their indexes are 0 to 2, which
  // MouseWheel's range check relies on.
  for (int t = 0; t < 3; ++t) BuildTableTab(t);
  BuildSettingsTab();
  BuildMenus();
  // A starting size that LoadPlacement may replace or maximize.
  resize(Pixels(kDefaultSize), Pixels(kDefaultSize));

  // The load: each step goes on when the one before it failed.
  IgnoreErrors([&] {
    // Takes the icon of the main window when there is one.
    if (MainWindow && MainWindow->Window()) setWindowIcon(MainWindow->Window()->windowIcon());
  });
  IgnoreErrors([&] { LoadPlacement(); });
  IgnoreErrors([&] { SetUnitSystem(); });
  IgnoreErrors([&] { LoadEquipmentTables(); });
  IgnoreErrors([&] { ShowFileLocations(); });
  IgnoreErrors([&] { SSTab1->SetTab(0); });
  // Disabled after the tables are loaded, so a freshly loaded window counts as unchanged; Unload
  // asks its save question only while this action is enabled.
  IgnoreErrors([&] { mnuFileSub[0]->setEnabled(false); });
  IgnoreErrors([&] {
    for (int i = 0; i < 3; ++i) txtUserInfo[static_cast<size_t>(i)]->setText(QString::fromStdString(plat::GetSetting(kSection, kUserKeys[i])));
  });
  IgnoreErrors([&] { ShowLogoPreview(); });
}

frmOptions::~frmOptions() {
  ReleaseMouseWheel(this);
}

// ---- building the window ---------------------------------------------------------------------

void frmOptions::BuildMenus() {
  // The names and indexes looked up below must match rows of kMenuRows; mnuFileSub index 1 is the
  // separator row.
  const MenuActions menus = bym::BuildMenus(*menuBar(), *this, kMenuRows);
  mnuFile = menus.Menu("mnuFile");
  mnuEdit = menus.Menu("mnuEdit");
  mnuHelp = menus.Menu("mnuHelp");
  for (int i = 0; i < 3; ++i) mnuFileSub[static_cast<size_t>(i)] = menus.Item("mnuFileSub", i);
  mnuCopyRow = menus.Item("mnuCopyRow");
  mnuPasteRow = menus.Item("mnuPasteRow");
  // Paste Row starts disabled because nothing has been copied yet (copiedFrom_ starts at -1).
  mnuPasteRow->setEnabled(false);
  mnuDeleteRow = menus.Item("mnuDeleteRow");
  mnuInsertRow = menus.Item("mnuInsertRow");
  for (int i = 0; i < 2; ++i) mnuHelpSub[static_cast<size_t>(i)] = menus.Item("mnuHelpSub", i);
}

void frmOptions::BuildSettingsTab() {
  QWidget* page = SSTab1->AddTab(kTabCaptions[3]);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(Pixels(kMargin), Pixels(kMargin), Pixels(kMargin), Pixels(kMargin));

  auto* user = new QGroupBox("User Information", page);
  auto* userGrid = new QGridLayout(user);
  const char* const userLabels[] = {"User Name", "Company Name", "Company Address"};
  for (int i = 0; i < 3; ++i) {
    auto* box = new QLineEdit(user);
    box->setObjectName("txtUserInfo");
    box->setProperty("Index", i);
    // Routes the box's focus and key events to eventFilter, which saves the text on focus loss.
    box->installEventFilter(this);
    txtUserInfo[static_cast<size_t>(i)] = box;
    userGrid->addWidget(new QLabel(userLabels[i], user), i, 0);
    userGrid->addWidget(box, i, 1);
  }
  layout->addWidget(user);

  auto* files = new QGroupBox("System Files", page);
  auto* filesGrid = new QGridLayout(files);
  const char* const folderLabels[] = {"Help Files Folder", "Projects Folder", "Equipment Listing Folder"};
  for (int i = 0; i < 4; ++i) {
    // Made without a parent; adding them to a grid layout reparents boxes 0 to 2 into the files
    // group and box 3 into the logo group.
    auto* box = new QLineEdit;
    box->setObjectName("txtFileLocn");
    box->setProperty("Index", i);
    box->setEnabled(false);  // a display: only its buttons change it
    box->setFocusPolicy(Qt::NoFocus);
    txtFileLocn[static_cast<size_t>(i)] = box;
  }
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton("- - -", files);
    button->setObjectName("cmdGetDirectory");
    button->setProperty("Index", i);
    cmdGetDirectory[static_cast<size_t>(i)] = button;
    // i is captured by value, so each button passes its own index.
    connect(button, &QPushButton::clicked, this, [this, i] { cmdGetDirectory_Click(i); });
    filesGrid->addWidget(new QLabel(folderLabels[i], files), i, 0);
    filesGrid->addWidget(txtFileLocn[static_cast<size_t>(i)], i, 1);
    filesGrid->addWidget(button, i, 2);
  }
  layout->addWidget(files);

  auto* logo = new QGroupBox("Company LOGO", page);
  auto* logoGrid = new QGridLayout(logo);
  logoGrid->addWidget(new QLabel("Company Logo File", logo), 0, 0);
  logoGrid->addWidget(txtFileLocn[3], 0, 1);
  cmdGetFile[0] = new QPushButton("- - -", logo);
  cmdGetFile[1] = new QPushButton("No Logo File", logo);
  for (int i = 0; i < 2; ++i) {
    cmdGetFile[static_cast<size_t>(i)]->setObjectName("cmdGetFile");
    cmdGetFile[static_cast<size_t>(i)]->setProperty("Index", i);
    connect(cmdGetFile[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdGetFile_Click(i); });
  }
  logoGrid->addWidget(cmdGetFile[0], 0, 2);
  logoGrid->addWidget(cmdGetFile[1], 0, 3);
  logoGrid->addWidget(new QLabel("Logo Preview", logo), 1, 0, Qt::AlignTop);
  imgLogo = new QLabel(logo);
  imgLogo->setObjectName("imgLogo");
  imgLogo->setFrameShape(QFrame::Box);
  imgLogo->setLineWidth(1);
  imgLogo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  logoGrid->addWidget(imgLogo, 1, 1, 1, 3, Qt::AlignLeft | Qt::AlignTop);
  // A stretch of 1 gives the logo group the spare height of the page.
  layout->addWidget(logo, 1);
}

// ---- loading ---------------------------------------------------------------------------------

void frmOptions::LoadPlacement() {
  const std::optional<double> left = SettingNumber("OptionsLeft");
  // A missing, unreadable or zero OptionsLeft opens the window maximized; a window never placed
  // therefore opens maximized.
  if (!left || *left == 0) {
    setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  const QRect designed = geometry();
  // An absent key takes the default constant; a present but unreadable one keeps the current
  // geometry in twips. OptionsTop missing gives 1000; OptionsTop "x" gives the window's present y.
  auto value = [](const char* key, double fallback, double designedValue) -> double {
    if (plat::GetSetting(kSection, key).empty()) return fallback;
    return SettingNumber(key).value_or(designedValue);
  };
  const double top = value("OptionsTop", kDefaultTop, WholeTwips(designed.y()));
  const double width = value("OptionsWidth", kDefaultSize, WholeTwips(designed.width()));
  const double height = value("OptionsHeight", kDefaultSize, WholeTwips(designed.height()));
  move(Pixels(*left), Pixels(top));
  // Keeps a stored zero or negative size at least one pixel.
  resize(std::max(1, Pixels(width)), std::max(1, Pixels(height)));
}

void frmOptions::SavePlacement() {
  // Minimized: nothing is stored, so the last stored placement stays.
  if (isMinimized()) return;
  // A maximized window stores its normal geometry. A normal left edge of 0 is stored as 0, which
  // the next load takes as maximized.
  const QRect r = isMaximized() ? normalGeometry() : geometry();
  const QPoint at = isMaximized() ? r.topLeft() : pos();
  plat::SaveSetting(kSection, "OptionsLeft", std::to_string(WholeTwips(at.x())));
  plat::SaveSetting(kSection, "OptionsTop", std::to_string(WholeTwips(at.y())));
  plat::SaveSetting(kSection, "OptionsWidth", std::to_string(WholeTwips(r.width())));
  plat::SaveSetting(kSection, "OptionsHeight", std::to_string(WholeTwips(r.height())));
}

void frmOptions::SetUnitSystem() {
  ProjectWindowApi* active =
      IgnoreErrors([] { return MainWindow ? MainWindow->ActiveForm() : nullptr; }).value_or(nullptr);
  if (!active) {
    // No active project: not metric.
    ActiveMetric = false;
    return;
  }
  // A record that cannot be read leaves the unit system as it was.
  const int32_t slot = active->State().MDINumber;
  if (const ProjectRecord* record = ProjectSlot(slot)) ActiveMetric = record->Metric != 0;
}

void frmOptions::ShowFileLocations() {
  // These Tags are what cmdGetDirectory_Click reads back as the key to save under.
  for (int i = 0; i < 3; ++i) txtFileLocn[static_cast<size_t>(i)]->setProperty("Tag", QString(kFolderKeys[i]));
  txtFileLocn[3]->setProperty("Tag", QString(kLogoKey));
  for (QLineEdit* box : txtFileLocn) {
    const std::string key = box->property("Tag").toString().toStdString();
    // A key not yet stored shows its FolderDefault.
    box->setText(QString::fromStdString(plat::GetSetting(kSection, key, FolderDefault(key))));
  }
}

void frmOptions::ShowLogoPreview() {
  const std::string file = plat::GetSetting(kSection, kLogoKey);
  // An empty setting leaves the preview as it is; No Logo File clears the preview itself.
  if (file.empty() || EXIST(file) != -1) return;
  // A file that is no picture leaves the preview as it was.
  IgnoreErrors([&] {
    const plat::Picture picture = plat::Picture::Load(file);
    imgLogo->setPixmap(QPixmap::fromImage(picture.Image()));
    imgLogo->adjustSize();
  });
}

// ---- the settings tab ------------------------------------------------------------------------

void frmOptions::cmdGetDirectory_Click(int index) {
  QLineEdit* box = txtFileLocn[static_cast<size_t>(index)];
  const std::string key = box->property("Tag").toString().toStdString();
  // An empty result leaves both the box and the setting unchanged.
  const std::string folder = plat::BrowseForFolder(this, key);
  if (folder.empty()) return;
  box->setText(QString::fromStdString(folder));
  // Stored at once; Save Changes is only for the tables.
  plat::SaveSetting(kSection, key, folder);
}

void frmOptions::cmdGetFile_Click(int index) {
  if (index == 1) {
    // Stores an empty logo setting; adjustSize shrinks the cleared preview.
    plat::SaveSetting(kSection, kLogoKey, "");
    txtFileLocn[3]->clear();
    imgLogo->clear();
    imgLogo->adjustSize();
    return;
  }
  StandardHandler handler("frmOptions - cmdGetFile_Click");
  QString folderBefore;
  plat::CommonDialog dlgCommonDialog;
  bool chosen = false;
  // The working directory is remembered so it can be put back if the dialog changed it.
  handler.Step([&] { folderBefore = QDir::currentPath(); });
  handler.Step([&] {
    dlgCommonDialog.CancelError = true;
    dlgCommonDialog.DialogTitle = "Open";
    dlgCommonDialog.InitDir = "";
    dlgCommonDialog.FileName = "";
    dlgCommonDialog.Flags = plat::cdlOFNFileMustExist | plat::cdlOFNPathMustExist | plat::cdlOFNLongNames;
    dlgCommonDialog.Filter = LogoFileFilter();
  });
  handler.Step([&] {
    try {
      dlgCommonDialog.ShowOpen();
      chosen = true;
    } catch (const plat::RuntimeError& e) {
      if (e.number() != plat::errCancelSelected) throw;  // a cancelled dialog ends the command quietly
    }
  });
  handler.Step([&] {
    // This runs after a cancel too, before the return below.
    if (QDir::currentPath() != folderBefore) QDir::setCurrent(folderBefore);
  });
  // A cancel or an empty name leaves the logo setting untouched.
  if (!chosen || dlgCommonDialog.FileName.empty()) return;
  handler.Step([&] { plat::SaveSetting(kSection, kLogoKey, dlgCommonDialog.FileName); });
  // The box shows the setting as read back, not the dialog's name.
  handler.Step([&] { txtFileLocn[3]->setText(QString::fromStdString(plat::GetSetting(kSection, kLogoKey))); });
  handler.Step([&] { ShowLogoPreview(); });
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  const int index = box ? box->property("Index").toInt() : -1;
  // Only the user information boxes are handled; every other event goes to the base class.
  if (!box || box->objectName() != "txtUserInfo") return QMainWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      plat::SelectAllText(box);
      break;
    case QEvent::FocusOut: {
      QPalette palette = box->palette();
      // Focus loss resets the background to the application's Base colour, then stores the text
      // under the box's key, even when it is unchanged.
      palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
      box->setPalette(palette);
      plat::SaveSetting(kSection, kUserKeys[index], box->text().toStdString());
      break;
    }
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        focusNextChild();  // Enter moves on as Tab does
        // Returning true consumes Enter, so the box never sees it.
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- wheel, help, closing --------------------------------------------------------------------

void frmOptions::MouseWheel(int32_t&, int32_t& Rotation, int32_t&, int32_t&) {
  const int tab = SSTab1->Tab();
  // The settings tab, or no tab, has no grid to scroll.
  if (tab < 0 || tab > 2) return;
  PageGridByWheel(*grdData[static_cast<size_t>(tab)], Rotation);
}

void frmOptions::mnuHelpSub_Click(int index) {
  // The help page window opens the page, editable, owned by this window.
  ShowHelpPage(OptionsHelpFileName(index), false, this);
}

void frmOptions::mnuFileSub_Click(int index) {
  if (index == 0) {
    SaveEquipmentTables();
  } else if (index == 2) {
    // Closes as the close box does: the save question comes first, and the window stays on show
    // with its changes when they were neither saved nor dropped (Cancel, a refused save). Once
    // hidden, the modal showing ends.
    close();
  }
}

bool frmOptions::Unload() {
  // Already unloaded: no second question, and the placement is not stored again.
  if (unloaded_) return true;
  if (mnuFileSub[0]->isEnabled()) {
    const int answer = plat::MsgBox("Do you want to save the changes made to the Equipment Type table",
                                    plat::vbYesNoCancel, "SAVE CHANGES");
    // Cancel keeps the window, its edits and Save Changes as they are.
    if (answer == plat::vbCancel) return false;
    // A save that did not happen keeps the window and its edits, as Cancel does.
    if (answer == plat::vbYes && !SaveEquipmentTables()) return false;
  }
  // A failure to store the placement does not stop the unload.
  IgnoreErrors([&] { SavePlacement(); });
  ReleaseMouseWheel(this);
  unloaded_ = true;
  return true;
}

void frmOptions::closeEvent(QCloseEvent* event) {
  if (Unload()) {
    // An ignored close leaves the window shown, so its modal showing goes on.
    event->accept();
  } else {
    event->ignore();
  }
}

void frmOptions::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  HookMouseWheelOnActivation(this, this, event);
}

// ---- Tools > Customize -----------------------------------------------------------------------

void ShowOptionsWindow() {
  IgnoreErrors([] {
    // One unloaded during its last showing, whose deletion after it failed, is done with.
    if (loadedWindow && loadedWindow->Unloaded()) delete loadedWindow.data();
    // A new window runs its whole load in the constructor.
    if (!loadedWindow) loadedWindow = new frmOptions(nullptr);
    windowShowing = true;
    // The guard clears the flag even when ShowModal throws.
    const auto showingEnds = qScopeGuard([] { windowShowing = false; });
    plat::ShowModal(*loadedWindow);
  });
  IgnoreErrors([] {
    // After a close box or Close, Unload returns true at once and the window is deleted. A false
    // result (Cancel at its question) keeps the window loaded, and the next call shows it without
    // loading.
    if (loadedWindow && loadedWindow->Unload()) {
      loadedWindow->hide();
      delete loadedWindow.data();
    }
  });
}

// Null when no window is loaded.
frmOptions* LoadedOptionsWindow() { return loadedWindow.data(); }

bool UnloadOptionsWindow() {
  // No window: nothing to ask and nothing to delete.
  if (!loadedWindow) return true;
  if (!loadedWindow->Unload()) return false;
  loadedWindow->hide();
  // Unloaded during its showing (by the program's end after an Abort in its own code): the
  // showing deletes it once it is over (ShowOptionsWindow), not under that code.
  if (!windowShowing) delete loadedWindow.data();
  return true;
}

}  // namespace bym
