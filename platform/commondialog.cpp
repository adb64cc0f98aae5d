/*
 * Shows the common dialogs through a backend that can be swapped. Each Show function of
 * CommonDialog copies the public fields into a request, passes it to CurrentCommonDialogBackend()
 * and copies the answer back into the same fields; a cancel goes to Cancelled instead. The Qt
 * backend is created on first use and serves whenever SetCommonDialogBackend has set no other.
 * Saving loops with the backend: the returned name gets the default extension, an existing file is
 * asked about, and No shows the dialog again. Free helpers build Qt's name filters and the replace
 * question that printing into a file also uses.
 */
#include "platform/commondialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include <filesystem>

#include "platform/printdialog.h"
#include "platform/printers.h"
#include "platform/qtprintersurface.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/filefilters.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {
namespace {

// The length is passed explicitly, so the view need not be NUL-terminated.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

class QtCommonDialogs : public CommonDialogBackend {
public:
  // The dialog is parented to the active window and run modally. A cancel, or an accept with
  // nothing selected, gives nullopt; otherwise only the first selected file is returned.
  std::optional<std::string> fileDialog(const FileDialogRequest& r) override {
    QFileDialog dialog(QApplication::activeWindow(), Q(r.title));
    SetUpFileDialog(dialog, r);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
  }

