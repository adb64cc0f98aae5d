// The record into the editor's form and back: what the load shows in either unit system, what the
// write-back stores and in which order, what it leaves alone, the refusals of SaveChanges, the
// round trip between the unit systems, and the equipment taken over from the tables.
#include <gtest/gtest.h>

#include <cmath>

#include "parameters/fields/equipmentchoice.h"
#include "parameters/fields/loadscreen.h"
#include "parameters/fields/savechanges.h"
#include "platform/runtime/codepage.h"
#include "records/paramindex.h"
#include "tests/parameters/fields/fieldsfixture.h"
#include "tests/records/rowfitcases.h"

namespace bym::test {
namespace {

using namespace ParamIndex;

EquipmentRecord Vehicle(int32_t id) {
  EquipmentRecord r;
  r.Description = "  Reach truck   ";
  r.RecordType = kEquipmentTypeRecord;
  r.EquipmentId = id;
  r.Capacity = 1600;
  r.EquipmentType = {2.8f, 3.2f, 0.15f, 0.1f, 1.2f, 1.0f, -1};
  return r;
}

TEST_F(FieldsTest, LoadShowsANewProjectInFeetAndInches) {
  WriteTable({Vehicle(7)});
  ProjectRecord record = DefaultRecord();
  record.Params[EquipmentId] = 7;
  record.DoubleDeep = -1;
  record.GuidanceType = 2;
  record.Params[LevelLoadHeight(3)] = 0.01;   // under an inch: raised
  record.Params[LevelLoadHeight(4)] = 0.1524; // 6 inches: kept, although under the minimum
  const ProjectRecord before = record;
  ActiveMetric = false;
  ParameterForm form;
  LoadScreen(record, form);
  const BoxTexts& t = form.Text;
  EXPECT_EQ(t[0], "Hall A");
  EXPECT_EQ(t[1], "Kim");
  EXPECT_EQ(t[2], "200'");
  EXPECT_EQ(t[4], "22'");
  EXPECT_EQ(t[9], "8\"");
  EXPECT_EQ(t[14], "");  // a length of 0
  EXPECT_EQ(t[16], "3.5\"");
  EXPECT_EQ(t[22], "4' 6\"");
  EXPECT_EQ(t[27], "1");
  EXPECT_EQ(t[39], "4' 6\"");
  EXPECT_EQ(t[40], "6\"");
  EXPECT_EQ(form.Metric, 0);
  EXPECT_EQ(form.DoubleDeep, 1);
  EXPECT_EQ(form.Guidance, 2);
  EXPECT_EQ(form.Columns, 2);
  EXPECT_EQ(form.FirstSegment, 1);
  EXPECT_EQ(form.ChooseId[kChooseVehicle], " 7");
  EXPECT_EQ(form.EquipmentName, "Reach truck");
  EXPECT_EQ(form.Colour[0], 0x4080FF);
  EXPECT_EQ(form.Colour[1], 0x498596);
  EXPECT_EQ(form.Colour[2], 0xFFFF80);
  EXPECT_EQ(form.Colour[3], 0xFF00FF);
  EXPECT_EQ(form.FontName[0], "Arial");
  EXPECT_EQ(form.FontSize[0], " 8");
  // The raised level heights are in the record itself; nothing else changed.
  EXPECT_EQ(record.Params[LevelLoadHeight(3)], record.Params[LevelLoadHeight(0)]);
  EXPECT_EQ(record.Params[LevelLoadHeight(4)], 0.1524);
  ProjectRecord expected = before;
  expected.Params[LevelLoadHeight(3)] = before.Params[LevelLoadHeight(0)];
  EXPECT_EQ(PackRecord(record), PackRecord(expected));
}

TEST_F(FieldsTest, LoadLeavesWhatTheRecordCannotSay) {
  WriteTable({Vehicle(7)});
  ProjectRecord record = DefaultRecord();
  ParameterForm form;
  form.Columns = 0;
  for (double id : {0.0, -3.0, 8.0}) {  // none, negative, not in the table
    record.Params[EquipmentId] = id;
    record.Params[ColumnTreatment] = 7;
    form.EquipmentName = "left over";
    LoadScreen(record, form);
    EXPECT_EQ(form.EquipmentName, "");
    EXPECT_EQ(form.Columns, 0);  // an unknown treatment leaves the group as it was
  }
  EXPECT_EQ(form.ChooseId[kChooseVehicle], " 8");
  record.Params[EquipmentId] = -3;
  LoadScreen(record, form);
  EXPECT_EQ(form.ChooseId[kChooseVehicle], "-3");
}

TEST_F(FieldsTest, ARotatedAreaShowsAndStoresItsOwnCrossAisles) {
  ProjectRecord record = DefaultRecord();
  record.Params[AreaRotated] = 1;
  record.Params[FirstSegment(1)] = 1;
  record.Params[CrossAisleCount(1)] = 4;
  record.Params[FirstCrossAisle(1)] = 2;
  const ProjectRecord before = record;
  ParameterForm form = FormOf(record, true);
  EXPECT_EQ(form.Text[25], "2.000");
  EXPECT_EQ(form.Text[27], "4");
  EXPECT_EQ(form.FirstSegment, 0);

  form.Text[25] = "2.500";
  form.Text[26] = "2.600";
  form.Text[27] = "2";
  form.Text[28] = "2.800";
  form.FirstSegment = 1;
  StandardHandler handler("test");
  WriteBack(form, record, handler);
  EXPECT_EQ(record.Params[FirstCrossAisle(1)], 2.5f);
  EXPECT_EQ(record.Params[LastCrossAisle(1)], 2.6f);
  EXPECT_EQ(record.Params[CrossAisleCount(1)], 2);
  EXPECT_EQ(record.Params[CrossAisleWidth(1)], 2.8f);
  EXPECT_EQ(record.Params[FirstSegment(1)], 2);
  for (int i : {25, 26, 27, 28, 99}) EXPECT_EQ(record.Params[i], before.Params[i]) << i;
}

TEST_F(FieldsTest, WriteBackStoresTheControlsAndNothingElse) {
  ProjectRecord record = DefaultRecord();
  // Fields the write-back never touches, each with a value of its own.
  record.InUse = -1;
  record.VersionMajor = 3;
  record.SaveCount = 11;
  record.LogoPosition = 2;
  record.ReservedText = "reserved";
  record.Results[9] = 4;
  for (int i : {0, 1, 57, 58, 59, 60, 66, 80, 91, 92}) record.Params[i] = 1000 + i;
  for (int i : {61, 62, 63, 64, 100}) record.Params[i] = 500 + i;
  const ProjectRecord before = record;

  ParameterForm form = FormOf(record, true);
  form.Text[0] = "Hall B with a name that is longer than the fifty characters kept";
  form.Text[1] = "Jo";
  form.Text[2] = "44.500";
  form.Text[27] = "3";
  form.Text[56] = "1.400";
  form.Columns = kNoneSelected;
  form.FirstSegment = 0;
  form.DoubleDeep = 1;
  form.Guidance = 1;
  form.ChooseId[kChooseVehicle] = " 12 (old)";
  form.Colour = {1, 2, 3, 4};
  form.FontName[1] = "Courier New";
  form.FontSize[1] = " 10.5";
  ActiveMetric = true;
  StandardHandler handler("test");
  WriteBack(form, record, handler);

  EXPECT_EQ(record.ProjectName, "Hall B with a name that is longer than the fifty c");
  EXPECT_EQ(record.UserName, "Jo" + std::string(28, ' '));
  EXPECT_EQ(record.Metric, -1);
  EXPECT_EQ(record.Params[ColumnTreatment], 3);  // none selected: unchanged
  EXPECT_EQ(record.Params[FirstSegment(0)], 1);
  EXPECT_EQ(record.DoubleDeep, -1);
  EXPECT_EQ(record.Params[AreaWidth], 44.5f);  // single precision, as read
  EXPECT_EQ(record.Params[CrossAisleCount(0)], 3);
  EXPECT_EQ(record.Params[LevelLoadHeight(20)], 1.4f);
  EXPECT_EQ(record.Params[EquipmentId], 12);
  EXPECT_EQ(record.Params[RackColour], 1);
  EXPECT_EQ(record.Params[PalletColour], 2);
  EXPECT_EQ(record.Params[LoadColour], 3);
  EXPECT_EQ(record.Params[ColumnColour], 4);
  EXPECT_EQ(record.TitleFontName, "Courier New" + std::string(9, ' '));
  EXPECT_EQ(record.TitleFontSize, 10.5f);
  EXPECT_EQ(record.GuidanceType, 1);

  EXPECT_EQ(record.InUse, before.InUse);
  EXPECT_EQ(record.VersionMajor, before.VersionMajor);
  EXPECT_EQ(record.SaveCount, before.SaveCount);
  EXPECT_EQ(record.LogoPosition, before.LogoPosition);
  EXPECT_EQ(record.ReservedText, before.ReservedText);
  EXPECT_EQ(record.Results, before.Results);
  for (int i : {0, 1, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 80, 91, 92, 100}) {
    EXPECT_EQ(record.Params[i], before.Params[i]) << i;
  }
  // An identifier that holds no number stores 0.
  form.ChooseId[kChooseVehicle] = "";
  WriteBack(form, record, handler);
  EXPECT_EQ(record.Params[EquipmentId], 0);
}

// Each field is a step of its own: an orientation the record cannot have fails the first
// segment and the four cross-aisle boxes, and Ignore writes every other field in its order.
TEST_F(FieldsTest, AnIgnoredFieldKeepsItsValueAndTheOthersAreWritten) {
  ProjectRecord record = DefaultRecord();
  record.Params[AreaRotated] = 2;
  ParameterForm form = FormOf(DefaultRecord(), true);
  form.Text[2] = "44.500";
  form.Text[25] = "9.000";
  form.Text[56] = "1.400";
  form.Guidance = 2;
  for (int k = 0; k < 5; ++k) Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error  9");
  StandardHandler handler("frmProjectParameters - SaveChanges");
  WriteBack(form, record, handler);
  EXPECT_EQ(Dialogs().messageBoxes().size(), 5u);
  EXPECT_EQ(Dialogs().messageBoxes()[0].title, "frmProjectParameters - SaveChanges");
  EXPECT_EQ(record.Params[AreaWidth], 44.5f);
  EXPECT_EQ(record.Params[FirstCrossAisle(0)], DefaultRecord().Params[FirstCrossAisle(0)]);
  EXPECT_EQ(record.Params[LevelLoadHeight(20)], 1.4f);
  EXPECT_EQ(record.GuidanceType, 2);
}

TEST_F(FieldsTest, SaveChangesRefusesWithoutTouchingEitherRecord) {
  const LimitsTable limits = InitializeLimits();
  ProjectRecord record = DefaultRecord();
  ProjectRecord undo = record;
  undo.SaveCount = 99;  // an undo copy of its own, to see it is left alone
  const PackedProjectRecord recordBefore = PackRecord(record);
  const PackedProjectRecord undoBefore = PackRecord(undo);

  // A box out of range and a broken rule: only the box is reported, and the boxes after it are
  // not checked (box 40 keeps its text).
  ParameterForm form = FormOf(record, true);
  form.Text[17] = "0.1";
  form.Text[18] = "10.000";  // also above the area height
  form.Text[40] = "9";
  Dialogs().ExpectMessageBox(plat::vbOK, "Invalid value. The Minimum is 0.305");
  EXPECT_TRUE(SaveChanges(form, limits, record, undo));
  EXPECT_EQ(form.Text[17], "0.305");
  EXPECT_EQ(form.Text[40], "9");
  EXPECT_EQ(Dialogs().messageBoxes().size(), 1u);

  // In range now, the rule is reported.
  form.Text[40] = "1.372";
  Dialogs().ExpectMessageBox(plat::vbOK, "The racking end frames are higher than the area height");
  EXPECT_TRUE(SaveChanges(form, limits, record, undo));
  EXPECT_EQ(PackRecord(record), recordBefore);
  EXPECT_EQ(PackRecord(undo), undoBefore);
}

TEST_F(FieldsTest, SaveChangesStoresWhatTheBoxesShowAndTakesTheUndoCopy) {
  const LimitsTable limits = InitializeLimits();
  ProjectRecord record = DefaultRecord();
  ProjectRecord undo;
  ParameterForm form = FormOf(record, true);
  form.Text[2] = "44.5004";  // shown, and so stored, at a millimetre
  form.Text[27] = "2.6";
  EXPECT_FALSE(SaveChanges(form, limits, record, undo));
  EXPECT_EQ(form.Text[2], "44.500");
  EXPECT_EQ(form.Text[27], "3");
  EXPECT_EQ(record.Params[AreaWidth], 44.5f);
  EXPECT_EQ(record.Params[CrossAisleCount(0)], 3);
  EXPECT_EQ(PackRecord(undo), PackRecord(record));
}

// A box left as the editor showed it keeps the value the record holds, however finely: the
// built-in lengths are whole inches, which neither millimetres nor tenths of an inch show exactly
// (12 ft is 3.6576 m, shown 3.658), and a name keeps its blanks. In both unit systems, the record
// stays byte for byte as it was.
TEST_F(FieldsTest, SaveChangesWithNothingTypedKeepsTheRecord) {
  const LimitsTable limits = InitializeLimits();
  for (bool metric : {true, false}) {
    SCOPED_TRACE(metric);
    ProjectRecord record = DefaultRecord();
    record.Metric = metric ? -1 : 0;
    record.ProjectName = " Hall A";
    record.Params[AreaDepth] = 30.4801;
    const PackedProjectRecord before = PackRecord(record);
    ProjectRecord undo;
    ParameterForm form = FormOf(record, metric);
    ASSERT_FALSE(SaveChanges(form, limits, record, undo));
    EXPECT_EQ(PackRecord(record), before);
    EXPECT_EQ(record.Params[BeamLength(1)], 144 * 0.0254);
  }
}

// The rules hold what will be stored, not what the boxes show: cross aisles of 3 m on each side
// and one between two runs of one bay each (frames of 0.1 m, a beam of 3.6004 m shown as 3.600)
// need 9 + 2 × 3.8004 = 16.6008 m. A width of 16.6006 m (shown 16.601, which the beam shown
// would fit) is refused by rule 5; one typed as 16.602 is taken, the beam stored as it was.
TEST_F(FieldsTest, TheRulesHoldTheValuesToBeStored) {
  const LimitsTable limits = InitializeLimits();
  ProjectRecord record = DefaultRecord();
  for (int index : {FirstCrossAisle(0), LastCrossAisle(0), CrossAisleWidth(0)}) record.Params[index] = 3;
  record.Params[FrameWidth] = 0.1;
  record.Params[BeamLength(1)] = 3.6004;
  record.Params[AreaWidth] = 16.6006;
  ProjectRecord undo;
  ParameterForm form = FormOf(record, true);
  ASSERT_EQ(form.Text[2], "16.601");
  ASSERT_EQ(form.Text[11], "3.600");
  Dialogs().ExpectMessageBox(plat::vbOK, "The area width is less than the sum of the cross aisles plus at least 1 rack bay");
  EXPECT_TRUE(SaveChanges(form, limits, record, undo));
  form.Text[2] = "16.602";
  EXPECT_FALSE(SaveChanges(form, limits, record, undo));
  EXPECT_EQ(record.Params[AreaWidth], 16.602f);
  EXPECT_EQ(record.Params[BeamLength(1)], 3.6004);
}

// OK holds a project to the row fit it is told at opening and at Rotate Area: nothing typed, a
// project whose racks take part of the last cross aisle or stand beyond the wall is refused and
// one that fits (exactly, too) is taken; and the area width the message names is taken, while
// one step of the box below it is refused.
TEST_F(FieldsTest, OKHoldsAProjectToTheRowFitItIsToldElsewhere) {
  const LimitsTable limits = InitializeLimits();
  const std::string crossAisles = "The area width is less than the summ of the cross aisles";
  const std::string bayPerRun = "The area width is less than the sum of the cross aisles plus at least 1 rack bay";
  for (const RowFitCase& c : RowFitCases()) {
    SCOPED_TRACE(c.what);
    ProjectRecord record = RecordOf(c);
    ProjectRecord undo;
    ParameterForm form = FormOf(record, c.metric);
    const bool fits = c.verdict == RowVerdict::kFits;
    // An area narrower than the box takes (3 m) is refused by the box before any rule.
    if (c.area * c.unit >= FieldOf(AreaWidth).minimum) {
      if (!fits) Dialogs().ExpectMessageBox(plat::vbOK, c.rule == 4 ? crossAisles : bayPerRun);
      EXPECT_EQ(SaveChanges(form, limits, record, undo), !fits);
    }
    if (fits || c.belowNeed.empty()) continue;
    form.Text[AreaWidth] = c.belowNeed;
    Dialogs().ExpectMessageBox(plat::vbOK, bayPerRun);
    EXPECT_TRUE(SaveChanges(form, limits, record, undo));
    form.Text[AreaWidth] = c.needShown;
    EXPECT_FALSE(SaveChanges(form, limits, record, undo));
  }
}

// Every length survives metric → feet and inches → metric within what feet and inches can show
// (a twentieth of an inch), and feet and inches → metric → feet and inches exactly.
TEST_F(FieldsTest, UnitsBothWays) {
  const LimitsTable limits = InitializeLimits();
  ProjectRecord record = DefaultRecord();
  record.Params[AreaWidth] = 44.5;
  record.Params[AreaDepth] = 31.237;
  record.Params[AisleWidth] = 2.719;
  record.Params[LevelLoadHeight(5)] = 1.2345;
  ProjectRecord undo;
  auto switchUnits = [&](ParameterForm& form, bool toMetric) {
    ASSERT_FALSE(SaveChanges(form, limits, record, undo));
    ActiveMetric = toMetric;
    LoadScreen(record, form);
  };

  ParameterForm form = FormOf(record, true);
  const BoxTexts metric = form.Text;
  switchUnits(form, false);
  EXPECT_EQ(record.Metric, -1);  // stored in the system it was shown in
  const BoxTexts imperial = form.Text;
  EXPECT_EQ(imperial[2], "146'");
  switchUnits(form, true);
  EXPECT_EQ(record.Metric, 0);
  for (int box = kFirstNumberBox; box <= kLastBox; ++box) {
    const double before = ReadBoxValue(FieldOf(box).tag, metric[static_cast<size_t>(box)]);
    const double after = ReadBoxValue(FieldOf(box).tag, form.Text[static_cast<size_t>(box)]);
    EXPECT_NEAR(after, before, 0.0254 / 20 + 1e-6) << box << " " << metric[static_cast<size_t>(box)];
  }
  switchUnits(form, false);
  EXPECT_EQ(form.Text, imperial);
}

struct TakenBox {
  ChooseButton button;
  std::vector<std::pair<int, const char*>> boxes;  // box, text afterwards
};

TEST_F(FieldsTest, EquipmentIsCopiedIntoItsBoxesOnly) {
  EquipmentRecord beam;
  beam.RecordType = kLoadBeamRecord;
  beam.LoadBeam = {2.7f, 0.05f, 0.11f};
  EquipmentRecord frame;
  frame.RecordType = kEndFrameRecord;
  frame.EndFrame = {1.1f, 0.09f, 6.0f, 0.075f};
  const TakenBox cases[] = {
      {kChooseVehicle, {{29, "2.800"}, {25, "3.200"}, {26, "3.200"}, {28, "3.200"}, {14, "0.150"}, {23, "0.100"},
                        {20, "1.000"}, {21, "1.200"}}},
      {kChooseBeam1, {{11, "2.700"}, {15, "0.110"}}},
      {kChooseBeam2, {{12, "2.700"}}},
      {kChooseBeam3, {{13, "2.700"}}},
      {kChooseFrame, {{17, "1.100"}, {18, "6.000"}, {16, "0.090"}, {35, "0.075"}}},
  };
  for (const TakenBox& c : cases) {
    SCOPED_TRACE(c.button);
    const ParameterForm before = FormOf(DefaultRecord(), true);
    ParameterForm form = before;
    const EquipmentRecord& chosen = c.button == kChooseVehicle ? Vehicle(3) : c.button == kChooseFrame ? frame : beam;
    TakeEquipment(c.button, chosen, form);
    ParameterForm expected = before;
    for (const auto& [box, text] : c.boxes) expected.Text[static_cast<size_t>(box)] = text;
    if (c.button == kChooseVehicle) {
      expected.DoubleDeep = 1;
      expected.EquipmentName = "Reach truck";
    }
    EXPECT_EQ(form, expected);
  }
  EXPECT_EQ(EquipTypeOf(kChooseVehicle), 1);
  EXPECT_EQ(EquipTypeOf(kChooseBeam3), 2);
  EXPECT_EQ(EquipTypeOf(kChooseFrame), 3);
  // In feet and inches the same record reads as feet and inches; a single-deep vehicle selects
  // single deep.
  ActiveMetric = false;
  ParameterForm form = FormOf(DefaultRecord(), false);
  form.DoubleDeep = 1;
  EquipmentRecord single = Vehicle(3);
  single.EquipmentType.DoubleDeep = 0;
  single.EquipmentType.AisleWidth = 2.4384f;
  TakeEquipment(kChooseVehicle, single, form);
  EXPECT_EQ(form.Text[29], "8'");
  EXPECT_EQ(form.DoubleDeep, 0);
}

}  // namespace
}  // namespace bym::test
