#pragma once
// The printer surface over a QPrinter, for the printer set-up, which changes the printer's
// device, orientation and paper before anything is drawn.
#include <QPrinter>

#include "platform/printer.h"

namespace plat {

class QtPrinterBackend;

class QtPrinterSurface : public PrinterSurface {
public:
  explicit QtPrinterSurface(std::unique_ptr<QPrinter> printer);
  ~QtPrinterSurface() override;

  void EndDoc() override;
  void NewPage() override;
  void KillDoc() override;
  std::string DeviceName() const override;

  QPrinter& printer();

private:
  QtPrinterBackend* backend_;
};

}  // namespace plat
