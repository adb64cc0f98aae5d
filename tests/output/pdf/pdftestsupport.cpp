/*
 * Builds and takes apart the small documents the PDF tests compare. OnePage fixes the clock and
 * writes a fresh file in points, on an 810 x 1060 page. The test's drawing runs between BeginDoc
 * and EndPage, and the file's bytes are read back. ObjectText cuts one numbered object out of
 * those bytes, and PageContent takes page n's stream from object 2 * n.
 */
#include "tests/output/pdf/pdftestsupport.h"

#include <gtest/gtest.h>

#include "platform/runtime/datetime.h"
#include "platform/runtime/paths.h"
#include "tests/support/testsupport.h"

namespace bym::test {

PdfProgramState FixedFonts() { return {BYM_PDF_TEST_DATA, false}; }
PdfProgramState ProgramFonts() { return {}; }

// Any date or time the writer reads is the same on every run.
void FixClock() { plat::SetNowOverride(plat::DateSerial(2024, 3, 15) + plat::TimeSerial(14, 30, 5)); }

std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string NewPdfPath(const std::string& name) { return MakeTempFolder("pdf") + "/" + name; }

std::string OnePage(const std::function<void(PDF_Print&)>& draw, const PdfProgramState& fonts, std::string* path) {
  FixClock();
  const std::string file = NewPdfPath();
  if (path) *path = file;
  PDF_Print pdf(fonts);
  pdf.PDFFileName(file);
  pdf.PDFBeginDoc();
  // Unit 0 is points, so a test's coordinates are page points. The page size is set only after
  // BeginDoc.
  pdf.PDFSetUnit(0);
  pdf.PDFPageWidth(810);
  pdf.PDFPageHeight(1060);
  draw(pdf);
  pdf.PDFEndPage();
  pdf.PDFEndDoc();
  return ReadFile(file);
}

std::string ObjectText(const std::string& pdf, int number) {
  // The leading CR LF stops a search for object 12 from matching inside "112 0 obj".
  const std::string head = "\r\n" + std::to_string(number) + " 0 obj\r\n";
  const size_t begin = pdf.find(head);
  if (begin == std::string::npos) return {};
  const size_t end = pdf.find("\r\nendobj\r\n", begin + 2);
  // Starting at begin + 2 skips that CR LF. Adding 8 to end keeps "\r\nendobj" and drops the CR LF
  // that follows it.
  return pdf.substr(begin + 2, end + 8 - (begin + 2));
}

std::string PageContent(const std::string& pdf, int page) {
  const std::string object = ObjectText(pdf, 2 * page);
  const size_t begin = object.find("stream\r\n");
  // rfind takes the last "endstream". Skipping the 8 characters of "stream\r\n" leaves the
  // stream's bytes, including any line end just before "endstream".
  const size_t end = object.rfind("endstream");
  if (begin == std::string::npos || end == std::string::npos) return {};
  return object.substr(begin + 8, end - (begin + 8));
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  // Each search restarts one character after the last match, so overlapping matches count: "aa"
  // appears twice in "aaa".
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

}  // namespace bym::test
