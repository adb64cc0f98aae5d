#pragma once
// The printer as a drawing surface: the printable part of the page in twips from its top-left
// corner, drawn on like a picture; EndDoc sends the document. The program has one current
// printer; the printer set-up makes another one current, tests put in a recording printer or a
// printer that writes a PDF file.
#include <memory>
#include <string>

#include "platform/drawingsurface.h"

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

protected:
  using DrawingSurface::DrawingSurface;
};

// The current printer; the system's default printer until another one is made current.
PrinterSurface& Printer();
// Makes `printer` the current printer (nullptr goes back to the system's default).
void SetPrinter(std::unique_ptr<PrinterSurface> printer);

// The system's default printer.
std::unique_ptr<PrinterSurface> MakeSystemPrinter();
// A printer that writes its document as a PDF file at `path` (letter paper unless changed).
std::unique_ptr<PrinterSurface> MakePdfPrinter(const std::string& path, bool landscape = false);

}  // namespace plat
