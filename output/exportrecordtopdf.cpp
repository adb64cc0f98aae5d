#include "output/exportrecordtopdf.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "core/drawing/dimensions.h"
#include "core/drawing/exportrecord.h"
#include "core/modulestate.h"
#include "output/exportreplay.h"
#include "output/pdf/pdf_print.h"
#include "output/programpdfstate.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/units.h"

namespace bym {
namespace {

constexpr double kLongSide = 1060;   // points
constexpr double kShortSide = 810;   // points
// The record's picture units are twips, 20 to the point: a picture drawn at its own size keeps
// the scale its title block states.
using plat::kTwipsPerPoint;
// Room kept free along every edge of the page, which printers cannot print to the very edge of.
constexpr double kMargin = 18;       // points, a quarter of an inch
// The base line of the views' fonts (Arial's metrics, which Helvetica shares) lies 0.905 of the
// size below the top of the line.
constexpr double kAscentPerSize = 1854.0 / 2048;
constexpr int32_t kBlack = 0;
constexpr int32_t kLetter = 3;
constexpr int32_t kPoints = 0;
constexpr int32_t kPortrait = 1;
constexpr int32_t kLandscape = 0;
constexpr int32_t kOutlineOnly = 0;
constexpr int32_t kFillOnly = 1;
constexpr int32_t kFillAndOutline = 2;
constexpr int32_t kNoLayoutEntry = 3;
constexpr int32_t kHelvetica = 0;
constexpr int16_t kTextSize = 10;

// The quarter of a circle that a record's quadrant names, as angles counter-clockwise from the
// right on the page: 1 upper right, 2 lower right, 3 lower left, any other upper left.
void QuadrantAngles(int16_t quadrant, double& from, double& to) {
  switch (quadrant) {
    case 1: from = 0, to = 90; break;
    case 2: from = 270, to = 360; break;
    case 3: from = 180, to = 270; break;
    default: from = 90, to = 180; break;
  }
}

// One PDF replay: the picture lies on the page at its own size, a picture unit (twip) a
// twentieth of a point, inside a margin; a picture too large for the page is made smaller to fit
// it, and then the title block states the scale it is drawn at. Positions are points from the
// page's top-left corner, y growing downwards, as the writer takes them.
class PdfReplay {
public:
  PdfReplay(std::string pdfFile, bool viewWhenDone, PdfDocumentNames names, ExportReplay& frame)
      : pdfFile_(std::move(pdfFile)), viewWhenDone_(viewWhenDone), names_(std::move(names)), frame_(frame) {}

  bool Line(const ExportRecordLine& line) {
    const std::string& kind = line.Kind();
    if (kind == "SF") return Scale(line);
    if (kind == "WH") return Document(line);
    const bool draws = kind == "R" || kind == "P" || kind == "L" || kind == "RR" || kind == "T" || kind == "A";
    if (!draws) return true;  // "LOGO" gives nothing here, nor does an empty line or another kind
    // A shape before the page exists has nowhere to go.
    if (!pdf_) return false;
    if (kind == "R") return Rectangle(line);
    if (kind == "P") return Polygon(line);
    if (kind == "L") return StraightLine(line);
    if (kind == "RR") return RoundedRectangle(line);
    if (kind == "A") return Ring(line);
    return Text(line);
  }

  // After the last line: the page and the document are finished and written, and the user is
  // told where.
  void Finish() {
    // A record without its picture size is no drawing: say so rather than write nothing.
    if (!pdf_) throw plat::RuntimeError(plat::errInvalidCall, "The export record holds no picture size");
    pdf_->PDFEndPage();
    pdf_->PDFEndDoc();
    plat::MsgBox("PDF file was saved to:\r\n" + pdfFile_, plat::vbOKOnly);
  }

private:
  bool Scale(const ExportRecordLine& line) {
    double scale = 0;
    if (!record::Number(line, 2, scale) || !(scale > 0)) return false;
    drawScale_ = scale;
    return true;
  }

