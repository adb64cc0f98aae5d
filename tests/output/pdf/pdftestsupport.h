#pragma once
// What the PDF writer's tests share: the fixed font folder, the fixed clock, one-page documents
// written to the test's folder, the independent readers (qpdf and poppler's tools), and pieces
// of a written file found by their object numbers.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "output/pdf/pdf_print.h"
#include "tests/support/testsupport.h"

namespace bym::test {

// Helvetica and Times-Roman with a few widths (H 722, e 556, i 222, space 278 in Helvetica),
// found as the development data folder's fonts.
PdfProgramState FixedFonts();
// The 14 standard fonts written beside the program at build time.
PdfProgramState ProgramFonts();

// The writer's clock stands at 15 March 2024, 14:30:05.
void FixClock();

// Lines each ended by CR LF, as the writer writes them.
std::string Lines(std::initializer_list<std::string_view> lines);

// A new file name in a fresh folder of the test.
std::string NewPdfPath(const std::string& name = "test.pdf");

// A one-page document in points on a page of 810 by 1060 points: `draw` runs on page 1, then
// the page and the document are ended. Returns the file's bytes; `path` receives its name.
std::string OnePage(const std::function<void(PDF_Print&)>& draw, const PdfProgramState& fonts = FixedFonts(),
                    std::string* path = nullptr);

// The content stream of page `page` (object 2 * page), as the bytes between "stream" and
// "endstream".
std::string PageContent(const std::string& pdf, int page);
// Object `number` from its "n 0 obj" line to its "endobj" line.
std::string ObjectText(const std::string& pdf, int number);

// How often `part` stands in `text`, overlapping ones counted.
int Count(const std::string& text, const std::string& part);


}  // namespace bym::test
