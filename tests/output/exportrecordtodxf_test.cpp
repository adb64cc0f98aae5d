#include "output/exportrecordtodxf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/drawing/drawingstate.h"
#include "platform/cursor.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/output/dxf/dxfreader.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

// Scale lines: 100 picture units per metre is 30.48 per foot; 32.808399 per metre is 10 per foot.
constexpr const char* kScale100 = "SF\t 100 ";
constexpr const char* kScale10PerFoot = "SF\t 32.808399 ";

class DxfReplay : public ::testing::Test {
protected:
  void TearDown() override { DrawRecordFile.reset(); }

  // Starts a recording holding `lines` (fields joined by TAB), as the export command and the
  // drawing would leave it.
  void Record(const std::vector<std::string>& lines) {
    DrawRecordFile = ExportRecordFile::Open(recordPath);
    for (const std::string& line : lines) DrawRecordFile->AppendLine(ExportRecordLine::Parse(line));
  }

  // Replays the recording and reads the DXF file back with ezdxf.
  test::DxfReading Replay(const std::vector<std::string>& lines) {
    Record(lines);
    test::Dialogs().ExpectMessageBox(plat::vbOK, "DXF file was saved to:");
    ExportRecordToDxf(recordPath, target);
    EXPECT_FALSE(DrawRecordFile);
    test::DxfReading reading = test::ReadDxf(target);
    EXPECT_TRUE(reading.ok) << reading.error;
    EXPECT_TRUE(reading.AuditErrors().isEmpty());
    reading.ExpectExtentsAreTheEntitiesBox();
    for (const QJsonValue& e : reading.Entities()) EXPECT_EQ(e["layer"].toString(), "RACKING");
    return reading;
  }

  const std::string recordPath = test::ScratchFolder() + "/EXPORT.TMP";
  const std::string target = test::ScratchFolder() + "/drawing.dxf";
};

TEST_F(DxfReplay, WithoutARecordingNothingHappens) {
  ExportRecordToDxf(recordPath, target);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_FALSE(std::filesystem::exists(recordPath));
}

TEST_F(DxfReplay, ScaleAndSizeAloneGiveADrawingWithoutEntities) {
  const test::DxfReading dxf = Replay({kScale100, "WH\t 8000 \t 5000 "});
  EXPECT_TRUE(dxf.Entities().isEmpty());
  EXPECT_TRUE(dxf.HasLayer("RACKING"));
  // The record stays for a look at what was drawn; the hourglass is gone.
  EXPECT_TRUE(test::ReadFile(recordPath).starts_with("SF\t 100 \r\nWH\t"));
  EXPECT_EQ(plat::ScreenMousePointer(), plat::MousePointer::Default);
}

// Picture height 5000 and 100 picture units per metre: 30.48 units per foot, so the point
// (304.8, 1000) is 10 ft across and (5000 - 1000) / 30.48 = 131.23 ft up.
TEST_F(DxfReplay, PointsBecomeFeetMeasuredUpFromTheBottom) {
  const test::DxfReading dxf = Replay({kScale100, "WH\t 8000 \t 5000 ", "L\t 304.8 \t 1000 \t 0 \t 5000 "});
  const QJsonArray entities = dxf.Entities();
  ASSERT_EQ(entities.size(), 1);
  const QJsonValue line = entities[0];
  EXPECT_DOUBLE_EQ(test::Coord(line["start"], 0), 10);
  EXPECT_DOUBLE_EQ(test::Coord(line["start"], 1), 131.2336);
  EXPECT_DOUBLE_EQ(test::Coord(line["end"], 0), 0);
  EXPECT_DOUBLE_EQ(test::Coord(line["end"], 1), 0);
  EXPECT_NE(test::ReadFile(target).find(" 20\r\n131.2336\r\n"), std::string::npos);
}

