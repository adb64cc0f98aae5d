/*
 * Checks the equipment table file: how one record packs into 1028 bytes, and how the three tables
 * are written in table order as record types 1, 2 and 3, closed by a type -1 terminator. It covers
 * how saving gives identifiers to new rows and duplicates, where loading stops, and how
 * EquipmentTableDamage names a damaged file. Helpers build rows and turn packed records into
 * strings, so byte ranges can be compared by offset. Saving writes identifiers back into the
 * tables it is given and carries HighestIdentifier through the terminator. Tests therefore save,
 * reload and save again to see values persist.
 */
#include "records/equipmenttables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/runtime/codepage.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/settings.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

namespace fs = std::filesystem;

// Builds raw bytes from values 0 to 255, each cast to char, to compare against packed output.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

EquipmentRecord Row(const std::string& description, int32_t id) {
  EquipmentRecord r;
  r.Description = description;
  r.EquipmentId = id;
  return r;
}

// Returns the packed bytes as a std::string, so substr can pick out a field by its offset.
std::string PackedText(const EquipmentRecord& r) {
  const auto packed = PackEquipmentRecord(r);
  return std::string(reinterpret_cast<const char*>(packed.data()), packed.size());
}

// Sets RecordType directly, for tests that write raw files where the stored type decides which
// table a record joins.
EquipmentRecord Typed(int16_t type, const std::string& description, int32_t id) {
  EquipmentRecord r = Row(description, id);
  r.RecordType = type;
  return r;
}

// Every field of a record at its byte offset.
TEST(EquipmentRecordLayout, EveryFieldInItsPlace) {
  // The identifier 0x01020304 is stored as 04 03 02 01, which shows little-endian order. Every
  // float is exactly representable, so its four IEEE single bytes are fixed. The final -1 of the
  // type group is stored as a 16-bit FF FF.
  EquipmentRecord r;
  r.Description = "Reach truck";
  r.RecordType = kEquipmentTypeRecord;
  r.EquipmentId = 0x01020304;
  r.Capacity = 1.0f;
  r.EquipmentType = {1.5f, 2.0f, -2.0f, 0.5f, 0.25f, 4.0f, -1};
  r.LoadBeam = {8.0f, 16.0f, 0.125f};
  r.EndFrame = {3.0f, 5.0f, 6.0f, 7.0f};
  const std::string packed = PackedText(r);
  ASSERT_EQ(packed.size(), 1028u);

  struct Field {
    size_t offset;
    std::string bytes;
  };
  // The offsets trace the layout: a 30-byte space-padded description, then a 16-bit type at 30 and
  // a 32-bit identifier at 32. Twelve zero bytes start at 36 and capacity sits at 48. The type
  // group runs from 52 to 77, then 22 spaces; the load beam runs from 100 to 111, then 36 spaces.
  // The end frame runs from 148 to 163, then 32 spaces, and 832 spaces fill the record out to
  // 1028.
  const Field fields[] = {
      {0, "Reach truck" + std::string(19, ' ')},
      {30, Bytes({1, 0})},
      {32, Bytes({4, 3, 2, 1})},
      {36, std::string(12, '\0')},
      {48, Bytes({0, 0, 0x80, 0x3F})},  // 1.0
      {52, Bytes({0, 0, 0xC0, 0x3F})},  // 1.5
      {56, Bytes({0, 0, 0x00, 0x40})},  // 2.0
      {60, Bytes({0, 0, 0x00, 0xC0})},  // -2.0
      {64, Bytes({0, 0, 0x00, 0x3F})},  // 0.5
      {68, Bytes({0, 0, 0x80, 0x3E})},  // 0.25
      {72, Bytes({0, 0, 0x80, 0x40})},  // 4.0
      {76, Bytes({0xFF, 0xFF})},
      {78, std::string(22, ' ')},
      {100, Bytes({0, 0, 0x00, 0x41})},  // 8.0
      {104, Bytes({0, 0, 0x80, 0x41})},  // 16.0
      {108, Bytes({0, 0, 0x00, 0x3E})},  // 0.125
      {112, std::string(36, ' ')},
      {148, Bytes({0, 0, 0x40, 0x40})},  // 3.0
      {152, Bytes({0, 0, 0xA0, 0x40})},  // 5.0
      {156, Bytes({0, 0, 0xC0, 0x40})},  // 6.0
      {160, Bytes({0, 0, 0xE0, 0x40})},  // 7.0
      {164, std::string(32, ' ')},
      {196, std::string(832, ' ')},
  };
  for (const auto& f : fields) EXPECT_EQ(packed.substr(f.offset, f.bytes.size()), f.bytes) << "offset " << f.offset;

  // Unpacking keeps the description's padding; every other field comes back unchanged.
  const auto back = UnpackEquipmentRecord(PackEquipmentRecord(r));
  EXPECT_EQ(back.Description, "Reach truck" + std::string(19, ' '));
  EquipmentRecord expected = r;
  expected.Description = back.Description;
  EXPECT_EQ(back, expected);
}

