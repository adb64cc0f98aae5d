/*
 * Packs the module's development data folder and development-run flag for a writer.
 */
#include "output/programpdfstate.h"

#include "core/modulestate.h"

namespace bym {

PdfProgramState ProgramPdfState() { return {DataRootOverride, DeveloperMode}; }

}  // namespace bym
