#pragma once
// One run of grid printing: what the entry has settled (rows, page limit, target, sizes) and
// the page-producing half that writes the columns, page headers and rows on the printer or into
// the PDF writer. Every call on the grid, the printer and the PDF writer runs as a step of the
// job's error handler: a printer error skips the step, a file in use is waited for and the step
// repeated (at most kBusyRepeats times), a progress box refused under a modal window is done
// without, a cancelled dialog ends the job quietly and anything else ends it with the
// "PrintGrid Error" box.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class FlexGridData;
class PrinterSurface;
}  // namespace plat

namespace bym {

class PDF_Print;

// Thrown by a step to end the job (after its message, if any); caught by the job's owner.
struct GridPrintEnded {};

class GridPrintJob {
public:
  enum class Target { CurrentPrinter, ChosenPrinter, PdfFile };
  static constexpr int kBusyRepeats = 10;
  static constexpr int kBusyWaitMs = 100;
  // Without a message box: errors other than the handled ones are raised to the caller.
  bool raiseErrors = false;

  explicit GridPrintJob(plat::FlexGridData& grid) : grid_(grid) {}
  ~GridPrintJob();

  // What the entry settles.
  int32_t firstRow = 1;
  int32_t lastRow = 0;
  int16_t pageLimit = 0;  // 0: no limit
  int16_t titleSize = 10;
  int16_t textSize = 8;
  std::string title;
  std::string printedBy;
  bool progress = false;
  Target target = Target::CurrentPrinter;
  int16_t progressMarker = 1;
  // PDF target: the writer, set up by the entry.
  std::unique_ptr<PDF_Print> pdf;

  // Runs one step under the job's error handler.
  void Step(const std::function<void()>& body);
  // Lays out the columns, writes every page and ends the document (also at the page limit).
  void WritePages();
  // True once the document has ended.
  bool Ended() const { return ended_; }

private:
  bool Pdf() const { return target == Target::PdfFile; }
  plat::PrinterSurface& Printer() const;
  void ColumnLayout();
  // False when the page limit ended the document instead.
  bool PageHeader();
  void PdfPageHeader();
  void PrinterPageHeader();
  void PdfRow(int32_t row);
  void PrinterRow(int32_t row);
  std::string FitPdf(std::string text, int32_t col);
  std::string FitPrinter(std::string text, int32_t col);
  // Where a text of column `col` starts on the printer: half a blank right of the column's rule,
  // so that the text does not touch it.
  float PrinterTextLeft(int32_t col);
  void EndDocument();
  void PrinterEndLine();
  void ProgressLine(const std::string& text);

  plat::FlexGridData& grid_;
  int32_t cols_ = 0;
  std::vector<int16_t> w_;   // scaled column widths; w_[n] stays 0
  std::vector<double> x_;    // left edges; x_[n] is the table's right edge
  double space_ = 0;
  double bottom_ = 0;
  int16_t pageCount_ = 0;
  int16_t printerPage_ = 1;
  double y_ = 0;
  double lineHeight_ = 0;
  bool ended_ = false;
};

}  // namespace bym
