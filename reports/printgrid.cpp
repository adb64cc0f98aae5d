/*
 * PrintGrid runs an interactive print of a report grid, and PrintGridToPdfFile runs the same
 * output without questions. PrintGrid settles the rows and the page limit from the grid's
 * selection or a page-count question, then the target: the current printer, a printer the user
 * picks, or a PDF file named through the save dialog. It then shows the progress box, sets up the
 * target and hands the rest to GridPrintJob::WritePages. Each risky call runs through job.Step,
 * and GridPrintEnded, thrown to stop early, is caught here. The ending drops an unfinished printer
 * document, brings back the earlier printer, unloads the progress box and resets the pointer.
 */
#include "reports/printgrid.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/errorhandler.h"
#include "core/mainwindowapi.h"
#include "core/modulestate.h"
#include "output/frmprinterselect_common.h"
#include "output/pdf/pdf_print.h"
#include "output/programpdfstate.h"
#include "platform/commondialog.h"
#include "platform/cursor.h"
#include "platform/controls/flexgrid.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/events.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/shellfolders.h"
#include "reports/frmmessages_common.h"
#include "reports/gridprintjob.h"

namespace bym {

namespace {

// Caps the answer to the page question, and also serves as the limit for printing a selection, so
// that a selection prints in full.
constexpr int16_t kMaxPages = 32000;
constexpr const char* kAuthor = "Quorvel Systems Inc.";
// The save dialog's flags: prompt before overwriting, the path must exist, long names, and the
// extension-different flag.
constexpr long kSaveFlags = 0x200C02;

// The PDF set-up: Letter pages of 810 x 1060 points (or turned), counted in points, without a
// page layout entry.
void SetUpPdf(GridPrintJob& job, const std::string& path, int16_t orientation, bool view) {
  // Making the writer reads the font metrics: a missing font folder is a failure of this step.
  job.Step([&] { job.pdf = std::make_unique<PDF_Print>(ProgramPdfState()); });
  // A failed step can leave the writer unmade, and every later step needs it, so the job ends
  // here.
  if (!job.pdf) throw GridPrintEnded{};
  PDF_Print& pdf = *job.pdf;
  job.Step([&] { pdf.PDFFileName(path); });
  job.Step([&] { pdf.PDFTitle(job.title); });
  job.Step([&] { pdf.PDFAuthor(kAuthor); });
  job.Step([&] {
    const ProgramVersion v = GetProgramVersion();
    pdf.PDFProducer("ZOR-YLT Version " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                    std::to_string(v.revision));
  });
  job.Step([&] {
    std::string creator = job.printedBy;
    // Any NUL characters in the name become blanks before trimming, so the creator text never
    // carries a NUL, e.g. "Ann\0\0" becomes "Ann  " before the trim.
    std::replace(creator.begin(), creator.end(), '\0', ' ');
    pdf.PDFCreator(plat::Trim(creator));
  });
  job.Step([&] { pdf.PDFSubject(""); });
  job.Step([&] { pdf.PDFView(view); });
  // progressMarker records how far the job got; the "PrintGrid Error" text shows it.
  job.progressMarker = 5;
  job.Step([&] { pdf.PDFBeginDoc(); });
  job.Step([&] { pdf.PDFSetLayoutMode(3); });
  job.Step([&] { pdf.PDFFormatPage(3); });
  job.Step([&] { pdf.PDFSetUnit(0); });
  // Orientation 1 gives 810 wide by 1060 high; any other value swaps the two.
  job.Step([&] {
    if (orientation == 1) {
      pdf.PDFOrientation(1);
      pdf.PDFPageWidth(810);
      pdf.PDFPageHeight(1060);
    } else {
      pdf.PDFOrientation(0);
      pdf.PDFPageWidth(1060);
      pdf.PDFPageHeight(810);
    }
  });
}

// DoEvents lets pending events run so the pointer change can take effect before the long work that
// follows.
void Hourglass() {
  plat::SetScreenMousePointer(plat::MousePointer::Hourglass);
  plat::DoEvents();
}

// Makes the first installed printer named `device` (exactly) the current printer; false when
// none is.
bool MakeCurrent(const std::string& device) {
  // The first exact, case-sensitive match wins.
  for (const plat::PrinterInfo& info : plat::Printers()) {
    if (info.DeviceName == device) {
      plat::SetPrinter(plat::MakePrinter(info));
      return true;
    }
  }
  return false;
}

void MakeFolder(const std::string& folder) {
  // A failure is ignored; the saved setting or the dialog still decides the folder.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
}

// The PDF file's path from the save dialog, "" when the user gave none. Cancelling raises
// error 32755.
std::string AskPdfPath(GridPrintJob& job, const std::string& base) {
  // Both levels are created one after the other; a stored "Reports File Path" setting overrides
  // the made folder.
  std::string folder = plat::GetSpecialFolderPath(plat::Csidl::Personal) + "/YLT";
  MakeFolder(folder);
  folder += "/Reports";
  MakeFolder(folder);
  const std::string reports = plat::GetSetting("Settings", "Reports File Path", folder);
  // A free name in the folder, e.g. "Statistics.pdf", or "Statistics_2.pdf" when that one exists.
  const std::string candidate = FreeGridReportPath(reports, base);
  job.progressMarker = 2;

  std::error_code ignored;
  // The dialog can change the working folder, so it is remembered here and restored after
  // ShowSave.
  const std::filesystem::path remembered = std::filesystem::current_path(ignored);
  plat::CommonDialog own;
  // Uses the main window's dialog when there is one; otherwise a local dialog that lives only for
  // this call.
  plat::CommonDialog* dialog = MainWindow && MainWindow->CommonDialog1() ? MainWindow->CommonDialog1() : &own;
  dialog->InitDir = reports;
  dialog->DialogTitle = "Save";
  dialog->DefaultExt = "PDF";
  dialog->CancelError = true;
  dialog->FileName = candidate;
  dialog->Flags = kSaveFlags;
  dialog->Filter = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*";
  dialog->ShowSave();
  if (std::filesystem::current_path(ignored) != remembered) std::filesystem::current_path(remembered, ignored);
  const std::string path = dialog->FileName;
  // Marker 3 is set only when a path came back.
  if (!path.empty()) job.progressMarker = 3;
  return path;
}

}  // namespace

int16_t PageLimitFromAnswer(std::string_view answer) {
  // Val reads the leading number: "3.5" rounds half to even to 4, "2.5" to 2, "-1" gives 0, and
  // "abc" reads as 0.
  const double v = plat::Val(answer);
  // The range check runs before the cast, so the cast always fits int16_t.
  if (v < 0 || v > kMaxPages) return 0;
  return static_cast<int16_t>(plat::RoundHalfEven(v));
}

std::string GridReportFileBase(std::string_view title) {
  if (title.empty()) return "Report";
  std::string base(title);
  // E.g. "Stats: A/B" becomes "Stats__A_B".
  for (char& c : base)
    if (c == ' ' || c == ':' || c == '\\' || c == '/') c = '_';
  return base;
}

std::string FreeGridReportPath(const std::string& folder, const std::string& base) {
  return plat::FreeFileName(folder, base, ".pdf");
}

// E.g. 10 points become 12, and 8 points give 9.6, which becomes 10.
int16_t PdfFontSize(int16_t points) { return static_cast<int16_t>(plat::RoundHalfEven(points * 1.2)); }

std::string PrintGridErrorText(int number, const std::string& description, int16_t progressMarker) {
  return "The Printer returned error" + plat::Str(number) + "\r\n" + description + "\r\nProgress =" +
         plat::Str(static_cast<int>(progressMarker)) + "\r\nIf the problem persists, contact technical support";
}

void PrintGrid(plat::FlexGrid& grid, int16_t orientation, int16_t titleSize, int16_t textSize,
               const std::string& title, bool progress, const std::string& printedBy, bool defaultPrinter) {
  GridPrintJob job(grid);
  job.titleSize = titleSize;
  job.textSize = textSize;
  job.title = title;
  job.printedBy = printedBy;
  job.progress = progress;
  std::string earlierPrinter;
  bool printerChanged = false;
  bool shown = false;  // past the questions: the ending runs

  try {
    // Rows and page limit.
    bool asked = false;
    std::optional<std::string> answer;
    job.Step([&] {
      // Row equal to RowSel means no range is selected: the user is asked, and rows 1 to Rows()-1
      // print (row 0 holds the titles). A range prints from its lower to its higher row whichever
      // way it was dragged, with kMaxPages as the limit.
      if (grid.Row() == grid.RowSel()) {
        asked = true;
        answer = plat::InputBoxOrCancel("Enter the number of pages to print (0=All)", "PAGES TO PRINT", "0");
        job.firstRow = 1;
        job.lastRow = grid.Rows() - 1;
      } else {
        job.firstRow = std::min(grid.Row(), grid.RowSel());
        job.lastRow = std::max(grid.Row(), grid.RowSel());
        job.pageLimit = kMaxPages;
      }
    });
    if (asked) {
      // A cancel (nullopt) or an empty answer returns before anything is shown or changed, so the
      // ending below is skipped.
      if (!answer || answer->empty()) return;
      job.pageLimit = PageLimitFromAnswer(*answer);
    }

    // Target.
    std::string status;
    int16_t chosenOrientation = orientation;
    std::string device;
    if (defaultPrinter) {
      job.Step([&] { plat::Printer().SetOrientation(orientation); });
      status = "Printing To Default Printer";
    } else {
      // The pointer goes back to normal while the chooser is open.
      plat::SetScreenMousePointer(plat::MousePointer::Default);
      job.Step([&] {
        // Over the window whose grid is printed, which stays in front.
        frmPrinterSelect_Common chooser(grid.window());
        chooser.AllowPDF = true;
        chooser.Show();
        device = chooser.PrinterDevice;
        chosenOrientation = chooser.Orientation;
      });
      // An empty device means the chooser was left without a choice.
      if (device.empty()) return;
      status = "Printing To " + device;
      Hourglass();
      // The chooser's kCreatePdfFile entry selects the PDF target.
      job.target = device == kCreatePdfFile ? GridPrintJob::Target::PdfFile : GridPrintJob::Target::ChosenPrinter;
    }

    // The PDF file.
    std::string pdfPath;
    if (job.target == GridPrintJob::Target::PdfFile) {
      status = "Printing To PDF File";
      // Set before the dialog, so the ending below runs even when the dialog gives no path.
      shown = true;
      job.Step([&] { pdfPath = AskPdfPath(job, GridReportFileBase(title)); });
      // No path ends the job through the catch below.
      if (pdfPath.empty()) throw GridPrintEnded{};
    }

    // Progress box and pointer.
    shown = true;
    job.Step([&] { ShowProgressBox(job.progress, status); });
    Hourglass();

    // Set-up of the target.
    if (job.target == GridPrintJob::Target::PdfFile) {
      job.progressMarker = 4;
      // Only the PDF target scales the sizes; printers keep the sizes in points.
      job.titleSize = PdfFontSize(job.titleSize);
      job.textSize = PdfFontSize(job.textSize);
      job.Step([&] { SetProgressStep(job.progress, "Writing PDF HEADER"); });
      SetUpPdf(job, pdfPath, chosenOrientation, true);
    } else if (job.target == GridPrintJob::Target::ChosenPrinter) {
      Hourglass();
      // The device that was current is kept so the ending can bring it back.
      job.Step([&] { earlierPrinter = plat::Printer().DeviceName(); });
      job.Step([&] {
        // printerChanged becomes true only when a different device was actually made current.
        if (device != earlierPrinter) printerChanged = MakeCurrent(device);
      });
      // A failure leaves the printer in its own orientation.
      IgnoreErrors([&] { plat::Printer().SetOrientation(chosenOrientation); });
    }

    job.WritePages();
  } catch (const GridPrintEnded&) {
  }

  // An interrupted printer document is dropped; an interrupted PDF was never written.
  if (!job.Ended() && job.target != GridPrintJob::Target::PdfFile && shown) {
    IgnoreErrors([&] { plat::Printer().KillDoc(); });
  }
  // The printer that was current before comes back, also after a failure.
  if (printerChanged) {
    IgnoreErrors([&] {
      // Restores only when the current device is no longer the earlier one.
      if (plat::Printer().DeviceName() != earlierPrinter) MakeCurrent(earlierPrinter);
    });
  }
  if (shown) {
    IgnoreErrors([&] { UnloadProgressBox(job.progress); });
  }
  plat::SetScreenMousePointer(plat::MousePointer::Default);
}

void PrintGridToPdfFile(plat::FlexGrid& grid, const std::string& path, int16_t orientation, int16_t titleSize,
                        int16_t textSize, const std::string& title, const std::string& printedBy, int16_t pageLimit,
                        bool view) {
  GridPrintJob job(grid);
  // Errors other than the handled ones go to the caller instead of a message box.
  job.raiseErrors = true;
  job.target = GridPrintJob::Target::PdfFile;
  job.firstRow = 1;
  job.lastRow = grid.Rows() - 1;
  job.pageLimit = pageLimit;
  job.title = title;
  job.printedBy = printedBy;
  // Scaled here because this route skips PrintGrid's set-up.
  job.titleSize = PdfFontSize(titleSize);
  job.textSize = PdfFontSize(textSize);
  // Only GridPrintEnded is caught; any other error raised by a step reaches the caller.
  try {
    SetUpPdf(job, path, orientation, view);
    job.WritePages();
  } catch (const GridPrintEnded&) {
  }
}

}  // namespace bym
