#pragma once
// The rack-section preview of the parameters editor: a front elevation to scale of one bay of
// the project (the two uprights, a load beam for every level and the loads on their pallets),
// in the project's racking, load and pallet colours, drawn from the record (not from the boxes).
#include <cstdint>
#include <vector>

#include "platform/drawing/drawingsurface.h"
#include "records/projectrecord.h"

namespace bym {

struct RackSectionColours {
  int32_t racking = 0;
  int32_t pallet = 0;
  int32_t load = 0;
};

// One filled box of the preview, in the picture's units (y downwards, the floor at the bottom).
struct PreviewBox {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t fill = 0;
  int32_t outline = 0;

  bool operator==(const PreviewBox&) const = default;
};

// More levels than the parameters' limits allow (60 at most); a record from a file may ask for
// millions, which would only draw over the same pixels.
inline constexpr int kMaxPreviewLevels = 100;
// Likewise for the loads on one beam (20 at most within the limits).
inline constexpr int kMaxPreviewLoads = 100;

// The boxes of the preview, in drawing order, for a picture whose inner area is `innerWidth`
// by `innerHeight` and whose control is `outerWidth` wide (border included). One scale serves
// both directions: the bay fills the width or 90 % of the height, whichever is reached first,
// and is centred across the control. A record that gives the bay no width or no height (zero
// sizes from a file or from defaults) has no boxes; a load width of zero leaves out the loads.
std::vector<PreviewBox> RackSectionBoxes(const ProjectRecord& record, const RackSectionColours& colours,
                                         double innerWidth, double innerHeight, double outerWidth);

// Clears `picture` and draws the boxes on it with DrawBox (solid fill, square corners).
void DrawRackSection(plat::DrawingSurface& picture, const ProjectRecord& record, const RackSectionColours& colours,
                     double outerWidth);

}  // namespace bym
