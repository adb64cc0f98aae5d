/*
 * Tests how project files are read and written: a fixed 3756-byte little-endian record, followed
 * by five-byte items that fill the window's aisle-width, flue-width and deleted-row lists. Helpers
 * build records byte by byte and items in memory, and write them to temporary folders. The tests
 * drive LoadFile and SaveFile, the pack and unpack functions, and the file checker. Damaged, cut
 * or oversized files must be refused with one box and must leave the open project as it was.
 * Failed saves must leave the old file, the project and the folder untouched. The test dialogs get
 * the expected boxes and answers before each call, and afterwards the test checks the count, the
 * style and any answer left over.
 */
#include "project/projectfile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/runtime/boxes.h"
#include "platform/runtime/inplacewrite.h"
#include "platform/runtime/littleendian.h"
#include "platform/runtime/paths.h"
#include "records/paramindex.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

namespace fs = std::filesystem;
using namespace ParamIndex;

// Float forms of NaN and infinity, for the four-byte font sizes and item values; the eight-byte
// fields get std::nan and HUGE_VAL instead.
constexpr float kFloatNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kFloatInfinity = std::numeric_limits<float>::infinity();

// The I16, F32 and F64 helpers write through data(), so the string must already hold at plus the
// width of the value; none of them grows it.
void PutI16(std::string& b, size_t at, int16_t v) { plat::le::PutI16(reinterpret_cast<uint8_t*>(b.data() + at), v); }
void PutF32(std::string& b, size_t at, float v) { plat::le::PutF32(reinterpret_cast<uint8_t*>(b.data() + at), v); }
void PutF64(std::string& b, size_t at, double v) { plat::le::PutF64(reinterpret_cast<uint8_t*>(b.data() + at), v); }
// Overwrites exactly ansi.size() bytes, so the record keeps its length while the text fits. The
// text goes in as raw single-byte characters, not UTF-8.
void PutText(std::string& b, size_t at, const std::string& ansi) { b.replace(at, ansi.size(), ansi); }

// A project record put together byte by byte, as another copy of the program would write it.
std::string HandBuiltRecord() {
  // Spaces pad every text field. Across these tests the layout is: six 16-bit fields from 0 to 10,
  // a 50-byte name at 12, text at 62, 101 eight-byte parameters from 92, 101 results from 900,
  // text from 1708, and the logo, guidance and font block from 3702 to the end.
  std::string b(3756, ' ');
  // InUse must be exactly -1; the damaged cases show that 0, 1, -2 or 255 here make the file "not
  // a project file".
  PutI16(b, 0, -1);
  PutI16(b, 2, 1);
  PutI16(b, 4, 4);
  // VersionRevision; the first test reads it back as 27.
  PutI16(b, 6, 27);
  // Metric and DoubleDeep at 8 and 10 may each be only 0 or -1.
  PutI16(b, 8, 0);
  PutI16(b, 10, -1);
  // The string is split after \xFC so that "d" is not read as part of the hex escape. On load the
  // byte becomes the UTF-8 u-umlaut, and the caption drops the trailing spaces.
  PutText(b, 12, "Lager S\xFC" "d  ");  // Windows-1252 u-umlaut
  PutText(b, 62, "K. Meyer");
  // Parameter k gets 0.5*k and result k gets 100.25+k. For example, result 100 is 200.25, as the
  // first test expects. Each loop writes 8 bytes per index, so the parameters end exactly where
  // the results begin, at 900.
  for (int k = 0; k <= 100; ++k) {
    PutF64(b, 92 + 8 * k, 0.5 * k);
    PutF64(b, 900 + 8 * k, 100.25 + k);
  }
  // The orientation may only be 0 or 1, and 0.5*AreaRotated need not be either, so it is set to 1.
  PutF64(b, 92 + 8 * AreaRotated, 1);
  // LevelLoadHeight(0) is the default height. Levels that load below an inch fall back to it.
  // Levels 1 to 20 get 0.91 to 1.10, all above that limit.
  PutF64(b, 92 + 8 * LevelLoadHeight(0), 1.2);
  for (int k = 1; k <= 20; ++k) PutF64(b, 92 + 8 * LevelLoadHeight(k), 0.9 + 0.01 * k);
  PutText(b, 1708, "reserved text kept as it is");
  // LogoPosition at 3702 and GuidanceType at 3704 each take only 0, 1 or 2.
  PutI16(b, 3702, 2);
  PutI16(b, 3704, 1);
  // The font names are 20 bytes each (3706 to 3726 and 3732 to 3752), padded with spaces. Each is
  // followed by its size as a four-byte float.
  PutText(b, 3706, "Times New Roman");
  PutF32(b, 3726, 14.5f);
  // SaveCount at 3730; each successful save raises it by one, so 41 becomes 42.
  PutI16(b, 3730, 41);
  PutText(b, 3732, "Arial");
  PutF32(b, 3752, 8.25f);
  return b;
}

// An item is five bytes: one tag byte, then the value as a little-endian float. 'A', 'F' and 'R'
// feed the aisle, flue and row lists.
std::string Item(char tag, float value) {
  std::string item(5, '\0');
  item[0] = tag;
  PutF32(item, 1, value);
  return item;
}

// Items are appended in the order given; within one tag, that order fixes each entry's place in
// its list.
std::string Items(std::initializer_list<std::pair<char, float>> items) {
  std::string out;
  for (const auto& [tag, value] : items) out += Item(tag, value);
  return out;
}

// A view of the string's bytes with no copy; the string must outlive the span.
std::span<const uint8_t> AsBytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// A project window with a file to load or save.
struct OpenProject {
  // The three things LoadFile fills and SaveFile reads; caption gets the project name without its
  // trailing spaces.
  ProjectRecord record;
  ProjectWindowState window;
  // Only a starting value. A failed load must leave whatever caption is there, since
  // ExpectUnchanged compares it.
  std::string caption = "Untitled";
};

// Returns the full path, ready for window.FileName; the name lets tests check spaces in paths and
// messages.
std::string WriteProject(const std::string& bytes, const std::string& name = "project.bym") {
  const std::string path = test::MakeTempFolder("projects") + "/" + name;
  test::WriteFile(path, bytes);
  return path;
}

