// The co-ordinates report: every segment across the depth of the active project with its running
// number, where it starts, how wide it is and where it ends, in the order the layout placed them.
#include "core/errorhandler.h"
#include "platform/runtime/numbers.h"
#include "reports/content/reportbuild.h"
#include "reports/content/reportcells.h"

namespace bym {

std::string FillCoordinates(plat::FlexGridData& grid, const ReportSources& sources) {
  using reportcells::Length;
  const int32_t rows = sources.MaxRows;
  for (int32_t r = 1; r <= rows; ++r) {
    // A segment the caller did not post leaves its cells empty; the row is still listed.
    const LayoutSegment* segment = nullptr;
    if (sources.Segments && static_cast<size_t>(r) < sources.Segments->size())
      segment = &(*sources.Segments)[static_cast<size_t>(r)];
    std::string row = plat::Str(r) + '\t';
    if (segment) {
      const LayoutSegment s = *segment;
      row += SegmentKindName(s.Kind) + plat::Str(s.Index) + '\t';
      row += IgnoreErrors([&] { return Length(s.Start); }).value_or("") + '\t';
      // The width in single precision, as the segments hold it.
      row += IgnoreErrors([&] { return Length(s.End - s.Start); }).value_or("") + '\t';
      row += IgnoreErrors([&] { return Length(s.End); }).value_or("");
    } else {
      row += "\t\t\t";
    }
    IgnoreErrors([&] { grid.AddItem(row); });
  }
  return kCoordinatesCaption;
}

}  // namespace bym
