#include "parameters/frmprojectparameters.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "core/projectwindowapi.h"
#include "parameters/editorsupport.h"
#include "parameters/fields/loadscreen.h"
#include "parameters/fields/savechanges.h"
#include "platform/dialogs.h"
#include "platform/drawing/colors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/settings.h"
#include "platform/controls/tabcontrol.h"
#include "platform/windowplacement.h"

namespace bym {

using namespace editor;

namespace {

// The selected button of a group, or kNoneSelected.
template <size_t N>
int Selected(const std::array<QRadioButton*, N>& group) {
  for (size_t i = 0; i < N; ++i) {
    if (group[i]->isChecked()) return static_cast<int>(i);
  }
  return kNoneSelected;
}

template <size_t N>
void Select(const std::array<QRadioButton*, N>& group, int index) {
  if (index >= 0 && static_cast<size_t>(index) < N) group[static_cast<size_t>(index)]->setChecked(true);
}

QPointer<frmProjectParameters> loadedEditor;
// The loaded editor's modal showing is under way: code of the editor may be running below
// whoever unloads it (a step of its own that failed, whose Abort ends the program).
bool editorShowing = false;

}  // namespace

// ---- load ------------------------------------------------------------------------------------

frmProjectParameters::frmProjectParameters(QWidget* owner) : QDialog(owner) {
  setObjectName(kParametersWindowName);
  setWindowTitle("Project Parameters");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_DeleteOnClose, false);

  auto* layout = new QVBoxLayout(this);
  BuildMenus();
  SSTab1 = new plat::TabControl(this, "SSTab1");
  // All five tabs in view side by side: the window grows to fit their captions.
  SSTab1->setUsesScrollButtons(false);
  SSTab1->setElideMode(Qt::ElideNone);
  // On a screen too small for the whole window the tabs scroll, and OK, Cancel and Apply stay
  // in sight.
  layout->addWidget(plat::ScrollableWhenSmall(SSTab1, this));
  BuildProjectTab();
  BuildLayoutTab();
  BuildRackingTab();
  BuildLoadTab();
  BuildColoursTab();
  BuildButtons();
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(SSTab1, &plat::TabControl::Click, this, &frmProjectParameters::SSTab1_Click);
  WatchControls();

  // The load: each step goes on when the one before it failed.
  IgnoreErrors([&] {
    if (MainWindow && MainWindow->Window()) setWindowIcon(MainWindow->Window()->windowIcon());
  });
  IgnoreErrors([&] { Limits = InitializeLimits(); });
}

frmProjectParameters::~frmProjectParameters() {
  if (loadedEditor == this) loadedEditor = nullptr;
}

// ---- the controls as a form --------------------------------------------------------------------

ParameterForm frmProjectParameters::ReadControls() const {
  ParameterForm form;
  for (int i = 0; i < kParameterBoxCount; ++i) form.Text[static_cast<size_t>(i)] = txtData[static_cast<size_t>(i)]->text().toStdString();
  form.Metric = Selected(optMetric);
  form.FirstSegment = Selected(optFirstSegment);
  form.DoubleDeep = Selected(optDoubleDeep);
  form.Columns = Selected(optColumns);
  form.Guidance = Selected(optGuidance);
  for (int i = 0; i < 5; ++i) form.ChooseId[static_cast<size_t>(i)] = cmdChoose[static_cast<size_t>(i)]->property("Tag").toString().toStdString();
  form.EquipmentName = lblEquipment->text().toStdString();
  for (int i = 0; i < 4; ++i) form.Colour[static_cast<size_t>(i)] = ColourOf(i);
  for (int i = 0; i < 2; ++i) {
    form.FontName[static_cast<size_t>(i)] = lblFontName[static_cast<size_t>(i)]->text().toStdString();
    form.FontSize[static_cast<size_t>(i)] = lblFontSize[static_cast<size_t>(i)]->text().toStdString();
  }
  return form;
}