TEST(ProjectFile, AHandBuiltFileLoadsAndSavesBackByteForByte) {
  // Three aisle, one flue and three row items. The lists start with an element 0 that the file
  // does not hold, so the aisles become {0, 3.5, -1, 0}, and the row value -1 lands at index 2.
  const std::string original =
      HandBuiltRecord() + Items({{'A', 3.5f}, {'A', -1}, {'A', 0}, {'F', 0.3f}, {'R', 0}, {'R', -1}, {'R', 0}});
  OpenProject p;
  p.window.FileName = WriteProject(original, "Lager.bym");
  ASSERT_TRUE(LoadFile(p.record, p.window, p.caption));

  EXPECT_EQ(p.record.InUse, -1);
  EXPECT_EQ(p.record.VersionRevision, 27);
  EXPECT_EQ(p.record.DoubleDeep, -1);
  // The 50-byte name field: 9 characters of name plus 41 spaces.
  EXPECT_EQ(p.record.ProjectName, "Lager S\u00FCd" + std::string(41, ' '));
  EXPECT_EQ(p.caption, "Lager S\u00FCd");
  EXPECT_EQ(p.record.Params[AreaRotated], 1);
  EXPECT_EQ(p.record.Results[100], 200.25);
  EXPECT_EQ(p.record.TitleFontName, "Times New Roman     ");
  EXPECT_EQ(p.record.SaveCount, 41);
  EXPECT_EQ(p.window.AisleWidths, (std::vector<float>{0, 3.5f, -1, 0}));
  EXPECT_EQ(p.window.FlueWidths, (std::vector<float>{0, 0.3f}));
  EXPECT_EQ(p.window.RowDeleted, (std::vector<bool>{false, false, true, false}));
  // A load clears the unsaved-changes flag and asks for a recalculation, whatever the file's
  // stored results.
  EXPECT_FALSE(p.window.SaveChangesRequired);
  EXPECT_EQ(p.window.RecalculateRequired, kRecalculate);

  // Set on purpose, to show that a successful SaveFile clears it.
  p.window.SaveChangesRequired = true;
  p.window.FileName = test::MakeTempFolder("saved") + "/Lager.bym";
  ASSERT_TRUE(SaveFile(p.record, p.window));
  // The saved file must equal the loaded bytes except SaveCount, 41 to 42 at 3730. The reserved
  // text and every item come back byte for byte.
  std::string expected = original;
  PutI16(expected, 3730, 42);
  EXPECT_EQ(test::ReadFile(p.window.FileName), expected);
  EXPECT_EQ(p.record.SaveCount, 42);
  EXPECT_FALSE(p.window.SaveChangesRequired);
}

// The expected lists include the element 0 that every loaded list starts with.
struct ItemCase {
  const char* name;
  std::string items;
  std::vector<float> aisles;
  std::vector<float> flues;
  std::vector<bool> rows;
};

TEST(ProjectFile, ItemsLoadIntoTheirLists) {
  // The unknown tags 'a', 'X' and 'r' still take five bytes each, which keeps the items after them
  // aligned. -0.0 compares equal to 0, so it keeps its row, while 0.5 and 7 delete theirs. A flue
  // of -1 and a flue of 0 stay apart.
  const ItemCase cases[] = {
      {"the record alone", "", {0}, {0}, {false}},
      {"one of each, the last item read like every other", Items({{'A', 2}, {'F', 0.2f}, {'R', -1}}), {0, 2}, {0, 0.2f}, {false, true}},
      {"order does not matter", Items({{'A', 3}, {'R', -1}, {'A', 4}}), {0, 3, 4}, {0}, {false, true}},
      {"unknown tags are skipped without shifting",
       Items({{'a', 9}, {'A', 1}, {'X', 9}, {'A', 2}, {'r', -1}, {'F', 5}}), {0, 1, 2}, {0, 5}, {false}},
      {"any value but 0 deletes the row", Items({{'R', 0.5f}, {'R', 0}, {'R', -0.0f}, {'R', 7}}), {0}, {0}, {false, true, false, false, true}},
      {"default and zero widths are kept apart", Items({{'F', -1}, {'F', 0}}), {0}, {0, -1, 0}, {false}},
  };
  for (const auto& c : cases) {
    const std::string bytes = HandBuiltRecord() + c.items;
    // UnpackProjectFile is only called once ProjectFileProblem finds nothing wrong, which it shows
    // by returning an empty string.
    ASSERT_EQ(ProjectFileProblem(AsBytes(bytes)), "") << c.name;
    const ProjectFileContents contents = UnpackProjectFile(AsBytes(bytes));
    EXPECT_EQ(contents.AisleWidths, c.aisles) << c.name;
    EXPECT_EQ(contents.FlueWidths, c.flues) << c.name;
    EXPECT_EQ(contents.RowDeleted, c.rows) << c.name;
  }
}

struct SaveCase {
  const char* name;
  std::vector<float> aisles;
  std::vector<float> flues;
  std::vector<bool> rows;
  std::string items;
};

// PackProjectFile writes the record, then the aisles, flues and rows from index 1 on, skipping
// element 0. A deleted row is written as -1 and a kept one as 0. A list without element 0 writes
// nothing.
TEST(ProjectFile, ListsAreWrittenAisleFlueRow) {
  const SaveCase cases[] = {
      {"empty lists", {0}, {0}, {false}, ""},
      {"lists without element 0", {}, {}, {}, ""},
      {"every entry, defaults included", {0, -1, 2.5f, -1}, {0, 0}, {false, true, false},
       Items({{'A', -1}, {'A', 2.5f}, {'A', -1}, {'F', 0}, {'R', -1}, {'R', 0}})},
      {"rows only", {0}, {0}, {false, false, false, true}, Items({{'R', 0}, {'R', 0}, {'R', -1}})},
  };
  for (const auto& c : cases) {
    ProjectRecord record = UnpackRecord(AsBytes(HandBuiltRecord()));
    const std::string bytes = PackProjectFile(record, c.aisles, c.flues, c.rows);
    // Packing leaves the record bytes as they are; only SaveFile raises SaveCount.
    EXPECT_EQ(bytes.substr(0, 3756), HandBuiltRecord()) << c.name;
    EXPECT_EQ(bytes.substr(3756), c.items) << c.name;
  }
}

