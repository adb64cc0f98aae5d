/*
 * Tests the DXF writer by drawing entities through its calls and checking the bar-separated body
 * text, the header, and the bytes saved to disk. Each draw call appends group-code and value pairs
 * to the body, joined by '|'. The same call widens the header's extents and adds the entity's
 * layer to the layer table. DXF_FileBytes turns the bars into CRLF line breaks and the texts into
 * the Windows code page, and DXF_Save_To_File writes those bytes and shows a message box. The
 * fixture resets the number separators after each test and, in Save, registers the OK message box
 * that a successful save shows.
 */
#include "output/dxf/dfxexport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/output/dxf/dxfreader.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

// The group-code and value lines of a saved file, in pairs.
std::vector<std::pair<std::string, std::string>> Groups(const std::string& bytes) {
  // Splits on CRLF only, so a bare LF stays inside a line; the text after the last CRLF becomes
  // the final line.
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", from)) {
    lines.push_back(bytes.substr(from, end - from));
    from = end + 2;
  }
  lines.push_back(bytes.substr(from));
  std::vector<std::pair<std::string, std::string>> groups;
  // Pairs consecutive lines as code and value; an odd last line has no partner and is dropped.
  for (size_t i = 0; i + 1 < lines.size(); i += 2) groups.emplace_back(lines[i], lines[i + 1]);
  return groups;
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  // Searching again from at + 1 counts overlapping matches, so "aa" occurs twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class DxfWriter : public ::testing::Test {
protected:
  // Undoes the comma locale set by PointIsTheDecimalSeparatorUnderACommaLocale, so later tests
  // format numbers with the default separators.
  void TearDown() override { plat::SetNumberSeparators("", ""); }
  std::string Target(const std::string& name) { return test::ScratchFolder() + "/" + name; }
  void Save(DFX_Export& dxf, const std::string& path) {
    // Registered before the save so the dialog the writer raises is answered with OK rather than
    // left waiting.
    test::Dialogs().ExpectMessageBox(plat::vbOK, "DXF file was saved to:");
    dxf.DXF_Save_To_File(path);
  }
  DFX_Export dxf;
};

TEST_F(DxfWriter, EntityTextsCarryTheirValuesInTheFileNumberForms) {
  struct Case {
    const char* what;
    std::function<void(DFX_Export&)> draw;
    std::string text;
  };
  // Each expected body lists group codes as the writer pads them: some with a leading space, such
  // as " 10", and the rectangle's with two, such as "  8". A bar inside a text becomes the broken
  // bar U+00A6, and a CRLF becomes two spaces, so neither can split a value. The one-point polygon
  // shows that a polygon is four separate LINE entities, even when they have zero length.
  const Case cases[] = {
      {"line", [](auto& d) { d.DXF_Draw_Line("RACKING", 1, 2, 0, 3, 4, 0); },
       "LINE|8|RACKING| 10|1| 20|2| 30|0| 11|3| 21|4| 31|0|0|"},
      // Line ends as precise as polyline corners: a line of a thousandth of a foot keeps its length.
      {"line with negatives", [](auto& d) { d.DXF_Draw_Line("RACKING", -1.5F, -0.3F, 0, 12.5F, 0.001F, 0); },
       "LINE|8|RACKING| 10|-1.5| 20|-0.3| 30|0| 11|12.5| 21|0.001| 31|0|0|"},
      {"line meeting a corner", [](auto& d) { d.DXF_Draw_Line("RACKING", 131.2336F, 0, 0, 131.2336F, 0.004F, 0); },
       "LINE|8|RACKING| 10|131.2336| 20|0| 30|0| 11|131.2336| 21|0.004| 31|0|0|"},
      {"arc", [](auto& d) { d.DXF_Draw_Arc("RACKING", -1.5F, 2, 0, 2.5F, 0, 90); },
       "ARC|8|RACKING| 10|-1.5| 20|2| 30|0| 40|2.5| 50|0| 51|90|0|"},
      {"text", [](auto& d) { d.DXF_Draw_Text("RACKING", 10, 131.23F, 1, 0.5F, "200'", 0); },
       "TEXT|8|RACKING| 10|10| 20|131.23| 30|1| 40|0.5|1|200'| 50|0|0|"},
      {"a bar or a line break in a text cannot start a line",
       [](auto& d) { d.DXF_Draw_Text("RACKING", 1, 2, 1, 0.5F, "Bay | 1\r\nNorth", 90); },
       "TEXT|8|RACKING| 10|1| 20|2| 30|1| 40|0.5|1|Bay \xC2\xA6 1  North| 50|90|0|"},
      {"rectangle: closed, its vertices on its layer",
       [](auto& d) { d.DXF_Draw_Rectangle("RACKING", 0, 0, 0, 10, 5, 0); },
       "POLYLINE|  8|RACKING|66|1| 10|0| 20|0| 30|0| 70|1|0|"
       "VERTEX|8|RACKING| 10|0| 20|0| 30|0|  0|VERTEX|8|RACKING| 10|10| 20|0| 30|0|  0|"
       "VERTEX|8|RACKING| 10|10| 20|5| 30|0|  0|VERTEX|8|RACKING| 10|0| 20|5| 30|0|  0|SEQEND|0|"},
      {"polygon of one point still has four sides",
       [](auto& d) { d.DXF_Draw_Polygon("RACKING", 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0); },
       "LINE|8|RACKING| 10|1| 20|1| 30|0| 11|1| 21|1| 31|0|0|"
       "LINE|8|RACKING| 10|1| 20|1| 30|0| 11|1| 21|1| 31|0|0|"
       "LINE|8|RACKING| 10|1| 20|1| 30|0| 11|1| 21|1| 31|0|0|"
       "LINE|8|RACKING| 10|1| 20|1| 30|0| 11|1| 21|1| 31|0|0|"},
  };
  // A fresh writer per case, so the body holds only that case's entities.
  for (const Case& c : cases) {
    DFX_Export writer;
    c.draw(writer);
    EXPECT_EQ(writer.DXF_GetBodyText(), c.text) << c.what;
  }
}

