// The title block, a turned text and dimension lines drawn on a real picture (an offscreen
// image): each leaves ink where it stands and nothing elsewhere.
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/drawing/drawprimitives.h"
#include "core/modulestate.h"
#include "core/drawing/titleblock.h"
#include "platform/drawing/picturesurface.h"
#include "views/drawing/projectpicture.h"

namespace bym {
namespace {

int InkIn(const QImage& image, const QRect& area) {
  int ink = 0;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) ink += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? 0 : 1;
  }
  return ink;
}

TEST(RealPicture, TitleBlockTurnedTextAndDimensionLinesShow) {
  ProjectRecords.assign(2, ProjectRecord{});
  ProjectRecord& record = ProjectRecords[1];
  record.InUse = -1;
  record.TitleFontName = "DejaVu Sans";
  record.TitleFontSize = 10;
  record.DimensionFontName = "DejaVu Sans";
  record.DimensionFontSize = 10;
  record.ProjectName = "Hall A";
  ActiveMetric = true;
  ProjectWindowState window;
  window.MDINumber = 1;

  plat::PictureSurface surface(15000, 12000, 96);  // 1000 x 800 pixels
  ProjectPicture picture(surface, window);
  DrawTitleBlock(surface, 1, "1 mm = 50 mm", "", "");
  const float w = surface.TextWidth("B"), h = surface.TextHeight("B");
  DrawText(surface, 1500, 9000, 90, "Turned text", 0);
  picture.DrawDimensionLine(1500, 7500, 1500, 40, 0, 1);
  picture.DrawDimensionLine(7500, 1500, 9000, 40, -1, 1);
  const QImage& image = surface.image();
  if (const char* keep = std::getenv("BYM_KEEP_PICTURES")) image.save(QString(keep) + "/realpicture.png");

  // The title block: 44 by 9 letters in the bottom-right corner, 1 % inside it.
  const int right = static_cast<int>(0.99 * 1000), bottom = static_cast<int>(0.99 * 800);
  const int left = right - static_cast<int>(44 * w / 15), top = bottom - static_cast<int>(9 * h / 15);
  EXPECT_GT(InkIn(image, QRect(left + 4, top + 4, right - left - 8, bottom - top - 8)), 500) << "texts inside the box";
  EXPECT_GT(InkIn(image, QRect(left - 1, (top + bottom) / 2, 3, 5)), 0) << "the box's left side";
  EXPECT_EQ(InkIn(image, QRect(right + 2, 0, 1000 - right - 2, 800)), 0) << "nothing right of the box";

  // The turned text runs upwards from (100, 600), its letters to the right of x = 100.
  EXPECT_GT(InkIn(image, QRect(100, 480, 18, 120)), 60);
  EXPECT_EQ(InkIn(image, QRect(60, 480, 38, 120)), 0) << "nothing left of the turned text";

  // The horizontal dimension line one letter below y = 100, from x = 100 to 500, with its label
  // in the middle; the vertical one one letter right of x = 600, from y = 500 up to 100.
  const int t = static_cast<int>(surface.TextHeight("X") / 15);
  EXPECT_GT(InkIn(image, QRect(100, 100 + t - 1, 60, 3)), 50) << "the horizontal line's left part";
  EXPECT_GT(InkIn(image, QRect(270, 100 + t - t / 2, 60, t)), 40) << "its label";
  EXPECT_GT(InkIn(image, QRect(600 + t - 1, 440, 3, 60)), 50) << "the vertical line's lower part";
  EXPECT_GT(InkIn(image, QRect(600 + t / 2, 270, t, 60)), 40) << "its label";

  EXPECT_EQ(InkIn(image, QRect(0, 0, 90, 90)), 0) << "the top-left corner stays white";
  ProjectRecords.clear();
}

}  // namespace
}  // namespace bym