void frmProjectParameters::ShowForm(const ParameterForm& form) {
  for (int i = 0; i < kParameterBoxCount; ++i) {
    QLineEdit* box = txtData[static_cast<size_t>(i)];
    const QString text = Q(form.Text[static_cast<size_t>(i)]);
    if (box->text() != text) box->setText(text);
  }
  Select(optMetric, form.Metric);
  Select(optFirstSegment, form.FirstSegment);
  Select(optDoubleDeep, form.DoubleDeep);
  Select(optColumns, form.Columns);
  Select(optGuidance, form.Guidance);
  for (int i = 0; i < 5; ++i) cmdChoose[static_cast<size_t>(i)]->setProperty("Tag", Q(form.ChooseId[static_cast<size_t>(i)]));
  lblEquipment->setText(Q(form.EquipmentName));
  for (int i = 0; i < 4; ++i) SetColourButton(i, form.Colour[static_cast<size_t>(i)]);
  for (int i = 0; i < 2; ++i) {
    lblFontName[static_cast<size_t>(i)]->setText(Q(form.FontName[static_cast<size_t>(i)]));
    lblFontSize[static_cast<size_t>(i)]->setText(Q(form.FontSize[static_cast<size_t>(i)]));
  }
}

void frmProjectParameters::SetColourButton(int index, int32_t colour) {
  QPushButton* button = cmdChangeColour[static_cast<size_t>(index)];
  button->setProperty("BackColor", colour);
  const uint32_t bgr = plat::ResolveColor(colour);
  const QColor back(plat::RedOf(bgr), plat::GreenOf(bgr), plat::BlueOf(bgr));
  const QColor text = back.lightness() < 128 ? Qt::white : Qt::black;
  button->setStyleSheet(QString("QPushButton { background-color: %1; color: %2; }").arg(back.name(), text.name()));
}

int32_t frmProjectParameters::ColourOf(int index) const {
  return cmdChangeColour[static_cast<size_t>(index)]->property("BackColor").toInt();
}

// ---- the record and the project window -------------------------------------------------------

// A slot whose project has closed holds no record to edit: nothing is written into it.
bool frmProjectParameters::HasRecord() const {
  const ProjectRecord* record = ProjectSlot(MDINumber);
  return record && record->InUse != 0;
}

ProjectRecord& frmProjectParameters::Record() {
  if (!HasRecord()) plat::Raise(plat::errSubscriptOutOfRange);
  return *ProjectSlot(MDINumber);
}

ProjectWindowApi* frmProjectParameters::ActiveProjectWindow() const {
  // None once the edited project has closed, nor while another project's window is in front: the
  // project marked changed and captioned is always the one edited.
  if (!HasRecord() || !MainWindow) return nullptr;
  ProjectWindowApi* active = MainWindow->ActiveForm();
  return active && active->State().MDINumber == MDINumber ? active : nullptr;
}

// ---- load and activation ---------------------------------------------------------------------

void frmProjectParameters::showEvent(QShowEvent* event) {
  // A showing's first focus is a GotFocus, also in the box that had the focus when it was hidden.
  // A restore from minimised (the Show the window system sends) is no new showing: the box being
  // edited stays the active control, and its LostFocus still compares with the height it had
  // when the focus came to it.
  if (!event->spontaneous()) {
    activeBox_ = -1;
    // The box being edited when the window was hidden by a key (Escape, or OK or Cancel by its
    // access key, which takes no focus from the box) had no LostFocus and is still yellow: a new
    // showing starts with none, and the box that gets the focus turns yellow.
    NoBoxHighlighted();
    // Every opening starts on the first box, also where the editor was only hidden: what the
    // user types at once after Ctrl+N or F4 goes there, not onto the OK that closed it.
    if (QWidget* kept = focusWidget(); kept && !kept->hasFocus()) kept->clearFocus();
  }
  QDialog::showEvent(event);
  // A window shown without a window manager may never be told it became active.
  Form_Activate();
  // On the tab on show now; what the user types at once goes into its first box. A restore from
  // minimised keeps the box being edited.
  plat::FocusFirstControl(*this);
}

void frmProjectParameters::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The window system's word that the window became active can come after OK or Cancel hid it: a
  // hidden window begins no showing, so the next one takes its own copies of its own record.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) Form_Activate();
}

