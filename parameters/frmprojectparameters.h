#pragma once
// The project parameters editor: a modal window with five tabs of parameter boxes and choices
// for the project in slot MDINumber of ProjectRecords, which it edits in place. OK and Apply
// write the boxes back (after checking each against its limits and all against each other),
// Cancel and the close box put back the record as it was, and a preview draws one rack bay in
// the project's colours. OK and Cancel only hide the window; it stays loaded until the main
// window closes.
//
//   ShowParametersEditor(slot, mainWindow);   // modal; the one shared window
//   UnloadParametersEditor();                 // when the main window closes
//
// The window's jobs are in four files: frmprojectparameters.cpp (its load and activation, the
// load and write-back of the controls, the unit switch, the tabs), frmprojectparameterslayout.cpp
// (building its controls), frmprojectparametersboxes.cpp (the keyboard and focus of the boxes)
// and frmprojectparameterscommands.cpp (OK, Apply, Cancel, the menus, the colour, font and
// equipment choices, the preview). What it knows without a window is in fields/.
#include <QDialog>
#include <QPointer>

#include <array>
#include <cstdint>

#include "parameters/fields/limitstable.h"
#include "parameters/fields/parameterform.h"
#include "records/projectrecord.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace plat {
class PictureBox;
class TabControl;
}  // namespace plat

namespace bym {

class ProjectWindowApi;

class frmProjectParameters : public QDialog {
  Q_OBJECT
public:
  // The window's load: its controls, the main window's icon and the limits.
  explicit frmProjectParameters(QWidget* owner = nullptr);
  ~frmProjectParameters() override;

  // The slot of ProjectRecords being edited; set before each showing.
  int32_t MDINumber = 0;

  // ---- load and activation --------------------------------------------------------------------
  // Once per showing: the stored tab and placement, the undo copy, the controls, the preview.
  void Form_Activate();
  // The record into the controls.
  void LoadScreen();
  // Validates every box and the cross-field rules and writes the controls into the record; a new
  // project's window takes the project name as its caption. True when refused.
  bool SaveChanges();
  // The preview, from the record and the colour buttons.
  void ReDrawRackSection();
  // Box `index` against its limits (clamped and rewritten, with a message); true when it was
  // out of range.
  bool CheckLimits(int index);

  // ---- commands -------------------------------------------------------------------------------
  void cmdExit_Click(int index);  // 0 OK, 1 Cancel, 2 Apply
  void mnuFileSub_Click(int index);  // 0 save as defaults, 2 Close
  void mnuEditUndo_Click();
  void mnuHelpSub_Click(int index);  // 0 Contents, 1 Glossary
  void cmdChangeColour_Click(int index);  // 0 racking, 1 pallet, 2 load, 3 column
  void cmdChangeFont_Click(int index);    // 0 dimensions, 1 title block
  void cmdChoose_Click(int index);        // 0 vehicle, 1 to 3 load beams, 4 end frame
  void optMetric_Click(int index);
  void SSTab1_Click(int previousTab);

  // ---- the boxes ------------------------------------------------------------------------------
  void txtData_GotFocus(int index);
  // Up and Down step the value; true when the key was used up.
  bool txtData_KeyDown(int index, int keyCode);
  // The focus is about to leave the box: false keeps it there (the box was out of range).
  bool txtData_Validate(int index);
  void txtData_LostFocus(int index);

  // Unloads the window from code (the main window closing, new defaults): the record stays as
  // it is, no setting is stored.
  void Unload();
  bool Unloaded() const { return unloaded_; }

  // ---- state ----------------------------------------------------------------------------------
  ProjectRecord UndoRecord;
  // The record as the project had it when this showing began, before any change of the editor's
  // (taken with the first undo copy, which accepted input replaces): what the project is compared
  // with to tell whether the editor changed it.
  ProjectRecord ShownRecord;
  bool IsActivated = false;
  bool IsLoading = false;
  double PreviousLoadHeight = 0;
  LimitsTable Limits{};

