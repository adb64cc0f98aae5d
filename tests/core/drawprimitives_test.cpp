/*
 * Checks that each drawing primitive (box, line, polygon, text and arc) issues the expected device
 * operations on a recording surface and appends one tab-separated line to the draw record that the
 * RecordingTest fixture reads back through RecordedLines. Device coordinates are twips divided by
 * 15, and halves of a pixel round to even. Later cases check what the primitives leave behind: the
 * surface's pen and fill state, the text font and pen position, and the error handler's message.
 * Without a record, drawing must touch no file, though the record's check on non-finite numbers
 * still runs. On a printer, text must keep its size in points.
 */
#include "core/drawing/drawprimitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/drawing/drawingstate.h"
#include "core/modulestate.h"
#include "platform/dialogs.h"
#include "platform/drawing/fonts.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/drawing/recordingsurface.h"
#include "tests/core/recordfixture.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

using test::RecordingTest;

// 15000 x 12000 twips at 96 dots per inch: 15 twips to the pixel.
struct Screen : plat::RecordingSurface {
  // 15000 by 12000 twips at 96 dots per inch. The fixed font gives DrawText a known size: 10
  // points comes out as a 13 pixel em in the printer case.
  Screen() : plat::RecordingSurface(15000, 12000, 96) {
    Font.Name = "Arial";
    Font.Size = 10;
  }
};

// Adds nothing to RecordingTest; each test's record lines are read back with RecordedLines.
class Primitives : public RecordingTest {};

// Each case draws on a fresh Screen, so exactly one operation is expected. For example, 15, 30,
// 150 and 300 twips become pixels 1, 2, 10 and 20. A grown box is one pixel larger and starts one
// pixel earlier, but never before pixel 0. The record writes the 20-pixel corner as 300 twips,
// appends " 1" only for a transparent box, and turns the tab in the text into a blank.
TEST_F(Primitives, EachShapeDrawsAndRecordsItsLine) {
  struct Case {
    const char* what;
    std::function<void(plat::DrawingSurface&)> draw;
    std::string op;
    std::string line;
  };
  const Case cases[] = {
      {"box", [](auto& s) { DrawBox(s, 15, 30, 150, 300, 0xFF, 0xFF00, false, 0, false); },
       "Rectangle 1 2 10 20 pen=00FF00/1/0 brush=0000FF/0", "R\t 15 \t 30 \t 150 \t 300 \t 255 "},
      {"grown box at the edge starts at pixel 0",
       [](auto& s) { DrawBox(s, 0, 7, 150, 300, 0xFFFFFF, 0xFF00, true, 0, true); },
       "Rectangle 0 0 11 21 pen=00FF00/1/0 brush=FFFFFF/1", "R\t 0 \t 7 \t 150 \t 300 \t 16777215 \t 1 "},
      {"grown box inside", [](auto& s) { DrawBox(s, 30, 45, 150, 300, 0xFFFFFF, 0, true, 0, true); },
       "Rectangle 1 2 11 21 pen=000000/1/0 brush=FFFFFF/1", "R\t 30 \t 45 \t 150 \t 300 \t 16777215 \t 1 "},
      // A transparent box keeps its fill colour and marks its inside unpainted.
      {"transparent rounded box", [](auto& s) { DrawBox(s, 15, 30, 150, 300, 0xFF, 0, true, 20, false); },
       "RoundRect 1 2 10 20 20 20 pen=000000/1/0 brush=0000FF/1", "RR\t 15 \t 30 \t 150 \t 300 \t 300 \t 255 \t 1 "},
      {"rounded box", [](auto& s) { DrawBox(s, 15, 30, 150, 300, 0xFFFFFF, 0, false, 20, false); },
       "RoundRect 1 2 10 20 20 20 pen=000000/1/0 brush=FFFFFF/0", "RR\t 15 \t 30 \t 150 \t 300 \t 300 \t 16777215 "},
      {"a negative corner is square", [](auto& s) { DrawBox(s, 15, 30, 150, 300, 0, 0, false, -5, false); },
       "Rectangle 1 2 10 20 pen=000000/1/0 brush=000000/0", "R\t 15 \t 30 \t 150 \t 300 \t 0 "},
      {"halves of a pixel go to even", [](auto& s) { DrawBox(s, 22.5, 37.5, 52.5, 7.5, 0, 0, false, 0, false); },
       "Rectangle 2 2 4 0 pen=000000/1/0 brush=000000/0", "R\t 22.5 \t 37.5 \t 52.5 \t 7.5 \t 0 "},
      {"line", [](auto& s) { DrawLine(s, 0.5, -3, 150, 300, 0xFF); }, "Line 0 0 10 20 pen=0000FF/1/0",
       "L\t .5 \t-3 \t 150 \t 300 "},
      {"polygon", [](auto& s) { DrawPolygon(s, 0, 0, 150, 0, 150, 150, 0, 150, 0xFF00, 0xFF); },
       "Polygon 0 0 10 0 10 10 0 10 pen=0000FF/1/0 brush=00FF00/0",
       "P\t 0 \t 0 \t 150 \t 0 \t 150 \t 150 \t 0 \t 150 \t 65280 "},
      {"text", [](auto& s) { DrawText(s, 150, 300, 90, "Hello\tWorld", 0xFF); },
       "Text 10 20 \"Hello\tWorld\" 13px 90deg 0000FF", "T\t 150 \t 300 \t 90 \t 240 \tHello World"},
  };
  // The record builds up over the whole test, so the lines are gathered here and compared once
  // after the loop.
  std::vector<std::string> expectedLines;
  for (const Case& c : cases) {
    Screen s;
    c.draw(s);
    // ASSERT ends the test before Ops()[0] is indexed when a draw issued nothing.
    ASSERT_EQ(s.Ops().size(), 1u) << c.what;
    EXPECT_EQ(s.Ops()[0].ToString(), c.op) << c.what;
    expectedLines.push_back(c.line);
  }
  EXPECT_EQ(RecordedLines(), expectedLines);
}

