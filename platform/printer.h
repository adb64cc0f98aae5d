#pragma once
// The printer that writes PDF files. The program has one current printer (Printer() and
// SetPrinter(), beside the printer surface in platform/drawing/printersurface.h); the printer
// set-up makes another one current, tests put in a recording printer
// (platform/drawing/recordingsurface.h) or this one. The system's printers, and which of them is
// current at start, are in platform/printers.h, which stands above this file.
#include <memory>
#include <string>

#include "platform/drawing/printersurface.h"

namespace plat {

// The device name of the printer that writes PDF files.
inline constexpr const char* kPdfFilePrinterName = "PDF File";

// The PDF file printer. It starts on the paper of the user's locale: Letter where the locale
// prints on Letter, else A4. It writes its next document as a PDF file at `path` when the
// document ends, in place of the file only when all of it could be written
// (platform/pdffiledocument.h); EndDoc raises what kept it from being written, and called again
// writes it again. Without a path it asks for one with the common save dialog when the document
// begins; a cancelled dialog drops the document. Every document ended or dropped forgets its
// file: the next one is given a file of its own, or asks.
std::unique_ptr<PrinterSurface> MakePdfPrinter(const std::string& path, bool landscape = false);

}  // namespace plat