TEST_F(DxfWriter, NumberForms) {
  // Trailing zeros go, minus zero prints as "0", and at most seven significant digits are kept
  // (1/3 gives 0.3333333). Very large or small values switch to exponent form with a two-digit
  // exponent.
  const std::pair<float, const char*> shortForms[] = {
      {0, "0"},         {-0.0F, "0"},         {90, "90"},        {12.5F, "12.5"},      {-3.048F, "-3.048"},
      {1 / 3.F, "0.3333333"}, {-0.5F, "-0.5"}, {1e7F, "1E+07"}, {1.5e-5F, "1.5E-05"}, {-2.5e12F, "-2.5E+12"},
  };
  for (const auto& [value, text] : shortForms) EXPECT_EQ(dxf::ShortForm(value), text) << value;
}

// The header's extents are the box around everything drawn, worked out by hand for each case.
TEST_F(DxfWriter, ExtentsAreTheBoxAroundWhatIsDrawn) {
  struct Case {
    const char* what;
    std::function<void(DFX_Export&)> draw;
    const char* extents;  // the 10, 20 and 30 values of $EXTMIN, then of $EXTMAX
  };
  // Worked extents: the arc centred at (-1.5, 2) with radius 2.5 from 0 to 90 degrees runs from
  // (1, 2) to (-1.5, 4.5). Text "AB" of height 2 at (10, 5) spans 10 to 14 across and 4.333333 to
  // 7 up. Turned 90 degrees, it spans 8 to 10.66667 across and 5 to 9 up. The text's z of 1 shows
  // in both corners.
  const Case cases[] = {
      {"nothing drawn: the origin", [](auto&) {}, "0 0 0 0 0 0"},
      {"lines", [](auto& d) {
         d.DXF_Draw_Line("RACKING", 1, 2, 0, 3, -4, 0);
         d.DXF_Draw_Line("RACKING", -5, 1, 0, 0, 0, 0);
       }, "-5 -4 0 3 2 0"},
      {"upper right quarter", [](auto& d) { d.DXF_Draw_Arc("RACKING", -1.5F, 2, 0, 2.5F, 0, 90); },
       "-1.5 2 0 1 4.5 0"},
      {"lower right quarter", [](auto& d) { d.DXF_Draw_Arc("RACKING", 0, 0, 0, 1, 270, 360); }, "0 -1 0 1 0 0"},
      // From 350 to 10 degrees the arc passes 0 degrees, its rightmost point.
      {"arc across 0 degrees", [](auto& d) { d.DXF_Draw_Arc("RACKING", 0, 0, 0, 1, 350, 10); },
       "0.9848077 -0.1736482 0 1 0.1736482 0"},
      // "AB" 2 high: 4 wide, 2/3 below the base line.
      {"text", [](auto& d) { d.DXF_Draw_Text("RACKING", 10, 5, 1, 2, "AB", 0); }, "10 4.333333 1 14 7 1"},
      {"text turned upright", [](auto& d) { d.DXF_Draw_Text("RACKING", 10, 5, 1, 2, "AB", 90); },
       "8 5 1 10.66667 9 1"},
      {"rectangle", [](auto& d) { d.DXF_Draw_Rectangle("RACKING", 0, 0, 0, 10, 5, 0); }, "0 0 0 10 5 0"},
  };
  for (const Case& c : cases) {
    DFX_Export writer;
    c.draw(writer);
    // Splits the six expected values so they can be placed into the header's $EXTMIN and $EXTMAX
    // groups.
    std::istringstream values(c.extents);
    std::string v[6];
    for (std::string& value : v) values >> value;
    const std::string expected = "$EXTMIN| 10|" + v[0] + "| 20|" + v[1] + "| 30|" + v[2] + "|  9|$EXTMAX| 10|" +
                                 v[3] + "| 20|" + v[4] + "| 30|" + v[5] + "|  9|";
    EXPECT_NE(writer.DXF_GetHeader().find(expected), std::string::npos) << c.what << "\n" << writer.DXF_GetHeader();
  }
  // Replacing the entities starts the extents afresh.
  DFX_Export writer;
  writer.DXF_Draw_Line("RACKING", 100, 100, 0, 200, 200, 0);
  // Clearing the body resets the box; otherwise the maximum would stay at 200, 200 from the first
  // line.
  writer.DXF_SetBodyText("");
  writer.DXF_Draw_Line("RACKING", 1, 1, 0, 2, 2, 0);
  EXPECT_NE(writer.DXF_GetHeader().find("$EXTMAX| 10|2| 20|2| 30|0|"), std::string::npos);
}

