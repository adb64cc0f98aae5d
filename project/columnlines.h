#pragma once
// The building column lines in one direction of the grid, as the layout engine counts them and
// the views draw them: the near face of the first line, then one spacing further at a time, each
// position stored in single precision, while it is below a limit.
#include <cstddef>
#include <vector>

namespace bym {

// No building has more column lines than this in one direction; a grid that would have more
// comes from a damaged file, and walking it would keep the program busy for minutes.
inline constexpr size_t kMaxColumnLines = 10000;

struct ColumnLineWalk {
  std::vector<float> lines;
  // False when the walk stopped before the limit: more than kMaxColumnLines lines, or a
  // spacing too small to move the position (the grid would never end).
  bool complete = true;
};

// A spacing that is not above 0 or not finite makes no grid (only a damaged file holds one);
// neither does a first position that is not finite. The walk always ends.
ColumnLineWalk WalkColumnLines(float first, double spacing, double limit);

}  // namespace bym
