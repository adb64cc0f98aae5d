#include "output/exportrecordtodxf.h"

#include <cmath>

#include "output/dxf/dfxexport.h"
#include "output/exportreplay.h"
#include "platform/runtime/units.h"

namespace bym {
namespace {

constexpr const char* kLayer = "RACKING";

// One DXF replay: the record's picture units become feet, measured up from the bottom of the
// picture.
class DxfReplay {
public:
  bool Line(const ExportRecordLine& line) {
    const std::string& kind = line.Kind();
    if (kind == "SF") return Scale(line);
    if (kind == "WH") return record::Number(line, 2, unused_) && record::Number(line, 3, height_);
    if (kind == "R") return Rectangle(line);
    if (kind == "P") return Polygon(line);
    if (kind == "L") return StraightLine(line);
    if (kind == "RR") return RoundedRectangle(line);
    if (kind == "A") return Arc(line);
    if (kind == "T") return Text(line);
    return true;  // "LOGO", an empty line or a kind this replay does not draw
  }

  DFX_Export dxf;

private:
  bool Scale(const ExportRecordLine& line) {
    double scale = 0;
    // A scale of 0 would put every point at infinity.
    if (!record::Number(line, 2, scale) || !(scale > 0)) return false;
    divisor_ = scale / plat::kFeetPerMetreRounded;
    return true;
  }
  bool X(const ExportRecordLine& line, size_t field, float& x) const { return record::Scaled(line, field, divisor_, x); }
  bool Y(const ExportRecordLine& line, size_t field, float& y) const {
    return record::ScaledFromTop(line, field, height_, divisor_, y);
  }
  bool Length(const ExportRecordLine& line, size_t field, float& length) const {
    return record::Scaled(line, field, divisor_, length);
  }
  bool Point(const ExportRecordLine& line, size_t field, float& x, float& y) const {
    return X(line, field, x) && Y(line, field + 1, y);
  }

  bool Rectangle(const ExportRecordLine& line) {
    float x1, y1, x2, y2;
    if (!Point(line, 2, x1, y1) || !Point(line, 4, x2, y2)) return false;
    dxf.DXF_Draw_Rectangle(kLayer, x1, y1, 0, x2, y2, 0);
    return true;
  }

  bool Polygon(const ExportRecordLine& line) {
    float p[8];
    for (size_t k = 0; k < 4; ++k) {
      if (!Point(line, 2 + 2 * k, p[2 * k], p[2 * k + 1])) return false;
    }
    dxf.DXF_Draw_Polygon(kLayer, p[0], p[1], 0, p[2], p[3], 0, p[4], p[5], 0, p[6], p[7], 0);
    return true;
  }

  bool StraightLine(const ExportRecordLine& line) {
    float x1, y1, x2, y2;
    if (!Point(line, 2, x1, y1) || !Point(line, 4, x2, y2)) return false;
    dxf.DXF_Draw_Line(kLayer, x1, y1, 0, x2, y2, 0);
    return true;
  }

  // Four sides and four quarter arcs; the corner size is the width of the corner's ellipse.
  bool RoundedRectangle(const ExportRecordLine& line) {
    float x1, y1, x2, y2, corner;
    if (!Point(line, 2, x1, y1) || !Point(line, 4, x2, y2) || !Length(line, 6, corner)) return false;
    const float r = corner / 2;
    // Every part or none: an end beyond single precision would fail half-way through the shape.
    for (const float end : {x1 + r, x2 - r, y1 - r, y2 + r})
      if (!std::isfinite(end)) return false;
    dxf.DXF_Draw_Line(kLayer, x1 + r, y1, 0, x2 - r, y1, 0);
    dxf.DXF_Draw_Arc(kLayer, x1 + r, y1 - r, 0, r, 90, 180);
    dxf.DXF_Draw_Arc(kLayer, x2 - r, y1 - r, 0, r, 0, 90);
    dxf.DXF_Draw_Line(kLayer, x1 + r, y2, 0, x2 - r, y2, 0);
    dxf.DXF_Draw_Arc(kLayer, x1 + r, y2 + r, 0, r, 180, 270);
    dxf.DXF_Draw_Arc(kLayer, x2 - r, y2 + r, 0, r, 270, 360);
    dxf.DXF_Draw_Line(kLayer, x1, y1 - r, 0, x1, y2 + r, 0);
    dxf.DXF_Draw_Line(kLayer, x2, y1 - r, 0, x2, y2 + r, 0);
    return true;
  }

  bool Arc(const ExportRecordLine& line) {
    float x, y, inner, outer;
    int16_t quadrant = 0;
    if (!Point(line, 2, x, y) || !Length(line, 4, inner) || !Length(line, 5, outer) ||
        !record::Integer(line, 6, quadrant)) {
      return false;
    }
    // The record's quadrants are those of the screen, whose y grows downwards.
    float from = 90, to = 180;
    switch (quadrant) {
      case 1: from = 0, to = 90; break;
      case 2: from = 270, to = 360; break;
      case 3: from = 180, to = 270; break;
      default: break;
    }
    dxf.DXF_Draw_Arc(kLayer, x, y, 0, inner, from, to);
    dxf.DXF_Draw_Arc(kLayer, x, y, 0, outer, from, to);
    return true;
  }

  // The record holds the text's top-left corner and the line height of its font; a DXF text
  // stands on its base line and is about half that line height tall.
  bool Text(const ExportRecordLine& line) {
    float x, y, lineHeight;
    int16_t angle = 0;
    if (!Point(line, 2, x, y) || !record::Integer(line, 4, angle) || !Length(line, 5, lineHeight) ||
        line.FieldCount() < 6) {
      return false;
    }
    const float h = lineHeight / 2;
    const std::string text = line.Field(6);
    if (angle != 0) {
      dxf.DXF_Draw_Text(kLayer, x + 1.3F * h, y, 1, h, text, angle);
    } else {
      dxf.DXF_Draw_Text(kLayer, x, y - 1.3F * h, 1, h, text, 0);
    }
    return true;
  }

  double divisor_ = 1.0;
  double height_ = 0;
  double unused_ = 0;
};

}  // namespace

void ExportRecordToDxf(const std::string& recordFile, const std::string& dxfFile) {
  DxfReplay replay;
  replay.dxf.DXF_SetBlockIndex(0);
  replay.dxf.DXF_SetBodyText("");
  replay.dxf.DXF_SetBlockBody("");
  replay.dxf.DXF_SetLayer(kLayer);
  ExportReplay frame;
  frame.Run(
      recordFile, [&](const ExportRecordLine& line) { return replay.Line(line); },
      [&] { replay.dxf.DXF_Save_To_File(dxfFile); });
}

}  // namespace bym