// The old file has five items, and the new one must be cut to the record plus one item (3761
// bytes), so no old trailing item survives.
TEST(ProjectFile, SavingFewerEntriesLeavesExactlyThose) {
  OpenProject p;
  p.window.FileName = WriteProject(HandBuiltRecord() + Items({{'A', 1}, {'A', 2}, {'A', 3}, {'F', 1}, {'R', -1}}));
  ASSERT_TRUE(LoadFile(p.record, p.window, p.caption));
  p.window.ResetCustomLists();
  p.window.AisleWidths.push_back(7);
  ASSERT_TRUE(SaveFile(p.record, p.window));
  EXPECT_EQ(fs::file_size(p.window.FileName), 3756u + 5);

  OpenProject again;
  again.window.FileName = p.window.FileName;
  ASSERT_TRUE(LoadFile(again.record, again.window, again.caption));
  EXPECT_EQ(again.window.AisleWidths, (std::vector<float>{0, 7}));
  EXPECT_EQ(again.window.FlueWidths, std::vector<float>{0});
  EXPECT_EQ(again.window.RowDeleted, std::vector<bool>{false});
  // The record was loaded with 41 and saved once.
  EXPECT_EQ(again.record.SaveCount, 42);
}

// Levels below 0.0254 load as the default height, 1.2. This covers 0, just under the limit and
// negative values; exactly 0.0254 is kept.
TEST(ProjectFile, LevelsBelowAnInchTakeTheDefaultHeight) {
  std::string bytes = HandBuiltRecord();
  PutF64(bytes, 92 + 8 * LevelLoadHeight(1), 0);
  PutF64(bytes, 92 + 8 * LevelLoadHeight(2), 0.0253);
  PutF64(bytes, 92 + 8 * LevelLoadHeight(3), 0.0254);  // exactly one inch stays
  PutF64(bytes, 92 + 8 * LevelLoadHeight(20), -5);
  OpenProject p;
  p.window.FileName = WriteProject(bytes);
  ASSERT_TRUE(LoadFile(p.record, p.window, p.caption));
  EXPECT_EQ(p.record.Params[LevelLoadHeight(1)], 1.2);
  EXPECT_EQ(p.record.Params[LevelLoadHeight(2)], 1.2);
  EXPECT_EQ(p.record.Params[LevelLoadHeight(3)], 0.0254);
  EXPECT_EQ(p.record.Params[LevelLoadHeight(4)], 0.9 + 0.01 * 4);
  EXPECT_EQ(p.record.Params[LevelLoadHeight(20)], 1.2);

  // The replaced value, not the one in the original file, is what the next save writes.
  ASSERT_TRUE(SaveFile(p.record, p.window));
  const std::string saved = test::ReadFile(p.window.FileName);
  EXPECT_EQ(plat::le::GetF64(AsBytes(saved).data() + 92 + 8 * LevelLoadHeight(1)), 1.2);
}

// The count goes up by one and sticks at 32767, the largest int16_t: -1 becomes 0, 32766 becomes
// 32767, and 32767 stays.
TEST(ProjectFile, SaveCountStopsAtItsHighestValue) {
  struct Count {
    int16_t before, after;
  };
  for (const Count c : {Count{0, 1}, Count{-1, 0}, Count{32766, 32767}, Count{32767, 32767}}) {
    OpenProject p;
    p.record = UnpackRecord(AsBytes(HandBuiltRecord()));
    p.record.SaveCount = c.before;
    p.window.FileName = test::MakeTempFolder("saved") + "/count.bym";
    ASSERT_TRUE(SaveFile(p.record, p.window));
    EXPECT_EQ(p.record.SaveCount, c.after);
    EXPECT_EQ(plat::le::GetI16(AsBytes(test::ReadFile(p.window.FileName)).data() + 3730), c.after);
  }
}

// The project already open in the window before a load or save that fails.
OpenProject ProjectInUse() {
  // Loaded from a file with one aisle and one deleted row, in its own folder.
  OpenProject p;
  p.window.FileName = WriteProject(HandBuiltRecord() + Items({{'A', 3}, {'R', -1}}), "in use.bym");
  // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
  // returning void.
  EXPECT_TRUE(LoadFile(p.record, p.window, p.caption));
  // A successful load would set both flags the other way (false and kRecalculate), so these values
  // show whether a failed call touched the window.
  p.window.SaveChangesRequired = true;
  p.window.RecalculateRequired = kResultsCurrent;
  return p;
}

// The packed bytes compare every record field exactly, floats included. FileName is not compared,
// so callers put it back before the check.
void ExpectUnchanged(const OpenProject& now, const OpenProject& before) {
  EXPECT_EQ(PackRecord(now.record), PackRecord(before.record));
  EXPECT_EQ(now.window.AisleWidths, before.window.AisleWidths);
  EXPECT_EQ(now.window.FlueWidths, before.window.FlueWidths);
  EXPECT_EQ(now.window.RowDeleted, before.window.RowDeleted);
  EXPECT_EQ(now.window.SaveChangesRequired, before.window.SaveChangesRequired);
  EXPECT_EQ(now.window.RecalculateRequired, before.window.RecalculateRequired);
  EXPECT_EQ(now.caption, before.caption);
}

struct DamagedCase {
  const char* name;
  std::string bytes;
  const char* reason;
};

// The hand-built record with one eight-byte field replaced, and no items.
std::string WithF64(size_t at, double value) {
  std::string b = HandBuiltRecord();
  PutF64(b, at, value);
  return b;
}

