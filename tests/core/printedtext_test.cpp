// Text written on the printer, checked in the PDF file the printer writes by an independent
// reader (pdftotext).
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/drawing/drawprimitives.h"
#include "platform/printer.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

struct Box {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The bounding box, in points, of a word on the first page.
std::optional<Box> WordBox(const std::string& pdf, const std::string& word) {
  // pdftotext with -bbox lists each word of the PDF with its box in points, and "-" sends that
  // listing to standard output, where it is read.
  const QString html = QString::fromStdString(test::RunTool({"pdftotext", "-bbox", pdf, "-"}).out);
  // The word is escaped so that its characters match literally; only the first match is used, so a
  // word printed twice gives its first box.
  const QRegularExpression re(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">)re" +
      QRegularExpression::escape(QString::fromStdString(word)) + "</word>");
  const auto m = re.match(html);
  // A word the listing does not hold as one whole word gives nullopt.
  if (!m.hasMatch()) return std::nullopt;
  return Box{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()};
}

TEST(PrintedText, TurnedTextHasTheSizeOfItsFontOnPaper) {
  const std::string pdf = test::ScratchFolder() + "/page.pdf";
  auto printer = plat::MakePdfPrinter(pdf);
  printer->Font.Name = "DejaVu Sans";
  printer->Font.Size = 10;
  DrawText(*printer, 1440, 1440, 0, "Across", 0);
  DrawText(*printer, 1440, 7200, 90, "Upwards", 0);
  printer->EndDoc();
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const auto across = WordBox(pdf, "Across");
  const auto upwards = WordBox(pdf, "Upwards");
  // Asserting here stops the test before either empty optional is dereferenced.
  ASSERT_TRUE(across && upwards) << "both words are found in the PDF";
  const double acrossHeight = across->yMax - across->yMin;
  // Turned by 90 degrees, a letter's height lies across the page, so the x extent of the upward
  // word is its height on paper.
  const double upwardsThickness = upwards->xMax - upwards->xMin;
  EXPECT_GT(acrossHeight, 8);
  EXPECT_LT(acrossHeight, 16);
  EXPECT_NEAR(upwardsThickness, acrossHeight, 1.5) << "a turned letter is as high as a plain one";
  EXPECT_GT(upwards->yMax - upwards->yMin, 30) << "the turned word runs up the page";
}

}  // namespace
}  // namespace bym
