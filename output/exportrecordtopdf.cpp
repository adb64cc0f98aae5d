#include "output/exportrecordtopdf.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/mainwindowapi.h"
#include "core/modulestate.h"
#include "core/projectwindowapi.h"
#include "output/exportreplay.h"
#include "output/pdf/pdf_print.h"
#include "output/programpdfstate.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/settings.h"

namespace bym {
namespace {

constexpr double kLongSide = 1060;   // points
constexpr double kShortSide = 810;   // points
constexpr double kFeetPerMetre = 3.2808399;
constexpr int32_t kBlack = 0;
constexpr int32_t kLetter = 3;
constexpr int32_t kPoints = 0;
constexpr int32_t kPortrait = 1;
constexpr int32_t kLandscape = 0;
constexpr int32_t kFillAndOutline = 2;
constexpr int32_t kNoLayoutEntry = 3;
constexpr int32_t kHelvetica = 0;
constexpr int16_t kTextSize = 10;

// The user and project names of the active project window's project, trimmed.
struct ActiveProjectNames {
  std::string user, project;
};
ActiveProjectNames ActiveNames() {
  if (!MainWindow) return {};
  ProjectWindowApi* active = MainWindow->ActiveForm();
  if (!active) return {};
  const ProjectRecord* record = ProjectSlot(active->State().MDINumber);
  if (!record) return {};
  return {plat::Trim(record->UserName), plat::Trim(record->ProjectName)};
}

// One PDF replay: the record's picture units become points of the page, y still growing
// downwards from the top of the page.
class PdfReplay {
public:
  PdfReplay(std::string pdfFile, bool viewWhenDone, ExportReplay& frame)
      : pdfFile_(std::move(pdfFile)), viewWhenDone_(viewWhenDone), frame_(frame) {}

  bool Line(const ExportRecordLine& line) {
    const std::string& kind = line.Kind();
    if (kind == "SF") return Scale(line);
    if (kind == "WH") return Document(line);
    const bool draws = kind == "R" || kind == "P" || kind == "L" || kind == "RR" || kind == "T";
    if (!draws) return true;  // "A" and "LOGO" give nothing here, nor does an empty line or another kind
    // A shape before the page exists has nowhere to go.
    if (!pdf_) return false;
    if (kind == "R") return Rectangle(line);
    if (kind == "P") return Polygon(line);
    if (kind == "L") return StraightLine(line);
    if (kind == "RR") return RoundedRectangle(line);
    return Text(line);
  }

  // After the last line: the page and the document are finished and written.
  void Finish() {
    // A record without its picture size is no drawing: say so rather than write nothing.
    if (!pdf_) throw plat::RuntimeError(plat::errInvalidCall, "The export record holds no picture size");
    pdf_->PDFEndPage();
    pdf_->PDFEndDoc();
  }

private:
  bool Scale(const ExportRecordLine& line) {
    double scale = 0;
    if (!record::Number(line, 2, scale) || !(scale > 0)) return false;
    divisor_ = scale / kFeetPerMetre;  // replaced by the page's own scale at "WH"
    return true;
  }

  // The document and its one page, sized to the picture.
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
    const ActiveProjectNames names = ActiveNames();
    pdf_->PDFTitle("Baymora Version " + GetVersionString());
    pdf_->PDFAuthor(names.user);
    pdf_->PDFProducer("Quorvel Systems Inc.");
    pdf_->PDFCreator(plat::GetSetting("Settings", "User Name", ""));
    pdf_->PDFSubject(names.project);
    pdf_->PDFView(viewWhenDone_);
    pdf_->PDFBeginDoc();
    pdf_->PDFSetLayoutMode(kNoLayoutEntry);
    pdf_->PDFFormatPage(kLetter);
    pdf_->PDFSetUnit(kPoints);
    // The picture's longer side decides the page's orientation, and the picture is scaled so
    // that both of its sides fit the page.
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
    divisor_ = std::max(w / pageWidth, h / pageHeight);
    return true;
  }

