// The help page window's File and Edit commands: the page opened again and saved, printed, and
// cut, copied and pasted through the clipboard as RTF.
#include "help/frmcommonhelpscreen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

#include <filesystem>

#include "core/errorhandler.h"
#include "platform/controls/richtextbox.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/runtimeerror.h"

namespace bym {

// ---- the page ---------------------------------------------------------------------------------

void frmCommonHelpScreen::OpenHelpPage() {
  // The title is set before the file is checked, so the window has it even when the page is
  // missing.
  setWindowTitle(QString("ZOR Help for ") + plat::kAppTitle);
  std::error_code ec;
  // With the error_code form, a path that cannot be checked counts as missing instead of throwing.
  if (!std::filesystem::exists(HelpFileName, ec)) {
    plat::MsgBox("The help file for this project does not exist", plat::vbOKOnly, plat::kAppTitle);
  } else {
    const plat::RtfReadReport report = rtfText->LoadFile(HelpFileName);
    // Cleared after loading, so the newly loaded page has nothing that closing would offer to
    // save.
    rtfText->Tag.clear();
    // A damaged page is still shown: the message only says that part of it could be read.
    if (!report.damage.empty()) {
      plat::MsgBox("The help page " + HelpFileName + " is damaged: " + report.damage +
                       ".\rIt shows what could be read.",
                   plat::vbExclamation, plat::kAppTitle);
    }
  }
  // The status panel names the file even when it does not exist.
  sbPanels[0]->setText(QString::fromStdString(HelpFileName));
}

bool frmCommonHelpScreen::SaveHelpPage() {
  if (ReadOnly) return false;
  // A BOM comments page is not written to HelpFileName; its Tag is still cleared and true
  // returned.
  if (BOMSKU.empty()) {
    try {
      rtfText->SaveFile(HelpFileName);
    } catch (const plat::RuntimeError& e) {
      plat::MsgBox("The help page " + HelpFileName + " could not be saved: " + e.description(), plat::vbExclamation,
                   plat::kAppTitle);
      // Tag stays set after a failed save, so the page still counts as unsaved.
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
  // Runs whether the open worked or failed, so the boxes and buttons show the current selection.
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
    // With CancelError set, Cancel raises an error that IgnoreErrors swallows, so SelPrint below
    // is skipped.
    dlgCommonDialog.CancelError = true;
    // The dialog offers the selection only when text is selected; otherwise it prints all pages.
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
  // The selection's RTF goes onto the clipboard as plain text, which Paste reads back as RTF.
  IgnoreErrors([&] { QGuiApplication::clipboard()->setText(QString::fromStdString(rtfText->SelRTF())); });
}

void frmCommonHelpScreen::mnuEditCut_Click() {
  if (ReadOnly) return;
  IgnoreErrors([&] {
    // If the copy throws, the same lambda stops before the selection is deleted.
    mnuEditCopy_Click();
    rtfText->SetSelText("");
  });
}

void frmCommonHelpScreen::mnuEditPaste_Click() {
  if (ReadOnly) return;
  // The clipboard's text is inserted as RTF, so text copied here keeps its formatting.
  IgnoreErrors([&] { rtfText->SetSelRTF(QGuiApplication::clipboard()->text().toStdString()); });
}

}  // namespace bym