TEST_F(DxfWriter, PointIsTheDecimalSeparatorUnderACommaLocale) {
  // Sets a decimal comma and a thousands point; the body must still show 12345.5, with no grouping
  // and a point.
  plat::SetNumberSeparators(",", ".");
  dxf.DXF_Draw_Line("RACKING", 1.5F, 12345.5F, 0, 0, 0, 0);
  dxf.DXF_Draw_Arc("RACKING", 0, 0, 0, 2.5F, 0, 90);
  EXPECT_EQ(dxf.DXF_GetBodyText(),
            "LINE|8|RACKING| 10|1.5| 20|12345.5| 30|0| 11|0| 21|0| 31|0|0|"
            "ARC|8|RACKING| 10|0| 20|0| 30|0| 40|2.5| 50|0| 51|90|0|");
}

TEST_F(DxfWriter, EveryLayerAnEntityNamesIsDeclaredOnce) {
  // The table starts with a count of 3 and layer "0". Drawing on "0" leaves the count at 3, while
  // the two new names RACKING and "R|X" raise it to 5.
  EXPECT_NE(dxf.DXF_GetHeader().find("TABLE|  2|LAYER| 70|     3|  0|LAYER|  2|0|"), std::string::npos);
  dxf.DXF_Draw_Line("0", 0, 0, 0, 1, 1, 0);
  EXPECT_NE(dxf.DXF_GetHeader().find("TABLE|  2|LAYER| 70|     3|"), std::string::npos);
  dxf.DXF_Draw_Line("RACKING", 0, 0, 0, 1, 1, 0);
  dxf.DXF_Draw_Rectangle("RACKING", 0, 0, 0, 1, 1, 0);
  dxf.DXF_Draw_Text("R|X", 0, 0, 0, 1, "t", 0);
  const std::string header = dxf.DXF_GetHeader();
  EXPECT_NE(header.find("TABLE|  2|LAYER| 70|     5|"), std::string::npos);
  // RACKING is drawn three times but declared only once.
  EXPECT_EQ(Occurrences(header, "LAYER|  2|RACKING| 70|     0| 62|     7|  6|CONTINUOUS|  0|"), 1u);
  // The bar in a layer name gets the same broken-bar substitution as in texts, both in the table
  // and on the entity.
  EXPECT_EQ(Occurrences(header, "LAYER|  2|R\xC2\xA6X| 70|"), 1u);
  EXPECT_NE(dxf.DXF_GetBodyText().find("TEXT|8|R\xC2\xA6X|"), std::string::npos);
}

