// Lines, rectangles, polygons and ellipses on the current page, and the writer's three colours.
#include <cctype>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "output/pdf/pdf_print.h"
#include "output/pdf/pdfformat.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"

namespace bym {

namespace {

// The fill and outline operators of a draw mode; rectangles fill with "f" where the others
// close the path first.
struct PaintOperators {
  const char* shape;
  const char* rectangle;
};

// Maps the draw mode to its paint operators: "D" fills only, "DB" fills and strokes with "B", and
// any other mode, including an empty one, strokes the closed path with "s". For example, "D" gives
// "h f" for a polygon but plain "f" after "re", because "re" already closes its path.
PaintOperators OperatorsFor(const std::string& drawMode) {
  if (drawMode == "D") return {"h f", "f"};
  if (drawMode == "DB") return {"B", "B"};
  return {"s", "s"};
}

// Takes digits and A to F in either case. Any other character raises a type mismatch, so a bad
// colour text stops the setting instead of giving some colour.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  plat::Raise(plat::errTypeMismatch);
}

// "#RRGGBB": the last six characters of "000000" followed by the text, read as three bytes.
ColorTriple PDFParseHtmlColor(std::string_view text) {
  // For example, "#FF8000" pads to "000000#FF8000", whose last six are FF8000, giving 255, 128, 0.
  // Only the last six characters count, so the '#' stays outside them only when at least six
  // characters follow it; otherwise HexDigit meets the '#' and raises.
  const std::string padded = "000000" + std::string(text);
  const std::string six = padded.substr(padded.size() - 6);
  ColorTriple color;
  color.Red = static_cast<int16_t>(HexDigit(six[0]) * 16 + HexDigit(six[1]));
  color.Green = static_cast<int16_t>(HexDigit(six[2]) * 16 + HexDigit(six[3]));
  color.Blue = static_cast<int16_t>(HexDigit(six[4]) * 16 + HexDigit(six[5]));
  return color;
}

// Needs at least three parts, as red, green and blue; any parts after the third are ignored.
ColorTriple TripleOf(const std::vector<double>& parts) {
  if (parts.size() < 3) plat::Raise(plat::errSubscriptOutOfRange);
  return {plat::CInt(parts[0]), plat::CInt(parts[1]), plat::CInt(parts[2])};
}

}  // namespace

// ---- colours ----

std::string PDF_Print::PDFColorOperator(const ColorTriple& color, ColorKind kind) {
  // Each channel is divided by 255 and written with three decimals, so 128 becomes 128/255. Line
  // colours end in "RG", the stroking operator; text and draw colours end in "rg", the filling
  // one.
  std::string op;
  AppendPdfNumber(op, color.Red / 255.0, 3);
  op += ' ';
  AppendPdfNumber(op, color.Green / 255.0, 3);
  op += ' ';
  AppendPdfNumber(op, color.Blue / 255.0, 3);
  op += kind == ColorKind::Line ? " RG" : " rg";
  return op;
}

void PDF_Print::SetColor(ColorKind kind, const ColorTriple& color) {
  // Each kind keeps the last colour it was given and its operator, so the operator string is
  // rebuilt only when the colour changes.
  std::optional<MadeColor>& made = LastColorOps[static_cast<size_t>(kind)];
  if (!made || !(made->color == color)) made = MadeColor{color, PDFColorOperator(color, kind)};
  const std::string& op = made->op;
  switch (kind) {
    case ColorKind::Text:
      TextColorOp = op;
      break;
    case ColorKind::Line:
      LineColorOp = op;
      break;
    case ColorKind::Draw:
      DrawColorOp = op;
      break;
  }
}

void PDF_Print::SetColorFromText(ColorKind kind, std::string_view text) {
  // Only the "#RRGGBB" form is read from text. Anything else is reported and replaced by a
  // default-constructed triple.
  if (!text.empty() && text.front() == '#') {
    SetColor(kind, PDFParseHtmlColor(text));
    return;
  }
  const std::string v(text);
  switch (kind) {
    case ColorKind::Text:
      ShowSettingError("Invalid HTMl color set" + v + ".\r\nSet color to  black.", "Text Color ");
      break;
    case ColorKind::Line:
      ShowSettingError("Invalid line color set " + v + ".\r\nSetting line color to black.", "Line Color - ");
      break;
    case ColorKind::Draw:
      ShowSettingError("Invalid Draw Color set " + v + ".\r\nUsing black.", "Draw Color - ");
      break;
  }
  SetColor(kind, ColorTriple{});
}