  bool Coordinate(const ExportRecordLine& line, size_t field, double& value) const {
    float v = 0;
    if (!record::Scaled(line, field, divisor_, v)) return false;
    value = v;
    return true;
  }
  bool Colour(const ExportRecordLine& line, size_t field, double& colour) const {
    return record::Number(line, field, colour);
  }
  // A filled shape with a black outline.
  void FillAndOutline(double colour) {
    pdf_->PDFSetDrawColor(colour);
    pdf_->PDFSetLineColor(static_cast<double>(kBlack));
    pdf_->PDFSetDrawMode(kFillAndOutline);
  }

  bool Rectangle(const ExportRecordLine& line) {
    double x1, y1, x2, y2, colour;
    if (!Coordinate(line, 2, x1) || !Coordinate(line, 3, y1) || !Coordinate(line, 4, x2) ||
        !Coordinate(line, 5, y2) || !Colour(line, 6, colour)) {
      return false;
    }
    FillAndOutline(colour);
    pdf_->PDFDrawRectangle(x1, y1, x2 - x1, y2 - y1, "");
    return true;
  }

  bool Polygon(const ExportRecordLine& line) {
    std::vector<double> points(8);
    for (size_t k = 0; k < 8; ++k)
      if (!Coordinate(line, 2 + k, points[k])) return false;
    double colour = 0;
    if (!Colour(line, 10, colour)) return false;
    FillAndOutline(colour);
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

  // Four sides with open corners; the corner size is the width of the corner's ellipse.
  bool RoundedRectangle(const ExportRecordLine& line) {
    double x1, y1, x2, y2, corner, colour;
    if (!Coordinate(line, 2, x1) || !Coordinate(line, 3, y1) || !Coordinate(line, 4, x2) ||
        !Coordinate(line, 5, y2) || !Coordinate(line, 6, corner) || !Colour(line, 7, colour)) {
      return false;
    }
    const double r = corner / 2;
    FillAndOutline(colour);
    pdf_->PDFDrawLine(x1 + r, y1, x2 - r, y1);
    pdf_->PDFDrawLine(x1 + r, y2, x2 - r, y2);
    pdf_->PDFDrawLine(x1, y1 + r, x1, y2 - r);
    pdf_->PDFDrawLine(x2, y1 + r, x2, y2 - r);
    return true;
  }

  // Helvetica of 10 points whatever the recorded height, which only moves the text off the
  // corner it was recorded at onto its base line.
  bool Text(const ExportRecordLine& line) {
    double x, y, height;
    int16_t angle = 0;
    if (!Coordinate(line, 2, x) || !Coordinate(line, 3, y) || !record::Integer(line, 4, angle) ||
        !Coordinate(line, 5, height) || line.FieldCount() < 6) {
      return false;
    }
    if (angle != 0) {
      x += 0.7 * height;
    } else {
      y += 0.7 * height;
    }
    // The writer takes a position of exactly 0 for "where the last text ended".
    if (x == 0) x = kNotZero;
    if (y == 0) y = kNotZero;
    pdf_->PDFSetTextColor(static_cast<double>(kBlack));
    pdf_->PDFSetFont(kHelvetica, kTextSize, 0);
    pdf_->PDFSetRotation(static_cast<double>(angle));
    pdf_->PDFTextOut(line.Field(6), x, y);
    return true;
  }

  static constexpr double kNotZero = 1e-6;

  std::string pdfFile_;
  bool viewWhenDone_;
  ExportReplay& frame_;
  std::unique_ptr<PDF_Print> pdf_;
  double divisor_ = 1.0;
};

}  // namespace

void ExportRecordToPdf(const std::string& recordFile, const std::string& pdfFile, bool viewWhenDone) {
  ExportReplay frame;
  PdfReplay replay(pdfFile, viewWhenDone, frame);
  frame.Run(
      recordFile, [&](const ExportRecordLine& line) { return replay.Line(line); }, [&] { replay.Finish(); });
}

}  // namespace bym
