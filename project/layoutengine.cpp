#include "project/layoutengine.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/errorhandler.h"
#include "platform/runtime/checkedint.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/units.h"
#include "project/columnlines.h"
#include "records/rackruns.h"

namespace bym {
namespace {

using namespace ParamIndex;
using namespace ResultIndex;
using plat::CSng;
using plat::Int16;
using plat::Int32;

using plat::kMetresPerInch;
// A quarter circle of 42 in radius: the rail entry at each end of a run.
const float kQuarterArc = static_cast<float>(3.1415929 * 42 * 2 * kMetresPerInch / 4);

// Parameters that would make the layout meaningless or its loops endless are refused with a
// clear message through the standard handler.
[[noreturn]] void Refuse(const std::string& why) { plat::Raise(plat::errInvalidCall, why); }

// A quotient truncated toward zero into a 16-bit count, as the counts of stored projects were made.
int16_t FixInt16(double value) { return plat::CInt(plat::Fix(value)); }

int16_t Add16(int16_t a, int16_t b) { return (Int16(a) + Int16(b)).value(); }

// The near faces of the column lines in one direction of the grid up to (not including) `limit`.
// Every row and run looks at the same walk, so it is made once per computation.
std::vector<float> ColumnLines(float first, double spacing, double limit) {
  ColumnLineWalk walk = WalkColumnLines(first, spacing, limit);
  if (!walk.complete) Refuse("The building column grid has too many columns.");
  return std::move(walk.lines);
}

class LayoutComputation {
public:
  LayoutComputation(ProjectRecord& record, ProjectWindowState& window, bool displayBuildingColumns,
                    const RecalculateCallbacks& callbacks)
      : rec_(record), win_(window), columns_(displayBuildingColumns), callbacks_(callbacks),
        handler_(kRecalculateLocation) {}

  LayoutWorkingValues Run();

private:
  double Par(int index) const { return rec_.Params[index]; }
  double& Res(int index) { return rec_.Results[index]; }
  bool Step(const std::function<void()>& body) { return handler_.Step(body); }

  void LoadsAndClearances();
  void RunsAndBays();
  void ExtraBays();
  void LoadLevels();
  void DepthSetUp();
  void LostPerColumnLine();
  void Segments();
  void Guidance();
  void RowFittings();
  void Totals();
  void Areas();

  // The depth phase.
  bool LayoutStep();
  bool SingleDeepRacking();
  bool DoubleDeepRacking();
  bool SingleDeepRow();
  bool DoubleDeepRow();
  bool Fits(double end) const { return CSng(end) <= v_.depthLimit; }
  float LastEnd() const { return Segment(win_.SegmentCount).End; }
  const LayoutSegment& Segment(int index) const;
  LayoutSegment& AddSegment(char kind, int16_t index);
  void AddAisle(int16_t& number, float defaultWidth, float& nextWidth);
  void AddFlue(int16_t& number, float defaultWidth, float& nextWidth, char kind = 'F');
  void AddHalfFlue(int16_t& number, float defaultWidth, float& nextWidth) { AddFlue(number, defaultWidth, nextWidth, '1'); }
  void AddDoubleDeepFlue(int16_t& number, float width);
  void AddRackRow(int16_t& number, int16_t kind, int16_t flag);
  void AddFlueFirstOrNot(int16_t& code);
  bool Deleted(int16_t row) const { return win_.IsRowDeleted(row); }
  bool CrossedByColumnLine(const LayoutSegment& row) const;

  ProjectRecord& rec_;
  ProjectWindowState& win_;
  const bool columns_;
  const RecalculateCallbacks& callbacks_;
  StandardHandler handler_;
  LayoutWorkingValues v_;

