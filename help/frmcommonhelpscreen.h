#pragma once
// The help page window: one help page (an RTF file) in a rich-text box, shown modally. Unless
// it is opened read-only the user can edit, format and save the page; a page that does not
// exist yet opens empty and is written by the first save. The window keeps its placement in the
// settings section "HelpSettings".
//
// A read-only page stays as it is on disk: no typing, no cut, paste, formatting or save, from
// the keyboard, the menus or the toolbar (the toolbar can still be shown; its editing buttons
// are disabled). Bringing the toolbar in step with the selection never changes the text.
//
// Callers set `ReadOnly` and `HelpFileName`, then call `Form_Load` and show the window modally
// (ShowHelpPage in help/helppages.h does all of it).
//
// The window is split by job: frmcommonhelpscreen.cpp builds it (menus, toolbar, status bar,
// layout) and takes its events; helpwindowload.cpp loads it and keeps its placement;
// helpwindowcommands.cpp holds the File and Edit commands (the page, printing, the clipboard);
// helpwindowformatting.cpp the toolbar's formatting buttons and boxes.
#include <QMainWindow>
#include <QPrinter>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ui/wheelhook.h"
#include "platform/commondialog.h"

class QAction;
class QComboBox;
class QLabel;
class QStatusBar;
class QTimer;
class QToolButton;

namespace plat {
class RichTextBox;
}

namespace bym {

class frmCommonHelpScreen : public QMainWindow, public MouseWheelReceiver {
  Q_OBJECT
public:
  explicit frmCommonHelpScreen(QWidget* owner = nullptr);
  ~frmCommonHelpScreen() override;

  // Set by the caller before Form_Load.
  bool ReadOnly = false;
  std::string HelpFileName;
  // A stock number's comments page: when not empty, no page is opened and nothing is saved.
  std::string BOMSKU;
  int16_t BOMVersion = 0;

  // Loads the window: placement, toolbar boxes, the page. False when loading failed; then the
  // window has shown why and closed itself, and is not to be shown.
  bool Form_Load();

  // The wheel needs nothing here: the text box scrolls itself.
  void MouseWheel(int32_t& MouseKeys, int32_t& Rotation, int32_t& Xpos, int32_t& Ypos) override;

  // ---- commands -----------------------------------------------------------------------------
  // Opens the page again from HelpFileName (replacing unsaved edits). Raises what reading the
  // page raises.
  void OpenHelpPage();
  // Writes the page to HelpFileName. False when it could not be written (the user was told,
  // and the changed mark stays).
  bool SaveHelpPage();
  void mnuFileOpen_Click();
  // Close and Exit both close the window.
  void mnuFileClose_Click() { close(); }
  void mnuFileSave_Click();
  void mnuFileSaveAs_Click();
  void mnuFilePageSetup_Click();
  void mnuFilePrint_Click();
  void mnuEditCut_Click();
  void mnuEditCopy_Click();
  void mnuEditPaste_Click();
  void mnuViewToolbar_Click();
  void mnuViewStatusBar_Click();
  void tbToolBar_ButtonClick(const QString& key);
  // A choice in box 0 (font), 1 (size) or 2 (colour), applied to the selection.
  void cmbFont_Click(int index);
  // Refills the size box for the selection's font; with `apply` the selection's size also
  // takes the matching entry's size.
  void FillFontSizes(bool apply = true);
  void SyncFormatControls();
  // Places the text box below the toolbar and above the status bar.
  void LayoutControls();

  // ---- controls -----------------------------------------------------------------------------
  plat::RichTextBox* rtfText = nullptr;
  plat::RichTextBox* rtfFontResize = nullptr;
  QWidget* tbToolBar = nullptr;
  std::array<QComboBox*, 3> cmbFont{};
  QStatusBar* sbStatusBar = nullptr;
  std::array<QLabel*, 3> sbPanels{};
  plat::CommonDialog dlgCommonDialog;
  QPrinter& Printer() { return printer_; }

  QAction* mnuFileOpen = nullptr;
  QAction* mnuFileClose = nullptr;
  QAction* mnuFileSave = nullptr;
  QAction* mnuFileSaveAs = nullptr;
  QAction* mnuFilePageSetup = nullptr;
  QAction* mnuFilePrintPreview = nullptr;
  QAction* mnuFilePrint = nullptr;
  QAction* mnuFileExit = nullptr;
  QAction* mnuEditCut = nullptr;
  QAction* mnuEditCopy = nullptr;
  QAction* mnuEditPaste = nullptr;
  QAction* mnuViewToolbar = nullptr;
  QAction* mnuViewStatusBar = nullptr;

  // The toolbar button with that key, or none.
  QAction* Button(const QString& key) const;

  // The window closed (its placement is stored).
  bool Closed() const { return closed_; }

protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildMenus();
  void BuildToolbar();
  void BuildStatusBar();
  void ApplyReadOnly();
  void ReadPlacement();
  void SavePlacement();
  void SetTabStops();
  void FillBoxes();
  // Selects entry `entry` of a box; with `apply` as a choice, else only shown.
  void SelectEntry(int box, int entry, bool apply);
  void UpdateClock();
  int ToolbarHeightTwips() const;
  int StatusBarHeightTwips() const;

  QWidget* inner_ = nullptr;
  std::vector<QAction*> buttons_;
  QPrinter printer_;
  QTimer* clock_ = nullptr;
  bool closed_ = false;
};

}  // namespace bym