TEST_F(DxfWriter, ValueThatIsNotANumberIsRefusedAndAddsNothing) {
  try {
    // NaN is refused with the overflow error number rather than written as a number.
    dxf.DXF_Draw_Line("RACKING", 0, NAN, 0, 1, 1, 0);
    FAIL() << "no error";
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.number(), plat::errOverflow);
  }
  EXPECT_THROW(dxf.DXF_Draw_Arc("RACKING", 0, 0, 0, INFINITY, 0, 90), plat::RuntimeError);
  // Neither refused call leaves any part of its entity in the body.
  EXPECT_EQ(dxf.DXF_GetBodyText(), "");
}

TEST_F(DxfWriter, EmptyDrawingIsTheHeaderAndTwoEmptySections) {
  const std::string path = Target("empty.dxf");
  Save(dxf, path);
  EXPECT_EQ(test::Dialogs().messageBoxes().back().prompt, "DXF file was saved to:\r\n" + path);
  const std::string bytes = test::ReadFile(path);
  // The file opens with the header section and version AC1009.
  EXPECT_TRUE(bytes.starts_with("  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n  9\r\n"));
  // The file closes with empty BLOCKS and ENTITIES sections and ends with EOF, with no line break
  // after it.
  EXPECT_TRUE(bytes.ends_with("  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n  0\r\n"
                              "SECTION\r\n  2\r\nBLOCKS\r\n  0\r\nENDSEC\r\n  0\r\n"
                              "SECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF"));
  // No separator bar survives, and every LF in the file belongs to a CRLF.
  EXPECT_EQ(bytes.find('|'), std::string::npos);
  EXPECT_EQ(Occurrences(bytes, "\n"), Occurrences(bytes, "\r\n"));
  EXPECT_EQ(bytes, dxf.DXF_FileBytes());
}

TEST_F(DxfWriter, SavingReplacesTheOldFileCompletely) {
  const std::string path = Target("hall.dxf");
  // The old file is 200000 bytes, far longer than the new drawing. An exact match afterwards shows
  // the file was truncated, not just overwritten at its start.
  test::WriteFile(path, std::string(200000, 'x'));
  dxf.DXF_Draw_Line("RACKING", 1, 2, 0, 3, 4, 0);
  Save(dxf, path);
  EXPECT_EQ(test::ReadFile(path), dxf.DXF_FileBytes());
  // The texts stay: saving again writes the same file.
  Save(dxf, path);
  EXPECT_EQ(test::ReadFile(path), dxf.DXF_FileBytes());
}

