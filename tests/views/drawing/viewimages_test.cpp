// The four views of the default project, and its plan with rails and with wire guidance, drawn on
// a real picture (an offscreen image at 96 dots per inch) and compared pixel for pixel with the
// pictures kept in tests/views/drawing/images. A change of how shapes reach the pixels (the picture
// backend's fast paths, the arcs drawn as one path) must leave every pixel where it was.
// BYM_WRITE_VIEW_IMAGES=1 writes the pictures anew instead (look at them before committing).
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/modulestate.h"
#include "platform/drawing/picturesurface.h"
#include "platform/runtime/datetime.h"
#include "project/layoutengine.h"
#include "records/builtindefaults.h"
#include "tests/views/drawing/viewtesting.h"
#include "views/drawing/projectpicture.h"
#include "views/drawing/projectview.h"

namespace bym::test {
namespace {

struct ViewImage {
  const char* name;
  int view;
  int16_t guidance;
};

class ViewImages : public ::testing::TestWithParam<ViewImage> {
protected:
  void SetUp() override {
    ProjectRecords.assign(2, ProjectRecord{});
    ProjectRecord& record = ProjectRecords[1];
    ApplyBuiltInDefaultFields(record);
    ApplyBuiltInDefaultParams(record);
    record.ProjectName = "View Test";
    record.UserName = "Tester";
    record.TitleFontName = "DejaVu Sans";
    record.DimensionFontName = "DejaVu Sans";
    record.DimensionFontSize = 8;
    record.TitleFontSize = 8;
    record.Params[ParamIndex::CreationDate] = plat::DateSerial(2026, 1, 15);
    plat::SetNowOverride(plat::DateSerial(2026, 2, 1) + 0.5);  // the title block's print date
    ActiveMetric = record.Metric != 0;
    window_.MDINumber = 1;
    window_.ResetCustomLists();
    main_.active = &active_;
    MainWindow = &main_;
  }
  void TearDown() override {
    MainWindow = nullptr;
    ProjectRecords.clear();
    plat::SetNowOverride(-1);
  }

  OptionsMainWindow main_;
  ProjectWindowState window_;
  FakeProjectWindow active_{window_};
};

TEST_P(ViewImages, StayPixelForPixel) {
  const ViewImage& c = GetParam();
  ProjectRecord& record = ProjectRecords[1];
  record.GuidanceType = c.guidance;
  Recalculate(record, window_, true);
  plat::PictureSurface surface(kPictureWidth, kPictureHeight, 96);
  ProjectPicture frame(surface, window_);
  ProjectView view{record, window_, frame, main_.CheckedViewOptions()};
  bool printit = false;
  DrawProjectView(view, c.view, printit);
  const QImage drawn = surface.image().convertToFormat(QImage::Format_RGB32);

  const QString path = QString(BYM_VIEW_IMAGES) + "/" + c.name + ".png";
  if (std::getenv("BYM_WRITE_VIEW_IMAGES")) {
    ASSERT_TRUE(drawn.save(path));
    GTEST_SKIP() << "written " << path.toStdString();
  }
  QImage kept(path);
  ASSERT_FALSE(kept.isNull()) << path.toStdString();
  kept = kept.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(drawn.size(), kept.size());
  int differing = 0;
  QPoint first(-1, -1);
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if ((drawn.pixel(x, y) & 0xFFFFFF) != (kept.pixel(x, y) & 0xFFFFFF)) {
        if (differing++ == 0) first = QPoint(x, y);
      }
    }
  }
  if (differing > 0) drawn.save(QString(BYM_VIEW_IMAGES_OUT) + "/" + c.name + ".png");
  EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
}

INSTANTIATE_TEST_SUITE_P(DefaultProject, ViewImages,
                         ::testing::Values(ViewImage{"plan", 1, 0}, ViewImage{"front", 2, 0},
                                           ViewImage{"end", 3, 0}, ViewImage{"section", 4, 0},
                                           ViewImage{"plan-rails", 1, 1}, ViewImage{"plan-wire", 1, 2}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace bym::test
