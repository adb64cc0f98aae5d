// Printing a view: the picture takes the size of the printer page, the print output set-up
// confirms scale and placement, the view and its title block are drawn on the page itself (no
// picture of the screen), the document ends and the picture returns to the window's corner. A
// cancelled set-up leaves a drawing on screen and nothing printed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/drawing/printersurface.h"
#include "platform/drawing/recordingsurface.h"
#include "tests/views/drawing/expectedrecord.h"
#include "tests/views/drawing/viewtesting.h"
#include "views/drawing/plottersetup.h"

namespace bym::test {
namespace {

class ConfirmingSetUp : public PlotterSetupApi {
public:
  explicit ConfirmingSetUp(bool cancel) : cancel_(cancel) {}
  void Show() override {
    ++shown;
    Cancelled = cancel_;
    RevisionDescription = "Rev C";
    Xoffset = 300;
    Yoffset = 400;
  }
  static inline int shown = 0;

private:
  bool cancel_;
};

class Printing : public ViewTest, public ::testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    auto printer = std::make_unique<plat::RecordingPrinter>(12240, 15840, 600);
    printer_ = printer.get();
    plat::SetPrinter(std::move(printer));
    ConfirmingSetUp::shown = 0;
    Compute();
    picture_->SetLeft(-700);
    picture_->SetTop(-900);
  }
  void TearDown() override {
    SetPlotterSetupLoader({});
    plat::SetPrinter(nullptr);
    ViewTest::TearDown();
  }
  void Answer(bool cancel) {
    SetPlotterSetupLoader([cancel] { return std::make_unique<ConfirmingSetUp>(cancel); });
  }
  ModelInput Input(bool printit) {
    return {Record(), window_, main_.options,
            {frame_->DrawScale, frame_->OriginX, frame_->OriginY, frame_->DrawHeight, picture_->ScaleWidth(),
             picture_->ScaleHeight()},
            printit, printit ? 600 : 96};
  }

  plat::RecordingPrinter* printer_ = nullptr;
};

TEST_P(Printing, AConfirmedPrintGoesOntoThePageWithItsTitleBlock) {
  const int view = GetParam();
  Answer(false);
  bool printit = true;
  const auto lines = Draw(view, printit);
  EXPECT_TRUE(printit);
  EXPECT_EQ(ConfirmingSetUp::shown, 1);
  EXPECT_FLOAT_EQ(picture_->ScaleWidth(), 12240);
  EXPECT_FLOAT_EQ(frame_->OriginX, 300);
  // The drawing as on screen, without flue shading, then the title block drawn on the page.
  const std::vector<ExpectedLine> drawing = ExpectedView(view, Input(true));
  ASSERT_GT(lines.size(), drawing.size());
  EXPECT_TRUE(RecordMatches(std::vector<ExportRecordLine>(lines.begin(), lines.begin() + long(drawing.size())), drawing));
  EXPECT_EQ(lines[drawing.size()].Kind(), "RR");
  EXPECT_EQ(CountBoxes(lines, 0xE0E0E0), 0);

  // The drawing's own shapes on the page, at the printer's resolution; nothing on the picture.
  EXPECT_TRUE(printer_->OpsOf("Picture").empty()) << "no picture of the screen";
  EXPECT_EQ(printer_->OpsOf("Rectangle").size(), static_cast<size_t>(CountKind(lines, "R")));
  EXPECT_EQ(printer_->OpsOf("Text").size(), static_cast<size_t>(CountKind(lines, "T")));
  EXPECT_EQ(printer_->OpsOf("RoundRect").size(), 1u);
  for (const char* kind : {"Rectangle", "RoundRect", "Line", "Text", "Polygon", "Arc"})
    EXPECT_TRUE(picture_->OpsOf(kind).empty()) << kind << ": the page only";
  bool revision = false;
  for (const auto& text : printer_->OpsOf("Text")) revision = revision || text.text == "Rev. Desc: Rev C";
  EXPECT_TRUE(revision);
  EXPECT_EQ(printer_->EndDocCount(), 1);
  EXPECT_EQ(picture_->Left(), 0);
  EXPECT_EQ(picture_->Top(), 0);
}

TEST_P(Printing, ACancelledPrintIsADrawingOnScreen) {
  const int view = GetParam();
  Answer(true);
  bool printit = true;
  const auto lines = Draw(view, printit);
  EXPECT_FALSE(printit);
  EXPECT_TRUE(RecordMatches(lines, ExpectedDrawing(view, Input(false))));
  if (view == 1 || view == 3) {
    EXPECT_GT(CountBoxes(lines, 0xE0E0E0), 0);
  }
  EXPECT_EQ(picture_->OpsOf("RoundRect").size(), 1u);
  EXPECT_TRUE(printer_->Ops().empty());
  EXPECT_EQ(printer_->EndDocCount(), 0);
  EXPECT_EQ(picture_->Left(), -700) << "a cancelled print does not move the picture";
}

INSTANTIATE_TEST_SUITE_P(Views, Printing, ::testing::Range(1, 5));

// A plan of 200 by 800 m printed on the page at 600 dots per inch: its pallets, 1.1 m apart, lie
// closer than a pixel on the screen but eight of the printer's pixels apart on the page, and the
// page shows each of them: a rectangle for every box of the record.
using PrintingLargeArea = Printing;

TEST_F(PrintingLargeArea, ThePageShowsEachPalletItsPixelsShowApart) {
  Record().Params[ParamIndex::AreaWidth] = 200;
  Record().Params[ParamIndex::AreaDepth] = 800;
  Compute();
  Answer(false);
  bool printit = true;
  const auto lines = Draw(1, printit);
  ASSERT_TRUE(printit);
  const double pitch = (Record().Params[ParamIndex::LoadWidth] + Record().Results[ResultIndex::LoadClearance(1)]) *
                       frame_->DrawScale;
  EXPECT_GT(pitch, 7 * 2.4);
  EXPECT_EQ(printer_->OpsOf("Rectangle").size(), static_cast<size_t>(CountKind(lines, "R")));
  EXPECT_GT(CountKind(lines, "R"), 60000);
}

}  // namespace
}  // namespace bym::test
