#pragma once
// The installed printers: their list in the system's order, the system's default printer, and
// making one of them the current printer. The system's printers are Qt's (CUPS underneath);
// tests install a list of their own. A printer that writes PDF files ("PDF File") is always
// installed, last in the list, so that a drawing can be printed to scale without a printer.
#include <memory>
#include <string>
#include <vector>

#include "platform/printer.h"

namespace plat {

struct PrinterInfo {
  std::string DeviceName;
  std::string DriverName;
  std::string Port;
};

class PrinterSystem {
public:
  virtual ~PrinterSystem() = default;
  // The printers of the system, in its order (without the PDF file printer).
  virtual std::vector<PrinterInfo> installedPrinters() = 0;
  // The device name of the default printer, "" when there is none.
  virtual std::string defaultPrinterName() = 0;
  // A new printer object on one of the system's printers, with the printer's own defaults.
  virtual std::unique_ptr<PrinterSurface> makePrinter(const PrinterInfo& printer) = 0;
};

// Replaces the system's printers (nullptr restores Qt's). The caller keeps ownership.
void SetPrinterSystem(PrinterSystem* system);
PrinterSystem& CurrentPrinterSystem();

// The installed printers in order, the PDF file printer last.
std::vector<PrinterInfo> Printers();
// The device name of the system's default printer, "" when there is none.
std::string DefaultPrinterName();
// A new printer object on `printer` (one of Printers()); the PDF file printer asks for its file
// when the document begins (MakePdfPrinter with no path).
std::unique_ptr<PrinterSurface> MakePrinter(const PrinterInfo& printer);
// The system's default printer (the first installed one when there is no default, the PDF file
// printer when none is installed). While this library is loaded, the current printer starts as
// this one.
std::unique_ptr<PrinterSurface> MakeSystemPrinter();

}  // namespace plat