// The centre of 1500 twips is pixel 100, so a radius of 150 twips (10 pixels) spans 90 to 110. The
// quadrant picks the start and end points, and quadrant 0 draws as quadrant 4. When from exceeds
// to, nothing is drawn. At 33554432 a float cannot hold one more unit, so the loop stops after a
// single arc of 2236962 pixels.
TEST_F(Primitives, ArcsOnePerPixelOfRadiusInTheirQuadrant) {
  struct Case {
    float from, to;
    int16_t quadrant;
    std::vector<std::string> arcs;
  };
  const Case cases[] = {
      {150, 150, 1, {"Arc 90 90 110 110 110 100 100 90 pen=000000/1/0"}},
      {150, 150, 2, {"Arc 90 90 110 110 100 110 110 100 pen=000000/1/0"}},
      {150, 150, 3, {"Arc 90 90 110 110 90 100 100 110 pen=000000/1/0"}},
      {150, 150, 4, {"Arc 90 90 110 110 100 90 90 100 pen=000000/1/0"}},
      {150, 150, 0, {"Arc 90 90 110 110 100 90 90 100 pen=000000/1/0"}},
      // 150 to 180 twips: 10, 11 and 12 pixels (172.5 is 11.5 and goes to 12)
      {150, 180, 1,
       {"Arc 90 90 110 110 110 100 100 90 pen=000000/1/0", "Arc 89 89 111 111 111 100 100 89 pen=000000/1/0",
        "Arc 88 88 112 112 112 100 100 88 pen=000000/1/0"}},
      {180, 150, 2, {}},
      {0, 7, 1, {}},  // never a pixel of radius
      // so large that one unit more no longer changes the radius: one arc, and the loop ends
      {33554432, 33554440, 1, {"Arc -2236862 -2236862 2237062 2237062 2237062 100 100 -2236862 pen=000000/1/0"}},
  };
  std::vector<std::string> expectedLines;
  for (const Case& c : cases) {
    Screen s;
    DrawArc(s, 1500, 1500, c.from, c.to, c.quadrant);
    std::vector<std::string> arcs;
    for (const auto& op : s.Ops()) arcs.push_back(op.ToString());
    EXPECT_EQ(arcs, c.arcs) << c.from << " " << c.to << " " << c.quadrant;
    // A record line is written for every call, including the calls that draw no arc.
    expectedLines.push_back("A\t 1500 \t 1500 \t" + plat::Str(c.from) + " \t" + plat::Str(c.to) + " \t" +
                            plat::Str(static_cast<int>(c.quadrant)) + " ");
  }
  EXPECT_EQ(RecordedLines(), expectedLines);
}

