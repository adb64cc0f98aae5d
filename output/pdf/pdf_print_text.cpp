// Text output: one line of text at a position, optionally turned and underlined.
#include <cmath>

#include "output/pdf/pdf_print.h"
#include "output/pdf/pdfformat.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"

namespace bym {

// The angle is stored negated, so 45 is kept as -45. It applies to the next TextOutAnsi only,
// which then resets it.
void PDF_Print::PDFSetRotation(double pAngle) { Rotation = -pAngle; }

void PDF_Print::PDFTextOut(const std::string& str_Text, double x, double y) {
  TextOutAnsi(plat::Utf8ToAnsiText(str_Text), x, y);
}

// Character widths are reloaded only when the font has changed since the last load; empty text
// measures 0 without any loading.
double PDF_Print::CurrentWidth(std::string_view ansi) {
  if (ansi.empty()) return 0;
  if (FontName != WidthsFont) LoadCharWidths(FontName);
  return MeasureAnsi(ansi, FontSize);
}

void PDF_Print::TextOutAnsi(const std::string& ansi, double x, double y) {
  // Zero means the current position, so an explicit 0 coordinate cannot be asked for.
  if (x == 0) x = CurrentX;
  if (y == 0) y = CurrentY;
  const int font = FontNumber();
  // A font that the document does not declare would leave the text without a font: refused,
  // as the measuring of it would be.
  if (font == 0) plat::Raise(plat::errFileNotFound, "File not found: " + FontName + ".afm");
  if (FontSize == 0) FontSize = 10;

  ContentMark mark(*this);
  // The colour is wrapped in q and Q so that it does not carry over to later content.
  const bool colored = !TextColorOp.empty();
  if (colored) {
    PageContent += "q ";
    PageContent += TextColorOp;
    PageContent += " \r\n";
  }
  std::string underline;
  // The underline is measured before the text is written and appended after ET.
  if (UnderlineOn) underline = PDFUnderline(0, ansi, x * ScaleFactor, y * ScaleFactor);
  PageContent += "%DEBUT_TEXT/%\r\nBT\r\n";
  if (Rotation != 0) {
    PDFTextMatrix(Rotation, x, y);
    Rotation = 0;
  } else {
    // LeftMargin is added only to unturned text; PDFTextMatrix uses x as given.
    AppendX(LeftMargin + x);
    PageContent += ' ';
    AppendY(y);
    PageContent += " Td\r\n";
  }
  PageContent += "/F";
  PageContent += std::to_string(font);
  PageContent += ' ';
  AppendPdfNumber(PageContent, FontSize, 2);
  PageContent += " Tf\r\n(";
  AppendPdfLiteral(PageContent, ansi);
  PageContent += ") Tj\r\nET\r\n";
  if (UnderlineOn) AppendLine(underline);
  if (colored) PageContent += "Q\r\n";
  PageContent += "%FIN_TEXT/%\r\n";

  // Underlining applies to one call only.
  UnderlineOn = false;
  CurrentX = x + CurrentWidth(ansi);
  CurrentY = y + FontSize;
}

void PDF_Print::PDFTextMatrix(double angle, double x, double y) {
  if (angle == 0) return;
  // The turn is written with pi as 3.1416, as every reader of our files has seen it.
  const double r = angle * 3.1416 / 180;
  const double co = std::cos(r), si = std::sin(r);
  AppendPdfNumber(PageContent, co, 5);
  PageContent += ' ';
  AppendPdfNumber(PageContent, -si, 5);
  PageContent += ' ';
  AppendPdfNumber(PageContent, si, 5);
  PageContent += ' ';
  AppendPdfNumber(PageContent, co, 5);
  PageContent += ' ';
  AppendX(x);
  PageContent += ' ';
  AppendY(y);
  PageContent += " Tm\r\n";
}

std::string PDF_Print::PDFUnderline(int kind, std::string_view ansi, double px, double py) {
  const double u = plat::RoundHalfEven(CurrentWidth("up"));
  const int blanks = PDFCountOccurrences(ansi, " ");
  const double blankWidth = CurrentWidth(" ");
  const double textWidth = CurrentWidth(ansi);
  // When word spacing is set, each gap's cell margin is taken off. For example, 2 blanks and a
  // CellMargin of 1 subtract 3.
  const double j = WordSpacing != 0 ? (blanks + 1) * CellMargin : 0;
  const double W = blanks * blankWidth + textWidth + blanks * WordSpacing - j;
  // The thickness is W/500 and negative, so the bar extends downward: a W of 200 gives -0.4.
  const double Hh = W * (-2.0 / 1000);
  std::string line;
  auto number = [&line](double v) {
    AppendPdfNumber(line, v, 2);
    line += ' ';
  };
  if (kind == 0) {
    number(plat::RoundHalfEven(px + LeftMargin * ScaleFactor));
    number(CurrentPageHeight() - (py - u / 1000 * FontSize) - 2);
    number(W);
  } else {
    number(px);
    number(py - 3);
    number(W - CellMargin);
  }
  number(Hh);
  return line + "re f";
}

int PDF_Print::PDFCountOccurrences(std::string_view text, std::string_view part) {
  if (part.empty()) return 0;
  int count = 0;
  // Matches may overlap, since each search resumes one character after the last match's start:
  // "aa" occurs twice in "aaa".
  for (size_t p = text.find(part); p != std::string_view::npos; p = text.find(part, p + 1)) ++count;
  return count;
}

}  // namespace bym