TEST_F(DxfWriter, ABodyFarLargerThanTheWritersBufferIsSavedWhole) {
  std::string body;
  for (int k = 0; k < 20000; ++k) {
    dxf.DXF_Draw_Line("RACKING", static_cast<float>(k), 0, 0, static_cast<float>(k), 1, 0);
    body += "LINE|8|RACKING| 10|" + std::to_string(k) + "| 20|0| 30|0| 11|" + std::to_string(k) + "| 21|1| 31|0|0|";
  }
  // The body keeps the two UTF-8 bytes of é; only the saved file converts it.
  dxf.DXF_Draw_Text("RACKING", 0, 0, 1, 1, "Gang \xC3\xA9", 0);  // é, one byte in the file
  body += "TEXT|8|RACKING| 10|0| 20|0| 30|1| 40|1|1|Gang \xC3\xA9| 50|0|0|";
  EXPECT_EQ(dxf.DXF_GetBodyText(), body);
  std::string lines;
  for (const char c : body) lines += c == '|' ? std::string("\r\n") : std::string(1, c);
  // Seven bytes are replaced: "Gang " plus the two-byte é, by the one byte 0xE9.
  lines.replace(lines.find("Gang \xC3\xA9"), 7, "Gang \xE9");
  // The body is copied by the kernel where the target is on the same kind of file system as the
  // user's temporary folder, and read and written where it is not (a memory file system).
  std::vector<std::string> targets = {Target("large.dxf")};
  // The memory-file-system target is only added when /dev/shm exists and is writable.
  if (std::filesystem::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0) {
    targets.push_back("/dev/shm/bym-dxf-test-" + std::to_string(getpid()) + ".dxf");
  }
  for (const std::string& path : targets) {
    SCOPED_TRACE(path);
    Save(dxf, path);
    const std::string bytes = test::ReadFile(path);
    EXPECT_NE(bytes.find("ENTITIES\r\n  0\r\n" + lines + "ENDSEC\r\n  0\r\nEOF"), std::string::npos);
    EXPECT_EQ(bytes, dxf.DXF_FileBytes());
  }
  // Only the /dev/shm file is removed here.
  if (targets.size() > 1) std::filesystem::remove(targets.back());
  // Drawing again from nothing forgets the large body.
  dxf.DXF_SetBodyText("");
  EXPECT_EQ(dxf.DXF_GetBodyText(), "");
}

TEST_F(DxfWriter, FailedSaveIsRaisedAndNeverReportedAsSaved) {
  const std::string missing = Target("no such folder/hall.dxf");
  try {
    // A target in a folder that does not exist raises the path-not-found error number.
    dxf.DXF_Save_To_File(missing);
    FAIL() << "no error";
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.number(), plat::errPathNotFound);
  }
  const std::string folder = test::MakeTempFolder("is a folder");
  // A folder given as the target raises an error, and the folder is left in place.
  EXPECT_THROW(dxf.DXF_Save_To_File(folder), plat::RuntimeError);
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  // A disk that fills up half way through leaves the drawing saved before as it was.
  const std::string path = Target("full disk.dxf");
  test::WriteFile(path, "the drawing saved before");
  // A thousand lines make a body well over the 20000-byte limit set below, so the write stops part
  // way.
  for (int k = 0; k < 1000; ++k) dxf.DXF_Draw_Line("RACKING", 0, 0, 0, float(k), 1, 0);
  int error = 0;
  test::WithFileSizeLimit(20000, [&] {
    try {
      dxf.DXF_Save_To_File(path);
    } catch (const plat::RuntimeError& e) {
      error = e.number();
    }
  });
  EXPECT_EQ(error, plat::errDiskFull);
  // The file from before is unchanged and no "saved" message box appeared, so a failed save
  // neither damages the old file nor reports success.
  EXPECT_EQ(test::ReadFile(path), "the drawing saved before");
  EXPECT_TRUE(test::Dialogs().messageBoxes().empty());
}

// The body past the writer's buffer waits in the user's temporary folder: when that folder
// cannot take it, the failure names the folder, with the error number of a full disk.
TEST_F(DxfWriter, ABodyTheTemporaryFolderCannotTakeIsToldAsThatFolders) {
  int number = 0;
  std::string description;
  test::WithFileSizeLimit(20000, [&] {
    try {
      // Drawing alone, with no save, fails here: the body spills into the temporary file, and the
      // file-size limit stops it.
      for (int k = 0; k < 5000; ++k) dxf.DXF_Draw_Line("RACKING", 0, 0, 0, float(k), 1, 0);
    } catch (const plat::RuntimeError& e) {
      number = e.number();
      description = e.description();
    }
  });
  EXPECT_EQ(number, plat::errDiskFull);
  // The description names the user's temporary folder and ends with the text of the disk-full
  // error.
  EXPECT_EQ(description, "the drawing's temporary file in " + plat::UserTempFolder() + " could not be written: Disk full");
}