void frmProjectParameters::Form_Activate() {
  if (IsActivated) return;  // back from one of its own dialogs
  IsActivated = true;
  const std::string tabKey = std::string(kParametersWindowName) + "-SSTAB1-LastValue";
  IgnoreErrors([&] { SSTab1->SetTab(static_cast<int>(plat::Val(plat::GetSetting(kSection, tabKey, "0")))); });
  IgnoreErrors([&] {
    if (plat::Val(plat::GetSetting(kSection, "ParamLeft", "0")) == 0) return;
    const double left = plat::Val(plat::GetSetting(kSection, "ParamLeft", "1000"));
    const double top = plat::Val(plat::GetSetting(kSection, "ParamTop", "1000"));
    move(Pixels(left), Pixels(top));
  });
  // The stored place, or the editor's own size on a small screen, is kept inside the screen.
  IgnoreErrors([&] { plat::KeepOnScreen(*this); });
  IgnoreErrors([&] {
    UndoRecord = Record();
    ShownRecord = UndoRecord;
  });
  IgnoreErrors([&] { LoadScreen(); });
  IgnoreErrors([&] { ReDrawRackSection(); });
}

void frmProjectParameters::LoadScreen() {
  if (!HasRecord()) return;
  IsLoading = true;
  ParameterForm form = ReadControls();
  bym::LoadScreen(Record(), form);
  ShowForm(form);
  IsLoading = false;
}

bool frmProjectParameters::CheckLimits(int index) {
  std::string text = txtData.at(static_cast<size_t>(index))->text().toStdString();
  const bool outOfRange = bym::CheckLimits(Limits, index, text);
  const QString shown = Q(text);
  if (txtData[static_cast<size_t>(index)]->text() != shown) txtData[static_cast<size_t>(index)]->setText(shown);
  return outOfRange;
}

bool frmProjectParameters::SaveChanges() {
  if (!HasRecord()) return true;
  ParameterForm form = ReadControls();
  const bool refused = bym::SaveChanges(form, Limits, Record(), UndoRecord);
  ShowForm(form);  // the checks have written every box they passed in its canonical form
  if (refused) return true;
  StandardHandler handler(std::string(kParametersWindowName) + " - SaveChanges");
  handler.Step([&] {
    ProjectWindowApi* window = ActiveProjectWindow();
    if (window && window->State().FileName.empty())
      window->SetCaption(ProjectNameCaption(window->State(), Record().ProjectName));
  });
  return false;
}

// ---- unit switch and tabs --------------------------------------------------------------------

void frmProjectParameters::optMetric_Click(int) {
  if (IsLoading) return;
  // The switch writes the input into the record in the units it was entered in, but it is no
  // acceptance of the input: Cancel, the close box and Undo still go back to the record as it
  // was when the window was shown (or last applied), so the undo copy is kept.
  const ProjectRecord undo = UndoRecord;
  const bool refused = SaveChanges();
  UndoRecord = undo;
  if (refused) {
    // The boxes stay in the unit system in force, and so do the buttons that name it.
    Select(optMetric, ActiveMetric ? 1 : 0);
    return;
  }
  ActiveMetric = optMetric[1]->isChecked();
  LoadScreen();
}

void frmProjectParameters::SSTab1_Click(int) {
  if (SSTab1->Tab() == kColoursTab) ReDrawRackSection();
}

// ---- showing and unloading -------------------------------------------------------------------

void frmProjectParameters::Unload() {
  // The record stays as it is: whatever the showing left in it is the project's.
  MarkProjectWhenChanged();
  IsActivated = false;
  unloaded_ = true;
  hide();
}

void ShowParametersEditor(int32_t mdiNumber, QWidget* owner) {
  if (!loadedEditor) loadedEditor = new frmProjectParameters(owner);
  loadedEditor->MDINumber = mdiNumber;
  editorShowing = true;
  {
    const auto showingEnds = qScopeGuard([] { editorShowing = false; });
    plat::ShowModal(*loadedEditor);
  }
  if (loadedEditor && loadedEditor->Unloaded()) delete loadedEditor.data();
}

frmProjectParameters* LoadedParametersEditor() { return loadedEditor.data(); }

void UnloadParametersEditor() {
  if (!loadedEditor) return;
  loadedEditor->Unload();
  // Unloaded during its showing (by the program's end, or with its project): the showing deletes
  // it once it is over, not under code of its own that may still be running.
  if (!editorShowing) delete loadedEditor.data();
}

void CloseParametersEditorOver(int32_t mdiNumber) {
  if (loadedEditor && editorShowing && loadedEditor->MDINumber == mdiNumber) UnloadParametersEditor();
}

}  // namespace bym

