// The equipment table a new installation starts with: the table the build made reads back
// through the table loader, sound and with its rows; the text it is made from refuses its
// mistakes; and a table the user has beside the program is never replaced.
#include "equipment/startingtable/startingtablesource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "records/equipmenttables.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/startingfiles.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

std::vector<std::pair<int32_t, std::string>> Rows(const std::vector<EquipmentRecord>& table) {
  std::vector<std::pair<int32_t, std::string>> rows;
  for (const EquipmentRecord& r : table) rows.emplace_back(r.EquipmentId, plat::Trim(r.Description));
  return rows;
}

TEST(StartingTable, TheMadeTableIsSoundAndHoldsTheDefaultsAndCommonSizes) {
  const std::string path = BYM_MADE_STARTING_TABLE;
  const std::string bytes = test::ReadFile(path);
  EXPECT_EQ(EquipmentTableDamage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}), "");
  const EquipmentTables tables = LoadEquipmentTables(path);
  EXPECT_EQ(Rows(tables.Tables[0]), (std::vector<std::pair<int32_t, std::string>>{
                                        {1, "Default truck, 8' aisle"},
                                        {6, "Counterbalance, 12' aisle"},
                                        {7, "Reach truck, 9' 6\" aisle"},
                                        {8, "Double deep reach, 10' aisle"},
                                        {9, "Turret truck, 6' aisle"},
                                        {10, "Counterbalance, 3.5 m aisle"},
                                        {11, "Reach truck, 2.8 m aisle"},
                                        {12, "Double deep reach, 3 m aisle"},
                                        {13, "Turret truck, 1.8 m aisle"},
                                    }));
  EXPECT_EQ(Rows(tables.Tables[1]), (std::vector<std::pair<int32_t, std::string>>{
                                        {2, "Beam 144\" x 4\" (default 1)"},
                                        {3, "Beam 96\" x 4\" (default 2)"},
                                        {4, "Beam 48\" x 4\" (default 3)"},
                                        {14, "Beam 108\" x 4\""},
                                        {15, "Beam 120\" x 4\""},
                                        {16, "Beam 2700 x 110 mm"},
                                        {17, "Beam 1800 x 100 mm"},
                                        {18, "Beam 3600 x 140 mm"},
                                    }));
  EXPECT_EQ(Rows(tables.Tables[2]), (std::vector<std::pair<int32_t, std::string>>{
                                        {5, "Frame 42\" x 20' (default)"},
                                        {19, "Frame 42\" x 16'"},
                                        {20, "Frame 42\" x 24'"},
                                        {21, "Frame 48\" x 20'"},
                                        {22, "Frame 1100 x 5000 mm"},
                                        {23, "Frame 1100 x 6000 mm"},
                                        {24, "Frame 1100 x 8000 mm"},
                                    }));
  EXPECT_EQ(tables.HighestIdentifier, 24);

  // The first rows hold a new project's values: aisles of 96" and 120", loads 40" by 48" with 5"
  // lift-off on the floor, beams of 144", 96" and 48" by 4" by 2", frames 42" by 3.5" by 240"
  // with holes every 3".
  const EquipmentTypeData truck = tables.Tables[0][0].EquipmentType;
  EXPECT_EQ(truck, (EquipmentTypeData{2.4384f, 3.048f, 0, 0.127f, 1.2192f, 1.016f, 0}));
  const float beams[] = {3.6576f, 2.4384f, 1.2192f};
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(tables.Tables[1][k].LoadBeam, (LoadBeamData{beams[k], 0.0508f, 0.1016f}));
  EXPECT_EQ(tables.Tables[2][0].EndFrame, (EndFrameData{1.0668f, 0.0889f, 6.096f, 0.0762f}));
  // A length in feet and inches, one in millimetres, and double deep.
  EXPECT_FLOAT_EQ(tables.Tables[0][2].EquipmentType.AisleWidth, 2.8956f);
  EXPECT_EQ(tables.Tables[0][6].EquipmentType, (EquipmentTypeData{2.8f, 3.0f, 0, 0.125f, 1.2f, 0.8f, 0}));
  EXPECT_EQ(tables.Tables[0][3].EquipmentType.DoubleDeep, -1);
  EXPECT_EQ(tables.Tables[0][3].Capacity, 3000);
}

