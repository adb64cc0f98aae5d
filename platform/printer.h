#pragma once
// The program's printers. It has one current printer; the printer set-up makes another one
// current, tests put in a recording printer (platform/drawing/recordingsurface.h) or a printer
// that writes a PDF file.
#include <memory>
#include <string>

#include "platform/drawing/printersurface.h"

namespace plat {

// The current printer; the system's default printer until another one is made current.
PrinterSurface& Printer();
// Makes `printer` the current printer (nullptr goes back to the system's default).
void SetPrinter(std::unique_ptr<PrinterSurface> printer);

// The system's default printer (the first installed one when there is no default, the PDF file
// printer when none is installed).
std::unique_ptr<PrinterSurface> MakeSystemPrinter();
// The PDF file printer: writes its document as a PDF file at `path` (letter paper unless
// changed), first into a temporary file beside it that replaces the file when the document
// ends. Without a path it asks for one with the common save dialog when the document begins; a
// cancelled dialog drops the document.
std::unique_ptr<PrinterSurface> MakePdfPrinter(const std::string& path, bool landscape = false);

}  // namespace plat