// Text past 30 characters is dropped. "Stapler ü" is 9 characters, so it unpacks as UTF-8 followed
// by 30 − 9 = 21 spaces.
TEST(EquipmentRecordLayout, DescriptionsAreCutOrPaddedToThirtyCharacters) {
  const std::string long_name = "A description of forty characters, long!";
  EXPECT_EQ(PackedText(Row(long_name, 1)).substr(0, 30), long_name.substr(0, 30));
  // Windows-1252 on disk: one byte per character.
  EXPECT_EQ(PackedText(Row("Stapler \u00FC", 1)).substr(0, 11), "Stapler \xFC  ");
  EXPECT_EQ(UnpackEquipmentRecord(PackEquipmentRecord(Row("Stapler \u00FC", 1))).Description,
            "Stapler \u00FC" + std::string(21, ' '));
}

// The written identifiers run in file order: table 0's rows, then table 1's, then table 2's.
struct NumberingCase {
  const char* name;
  std::array<std::vector<int32_t>, 3> rows;   // identifiers of the rows, per table
  std::vector<int32_t> written;               // identifiers in the file, terminator excluded
  std::array<std::vector<int32_t>, 3> kept;   // identifiers the rows keep
};

// A missing identifier (0 or negative) takes the highest in any table plus 1, and the row keeps
// it: {5, 0, 3} writes 6. A later duplicate keeps its identifier on its row but is written under a
// new one: in {7, 9}, {}, {7} the second 7 is written as 11. With 7, 8 / 8 / 7, the second 7 is
// written as 10 and the second 8 as 11.
TEST(EquipmentTableSave, IdentifiersAreAssignedAndRepaired) {
  const NumberingCase cases[] = {
      {"missing identifiers take the next free one", {{{5, 0, 3}, {}, {}}}, {5, 6, 3}, {{{5, 6, 3}, {}, {}}}},
      {"a duplicate in another table gets highest + 2", {{{7, 9}, {}, {7}}}, {7, 9, 11}, {{{7, 9}, {}, {7}}}},
      {"a new load beam after types 1 to 4", {{{1, 2, 3, 4}, {0}, {}}}, {1, 2, 3, 4, 5}, {{{1, 2, 3, 4}, {5}, {}}}},
      {"identifiers that are fine stay", {{{40, 2}, {17}, {3, 1}}}, {40, 2, 17, 3, 1}, {{{40, 2}, {17}, {3, 1}}}},
      // A missing identifier goes above all others, so it never takes one that a later row,
      // and the projects that chose that row, already hold.
      {"negative counts as missing", {{{-4}, {}, {2}}}, {3, 2}, {{{3}, {}, {2}}}},
      {"missing before the row that holds 1", {{{0, 1}, {}, {}}}, {2, 1}, {{{2, 1}, {}, {}}}},
      // Repairs go by the earlier record first: 7's second copy, then 8's.
      {"repairs in the order of the earlier record", {{{7, 8}, {8}, {7}}}, {7, 8, 11, 10}, {{{7, 8}, {8}, {7}}}},
      {"three copies", {{{3, 3, 3}, {}, {}}}, {3, 5, 6}, {{{3, 3, 3}, {}, {}}}},
  };
  for (const auto& c : cases) {
    EquipmentTables tables;
    for (size_t t = 0; t < 3; ++t)
      for (int32_t id : c.rows[t]) tables.Tables[t].push_back(Row("row", id));
    // The call writes new identifiers into tables and returns the records with the terminator
    // last, which the loop leaves out.
    const auto records = EquipmentTableRecords(tables);
    std::vector<int32_t> written;
    for (size_t k = 0; k + 1 < records.size(); ++k) written.push_back(records[k].EquipmentId);
    EXPECT_EQ(written, c.written) << c.name;
    for (size_t t = 0; t < 3; ++t) {
      std::vector<int32_t> kept;
      for (const auto& row : tables.Tables[t]) kept.push_back(row.EquipmentId);
      EXPECT_EQ(kept, c.kept[t]) << c.name << " table " << t;
    }
  }
}