// Each case holds the bytes of a file LoadFile must refuse, and the reason expected after "cannot
// be opened:".
std::vector<DamagedCase> DamagedFiles() {
  std::vector<DamagedCase> cases;
  const std::string good = HandBuiltRecord() + Items({{'A', 2}, {'F', 1}});
  // Cuts at each field start and at 3755, one byte short; any length below 3756, including an
  // empty file, is too short.
  for (size_t cut : {0, 1, 2, 12, 62, 92, 900, 1708, 3702, 3704, 3706, 3726, 3730, 3732, 3752, 3755}) {
    cases.push_back({"cut inside the record", good.substr(0, cut), "it is too short to be a project file"});
  }
  for (int16_t inUse : {0, 1, -2, 255}) {
    std::string b = good;
    PutI16(b, 0, inUse);
    cases.push_back({"InUse not -1", b, "it is not a project file"});
  }
  // Its first two bytes are text, so InUse is not -1.
  cases.push_back({"a text file", "Hello, this is no project at all" + std::string(4000, '.'), "it is not a project file"});
  // The message names AreaDepth by its index, 3. The two infinite cases below give the sign in
  // neither case.
  cases.push_back({"a NaN parameter", WithF64(92 + 8 * AreaDepth, std::nan("")), "parameter 3 is not a number"});
  cases.push_back({"an infinite parameter", WithF64(92 + 8 * 57, -HUGE_VAL), "parameter 57 is infinite"});
  cases.push_back({"an infinite result", WithF64(900 + 8 * 10, HUGE_VAL), "result 10 is infinite"});
  {
    std::string b = HandBuiltRecord();
    PutF32(b, 3726, kFloatNaN);
    cases.push_back({"a NaN font size", b, "the size of the title font is not a number"});
    b = HandBuiltRecord();
    PutF32(b, 3752, kFloatInfinity);
    cases.push_back({"an infinite font size", b, "the size of the dimension font is infinite"});
  }
  // An orientation that is neither 0 nor 1 is refused, including fractions and negatives.
  cases.push_back({"orientation 7", WithF64(92 + 8 * AreaRotated, 7), "the orientation of the area is 7; it can only be 0 or 1"});
  cases.push_back({"orientation 1.5", WithF64(92 + 8 * AreaRotated, 1.5), "the orientation of the area is 1.5"});
  cases.push_back({"orientation -1", WithF64(92 + 8 * AreaRotated, -1), "the orientation of the area is -1"});
  // Physical ranges: the field is named, with its value and its range.
  cases.push_back({"a negative width", WithF64(92 + 8 * AreaWidth, -3), "AreaWidth is -3; it must be from 0 to 10000 m"});
  cases.push_back({"a 20 km depth", WithF64(92 + 8 * AreaDepth, 20000), "AreaDepth is 20000; it must be from 0 to 10000 m"});
  // Values are shown without a leading zero and with an E exponent, as "-.5", "-1E-06" and "1E+39"
  // show.
  cases.push_back({"a negative beam", WithF64(92 + 8 * BeamLength(2), -0.5), "BeamLength(2) is -.5; it must be from 0 to"});
  // BeamLength(1) must be more than 0, while other beams, as the case above shows, may start at 0.
  cases.push_back({"no main beam", WithF64(92 + 8 * BeamLength(1), 0), "BeamLength(1) is 0; it must be more than 0 and at most 10000 m"});
  cases.push_back({"a load of no width", WithF64(92 + 8 * LoadWidth, 0), "LoadWidth is 0; it must be more than 0"});
  cases.push_back({"a negative default level", WithF64(92 + 8 * LevelLoadHeight(0), -2), "LevelLoadHeight(0) is -2"});
  cases.push_back({"a level of 11 km", WithF64(92 + 8 * LevelLoadHeight(7), 11000), "LevelLoadHeight(7) is 11000"});
  cases.push_back({"a negative grid", WithF64(92 + 8 * GridSizeZ, -1e-6), "GridSizeZ is -1E-06"});
  cases.push_back({"30,000 cross aisles", WithF64(92 + 8 * CrossAisleCount(1), 30000), "CrossAisleCount(1) is 30000; it must be from 0 to 1000"});
  cases.push_back({"a huge column place", WithF64(92 + 8 * FirstColumnX, 1e39), "FirstColumnX is 1E+39"});
  // The colours must lie from 0 to 16777215; -1e-9 and 2^31 are outside, as the cases below show.
  cases.push_back({"a colour below black", WithF64(92 + 8 * RackColour, -1), "RackColour is -1; it must be from 0 to 16777215"});
  cases.push_back({"a colour past white", WithF64(92 + 8 * LoadColour, 16777216), "LoadColour is 16777216; it must be from 0 to 16777215"});
  cases.push_back({"a pallet colour of 2^31", WithF64(92 + 8 * PalletColour, 2147483648.0), "PalletColour is 2147483648"});
  cases.push_back({"a column colour a hair below black", WithF64(92 + 8 * ColumnColour, -1e-9), "ColumnColour is -1E-09"});
  // Dates outside years 100 to 9999 are refused; the edge values that still load are in
  // FieldsAtTheEdgesOfTheirRangesOpen.
  cases.push_back({"a date of year 2 billion", WithF64(92 + 8 * CreationDate, 1e30), "CreationDate is 1E+30, which is no date of the years 100 to 9999"});
  cases.push_back({"a date before year 100", WithF64(92 + 8 * CreationDate, -657435), "CreationDate is -657435"});
  {
    // Offsets of 16-bit fields, each with a value outside its set and the reason expected for it.
    const struct {
      size_t at;
      int16_t value;
      const char* reason;
    } flags[] = {{8, 1, "Metric is 1; it can only be one of 0, -1"},
                 {10, 2, "DoubleDeep is 2; it can only be one of 0, -1"},
                 {3704, 3, "GuidanceType is 3; it can only be one of 0, 1, 2"},
                 {3704, -1, "GuidanceType is -1"},
                 {3702, 9, "LogoPosition is 9; it can only be one of 0, 1, 2"}};
    for (const auto& f : flags) {
      std::string b = HandBuiltRecord();
      PutI16(b, f.at, f.value);
      cases.push_back({"a flag out of range", b, f.reason});
    }
    std::string b = HandBuiltRecord();
    PutF32(b, 3726, -8);
    cases.push_back({"a negative font size", b, "TitleFontSize is -8; it must be from 0 to 1638 points"});
    b = HandBuiltRecord();
    PutF32(b, 3752, 1e9f);
    cases.push_back({"a huge font size", b, "DimensionFontSize is 1000000000"});
  }
  // Entries are counted from 1 within one tag. That matches the list index, since element 0 is not
  // in the file.
  cases.push_back({"a 20 km aisle", HandBuiltRecord() + Items({{'A', -1}, {'A', 20000}}),
                   "entry 2 of its custom aisle widths is 20000; a width can be at most 10000 m"});
  cases.push_back({"a NaN aisle width", HandBuiltRecord() + Items({{'A', 1}, {'A', kFloatNaN}}), "entry 2 of its custom aisle widths is not a number"});
  cases.push_back({"an infinite flue width", HandBuiltRecord() + Items({{'F', -kFloatInfinity}}), "entry 1 of its custom flue widths is infinite"});
  cases.push_back({"an infinite row flag", HandBuiltRecord() + Items({{'R', kFloatInfinity}}), "entry 1 of its deleted rack rows is infinite"});
  {
    std::string rows = HandBuiltRecord();
    // 32768 row items, one more than the 32767 that FullListsStillLoad shows a list may hold.
    for (int k = 0; k < 32768; ++k) rows += Item('R', 0);
    cases.push_back({"a huge list", rows, "it holds more deleted rack rows than any layout can have"});
    // The record plus three full lists plus 5 bytes, that is MaxFileSize + 5. It must be refused
    // for its size, because unknown 'Z' tags would otherwise just be skipped.
    std::string huge = HandBuiltRecord() + std::string(3 * 32767 * 5 + 5, 'Z');
    cases.push_back({"far longer than any layout needs", huge, "it is far longer than any project file"});
  }
  return cases;
}

