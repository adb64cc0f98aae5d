#include "project/columnlines.h"

#include <cmath>

namespace bym {

ColumnLineWalk WalkColumnLines(float first, double spacing, double limit) {
  ColumnLineWalk walk;
  if (!(spacing > 0) || !std::isfinite(spacing) || !std::isfinite(first)) return walk;
  for (float at = first; at < limit;) {
    if (walk.lines.size() == kMaxColumnLines) {
      walk.complete = false;
      return walk;
    }
    walk.lines.push_back(at);
    // Past the largest single-precision value the next line is past any limit: the walk ends.
    const float next = static_cast<float>(static_cast<double>(at) + spacing);
    if (!(next > at)) {
      walk.complete = false;
      return walk;
    }
    at = next;
  }
  return walk;
}

}  // namespace bym
