// The project window draws its views: each redraw runs the view it shows into its picture, and
// the export record of an export redraw starts with that view's scale and size.
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

#include "core/drawing/drawingstate.h"
#include "core/modulestate.h"
#include "records/builtindefaults.h"
#include "tests/support/testsupport.h"
#include "tests/views/drawing/viewtesting.h"
#include "views/frmproject.h"

namespace bym::test {
namespace {

class ProjectWindowViews : public ::testing::Test {
protected:
  void SetUp() override {
    ProjectRecords.assign(2, ProjectRecord{});
    ApplyBuiltInDefaultFields(ProjectRecords[1]);
    ApplyBuiltInDefaultParams(ProjectRecords[1]);
    ProjectRecords[1].DimensionFontSize = 8;
    ProjectRecords[1].TitleFontSize = 8;
    MainWindow = &main_;
    window_ = std::make_unique<frmProject>(1, "");
    window_->resize(900, 600);
    active_ = std::make_unique<FakeProjectWindow>(window_->State());
    main_.active = active_.get();
  }
  void TearDown() override {
    DrawRecordFile.reset();
    window_.reset();
    MainWindow = nullptr;
  }

  // The scale line of a redraw of `view` recorded as an export does.
  double RecordedScale(int view) {
    const std::string path = MakeTempFolder("export") + "/EXPORT.TMP";
    DrawRecordFile = ExportRecordFile::Open(path);
    window_->RedrawProjectView(view, false);
    DrawRecordFile->Close();
    DrawRecordFile.reset();
    const auto lines = ExportRecordReader::ReadAll(path);
    EXPECT_GT(lines.size(), 100u);
    EXPECT_EQ(lines.at(0).Kind(), "SF");
    EXPECT_EQ(lines.at(1).Kind(), "WH");
    return lines.at(0).Number(2);
  }

  OptionsMainWindow main_;
  std::unique_ptr<frmProject> window_;
  std::unique_ptr<FakeProjectWindow> active_;
};

TEST_F(ProjectWindowViews, EachRedrawDrawsTheViewShown) {
  const double plan = RecordedScale(0);
  EXPECT_EQ(window_->State().CurrentView, 1);
  EXPECT_EQ(window_->Drawing().DrawScale, plan);
  // The front and end views have scales of their own; the section view's bay is drawn large.
  const double front = RecordedScale(2);
  const double end = RecordedScale(3);
  const double section = RecordedScale(4);
  EXPECT_NE(front, plan);
  EXPECT_NE(end, front);
  EXPECT_GT(section, end);
  EXPECT_EQ(window_->State().CurrentView, 4);

  // What was drawn is in the window's picture: the area outline in green, the racks' colours.
  const QImage image = window_->PictureImage();
  int coloured = 0;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) coloured += image.pixelColor(x, y) != Qt::white;
  }
  EXPECT_GT(coloured, 1000);
}

}  // namespace
}  // namespace bym::test