TEST_F(DxfWriter, TextsAreWrittenInTheWindowsCodePage) {
  // The input is UTF-8; Ü and € are two and three bytes here.
  dxf.DXF_Draw_Text("RACKING", 0, 0, 0, 1, "Halle \xC3\x9C" "ber \xE2\x82\xAC 5", 0);  // Über €
  const std::string bytes = dxf.DXF_FileBytes();
  // In the file Ü is the single byte 0xDC and € is 0x80, the value that follows text group code 1.
  EXPECT_NE(bytes.find("\r\n1\r\n" "Halle \xDC" "ber \x80 5\r\n"), std::string::npos);
}

// Readers number the entities of a file without handles themselves; a handle of the file's own
// could collide with theirs (or with another rectangle's) and lose an entity.
TEST_F(DxfWriter, NoEntityIsLostToAHandle) {
  for (int k = 0; k < 200; ++k) dxf.DXF_Draw_Line("RACKING", 0, 0, 0, float(k), 1, 0);
  dxf.DXF_Draw_Rectangle("RACKING", 0, 0, 0, 10, 5, 0);
  dxf.DXF_Draw_Rectangle("RACKING", 1, 1, 0, 11, 6, 0);
  for (int k = 0; k < 200; ++k) dxf.DXF_Draw_Line("RACKING", 0, 0, 0, 1, float(k), 0);
  const std::string path = Target("handles.dxf");
  Save(dxf, path);
  const std::string bytes = test::ReadFile(path);
  // The 10 skips the length of "ENTITIES\r\n", so only the entities section's groups are checked.
  for (const auto& [code, value] : Groups(bytes.substr(bytes.find("ENTITIES\r\n") + 10))) {
    // Group code 5 carries an entity handle, so the check rejects it in either padding form.
    EXPECT_TRUE(code != "5" && code != "  5") << value;
  }
  const test::DxfReading reading = test::ReadDxf(path);
  ASSERT_TRUE(reading.ok) << reading.error;
  EXPECT_TRUE(reading.AuditFixes().isEmpty());
  // All 400 lines and both rectangles come through, with no repairs by the reader's audit.
  EXPECT_EQ(reading.Counts(), (std::map<std::string, int>{{"LINE", 400}, {"POLYLINE", 2}}));
}

TEST_F(DxfWriter, IndependentReaderFindsEveryEntityAsDrawn) {
  dxf.DXF_SetLayer("RACKING");
  dxf.DXF_Draw_Line("RACKING", 10, 131.23F, 0, 20, 131.23F, 0);
  dxf.DXF_Draw_Arc("RACKING", -1.5F, 2, 0, 2.5F, 270, 360);
  dxf.DXF_Draw_Text("RACKING", 1, 2, 1, 0.5F, "Bay | 1\r\nNorth", 90);
  dxf.DXF_Draw_Rectangle("RACKING", 0, 0, 0, 10, 5, 0);
  dxf.DXF_Draw_Rectangle("RACKING", 1, 1, 0, 11, 6, 0);
  // The polygon becomes four LINE entities, so the count below has 5 lines. Entities 5 to 8 are
  // the polygon's sides, after the line, the arc, the text and the two rectangles.
  dxf.DXF_Draw_Polygon("RACKING", 0, 0, 0, 4, 0, 0, 4, 3, 0, 0, 3, 0);
  const std::string path = Target("every entity.dxf");
  Save(dxf, path);

  const test::DxfReading dxfFile = test::ReadDxf(path);
  ASSERT_TRUE(dxfFile.ok) << dxfFile.error;
  EXPECT_EQ(dxfFile.json["version"].toString(), "AC1009");
  EXPECT_TRUE(dxfFile.AuditErrors().isEmpty()) << QJsonDocument(dxfFile.AuditErrors()).toJson().toStdString();
  EXPECT_TRUE(dxfFile.AuditFixes().isEmpty()) << QJsonDocument(dxfFile.AuditFixes()).toJson().toStdString();
  EXPECT_TRUE(dxfFile.HasLayer("RACKING"));
  EXPECT_EQ(dxfFile.Counts(), (std::map<std::string, int>{{"LINE", 5}, {"ARC", 1}, {"TEXT", 1}, {"POLYLINE", 2}}));

  const QJsonArray entities = dxfFile.Entities();
  for (const QJsonValue& e : entities) {
    EXPECT_EQ(e["layer"].toString(), "RACKING");
    for (const QJsonValue& layer : e["vertex_layers"].toArray()) EXPECT_EQ(layer.toString(), "RACKING");
  }
  // The float 131.23F is written with seven significant digits as "131.23", so the reader gets
  // exactly the double 131.23.
  EXPECT_DOUBLE_EQ(test::Coord(entities[0]["start"], 1), 131.23);
  EXPECT_DOUBLE_EQ(test::Coord(entities[1]["center"], 0), -1.5);
  EXPECT_EQ(entities[1]["start_angle"].toDouble(), 270);
  EXPECT_EQ(entities[2]["text"].toString(), QString::fromUtf8("Bay \xC2\xA6 1  North"));
  EXPECT_EQ(entities[2]["rotation"].toDouble(), 90);
  EXPECT_TRUE(entities[3]["closed"].toBool());
  EXPECT_EQ(test::Coord(entities[3]["points"][2], 0), 10);
  EXPECT_EQ(test::Coord(entities[3]["points"][2], 1), 5);
  // The last side runs from (0, 3) back to (0, 0), closing the polygon.
  EXPECT_EQ(test::Coord(entities[8]["end"], 1), 0);  // the polygon's last side closes it
}