  // Depth phase values: row depth, default flue, double-deep flue and aisle widths, the widths
  // of the flue and aisle that would come next, and the state of the pattern.
  float FD_ = 0, FF_ = 0, DDF_ = 0, AW_ = 0;
  float nextFlueWidth_ = 0, nextAisleWidth_ = 0;
  int state_ = 0;  // 1 a group beginning with a flue comes next, 2 a row after an aisle
  bool halfFlueFirst_ = false;
  // Column lines across the depth (near face y and far face y2 of each), walked once.
  std::vector<float> columnY_, columnY2_;
};

const LayoutSegment& LayoutComputation::Segment(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= win_.SegmentTable.size()) plat::Raise(plat::errSubscriptOutOfRange);
  return win_.SegmentTable[index];
}

LayoutWorkingValues LayoutComputation::Run() {
  Step([&] {
    win_.SegmentTable.assign(101, LayoutSegment{});
    win_.SegmentCount = 0;
  });
  Step([&] {
    if (win_.ClearCustomValues) {
      win_.ResetCustomLists();
      win_.ClearCustomValues = false;
    }
  });
  Step([&] {
    for (int i = 1; i <= 100; ++i) rec_.Results[i] = 0;
  });
  Step([&] { v_.depthLimit = CSng(Par(AreaDepth) + 0.0001); });
  Step([&] {
    const int r = rec_.Orientation();
    (void)FirstCrossAisle(r);  // refuses an orientation other than 0 and 1
    v_.r = r;
  });
  LoadsAndClearances();
  RunsAndBays();
  ExtraBays();
  LoadLevels();
  DepthSetUp();
  LostPerColumnLine();
  Segments();
  Guidance();
  RowFittings();
  Totals();
  Areas();
  Step([&] {
    if (callbacks_.PostStatusBar) callbacks_.PostStatusBar();
  });
  win_.RecalculateRequired = kResultsCurrent;
  return v_;
}

// Loads side by side on each beam type, spread with equal gaps between them and at both ends.
void LayoutComputation::LoadsAndClearances() {
  for (int t = 1; t <= 3; ++t) {
    Step([&] {
      v_.L[t] = FixInt16(plat::Divide(Par(BeamLength(t)), Par(LoadWidth)));
      Res(LoadsPerBeam(t)) = v_.L[t];
    });
    Step([&] {
      v_.C[t] = CSng(plat::Divide(Par(BeamLength(t)) - v_.L[t] * Par(LoadWidth), Add16(v_.L[t], 1)));
      Res(LoadClearance(t)) = v_.C[t];
    });
  }
}

// Runs between the cross aisles, bays of beam type 1 in each run, and what is left over.
void LayoutComputation::RunsAndBays() {
  const int r = v_.r;
  Step([&] {
    v_.runs = 1;  // what an ignored overflow of the count leaves
    v_.runs = RunCount(Par(CrossAisleCount(r)), Par(CrossAisleWidth(r)));
    Res(RunsPerRow) = v_.runs;
  });
  Step([&] {
    if (!(Par(FrameWidth) > 0)) Refuse("The frame width must be greater than 0.");
  });
  Step([&] {
    v_.rackedWidth = CSng(Par(AreaWidth) - Par(FirstCrossAisle(r)) - Par(LastCrossAisle(r)));
    // The intermediate cross aisles come off also when their width of 0 left a single run.
    v_.rackedWidth = CSng(v_.rackedWidth - Par(CrossAisleCount(r)) * Par(CrossAisleWidth(r)));
  });
  Step([&] { v_.runWidth = CSng(plat::Divide(v_.rackedWidth, v_.runs)); });
  Step([&] { v_.bayPitch = CSng(Par(BeamLength(1)) + Par(FrameWidth)); });
  Step([&] {
    int16_t bays = FixInt16(plat::Divide(v_.runWidth - Par(FrameWidth), v_.bayPitch));
    if (bays == 0) bays = 1;  // every run has at least one bay
    if (bays < 0) {
      // The cross aisles leave less than nothing for the runs: no bays rather than a
      // negative number of them.
      v_.B0 = 0;
      Refuse("The area is too narrow for its cross aisles.");
    }
    v_.B0 = bays;
  });
  Step([&] { v_.P = (Int16(v_.B0) * Int16(v_.runs) * Int16(v_.L[1])).value(); });
  Step([&] { v_.N = (Int16(v_.B0) * Int16(v_.runs) + Int16(v_.runs)).value(); });
  Step([&] { v_.leftover = CSng(v_.rackedWidth - (v_.B0 * static_cast<double>(v_.bayPitch) + Par(FrameWidth)) * v_.runs); });
}

// The width left after the runs is filled greedily, beam type 1 first; each extra bay takes its
// beam length and one frame.
void LayoutComputation::ExtraBays() {
  v_.P0 = v_.P;
  v_.N0 = v_.N;
  v_.leftoverBeforeExtraBays = v_.leftover;
  Step([&] {
    v_.B = {};
    v_.P = v_.P0;
    v_.N = v_.N0;
    v_.leftover = v_.leftoverBeforeExtraBays;
    int t = 1;
    while (t < 4) {
      const double length = Par(BeamLength(t));
      if (length > 0 && CSng(length + Par(FrameWidth)) <= v_.leftover) {
        v_.B[t] = Add16(v_.B[t], 1);  // a 16-bit count, so the loop ends also for a bay of no width
        v_.leftover = CSng(v_.leftover - (length + Par(FrameWidth)));
        v_.P = (Int32(v_.P) + Int32(v_.L[t])).value();
        v_.N = (Int32(v_.N) + Int32(1)).value();
      } else {
        ++t;
      }
    }
  });
  Step([&] {
    if (v_.leftover > 0) Res(UnusedWidth) = v_.leftover;
  });
  Step([&] {
    Res(BayCounts(0)) = v_.B0;
    for (int t = 1; t <= 3; ++t) Res(BayCounts(t)) = v_.B[t];
  });
}

// Load levels under the clear height and the frames, then beams per row and run lengths.
void LayoutComputation::LoadLevels() {
  Step([&] {
    auto level = [&](int k) { return Par(LevelLoadHeight(k)); };
    Res(LoadsHigh) = v_.n = 0;
    v_.levelBase = {};
    v_.h = CSng(Par(FirstBeamHeight));
    for (;;) {
      const int n = static_cast<int>(v_.n);
      if (v_.h + level(n + 1) + Par(LiftOff) > Par(AreaHeight)) break;
      Res(LoadsHigh) = v_.n = n + 1;
      v_.levelBase[n + 1] = v_.h;
      v_.h = CSng(v_.h + level(n + 1) + Par(LiftOff));  // top of this level's load with its lift-off
      if (n + 1 == 20) break;
      if (v_.h + Par(BeamHeight) + level(n + 2) + Par(LiftOff) > Par(AreaHeight)) break;
      if (v_.h + Par(BeamHeight) > Par(FrameHeight)) break;  // the next beam would rise above the frames
      v_.h = CSng(v_.h + Par(BeamHeight));
    }
  });
  Step([&] { Res(UnusedHeight) = Par(AreaHeight) - v_.h; });
  Step([&] {
    // Loads on the floor need no beam. With no level at all that would be -1 beam levels and
    // negative beam counts; there are simply none.
    v_.beamLevels = Par(FirstBeamHeight) > 0 ? v_.n : v_.n - 1;
    if (v_.beamLevels < 0) v_.beamLevels = 0;
  });
  Step([&] {
    v_.BPR = {};
    v_.BPR[1] = plat::CLng((Int16(v_.B0) * Int16(v_.runs) * Int16(2)).value() * v_.beamLevels);
    for (int t = 1; t <= 3; ++t) v_.BPR[t] = plat::CLng(v_.BPR[t] + (Int16(v_.B[t]) * Int16(2)).value() * v_.beamLevels);
  });
  Step([&] {
    v_.R = {};
    v_.R[0] = CSng(v_.B0 * Par(BeamLength(1)) + Add16(v_.B0, 1) * Par(FrameWidth));
    for (int t = 1; t <= 3; ++t) v_.R[t] = CSng(v_.B[t] * Par(BeamLength(t)) + Add16(v_.B[t], 1) * Par(FrameWidth));
  });
}

void LayoutComputation::DepthSetUp() {
  Step([&] { FD_ = CSng(Par(FrameDepth)); });
  Step([&] { FF_ = CSng(Par(FrameFlue)); });
  Step([&] { DDF_ = CSng(Par(DoubleDeepFlue)); });
  Step([&] { AW_ = CSng(Par(AisleWidth)); });
  Step([&] {
    win_.SegmentCount = 0;
    win_.SegmentTable.at(0) = LayoutSegment{};
  });
  Step([&] {
    win_.SegmentCount = 0;
    v_.aisleNumber = 0;
    // The first fit tests see a custom width of the first flue or aisle as every later test
    // sees the custom width of its flue or aisle; the default widths there would let a widened
    // first flue or aisle push the layout beyond the area depth.
    const auto& aisles = win_.AisleWidths;
    const auto& flues = win_.FlueWidths;
    const bool customAisle = aisles.size() > 1 && aisles[1] >= 0;
    const bool customFlue = flues.size() > 1 && flues[1] >= 0;
    nextAisleWidth_ = customAisle ? aisles[1] : AW_;
    if (Par(FirstSegment(v_.r)) == 2) {  // racking first
      state_ = 1;
      halfFlueFirst_ = true;
      nextFlueWidth_ = customFlue ? flues[1] : FF_ / 2;
    } else {
      state_ = 2;
      halfFlueFirst_ = false;
      AddAisle(v_.aisleNumber, AW_, nextAisleWidth_);  // no fit test: the first aisle is always placed
      nextFlueWidth_ = customFlue ? flues[1] : FF_;
    }
  });
}

// Positions one rack row loses when a line of building columns across the width crosses it:
// one position of every level for each column whose near face lies inside a run.
void LayoutComputation::LostPerColumnLine() {
  Step([&] {
    v_.lostPerLine = 0;
    if (!columns_) return;
    if (!(Par(ColumnSpacingX) > 0)) Refuse("The column spacing along the width must be greater than 0.");
    const std::vector<float> faces =
        ColumnLines(CSng(Par(FirstColumnX) - Par(ColumnSizeX) / 2), Par(ColumnSpacingX), Par(AreaWidth));
    int16_t lost = 0;
    float runStart = CSng(Par(FirstCrossAisle(v_.r)));
    for (int run = 1; run <= v_.runs; ++run) {
      const float runEnd = CSng(runStart + v_.R[0]);
      // The faces were walked upwards, so those strictly inside the run are one stretch.
      const auto first = std::upper_bound(faces.begin(), faces.end(), runStart);
      const auto last = std::lower_bound(first, faces.end(), runEnd);
      lost = plat::CInt(lost + static_cast<double>(last - first) * v_.n);
      runStart = CSng(runEnd + Par(CrossAisleWidth(v_.r)));
    }
    v_.lostPerLine = lost;
  });
  Step([&] {
    columnY_.clear();
    columnY2_.clear();
    if (!columns_) return;
    if (!(Par(ColumnSpacingY) > 0)) Refuse("The column spacing across the depth must be greater than 0.");
    std::vector<float> y = ColumnLines(CSng(Par(FirstColumnY) - Par(ColumnSizeY) / 2), Par(ColumnSpacingY), v_.depthLimit);
    std::vector<float> y2;
    y2.reserve(y.size());
    for (float near : y) y2.push_back(CSng(near + Par(ColumnSizeY)));
    columnY_ = std::move(y);
    columnY2_ = std::move(y2);
  });
}

// A row loses positions to the first column line whose columns overlap it. The lines are
// walked upwards, so their near and far faces both rise: the lines whose far face lies beyond
// the row's start are a tail of the walk, and the first of them decides.
bool LayoutComputation::CrossedByColumnLine(const LayoutSegment& row) const {
  const auto beyondStart = std::upper_bound(columnY2_.begin(), columnY2_.end(), row.Start);
  if (beyondStart == columnY2_.end()) return false;
  return row.End > columnY_[beyondStart - columnY2_.begin()];
}

void LayoutComputation::Segments() {
  const bool depthOk = Step([&] {
    if (!(FD_ > 0)) Refuse("The frame depth must be greater than 0.");
  });
  // Retry runs the whole depth phase again from the set-up, so nothing is built twice.
  const int16_t count = win_.SegmentCount;
  const int16_t aisles = v_.aisleNumber;
  const float nextFlue = nextFlueWidth_, nextAisle = nextAisleWidth_;
  const int state = state_;
  const bool halfFlueFirst = halfFlueFirst_;
  if (depthOk) {
    Step([&] {
      win_.SegmentCount = count;
      v_.aisleNumber = aisles;
      v_.flueNumber = v_.rowNumber = v_.doubleDeepFlueNumber = 0;
      nextFlueWidth_ = nextFlue;
      nextAisleWidth_ = nextAisle;
      state_ = state;
      halfFlueFirst_ = halfFlueFirst;
      Res(FloorPositions) = Res(TotalPositions) = Res(PositionsLostToColumns) = 0;
      // Every step places at least one segment, and the 16-bit segment count bounds them.
      while (Segment(win_.SegmentCount).Start < v_.depthLimit && LayoutStep()) {
      }
    });
  }
  Step([&] { Res(UnusedDepth) = static_cast<double>(v_.depthLimit) - LastEnd(); });
  Step([&] { Res(TotalAisles) = v_.aisleNumber; });
}

bool LayoutComputation::LayoutStep() {
  const bool doubleDeep = rec_.DoubleDeep != 0;
  if (state_ == 1) return doubleDeep ? DoubleDeepRacking() : SingleDeepRacking();
  if (state_ == 2) return doubleDeep ? DoubleDeepRow() : SingleDeepRow();
  return false;  // the set-up failed: nothing to lay out
}

void LayoutComputation::AddFlueFirstOrNot(int16_t& code) {
  if (halfFlueFirst_) {
    AddHalfFlue(v_.flueNumber, FF_, nextFlueWidth_);
    halfFlueFirst_ = false;
    code = 1;
  } else {
    AddFlue(v_.flueNumber, FF_, nextFlueWidth_);
    code = 3;
  }
}

// State 1, single deep: a flue, a row facing the aisle behind it, and that aisle; or, when
// they do not fit, the closing half flue.
bool LayoutComputation::SingleDeepRacking() {
  if (v_.rowNumber > 11 && callbacks_.ProcessEvents) callbacks_.ProcessEvents();
  const double end = LastEnd();
  if (!Fits(end + nextFlueWidth_ + FD_ + nextAisleWidth_)) {
    AddHalfFlue(v_.flueNumber, FF_, nextFlueWidth_);
    return false;
  }
  int16_t code = 0;
  AddFlueFirstOrNot(code);
  AddRackRow(v_.rowNumber, code, 0);
  AddAisle(v_.aisleNumber, AW_, nextAisleWidth_);
  state_ = 2;
  return true;
}

// State 1, double deep: a flue, a back row, a double-deep flue, a front row and the aisle; or
// a flue, one row and the aisle; or the end.
bool LayoutComputation::DoubleDeepRacking() {
  const double end = LastEnd();
  if (Fits(end + nextFlueWidth_ + FD_ + DDF_ + FD_ + nextAisleWidth_)) {
    int16_t unused = 0;
    AddFlueFirstOrNot(unused);
    AddRackRow(v_.rowNumber, 4, 0);
    AddDoubleDeepFlue(v_.doubleDeepFlueNumber, DDF_);
    AddRackRow(v_.rowNumber, 3, 0);
    AddAisle(v_.aisleNumber, AW_, nextAisleWidth_);
    state_ = 2;
    return true;
  }
  if (!Fits(end + nextFlueWidth_ + FD_ + nextAisleWidth_)) return false;
  int16_t code = 0;
  AddFlueFirstOrNot(code);
  AddRackRow(v_.rowNumber, code, 0);
  AddAisle(v_.aisleNumber, AW_, nextAisleWidth_);
  state_ = 2;
  return true;
}

// State 2, single deep: the row after an aisle, keeping room for the closing half flue.
bool LayoutComputation::SingleDeepRow() {
  const double end = LastEnd();
  if (!Fits(end + FD_ + nextFlueWidth_ / 2)) return false;
  const int16_t code = Fits(end + FD_ + nextFlueWidth_ + FD_ + nextAisleWidth_) ? 2 : 6;
  AddRackRow(v_.rowNumber, code, -1);
  state_ = 1;
  return true;
}

// State 2, double deep: a front row, a double-deep flue and a back row; or a last row.
bool LayoutComputation::DoubleDeepRow() {
  const double end = LastEnd();
  if (Fits(end + FD_ + DDF_ + FD_ + nextFlueWidth_ / 2)) {
    AddRackRow(v_.rowNumber, 2, -1);
    AddDoubleDeepFlue(v_.doubleDeepFlueNumber, DDF_);
    AddRackRow(v_.rowNumber, 5, -1);
    state_ = 1;
    return true;
  }
  if (!Fits(end + FD_ + nextFlueWidth_ / 2)) return false;
  AddRackRow(v_.rowNumber, 6, -1);
  state_ = 1;
  return true;
}

LayoutSegment& LayoutComputation::AddSegment(char kind, int16_t index) {
  const int16_t count = Add16(win_.SegmentCount, 1);
  const float start = Segment(count - 1).End;
  win_.SegmentCount = count;
  if (static_cast<size_t>(count) >= win_.SegmentTable.size()) win_.SegmentTable.resize(count + 101);
  LayoutSegment& segment = win_.SegmentTable[count];
  segment = LayoutSegment{};
  segment.Kind = kind;
  segment.Index = index;
  segment.Start = segment.End = start;
  return segment;
}

// Aisles, flues and half flues take the user's width when it is 0 or more, else the default
// (half of it for a half flue); the width of the next one of their kind goes to the fit tests.
void LayoutComputation::AddAisle(int16_t& number, float defaultWidth, float& nextWidth) {
  number = Add16(number, 1);
  auto& widths = win_.AisleWidths;
  if (static_cast<size_t>(number) >= widths.size()) widths.resize(number + 1, -1.0f);
  const float width = widths[number] >= 0 ? widths[number] : defaultWidth;
  LayoutSegment& aisle = AddSegment('A', number);
  aisle.End = CSng(aisle.Start + static_cast<double>(width));
  nextWidth = static_cast<size_t>(number) + 1 < widths.size() && widths[number + 1] >= 0 ? widths[number + 1] : defaultWidth;
}

void LayoutComputation::AddFlue(int16_t& number, float defaultWidth, float& nextWidth, char kind) {
  number = Add16(number, 1);
  auto& widths = win_.FlueWidths;
  if (static_cast<size_t>(number) >= widths.size()) widths.resize(number + 1, -1.0f);
  const float fallback = kind == '1' ? defaultWidth / 2 : defaultWidth;
  const float width = widths[number] >= 0 ? widths[number] : fallback;
  LayoutSegment& flue = AddSegment(kind, number);
  flue.End = CSng(flue.Start + static_cast<double>(width));
  nextWidth = static_cast<size_t>(number) + 1 < widths.size() && widths[number + 1] >= 0 ? widths[number + 1] : defaultWidth;
}

void LayoutComputation::AddDoubleDeepFlue(int16_t& number, float width) {
  number = Add16(number, 1);
  LayoutSegment& flue = AddSegment('D', number);
  flue.End = CSng(flue.Start + static_cast<double>(width));
}

// A deleted row keeps its number and its place in the pattern but takes no depth and counts
// nothing.
void LayoutComputation::AddRackRow(int16_t& number, int16_t kind, int16_t flag) {
  number = Add16(number, 1);
  if (static_cast<size_t>(number) >= win_.RowDeleted.size()) win_.RowDeleted.resize(number + 1, false);
  LayoutSegment& row = AddSegment('R', number);
  row.RowFlag = flag;
  row.RowKind = kind;
  if (win_.RowDeleted[number]) return;
  row.End = CSng(row.Start + static_cast<double>(FD_));
  // Loads on the floor are the first level's; when no level fits there are none, and counting
  // them anyway would leave fewer wire decks and safety bars than none.
  if (Par(FirstBeamHeight) == 0 && v_.n > 0) Res(FloorPositions) += v_.P;
  Res(TotalPositions) += v_.P * v_.n;
  // A row loses positions to one column line at most.
  if (columns_ && CrossedByColumnLine(row)) Res(PositionsLostToColumns) += v_.lostPerLine;
}

// Rails along the rows that face an aisle and across the flues, or a guide wire down the
// aisles.
void LayoutComputation::Guidance() {
  Step([&] {
    double& length = Res(GuidanceLength);
    double& bolts = Res(RailLagBolts);
    length = bolts = 0;
    const Int16 runs = v_.runs;
    if (rec_.GuidanceType == 1) {
      for (int i = 1; i <= win_.SegmentCount; ++i) {
        const LayoutSegment& s = Segment(i);
        const double width = static_cast<double>(s.End) - s.Start;
        if (s.Kind == 'F' || s.Kind == '1' || s.Kind == 'D') {
          if (s.End != s.Start) {
            length += width * runs.value() * 2;
            bolts += (runs * Int16(4)).value();
          }
        } else if (s.Kind == 'R' && !Deleted(s.Index)) {
          if (s.RowKind == 4 || s.RowKind == 5) {
            length += width * runs.value() * 2;
            bolts += (runs * Int16(8)).value();
          } else if (s.RowKind >= 1 && s.RowKind <= 6) {
            for (int run = 1; run <= runs.value(); ++run) {
              length += v_.R[0];
              bolts += 10;
              if (CSng(48 * kMetresPerInch) < v_.R[0])
                bolts += plat::Int((v_.R[0] - 48 * kMetresPerInch) / (24 * kMetresPerInch));
            }
            const float extra = CSng(static_cast<double>(v_.R[1]) + v_.R[2] + v_.R[3]);
            if (extra > 0) bolts += plat::Int(extra / (24 * kMetresPerInch));
            length += static_cast<double>(kQuarterArc) * runs.value() * 2;
            bolts += (runs * Int16(2) * Int16(12)).value();
          }
        }
      }
    } else if (rec_.GuidanceType == 2) {
      for (int i = 1; i <= win_.SegmentCount; ++i) {
        const LayoutSegment& s = Segment(i);
        if (s.Kind == 'A' && s.End != s.Start) length += Par(AreaWidth);
      }
      if (v_.aisleNumber % 2 != 0) length += Par(AreaWidth);
      length += Par(AreaDepth);
      length += 480 * kMetresPerInch;
    }
  });
}

}  // namespace

