#pragma once
// The program's printers. It has one current printer (Printer() and SetPrinter(), beside the
// printer surface in platform/drawing/printersurface.h); the printer set-up makes another one
// current, tests put in a recording printer (platform/drawing/recordingsurface.h) or a printer
// that writes a PDF file. While this library is loaded, the current printer starts as the
// system's default one.
#include <memory>
#include <string>

#include "platform/drawing/printersurface.h"

namespace plat {

// The system's default printer (the first installed one when there is no default, the PDF file
// printer when none is installed).
std::unique_ptr<PrinterSurface> MakeSystemPrinter();
// The PDF file printer: writes its next document as a PDF file at `path` (letter paper unless
// changed), first into a temporary file beside it that replaces the file when the document
// ends. Without a path it asks for one with the common save dialog when the document begins; a
// cancelled dialog drops the document. Every document ended or dropped forgets its file: the
// next one is given a file of its own, or asks.
std::unique_ptr<PrinterSurface> MakePdfPrinter(const std::string& path, bool landscape = false);

}  // namespace plat
