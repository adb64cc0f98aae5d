/*
 * Keeps the current PrinterSystem, which is Qt's own unless a caller set another, and builds the
 * printer list and printer surfaces through it. Printers() adds the PDF file printer after the
 * system's list unless a system printer already has that name. MakePrinter looks the name up in
 * the system's list, then falls back to the PDF file printer. MakeSystemPrinter picks the default
 * by name from Printers(). At load time, MakeSystemPrinter is registered as the maker of the
 * starting current printer.
 */
#include "platform/printers.h"

#include <QPrinterInfo>

#include "platform/qtprintersurface.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {
namespace {

class QtPrinterSystem : public PrinterSystem {
public:
  std::vector<PrinterInfo> installedPrinters() override {
    std::vector<PrinterInfo> out;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
      const std::string name = info.printerName().toStdString();
      const std::string model = info.makeAndModel().toStdString();
      // An empty make and model reads as "CUPS"; these are the same driver and port strings that
      // QtPrinterSurface reports.
      out.push_back({name, model.empty() ? "CUPS" : model, "CUPS:" + name});
    }
    return out;
  }

  std::string defaultPrinterName() override { return QPrinterInfo::defaultPrinterName().toStdString(); }

  std::unique_ptr<PrinterSurface> makePrinter(const PrinterInfo& printer) override {
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer.DeviceName));
    return std::make_unique<QtPrinterSurface>(std::make_unique<QPrinter>(info, QPrinter::HighResolution));
  }
};

QtPrinterSystem& QtSystem() {
  static QtPrinterSystem system;
  return system;
}

PrinterSystem* current = nullptr;

PrinterInfo PdfFilePrinter() { return {kPdfFilePrinterName, "PDF", "FILE:"}; }

}  // namespace

void SetPrinterSystem(PrinterSystem* system) { current = system; }

// A null pointer, which is the start value, means Qt's system.
PrinterSystem& CurrentPrinterSystem() { return current ? *current : QtSystem(); }

std::vector<PrinterInfo> Printers() {
  std::vector<PrinterInfo> printers = CurrentPrinterSystem().installedPrinters();
  for (const PrinterInfo& printer : printers) {
    if (printer.DeviceName == kPdfFilePrinterName) return printers;
  }
  printers.push_back(PdfFilePrinter());
  return printers;
}

std::string DefaultPrinterName() { return CurrentPrinterSystem().defaultPrinterName(); }

std::unique_ptr<PrinterSurface> MakePrinter(const PrinterInfo& printer) {
  // The system's list is read anew, so a system printer named "PDF File" is made by the system
  // before the built-in one is tried.
  for (const PrinterInfo& installed : CurrentPrinterSystem().installedPrinters()) {
    if (installed.DeviceName == printer.DeviceName) return CurrentPrinterSystem().makePrinter(installed);
  }
  if (printer.DeviceName == kPdfFilePrinterName) return MakePdfPrinter({});
  // A printer that has gone since the list was read.
  Raise(errPrinterInfo);
}

std::unique_ptr<PrinterSurface> MakeSystemPrinter() {
  const std::vector<PrinterInfo> printers = Printers();
  const std::string preferred = DefaultPrinterName();
  for (const PrinterInfo& printer : printers) {
    if (printer.DeviceName == preferred) return MakePrinter(printer);
  }
  // Printers() always holds at least the PDF file printer, so front() has an element when no name
  // matches the default.
  return MakePrinter(printers.front());
}

namespace {
// The current printer (platform/drawing/printersurface.h) starts as the system's default one
// wherever this library is loaded.
[[maybe_unused]] const bool systemPrinterInstalled = [] {
  SetSystemPrinterMaker(&MakeSystemPrinter);
  return true;
}();
}  // namespace

}  // namespace plat