void PDF_Print::PDFSetTextColor(double gColor) {
  // A negative text colour is ignored: the text keeps its colour.
  if (gColor < 0) return;
  // The colour is floored before it is split, so 255.9 is treated as 255.
  SetColor(ColorKind::Text, PDFSplitColor(std::floor(gColor)));
}
void PDF_Print::PDFSetTextColor(std::string_view gColor) { SetColorFromText(ColorKind::Text, gColor); }
void PDF_Print::PDFSetTextColor(const std::vector<double>& gColor) { SetColor(ColorKind::Text, TripleOf(gColor)); }
std::string PDF_Print::PDFGetTextColor() const { return TextColorOp; }

// Line and draw colours take the number as given, floored, with no check for a negative value.
void PDF_Print::PDFSetLineColor(double gColor) { SetColor(ColorKind::Line, PDFSplitColor(std::floor(gColor))); }
void PDF_Print::PDFSetLineColor(std::string_view gColor) { SetColorFromText(ColorKind::Line, gColor); }
void PDF_Print::PDFSetLineColor(const std::vector<double>& gColor) { SetColor(ColorKind::Line, TripleOf(gColor)); }
std::string PDF_Print::PDFGetLineColor() const { return LineColorOp; }

void PDF_Print::PDFSetDrawColor(double gColor) { SetColor(ColorKind::Draw, PDFSplitColor(std::floor(gColor))); }
void PDF_Print::PDFSetDrawColor(std::string_view gColor) { SetColorFromText(ColorKind::Draw, gColor); }
void PDF_Print::PDFSetDrawColor(const std::vector<double>& gColor) { SetColor(ColorKind::Draw, TripleOf(gColor)); }
std::string PDF_Print::PDFGetDrawColor() const { return DrawColorOp; }

// ---- line style ----

std::string PDF_Print::PDFDashPattern(int32_t style) const {
  // Each dash or gap length is scaled by ScaleFactor and floored. With a ScaleFactor of 2, style 1
  // gives "[32 16 ] 0 d".
  auto n = [this](int length) { return std::to_string(static_cast<long long>(std::floor(ScaleFactor * length))); };
  switch (style) {
    case 0:
      return "[] 0 d";
    case 1:
      return "[" + n(16) + " " + n(8) + " ] 0 d";
    case 2:
      return "[" + n(8) + " " + n(7) + " " + n(2) + " " + n(7) + " ] 0 d";
    case 3:
      return "[" + n(8) + " " + n(4) + " " + n(2) + " " + n(4) + " " + n(2) + " " + n(4) + " ] 0 d";
    // An unknown style is reported and then drawn solid, the same as style 0.
    default:
      ShowSettingError("Line style set incorrectly : " + std::to_string(style) + ".\r\nLine style set to solid.",
                       "Line Style - ");
      return "[] 0 d";
  }
}

// ---- path pieces ----

void PDF_Print::AppendX(double x) { AppendPdfNumber(PageContent, x * ScaleFactor, 2); }
// Flips the y axis: callers measure down from the top, PDF measures up from the bottom. For
// example, a page height of 842, y of 10 and ScaleFactor of 2 give 822.
void PDF_Print::AppendY(double y) { AppendPdfNumber(PageContent, CurrentPageHeight() - y * ScaleFactor, 2); }

// Takes user units, unlike AppendCurveTo, which takes points already flipped.
void PDF_Print::PDFMoveTo(double x, double y) {
  AppendX(x);
  PageContent += ' ';
  AppendY(y);
  PageContent += " m\r\n";
}

void PDF_Print::PDFLineTo(double x, double y) {
  AppendX(x);
  PageContent += ' ';
  AppendY(y);
  PageContent += " l\r\n";
}

// The six values are in points and already turned the PDF's way up.
void PDF_Print::AppendCurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  for (const double v : {x1, y1, x2, y2, x3, y3}) {
    AppendPdfNumber(PageContent, v, 2);
    PageContent += ' ';
  }
  PageContent += "c\r\n";
}

// Sets the colours that OperatorsFor's operators will use: the fill colour for "D", both colours
// for "DB", and the line colour otherwise.
void PDF_Print::AppendShapeColors() {
  if (DrawModeOp == "D") {
    AppendLine(DrawColorOp);
  } else if (DrawModeOp == "DB") {
    AppendLine(DrawColorOp);
    AppendLine(LineColorOp);
  } else {
    AppendLine(LineColorOp);
  }
}

// Makes the fill colour the same as the line colour: "RG" becomes "rg", and any other operator has
// its last letter turned to 'g'. This persists, so later filled shapes use it too.
void PDF_Print::DeriveDrawColorFromLine() {
  DrawColorOp = LineColorOp;
  if (DrawColorOp.ends_with("RG")) DrawColorOp.replace(DrawColorOp.size() - 2, 2, "rg");
  else if (!DrawColorOp.empty()) DrawColorOp.back() = 'g';
}

