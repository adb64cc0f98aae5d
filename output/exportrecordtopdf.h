#pragma once
#include <string>

#include "records/projectrecord.h"

namespace bym {

// Replays the export record `recordFile` (the file open as DrawRecordFile) into a one-page PDF
// document at `pdfFile`, in points from the top-left corner of the page: a page of 1060 by 810
// points lying on its side for a picture wider than high (or square), else upright, the
// picture scaled to fit inside it. `viewWhenDone` opens the document in the PDF reader once it
// is written. Does nothing unless a recording is open. Recording is off afterwards whatever
// happens; a failure (the record cannot be read, the document cannot be written) is raised to
// the caller as a run-time error. Without font metrics the writer tells the user and nothing
// is written.
//
// The document's properties name the project drawn: its author is the project's user, its
// subject the project's name, as the caller hands them (trimmed).
struct PdfDocumentNames {
  std::string user;
  std::string project;
};
PdfDocumentNames PdfDocumentNamesOf(const ProjectRecord& project);
void ExportRecordToPdf(const std::string& recordFile, const std::string& pdfFile, bool viewWhenDone,
                       const PdfDocumentNames& names);

}  // namespace bym