// The table index sets the record type, and only that table's group is copied. The other groups
// come out at their default values, and the terminator carries identifier 0.
TEST(EquipmentTableSave, RecordsCarryOnlyTheirOwnGroup) {
  EquipmentTables tables;
  EquipmentRecord row = Row("Beam 2700", 4);
  row.RecordType = 3;  // what the row says of itself does not count: its table does
  row.Capacity = 2000;
  row.EquipmentType.AisleWidth = 3;
  row.LoadBeam = {2.7f, 0.05f, 0.11f};
  row.EndFrame.FrameDepth = 1.1f;
  tables.Tables[1].push_back(row);
  const auto records = EquipmentTableRecords(tables);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].RecordType, kLoadBeamRecord);
  EXPECT_EQ(records[0].Capacity, 2000);
  EXPECT_EQ(records[0].LoadBeam, row.LoadBeam);
  EXPECT_EQ(records[0].EquipmentType, EquipmentTypeData{});
  EXPECT_EQ(records[0].EndFrame, EndFrameData{});
  EXPECT_EQ(records[1].RecordType, kTerminatorRecord);
  EXPECT_EQ(records[1].EquipmentId, 0);
}

// Once an identifier in the file is the largest there can be, new and repaired identifiers are
// the lowest ones no row carries, and every later save still works.
TEST(EquipmentTableSave, TheLargestIdentifierLeavesTheLowestFreeOnes) {
  constexpr int32_t top = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* name;
    std::vector<int32_t> rows;  // table 0, in order; 0 = new row
    int32_t highest;            // HighestIdentifier kept from the file
    std::vector<int32_t> written;
    std::vector<int32_t> kept;
  };
  // Traces: in {1, top, 0, 3, 0} the new rows take 2 and then 4, because 3 is held. Just below the
  // top, the first new row takes top and the next one takes 1. In the last case the new row takes
  // 1 first, then the two extra copies of top are written as 3 and 4, skipping 1 and 2.
  const Case cases[] = {
      {"a new row after the top", {top, 0}, 0, {top, 1}, {top, 1}},
      {"new rows fill the gaps", {1, top, 0, 3, 0}, 0, {1, top, 2, 3, 4}, {1, top, 2, 3, 4}},
      {"the top kept by a deleted row", {1, 2, 0}, top, {1, 2, 3}, {1, 2, 3}},
      {"a duplicate at the top", {top, top}, 0, {top, 1}, {top, top}},
      {"just below the top", {top - 1, 0, 0}, 0, {top - 1, top, 1}, {top - 1, top, 1}},
      {"copies of the top take the lowest free ones in turn", {top, top, top, 0, 2}, 0, {top, 3, 4, 1, 2},
       {top, top, top, 1, 2}},
  };
  for (const Case& c : cases) {
    EquipmentTables tables;
    // HighestIdentifier as it would come from the file; in the deleted-row case only it holds top.
    tables.HighestIdentifier = c.highest;
    for (const int32_t id : c.rows) tables.Tables[0].push_back(Row("r", id));
    const std::vector<EquipmentRecord> records = EquipmentTableRecords(tables);
    std::vector<int32_t> written;
    std::vector<int32_t> kept;
    for (size_t i = 0; i + 1 < records.size(); ++i) written.push_back(records[i].EquipmentId);
    for (const EquipmentRecord& row : tables.Tables[0]) kept.push_back(row.EquipmentId);
    EXPECT_EQ(written, c.written) << c.name;
    EXPECT_EQ(kept, c.kept) << c.name;
    // After each save HighestIdentifier is top, whether a row held it or it was already kept.
    EXPECT_EQ(tables.HighestIdentifier, top) << c.name;
  }

  // Through the file: saved, loaded, a row added, saved again.
  const std::string path = test::MakeTempFolder("eq") + "/CompTable.FIL";
  EquipmentTables tables;
  tables.Tables[0] = {Row("last", top)};
  SaveEquipmentTables(tables, path);
  for (const int32_t expected : {1, 2}) {
    tables = LoadEquipmentTables(path);
    tables.Tables[1].push_back(Row("beam", 0));
    SaveEquipmentTables(tables, path);
    EXPECT_EQ(tables.Tables[1].back().EquipmentId, expected);
  }
  EXPECT_EQ(LoadEquipmentTables(path).Tables[1].size(), 2u);
}