void PDF_Print::AppendWidth(const char* tail) {
  AppendPdfNumber(PageContent, LineWidth * ScaleFactor, 2);
  PageContent += tail;
}

// ---- shapes ----

void PDF_Print::PDFDrawLine(double x1, double y1, double x2, double y2) {
  ContentMark mark(*this);
  // The %-prefixed markers are PDF comments; readers ignore them, and they bracket each shape
  // inside the page content.
  PageContent += "%DEBUT_LN/%\r\n";
  AppendLine(DashPattern);
  PDFMoveTo(x1, y1);
  PDFLineTo(x2, y2);
  AppendLine(LineColorOp);
  AppendWidth(" w S\r\n");
  PageContent += "%FIN_LN/%\r\n";
  // The current position becomes the larger of each pair of coordinates, not the end point of the
  // line.
  CurrentX = std::max(x1, x2);
  CurrentY = std::max(y1, y2);
}

void PDF_Print::PDFDrawLineHor(double x, double y, double w) {
  ContentMark mark(*this);
  // Only LineColorOp strokes this line; the derived draw colour matters to shapes drawn later.
  DeriveDrawColorFromLine();
  PageContent += "%DEBUT_LNH/%\r\n";
  AppendLine(DashPattern);
  PDFMoveTo(x, y);
  PDFLineTo(x + w, y);
  AppendLine(LineColorOp);
  AppendWidth(" w S\r\n");
  PageContent += "%FIN_LNH/%\r\n";
  CurrentX = x + w;
  CurrentY = y;
}

void PDF_Print::PDFDrawLineVer(double x, double y, double h) {
  ContentMark mark(*this);
  DeriveDrawColorFromLine();
  PageContent += "%DEBUT_LNV/%\r\n";
  AppendLine(DashPattern);
  PDFMoveTo(x, y);
  PDFLineTo(x, y + h);
  AppendLine(LineColorOp);
  AppendWidth(" w S\r\n");
  PageContent += "%FIN_LNV/%\r\n";
  CurrentX = x;
  CurrentY = y + h;
}

// The rectangle starts at its top-left corner (x, y) and is given a negative height, so after the
// flip it extends down the page.
void PDF_Print::PDFDrawRectangle(double x, double y, double w, double h, const std::string& URLLink) {
  ContentMark mark(*this);
  PageContent += "%DEBUT_RECT/%\r\n";
  AppendShapeColors();
  AppendLine(DashPattern);
  AppendWidth(" w\r\n");
  AppendX(x);
  PageContent += ' ';
  AppendY(y);
  PageContent += ' ';
  AppendPdfNumber(PageContent, w * ScaleFactor, 2);
  PageContent += ' ';
  AppendPdfNumber(PageContent, -h * ScaleFactor, 2);
  PageContent += " re ";
  AppendLine(OperatorsFor(DrawModeOp).rectangle);
  // This text colour stays in force for any text written after the rectangle.
  PDFSetTextColor(16777215.0);
  LinkText = "LINK";
  LinkObjectKind = "RECTANGLE";
  LinkWidth = plat::CLng(w);
  // The link anchor is placed 5 units in from the left edge, at half the height, both floored.
  PDFAttachLink(plat::Utf8ToAnsi(URLLink), "RECTANGLE", std::floor(x + 5), std::floor(y + h / 2));
  PageContent += "%FIN_RECT/%\r\n";
  // Cleared so that a later link is not taken as part of a rectangle.
  LinkObjectKind.clear();
  CurrentX = x;
  CurrentY = y + h;
}

void PDF_Print::PDFDrawPolygon(const std::vector<double>& pParam) {
  // Every point needs its y: a list that lacks one is refused before anything is drawn.
  if (pParam.size() < 2 || pParam.size() % 2 != 0) plat::Raise(plat::errSubscriptOutOfRange);
  // The refusal comes before this point, so a bad list writes nothing to the page.
  ContentMark mark(*this);
  AppendShapeColors();
  PageContent += "%DEBUT_POLY/%\r\n";
  AppendLine(DashPattern);
  PDFMoveTo(pParam[0], pParam[1]);
  for (size_t i = 2; i + 1 < pParam.size(); i += 2) PDFLineTo(pParam[i], pParam[i + 1]);
  // A closing segment back to the first point. For example, {0,0, 10,0, 10,10} gives a move, three
  // line segments and the paint operator.
  PDFLineTo(pParam[0], pParam[1]);
  AppendWidth(" w ");
  AppendLine(OperatorsFor(DrawModeOp).shape);
  PageContent += "%FIN_POLY/%\r\n";
}

