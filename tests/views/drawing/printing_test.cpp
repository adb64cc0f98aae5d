// Printing a view: the picture takes the size of the printer page, the print output set-up
// confirms scale and placement, the picture goes onto the page at its top-left corner with the
// title block drawn on the page, the document ends and the picture returns to the window's
// corner. A cancelled set-up leaves a drawing on screen and nothing printed.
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
            printit};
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

  const auto pictures = printer_->OpsOf("Picture");
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].args[0], 0);
  EXPECT_EQ(pictures[0].args[1], 0);
  EXPECT_EQ(printer_->OpsOf("RoundRect").size(), 1u);
  EXPECT_TRUE(picture_->OpsOf("RoundRect").empty()) << "the title block is on the page only";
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

}  // namespace
}  // namespace bym::test