// 10 picture units per foot on a picture 1000 high: a record y of 1000 is the bottom.
TEST_F(DxfReplay, EachKindBecomesItsEntities) {
  const test::DxfReading dxf = Replay({
      kScale10PerFoot, "WH\t 2000 \t 1000 ",
      "R\t 100 \t 900 \t 300 \t 1000 \t 255 ",                             // 10,10 .. 30,0
      "P\t 0 \t 1000 \t 40 \t 1000 \t 40 \t 970 \t 0 \t 970 \t 65280 ",   // four sides
      "RR\t 100 \t 100 \t 500 \t 300 \t 40 \t 16777215 ",                 // r = 40 / 10 / 2 = 2
      "A\t 500 \t 500 \t 20 \t 30 \t 1 ",
      "A\t 500 \t 500 \t 20 \t 30 \t 2 ",
      "A\t 500 \t 500 \t 20 \t 30 \t 3 ",
      "A\t 500 \t 500 \t 20 \t 30 \t 0 ",
      "A\t 500 \t 500 \t 20 \t 30 \t 7 ",
      "T\t 100 \t 500 \t 90 \t 40 \tDepth",   // h = 40 / 10 / 2 = 2, 2.6 ft to the right
      "T\t 100 \t 500 \t 0 \t 40 \tWidth",    // 2.6 ft down
      "T\t 100 \t 500 \t 0 \t 40 \tA\tB",     // a text with a TAB is cut at it
      "LOGO\t 0 \t 0 ", "", "X\t 1 ", "r\t 1 \t 2 \t 3 \t 4 \t 5 ",
  });
  EXPECT_EQ(dxf.Counts(), (std::map<std::string, int>{{"POLYLINE", 1}, {"LINE", 8}, {"ARC", 14}, {"TEXT", 3}}));
  const QJsonArray e = dxf.Entities();

  EXPECT_EQ(e[0]["type"].toString(), "POLYLINE");
  const QJsonArray box = e[0]["points"].toArray();
  EXPECT_DOUBLE_EQ(test::Coord(box[0], 0), 10);
  EXPECT_DOUBLE_EQ(test::Coord(box[0], 1), 10);
  EXPECT_DOUBLE_EQ(test::Coord(box[2], 0), 30);
  EXPECT_DOUBLE_EQ(test::Coord(box[2], 1), 0);
  EXPECT_TRUE(e[0]["closed"].toBool());

  EXPECT_DOUBLE_EQ(test::Coord(e[4]["end"], 1), 0);  // the polygon's fourth side ends where it began

  // The rounded box from (10, 90) to (50, 70) ft: top side, its two corners, bottom side, its two
  // corners, left and right sides.
  struct Piece {
    const char* type;
    double a, b, c, d;  // line: x1 y1 x2 y2; arc: cx cy start end
  };
  const Piece pieces[] = {
      {"LINE", 12, 90, 48, 90},  {"ARC", 12, 88, 90, 180},  {"ARC", 48, 88, 0, 90},    {"LINE", 12, 70, 48, 70},
      {"ARC", 12, 72, 180, 270}, {"ARC", 48, 72, 270, 360}, {"LINE", 10, 88, 10, 72}, {"LINE", 50, 88, 50, 72},
  };
  for (int k = 0; k < 8; ++k) {
    const QJsonValue piece = e[5 + k];
    const Piece& p = pieces[k];
    ASSERT_EQ(piece["type"].toString(), p.type) << k;
    if (std::string(p.type) == "LINE") {
      EXPECT_NEAR(test::Coord(piece["start"], 0), p.a, 1e-4) << k;
      EXPECT_NEAR(test::Coord(piece["start"], 1), p.b, 1e-4) << k;
      EXPECT_NEAR(test::Coord(piece["end"], 0), p.c, 1e-4) << k;
      EXPECT_NEAR(test::Coord(piece["end"], 1), p.d, 1e-4) << k;
    } else {
      EXPECT_NEAR(test::Coord(piece["center"], 0), p.a, 1e-4) << k;
      EXPECT_NEAR(test::Coord(piece["center"], 1), p.b, 1e-4) << k;
      EXPECT_NEAR(piece["radius"].toDouble(), 2, 1e-5) << k;
      EXPECT_EQ(piece["start_angle"].toDouble(), p.c) << k;
      EXPECT_EQ(piece["end_angle"].toDouble(), p.d) << k;
    }
  }

  // Quarter rings: inner radius then outer, the quadrant picking the angles; 0 and 7 are the
  // upper left quarter.
  const double angles[5][2] = {{0, 90}, {270, 360}, {180, 270}, {90, 180}, {90, 180}};
  for (int q = 0; q < 5; ++q) {
    for (int ring = 0; ring < 2; ++ring) {
      const QJsonValue arc = e[13 + 2 * q + ring];
      EXPECT_NEAR(test::Coord(arc["center"], 0), 50, 1e-4);
      EXPECT_NEAR(test::Coord(arc["center"], 1), 50, 1e-4);
      EXPECT_NEAR(arc["radius"].toDouble(), ring == 0 ? 2 : 3, 1e-5);
      EXPECT_EQ(arc["start_angle"].toDouble(), angles[q][0]) << q;
      EXPECT_EQ(arc["end_angle"].toDouble(), angles[q][1]) << q;
    }
  }

  const QJsonValue depth = e[23], width = e[24], cut = e[25];
  EXPECT_EQ(depth["text"].toString(), "Depth");
  EXPECT_NEAR(test::Coord(depth["insert"], 0), 12.6, 1e-5);
  EXPECT_NEAR(test::Coord(depth["insert"], 1), 50, 1e-5);
  EXPECT_EQ(test::Coord(depth["insert"], 2), 1);
  EXPECT_NEAR(depth["height"].toDouble(), 2, 1e-6);
  EXPECT_EQ(depth["rotation"].toDouble(), 90);
  EXPECT_EQ(width["text"].toString(), "Width");
  EXPECT_NEAR(test::Coord(width["insert"], 0), 10, 1e-5);
  EXPECT_NEAR(test::Coord(width["insert"], 1), 47.4, 1e-5);
  EXPECT_EQ(width["rotation"].toDouble(), 0);
  EXPECT_EQ(cut["text"].toString(), "A");
}