// A non-finite number makes loading throw errPathFileAccess, with a description naming the path
// and the record's 1-based number.
TEST(EquipmentTableFile, ANumberNotFiniteIsRefusedNamingTheFile) {
  const std::string path = test::MakeTempFolder("eq") + "/CompTable.FIL";
  EquipmentRecord beam = Typed(2, "Beam", 2);
  beam.LoadBeam.BeamLength = std::numeric_limits<float>::infinity();
  test::WriteFile(path, PackedText(Typed(1, "Reach", 1)) + PackedText(beam) + PackedText(Typed(-1, "", 0)));
  try {
    LoadEquipmentTables(path);
    ADD_FAILURE() << "a table with an infinite beam was loaded";
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.number(), plat::errPathFileAccess);
    EXPECT_EQ(e.description(), "The equipment table file " + path + " is damaged: record 2 holds a number that is not finite");
  }
  // Behind the terminator, nothing is read.
  test::WriteFile(path, PackedText(Typed(1, "Reach", 1)) + PackedText(Typed(-1, "", 0)) + PackedText(beam));
  EXPECT_EQ(LoadEquipmentTables(path).Tables[0].size(), 1u);
}

TEST(EquipmentTableFile, EmptyTablesWriteTheTerminatorAlone) {
  const std::string path = test::MakeTempFolder("eq") + "/CompTable.FIL";
  // 5000 bytes of filler show that the save replaces the whole file rather than writing over its
  // start.
  test::WriteFile(path, std::string(5000, 'z'));
  EquipmentTables tables;
  SaveEquipmentTables(tables, path);
  const std::string bytes = test::ReadFile(path);
  ASSERT_EQ(bytes.size(), 1028u);
  EXPECT_EQ(bytes.substr(0, 30), std::string(30, ' '));
  // The lone terminator: type FF FF (-1), then identifier 0.
  EXPECT_EQ(bytes.substr(30, 6), Bytes({0xFF, 0xFF, 0, 0, 0, 0}));
  EXPECT_EQ(LoadEquipmentTables(path), EquipmentTables{});
}

TEST(EquipmentTableFile, SavedTablesLoadBackAndShrinkTheFile) {
  const std::string path = test::MakeTempFolder("eq") + "/CompTable.FIL";
  EquipmentTables tables;
  tables.Tables[0] = {Row("Counterbalance", 1), Row("Reach", 2)};
  tables.Tables[0][1].EquipmentType = {2.8f, 3.5f, 0.15f, 0.1f, 1.2f, 1.0f, -1};
  tables.Tables[1] = {Row("Beam 2700", 3)};
  tables.Tables[2] = {Row("Frame 1100", 4), Row("Frame 900", 0)};
  SaveEquipmentTables(tables, path);
  // Five rows plus the terminator make six records. The new frame took 5, one above the highest,
  // 4.
  EXPECT_EQ(fs::file_size(path), 6u * 1028);
  EXPECT_EQ(tables.Tables[2][1].EquipmentId, 5);

  const EquipmentTables loaded = LoadEquipmentTables(path);
  for (size_t t = 0; t < 3; ++t) {
    ASSERT_EQ(loaded.Tables[t].size(), tables.Tables[t].size());
    for (size_t r = 0; r < loaded.Tables[t].size(); ++r) {
      // Loaded descriptions keep their padding, so they are trimmed before comparing.
      EXPECT_EQ(plat::RTrim(loaded.Tables[t][r].Description), tables.Tables[t][r].Description);
      EXPECT_EQ(loaded.Tables[t][r].EquipmentId, tables.Tables[t][r].EquipmentId);
      // Each loaded row's type is its table index plus 1.
      EXPECT_EQ(loaded.Tables[t][r].RecordType, static_cast<int16_t>(t + 1));
    }
  }
  EXPECT_EQ(loaded.Tables[0][1].EquipmentType, tables.Tables[0][1].EquipmentType);

  // A deleted row leaves a file one record shorter.
  tables.Tables[0].erase(tables.Tables[0].begin());
  SaveEquipmentTables(tables, path);
  EXPECT_EQ(fs::file_size(path), 5u * 1028);
}