void PDF_Print::PDFDrawArc(double x, double y, double r, double StartAngle, double EndAngle) {
  for (const double v : {x, y, r, StartAngle, EndAngle})
    if (!std::isfinite(v)) plat::Raise(plat::errOverflow);
  ContentMark mark(*this);
  PageContent += "%DEBUT_ARC/%\r\n";
  AppendLine(DashPattern);
  // On the page, y up: the centre and radius in points, the angles in radians.
  const double cx = x * ScaleFactor, cy = CurrentPageHeight() - y * ScaleFactor, radius = r * ScaleFactor;
  // The span is measured counterclockwise and made positive. Start 0 and end 90 give 90; start 90
  // and end 0 give 270; equal angles give 360, a full circle.
  double span = EndAngle - StartAngle;
  while (span <= 0) span += 360;
  span = std::min(span, 360.0);
  // Each piece covers at most a quarter circle. The epsilon keeps an exact 90 at 1 piece instead
  // of 2; 100 gives 2 pieces of 50 degrees each.
  const int pieces = static_cast<int>(std::ceil(span / 90 - 1e-9));
  const double step = span / pieces * std::numbers::pi / 180;
  // A quarter circle or less as one cubic curve: its control points lie along the tangents at
  // the ends, 4/3 tan(step / 4) of the radius away.
  const double k = 4.0 / 3 * std::tan(step / 4) * radius;
  // In radians, measured counterclockwise from the positive x axis, since cy already has y
  // pointing up.
  double a = StartAngle * std::numbers::pi / 180;
  AppendPdfNumber(PageContent, cx + radius * std::cos(a), 2);
  PageContent += ' ';
  AppendPdfNumber(PageContent, cy + radius * std::sin(a), 2);
  PageContent += " m\r\n";
  for (int piece = 0; piece < pieces; ++piece) {
    const double b = a + step;
    // The tangent at angle t points along (-sin t, cos t). The first control point moves k along
    // it from the start; the second moves k back from the end.
    AppendCurveTo(cx + radius * std::cos(a) - k * std::sin(a), cy + radius * std::sin(a) + k * std::cos(a),
                  cx + radius * std::cos(b) + k * std::sin(b), cy + radius * std::sin(b) - k * std::cos(b),
                  cx + radius * std::cos(b), cy + radius * std::sin(b));
    a = b;
  }
  // An arc is only ever stroked, whatever the draw mode.
  AppendLine(LineColorOp);
  AppendWidth(" w S\r\n");
  PageContent += "%FIN_ARC/%\r\n";
}

void PDF_Print::PDFDrawEllipse(double x, double y, double rx, double ry, const std::string& URLLink) {
  // A zero ry draws a circle.
  if (ry == 0) ry = rx;
  ContentMark mark(*this);
  AppendShapeColors();
  AppendLine(DashPattern);

  const double k = ScaleFactor;
  const double H = CurrentPageHeight();
  // rx and ry are the full width and height of a box whose top-left corner is (x, y). The path
  // starts at the middle of the left side and goes through the top, right, bottom and back.
  const double a = rx / 2, b = ry / 2;
  // Control points at 0.55 of each half axis, close to the usual 0.5523 used for a quarter circle.
  const double ca = a * 11 / 20, cb = b * 11 / 20;
  auto px = [k](double u) { return u * k; };
  auto py = [k, H](double v) { return H - v * k; };
  // PDFMoveTo takes user units, while AppendCurveTo needs points, which px and py supply.
  PDFMoveTo(x, y + b);
  AppendCurveTo(px(x), py(y + b - cb), px(x + a - ca), py(y), px(x + a), py(y));
  AppendCurveTo(px(x + a + ca), py(y), px(x + rx), py(y + b - cb), px(x + rx), py(y + b));
  AppendCurveTo(px(x + rx), py(y + b + cb), px(x + a + ca), py(y + ry), px(x + a), py(y + ry));
  AppendCurveTo(px(x + a - ca), py(y + ry), px(x), py(y + b + cb), px(x), py(y + b));
  AppendWidth(" w ");
  AppendLine(OperatorsFor(DrawModeOp).shape);

  PDFSetTextColor(16777215.0);
  LinkText = "LINK";
  LinkObjectKind = "ELLIPSE";
  // For example, x 100, rx 40 and ry 20 give an anchor at floor(80) and floor(110 - 5.5), which is
  // 104.
  PDFAttachLink(plat::Utf8ToAnsi(URLLink), "ELLIPSE", std::floor(x - rx / 2), std::floor(y + ry / 2 - (ry / 2) * 11 / 20));
  LinkObjectKind.clear();
  CurrentX = x;
  // The position is left at the box's left edge and its vertical middle.
  CurrentY = y + ry / 2;
}

}  // namespace bym