  // The document and its one page, turned the way the picture is.
  bool Document(const ExportRecordLine& line) {
    double w = 0, h = 0;
    // One page per document: a second picture size has no page of its own.
    if (pdf_ || !record::Number(line, 2, w) || !record::Number(line, 3, h) || !(w > 0) || !(h > 0)) return false;
    pdf_ = std::make_unique<PDF_Print>(ProgramPdfState());
    if (!pdf_->PDFInitialized()) {
      // The writer has told the user that the font metrics were not found; nothing is written.
      pdf_.reset();
      frame_.Stop();
      return true;
    }
    pdf_->PDFFileName(pdfFile_);
    pdf_->PDFTitle("Baymora Version " + GetVersionString());
    pdf_->PDFAuthor(names_.user);
    pdf_->PDFProducer("Quorvel Systems Inc.");
    pdf_->PDFCreator(plat::GetSetting("Settings", "User Name", ""));
    pdf_->PDFSubject(names_.project);
    pdf_->PDFView(viewWhenDone_);
    pdf_->PDFBeginDoc();
    pdf_->PDFSetLayoutMode(kNoLayoutEntry);
    pdf_->PDFFormatPage(kLetter);
    pdf_->PDFSetUnit(kPoints);
    // Texts stand where they were drawn, not a margin of the writer's own to the right.
    pdf_->PDFSetLeftMargin(0);
    double pageWidth = kLongSide, pageHeight = kShortSide;
    if (h > w) {
      pdf_->PDFOrientation(kPortrait);
      pageWidth = kShortSide;
      pageHeight = kLongSide;
    } else {
      pdf_->PDFOrientation(kLandscape);
    }
    pdf_->PDFPageWidth(pageWidth);
    pdf_->PDFPageHeight(pageHeight);
    divisor_ = std::max({kTwipsPerPoint, w / (pageWidth - 2 * kMargin), h / (pageHeight - 2 * kMargin)});
    lineWidth_ = pdf_->PDFGetLineWidth();
    // Made smaller to fit the page, the drawing is at another scale than the one its title
    // block was drawn with: the title block says the one it is drawn at.
    if (divisor_ > kTwipsPerPoint && drawScale_ > 0) {
      statedScale_ = GetScaleCaption(drawScale_);
      drawnScale_ = GetScaleCaption(drawScale_ * kTwipsPerPoint / divisor_);
    }
    return true;
  }

  // A position on the page and a length there, from picture units.
  bool Coordinate(const ExportRecordLine& line, size_t field, double& value) const {
    float v = 0;
    if (!record::Scaled(line, field, divisor_, v)) return false;
    value = kMargin + v;
    return true;
  }
  bool Length(const ExportRecordLine& line, size_t field, double& value) const {
    float v = 0;
    if (!record::Scaled(line, field, divisor_, v)) return false;
    value = v;
    return true;
  }
  bool Colour(const ExportRecordLine& line, size_t field, double& colour) const {
    return record::Number(line, field, colour);
  }
  // The field after a box's colour marks a box drawn transparent: its inside is not painted.
  static bool Transparent(const ExportRecordLine& line, size_t field) {
    double flag = 0;
    return field <= line.FieldCount() && record::Number(line, field, flag) && flag != 0;
  }
  // A shape filled with `colour` (unless transparent) and outlined in black.
  void Paint(double colour, bool transparent) {
    pdf_->PDFSetDrawColor(colour);
    pdf_->PDFSetLineColor(static_cast<double>(kBlack));
    pdf_->PDFSetDrawMode(transparent ? kOutlineOnly : kFillAndOutline);
  }

  bool Rectangle(const ExportRecordLine& line) {
    double x1, y1, x2, y2, colour;
    if (!Coordinate(line, 2, x1) || !Coordinate(line, 3, y1) || !Coordinate(line, 4, x2) ||
        !Coordinate(line, 5, y2) || !Colour(line, 6, colour)) {
      return false;
    }
    Paint(colour, Transparent(line, 7));
    pdf_->PDFDrawRectangle(x1, y1, x2 - x1, y2 - y1, "");
    return true;
  }

  bool Polygon(const ExportRecordLine& line) {
    std::vector<double> points(8);
    for (size_t k = 0; k < 8; ++k)
      if (!Coordinate(line, 2 + k, points[k])) return false;
    double colour = 0;
    if (!Colour(line, 10, colour)) return false;
    Paint(colour, false);
    pdf_->PDFDrawPolygon(points);
    return true;
  }

  bool StraightLine(const ExportRecordLine& line) {
    double x1, y1, x2, y2;
    if (!Coordinate(line, 2, x1) || !Coordinate(line, 3, y1) || !Coordinate(line, 4, x2) || !Coordinate(line, 5, y2))
      return false;
    pdf_->PDFDrawLine(x1, y1, x2, y2);
    return true;
  }

