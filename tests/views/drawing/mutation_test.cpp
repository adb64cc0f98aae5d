// Damaged and absurd project files, made by mutating real ones with a fixed seed: cut short, bytes
// flipped, special numbers in every parameter and field, lists far too long. Each goes through
// the project window's reader; each file it accepts is laid out and drawn in all four views with
// every View option on. Nothing may crash or run away (the test's time limit guards against a
// hang), errors are trapped by the handlers (answered with Ignore), and every accepted file
// gives counts and drawing scales that are not negative. The amount of work is fixed by the
// number of mutants, shared out among test cases that run side by side.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/drawing/drawingstate.h"
#include "core/modulestate.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/runtime/littleendian.h"
#include "project/layoutengine.h"
#include "project/projectfile.h"
#include "records/builtindefaults.h"
#include "tests/support/mutants.h"
#include "tests/support/testsupport.h"
#include "tests/views/drawing/viewtesting.h"
#include "views/drawing/projectview.h"

namespace bym::test {
namespace {

using namespace ParamIndex;
using namespace ResultIndex;


constexpr double kSpecials[] = {std::numeric_limits<double>::quiet_NaN(),
                                HUGE_VAL,
                                -HUGE_VAL,
                                0,
                                -1,
                                -1e-9,
                                1e-9,
                                1e-6,
                                0.001,
                                1e39,
                                -1e39,
                                DBL_MAX,
                                DBL_MIN,
                                9999.99,
                                10000,
                                32767.5,
                                2147483648.0,
                                1e30};

// The mutants are shared out among this many test cases, which run side by side.
constexpr int kShares = 4;

class MutationTest : public ViewTest, public ::testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    plat::SetBoxBackend(&boxes_);
    path_ = MakeTempFolder("mutants") + "/mutant.bym";
  }
  void TearDown() override {
    plat::SetBoxBackend(&Dialogs());
    ViewTest::TearDown();
  }

  // The bytes of a project as the program saves it, after a layout of it.
  std::string Saved(ProjectRecord record) {
    ProjectRecords[1] = record;
    window_.ResetCustomLists();
    Recalculate(ProjectRecords[1], window_, true);
    return PackProjectFile(ProjectRecords[1], window_.AisleWidths, window_.FlueWidths, window_.RowDeleted);
  }

  // The projects mutated: the defaults, a metric double-deep rail-guided one with rows deleted,
  // and a rotated wire-guided one with custom aisle and flue widths.
  std::vector<std::string> Unmutated() {
    std::vector<std::string> files;
    ProjectRecord base = ProjectRecords[1];
    files.push_back(Saved(base));

    ProjectRecord deep = base;
    deep.Metric = -1;
    deep.DoubleDeep = -1;
    deep.GuidanceType = 1;
    std::string bytes = Saved(deep);
    for (int k = 0; k < 3; ++k) bytes += std::string("R") + std::string("\x00\x00\x80\xbf", 4);  // rows 1-3 deleted
    files.push_back(bytes);

    ProjectRecord wire = base;
    wire.GuidanceType = 2;
    wire.Params[AreaRotated] = 1;
    wire.Params[FirstBeamHeight] = 0.5;
    files.push_back(Saved(wire) + std::string("A\x00\x00\x80\x40", 5) + std::string("F\x00\x00\x00\x3f", 5));
    return files;
  }

  // Loads, lays out and draws one mutant; false when the reader refused it.
  bool Run(const std::string& bytes, const std::string& what) {
    WriteFile(path_, bytes);
    ProjectRecord record;
    ProjectWindowState loaded;
    loaded.FileName = path_;
    std::string caption;
    if (!LoadFile(record, loaded, caption)) return false;
    ProjectRecords[1] = record;
    loaded.MDINumber = 1;
    window_ = loaded;
    ActiveMetric = record.Metric != 0;
    Recalculate(ProjectRecords[1], window_, true);
    const ProjectRecord& r = ProjectRecords[1];
    for (int index : {RackRows, DeletedRows, TotalAisles, FloorPositions, LoadsPerRow, LoadsHigh, TotalPositions,
                      FramesPerRow, TotalFrames, RunsPerRow, TotalLagBolts, TotalPostProtectors, TotalWireDecks,
                      TotalSafetyBars, TotalRowSpacers, BayCounts(0), BayCounts(1), BayCounts(2), BayCounts(3),
                      TotalBeams(1), TotalBeams(2), TotalBeams(3), LoadsPerBeam(1), LoadsPerBeam(2), LoadsPerBeam(3)}) {
      EXPECT_GE(r.Results[index], 0) << what << ": result " << index;
    }
    EXPECT_GE(window_.SegmentCount, 0) << what;
    for (int view = 1; view <= 4; ++view) {
      bool printit = false;
      ProjectView target{ProjectRecords[1], window_, *frame_, ViewOptions()};
      DrawProjectView(target, view, printit);
      EXPECT_GE(frame_->DrawScale, 0) << what << ": view " << view;
    }
    return true;
  }

