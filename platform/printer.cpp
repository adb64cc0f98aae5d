#include "platform/printer.h"

#include <QPageLayout>
#include <QPageSize>

#include "platform/drawing/qtpainterbackend.h"
#include "platform/qtprintersurface.h"

namespace plat {

// A painter on the printer, begun at the first drawing (which starts the print job) and ended
// by EndDoc.
class QtPrinterBackend : public QtPainterBackend {
public:
  explicit QtPrinterBackend(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}
  ~QtPrinterBackend() override {
    if (painter_.isActive()) printer_->abort();
  }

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
    if (painter_.isActive()) painter_.end();
  }
  void NewPage() {
    Painter();
    printer_->newPage();
  }
  void KillDoc() {
    if (!painter_.isActive()) return;
    printer_->abort();
    painter_.end();
  }
  QPrinter& printer() { return *printer_; }

protected:
  QPainter& Painter() override {
    if (!painter_.isActive()) {
      painter_.begin(printer_.get());
      painter_.setRenderHint(QPainter::Antialiasing, false);
    }
    return painter_;
  }
  QPaintDevice* Device() const override { return printer_.get(); }

private:
  QRect Page() const { return printer_->pageLayout().paintRectPixels(printer_->resolution()); }

  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
};

QtPrinterSurface::QtPrinterSurface(std::unique_ptr<QPrinter> printer)
    : PrinterSurface(std::make_unique<QtPrinterBackend>(std::move(printer))) {
  backend_ = static_cast<QtPrinterBackend*>(&Backend());
  // The page counts from the top-left corner of its printable part.
  backend_->printer().setFullPage(false);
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

std::string QtPrinterSurface::DeviceName() const { return backend_->printer().printerName().toStdString(); }

QPrinter& QtPrinterSurface::printer() { return backend_->printer(); }

namespace {
// Never destroyed at exit: a printer must not outlive the application object it was made with,
// and the program's end drops an unfinished document anyway.
PrinterSurface* current = nullptr;
}  // namespace

PrinterSurface& Printer() {
  if (!current) current = MakeSystemPrinter().release();
  return *current;
}

void SetPrinter(std::unique_ptr<PrinterSurface> printer) {
  delete current;
  current = printer.release();
}

std::unique_ptr<PrinterSurface> MakeSystemPrinter() {
  return std::make_unique<QtPrinterSurface>(std::make_unique<QPrinter>(QPrinter::HighResolution));
}

std::unique_ptr<PrinterSurface> MakePdfPrinter(const std::string& path, bool landscape) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString(path));
  printer->setPageSize(QPageSize(QPageSize::Letter));
  printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  return std::make_unique<QtPrinterSurface>(std::move(printer));
}

}  // namespace plat