TEST(ProjectFile, DamagedFilesAreRefusedAndChangeNothing) {
  for (const auto& c : DamagedFiles()) {
    // Each case starts from a loaded project, so a refused load can be checked against real state.
    OpenProject p = ProjectInUse();
    const OpenProject before = p;
    const std::string path = WriteProject(c.bytes, "damaged file.bym");
    p.window.FileName = path;
    test::Dialogs().Clear();
    // The prompt is the quoted path, "cannot be opened:", a carriage return, then the reason.
    test::Dialogs().ExpectMessageBox(plat::vbOK, std::string("\"") + path + "\" cannot be opened:\r" + c.reason);
    EXPECT_FALSE(LoadFile(p.record, p.window, p.caption)) << c.name;
    p.window.FileName = before.window.FileName;
    ExpectUnchanged(p, before);
    ASSERT_EQ(test::Dialogs().messageBoxes().size(), 1u) << c.name;
    // A refused file gets one box with the exclamation style, and no queued answer is left over.
    EXPECT_EQ(test::Dialogs().messageBoxes()[0].style, plat::vbExclamation) << c.name;
    EXPECT_EQ(test::Dialogs().pending(), 0u) << c.name;
  }
}

// The edges of the ranges still open: nothing in them is out of a warehouse's reach.
TEST(ProjectFile, FieldsAtTheEdgesOfTheirRangesOpen) {
  // Values on or just inside each range that must still open. LoadWidth 1e-9 is just above 0; the
  // two dates are the ends of the allowed years; parameter 60 holds -1e300 and still opens.
  const struct {
    size_t at;
    double value;
  } edges[] = {{92 + 8 * AreaWidth, 10000}, {92 + 8 * AreaDepth, 0},       {92 + 8 * LoadWidth, 1e-9},
               {92 + 8 * CrossAisleCount(0), 1000}, {92 + 8 * CreationDate, -657434.5},
               {92 + 8 * CreationDate, 2958465.99}, {92 + 8 * GridSizeX, 0}, {92 + 8 * 60, -1e300},
               {92 + 8 * RackColour, 0}, {92 + 8 * ColumnColour, 16777215}};
  for (const auto& e : edges) {
    OpenProject p;
    p.window.FileName = WriteProject(WithF64(e.at, e.value));
    EXPECT_TRUE(LoadFile(p.record, p.window, p.caption)) << e.at << " " << e.value;
  }
}

// One to four bytes after the last whole item are ignored, and the user is told (one byte in the
// singular); the items before them load whole.
TEST(ProjectFile, StrayBytesAfterTheLastItemAreIgnoredWithAMessage) {
  const std::string good = HandBuiltRecord() + Items({{'A', 2}, {'F', 1}});
  // told[0] is never used, since stray starts at 1. The stray 'A' bytes look like a tag but make
  // no whole item.
  const char* const told[] = {"",
                              "\" ends with 1 byte that makes no whole entry; it was ignored.",
                              "\" ends with 2 bytes that make no whole entry; they were ignored.",
                              "\" ends with 3 bytes that make no whole entry; they were ignored.",
                              "\" ends with 4 bytes that make no whole entry; they were ignored."};
  for (size_t stray = 1; stray <= 4; ++stray) {
    OpenProject p;
    p.window.FileName = WriteProject(good + std::string(stray, 'A'));
    test::Dialogs().Clear();
    test::Dialogs().ExpectMessageBox(plat::vbOK, told[stray]);
    ASSERT_TRUE(LoadFile(p.record, p.window, p.caption)) << stray;
    EXPECT_EQ(p.window.AisleWidths, (std::vector<float>{0, 2})) << stray;
    EXPECT_EQ(p.window.FlueWidths, (std::vector<float>{0, 1})) << stray;
    ASSERT_EQ(test::Dialogs().messageBoxes().size(), 1u) << stray;
    // The load succeeds, so the box has the information style, not the exclamation style.
    EXPECT_EQ(test::Dialogs().messageBoxes()[0].style, plat::vbInformation) << stray;
    EXPECT_EQ(test::Dialogs().pending(), 0u);
  }
  // A whole file says nothing.
  OpenProject p;
  p.window.FileName = WriteProject(good);
  test::Dialogs().Clear();
  ASSERT_TRUE(LoadFile(p.record, p.window, p.caption));
  EXPECT_TRUE(test::Dialogs().messageBoxes().empty());
}

TEST(ProjectFile, FullListsStillLoad) {
  std::string bytes = HandBuiltRecord();
  for (char tag : {'A', 'F', 'R'})
    for (int k = 0; k < 32767; ++k) bytes += Item(tag, -1);
  ASSERT_EQ(bytes.size(), ProjectFileLayout::MaxFileSize);
  OpenProject p;
  p.window.FileName = WriteProject(bytes);
  ASSERT_TRUE(LoadFile(p.record, p.window, p.caption));
  // 32767 rows plus element 0.
  EXPECT_EQ(p.window.RowDeleted.size(), 32768u);
}

TEST(ProjectFile, AnUnreadableFileGoesToTheErrorHandler) {
  OpenProject p = ProjectInUse();
  const OpenProject before = p;
  p.window.FileName = test::ScratchFolder() + "/missing.bym";
  // The open fails in the error handler; its box is answered Ignore, and LoadFile returns false.
  test::Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error  53 File not found");
  EXPECT_FALSE(LoadFile(p.record, p.window, p.caption));
  p.window.FileName = before.window.FileName;
  ExpectUnchanged(p, before);
  EXPECT_EQ(test::Dialogs().messageBoxes()[0].title, "frmProject - LoadFile");
}

// A pipe or a folder under a project's name is refused through the handler, not waited on.
TEST(ProjectFile, OnlyARegularFileIsOpened) {
  // Opening a FIFO to read blocks until a writer comes, so this test would hang if LoadFile opened
  // it. It must be refused as error 75, like the folder itself.
  const std::string folder = test::MakeTempFolder("project");
  ASSERT_EQ(::mkfifo((folder + "/pipe.bym").c_str(), 0600), 0);
  for (const std::string& path : {folder + "/pipe.bym", folder}) {
    OpenProject p = ProjectInUse();
    const OpenProject before = p;
    p.window.FileName = path;
    test::Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error  75 Path/File access error");
    EXPECT_FALSE(LoadFile(p.record, p.window, p.caption)) << path;
    p.window.FileName = before.window.FileName;
    ExpectUnchanged(p, before);
  }
}