TEST(StartingTable, MistakesInTheTextAreRefusedWithTheirLine) {
  const char* const head = "% the trucks\n[equipment types]\n";
  const std::string row = "1 | Truck | 3000 | 96 in | 120 in | 0 | 5 in | no | 40 in | 48 in\n";
  struct Case {
    std::string text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"1 | Truck\n", 1, "before the first table"},
      {"[trucks]\n", 1, "is no table"},
      {head + std::string("1 | Truck | 3000\n"), 3, "has 10 cells"},
      {head + row + row, 4, "identifier 1 is taken"},
      {head + std::string("0 | Truck | 3000 | 96 in | 120 in | 0 | 5 in | no | 40 in | 48 in\n"), 3, "from 1"},
      {head + std::string("1 | A name far longer than thirty characters | 3000 | 96 in | 120 in | 0 | 5 in | no | 40 in | 48 in\n"),
       3, "longer than the 30 characters"},
      {head + std::string("1 | Truck | 3000 | 96 | 120 in | 0 | 5 in | no | 40 in | 48 in\n"), 3, "needs its unit"},
      {head + std::string("1 | Truck | -5 | 96 in | 120 in | 0 | 5 in | no | 40 in | 48 in\n"), 3, "no number of 0 or more"},
      {head + std::string("1 | Truck | 3000 | 96 in | 120 in | 0 | 5 in | YES | 40 in | 48 in\n"), 3, "\"yes\" or \"no\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ReadStartingTable(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const StartingTableError& e) {
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(StartingTable, AUsersOwnTableIsNeverReplaced) {
  const std::string folder = test::MakeTempFolder("program");
  const std::string source = folder + "/startingtable.txt", made = folder + "/made.FIL";
  const std::string table = folder + "/CompTable.FIL";
  test::WriteFile(source, "[load beams]\n2 | Beam 96\" | 96 in | 6000 | 4 in | 2 in\n");

  // None there: the made table is put in place, and a build that changes nothing leaves it.
  EXPECT_EQ(MakeStartingTable(source, made, folder), plat::StartingFile::Installed);
  EXPECT_EQ(test::ReadFile(table), test::ReadFile(made));
  EXPECT_EQ(MakeStartingTable(source, made, folder), plat::StartingFile::Current);
  // A new starting table replaces the one an earlier build put there.
  test::WriteFile(source, "[load beams]\n2 | Beam 96\" | 96 in | 6000 | 4 in | 2 in\n3 | Beam 48\" | 48 in | 6000 | 4 in | 2 in\n");
  EXPECT_EQ(MakeStartingTable(source, made, folder), plat::StartingFile::Updated);
  EXPECT_EQ(LoadEquipmentTables(table).Tables[1].size(), 2u);

  // The user's own table (saved by the Options window) stays as it is, byte for byte and time.
  EquipmentTables own;
  EquipmentRecord row;
  row.Description = "My own beam";
  row.LoadBeam.BeamLength = 3;
  own.Tables[1].push_back(row);
  SaveEquipmentTables(own, table);
  const std::string bytes = test::ReadFile(table);
  const auto time = std::filesystem::last_write_time(table);
  test::WriteFile(source, "[load beams]\n4 | Beam 120\" | 120 in | 6000 | 4 in | 2 in\n");
  EXPECT_EQ(MakeStartingTable(source, made, folder), plat::StartingFile::KeptOwn);
  EXPECT_EQ(test::ReadFile(table), bytes);
  EXPECT_EQ(std::filesystem::last_write_time(table), time);
  EXPECT_EQ(LoadEquipmentTables(made).Tables[1][0].EquipmentId, 4);
}

}  // namespace
}  // namespace bym
