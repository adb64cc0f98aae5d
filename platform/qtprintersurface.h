#pragma once
// The printer surface over a QPrinter: a system printer, or the PDF file printer when the
// QPrinter writes PDF.
#include <QPrinter>

#include "platform/printer.h"

namespace plat {

class QtPrinterBackend;

// The set-up a QPrinter has, and putting a set-up onto one as far as it takes it.
PrinterSetup ReadSetup(const QPrinter& printer);
void WriteSetup(QPrinter& printer, const PrinterSetup& setup);

class QtPrinterSurface : public PrinterSurface {
public:
  explicit QtPrinterSurface(std::unique_ptr<QPrinter> printer);
  ~QtPrinterSurface() override;

  void EndDoc() override;
  void NewPage() override;
  void KillDoc() override;
  std::string DeviceName() const override;
  std::string DriverName() const override;
  std::string Port() const override;
  float PaperWidth() const override;
  float PaperHeight() const override;
  void SetOutputFile(const std::string& path) override;
  std::string OutputFile() const override;

  QPrinter& printer();

protected:
  void ApplySetup(const PrinterSetup& next) override;

private:
  QtPrinterBackend* backend_;
};

}  // namespace plat