TEST_F(DxfWriter, DrawersKeptForDimensionsAndClockFaces) {
  EXPECT_EQ(dxf::CircleText("CLOCK_FACE", 1, 2, 0, 3), "CIRCLE|8|CLOCK_FACE| 10|1| 20|2| 30|0| 40|3| 39|  0|0|");
  // The block is named *D followed by the given number, in both its 2 and 3 groups.
  EXPECT_EQ(dxf::DimensionBlockText(3), "BLOCK|  8|0|  2|*D3|70|     1| 10|0.0| 20|0.0| 30|0.0|  3|*D3|  1||0|ENDBLK|  8|0|0|");
  const std::string xdata =
      "1001|ACAD|1000|DSTYLE|1002|{|1070|   287|1070|     3|1070|    40|1040|8.0|1070|   271|1070|     3|1070|   "
      "272|1070|     3|1070|   279|1070|     0|1002|}|  0|";
  // With text "None" and a rotation of 0, neither the text group 1 nor the angle group 50 is
  // written.
  EXPECT_EQ(dxf::DimensionText("0", 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, "None"),
            "DIMENSION|  8|0|  6|CONTINUOUS|  2|*D0| 10|5| 20|6| 30|0.0| 11|7| 21|8| 31|0.0| 70|     0|"
            " 13|1| 23|2| 33|0.0| 14|3| 24|4| 34|0.0|" + xdata);
  // With text "12'" and a rotation of 45, group 1 comes after the 70 flags and group 50 comes
  // before the extended data.
  EXPECT_EQ(dxf::DimensionText("0", 2, 1, 2, 3, 4, 5, 6, 7, 8, 45, "12'"),
            "DIMENSION|  8|0|  6|CONTINUOUS|  2|*D2| 10|5| 20|6| 30|0.0| 11|7| 21|8| 31|0.0| 70|     0|  1|12'|"
            " 13|1| 23|2| 33|0.0| 14|3| 24|4| 34|0.0| 50|45|" + xdata);
  EXPECT_EQ(dxf::WidePolylineText("0", 0, 0, 0, 2, 1, 0),
            "POLYLINE|  8|0| 40|1| 41|1| 66|1| 70|1|0|VERTEX|  8|0| 10|0| 20|0| 30|0|  0|"
            "VERTEX|  8|0| 10|2| 20|0| 30|0|  0|VERTEX|  8|0| 10|2| 20|1| 30|0|  0|"
            "VERTEX|  8|0| 10|0| 20|1| 30|0|  0|SEQEND|  0|");
  EXPECT_FLOAT_EQ(dxf.DXF_GetRadians(180), 3.1415927F);
  // The conversion multiplies by 0.0174532925 and then narrows to float, and the check expects
  // exactly that float.
  EXPECT_EQ(dxf.DXF_GetRadians(180), static_cast<float>(180 * 0.0174532925));
}

}  // namespace
}  // namespace bym
