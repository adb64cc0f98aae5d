#include "platform/printer.h"

#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>

#include <langinfo.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/commondialog.h"
#include "platform/drawing/qtpainterbackend.h"
#include "platform/pdffiledocument.h"
#include "platform/qtprintersurface.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/units.h"

namespace plat {
namespace {

struct PaperEntry {
  int16_t code;
  QPageSize::PageSizeId qt;
};

// The paper sizes that have a code, as Qt names them.
constexpr std::array<PaperEntry, 13> kPapers{{
    {vbPRPSLetter, QPageSize::Letter},
    {vbPRPSTabloid, QPageSize::Tabloid},
    {vbPRPSLedger, QPageSize::Ledger},
    {vbPRPSLegal, QPageSize::Legal},
    {vbPRPSStatement, QPageSize::Statement},
    {vbPRPSExecutive, QPageSize::Executive},
    {vbPRPSA3, QPageSize::A3},
    {vbPRPSA4, QPageSize::A4},
    {vbPRPSA5, QPageSize::A5},
    {vbPRPSB4, QPageSize::JisB4},
    {vbPRPSB5, QPageSize::JisB5},
    {vbPRPSA2, QPageSize::A2},
    {vbPRPSA6, QPageSize::A6},
}};

const PaperEntry* PaperByCode(int16_t code) {
  for (const PaperEntry& p : kPapers) {
    if (p.code == code) return &p;
  }
  return nullptr;
}

int16_t PaperCodeOf(QPageSize::PageSizeId id) {
  for (const PaperEntry& p : kPapers) {
    if (p.qt == id) return p.code;
  }
  return vbPRPSUser;
}

QPageSize::Unit QtUnitOf(PaperSheet::Unit unit) {
  switch (unit) {
    case PaperSheet::Millimetre: return QPageSize::Millimeter;
    case PaperSheet::Inch: return QPageSize::Inch;
    default: return QPageSize::Point;
  }
}

// A page size by its size: in the unit it was defined in where the sheet has that unit, so that
// A0 stays 841 x 1189 mm and ARCH E 36 x 48 in; in millimetres otherwise.
PaperSheet SheetOf(const QPageSize& size) {
  PaperSheet sheet;
  switch (size.definitionUnits()) {
    case QPageSize::Point: sheet.Units = PaperSheet::Point; break;
    case QPageSize::Inch: sheet.Units = PaperSheet::Inch; break;
    default: sheet.Units = PaperSheet::Millimetre; break;
  }
  const QPageSize::Unit unit = QtUnitOf(sheet.Units);
  const QSizeF measured = size.definitionUnits() == unit ? size.definitionSize() : size.size(unit);
  sheet.Width = measured.width();
  sheet.Height = measured.height();
  sheet.Name = size.name().toStdString();
  return sheet;
}

// The page size a set-up asks for: its code's, or for vbPRPSUser its sheet's (the size as it
// is; a standard size keeps the sheet's name). Invalid when the set-up names no size.
QPageSize PageSizeOf(const PrinterSetup& setup) {
  if (const PaperEntry* paper = PaperByCode(setup.PaperSize)) return QPageSize(paper->qt);
  if (setup.PaperSize != vbPRPSUser || !setup.Sheet.HasSize()) return {};
  const PaperSheet& sheet = setup.Sheet;
  return QPageSize(QSizeF(sheet.Width, sheet.Height), QtUnitOf(sheet.Units), QString::fromStdString(sheet.Name),
                   QPageSize::ExactMatch);
}

// Paper bins by code and as Qt names them (the codes are those PrinterSurface knows).
struct BinEntry {
  int16_t code;
  QPrinter::PaperSource qt;
};
constexpr std::array<BinEntry, 13> kBins{{
    {vbPRBNUpper, QPrinter::Upper},
    {vbPRBNLower, QPrinter::Lower},
    {vbPRBNMiddle, QPrinter::Middle},
    {vbPRBNManual, QPrinter::Manual},
    {vbPRBNEnvelope, QPrinter::Envelope},
    {vbPRBNEnvManual, QPrinter::EnvelopeManual},
    {vbPRBNAuto, QPrinter::Auto},
    {vbPRBNTractor, QPrinter::Tractor},
    {vbPRBNSmallFormat, QPrinter::SmallFormat},
    {vbPRBNLargeFormat, QPrinter::LargeFormat},
    {vbPRBNLargeCapacity, QPrinter::LargeCapacity},
    {vbPRBNCassette, QPrinter::Cassette},
    {vbPRBNFormSource, QPrinter::FormSource},
}};

std::optional<QPrinter::PaperSource> BinOf(int16_t code) {
  for (const BinEntry& b : kBins) {
    if (b.code == code) return b.qt;
  }
  return std::nullopt;
}

int16_t BinCodeOf(QPrinter::PaperSource source) {
  for (const BinEntry& b : kBins) {
    if (b.qt == source) return b.code;
  }
  return vbPRBNAuto;
}

QPrinter::DuplexMode DuplexOf(int16_t code) {
  switch (code) {
    case kDuplexLongEdge: return QPrinter::DuplexLongSide;
    case kDuplexShortEdge: return QPrinter::DuplexShortSide;
    default: return QPrinter::DuplexNone;
  }
}

int16_t DuplexCodeOf(QPrinter::DuplexMode mode) {
  switch (mode) {
    case QPrinter::DuplexLongSide: return kDuplexLongEdge;
    case QPrinter::DuplexShortSide: return kDuplexShortEdge;
    default: return kDuplexSimplex;
  }
}

bool IsPdf(const QPrinter& printer) { return printer.outputFormat() == QPrinter::PdfFormat; }

}  // namespace

PrinterSetup ReadSetup(const QPrinter& printer) {
  PrinterSetup s;
  s.Orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? vbPRORLandscape : vbPRORPortrait;
  const QPageSize size = printer.pageLayout().pageSize();
  s.PaperSize = PaperCodeOf(size.id());
  if (s.PaperSize == vbPRPSUser) s.Sheet = SheetOf(size);
  s.Copies = static_cast<int16_t>(std::clamp(printer.copyCount(), 1, 9999));
  s.Duplex = DuplexCodeOf(printer.duplex());
  s.ColorMode = printer.colorMode() == QPrinter::GrayScale ? vbPRCMMonochrome : vbPRCMColor;
  s.PaperBin = BinCodeOf(printer.paperSource());
  return s;
}

void WriteSetup(QPrinter& printer, const PrinterSetup& setup) {
  if (const QPageSize size = PageSizeOf(setup); size.isValid()) printer.setPageSize(size);
  printer.setPageOrientation(setup.Orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setCopyCount(std::max<int>(setup.Copies, 1));
  printer.setDuplex(DuplexOf(setup.Duplex));
  printer.setColorMode(setup.ColorMode == vbPRCMMonochrome ? QPrinter::GrayScale : QPrinter::Color);
  if (const auto bin = BinOf(setup.PaperBin)) printer.setPaperSource(*bin);
}

// ---- Qt's printers -----------------------------------------------------------------------------

// A painter on the printer, begun at the first drawing (which starts the print job) and ended
// by EndDoc. A PDF document is written into memory and, when it ends, to its file
// (PdfFileDocument), so a dropped or failed document never replaces a good file. A document
// that could not be written stays until the next one begins or it is killed: EndDoc again
// writes it again, as a retry does once the disk has room.
class QtPrinterBackend : public QtPainterBackend {
public:
  explicit QtPrinterBackend(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}
  ~QtPrinterBackend() override { Drop(); }

  double DotsPerInchX() const override { return printer_->resolution(); }
  double DotsPerInchY() const override { return printer_->resolution(); }
  int PixelWidth() const override { return Page().width(); }
  int PixelHeight() const override { return Page().height(); }
  bool Resize(int, int, uint32_t) override { return false; }
  // A printer page has nothing to erase until it is printed.
  void Clear(uint32_t) override {}
  Picture Snapshot() const override {
    return Picture(PixelWidth() * 2540.0 / DotsPerInchX(), PixelHeight() * 2540.0 / DotsPerInchY());
  }

  void EndDoc() {
    if (painter_.isActive()) {
      painter_.end();
      // The next document is a file of its own: its name is asked for (or given) anew, never the
      // last one's reused without a word.
      std::string target = std::exchange(target_, {});
      if (std::exchange(dropped_, false)) return;
      if (document_) unsaved_ = Unsaved{std::move(document_), std::move(target)};
    }
    if (!unsaved_) return;
    unsaved_->document->Save(unsaved_->target);
    unsaved_.reset();
  }
  void NewPage() {
    Painter();
    if (!dropped_) printer_->newPage();
  }
  void KillDoc() { Drop(); }
  QPrinter& printer() { return *printer_; }

  void SetTarget(const std::string& path) { target_ = path; }
  const std::string& Target() const { return target_; }

protected:
  QPainter& Painter() override {
    if (!painter_.isActive()) Begin();
    return painter_;
  }
  QPaintDevice* Device() const override { return printer_.get(); }

private:
  QRect Page() const { return printer_->pageLayout().paintRectPixels(printer_->resolution()); }

  void Begin() {
    dropped_ = false;
    unsaved_.reset();
    if (IsPdf(*printer_)) {
      if (target_.empty() && !AskForTarget()) {
        // A cancelled file dialog: the document goes nowhere.
        dropped_ = true;
        sink_ = QImage(1, 1, QImage::Format_RGB32);
        painter_.begin(&sink_);
        return;
      }
      document_ = std::make_unique<PdfFileDocument>(*printer_);
    }
    if (!painter_.begin(printer_.get())) {
      document_.reset();
      Raise(errPrinterError);
    }
    painter_.setRenderHint(QPainter::Antialiasing, false);
  }

  bool AskForTarget() {
    CommonDialog dialog;
    dialog.DialogTitle = "Print to PDF File";
    dialog.Filter = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*";
    dialog.DefaultExt = "pdf";
    dialog.Flags = cdlOFNOverwritePrompt | cdlOFNPathMustExist | cdlOFNHideReadOnly;
    dialog.ShowSave();
    target_ = dialog.FileName;
    return !target_.empty();
  }

  void Drop() {
    if (painter_.isActive()) {
      if (!dropped_) printer_->abort();
      painter_.end();
      target_.clear();
    }
    dropped_ = false;
    document_.reset();
    unsaved_.reset();
  }

  // A document ended whose file could not be written yet.
  struct Unsaved {
    std::unique_ptr<PdfFileDocument> document;
    std::string target;
  };

  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  std::string target_;
  std::unique_ptr<PdfFileDocument> document_;  // the PDF document being painted
  std::optional<Unsaved> unsaved_;
  bool dropped_ = false;
  QImage sink_;
};

QtPrinterSurface::QtPrinterSurface(std::unique_ptr<QPrinter> printer)
    : PrinterSurface(std::make_unique<QtPrinterBackend>(std::move(printer)), PrinterSetup{}) {
  backend_ = static_cast<QtPrinterBackend*>(&Backend());
  // The page counts from the top-left corner of its printable part.
  backend_->printer().setFullPage(false);
  Adopt(ReadSetup(backend_->printer()));
}

QtPrinterSurface::~QtPrinterSurface() = default;

void QtPrinterSurface::EndDoc() {
  backend_->EndDoc();
  CurrentX = 0;
  CurrentY = 0;
}

void QtPrinterSurface::NewPage() {
  backend_->NewPage();
  CurrentX = 0;
  CurrentY = 0;
}

void QtPrinterSurface::KillDoc() { backend_->KillDoc(); }

std::string QtPrinterSurface::DeviceName() const {
  if (IsPdf(backend_->printer())) return kPdfFilePrinterName;
  return backend_->printer().printerName().toStdString();
}

std::string QtPrinterSurface::DriverName() const {
  if (IsPdf(backend_->printer())) return "PDF";
  const QString model = QPrinterInfo(backend_->printer()).makeAndModel();
  return model.isEmpty() ? "CUPS" : model.toStdString();
}

std::string QtPrinterSurface::Port() const {
  if (IsPdf(backend_->printer())) return backend_->Target().empty() ? "FILE:" : backend_->Target();
  return "CUPS:" + backend_->printer().printerName().toStdString();
}

// The sheet in the unit it was defined in, as the paper sizes with a code are worked out:
// Qt's points are whole points, which makes A0 1188.9 mm high.
float QtPrinterSurface::PaperWidth() const {
  const QPageLayout layout = backend_->printer().pageLayout();
  const PaperTwips sheet = SheetTwips(SheetOf(layout.pageSize()));
  return layout.orientation() == QPageLayout::Landscape ? sheet.height : sheet.width;
}

float QtPrinterSurface::PaperHeight() const {
  const QPageLayout layout = backend_->printer().pageLayout();
  const PaperTwips sheet = SheetTwips(SheetOf(layout.pageSize()));
  return layout.orientation() == QPageLayout::Landscape ? sheet.width : sheet.height;
}

void QtPrinterSurface::SetOutputFile(const std::string& path) {
  if (IsPdf(backend_->printer())) backend_->SetTarget(path);
}

std::string QtPrinterSurface::OutputFile() const { return backend_->Target(); }

void QtPrinterSurface::ApplySetup(const PrinterSetup& next) {
  QPrinter& p = backend_->printer();
  const PrinterSetup& now = Setup();
  if (PaperChanged(now, next)) {
    const QPageSize size = PageSizeOf(next);
    if (!size.isValid() || !p.setPageSize(size)) Raise(errPrinterProperty);
  }
  if (next.Orientation != now.Orientation) {
    const auto orientation = next.Orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (!p.setPageOrientation(orientation)) Raise(errPrinterProperty);
  }
  if (next.Copies != now.Copies) p.setCopyCount(next.Copies);
  if (next.Duplex != now.Duplex) {
    const QPrinter::DuplexMode mode = DuplexOf(next.Duplex);
    if (!IsPdf(p) && mode != QPrinter::DuplexNone &&
        !QPrinterInfo(p).supportedDuplexModes().contains(mode)) {
      Raise(errPrinterProperty);
    }
    p.setDuplex(mode);
  }
  // The named qualities keep the printer's own resolution; a number of dots per inch is taken.
  if (next.PrintQuality != now.PrintQuality && next.PrintQuality > 0) p.setResolution(next.PrintQuality);
  if (next.ColorMode != now.ColorMode) {
    p.setColorMode(next.ColorMode == vbPRCMMonochrome ? QPrinter::GrayScale : QPrinter::Color);
  }
  if (next.PaperBin != now.PaperBin) p.setPaperSource(*BinOf(next.PaperBin));
}

QPrinter& QtPrinterSurface::printer() { return backend_->printer(); }

// ---- the PDF file printer ----------------------------------------------------------------------

namespace {

// A number of the C library's paper locale (the paper's height or width in millimetres): it comes
// back in the place of the text pointer.
unsigned PaperWord(nl_item item) {
  const char* value = ::nl_langinfo(item);
  unsigned word = 0;
  std::memcpy(&word, &value, sizeof word);
  return word;
}

// The paper of the user's locale: Letter where it prints on Letter, else A4. Where the toolkit
// gave the C library the user's locale at start, that locale's own paper (Canada and Mexico print
// on Letter though they measure in metres). Else (a locale the system does not have, or C) the
// locale the environment names for the paper, as the C library would take it: Letter where Qt
// knows it to measure in the units of the US.
QPageSize::PageSizeId LocalePaper() {
  const char* current = std::setlocale(LC_PAPER, nullptr);
  const std::string_view set = current ? current : "C";
  if (set != "C" && set != "POSIX" && !set.starts_with("C."))
    return PaperWord(_NL_PAPER_HEIGHT) == 279 && PaperWord(_NL_PAPER_WIDTH) == 216 ? QPageSize::Letter : QPageSize::A4;
  std::string name;
  for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) {
      name = value;
      break;
    }
  }
  const QLocale named(QString::fromStdString(name.substr(0, name.find_first_of(".@"))));
  return named.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
}

}  // namespace

std::unique_ptr<PrinterSurface> MakePdfPrinter(const std::string& path, bool landscape) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setPageSize(QPageSize(LocalePaper()));
  printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  auto surface = std::make_unique<QtPrinterSurface>(std::move(printer));
  surface->SetOutputFile(path);
  return surface;
}

}  // namespace plat
