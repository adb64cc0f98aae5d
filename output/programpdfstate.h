#pragma once
// What every PDF writer of this run takes from the program: the development data folder (a
// development run reads the font metrics there) and whether this is a development run.
//
//   PDF_Print pdf(ProgramPdfState());
#include "output/pdf/pdfrecords.h"

namespace bym {

PdfProgramState ProgramPdfState();

}  // namespace bym