int16_t SpacersPerFlue(double frameHeight) {
  int16_t s = plat::CInt(plat::Int((frameHeight - 48 * kMetresPerInch) / (96 * kMetresPerInch)) + 1);
  return s < 1 ? 1 : s;  // a flue carries one spacer at least
}

double RowSpacers(int16_t rowKind, int16_t spacersPerFlue, int32_t framesPerRow) {
  const Int32 s = Int16(spacersPerFlue);
  const Int32 N = framesPerRow;
  if (rowKind == 3) return (s * N).value();
  if (rowKind == 4) return (s * N).value() / 2.0;
  return 0;
}

namespace {

// Lag bolts, post protectors and row spacers by the place of each row in the pattern.
void LayoutComputation::RowFittings() {
  Step([&] {
    v_.spacersPerFlue = 0;
    v_.spacersPerFlue = SpacersPerFlue(Par(FrameHeight));
  });
  Step([&] {
    double& lagBolts = Res(TotalLagBolts);
    double& protectors = Res(TotalPostProtectors);
    double& spacers = Res(TotalRowSpacers);
    lagBolts = protectors = spacers = 0;
    const Int32 N = v_.N;
    const Int16 runs = v_.runs;
    for (int i = 1; i <= win_.SegmentCount; ++i) {
      const LayoutSegment& row = Segment(i);
      if (row.Kind != 'R' || Deleted(row.Index)) continue;
      switch (row.RowKind) {
        case 1:
        case 6:
          lagBolts += (Int32(4) * N).value();
          protectors += N.value();
          break;
        case 2:
          lagBolts += (Int32(2) * N).value();
          protectors += (Int16(2) * runs).value();
          break;
        case 3:
          lagBolts += (Int32(2) * N).value();
          protectors += (Int16(2) * runs).value();
          spacers += RowSpacers(row.RowKind, v_.spacersPerFlue, N.value());
          break;
        case 4:
          lagBolts += (Int32(2) * N).value();
          spacers += RowSpacers(row.RowKind, v_.spacersPerFlue, N.value());
          break;
        case 5:
          lagBolts += (Int32(2) * N).value();
          break;
        default:
          break;
      }
    }
  });
}

void LayoutComputation::Totals() {
  Step([&] {
    double deleted = 0;
    for (int row = 1; row <= v_.rowNumber; ++row)
      if (Deleted(static_cast<int16_t>(row))) deleted += 1;
    Res(DeletedRows) = deleted;
  });
  const auto rowsStanding = [&] { return v_.rowNumber - Res(DeletedRows); };
  Step([&] {
    for (int t = 1; t <= 3; ++t) {
      Res(BeamsPerRow(t)) = v_.BPR[t];
      Res(TotalBeams(t)) = rowsStanding() * v_.BPR[t];
    }
  });
  Step([&] {
    // Every position on a beam has one wire mesh deck and two safety bars.
    Res(TotalSafetyBars) = (Res(TotalPositions) - Res(FloorPositions)) * 2;
    Res(TotalWireDecks) = Res(TotalPositions) - Res(FloorPositions);
  });
  Step([&] {
    Res(FramesPerRow) = v_.N;
    Res(TotalFrames) = rowsStanding() * v_.N;
  });
  Step([&] {
    Res(LoadsPerRow) = v_.P * v_.n;
    Res(RackRows) = v_.rowNumber;
  });
}

void LayoutComputation::Areas() {
  Step([&] {
    double& area = Res(AisleArea);
    area = 0;
    for (int i = 1; i <= win_.SegmentCount; ++i) {
      const LayoutSegment& s = Segment(i);
      if (s.Kind != 'A') continue;
      const double width = static_cast<double>(s.End) - s.Start;
      for (int run = 1; run <= v_.runs; ++run) area += width * v_.R[0];
      for (int t = 1; t <= 3; ++t) area += width * v_.R[t];
    }
  });
  Step([&] {
    const int r = v_.r;
    Res(CrossAisleArea) = (Par(FirstCrossAisle(r)) + Par(LastCrossAisle(r)) + Par(CrossAisleWidth(r)) * Par(CrossAisleCount(r))) *
                          Par(AreaDepth);
  });
  Step([&] { Res(StorageArea) = Par(AreaDepth) * Par(AreaWidth) - Res(CrossAisleArea) - Res(AisleArea); });
}

}  // namespace

LayoutWorkingValues Recalculate(ProjectRecord& record, ProjectWindowState& window, bool displayBuildingColumns,
                                const RecalculateCallbacks& callbacks) {
  return LayoutComputation(record, window, displayBuildingColumns, callbacks).Run();
}

}  // namespace bym