  // ---- controls, by their names ---------------------------------------------------------------
  plat::TabControl* SSTab1 = nullptr;
  std::array<QLineEdit*, kParameterBoxCount> txtData{};
  std::array<QLabel*, kParameterBoxCount> lblData{};
  std::array<QRadioButton*, 2> optMetric{};
  std::array<QRadioButton*, 2> optFirstSegment{};
  std::array<QRadioButton*, 3> optGuidance{};
  std::array<QRadioButton*, 3> optColumns{};
  std::array<QRadioButton*, 2> optDoubleDeep{};
  std::array<QPushButton*, 5> cmdChoose{};
  QLabel* lblEquipment = nullptr;
  std::array<QPushButton*, 4> cmdChangeColour{};
  std::array<QPushButton*, 2> cmdChangeFont{};
  std::array<QLabel*, 2> lblFontName{};
  std::array<QLabel*, 2> lblFontSize{};
  std::array<QPushButton*, 3> cmdExit{};
  // The preview: the picture inside its sunken border.
  QFrame* picWhseBorder = nullptr;
  plat::PictureBox* picWhse = nullptr;
  QMenu* mnuFile = nullptr;
  QMenu* mnuEdit = nullptr;
  QMenu* mnuHelp = nullptr;
  std::array<QAction*, 3> mnuFileSub{};
  QAction* mnuEditUndo = nullptr;
  std::array<QAction*, 2> mnuHelpSub{};

  // The controls as a ParameterForm, and back.
  ParameterForm ReadControls() const;
  void ShowForm(const ParameterForm& form);

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildMenus();
  void BuildProjectTab();
  void BuildLayoutTab();
  void BuildRackingTab();
  void BuildLoadTab();
  void BuildColoursTab();
  void BuildButtons();
  void WatchControls();
  QLineEdit* MakeBox(int index, QWidget* parent);
  void SetColourButton(int index, int32_t colour);
  int32_t ColourOf(int index) const;

  // The record being edited; raises error 9 for a slot that holds none (its project closed).
  ProjectRecord& Record();
  bool HasRecord() const;
  // The project window the editor reports to: the main window's active one; none once the
  // edited project has closed.
  ProjectWindowApi* ActiveProjectWindow() const;
  // OK and Cancel: the tab and placement stored, the window hidden.
  void ClosingSteps();
  // The project is marked changed when its record now differs from the one this showing found.
  // Every way the editor leaves something in the record (OK, Apply, Close, saving the defaults,
  // Cancel, Escape, the close box, an unload from code) ends here, so what the project shows is
  // never dropped at its end without a question. A mark already made stays.
  void MarkProjectWhenChanged();
  // "Save These Settings As Defaults" once the active box is complete: the boxes written back,
  // the record written as the defaults file's record 1.
  void SaveAsDefaults();
  // The focus is about to leave the active box for another control of the window: its check runs
  // first, and its LostFocus when the box no longer has the focus (the menu bar took it). False
  // keeps the focus there, or puts it back. True when no box is active.
  bool LeaveActiveBox();
  // A menu command that accepts the boxes completes the active box first, as leaving it would:
  // its check, then its LostFocus. False when the check refused (the focus goes back to the box).
  bool CompleteActiveBox();
  // After such a command, a window still on show with the focus still in that box: the box is
  // entered again, as the focus coming back to it would enter it.
  void EnterBoxAgain(int index);
  void PutFocusBack(int index);
  // Every box in the window background colour, none yellow.
  void NoBoxHighlighted();

  bool unloaded_ = false;
  // The check of a box is running; moves of the focus meanwhile (a message box) are not checked.
  bool validating_ = false;
  // The box whose check already ran for the move under way.
  int validatedBox_ = -1;
  // The focus is being put back into a box: its focus handlers do not run again.
  bool refocusing_ = false;
  // The box a refused check puts the focus back into, until it has it; -1 for none. Whatever
  // gets the focus meanwhile is passing through.
  int focusGoingBackTo_ = -1;
  // The window's active control when it is a box: the box that had its GotFocus and has not yet
  // had its LostFocus; -1 for none. The window keeps it while the focus is away in a menu, the
  // menu bar, a message box, another window or on Cancel (pressed and not clicked): the box gets
  // the focus back without a GotFocus, and when another control of the window gets it instead, the
  // box is left as by Tab (its check and LostFocus run first). A new showing starts afresh; a
  // restore from minimised is none.
  int activeBox_ = -1;
  // A mouse press that moved the focus out of a box that refused it; swallowed when it arrives.
  QPointer<QWidget> swallowPressOn_;
};

// Shows the one editor modally over `owner` on the project in slot `mdiNumber`, loading it
// when it is not loaded; a window closed with its close box is unloaded afterwards.
void ShowParametersEditor(int32_t mdiNumber, QWidget* owner);
// The loaded editor, if any.
frmProjectParameters* LoadedParametersEditor();
// Unloads the editor when it is loaded; the record stays as it is.
void UnloadParametersEditor();
// The project in slot `mdiNumber` has closed: the editor on show over it closes with it, its
// changes going nowhere (Unload).
void CloseParametersEditorOver(int32_t mdiNumber);

}  // namespace bym
