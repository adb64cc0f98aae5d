/*
 * Turns a project record into a list of filled rectangles for one rack bay, then draws them.
 * RackSectionBoxes reads the frame, beam, load and height parameters and picks a single scale. It
 * works out how many loads fit on a beam and how many levels fit under the top. It then emits the
 * left upright, each level's beam and loads, and finally the right upright. DrawRackSection clears
 * the surface and passes each box to DrawBox in that order, so later boxes cover earlier ones.
 */
#include "parameters/fields/rackpreview.h"

#include <algorithm>

#include "core/drawing/drawprimitives.h"
#include "platform/drawing/colors.h"
#include "platform/runtime/numbers.h"
#include "records/paramindex.h"

namespace bym {

std::vector<PreviewBox> RackSectionBoxes(const ProjectRecord& record, const RackSectionColours& colours,
                                         double innerWidth, double innerHeight, double outerWidth) {
  using namespace ParamIndex;
  const auto& p = record.Params;
  const double frameWidth = p[FrameWidth];
  const double beamLength = p[BeamLength(1)];
  const double frameHeight = p[FrameHeight];
  const double loadWidth = p[LoadWidth];
  const double loadHeight = p[LevelLoadHeight(0)];
  const double liftOff = p[LiftOff];
  const double firstBeam = p[FirstBeamHeight];
  const double beamHeight = p[BeamHeight];
  const double palletHeight = p[PalletHeight];

  std::vector<PreviewBox> boxes;
  // A bay is one beam between two upright widths.
  const double bayLength = 2 * frameWidth + beamLength;
  // Nothing to scale the bay by: an empty picture rather than a division by zero.
  if (!(bayLength > 0) || !(frameHeight > 0)) return boxes;
  // For example, an inner area of 4000 by 3000 with a 3 m bay and a 6 m frame gives min(1333.3,
  // 450) = 450 units per metre, so the height sets the scale.
  const double s = std::min(innerWidth / bayLength, 0.9 * innerHeight / frameHeight);

  int n = 0;
  // n counts the whole loads that fit on the beam, truncated and capped at kMaxPreviewLoads. The
  // gap spreads the leftover length over n + 1 spaces. For example, a 2.7 m beam with 1.2 m loads
  // gives n = 2 and a gap of (2.7 - 2.4) / 3 = 0.1 m before scaling.
  if (loadWidth > 0) n = static_cast<int>(std::min<double>(plat::Fix(beamLength / loadWidth), kMaxPreviewLoads));
  const double gap = (beamLength - n * loadWidth) / (n + 1) * s;

  // The top is the lower of the area height and the frame plus one load and its lift-off.
  const double top = std::min(p[AreaHeight], frameHeight + loadHeight + liftOff);
  // Levels above the first are the whole pitches that fit in what remains. For example, top 6,
  // first beam 0, load 1.2, lift-off 0.1 and beam 0.1 give remaining 4.7 and pitch 1.4, so Int
  // gives 3 and there are 4 levels. One level is drawn even when nothing remains.
  const double remaining = top - firstBeam - loadHeight - liftOff;
  const double pitch = beamHeight + loadHeight + liftOff;
  int levels = 1;
  if (pitch > 0 && remaining > 0) {
    levels = static_cast<int>(std::min<double>(plat::Int(remaining / pitch) + 1, kMaxPreviewLevels));
  }

  const double bay = bayLength * s;
  const double x0 = plat::CLng(outerWidth - bay) / 2;  // whole twips, halved toward zero
  const double fw = frameWidth * s;
  const double beam = beamLength * s;
  // The floor is the picture's bottom edge; y grows downward, so heights are subtracted.
  const double bottom = innerHeight;
  auto add = [&](double x1, double y1, double x2, double y2, int32_t fill, int32_t outline) {
    boxes.push_back({static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2),
                     fill, outline});
  };

  add(x0, bottom, x0 + fw, bottom - frameHeight * s, colours.racking, colours.racking);
  for (int level = 0; level < levels; ++level) {
    double y = bottom;
    // Level 0 with no first beam height rests on the floor without a beam. Every other level gets
    // a beam with its top at y, drawn downward by the beam height.
    if (firstBeam > 0 || level > 0) {
      y = bottom - firstBeam * s - level * pitch * s;
      add(x0 + fw, y, x0 + fw + beam, y + beamHeight * s, colours.racking, colours.racking);
    }
    for (int k = 1; k <= n; ++k) {
      const double left = x0 + fw + k * gap + (k - 1) * loadWidth * s;
      const double right = left + loadWidth * s;
      // The load rises from the beam top by the load height. The pallet is drawn afterwards over
      // the load's lower part so it shows in front, and both are outlined in black.
      add(left, y, right, y - loadHeight * s, colours.load, plat::vbBlack);
      add(left, y - palletHeight * s, right, y, colours.pallet, plat::vbBlack);
    }
  }
  // The right upright follows the beam, mirroring the left one.
  add(x0 + beam + fw, bottom, x0 + beam + 2 * fw, bottom - frameHeight * s, colours.racking, colours.racking);
  return boxes;
}

void DrawRackSection(plat::DrawingSurface& picture, const ProjectRecord& record, const RackSectionColours& colours,
                     double outerWidth) {
  picture.Cls();
  const std::vector<PreviewBox> boxes =
      RackSectionBoxes(record, colours, picture.ScaleWidth(), picture.ScaleHeight(), outerWidth);
  for (const PreviewBox& b : boxes) DrawBox(picture, b.x1, b.y1, b.x2, b.y2, b.fill, b.outline, false, 0, false);
}

}  // namespace bym
