// The columns of the equipment tables, the conversion of records to cells and back, the check of
// a typed cell, and the keys of the cell editor.
#include "equipment/equipmentcolumns.h"

#include <gtest/gtest.h>

#include "core/drawing/dimensions.h"
#include "core/modulestate.h"
#include "equipment/cellnavigation.h"
#include "platform/keycodes.h"
#include "platform/runtime/numbers.h"
#include "tests/equipment/tablefixture.h"

namespace bym {
namespace {

// Sets the global unit system for a scope and restores the previous one on destruction, so nested
// scopes (feet inside metric below) and early returns leave ActiveMetric as they found it.
struct UnitSystem {
  explicit UnitSystem(bool metric) : before(ActiveMetric) { ActiveMetric = metric; }
  ~UnitSystem() { ActiveMetric = before; }
  bool before;
};

TEST(EquipmentColumns, FormatStringsOfTheThreeTables) {
  EXPECT_EQ(EquipmentFormatString(0), ">ROW|<EQUIPMENT NAME" + std::string(30, ' ') +
                                          "|>CAPACITY|>AISLE WIDTH|>CROSS AISLE WIDTH|>1st BEAM HT.|>LIFT OFF HT"
                                          "|^DBL DEEP|>LOAD WIDTH|>LOAD DEPTH");
  EXPECT_EQ(EquipmentFormatString(1), ">ROW|<LOAD BEAM DESCRIPTION" + std::string(20, ' ') +
                                          "|>BEAM LENGTH|>CAPACITY   |>BEAM HEIGHT|>BEAM DEPTH");
  EXPECT_EQ(EquipmentFormatString(2), ">ROW|<END FRAME DESCRIPTION" + std::string(20, ' ') +
                                          "|>FRAME DEPTH|>FRAME HEIGHT|>CAPACITY|>FRAME WIDTH|>BEAM INCRIMENTS");
  // One kind per column, in the order of the format string above; a column that is added or moved
  // must change both lists in step.
  const std::vector<int32_t> kinds0 = {2, 0, 2, 1, 1, 1, 1, 0, 1, 1};
  const std::vector<int32_t> kinds1 = {2, 0, 1, 2, 1, 1};
  const std::vector<int32_t> kinds2 = {2, 0, 1, 1, 2, 1, 1};
  const std::vector<int32_t>* expected[] = {&kinds0, &kinds1, &kinds2};
  for (int t = 0; t < 3; ++t) {
    std::vector<int32_t> kinds;
    for (const auto& c : EquipmentColumns(t)) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, *expected[t]) << "table " << t;
  }
}

TEST(EquipmentColumns, RecordToCellsAndBack) {
  UnitSystem metric(true);
  EquipmentRecord type = test::TypeRecord("  Reach truck  ", 5);
  type.EquipmentType.DoubleDeep = -1;
  // The row number passed in becomes the first cell, the name loses its outer blanks, and a
  // DoubleDeep of -1 shows as YES; metric lengths keep three decimals.
  EXPECT_EQ(RowCells(type, 0, 3), (std::vector<std::string>{"3", "Reach truck", " 3000", "3.658", "3.658", "0.000",
                                                            "0.152", "YES", "1.016", "1.219"}));
  {
    UnitSystem feet(false);
    // In feet, whole feet are written without inches (8'), and short lengths are written as inches
    // alone (4").
    EXPECT_EQ(RowCells(test::BeamRecord("Beam", 2), 1, 1),
              (std::vector<std::string>{"1", "Beam", "8'", " 6000", "4\"", "2\""}));
    EXPECT_EQ(RowCells(test::FrameRecord("Frame", 3), 2, 1),
              (std::vector<std::string>{"1", "Frame", "3' 6\"", "20'", " 3000", "3.5\"", "3\""}));
    // In feet and inches an empty length is 0.
    const EquipmentRecord back = RecordFromCells({"1", "Frame", "3' 6\"", "", "2,000", "3.5\"", "3"}, 2);
    // 3' 6" is 42 inches, and 42 × 0.0254 = 1.0668 m.
    EXPECT_FLOAT_EQ(back.EndFrame.FrameDepth, 1.0668f);
    EXPECT_EQ(back.EndFrame.FrameHeight, 0);
    EXPECT_EQ(back.Capacity, 2);  // the number at the start of the text
    // 3 feet × 0.3048 = 0.9144 m.
    EXPECT_FLOAT_EQ(back.EndFrame.BeamIncrement, 0.9144f);  // a bare number is feet
  }
  const EquipmentRecord row = RecordFromCells({"1", "Reach", "1500.5", "3.2", "4", "0", "0.1", "yes", "1", "1.2"}, 0);
  EXPECT_EQ(row.RecordType, kEquipmentTypeRecord);
  EXPECT_EQ(row.Description, "Reach");
  EXPECT_EQ(row.Capacity, 1500.5f);
  EXPECT_EQ(row.EquipmentType.AisleWidth, 3.2f);
  EXPECT_EQ(row.EquipmentType.DoubleDeep, 0);  // only "YES" in capitals is double deep
}

TEST(EquipmentColumns, UnchangedCellsKeepTheLoadedValues) {
  UnitSystem metric(true);
  EquipmentRecord loaded = test::TypeRecord("  Reach", 1, 2.7432f);
  loaded.Capacity = 1234.5678f;
  loaded.EquipmentType.DoubleDeep = 1;
  const std::vector<std::string> loadedCells = RowCells(loaded, 0, 1);
  std::vector<std::string> cells = loadedCells;
  cells[4] = "4.000";  // cross aisle changed
  EquipmentRecord record = RecordFromCells(cells, 0);
  // Each cell that still equals the one shown at load keeps the loaded field, so the display
  // rounding (2.7432 shown as 2.743) and the name's leading blanks survive the round trip; only
  // the changed cross-aisle cell is taken from the parsed text.
  KeepUnchangedFields(record, cells, loaded, loadedCells, 0);
  EXPECT_EQ(record.Description, "  Reach");
  EXPECT_EQ(record.Capacity, 1234.5678f);
  EXPECT_EQ(record.EquipmentType.AisleWidth, 2.7432f);  // shows 2.743, keeps its value
  EXPECT_EQ(record.EquipmentType.CrossAisleWidth, 4.0f);
  EXPECT_EQ(record.EquipmentType.DoubleDeep, 1);
}

TEST(EquipmentColumns, NewRowsTakeTheirDefaultsInInches) {
  UnitSystem feet(false);
  // New rows carry no row-number or name cell. For table 0 the eight cells run from capacity to
  // load depth, and the first beam height of 0 shows as an empty cell in feet.
  EXPECT_EQ(NewRowCells(0), (std::vector<std::string>{"3000", "12'", "12'", "", "6\"", "NO", "3' 4\"", "4'"}));
  EXPECT_EQ(NewRowCells(1), (std::vector<std::string>{"8'", "6000", "4\"", "2\""}));
  EXPECT_EQ(NewRowCells(2), (std::vector<std::string>{"3' 6\"", "20'", "3000", "3.5\"", "3\""}));
}

struct CheckCase {
  const char* name;
  bool metric;
  int table;
  int col;
  std::string text;
  std::string message;  // empty: accepted
};

TEST(EquipmentColumns, TypedCellsAreChecked) {
  // 12 inches is 0.3048 m and shows as 0.305; 72 inches is 1.8288 m and shows as 1.828; a quarter
  // inch is 0.00635 m and shows as 0.007. Each limit shown lies inside the allowed range, and the
  // second loop below depends on that.
  const CheckCase cases[] = {
      {"a metric length", true, 0, 3, "3.2", ""},
      {"an empty length is 0", true, 0, 5, "", ""},
      {"a length that is no number", true, 0, 3, "3.2.1", "\"3.2.1\" is not a length in metres."},
      {"feet and inches", false, 0, 3, "12' 6.5\"", ""},
      {"inches alone", false, 1, 4, "4\"", ""},
      {"bare feet", false, 0, 3, "10", ""},
      {"marks the wrong way round", false, 0, 3, "6\" 10'", "\"6\" 10'\" is not a length in feet and inches, such as 10' 6\"."},
      {"below the parameters' minimum", true, 0, 8, "0.2", "Invalid value. The Minimum is 0.305"},
      {"within a thousandth of the minimum", true, 0, 8, "0.3046", ""},
      {"above the maximum", false, 0, 6, "6'", "Invalid value. The Maximum is 5'"},
      {"a frame height of 0", true, 2, 3, "", "Invalid value. The Minimum is 1.000"},
      {"a frame width under a quarter inch, in metric", true, 2, 5, "0.005", "Invalid value. The Minimum is 0.007"},
      {"and in feet and inches", false, 2, 5, "0.1\"", "Invalid value. The Minimum is 0.3\""},
      {"a frame depth over 72 inches, in metric", true, 2, 2, "1.9", "Invalid value. The Maximum is 1.828"},
      {"a number", true, 0, 2, "1500.5", ""},
      {"a number with letters", true, 1, 3, "12kg", "\"12kg\" is not a number."},
      {"a number beyond single precision", true, 2, 4, "1" + std::string(40, '0'),
       "\"1" + std::string(40, '0') + "\" is not a number."},
      {"names take anything", true, 0, 1, "Reach ' \" 12 \u00C7 \u20AC", ""},
      {"but what the table file cannot store", true, 1, 1, "Tr\u00E4ger \u0130stanbul \u2264 3 m",
       "The equipment table cannot store the characters \"\u0130\" (U+0130) and \"\u2264\" (U+2264) of this name; "
       "they would be saved as \"?\". Please write the name without them."},
      {"a name of 31 characters", true, 2, 1, "End frame 3048 x 1067, 100 kN x",
       "The equipment table keeps names of at most 30 characters; this one has 31. Please shorten it."},
      {"30 characters, each one byte in the file, and blanks after them", true, 0, 1,
       "Gabelstapler \u00C4\u00D6\u00DC \u20AC 1000 x 1200   ", ""},
      {"metres written out", true, 0, 3, "3.2 m", "\"3.2 m\" is not a length in metres."},
      {"millimetres in feet and inches", false, 0, 3, "4 mm",
       "\"4 mm\" is not a length in feet and inches, such as 10' 6\"."},
      {"double deep takes anything", true, 0, 7, "maybe", ""},
  };
  // A fresh UnitSystem for each case restores the unit system before the next case sets its own.
  for (const auto& c : cases) {
    UnitSystem units(c.metric);
    const CellCheck check = CheckCell(c.table, c.col, c.text);
    EXPECT_EQ(check.message, c.message) << c.name;
  }
  // The limit a cell is brought back to passes the check itself, in either unit system.
  for (const bool metric : {true, false}) {
    UnitSystem units(metric);
    for (int table = 0; table < kEquipmentTables; ++table) {
      const auto columns = EquipmentColumns(table);
      for (int col = 0; col < static_cast<int>(columns.size()); ++col) {
        for (const char* typed : {"0.001", "100000"}) {
          const CellCheck out = CheckCell(table, col, metric ? typed : std::string(typed) + "\"");
          if (!out.clampedTo) continue;
          // The clamped value is formatted back the way a cell shows it, and it must then pass the
          // check with an empty message.
          EXPECT_EQ(CheckCell(table, col, FormatDimension(*out.clampedTo, false, false)).message, "")
              << out.message << " in table " << table << ", column " << col;
        }
      }
    }
  }
  UnitSystem metric(true);
  const CellCheck low = CheckCell(0, 8, "0.2");
  // The title is the column caption, and clampedTo holds the limit as shown, 0.305, not 0.3048.
  EXPECT_EQ(low.title, "LOAD WIDTH");
  ASSERT_TRUE(low.clampedTo);
  EXPECT_NEAR(*low.clampedTo, 0.305, 1e-12) << "12 inches as the cell shows them";
}

struct MoveCase {
  const char* name;
  int key;
  int shift;
  GridCell from;
  GridCell to;
};

TEST(CellNavigation, KeysMoveAsTheTableSays) {
  // A grid of 4 rows (3 data rows) and 10 columns.
  using plat::vk::Down;
  using plat::vk::Left;
  using plat::vk::Return;
  using plat::vk::Right;
  using plat::vk::Tab;
  using plat::vk::Up;
  // Row 0 holds the captions, so Up and the wraps stop at row 1. Tab wraps from the last cell to
  // row 1, column 0. Enter moves down a column, wraps from the last row to row 1 of the next
  // column, and from the very last cell to column 1.
  const MoveCase cases[] = {
      {"Tab along the row", Tab, 0, {2, 4}, {2, 5}},
      {"Tab at the end of a row", Tab, 0, {2, 9}, {3, 0}},
      {"Tab at the last cell", Tab, 0, {3, 9}, {1, 0}},
      {"Shift+Tab back", Tab, plat::ShiftMask, {2, 4}, {2, 3}},
      {"Shift+Tab at the row's start", Tab, plat::ShiftMask, {2, 0}, {1, 9}},
      {"Shift+Tab at the first cell stays", Tab, plat::ShiftMask, {1, 0}, {1, 0}},
      {"Right at the last column stays", Right, 0, {2, 9}, {2, 9}},
      {"Left at column 0 stays", Left, 0, {2, 0}, {2, 0}},
      {"Up at row 1 stays", Up, 0, {1, 3}, {1, 3}},
      {"Down", Down, 0, {1, 3}, {2, 3}},
      {"Enter on the last row: the next column", Return, 0, {3, 3}, {1, 4}},
      {"Enter on the last cell: column 1", Return, 0, {3, 9}, {1, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NavigateCell(c.key, c.shift, c.from, 4, 10), c.to) << c.name;
  }
  // Keys that move no cell, letters and F2 alike, give an empty result rather than a cell.
  EXPECT_FALSE(NavigateCell('A', 0, {1, 1}, 4, 10));
  EXPECT_FALSE(NavigateCell(plat::vk::F2, 0, {1, 1}, 4, 10));
}

TEST(CellNavigation, CharactersEachColumnTakes) {
  struct Case {
    int32_t col;
    int32_t kind;
    std::string accepted;
    std::string refused;
  };
  // Column 0 refuses everything, whatever its kind. Lengths take digits, the point and the foot
  // and inch marks. Numbers take only digits and the point. Both refuse the minus, letters, blanks
  // and backspace (\x08), while text takes them all.
  const Case cases[] = {
      {0, kNumberColumn, "", "1.a"},
      {3, kDimensionColumn, "0123456789.'\"", "-a ,\x08"},
      {2, kNumberColumn, "0123456789.", "-a '\"\x08"},
      {1, kTextColumn, "aCv -'\"\x08", ""},
  };
  for (const auto& c : cases) {
    for (char ch : c.accepted) EXPECT_TRUE(CellCharacterAccepted(c.col, c.kind, ch)) << c.col << " '" << ch << "'";
    for (char ch : c.refused) EXPECT_FALSE(CellCharacterAccepted(c.col, c.kind, ch)) << c.col << " '" << ch << "'";
  }
  // Under German the decimal comma too, in lengths and numbers alike.
  plat::SetNumberSeparators(",", ".");
  for (int32_t kind : {kDimensionColumn, kNumberColumn}) {
    EXPECT_TRUE(CellCharacterAccepted(3, kind, ','));
    EXPECT_TRUE(CellCharacterAccepted(3, kind, '.'));
  }
  EXPECT_DOUBLE_EQ(NumberCellValue("2,5"), 2.5);
  // The separators are set back here so that the comma does not carry over into later tests, which
  // share this global state.
  plat::SetNumberSeparators("", "");
  // YES turns into NO, while NO and lower-case yes both become YES; this matches RecordFromCells,
  // where only capital YES counts as double deep.
  EXPECT_EQ(ToggledDoubleDeep("YES"), "NO");
  EXPECT_EQ(ToggledDoubleDeep("NO"), "YES");
  EXPECT_EQ(ToggledDoubleDeep("yes"), "YES");
}

}  // namespace
}  // namespace bym