  std::optional<int32_t> colorDialog(const ColorDialogRequest& r) override {
    const QColor initial(r.color & 0xFF, (r.color >> 8) & 0xFF, (r.color >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
    if (!chosen.isValid()) return std::nullopt;
    return static_cast<int32_t>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
  }

  std::optional<FontChoice> fontDialog(const FontDialogRequest& r) override {
    QFont initial(Q(r.font.name));
    // A size of 0 or less keeps QFont's default size rather than asking for a zero-point font.
    if (r.font.size > 0) initial.setPointSizeF(r.font.size);
    initial.setBold(r.font.bold);
    initial.setItalic(r.font.italic);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
    if (!ok) return std::nullopt;
    return FontChoice{chosen.family().toStdString(), chosen.pointSizeF(), chosen.bold(), chosen.italic()};
  }

  // Qt's print dialog on the caller's own printer, or on one preset from the request: the
  // system's printers and the PDF file printer, which asks for the file in the dialog.
  std::optional<PrinterChoice> printerDialog(const PrinterDialogRequest& r) override {
    // Used only when the request brings no printer of its own; it lives for this call alone, so
    // everything the caller gets back is copied out of it into PrinterChoice.
    QPrinter preset(QPrinter::HighResolution);
    QPrinter* printer = r.printer ? r.printer : &preset;
    if (!r.printer) {
      // The PDF entry switches the printer to PDF output. A port of "FILE:" presets no file, so
      // the dialog asks for one; any other port is taken as the output file name.
      if (r.deviceName == kPdfFilePrinterName) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        if (r.port != "FILE:") printer->setOutputFileName(Q(r.port));
      } else if (!r.deviceName.empty()) {
        printer->setPrinterName(Q(r.deviceName));
      }
      WriteSetup(*printer, r.setup);
    } else {
      // A caller's own printer keeps its set-up apart from orientation: 2 selects landscape, and
      // any other value selects portrait.
      printer->setPageOrientation(r.setup.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    printer->setPrintRange((r.flags & cdlPDSelection) ? QPrinter::Selection : QPrinter::AllPages);
    PrintDialog dialog(printer, QApplication::activeWindow());
    if (r.flags & cdlPDSelection) dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
    // The page-range option is turned off both for a form that gives no page numbers and for the
    // set-up form.
    if ((r.flags & cdlPDNoPageNums) || (r.flags & cdlPDPrintSetup)) {
      dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    }
    if (r.flags & cdlPDPrintSetup) dialog.setWindowTitle("Print Setup");
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    PrinterChoice choice;
    const bool pdf = printer->outputFormat() == QPrinter::PdfFormat;
    // PDF output is reported under kPdfFilePrinterName rather than a system printer's name, so a
    // later request presets the PDF entry again.
    choice.deviceName = pdf ? kPdfFilePrinterName : printer->printerName().toStdString();
    choice.setup = ReadSetup(*printer);
    // Print quality is not read from the printer; the requested value is passed through unchanged.
    choice.setup.PrintQuality = r.setup.PrintQuality;
    if (pdf) {
      choice.outputFile = printer->outputFileName().toStdString();
      // Qt's dialog asks before it accepts a file that exists.
      choice.replaceConfirmed = std::filesystem::exists(choice.outputFile);
    }
    return choice;
  }

  std::optional<std::string> folderDialog(const FolderDialogRequest& r) override {
    // The browse starts at the user's home folder, and an empty result is how the dialog reports a
    // cancel.
    const QString folder = QFileDialog::getExistingDirectory(QApplication::activeWindow(), Q(r.title), QDir::homePath());
    if (folder.isEmpty()) return std::nullopt;
    return folder.toStdString();
  }
};

QtCommonDialogs& QtBackend() {
  static QtCommonDialogs backend;
  return backend;
}

// This is not owned; while it is null, CurrentCommonDialogBackend falls back to the Qt backend.
CommonDialogBackend* current = nullptr;

}  // namespace

void PrintDialog::showEvent(QShowEvent* event) {
  // The base class fills its printer list first; only after that can the entry be renamed.
  QPrintDialog::showEvent(event);
  // The entry keeps its place in the list, which is how the dialog tells it from the printers.
  const QString qtName = QPrintDialog::tr("Print to File (PDF)");
  // Every combo box in the dialog is searched, because the printer list is not reached by name.
  for (QComboBox* printers : findChildren<QComboBox*>()) {
    for (int k = 0; k < printers->count(); ++k) {
      if (printers->itemText(k) == qtName) printers->setItemText(k, kPdfFilePrinterName);
    }
  }
}

void SetCommonDialogBackend(CommonDialogBackend* backend) { current = backend; }

CommonDialogBackend& CurrentCommonDialogBackend() { return current ? *current : QtBackend(); }

std::string ReplaceFileQuestion(const std::string& path) {
  return path + " already exists.\r\nDo you want to replace it?";
}

bool ReplaceFileConfirmed(const std::string& path, std::string_view title) {
  // Only an explicit Yes counts. The box passes vbNo as the answer for Escape or closing, so both
  // keep the file.
  return MsgBox(ReplaceFileQuestion(path), vbYesNo | vbExclamation | vbDefaultButton2, title, vbNo) == vbYes;
}

void SetUpFileDialog(QFileDialog& dialog, const FileDialogRequest& r) {
  dialog.setAcceptMode(r.kind == FileDialogKind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  if (r.kind == FileDialogKind::Open) {
    // Only Open with cdlOFNFileMustExist restricts the choice to existing files; a save dialog
    // keeps Qt's default mode.
    dialog.setFileMode((r.flags & cdlOFNFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  }
  // The dialog's own question would be about the name typed, which is not always the file
  // written: CommonDialog::ShowFile asks about that one instead.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!r.initDir.empty()) dialog.setDirectory(Q(r.initDir));
  // Empty pieces are dropped, so an empty Filter sets no name filters and Qt keeps its default.
  const QStringList filters = Q(QtNameFilters(r.filter)).split(";;", Qt::SkipEmptyParts);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  // The dialog adds it to a name without a dot as CommonDialog::ShowFile adds it to the others.
  if (!r.defaultExt.empty()) dialog.setDefaultSuffix(Q(DefaultExtensionAsShown(r.defaultExt, r.filter)));
  if (!r.fileName.empty()) dialog.selectFile(Q(r.fileName));
}

std::string WithDefaultExtension(const std::string& fileName, const std::string& defaultExt) {
  // An empty name or extension gives the name back as it is. has_extension is false for "plan" and
  // for ".draw", so with "bym" these become "plan.bym" and ".draw.bym"; "plan.txt" stays
  // unchanged.
  if (fileName.empty() || defaultExt.empty()) return fileName;
  if (std::filesystem::path(fileName).has_extension()) return fileName;
  return fileName + "." + defaultExt;
}

std::string QtNameFilters(std::string_view filter) {
  std::string filters;
  // Joins the shown entries with Qt's ";;" separator and adds no separator before the first entry.
  for (const std::string& entry : FilterEntriesAsShown(filter)) filters += (filters.empty() ? "" : ";;") + entry;
  return filters;
}

void CommonDialog::Cancelled() {
  // Without CancelError a cancel returns silently and leaves the results as the Show function left
  // them.
  if (CancelError) Raise(errCancelSelected);
}

void CommonDialog::ShowFile(FileDialogKind kind) {
  FileDialogRequest request{kind, DialogTitle, InitDir, FileName, Filter, DefaultExt, Flags};
  // The extension as the dialog's filter shows it, so that the file saved is one it lists.
  const std::string extension = DefaultExtensionAsShown(DefaultExt, Filter);
  for (;;) {
    const std::optional<std::string> chosen = CurrentCommonDialogBackend().fileDialog(request);
    // FileName is emptied before Cancelled can raise, so it is already empty when the error
    // reaches the caller.
    if (!chosen) {
      FileName.clear();
      Cancelled();
      return;
    }
    if (kind == FileDialogKind::Open) {
      FileName = *chosen;
      return;
    }
    // The file written is the name given back with the default extension (".draw" is no
    // extension here, while the dialog may take it for one): that one alone is asked about, once,
    // and No shows the dialog again on what was typed.
    const std::string name = WithDefaultExtension(*chosen, extension);
    std::error_code ec;
    // The error_code overload makes a path that cannot be checked count as absent, so nothing is
    // thrown and no question is asked.
    const bool ask = (Flags & cdlOFNOverwritePrompt) && std::filesystem::exists(name, ec);
    if (!ask || ReplaceFileConfirmed(name, DialogTitle)) {
      FileName = name;
      return;
    }
    // The next round proposes what the user typed, without the extension added to it.
    request.fileName = *chosen;
  }
}

void CommonDialog::ShowOpen() { ShowFile(FileDialogKind::Open); }

void CommonDialog::ShowSave() { ShowFile(FileDialogKind::Save); }

void CommonDialog::ShowColor() {
  const std::optional<int32_t> chosen = CurrentCommonDialogBackend().colorDialog({Color, Flags});
  // On a cancel, Color keeps the value the dialog started from.
  if (!chosen) return Cancelled();
  Color = *chosen;
}

void CommonDialog::ShowFont() {
  const std::optional<FontChoice> chosen =
      CurrentCommonDialogBackend().fontDialog({FontChoice{FontName, FontSize, FontBold, FontItalic}, Flags});
  if (!chosen) return Cancelled();
  FontName = chosen->name;
  FontSize = chosen->size;
  FontBold = chosen->bold;
  FontItalic = chosen->italic;
}

void CommonDialog::ShowPrinter() {
  PrinterDialogRequest request;
  request.printer = Printer;
  // With no printer of the caller's own, the dialog is preset from the current printer surface's
  // device, driver, port and set-up.
  if (!Printer) {
    PrinterSurface& printer = plat::Printer();
    request.deviceName = printer.DeviceName();
    request.driverName = printer.DriverName();
    request.port = printer.Port();
    request.setup = printer.Setup();
  }
  // Any Orientation other than landscape goes to the dialog as portrait.
  request.setup.Orientation = static_cast<int16_t>(Orientation == vbPRORLandscape ? vbPRORLandscape : vbPRORPortrait);
  request.flags = Flags;
  const std::optional<PrinterChoice> chosen = CurrentCommonDialogBackend().printerDialog(request);
  if (!chosen) return Cancelled();
  Orientation = chosen->setup.Orientation;
}

std::string BrowseFolder(std::string_view title) {
  // value_or turns a cancel into "".
  return CurrentCommonDialogBackend().folderDialog({std::string(title)}).value_or(std::string());
}

}  // namespace plat
