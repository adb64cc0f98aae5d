#pragma once
// What the layout engine's tests share: a project (record, window state and the option) built
// from the built-in defaults, and checks that compare a computed value with a figure written
// to a given number of decimals.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "project/layoutengine.h"
#include "records/builtindefaults.h"
#include "records/projectrecord.h"
#include "records/projectwindowstate.h"

namespace bym::test {

struct Project {
  ProjectRecord record;
  ProjectWindowState window;
  bool columns = false;
  LayoutWorkingValues v;

  double& Param(int index) { return record.Params[index]; }
  double Result(int index) const { return record.Results[index]; }
  const LayoutSegment& Last() const { return window.SegmentTable[window.SegmentCount]; }
  void Compute(const RecalculateCallbacks& callbacks = {}) { v = Recalculate(record, window, columns, callbacks); }
};

// The reference project: the built-in defaults of a new project.
inline Project DefaultProject() {
  Project p;
  ApplyBuiltInDefaultFields(p.record);
  ApplyBuiltInDefaultParams(p.record);
  return p;
}

// `value` written as `expected` is written: with as many decimals as it has, or, for a figure
// without a point, as a whole number (anything else fails to match).
inline std::string AsWritten(double value, const std::string& expected) {
  char text[64];
  const auto point = expected.find('.');
  if (point == std::string::npos) {
    if (value == std::floor(value)) std::snprintf(text, sizeof text, "%.0f", value + 0.0);
    else std::snprintf(text, sizeof text, "%.9g (not whole)", value);
  } else {
    std::snprintf(text, sizeof text, "%.*f", static_cast<int>(expected.size() - point - 1), value + 0.0);
  }
  return text;
}

// The kinds across the depth, rows with their position code: "1 R1 A R2 F R3 A ...".
inline std::string Sequence(const ProjectWindowState& w) {
  std::string out;
  for (int i = 1; i <= w.SegmentCount; ++i) {
    const LayoutSegment& s = w.SegmentTable[i];
    if (!out.empty()) out += ' ';
    out += s.Kind;
    if (s.Kind == 'R') out += std::to_string(s.RowKind);
  }
  return out;
}

inline std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += text;
  return out;
}

// The default project's kinds across the depth, single deep with racking first.
inline const std::string kSingleRackingFirst = "1 R1 A" + Repeat(" R2 F R3 A", 5) + " R6 1";

}  // namespace bym::test
