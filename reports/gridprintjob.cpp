/*
 * Writes a grid as a paginated table, either to a PDF document when Pdf() holds or to the platform
 * printer. WritePages is the entry: ColumnLayout first fills w_, x_, space_ and bottom_, which
 * every later step reads; PageHeader then opens each page with title, page number, date and rules,
 * and each visible row becomes one line. Every drawing and grid call runs through Step, whose
 * handler decides for each failure whether to skip, retry, clear the progress flag, end the print
 * with GridPrintEnded, or raise or report the error. ended_ stops the row loop once the document
 * is closed.
 */
#include "reports/gridprintjob.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>

#include "core/errorhandler.h"
#include "output/pdf/pdf_print.h"
#include "platform/printer.h"
#include "platform/runtime/flexgriddata.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "reports/frmmessages_common.h"
#include "reports/printgrid.h"

namespace bym {

namespace {

// The printer error number, answered by skipping the failing step instead of stopping the print.
constexpr int errPrinter = 482;
constexpr double kTableShare = 0.98;  // of the usable page width
constexpr double kCellShare = 0.95;   // of a column's width
// Line height is the font's text height times this factor.
constexpr double kPdfLineSpacing = 1.4;
// The page number is placed this many of its own widths left of its reference rule.
constexpr double kPageTextOffset = 1.5;
constexpr int16_t kPdfFont = 0;       // Helvetica
constexpr int32_t kAlignCentre = 4;   // centre-centre
constexpr int32_t kAlignRight = 7;    // right-centre

// Blanks are the only characters a grid text is trimmed of.
std::string TrimBlanks(const std::string& text) {
  // Returns empty for empty or all-blank text; otherwise find_last_not_of cannot miss, e.g. "  ab
  // " gives "ab".
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text without its last character (a whole UTF-8 sequence).
void DropLastCharacter(std::string& text) {
  // Precondition: text is not empty. Backs over UTF-8 continuation bytes (10xxxxxx) to the lead
  // byte and cuts there, e.g. "aé" (61 C3 A9) keeps "a".
  size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
}

std::string DateLine() { return plat::FormatDate(plat::Now(), "dddd, mmm dd, yyyy"); }
std::string TimeLine() { return plat::FormatDate(plat::Now(), "hh:nn AM/PM"); }

int16_t TruncatedWidth(double value) {
  // Fix truncates toward zero (-3.9 gives -3); a value outside the 16-bit range, e.g. 40000.7,
  // raises overflow inside the calling Step.
  const double truncated = plat::Fix(value);
  if (truncated > 32767 || truncated < -32768) plat::Raise(plat::errOverflow);
  return static_cast<int16_t>(truncated);
}

// A step that ended the print (a cancel, or a failure already told) ends it for the caller too.
bool EndsThePrint(std::exception_ptr failure) {
  try {
    // Classifies the captured failure by rethrowing it; only GridPrintEnded counts as an end.
    std::rethrow_exception(failure);
  } catch (const GridPrintEnded&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

GridPrintJob::~GridPrintJob() = default;

plat::PrinterSurface& GridPrintJob::Printer() const { return plat::Printer(); }

void GridPrintJob::Step(const std::function<void()>& body) {
  // Counts retries for this one Step call; each Step starts again at zero.
  int repeats = 0;
  RunStep(body, [&](std::exception_ptr failure) {
    // An ended print passes straight up through every enclosing Step.
    if (EndsThePrint(failure)) std::rethrow_exception(failure);
    const plat::RuntimeError error = AsRuntimeError(failure);
    switch (error.number()) {
      case errPrinter:
        return StepOutcome::Skip;
      case plat::errPermissionDenied:
        // Permission denied is waited out kBusyRepeats times, kBusyWaitMs each, then reported like
        // any other error.
        if (++repeats <= kBusyRepeats) {
          std::this_thread::sleep_for(std::chrono::milliseconds(kBusyWaitMs));
          return StepOutcome::Retry;
        }
        break;
      case errModelessUnderModal:
        // With progress cleared every later progress line does nothing.
        progress = false;
        return StepOutcome::Skip;
      case plat::errCancelSelected:
        throw GridPrintEnded{};
      default:
        break;
    }
    // With raiseErrors the caller gets the error itself; otherwise the user sees it with
    // progressMarker and the print ends.
    if (raiseErrors) throw error;
    plat::MsgBox(PrintGridErrorText(error.number(), error.description(), progressMarker), plat::vbOKOnly,
                 "PrintGrid Error");
    throw GridPrintEnded{};
  });
}

void GridPrintJob::ProgressLine(const std::string& text) {
  // Goes through Step, so a box that cannot be shown only clears progress.
  Step([&] { SetProgressStep(progress, text); });
}

// ---- the document ----------------------------------------------------------------------------

void GridPrintJob::WritePages() {
  ColumnLayout();
  // progressMarker records how far a PDF got, for the error text; the printer path leaves it
  // unchanged.
  if (Pdf()) progressMarker = 6;
  // False means the page limit has already closed the document.
  if (!PageHeader()) return;
  if (Pdf()) progressMarker = 7;
  for (int32_t r = firstRow; r <= lastRow && !ended_; ++r) {
    int32_t height = 0;
    // A read that fails and is skipped leaves height 0, so the row is left out like a hidden row.
    Step([&] { height = grid_.RowHeight(r); });
    if (height <= 0) continue;
    if (Pdf()) PdfRow(r);
    else PrinterRow(r);
  }
  // After an end at the page limit the document is already closed.
  if (!ended_) EndDocument();
}

void GridPrintJob::EndDocument() {
  if (Pdf()) {
    progressMarker = 8;
    Step([&] { pdf->PDFEndPage(); });
    ProgressLine("Displaying PDF Reader");
    progressMarker = 9;
    Step([&] { pdf->PDFEndDoc(); });
    progressMarker = 10;
  } else {
    Step([&] { Printer().EndDoc(); });
  }
  ended_ = true;
}

// ---- column layout ---------------------------------------------------------------------------

void GridPrintJob::ColumnLayout() {
  Step([&] { cols_ = grid_.Cols(); });
  // One slot more than there are columns: x_[cols_] holds the table's right edge.
  w_.assign(static_cast<size_t>(cols_) + 1, 0);
  x_.assign(static_cast<size_t>(cols_) + 1, 0.0);
  double pageWidth = 0;
  if (Pdf()) {
    Step([&] { pdf->PDFSetFont(kPdfFont, textSize, 0); });
    // bottom_ leaves one text line plus one unit free at the foot of the page.
    Step([&] { bottom_ = pdf->PDFGetPageHeight() - pdf->PDFTextHeight() - 1; });
    Step([&] { space_ = pdf->PDFGetStringWidth(" ", "", 0); });
    Step([&] { pageWidth = pdf->PDFGetPageWidth(); });
  } else {
    Step([&] { bottom_ = Printer().ScaleHeight() - Printer().TextHeight("M") - 1; });
    Step([&] { space_ = Printer().TextWidth(" "); });
    Step([&] { pageWidth = Printer().ScaleWidth(); });
  }
  int32_t total = 0;
  for (int32_t j = 0; j < cols_; ++j) Step([&] { total += grid_.ColWidth(j); });
  float scale = 0;
  // Scales the grid widths so all columns fill 98% of the page, e.g. page 12000 over total 6000
  // gives 1.96 and a 1500-wide column 2940; an all-zero width total raises division by zero here.
  Step([&] {
    if (total == 0) plat::Raise(plat::errDivisionByZero);
    scale = static_cast<float>(pageWidth / total * kTableShare);
  });
  for (int32_t j = 0; j < cols_; ++j) {
    Step([&] {
      const double scaled = static_cast<double>(scale) * grid_.ColWidth(j);
      // The PDF leaves out a column narrower than a blank: no text, no title, no rule.
      if (!Pdf() || scaled > space_) w_[static_cast<size_t>(j)] = TruncatedWidth(scaled);
    });
  }
  // Each left edge is the previous one plus its width; a PDF column left out has width 0 and takes
  // no room.
  x_[0] = space_;
  for (int32_t j = 1; j <= cols_; ++j) x_[static_cast<size_t>(j)] = x_[static_cast<size_t>(j) - 1] + w_[static_cast<size_t>(j) - 1];
  // The right edge sits one blank from the page's right side, whatever the widths add up to.
  x_[static_cast<size_t>(cols_)] = Pdf() ? pageWidth - x_[0] : pageWidth - space_;
}

// ---- page header -----------------------------------------------------------------------------

bool GridPrintJob::PageHeader() {
  // With pageLimit 2, the call that finds two pages written closes the document instead of
  // starting a third; a pageLimit of 0 or less sets no limit.
  if (pageLimit > 0 && pageCount_ == pageLimit) {
    if (Pdf()) {
      Step([&] { pdf->PDFEndPage(); });
      Step([&] { pdf->PDFEndDoc(); });
    } else {
      Step([&] { Printer().EndDoc(); });
    }
    ended_ = true;
    return false;
  }
  ++pageCount_;
  if (Pdf()) PdfPageHeader();
  else PrinterPageHeader();
  return true;
}

void GridPrintJob::PdfPageHeader() {
  const size_t n = static_cast<size_t>(cols_);
  // Page 1 is already open; each later page closes the one before.
  if (pageCount_ > 1) {
    Step([&] { pdf->PDFEndPage(); });
    Step([&] { pdf->PDFNewPage(); });
  }
  ProgressLine("Writing PDF PAGE" + plat::Str(static_cast<int>(pageCount_)));
  // The header uses the title size; space_ and lineHeight_ are re-read for it and set back to the
  // text size at the end, which the rows rely on.
  Step([&] { pdf->PDFSetFont(kPdfFont, titleSize, 0); });
  Step([&] { pdf->PDFSetTextColor(0.0); });
  Step([&] { space_ = pdf->PDFGetStringWidth(" ", "", 0); });
  Step([&] { lineHeight_ = pdf->PDFTextHeight() * kPdfLineSpacing; });
  y_ = lineHeight_;
  Step([&] { pdf->PDFTextOut(title, x_[0], y_); });
  Step([&] {
    const std::string page = "Page " + plat::Str(static_cast<int>(pageCount_));
    const double pw = pdf->PDFGetStringWidth(page, "", 0);
    // Set against the last column's left rule; the n > 0 test covers a grid without columns.
    pdf->PDFTextOut(page, x_[n > 0 ? n - 1 : 0] - kPageTextOffset * pw, y_);
  });
  y_ += lineHeight_;
  Step([&] { pdf->PDFTextOut("Printed on " + DateLine() + "  at " + TimeLine(), x_[0], y_); });
  y_ += lineHeight_ / 2;
  // A full-width rule, the left rule of each column kept in the PDF, the right edge and the foot
  // frame the table down to bottom_.
  Step([&] { pdf->PDFDrawLine(x_[0], y_, x_[n], y_); });
  for (size_t j = 0; j < n; ++j)
    if (w_[j] > space_) Step([&] { pdf->PDFDrawLine(x_[j], y_, x_[j], bottom_); });
  Step([&] { pdf->PDFDrawLine(x_[n], y_, x_[n], bottom_); });
  Step([&] { pdf->PDFDrawLine(x_[0], bottom_, x_[n], bottom_); });
  y_ += lineHeight_;
  for (int32_t j = 0; j < cols_; ++j) {
    if (w_[static_cast<size_t>(j)] <= space_) continue;
    Step([&] {
      // Headings come from row 0 and are fitted like the cells.
      const std::string s = FitPdf(grid_.TextMatrix(0, j), j);
      pdf->PDFTextOut(s, x_[static_cast<size_t>(j)], y_);
    });
  }
  y_ += lineHeight_ / 2;
  Step([&] { pdf->PDFDrawLine(x_[0], y_, x_[n], y_); });
  Step([&] { pdf->PDFSetFont(kPdfFont, textSize, 0); });
  Step([&] { lineHeight_ = pdf->PDFTextHeight() * kPdfLineSpacing; });
  Step([&] { space_ = pdf->PDFGetStringWidth(" ", "", 0); });
}

void GridPrintJob::PrinterEndLine() {
  plat::PrinterSurface& printer = Printer();
  // Acts as a line break: back to the left edge, down one "M" height in the current font.
  printer.CurrentX = 0;
  printer.CurrentY += printer.TextHeight("M");
}

void GridPrintJob::PrinterPageHeader() {
  const size_t n = static_cast<size_t>(cols_);
  float yTop = 0;
  // A page after the first begins here, once the page limit has let it be: a document ended at
  // the limit has no empty page at its end.
  if (pageCount_ > 1) {
    // The printed page number comes from printerPage_, not pageCount_.
    Step([&] {
      Printer().NewPage();
      ++printerPage_;
      Printer().CurrentX = 0;
      Printer().CurrentY = 0;
    });
  }
  Step([&] { Printer().Font.Size = titleSize; });
  // One empty line above the title.
  Step([&] { PrinterEndLine(); });
  Step([&] {
    Printer().CurrentX = static_cast<float>(x_[0]);
    Printer().Print(title);
  });
  Step([&] {
    const std::string page = "Page " + plat::Str(static_cast<int>(printerPage_));
    // Unlike the PDF, the printer's page number is set against the table's right edge.
    Printer().CurrentX = static_cast<float>(x_[n] - kPageTextOffset * Printer().TextWidth(page));
    Printer().Print(page);
    PrinterEndLine();
  });
  Step([&] {
    Printer().CurrentX = static_cast<float>(x_[0]);
    Printer().Print("Printed by " + printedBy);
    PrinterEndLine();
  });
  Step([&] {
    // Begins at the left edge after the line break, not at x_[0].
    Printer().Print("  on " + DateLine());
    Printer().Print("  at " + TimeLine());
    PrinterEndLine();
  });
  Step([&] {
    PrinterEndLine();
    yTop = Printer().CurrentY;
  });
  // The printer draws a rule for every column, narrow ones included, from below the header lines
  // to bottom_.
  for (size_t j = 0; j <= n; ++j)
    Step([&] { Printer().Line(static_cast<float>(x_[j]), yTop, static_cast<float>(x_[j]), static_cast<float>(bottom_), 0); });
  // The rules across the page lie level: at a printer's resolution a rise of a few twips over
  // the page's width shows as a step in the line.
  Step([&] {
    Printer().CurrentY = yTop;
    Printer().Line(static_cast<float>(x_[0]), yTop, static_cast<float>(x_[n]), yTop, 0);
  });
  Step([&] {
    Printer().Line(static_cast<float>(x_[0]), static_cast<float>(bottom_), static_cast<float>(x_[n]),
                   static_cast<float>(bottom_), 0);
  });
  Step([&] {
    // Headings start one line below yTop, whatever position the rules left behind.
    Printer().CurrentY = yTop;
    PrinterEndLine();
  });
  for (int32_t j = 0; j < cols_; ++j) {
    Step([&] {
      Printer().CurrentX = PrinterTextLeft(j);
      Printer().Print(FitPrinter(grid_.TextMatrix(0, j), j));
    });
  }
  Step([&] { PrinterEndLine(); });
  Step([&] {
    const float y = Printer().CurrentY;
    Printer().Line(static_cast<float>(x_[0]), y, static_cast<float>(x_[n]), y, 0);
    PrinterEndLine();
  });
}

// ---- rows ------------------------------------------------------------------------------------

void GridPrintJob::PdfRow(int32_t row) {
  // A row that would not end above bottom_ opens a new page first; at the page limit this row and
  // the rest are dropped.
  if (!(y_ + lineHeight_ < bottom_) && !PageHeader()) return;
  y_ += lineHeight_;
  for (int32_t j = 0; j < cols_; ++j) {
    if (w_[static_cast<size_t>(j)] <= space_) continue;
    Step([&] {
      std::string s = TrimBlanks(grid_.TextMatrix(row, j));
      // Empty and all-blank cells draw nothing.
      if (s.empty()) return;
      s = FitPdf(s, j);
      // Moving the grid's current cell lets CellForeColor read this cell; the grid is left on the
      // last cell written.
      grid_.SetRow(row);
      grid_.SetCol(j);
      // The grid reports a system colour as a negative number: the text keeps its colour.
      pdf->PDFSetTextColor(static_cast<double>(grid_.CellForeColor()));
      pdf->PDFTextOut(s, x_[static_cast<size_t>(j)], y_);
    });
  }
}

void GridPrintJob::PrinterRow(int32_t row) {
  // Set on every row because each page header switches to the title size.
  Step([&] { Printer().Font.Size = textSize; });
  bool full = false;
  Step([&] { full = !(Printer().CurrentY + Printer().TextHeight("M") < bottom_); });
  if (full) {
    if (!PageHeader()) return;
    Step([&] { Printer().Font.Size = textSize; });
  }
  for (int32_t j = 0; j < cols_; ++j) {
    Step([&] {
      std::string s = TrimBlanks(grid_.TextMatrix(row, j));
      if (s.empty()) return;
      s = FitPrinter(s, j);
      Printer().CurrentX = PrinterTextLeft(j);
      Printer().Print(s);
    });
  }
  Step([&] { PrinterEndLine(); });
}

// ---- fitting a text into its column ------------------------------------------------------------

std::string GridPrintJob::FitPdf(std::string text, int32_t col) {
  // The usable room is 95% of the column.
  const double a = w_[static_cast<size_t>(col)] * kCellShare;
  std::string font;
  int16_t size = 0;
  const double tw = pdf->PDFGetStringWidth(text, font, size, a);
  const int32_t alignment = grid_.ColAlignment(col);
  double blanks = 0;
  // Centred text gets half the blanks that fit and right-aligned text one fewer than fit, e.g.
  // room 95, text 45 and blank 5 give 10, so 5 centred or 9 right; other alignments and texts
  // wider than the room get none.
  if (alignment == kAlignCentre && a > tw) blanks = plat::Fix(plat::Fix((a - tw) / space_) / 2);
  else if (alignment == kAlignRight && a > tw) blanks = plat::Fix((a - tw) / space_) - 1;
  if (blanks > 0) text.insert(0, static_cast<size_t>(blanks), ' ');
  return text;
}

float GridPrintJob::PrinterTextLeft(int32_t col) {
  // Half a blank right of the column's left rule.
  return static_cast<float>(x_[static_cast<size_t>(col)] + Printer().TextWidth(" ") / 2);
}

std::string GridPrintJob::FitPrinter(std::string text, int32_t col) {
  plat::PrinterSurface& printer = Printer();
  // The room after the gap that keeps the text off the column's rule.
  const float a = std::max(0.0F, static_cast<float>(w_[static_cast<size_t>(col)] * kCellShare - printer.TextWidth(" ") / 2));
  while (!text.empty() && a < printer.TextWidth(text)) DropLastCharacter(text);
  const int32_t alignment = grid_.ColAlignment(col);
  double blanks = 0;
  const double tw = printer.TextWidth(text);
  const double space = printer.TextWidth(" ");
  // As in FitPdf, but the centre count is rounded half to even before halving, so 9.5 and 10.5
  // both give 5; with room 930, text 530 and blank 40 the count is 10, giving 5 centred or 9
  // right.
  if (alignment == kAlignCentre && a > tw) blanks = plat::Fix(plat::RoundHalfEven((a - tw) / space) / 2);
  else if (alignment == kAlignRight && a > tw) blanks = plat::Fix((a - tw) / space) - 1;
  if (blanks > 0) text.insert(0, static_cast<size_t>(blanks), ' ');
  return text;
}

}  // namespace bym
