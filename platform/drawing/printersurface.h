#pragma once
// The printer as a drawing surface: the printable part of the page in twips from its top-left
// corner, drawn on like a picture; EndDoc sends the document. The printers themselves (the
// system's, one writing a PDF file, the current one) are GUI services: platform/printer.h.
#include <string>

#include "platform/drawing/drawingsurface.h"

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

}  // namespace plat