// Texts of other languages as a reader of the drawing sees them: the file's code page holds the
// German month names as they are; a Turkish one keeps its letters without the marks the code
// page lacks, and a digit group's no-break blank is a blank.
TEST_F(DxfReplay, TextsOfOtherLanguagesKeepTheirLetters) {
  const test::DxfReading dxf = Replay({
      kScale10PerFoot, "WH\t 2000 \t 1000 ",
      "T\t 100 \t 500 \t 0 \t 40 \tPrint Date: M\u00E4rz 5, 2024",
      "T\t 100 \t 600 \t 0 \t 40 \tCreation Date: \u015Eub 4, 2026",
      "T\t 100 \t 700 \t 0 \t 40 \t1\u202F" "968 positions",
  });
  const QJsonArray entities = dxf.Entities();
  ASSERT_EQ(entities.size(), 3);
  EXPECT_EQ(entities[0]["text"].toString().toStdString(), "Print Date: M\u00E4rz 5, 2024");
  EXPECT_EQ(entities[1]["text"].toString().toStdString(), "Creation Date: Sub 4, 2026");
  EXPECT_EQ(entities[2]["text"].toString().toStdString(), "1 968 positions");
}

TEST_F(DxfReplay, DamagedLinesAreLeftOutCountedAndToldOnce) {
  Record({
      kScale100,
      "SF\t 0 ",                                 // a scale that would put everything at infinity
      "WH\t 8000 \t 5000 ",
      "L\t 304.8 \t 1000 \t 0 \t 5000 ",
      "L\t 304.8 \t 1000 ",                      // end point missing
      "R\t 1 \t 2x \t 3 \t 4 \t 0 ",             // a number that does not read
      "T\t 100 \t 500 \t 0 \t 40 ",              // no text field
      "A\t 1 \t 2 \t 3 \t 4 \t 99999 ",          // quadrant beyond 16 bits
      "L\t 1E+41 \t 0 \t 0 \t 0 ",               // beyond single precision in feet
      // Each number fits, but a corner's end x1 + r does not: no part of the shape is drawn.
      "RR\t 9E+39 \t 100 \t 0 \t 0 \t 6.1E+39 \t 0 ",
      // A text placed by its height past single precision: the writer refuses it.
      "T\t 9E+39 \t 500 \t 90 \t 9E+39 \tX",
      "L\t 0 \t 0 \t 304.8 \t 1000 ",
  });
  test::Dialogs().ExpectMessageBox(plat::vbOK, "DXF file was saved to:");
  test::Dialogs().ExpectMessageBox(plat::vbOK, "8 lines of the export record were damaged");
  ExportRecordToDxf(recordPath, target);
  const test::DxfReading dxf = test::ReadDxf(target);
  ASSERT_TRUE(dxf.ok) << dxf.error;
  ASSERT_EQ(dxf.Counts(), (std::map<std::string, int>{{"LINE", 2}}));
  // The bad scale line changed nothing.
  const QJsonArray lines = dxf.Entities();
  EXPECT_DOUBLE_EQ(test::Coord(lines[1]["end"], 0), 10);
}

TEST_F(DxfReplay, FailureEndsTheRecordingAndIsRaised) {
  struct Case {
    const char* what;
    std::string recordFile, dxfFile;
    int error;
  };
  const Case cases[] = {
      {"target folder missing", recordPath, test::ScratchFolder() + "/gone/drawing.dxf", plat::errPathNotFound},
      {"record file missing", test::ScratchFolder() + "/NO.TMP", test::ScratchFolder() + "/none.dxf",
       plat::errFileNotFound},
  };
  for (const Case& c : cases) {
    Record({kScale100, "WH\t 8000 \t 5000 ", "L\t 304.8 \t 1000 \t 0 \t 5000 "});
    try {
      ExportRecordToDxf(c.recordFile, c.dxfFile);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const plat::RuntimeError& e) {
      EXPECT_EQ(e.number(), c.error) << c.what;
    }
    EXPECT_FALSE(DrawRecordFile) << c.what;
    EXPECT_EQ(plat::ScreenMousePointer(), plat::MousePointer::Default) << c.what;
    // Nothing is left recording, so a second call does nothing.
    ExportRecordToDxf(c.recordFile, c.dxfFile);
  }
  EXPECT_FALSE(std::filesystem::exists(test::ScratchFolder() + "/none.dxf"));
  EXPECT_TRUE(test::Dialogs().messageBoxes().empty());
}

}  // namespace
}  // namespace bym
