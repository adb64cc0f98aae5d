#pragma once
// The printer as a drawing surface: the printable part of the page in twips from its top-left
// corner, drawn on like a picture; EndDoc sends the document. The program's current printer is
// kept here, so code without widgets prints; the printers themselves (the system's, one writing
// a PDF file) are GUI services: platform/printer.h.
//
// A printer also carries its page set-up (printersetup.h). A setter refuses a code it does not
// know with run-time error 380 and a setting the printer cannot take with error 483; the
// setting is then unchanged.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/drawing/drawingsurface.h"
#include "platform/drawing/printersetup.h"

namespace plat {

class PrinterSurface : public DrawingSurface {
public:
  // Ends the document: what was drawn goes to the printer. Nothing when nothing was drawn.
  virtual void EndDoc() = 0;
  // Ends the page and starts the next one.
  virtual void NewPage() = 0;
  // Drops the document without printing it.
  virtual void KillDoc() = 0;
  virtual std::string DeviceName() const = 0;
  virtual std::string DriverName() const { return {}; }
  virtual std::string Port() const { return {}; }

  // The whole sheet in twips as it lies (turned with the orientation); ScaleWidth and
  // ScaleHeight are its printable part.
  virtual float PaperWidth() const = 0;
  virtual float PaperHeight() const = 0;

  const PrinterSetup& Setup() const { return setup_; }
  int16_t Orientation() const { return setup_.Orientation; }
  int16_t PaperSize() const { return setup_.PaperSize; }
  const PaperSheet& Sheet() const { return setup_.Sheet; }
  int16_t Copies() const { return setup_.Copies; }
  int16_t Duplex() const { return setup_.Duplex; }
  int16_t PrintQuality() const { return setup_.PrintQuality; }
  int16_t ColorMode() const { return setup_.ColorMode; }
  int16_t PaperBin() const { return setup_.PaperBin; }
  void SetOrientation(int16_t value);
  // A code takes its own size; vbPRPSUser takes the size of `sheet`, and without one it is
  // refused as an unknown code.
  void SetPaperSize(int16_t value, const PaperSheet& sheet = {});
  void SetCopies(int16_t value);
  void SetDuplex(int16_t value);
  void SetPrintQuality(int16_t value);
  void SetColorMode(int16_t value);
  void SetPaperBin(int16_t value);

  // The file a printer that prints into a file writes; printers that print on paper ignore it.
  virtual void SetOutputFile(const std::string& /*path*/) {}
  virtual std::string OutputFile() const { return {}; }

protected:
  PrinterSurface(std::unique_ptr<SurfaceBackend> backend, const PrinterSetup& setup);
  // Puts a changed set-up onto the device; raises error 483 for a setting it cannot take.
  virtual void ApplySetup(const PrinterSetup& next) = 0;
  // Takes the set-up the device already has.
  void Adopt(const PrinterSetup& setup) { setup_ = setup; }

private:
  // Puts `value` into one setting, when it is a `known` value and the device takes it.
  void Set(int16_t PrinterSetup::*setting, int16_t value, bool known);

  PrinterSetup setup_;
};

// The current printer; the system's default printer until another one is made current.
PrinterSurface& Printer();
// Makes `printer` the current printer (nullptr goes back to the system's default).
void SetPrinter(std::unique_ptr<PrinterSurface> printer);
// What makes the system's default printer when the current one is asked for and none is set;
// the GUI services install it when their library loads (platform/printer.h). Without it, asking
// for the current printer raises run-time error 482.
void SetSystemPrinterMaker(std::unique_ptr<PrinterSurface> (*maker)());

}  // namespace plat