// DrawBox resets the pen to solid black and the fill to white but keeps the fill style it set,
// which here is transparent. DrawPolygon leaves the fill style solid. DrawArc draws with the blue
// ForeColor already on the surface and only afterwards resets the colours.
TEST_F(Primitives, TheSurfaceIsLeftWithABlackPenAndAWhiteFill) {
  Screen s;
  s.DrawStyle = plat::vbDot;
  DrawBox(s, 0, 0, 150, 150, 0xFF, 0xFF00, true, 0, false);
  EXPECT_EQ(s.ForeColor, 0);
  EXPECT_EQ(s.FillColor, 0xFFFFFF);
  EXPECT_EQ(s.FillStyle, plat::vbFSTransparent) << "DrawBox leaves its fill style";
  EXPECT_EQ(s.DrawStyle, plat::vbSolid);
  DrawPolygon(s, 0, 0, 1, 1, 2, 2, 3, 3, 0xFF, 0xFF);
  EXPECT_EQ(s.FillStyle, plat::vbFSSolid);
  EXPECT_EQ(s.FillColor, 0xFFFFFF);
  s.ForeColor = 0xFF;
  s.FillColor = 0xFF;
  DrawArc(s, 1500, 1500, 150, 150, 1);
  EXPECT_EQ(s.Ops().back().pen.color, 0x0000FFu) << "DrawArc uses the pen as it stands";
  EXPECT_EQ(s.ForeColor, 0);
  EXPECT_EQ(s.FillColor, 0xFFFFFF);
  DrawLine(s, 0, 0, 1, 1, 0xFF00);
  EXPECT_EQ(s.ForeColor, 0);
}

// DrawText frees the font it makes, reselects the surface's own font and leaves CurrentX/CurrentY
// where the text ends. Upwards at 90 degrees, 11 characters of 8 pixels move Y by 1320 twips; "ab"
// at 0 degrees moves X by 240 twips.
TEST_F(Primitives, TextLeavesItsFontBehindAndThePositionWhereItEnds) {
  Screen s;
  const int fonts = plat::LiveFontCount();
  DrawText(s, 150, 300, 90, "Hello World", 0xFF);  // 11 characters of 8 pixels, upwards
  EXPECT_EQ(TextFont, nullptr);
  EXPECT_EQ(plat::LiveFontCount(), fonts);
  EXPECT_EQ(s.hDC().SelectedFont(), plat::DeviceContext::OwnFont);
  EXPECT_EQ(s.ForeColor, 0);
  EXPECT_NEAR(s.CurrentX, 150, 1e-3);
  EXPECT_NEAR(s.CurrentY, 300 - 11 * 8 * 15, 1e-3);
  DrawText(s, 150, 300, 0, "ab", 0);
  EXPECT_NEAR(s.CurrentX, 150 + 2 * 8 * 15, 1e-3);
  EXPECT_FLOAT_EQ(s.CurrentY, 300);
  RecordedLines();
}

// A text step at 1e12 twips overflows. The handler shows "Trapped Error 6 Overflow" under the
// title DrawText, and the test answers Ignore. No Text operation is issued, yet the font is still
// restored and freed, and the record line, written first with 1e12 as "1E+12", is kept.
TEST_F(Primitives, AFailingTextStepGoesToTheStandardHandler) {
  Screen s;
  const int fonts = plat::LiveFontCount();
  test::Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error  6 Overflow");
  DrawText(s, 1e12F, 300, 0, "far away", 0);
  ASSERT_EQ(test::Dialogs().messageBoxes().size(), 1u);
  EXPECT_EQ(test::Dialogs().messageBoxes()[0].title, "DrawText");
  EXPECT_EQ(ErrorSource, "DrawText");
  EXPECT_TRUE(s.OpsOf("Text").empty());
  EXPECT_EQ(s.hDC().SelectedFont(), plat::DeviceContext::OwnFont);
  EXPECT_EQ(plat::LiveFontCount(), fonts);
  EXPECT_EQ(RecordedLines(), std::vector<std::string>{"T\t 1E+12 \t 300 \t 0 \t 240 \tfar away"});
}