struct LoadCase {
  const char* name;
  std::vector<EquipmentRecord> file;
  std::string tail;  // bytes after the records
  std::array<std::vector<std::string>, 3> loaded;
};

// Loading keeps file order within each table and ends at the first record whose type is not 1, 2
// or 3 (here -1, 0 or 4), or at the end of the file. An incomplete final record is not read.
TEST(EquipmentTableFile, LoadingStopsAtTheFirstRecordOfAnotherType) {
  const LoadCase cases[] = {
      {"the terminator first", {Typed(-1, "", 0), Typed(1, "after", 1)}, "", {}},
      {"types in any order, file order kept",
       {Typed(1, "t1", 1), Typed(3, "f1", 2), Typed(2, "b1", 3), Typed(1, "t2", 4), Typed(-1, "", 0)},
       "",
       {{{"t1", "t2"}, {"b1"}, {"f1"}}}},
      {"records behind the terminator are no part of the table",
       {Typed(2, "b1", 1), Typed(-1, "", 0), Typed(1, "t9", 9), Typed(3, "f9", 10)},
       "",
       {{{}, {"b1"}, {}}}},
      {"any other type ends it too", {Typed(1, "t1", 1), Typed(4, "x", 2), Typed(1, "t2", 3)}, "", {{{"t1"}, {}, {}}}},
      {"type 0 ends it", {Typed(0, "x", 0), Typed(1, "t1", 1)}, "", {}},
      {"no terminator at all", {Typed(1, "t1", 1), Typed(2, "b1", 2)}, "", {{{"t1"}, {"b1"}, {}}}},
      // A file cut short: its part record is not read.
      {"a part record at the end", {Typed(1, "t1", 1)}, PackedText(Typed(2, "b1", 2)).substr(0, 700), {{{"t1"}, {}, {}}}},
      {"an empty file", {}, "", {}},
  };
  for (const auto& c : cases) {
    const std::string path = test::MakeTempFolder("eq") + "/CompTable.FIL";
    std::string bytes;
    for (const auto& r : c.file) bytes += PackedText(r);
    test::WriteFile(path, bytes + c.tail);
    const EquipmentTables loaded = LoadEquipmentTables(path);
    for (size_t t = 0; t < 3; ++t) {
      std::vector<std::string> names;
      for (const auto& r : loaded.Tables[t]) names.push_back(plat::RTrim(r.Description));
      EXPECT_EQ(names, c.loaded[t]) << c.name << " table " << t;
    }
  }
}

// A missing file is not an error: empty tables come back and no file is created.
TEST(EquipmentTableFile, NoFileGivesEmptyTablesAndCreatesNothing) {
  const std::string folder = test::MakeTempFolder("eq");
  EXPECT_EQ(LoadEquipmentTables(folder + "/CompTable.FIL"), EquipmentTables{});
  EXPECT_FALSE(fs::exists(folder + "/CompTable.FIL"));
}

