// The commands of the project parameters editor: OK, Apply and Cancel, the close box, the File,
// Edit and Help menus, the colour, font and equipment choices, and the preview.
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "core/equipmentlookup.h"
#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "core/projectwindowapi.h"
#include "equipment/frmequipselect.h"
#include "help/helppages.h"
#include "parameters/editorsupport.h"
#include "parameters/fields/defaultsfile.h"
#include "parameters/fields/equipmentchoice.h"
#include "parameters/fields/rackpreview.h"
#include "parameters/frmprojectparameters.h"
#include "platform/commondialog.h"
#include "platform/cursor.h"
#include "platform/drawing/screen.h"
#include "platform/controls/picturebox.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/settings.h"
#include "platform/controls/tabcontrol.h"
#include "records/paramindex.h"
#include "records/projectrecord.h"
#include "records/storednames.h"

namespace bym {

using namespace editor;

namespace {

std::string Location(const char* procedure) { return std::string(kParametersWindowName) + " - " + procedure; }

// The colour parameter behind each colour button.
constexpr int kColourParams[] = {ParamIndex::RackColour, ParamIndex::PalletColour, ParamIndex::LoadColour,
                                 ParamIndex::ColumnColour};

// The main window's common dialog, or one of the editor's own without a main window.
plat::CommonDialog& SharedCommonDialog() {
  static plat::CommonDialog own;
  plat::CommonDialog* shared = MainWindow ? MainWindow->CommonDialog1() : nullptr;
  return shared ? *shared : own;
}

}  // namespace

// ---- OK, Apply, Cancel and closing -------------------------------------------------------------

void frmProjectParameters::cmdExit_Click(int index) {
  if (index == kOK || index == kApply) {
    if (SaveChanges()) return;  // the user has been told why
    // Compared with the record as the showing found it, not with the undo copy, which saving the
    // defaults has replaced: what the showing wrote at once (a colour, a unit switch) or accepted
    // before is a change as much as the boxes are.
    MarkProjectWhenChanged();
    ProjectWindowApi* window = ActiveProjectWindow();
    if (window) IgnoreErrors([&] { window->SetCaption(ProjectNameCaption(window->State(), Record().ProjectName)); });
    if (index == kApply) {
      if (window) {
        IgnoreErrors([&] {
          window->State().RecalculateRequired = kRecalculate;
          window->RedrawProjectView(0, false);
        });
      }
      return;
    }
    // OK leaves the redraw to the main window, which redraws its active project when it becomes
    // active again.
  } else if (index == kCancel) {
    // The undo copy belongs to this showing's project only once the showing has begun.
    if (IsActivated) {
      IgnoreErrors([&] {
        Record() = UndoRecord;
        // The project is shown in its own unit system again, whatever the editor switched to.
        ActiveMetric = UndoRecord.Metric != 0;
      });
      // Back to the input last accepted (by Apply, or by saving the defaults), which stays the
      // project's: a change when it is not the record the showing found, and the window is
      // captioned with the name it holds, as OK captions it.
      MarkProjectWhenChanged();
      ProjectWindowApi* window = ActiveProjectWindow();
      IgnoreErrors([&] {
        if (window && PackRecord(Record()) != PackRecord(ShownRecord))
          window->SetCaption(ProjectNameCaption(window->State(), Record().ProjectName));
      });
    }
  } else {
    return;
  }
  ClosingSteps();
}

void frmProjectParameters::ClosingSteps() {
  IsActivated = false;
  IgnoreErrors([&] {
    plat::SaveSetting(kSection, std::string(kParametersWindowName) + "-SSTAB1-LastValue", std::to_string(SSTab1->Tab()));
  });
  IgnoreErrors([&] { plat::SaveSetting(kSection, "ParamLeft", std::to_string(WholeTwips(pos().x()))); });
  IgnoreErrors([&] { plat::SaveSetting(kSection, "ParamTop", std::to_string(WholeTwips(pos().y()))); });
  hide();  // ends the modal showing; the window stays loaded for the next one
}

void frmProjectParameters::MarkProjectWhenChanged() {
  if (!IsActivated) return;  // the copy of the record found belongs to a showing under way
  ProjectWindowApi* window = ActiveProjectWindow();
  if (!window) return;
  IgnoreErrors([&] {
    if (PackRecord(Record()) != PackRecord(ShownRecord)) window->State().SaveChangesRequired = true;
  });
}

void frmProjectParameters::reject() { cmdExit_Click(kCancel); }

void frmProjectParameters::closeEvent(QCloseEvent* event) {
  // Closed by the user (the close box or the system menu): the changes are discarded as by
  // Cancel, nothing is stored and the window is unloaded. Code unloads it through Unload.
  if (IsActivated) {
    IgnoreErrors([&] {
      Record() = UndoRecord;
      ActiveMetric = UndoRecord.Metric != 0;
    });
    MarkProjectWhenChanged();  // as Cancel
  }
  IsActivated = false;
  unloaded_ = true;
  event->accept();
}

// ---- menus -----------------------------------------------------------------------------------

void frmProjectParameters::mnuFileSub_Click(int index) {
  if (index != 0 && index != 2) return;
  // Both commands accept the boxes, and a menu takes no focus from the window's controls: the
  // box being edited is completed first, as OK's button completes it when the focus comes to it
  // (a new default load height reaches the levels). A refused check stops the command.
  const int box = activeBox_;
  if (!CompleteActiveBox()) return;
  if (index == 2) {
    cmdExit_Click(kOK);
  } else {
    SaveAsDefaults();
  }
  EnterBoxAgain(box);
}

void frmProjectParameters::SaveAsDefaults() {
  if (SaveChanges()) return;
  // The input is accepted for good (Cancel and Undo go back to it), and the program may end
  // while the editor is still on show: the project is marked changed now, not when the editor
  // closes.
  MarkProjectWhenChanged();
  // The record goes into the defaults as a whole, names, results and level heights included.
  StandardHandler handler(Location("mnuFileSub_Click"));
  std::string path;
  std::string bytes;
  handler.Step([&] {
    path = DefaultsFilePath();
    bytes = ReadDefaultsFile(path);
  });
  handler.Step([&] { PutRecordOne(bytes, Record()); });
  handler.Step([&] { ReplaceDefaultsFile(bytes); });
}

void frmProjectParameters::mnuEditUndo_Click() {
  if (!IsActivated) return;
  IgnoreErrors([&] { Record() = UndoRecord; });
  LoadScreen();
}

void frmProjectParameters::mnuHelpSub_Click(int index) {
  // The help page opens, editable, in the help page window owned by this one.
  WindowHelpMenuClick(kParametersHelpContextId, static_cast<int16_t>(index), this);
}

// ---- colours, fonts and equipment --------------------------------------------------------------

void frmProjectParameters::cmdChangeColour_Click(int index) {
  if (index < 0 || index > 3) return;
  plat::CommonDialog& dialog = SharedCommonDialog();
  const bool chosen = IgnoreErrors([&] {
    dialog.CancelError = true;
    dialog.Color = plat::CLng(Record().Params[kColourParams[index]]);
    dialog.ShowColor();
  });
  if (!chosen) return;
  // The column colour reaches the record with the next OK or Apply; the others at once.
  if (index < 3 && !IgnoreErrors([&] { Record().Params[kColourParams[index]] = dialog.Color; })) return;
  if (!IgnoreErrors([&] { SetColourButton(index, dialog.Color); })) return;
  ReDrawRackSection();
}

void frmProjectParameters::cmdChangeFont_Click(int index) {
  if (index < 0 || index > 1) return;
  plat::CommonDialog& dialog = SharedCommonDialog();
  QLabel* name = lblFontName[static_cast<size_t>(index)];
  QLabel* size = lblFontSize[static_cast<size_t>(index)];
  const bool chosen = IgnoreErrors([&] {
    dialog.CancelError = true;
    dialog.FontName = name->text().toStdString();
    dialog.FontSize = plat::Val(size->text().toStdString());
    dialog.FontBold = false;
    dialog.FontItalic = false;
    dialog.Flags = plat::cdlCFPrinterFonts;
    dialog.ShowFont();
  });
  if (!chosen) return;
  // The project file keeps the font's name in a field of 20 characters: a name cut there would
  // name another font, or none, when the drawing is made.
  const std::string refusal = FontNameRefusal(plat::Trim(dialog.FontName), kProjectFileHolds, PackedRecord::FontNameWidth);
  if (!refusal.empty()) {
    plat::MsgBox(refusal, plat::vbOKOnly | plat::vbExclamation, "Font");
    return;
  }
  IgnoreErrors([&] { name->setText(QString::fromStdString(plat::Trim(dialog.FontName))); });
  IgnoreErrors([&] { size->setText(QString::fromStdString(plat::Str(plat::CSng(dialog.FontSize)))); });
}

void frmProjectParameters::cmdChoose_Click(int index) {
  if (index < 0 || index > 4) return;
  const auto button = static_cast<ChooseButton>(index);
  QPushButton* choose = cmdChoose[static_cast<size_t>(index)];
  StandardHandler handler(Location("cmdChoose_Click"));
  int32_t answer = -1;
  handler.Step([&] {
    const int32_t current = plat::CLng(plat::Val(choose->property("Tag").toString().toStdString()));
    answer = SelectEquipment(EquipTypeOf(button), current, this);
  });
  if (answer <= 0) return;  // cancelled: the choice made before stays
  handler.Step([&] { choose->setProperty("Tag", QString::fromStdString(plat::Str(answer))); });
  int32_t id = answer;
  EquipmentRecord record;
  handler.Step([&] { FindEquipmentRecord(id, record); });
  // A row that left the table since the selector listed it has nothing to copy.
  if (id <= 0) return;
  handler.Step([&] {
    ParameterForm form = ReadControls();
    TakeEquipment(button, record, form);
    ShowForm(form);
  });
}

// ---- preview ---------------------------------------------------------------------------------

void frmProjectParameters::ReDrawRackSection() {
  StandardHandler handler(Location("ReDrawRackSection"));
  handler.Step([&] { plat::SetScreenMousePointer(plat::MousePointer::Hourglass); });
  handler.Step([&] {
    const RackSectionColours colours{ColourOf(0), ColourOf(1), ColourOf(2)};
    DrawRackSection(picWhse->surface(), Record(), colours, plat::Twips(picWhseBorder->width()));
  });
  plat::SetScreenMousePointer(plat::MousePointer::Default);
}

}  // namespace bym