  IgnoringBoxes boxes_;
  std::string path_;
};

void PutF64(std::string& b, size_t at, double v) { plat::le::PutF64(reinterpret_cast<uint8_t*>(b.data() + at), v); }
void PutI16(std::string& b, size_t at, int16_t v) { plat::le::PutI16(reinterpret_cast<uint8_t*>(b.data() + at), v); }
void PutF32(std::string& b, size_t at, float v) { plat::le::PutF32(reinterpret_cast<uint8_t*>(b.data() + at), v); }

TEST_P(MutationTest, DamagedFilesNeitherCrashNorHangAndGiveNoNegativeCounts) {
  const int share = GetParam();
  Mutants damage(19023);
  const auto below = [&](size_t n) { return damage.Below(n); };
  int mutants = 0;
  int run = 0;
  int accepted = 0;
  // Every mutant is made, so the seed gives the same ones whichever share runs.
  const auto mutant = [&](const std::string& bytes, const std::string& what) {
    if (mutants++ % kShares != share) return;
    ++run;
    accepted += Run(bytes, what);
  };
  for (const std::string& unmutated : Unmutated()) {
    ASSERT_TRUE(Run(unmutated, "the unmutated file")) << "an unmutated file must load";
    // Special numbers in every parameter: two of them each, chosen by the seed.
    for (int k = 0; k <= 100; ++k) {
      for (int n = 0; n < 2; ++n) {
        std::string b = unmutated;
        const double v = kSpecials[below(std::size(kSpecials))];
        PutF64(b, PackedRecord::Params + 8 * k, v);
        mutant(b, "parameter " + std::to_string(k) + " = " + std::to_string(v));
      }
    }
    // The 16-bit fields and the font sizes.
    for (size_t at : {PackedRecord::Metric, PackedRecord::DoubleDeep, PackedRecord::LogoPosition, PackedRecord::GuidanceType,
                      PackedRecord::SaveCount}) {
      for (int16_t v : {int16_t{-32768}, int16_t{-2}, int16_t{1}, int16_t{3}, int16_t{32767}}) {
        std::string b = unmutated;
        PutI16(b, at, v);
        mutant(b, "field at " + std::to_string(at) + " = " + std::to_string(v));
      }
    }
    for (size_t at : {PackedRecord::TitleFontSize, PackedRecord::DimensionFontSize}) {
      for (float v : {-8.0f, 0.0f, 1e-30f, 300.0f, 1638.0f, 5000.0f, FLT_MAX}) {
        std::string b = unmutated;
        PutF32(b, at, v);
        mutant(b, "font size at " + std::to_string(at) + " = " + std::to_string(v));
      }
    }
    // Cut short anywhere.
    for (int n = 0; n < 40; ++n) {
      size_t cut;
      const std::string b = damage.Cut(unmutated, cut);
      mutant(b, "cut at " + std::to_string(cut));
    }
    // One to eight bytes flipped.
    for (int n = 0; n < 150; ++n) {
      mutant(damage.Flipped(unmutated), "bytes flipped, mutant " + std::to_string(n));
    }
    // Lists far longer than the layout's, up to the longest a file may hold.
    for (size_t entries : {1000u, 32767u}) {
      std::string b = unmutated;
      for (size_t e = 0; e < entries; ++e) b += std::string("A\x00\x00\x00\x00", 5) + std::string("R\x00\x00\x80\xbf", 5);
      mutant(b, "lists of " + std::to_string(entries));
    }
  }
  EXPECT_GT(mutants, 1200);
  EXPECT_GE(run, mutants / kShares);
  // Most special numbers lie outside the ranges; many flips do not.
  EXPECT_GT(accepted, run / 5);
  EXPECT_LT(accepted, run);
}

INSTANTIATE_TEST_SUITE_P(Share, MutationTest, ::testing::Range(0, kShares));

}  // namespace
}  // namespace bym::test