// With the setting absent or empty, the path is CompTable.FIL in the program folder; otherwise it
// is in the setting's folder. SaveEquipmentTables without a path reads the setting at each save.
TEST(EquipmentTableFile, TheSettingNamesTheFolder) {
  plat::SetProgramFolderOverride(test::MakeTempFolder("program"));
  EXPECT_EQ(EquipmentTableFilePath(), plat::ProgramFolder() + "/CompTable.FIL");
  plat::SaveSetting("Settings", "Equipment File Path", "");
  EXPECT_EQ(EquipmentTableFilePath(), plat::ProgramFolder() + "/CompTable.FIL");

  const std::string oldFolder = test::MakeTempFolder("old");
  const std::string newFolder = test::MakeTempFolder("new");
  plat::SaveSetting("Settings", "Equipment File Path", oldFolder);
  EquipmentTables tables;
  tables.Tables[0] = {Row("Reach", 1)};
  SaveEquipmentTables(tables);
  const std::string oldBytes = test::ReadFile(oldFolder + "/CompTable.FIL");
  // One row plus the terminator.
  ASSERT_EQ(oldBytes.size(), 2u * 1028);

  // A folder changed while the tables are on show: the next save goes to the new folder.
  plat::SaveSetting("Settings", "Equipment File Path", newFolder);
  tables.Tables[1] = {Row("Beam", 0)};
  SaveEquipmentTables(tables);
  EXPECT_EQ(fs::file_size(newFolder + "/CompTable.FIL"), 3u * 1028);
  EXPECT_EQ(test::ReadFile(oldFolder + "/CompTable.FIL"), oldBytes);
  EXPECT_EQ(LoadEquipmentTables().Tables[1].size(), 1u);
}

// Saving into a folder that does not exist throws. The tables, including the new row's identifier
// 0, are left exactly as they were.
TEST(EquipmentTableFile, AFailedSaveChangesNothing) {
  const std::string folder = test::MakeTempFolder("eq");
  EquipmentTables tables;
  tables.Tables[0] = {Row("Reach", 0)};
  const EquipmentTables before = tables;
  EXPECT_THROW(SaveEquipmentTables(tables, folder + "/gone/CompTable.FIL"), plat::RuntimeError);
  EXPECT_EQ(tables, before);  // the row did not take an identifier
}


TEST(EquipmentTableSave, TheHighestIdentifierOutlivesItsRow) {
  const std::string path = test::MakeTempFolder("eq") + "/CompTable.FIL";
  EquipmentTables tables;
  tables.Tables[0] = {Row("Reach", 1), Row("Turret", 3)};
  tables.Tables[2] = {Row("Frame", 2)};
  SaveEquipmentTables(tables, path);
  // Nothing deleted: the terminator is the blank one every reader knows.
  EXPECT_EQ(test::ReadFile(path).substr(2 * 1028 + 36, 4), std::string(4, '\0'));
  EXPECT_EQ(tables.HighestIdentifier, 3);

  tables = LoadEquipmentTables(path);
  tables.Tables[0].pop_back();  // the row with 3 goes; projects may still hold 3
  SaveEquipmentTables(tables, path);
  const std::string bytes = test::ReadFile(path);
  ASSERT_EQ(bytes.size(), 3u * 1028);
  // With the row holding 3 gone, the terminator keeps it: type FF FF at 30, identifier 0 at 32,
  // then 3 at 36.
  EXPECT_EQ(bytes.substr(2 * 1028 + 30, 10), Bytes({0xFF, 0xFF, 0, 0, 0, 0, 3, 0, 0, 0}));

  tables = LoadEquipmentTables(path);
  EXPECT_EQ(tables.HighestIdentifier, 3);
  tables.Tables[1] = {Row("Beam", 0)};
  SaveEquipmentTables(tables, path);
  // Reloading restored 3 as the highest, so the new beam takes 4 and 3 is not handed out again.
  EXPECT_EQ(tables.Tables[1][0].EquipmentId, 4);
  // 4 is on a row again: the terminator goes back to blank.
  EXPECT_EQ(test::ReadFile(path).substr(3 * 1028 + 36, 4), std::string(4, '\0'));
}