// Each entry of a folder with its size and the time it was last written.
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // Folders and other non-regular entries get "-" in place of a size, so the listing compares
    // sizes and write times of files only.
    const std::string size = entry.is_regular_file() ? std::to_string(entry.file_size()) : "-";
    entries.push_back(entry.path().filename().string() + " " + size + " " +
                      std::to_string(entry.last_write_time().time_since_epoch().count()));
  }
  // Sorted because directory_iterator yields entries in no fixed order.
  std::sort(entries.begin(), entries.end());
  return entries;
}

// With DrawRecordFile null the shapes still draw: six operations, because the arc from 15 to 30
// twips covers radii of 1 and 2 pixels and so draws two arcs. Neither the default export file nor
// any change to the temp folder may appear.
TEST(PrimitivesWithoutRecord, DrawButTouchNoFile) {
  ASSERT_EQ(DrawRecordFile, nullptr);
  // The program's single-copy lock may be there already, taken by an earlier test.
  const std::vector<std::string> before = Listing(plat::UserTempFolder());
  Screen s;
  DrawBox(s, 0, 0, 150, 150, 0, 0, false, 0, false);
  DrawArc(s, 100, 100, 15, 30, 1);
  DrawLine(s, 0, 0, 150, 150, 0);
  DrawText(s, 0, 0, 0, "x", 0);
  DrawPolygon(s, 0, 0, 1, 1, 2, 2, 3, 3, 0, 0);
  EXPECT_EQ(s.Ops().size(), 6u);
  EXPECT_FALSE(std::filesystem::exists(ExportRecordFile::DefaultPath()));
  EXPECT_EQ(Listing(plat::UserTempFolder()), before);
}

TEST(PrimitivesWithoutRecord, ANumberThatIsNotFiniteIsRefusedAsWhileRecording) {
  ASSERT_EQ(DrawRecordFile, nullptr);
  Screen s;
  // No radius to draw, so no coordinate reaches the device: only the record's check sees the
  // centre, and it still runs with no record written.
  try {
    // From 180 down to 150 there is no radius, so only the record's finite check sees the NaN
    // centre.
    DrawArc(s, std::nanf(""), 1500, 180, 150, 1);
    FAIL() << "no error";
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.number(), plat::errOverflow);
  }
  EXPECT_TRUE(s.Ops().empty());
}

// The em size follows the device's dots per inch. Converted back to points, the screen and paper
// sizes must agree within 0.3. 150 twips at 600 dots per inch is 62.5 pixels, which rounds to even
// as 62, and 300 twips is 125.
TEST(PrimitivesOnAPrinter, TextHasTheSameSizeOnPaperAsOnTheScreen) {
  Screen screen;
  plat::RecordingPrinter printer(12240, 15840, 600);
  printer.Font = screen.Font;
  DrawText(screen, 150, 300, 90, "Up", 0);
  DrawText(printer, 150, 300, 90, "Up", 0);
  const auto onScreen = screen.OpsOf("Text").at(0);
  const auto onPaper = printer.OpsOf("Text").at(0);
  EXPECT_EQ(onScreen.face.emPixels, 13);  // 10 points at 96 dots per inch
  EXPECT_EQ(onPaper.face.emPixels, 83);   // 10 points at 600 dots per inch
  const double screenPoints = onScreen.face.emPixels * 72 / 96;
  const double paperPoints = onPaper.face.emPixels * 72 / 600;
  EXPECT_NEAR(paperPoints, screenPoints, 0.3);
  EXPECT_EQ(onPaper.args, (std::vector<int>{62, 125})) << "62.5 pixels go to even";
}

}  // namespace
}  // namespace bym