  // The inside filled (unless transparent), then the four sides and the four quarter circles of
  // the corners; the corner size is the width of the corner's ellipse.
  bool RoundedRectangle(const ExportRecordLine& line) {
    double x1, y1, x2, y2, corner, colour;
    if (!Coordinate(line, 2, x1) || !Coordinate(line, 3, y1) || !Coordinate(line, 4, x2) ||
        !Coordinate(line, 5, y2) || !Length(line, 6, corner) || !Colour(line, 7, colour)) {
      return false;
    }
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    const double top = std::min(y1, y2), bottom = std::max(y1, y2);
    const double r = std::clamp(corner / 2, 0.0, std::min(right - left, bottom - top) / 2);
    if (!Transparent(line, 8)) {
      pdf_->PDFSetDrawColor(colour);
      pdf_->PDFSetDrawMode(kFillOnly);
      pdf_->PDFDrawRectangle(left, top, right - left, bottom - top, "");
    }
    pdf_->PDFSetLineColor(static_cast<double>(kBlack));
    pdf_->PDFDrawLine(left + r, top, right - r, top);
    pdf_->PDFDrawLine(left + r, bottom, right - r, bottom);
    pdf_->PDFDrawLine(left, top + r, left, bottom - r);
    pdf_->PDFDrawLine(right, top + r, right, bottom - r);
    pdf_->PDFDrawArc(right - r, top + r, r, 0, 90);
    pdf_->PDFDrawArc(left + r, top + r, r, 90, 180);
    pdf_->PDFDrawArc(left + r, bottom - r, r, 180, 270);
    pdf_->PDFDrawArc(right - r, bottom - r, r, 270, 360);
    return true;
  }

  // A quarter ring between two radii, as on screen: one arc along its middle, as wide as the
  // ring (at least a line's width).
  bool Ring(const ExportRecordLine& line) {
    double x, y, inner, outer;
    int16_t quadrant = 0;
    if (!Coordinate(line, 2, x) || !Coordinate(line, 3, y) || !Length(line, 4, inner) || !Length(line, 5, outer) ||
        !record::Integer(line, 6, quadrant)) {
      return false;
    }
    // A ring whose outer radius is below its inner one draws nothing on screen either.
    if (outer < inner) return true;
    double from = 0, to = 0;
    QuadrantAngles(quadrant, from, to);
    pdf_->PDFSetLineColor(static_cast<double>(kBlack));
    pdf_->PDFSetLineWidth(std::max(outer - inner, lineWidth_));
    pdf_->PDFDrawArc(x, y, (inner + outer) / 2, from, to);
    pdf_->PDFSetLineWidth(lineWidth_);
    return true;
  }

  // Helvetica at the size the text was drawn (its line height is the recorded one), its base
  // line where the drawn text's was: below the recorded top-left corner by the font's ascent,
  // turned with the text.
  bool Text(const ExportRecordLine& line) {
    double x, y, height;
    int16_t angle = 0;
    if (!Coordinate(line, 2, x) || !Coordinate(line, 3, y) || !record::Integer(line, 4, angle) ||
        !Length(line, 5, height) || line.FieldCount() < 6 || !(height > 0)) {
      return false;
    }
    double size = height / kTextLinePerSize;
    const double ascent = size * kAscentPerSize;
    const double turn = angle * std::numbers::pi / 180;
    x += ascent * std::sin(turn);
    y += ascent * std::cos(turn);
    // The writer takes a position of exactly 0 for "where the last text ended".
    if (x == 0) x = kNotZero;
    if (y == 0) y = kNotZero;
    pdf_->PDFSetTextColor(static_cast<double>(kBlack));
    pdf_->PDFSetFont(kHelvetica, kTextSize, 0);
    std::string text = line.Field(6);
    const size_t at = statedScale_.empty() ? std::string::npos : text.find(statedScale_);
    if (at != std::string::npos) {
      const double recordedWidth = pdf_->PDFGetStringWidth(text);
      text.replace(at, statedScale_.size(), drawnScale_);
      // A caption longer than the recorded one keeps to the width the recorded one had, which the
      // title block fitted to its cell: it is written smaller, on the same base line.
      const double width = pdf_->PDFGetStringWidth(text);
      if (width > recordedWidth) size *= recordedWidth / width;
    }
    pdf_->PDFSetFontSize(size);
    pdf_->PDFSetRotation(static_cast<double>(angle));
    pdf_->PDFTextOut(text, x, y);
    return true;
  }

  static constexpr double kNotZero = 1e-6;

  std::string pdfFile_;
  bool viewWhenDone_;
  PdfDocumentNames names_;
  ExportReplay& frame_;
  std::unique_ptr<PDF_Print> pdf_;
  double drawScale_ = 0;  // the drawing's scale, picture units per metre ("SF")
  double divisor_ = kTwipsPerPoint;  // picture units per point
  double lineWidth_ = 0;
  // The title block's scale as drawn, and as the page shows it when it was made smaller.
  std::string statedScale_, drawnScale_;
};

}  // namespace

PdfDocumentNames PdfDocumentNamesOf(const ProjectRecord& project) {
  return {plat::Trim(project.UserName), plat::Trim(project.ProjectName)};
}

void ExportRecordToPdf(const std::string& recordFile, const std::string& pdfFile, bool viewWhenDone,
                       const PdfDocumentNames& names) {
  ExportReplay frame;
  PdfReplay replay(pdfFile, viewWhenDone, names, frame);
  frame.Run(
      recordFile, [&](const ExportRecordLine& line) { return replay.Line(line); }, [&] { replay.Finish(); });
}

}  // namespace bym