// Leading spaces in a description, unrounded floats and a kept highest of 12 all survive a load
// and a save unchanged.
TEST(EquipmentTableFile, AnUnchangedTableSavesByteForByte) {
  const std::string path = test::MakeTempFolder("eq") + "/CompTable.FIL";
  EquipmentRecord type = Typed(1, "  Reach truck", 7);
  type.Capacity = 1234.567f;
  type.EquipmentType = {3.6576f, 3.0f, 0.1f, 0.1524f, 1.2192f, 1.016f, -1};
  EquipmentRecord beam = Typed(2, "Beam 2743", 9);
  beam.LoadBeam = {2.7432f, 0.0508f, 0.1016f};
  EquipmentRecord end = Typed(-1, "", 0);
  end.HighestIdentifier = 12;
  const std::string original = PackedText(type) + PackedText(beam) + PackedText(end);
  test::WriteFile(path, original);
  EquipmentTables tables = LoadEquipmentTables(path);
  EXPECT_EQ(tables.HighestIdentifier, 12);
  SaveEquipmentTables(tables, path);
  EXPECT_EQ(test::ReadFile(path), original);
}

struct DamageCase {
  const char* name;
  std::string bytes;
  std::string reason;  // empty: sound
};

// EquipmentTableDamage returns an empty string for a sound file and otherwise the reason. Unlike
// loading, it treats a missing terminator or stray bytes after the terminator as damage, while
// whole records after it are ignored. Numbers are checked only in the record's own group. A
// non-finite value or a 1e9 frame height fails, but a NaN in another group passes.
TEST(EquipmentTableFile, DamageIsRecognised) {
  const std::string end = PackedText(Typed(-1, "", 0));
  // Packs a row of the given type and identifier after letting change adjust it.
  auto typed = [](int16_t type, int32_t id, auto change) {
    EquipmentRecord r = Typed(type, "row", id);
    change(r);
    return PackedText(r);
  };
  auto same = [](EquipmentRecord&) {};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A terminator whose kept highest is the largest 32-bit value.
  EquipmentRecord bigMark = Typed(-1, "", 0);
  bigMark.HighestIdentifier = std::numeric_limits<int32_t>::max();
  const DamageCase cases[] = {
      {"an empty file", "", ""},
      {"the terminator alone", end, ""},
      {"rows and the terminator", typed(1, 1, same) + typed(3, 2, same) + end, ""},
      {"anything behind the terminator", typed(1, 1, same) + end + "junk", "it ends in the middle of a record"},
      {"rubbish records behind the terminator", typed(1, 1, same) + end + typed(1, 1, [&](EquipmentRecord& r) {
                                                                            r.Capacity = nan;
                                                                          }),
       ""},
      {"cut inside a record", typed(1, 1, same) + end.substr(0, 500), "it ends in the middle of a record"},
      {"cut at a record's end", typed(1, 1, same) + typed(2, 2, same), "it ends without the record that closes the table"},
      {"too many records", std::string((kMaxEquipmentRecords + 2) * 1028, '\0'), "it holds more than 32767 records"},
      // New rows then take the lowest free identifiers.
      {"the largest identifier", typed(1, 1, same) + typed(2, std::numeric_limits<int32_t>::max(), same) + end, ""},
      {"the largest identifier kept by the terminator", typed(1, 1, same) + PackedText(bigMark), ""},
      {"capacity not a number", typed(2, 1, [&](EquipmentRecord& r) { r.Capacity = nan; }) + end,
       "record 1 holds a number that is not finite"},
      {"an infinite aisle", typed(1, 1, [&](EquipmentRecord& r) { r.EquipmentType.AisleWidth = inf; }) + end,
       "record 1 holds a number that is not finite"},
      {"a frame beyond any warehouse", typed(3, 1, [&](EquipmentRecord& r) { r.EndFrame.FrameHeight = 1e9f; }) + end,
       "record 1 holds a length out of range"},
      // Another table's group is blank in a record the program wrote, and never read.
      {"rubbish in another group", typed(2, 1, [&](EquipmentRecord& r) { r.EndFrame.FrameHeight = nan; }) + end, ""},
  };
  for (const auto& c : cases) {
    // A read-only byte view over the case's string, the form the damage check takes.
    const std::span<const uint8_t> file(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(EquipmentTableDamage(file), c.reason) << c.name;
  }
}

}  // namespace
}  // namespace bym
