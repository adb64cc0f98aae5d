// Text output at 1 point per unit on a page 1060 points high, with the fixed Helvetica (/F1).
#include <gtest/gtest.h>

#include "output/pdf/pdf_print.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/output/pdf/pdftestsupport.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

using test::Lines;

std::string TextContent(const std::function<void(PDF_Print&)>& draw) {
  return test::PageContent(test::OnePage([&](PDF_Print& p) {
                             p.PDFSetFont(0, 10);
                             draw(p);
                           }),
                           1);
}

TEST(PdfText, ATextAtAPosition) {
  EXPECT_EQ(TextContent([](PDF_Print& p) { p.PDFTextOut("Hi", 100, 200); }),
            Lines({"q 0 g ", "%DEBUT_TEXT/%", "BT", "101.00 860.00 Td", "/F1 10.00 Tf", "(Hi) Tj", "ET", "Q",
                   "%FIN_TEXT/%"}));
}

TEST(PdfText, TextsAreEscapedAndWrittenInTheWindowsCodePage) {
  struct Case {
    const char* text;
    const char* written;
  } const cases[] = {
      {"x(y)z", "(x\\(y\\)z) Tj"},
      {"C:\\x", "(C:\\\\x) Tj"},
      {"Caf\xc3\xa9 \xe2\x82\xac", "(Caf\xe9 \x80) Tj"},
      {"\xe4\xb8\xad\xe6\x96\x87", "(?" "?) Tj"},
      {"a) Tj ET BT (b", "(a\\) Tj ET BT \\(b) Tj"},
  };
  for (const Case& c : cases) {
    const std::string content = TextContent([&](PDF_Print& p) { p.PDFTextOut(c.text, 100, 200); });
    EXPECT_NE(content.find(std::string("\r\n") + c.written + "\r\nET\r\n"), std::string::npos) << c.text << content;
  }
}

TEST(PdfText, AZeroPositionIsTheCurrentPosition) {
  const std::string content = TextContent([](PDF_Print& p) {
    p.PDFTextOut("Hi", 100, 200);
    EXPECT_DOUBLE_EQ(p.PDFGetStringWidth("Hi"), 9.44);
    p.PDFTextOut("Hi", 0, 300);  // at x 109.44, after the first text
    p.PDFTextOut("Hi", 50, 0);   // at y 310, below the second text by the font size
  });
  EXPECT_NE(content.find("\r\n110.44 760.00 Td\r\n"), std::string::npos) << content;
  EXPECT_NE(content.find("\r\n51.00 750.00 Td\r\n"), std::string::npos) << content;
}

TEST(PdfText, ARotationTurnsTheNextTextOnly) {
  const std::string content = TextContent([](PDF_Print& p) {
    p.PDFSetRotation(30);
    p.PDFTextOut("Hi", 100, 200);
    p.PDFTextOut("Hi", 100, 200);
    p.PDFSetRotation(90);
    p.PDFTextOut("Hi", 100, 200);
  });
  const std::string first = Lines({"BT", "0.86602 0.50000 -0.50000 0.86602 100.00 860.00 Tm", "/F1 10.00 Tf"});
  const std::string second = Lines({"BT", "101.00 860.00 Td", "/F1 10.00 Tf"});
  const std::string third = Lines({"BT", "0.00000 1.00000 -1.00000 0.00000 100.00 860.00 Tm", "/F1 10.00 Tf"});
  EXPECT_NE(content.find(first + "(Hi) Tj\r\nET\r\nQ\r\n%FIN_TEXT/%\r\nq 0 g \r\n%DEBUT_TEXT/%\r\n" + second),
            std::string::npos)
      << content;
  EXPECT_NE(content.find(third), std::string::npos) << content;
}

TEST(PdfText, AnUnderlinedTextAndTheFlagThatOnlyTheTextClears) {
  const std::string content = TextContent([](PDF_Print& p) {
    p.PDFSetFont(0, 10, 3);
    p.PDFSetFont(0, 10);  // does not clear the underline
    p.PDFTextOut("Hi", 100, 200);
    p.PDFTextOut("Hi", 100, 400);
  });
  // "up" is 11.12 points wide, rounded 11; the bar 2 points below the baseline raised by
  // 11 / 1000 x 10, as wide as the text and a five-hundredth of that high.
  EXPECT_NE(content.find(Lines({"(Hi) Tj", "ET", "101.00 858.11 9.44 -0.02 re f", "Q"})), std::string::npos)
      << content;
  EXPECT_EQ(content.find("re f"), content.rfind("re f"));
}

TEST(PdfText, AFontTheDocumentDoesNotDeclareIsRefused) {
  const std::string content = TextContent([](PDF_Print& p) {
    p.PDFSetFont(1, 10);  // Courier: not in the fixed font folder
    try {
      p.PDFTextOut("Hi", 100, 200);
      ADD_FAILURE() << "a text without a font was written";
    } catch (const plat::RuntimeError& e) {
      EXPECT_EQ(e.number(), plat::errFileNotFound);
    }
  });
  EXPECT_EQ(content, "");
}

TEST(PdfText, TheSizeZeroBecomesTen) {
  const std::string content = test::PageContent(test::OnePage([](PDF_Print& p) { p.PDFTextOut("Hi", 100, 200); }), 1);
  // No font chosen: the first font of the folder, at 10 points.
  EXPECT_NE(content.find("/F1 10.00 Tf"), std::string::npos) << content;
}

}  // namespace
}  // namespace bym