TEST(ProjectFile, WithoutTheToolsLibraryNothingChanges) {
  // The library is loaded at its first use (each test starts without it), so the open project
  // is set up without it.
  OpenProject p;
  p.record = UnpackRecord(AsBytes(HandBuiltRecord()));
  p.window.AisleWidths = {0, 3};
  p.window.SaveChangesRequired = true;
  const OpenProject before = p;
  p.window.FileName = WriteProject(HandBuiltRecord() + Items({{'F', 4}}));
  // The program folder points at an empty folder, so the library is not found. That gives an OK
  // box about it, then trapped error 53, answered Ignore.
  plat::SetProgramFolderOverride(test::MakeTempFolder("no library here"));
  test::Dialogs().ExpectMessageBox(plat::vbOK, "was not found");
  test::Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error  53");
  EXPECT_FALSE(LoadFile(p.record, p.window, p.caption));
  p.window.FileName = before.window.FileName;
  ExpectUnchanged(p, before);
}

TEST(ProjectFile, AFailedSaveLeavesTheOldFileAndTheProject) {
  OpenProject p = ProjectInUse();
  const std::string oldBytes = test::ReadFile(p.window.FileName);
  p.window.AisleWidths.push_back(9);
  const OpenProject before = p;

  // The disk fills up half way through the write.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The soft limit of 1000 bytes is below the 3756-byte record, so the write fails part way. The
  // hard limit is kept so the old limit can be put back.
  rlimit limit{1000, saved.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  test::Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error  61 Disk full");
  test::Dialogs().ExpectMessageBox(plat::vbOK, "The project could not be saved: Disk full.\r\"" + p.window.FileName +
                                                   "\" has not been changed.");
  // The limit is restored right after the call, before any check that could return early.
  EXPECT_FALSE(SaveFile(p.record, p.window));
  ::setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_EQ(test::Dialogs().messageBoxes()[0].title, "frmProject - SaveFile");
  EXPECT_EQ(test::ReadFile(p.window.FileName), oldBytes);
  ExpectUnchanged(p, before);
  EXPECT_EQ(p.record.SaveCount, 41);
  EXPECT_EQ(fs::file_size(p.window.FileName), oldBytes.size());
  size_t entries = 0;
  // The folder held only the project file, so one entry means no temporary file was left behind.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(fs::path(p.window.FileName).parent_path())) ++entries;
  EXPECT_EQ(entries, 1u);  // no temporary file left behind
}

// A project file written in place (it has a second name) whose write failed and whose old
// contents could not be put back either is not said to be unchanged: the message says that it may
// be incomplete and where its contents from before the save are.
TEST(ProjectFile, AFileWhoseOldContentsCouldNotBePutBackIsSaidToBeIncomplete) {
  OpenProject p = ProjectInUse();
  const std::string oldBytes = test::ReadFile(p.window.FileName);
  // A second hard link makes the save write in place, the path these step hooks reach.
  ASSERT_EQ(::link(p.window.FileName.c_str(), (p.window.FileName + " too").c_str()), 0);
  p.window.AisleWidths.push_back(9);
  const OpenProject before = p;
  // The hook raises Disk full once the new bytes are written, and an I/O error while putting the
  // old ones back. The destructor removes the hook even when a check fails.
  struct Hook {
    Hook() {
      plat::SetInPlaceStepHook([](plat::InPlaceStep step) {
        if (step == plat::InPlaceStep::Written) plat::Raise(plat::errDiskFull);
        if (step == plat::InPlaceStep::PuttingBack) plat::Raise(plat::errDeviceIO);
      });
    }
    ~Hook() { plat::SetInPlaceStepHook(nullptr); }
  } hook;
  test::Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error  61 Disk full");
  test::Dialogs().ExpectMessageBox(plat::vbOK, "may be incomplete");
  EXPECT_FALSE(SaveFile(p.record, p.window));
  ExpectUnchanged(p, before);
  // The copy of the old contents stays, holds exactly the bytes from before, and is named in the
  // second box.
  const std::vector<std::string> copies = plat::LeftBackupsOf(p.window.FileName);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(test::ReadFile(copies[0]), oldBytes);
  ASSERT_EQ(test::Dialogs().messageBoxes().size(), 2u);
  EXPECT_EQ(test::Dialogs().messageBoxes()[1].prompt, "The project could not be saved: Disk full; \"" + p.window.FileName +
                                                          "\" may be incomplete: its contents from before the save are in \"" +
                                                          copies[0] + "\".");
}

// A project file that another program holds (a reader's shared lock) cannot be written in place
// meanwhile: after a few seconds the usual error box names the file and says that another program
// uses it, and Retry, once that program has let go, saves the project.
TEST(ProjectFile, ASaveHeldUpByAnotherProgramIsRetriedFromTheErrorBox) {
  OpenProject p = ProjectInUse();
  const std::string otherName = p.window.FileName + " too";
  // A second name means the save writes into the locked file itself.
  ASSERT_EQ(::link(p.window.FileName.c_str(), otherName.c_str()), 0);  // written in place
  p.window.AisleWidths = {0, 9};
  test::LockHolder holder(p.window.FileName, LOCK_SH);
  ASSERT_TRUE(holder.held());
  struct Restore {
    // Shortens the wait for the lock to 200 ms, keeps the old wait, and restores it along with the
    // hook at scope exit.
    std::chrono::milliseconds wait = plat::SetInPlaceLockWait(std::chrono::milliseconds(200));
    ~Restore() {
      plat::SetInPlaceLockWait(wait);
      plat::SetInPlaceStepHook(nullptr);
    }
  } restore;
  int tries = 0;
  plat::SetInPlaceStepHook([&](plat::InPlaceStep step) {
    // The try after the box: the other program has let go by then.
    if (step == plat::InPlaceStep::Opened && ++tries == 2) holder.LetGo();
  });
  test::Dialogs().ExpectMessageBox(plat::vbRetry, "Trapped Error  70 Permission denied: \"" + p.window.FileName +
                                                      "\" is in use by another program");
  EXPECT_TRUE(SaveFile(p.record, p.window));
  EXPECT_EQ(tries, 2);
  EXPECT_EQ(test::Dialogs().messageBoxes().size(), 1u);
  EXPECT_FALSE(p.window.SaveChangesRequired);
  OpenProject reopened;
  reopened.window.FileName = otherName;
  // Loading through the other name shows that the write went into the same file.
  ASSERT_TRUE(LoadFile(reopened.record, reopened.window, reopened.caption));
  EXPECT_EQ(reopened.window.AisleWidths, (std::vector<float>{0, 9}));
}

// The copies of a project file's contents that saves which did not finish left beside it are
// named when it is opened: one, or several newest first; a file without any says nothing. The
// user's own copies beside it, whatever their names, and another file's copy are never told.
TEST(ProjectFile, CopiesLeftBySavesThatDidNotFinishAreTold) {
  struct Case {
    const char* what;
    size_t copies;
    // The % markers are filled with real paths below.
    std::string told;  // "" for no message; %F the file, %1... the copies, oldest first
  };
  const Case cases[] = {
      {"none", 0, ""},
      {"one", 1,
       "A save of \"%F\" did not finish: the file may be incomplete, so check it. Its contents from before that save "
       "are in \"%1\". To go back to them, open that copy (choose \"All Files (*)\" in the Open dialog) and save it as "
       "\"%F\". The next save of the file that finishes removes the copy."},
      {"three", 3,
       "Saves of \"%F\" did not finish: the file may be incomplete, so check it. Its contents from before them are in "
       "\"%3\" (the newest), \"%2\" and \"%1\". To go back to them, open a copy (choose \"All Files (*)\" in the Open "
       "dialog) and save it as \"%F\". The next save of the file that finishes removes the copies."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = test::MakeTempFolder("left");
    const std::string path = folder + "/p.bym";
    test::WriteFile(path, HandBuiltRecord());
    test::WriteFile(folder + "/q.bym", HandBuiltRecord());
    // A copy beside q.bym belongs to another file and must not be named for p.bym.
    ASSERT_FALSE(test::LeaveACopyOfTheOldContents(folder + "/q.bym").empty());
    // Files the user made, even ones whose names look like the program's copies, must never be
    // named.
    for (const char* users : {"p.bym.20240101.bak", "p.bym.1.bak", "p.bym.~bym0123456789ab.bak"})
      test::WriteFile(folder + "/" + users, "the user's own");
    std::string told = c.told;
    for (size_t i = 0; i < c.copies; ++i) {
      const std::string copy = test::LeaveACopyOfTheOldContents(path);
      ASSERT_FALSE(copy.empty());
      // The copies are given times a second apart in order made, so copy 1 is the oldest; the
      // message lists them newest first.
      const timespec times[2] = {{1000000000 + static_cast<time_t>(i), 0}, {1000000000 + static_cast<time_t>(i), 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
      told.replace(told.find("%" + std::to_string(i + 1)), 2, copy);
    }
    // Every %F is replaced, since each message names the file more than once.
    for (size_t at; (at = told.find("%F")) != std::string::npos;) told.replace(at, 2, path);
    test::Dialogs().Clear();
    if (!told.empty()) test::Dialogs().ExpectMessageBox(plat::vbOK, told);
    // TellLeftBackups shows one exclamation box when there are copies and none when there are not.
    TellLeftBackups(path);
    ASSERT_EQ(test::Dialogs().messageBoxes().size(), told.empty() ? 0u : 1u);
    if (!told.empty()) {
      EXPECT_EQ(test::Dialogs().messageBoxes()[0].prompt, told);
      EXPECT_EQ(test::Dialogs().messageBoxes()[0].style, plat::vbExclamation);
    }
  }
}

// Where nothing proves a copy the program's (beside its file on a disk that takes no mark, without
// the record of the save that made it), no save removes it, and the message says that it may be
// removed by hand; beside copies that the next save removes, each is named.
TEST(ProjectFile, ACopyNoSaveRemovesMayBeRemovedByHand) {
  // LeftBackupsMessage builds the text from a list given newest first, with no files involved. The
  // flag is true for a copy the next save removes, as the "one of each" case shows.
  const std::string file = "/p/plan.bym";
  const std::string one = "/p/plan.bym.~bym669ec4c6c778.bak", two = "/p/plan.bym.~bym0123456789ab.bak";
  struct Case {
    const char* what;
    std::vector<plat::LeftBackup> backups;
    std::string told;
  };
  const Case cases[] = {
      {"one", {{one, false}},
       "A save of \"/p/plan.bym\" did not finish: the file may be incomplete, so check it. Its contents from before "
       "that save are in \"/p/plan.bym.~bym669ec4c6c778.bak\". To go back to them, open that copy (choose \"All Files "
       "(*)\" in the Open dialog) and save it as \"/p/plan.bym\". The copy may be removed by hand once it is no longer "
       "needed."},
      {"two", {{one, false}, {two, false}},
       "Saves of \"/p/plan.bym\" did not finish: the file may be incomplete, so check it. Its contents from before them "
       "are in \"/p/plan.bym.~bym669ec4c6c778.bak\" (the newest) and \"/p/plan.bym.~bym0123456789ab.bak\". To go back to "
       "them, open a copy (choose \"All Files (*)\" in the Open dialog) and save it as \"/p/plan.bym\". The copies may "
       "be removed by hand once they are no longer needed."},
      {"one of each", {{one, true}, {two, false}},
       "Saves of \"/p/plan.bym\" did not finish: the file may be incomplete, so check it. Its contents from before them "
       "are in \"/p/plan.bym.~bym669ec4c6c778.bak\" (the newest) and \"/p/plan.bym.~bym0123456789ab.bak\". To go back to "
       "them, open a copy (choose \"All Files (*)\" in the Open dialog) and save it as \"/p/plan.bym\". The next save "
       "of the file that finishes removes \"/p/plan.bym.~bym669ec4c6c778.bak\"; \"/p/plan.bym.~bym0123456789ab.bak\" may "
       "be removed by hand once it is no longer needed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LeftBackupsMessage(file, c.backups), c.told);
  }
}

// A new file that cannot be made: the message says why, and no old file is said to be unchanged.
TEST(ProjectFile, ANewFileThatCannotBeMadeIsReportedWithItsCause) {
  const std::string readOnly = test::MakeTempFolder("read only");
  struct Case {
    std::string name;
    bool readOnlyFolder;
    const char* trapped;
    std::string message;
  };
  const Case cases[] = {
      {test::ScratchFolder() + "/no folder/p.bym", false, "Trapped Error  76 Path not found",
       "The project could not be saved as \"" + test::ScratchFolder() + "/no folder/p.bym\": Path not found."},
      {"", false, "Trapped Error  64 Bad file name", "The project could not be saved: Bad file name."},
      {readOnly + "/new.bym", true, "Trapped Error  70 Permission denied",
       "The project could not be saved as \"" + readOnly + "/new.bym\": Permission denied: \"" + readOnly +
           "/new.bym\" cannot be saved: its folder \"" + readOnly + "\" may not be written."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenProject p = ProjectInUse();
    p.window.FileName = c.name;
    const OpenProject before = p;
    test::Dialogs().Clear();
    test::Dialogs().ExpectMessageBox(plat::vbIgnore, c.trapped);
    test::Dialogs().ExpectMessageBox(plat::vbOK, c.message);
    const auto save = [&] { EXPECT_FALSE(SaveFile(p.record, p.window)); };
    if (c.readOnlyFolder) {
      // The save runs while the folder cannot be written; the message names both the file and its
      // folder.
      test::WithReadOnlyFolder(readOnly, save);
    } else {
      save();
    }
    ExpectUnchanged(p, before);
    ASSERT_EQ(test::Dialogs().messageBoxes().size(), 2u);
    EXPECT_EQ(test::Dialogs().messageBoxes()[1].prompt, c.message);
    EXPECT_EQ(test::Dialogs().pending(), 0u);
  }
  // No file, temporary or final, was made in the read-only folder.
  EXPECT_TRUE(fs::is_empty(readOnly));
}

// What a project's name may stand for when it is saved. A file made read-only (for root too: the
// tests run as root), a pipe or a device (a node made here, as root only) is refused with its
// cause and stays as it was, and so are links that lead round in a loop; through a link to a file
// yet to be made that file is made and the link stays; a name of 255 bytes is saved.
TEST(ProjectFile, WhatASaveMayReplace) {
  const std::string folder = test::MakeTempFolder("save targets");
  // 251 + 4 = 255 bytes, the longest file name most Linux file systems allow.
  const std::string long255 = std::string(251, 'p') + ".bym";
  struct Case {
    const char* what;
    std::string name;
    std::function<void(const std::string& path)> make;  // what is there before
    bool readOnly;
    std::string trapped;  // "" when the project is saved
    std::string told;
    std::string written;  // the file that holds the project afterwards, "" for none
  };
  // The second box for a refused save: the cause, then the quoted path said to be unchanged.
  const auto notSaved = [&](const std::string& name, const std::string& why) {
    return "The project could not be saved: " + why + ".\r\"" + folder + "/" + name + "\" has not been changed.";
  };
  const Case cases[] = {
      {"a file made read-only", "read-only.bym", [](const std::string& p) { test::WriteFile(p, "the user's file"); }, true,
       "Trapped Error  70 Permission denied",
       notSaved("read-only.bym", "Permission denied: \"" + folder + "/read-only.bym\" may not be written"), ""},
      {"a pipe", "pipe.bym", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false,
       "Trapped Error  75 Path/File access error",
       notSaved("pipe.bym", "Path/File access error: \"" + folder + "/pipe.bym\" is a pipe, not a file"), ""},
      {"a device", "device.bym",
       [](const std::string& p) { ASSERT_EQ(::mknod(p.c_str(), S_IFCHR | 0600, ::makedev(1, 3)), 0); }, false,
       "Trapped Error  75 Path/File access error",
       notSaved("device.bym", "Path/File access error: \"" + folder + "/device.bym\" is a device, not a file"), ""},
      {"a link to a file yet to be made", "link.bym", [](const std::string& p) { fs::create_symlink("nowhere.bym", p); },
       false, "", "", "nowhere.bym"},
      {"a loop of links", "loop a.bym",
       [&](const std::string& p) {
         // Relative links resolve against the folder, so the two names lead to each other.
         fs::create_symlink("loop b.bym", p);
         fs::create_symlink("loop a.bym", folder + "/loop b.bym");
       },
       false, "Trapped Error  76 Path not found: the links of \"" + folder + "/loop a.bym\" form a loop",
       notSaved("loop a.bym", "Path not found: the links of \"" + folder + "/loop a.bym\" form a loop"), ""},
      {"a name of 255 bytes", long255, [](const std::string&) {}, false, "", "", long255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases reuse paths in one folder, so the device case is skipped when it cannot be made.
    if (c.name == "device.bym" && ::geteuid() != 0) continue;  // mknod of a device needs root
    const std::string path = folder + "/" + c.name;
    c.make(path);
    // symlink_status reports a link as a link, not as its target; a name not made yet gives
    // not_found.
    const auto kind = fs::symlink_status(path).type();
    // Only a regular file has contents to compare after a refused save.
    const std::string before = kind == fs::file_type::regular ? test::ReadFile(path) : "";
    OpenProject p = ProjectInUse();
    p.window.FileName = path;
    test::Dialogs().Clear();
    if (!c.trapped.empty()) {
      test::Dialogs().ExpectMessageBox(plat::vbIgnore, c.trapped);
      test::Dialogs().ExpectMessageBox(plat::vbOK, c.told);
    }
    bool saved = false;
    const auto save = [&] { saved = SaveFile(p.record, p.window); };
    if (c.readOnly) {
      test::WithReadOnlyFile(path, save);
    } else {
      save();
    }
    // A save must succeed exactly when no trapped error is expected.
    EXPECT_EQ(saved, c.trapped.empty());
    EXPECT_EQ(test::Dialogs().pending(), 0u);
    if (!c.told.empty()) {
      ASSERT_EQ(test::Dialogs().messageBoxes().size(), 2u);
      EXPECT_EQ(test::Dialogs().messageBoxes()[1].prompt, c.told);
    }
    // The kind is unchanged: the save wrote through the link or refused, and did not replace the
    // node with a file.
    if (kind != fs::file_type::not_found) { EXPECT_EQ(fs::symlink_status(path).type(), kind) << "a link stays a link, a pipe a pipe"; }
    if (kind == fs::file_type::regular && !saved) { EXPECT_EQ(test::ReadFile(path), before); }
    if (!c.written.empty()) {
      OpenProject loaded;
      loaded.window.FileName = folder + "/" + c.written;
      ASSERT_TRUE(LoadFile(loaded.record, loaded.window, loaded.caption));
      // p.record carries the SaveCount the save raised, so the loaded record must match it byte
      // for byte.
      EXPECT_EQ(PackRecord(loaded.record), PackRecord(p.record));
    }
  }
  // Nothing else in the folder: no temporary file.
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path().filename().string());
  std::sort(entries.begin(), entries.end());
  // link.bym's target was made by the save; loop b.bym was made by the loop case; the 255-byte
  // name is the file saved there.
  std::vector<std::string> expected{"link.bym", "loop a.bym", "loop b.bym", "nowhere.bym", "pipe.bym", "read-only.bym", long255};
  // device.bym exists only when the test ran as root and made it.
  if (::geteuid() == 0) expected.push_back("device.bym");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries, expected);
}

}  // namespace
}  // namespace bym
