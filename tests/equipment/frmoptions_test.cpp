// The Options window driven as a user would: its load, the row commands with their questions,
// the cell editor from the keyboard, saving, damaged table files, the settings tab, the wheel and
// closing.
#include "equipment/frmoptions.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <functional>
#include <iterator>

#include "core/modulestate.h"
#include "equipment/celleditbox.h"
#include "equipment/equipmentcolumns.h"
#include "records/equipmenttables.h"
#include "platform/dialogs.h"
#include "platform/controls/flexgrid.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/settings.h"
#include "platform/controls/tabcontrol.h"
#include "tests/equipment/tablefixture.h"
#include "tests/help/shownhelppage.h"

namespace bym {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

std::vector<std::string> Column(const plat::FlexGrid& grid, int32_t col) {
  std::vector<std::string> texts;
  for (int32_t r = 1; r < grid.Rows(); ++r) texts.push_back(grid.TextMatrix(r, col));
  return texts;
}

std::vector<int32_t> Ids(const plat::FlexGrid& grid) {
  std::vector<int32_t> ids;
  for (int32_t r = 1; r < grid.Rows(); ++r) ids.push_back(grid.RowData(r));
  return ids;
}

class OptionsWindow : public ::testing::Test {
protected:
  void SetUp() override {
    path = test::UseTableFolder();
    ActiveMetric = true;
  }
  void TearDown() override { ProjectRecords.resize(1); }

  // The window over a table file of two equipment types, a load beam and an end frame.
  std::unique_ptr<frmOptions> OpenWithTables() {
    test::WriteFile(path, test::TableFile({test::TypeRecord("Counterbalance", 1), test::BeamRecord("Beam 8ft", 2),
                                           test::TypeRecord("Reach", 4, 2.7432f), test::FrameRecord("Frame 42", 3)}));
    return std::make_unique<frmOptions>();
  }

  // Lays the box of grid `i` over a cell, as a click on the cell does.
  static CellEditBox* EditCell(frmOptions& w, int i, int32_t row, int32_t col) {
    w.SSTab1->SetTab(i);
    w.grdData[i]->SetRow(row);
    w.grdData[i]->SetCol(col);
    w.grdData_GotFocus(i);
    return w.txtDummy[i];
  }

  std::string path;
};

TEST_F(OptionsWindow, LoadsTheTablesInTheActiveProjectsUnits) {
  test::MainWithProject main(true);
  ActiveMetric = false;
  auto w = OpenWithTables();
  EXPECT_TRUE(ActiveMetric);
  EXPECT_EQ(w->windowTitle(), "Options");
  EXPECT_EQ(w->SSTab1->Tab(), 0);
  EXPECT_EQ(w->SSTab1->TabCaption(3), "User Information");
  EXPECT_FALSE(w->mnuFileSub[0]->isEnabled());
  EXPECT_FALSE(w->mnuPasteRow->isEnabled());
  const plat::FlexGrid& types = *w->grdData[0];
  EXPECT_EQ(types.TextMatrix(0, 8), "LOAD WIDTH");
  EXPECT_EQ(types.FixedCols(), 0);
  EXPECT_EQ(types.ColData(3), kDimensionColumn);
  EXPECT_EQ(Column(types, 1), (std::vector<std::string>{"Counterbalance", "Reach"}));
  EXPECT_EQ(Column(types, 0), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Column(types, 3), (std::vector<std::string>{"3.658", "2.743"}));
  EXPECT_EQ(Ids(types), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(Ids(*w->grdData[1]), (std::vector<int32_t>{2}));
  EXPECT_EQ(Ids(*w->grdData[2]), (std::vector<int32_t>{3}));
  EXPECT_EQ(w->grdData[1]->TextMatrix(1, 3), " 6000");
}

TEST_F(OptionsWindow, WithoutAProjectLengthsAreFeetAndInches) {
  auto w = OpenWithTables();
  EXPECT_FALSE(ActiveMetric);
  EXPECT_EQ(Column(*w->grdData[0], 3), (std::vector<std::string>{"12'", "9'"}));
  EXPECT_EQ(w->grdData[0]->TextMatrix(1, 5), "");  // a first beam height of 0
}

TEST_F(OptionsWindow, FirstOpeningShowsDefaultsAndWritesNoSetting) {
  auto w = std::make_unique<frmOptions>();
  EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(w->txtFileLocn[0]->text().toStdString(), plat::ProgramFolder());
  EXPECT_EQ(w->txtFileLocn[1]->text().toStdString(), plat::DocumentsFolder() + "/Baymora");
  EXPECT_EQ(w->txtFileLocn[3]->text(), "");
  EXPECT_EQ(w->txtFileLocn[2]->property("Tag").toString(), "Equipment File Path");
  EXPECT_TRUE(w->imgLogo->pixmap().isNull());
  for (const char* key : {"Help File Path", "Project File Path", "Company Logo File", "User Name", "OptionsLeft"})
    EXPECT_EQ(plat::GetSetting("Settings", key, "unset"), "unset") << key;
  EXPECT_EQ(w->grdData[0]->Rows(), 1);  // no table file: empty tables
}

struct InsertCase {
  const char* name;
  std::optional<std::string> position;  // nullopt: Cancel; "=" the proposal as it stands
  std::vector<std::string> names;       // the equipment names afterwards
};

TEST_F(OptionsWindow, InsertRowAsksForNameAndPosition) {
  const InsertCase cases[] = {
      {"the proposal appends", "3", {"Counterbalance", "Reach", "New"}},
      {"0 inserts at the top", "0", {"New", "Counterbalance", "Reach"}},
      {"a negative number too", "-4", {"New", "Counterbalance", "Reach"}},
      {"text too", "abc", {"New", "Counterbalance", "Reach"}},
      {"beyond the end appends", "99", {"Counterbalance", "Reach", "New"}},
      {"halves go to the even row", "2.5", {"Counterbalance", "New", "Reach"}},
      {"Cancel changes nothing", std::nullopt, {"Counterbalance", "Reach"}},
  };
  for (const auto& c : cases) {
    auto w = OpenWithTables();
    Dialogs().ExpectInputBox(std::string("New"), "Enter New Equipment Name.");
    Dialogs().ExpectInputBox(c.position, "Enter Row Number to add");
    w->mnuInsertRow_Click();
    EXPECT_EQ(Column(*w->grdData[0], 1), c.names) << c.name;
    EXPECT_EQ(w->mnuFileSub[0]->isEnabled(), c.position.has_value()) << c.name;
    const auto& box = Dialogs().inputBoxes();
    EXPECT_EQ(box[box.size() - 2].title, "NEW OPTION");
    EXPECT_EQ(box.back().title, "ROW NUMBER");
    EXPECT_EQ(box.back().defaultText, "3");
    if (!c.position) continue;
    const auto ids = Ids(*w->grdData[0]);
    const size_t at = std::find(c.names.begin(), c.names.end(), "New") - c.names.begin();
    EXPECT_EQ(ids[at], 5) << c.name;  // above the highest identifier of the three tables
    EXPECT_EQ(Column(*w->grdData[0], 0), (std::vector<std::string>{"1", "2", "3"}));
    ActiveMetric = false;
    EXPECT_EQ(w->grdData[0]->TextMatrix(static_cast<int32_t>(at + 1), 2), "3000");
    EXPECT_EQ(w->grdData[0]->TextMatrix(static_cast<int32_t>(at + 1), 8), "3' 4\"");
  }
  // An empty name ends the command before the position is asked.
  auto w = OpenWithTables();
  Dialogs().ExpectInputBox(std::string(""));
  w->mnuInsertRow_Click();
  EXPECT_FALSE(w->mnuFileSub[0]->isEnabled());
  // Nothing happens on the settings tab.
  w->SSTab1->SetTab(3);
  w->mnuInsertRow_Click();
}

// A table holding the largest identifier there can be opens, and new rows take the lowest free
// identifiers, saved again and again.
TEST_F(OptionsWindow, TheLargestIdentifierLeavesNewRowsTheLowestFree) {
  test::WriteFile(path, test::TableFile({test::TypeRecord("Reach", 2147483647), test::BeamRecord("Beam", 2)}));
  auto w = std::make_unique<frmOptions>();
  EXPECT_EQ(Ids(*w->grdData[0]), (std::vector<int32_t>{2147483647}));
  for (const int32_t expected : {1, 3}) {
    Dialogs().ExpectInputBox(std::string("Turret"));
    Dialogs().ExpectInputBox(std::string("9"));
    w->mnuInsertRow_Click();
    EXPECT_EQ(Ids(*w->grdData[0]).back(), expected);
    EXPECT_TRUE(w->SaveEquipmentTables());
  }
  EXPECT_EQ(Ids(*w->grdData[0]), (std::vector<int32_t>{2147483647, 1, 3}));
  EXPECT_EQ(LoadEquipmentTables(path).Tables[0].size(), 3u);
}

TEST_F(OptionsWindow, NewIdentifiersNeverReuseADeletedOne) {
  auto w = std::make_unique<frmOptions>();  // no file: all three tables empty
  w->SSTab1->SetTab(1);
  Dialogs().ExpectInputBox(std::string("Beam A"));
  Dialogs().ExpectInputBox(std::string("1"));
  w->mnuInsertRow_Click();
  EXPECT_EQ(Ids(*w->grdData[1]), (std::vector<int32_t>{1}));
  Dialogs().ExpectInputBox(std::string("Beam B"));
  Dialogs().ExpectInputBox(std::string("2"));
  w->mnuInsertRow_Click();
  // The row with the highest identifier goes; a project may hold 2, so the next row takes 3.
  w->grdData[1]->SetRow(2);
  Dialogs().ExpectMessageBox(plat::vbYes, "Delete Equipment 2 - Beam B");
  w->mnuDeleteRow_Click();
  Dialogs().ExpectInputBox(std::string("Beam C"));
  Dialogs().ExpectInputBox(std::string("2"));
  w->mnuInsertRow_Click();
  EXPECT_EQ(Ids(*w->grdData[1]), (std::vector<int32_t>{1, 3}));

  // Saved, deleted again and saved: the table file keeps the highest for the next opening.
  w->mnuFileSub_Click(0);
  w->grdData[1]->SetRow(2);
  Dialogs().ExpectMessageBox(plat::vbYes);
  w->mnuDeleteRow_Click();
  w->mnuFileSub_Click(0);
  EXPECT_TRUE(w->Unload());
  auto again = std::make_unique<frmOptions>();
  again->SSTab1->SetTab(2);
  Dialogs().ExpectInputBox(std::string("Frame"));
  Dialogs().ExpectInputBox(std::string("1"));
  again->mnuInsertRow_Click();
  EXPECT_EQ(Ids(*again->grdData[2]), (std::vector<int32_t>{4}));
}

TEST_F(OptionsWindow, DeleteRowAsksAndRemovesOnlyTheCurrentRow) {
  auto w = OpenWithTables();
  // The grid opens with its captions current: there is nothing to delete yet.
  w->mnuDeleteRow_Click();
  w->grdData[0]->SetRow(2);
  w->grdData[0]->SetRowSel(1);
  Dialogs().ExpectMessageBox(plat::vbNo, "Delete Equipment 2 - Reach");
  w->mnuDeleteRow_Click();
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "Confirm Delete");
  EXPECT_EQ(Dialogs().messageBoxes().back().style, plat::vbYesNo | plat::vbDefaultButton2);
  EXPECT_EQ(w->grdData[0]->Rows(), 3);
  EXPECT_FALSE(w->mnuFileSub[0]->isEnabled());

  w->grdData[0]->SetRow(1);
  Dialogs().ExpectMessageBox(plat::vbYes, "Delete Equipment 1 - Counterbalance");
  w->mnuDeleteRow_Click();
  EXPECT_EQ(Column(*w->grdData[0], 1), (std::vector<std::string>{"Reach"}));
  EXPECT_EQ(Column(*w->grdData[0], 0), (std::vector<std::string>{"1"}));
  EXPECT_TRUE(w->mnuFileSub[0]->isEnabled());
  EXPECT_FALSE(w->txtDummy[0]->isVisible());
  // The only row left: the table is left with its captions.
  w->grdData[0]->SetRow(1);
  Dialogs().ExpectMessageBox(plat::vbYes, "Delete Equipment 1 - Reach");
  w->mnuDeleteRow_Click();
  EXPECT_EQ(w->grdData[0]->Rows(), 1);
  EXPECT_EQ(w->grdData[0]->TextMatrix(0, 1), "EQUIPMENT NAME" + std::string(30, ' '));
  w->mnuFileSub_Click(0);
  EXPECT_EQ(fs::file_size(path), 3u * 1028);  // the beam, the frame, the terminator
}

TEST_F(OptionsWindow, CopyAndPasteRows) {
  auto w = OpenWithTables();
  w->grdData[0]->SetRow(1);
  w->mnuCopyRow_Click();
  EXPECT_TRUE(w->mnuPasteRow->isEnabled());
  Dialogs().ExpectInputBox(std::string("3"), "Enter Row Number to add");
  w->mnuPasteRow_Click();
  const plat::FlexGrid& types = *w->grdData[0];
  EXPECT_EQ(Column(types, 1), (std::vector<std::string>{"Counterbalance", "Reach", "Counterbalance"}));
  EXPECT_EQ(Column(types, 0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Ids(types), (std::vector<int32_t>{1, 4, 5}));
  EXPECT_EQ(types.TextMatrix(3, 3), types.TextMatrix(1, 3));

  // A row of one table does not go into another: its columns mean other things.
  w->SSTab1->SetTab(1);
  Dialogs().ExpectMessageBox(plat::vbOK, "copied from the equipment type table");
  w->mnuPasteRow_Click();
  EXPECT_EQ(w->grdData[1]->Rows(), 2);

  // Several rows selected: the kept row is empty, and pastes as a row of empty cells.
  w->SSTab1->SetTab(0);
  w->grdData[0]->SetRow(1);
  w->grdData[0]->SetRowSel(2);
  w->mnuCopyRow_Click();
  Dialogs().ExpectInputBox(std::string("1"));
  w->mnuPasteRow_Click();
  EXPECT_EQ(Column(types, 1)[0], "");
  EXPECT_EQ(types.RowData(1), 6);
}

TEST_F(OptionsWindow, TheCellEditorTypesNavigatesAndNormalises) {
  test::MainWithProject main(true);
  auto m = OpenWithTables();
  CellEditBox* box = EditCell(*m, 0, 1, 3);
  EXPECT_EQ(box->text(), "3.658");
  EXPECT_TRUE(box->isVisibleTo(m.get()));
  EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  box->selectAll();
  QTest::keyClicks(box, "1a2-");  // letters and the minus sign are refused
  EXPECT_EQ(m->grdData[0]->TextMatrix(1, 3), "12");
  EXPECT_TRUE(m->mnuFileSub[0]->isEnabled());
  QTest::keyClick(box, Qt::Key_Backspace);  // refused in a length
  EXPECT_EQ(box->text(), "12");
  QTest::keyClick(box, Qt::Key_Tab);
  EXPECT_EQ(m->grdData[0]->TextMatrix(1, 3), "12.000");
  EXPECT_EQ(m->grdData[0]->Col(), 4);
  EXPECT_EQ(m->EditCol, 4);
  EXPECT_EQ(box->text(), "3.658");

  // Enter goes down, and from the last row to the top of the next column.
  QTest::keyClick(box, Qt::Key_Return);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(m->EditRow, 1);
  EXPECT_EQ(m->EditCol, 5);

  // F2: the arrows move the caret; F2 again, and they move between cells.
  QTest::keyClick(box, Qt::Key_F2);
  QTest::keyClick(box, Qt::Key_Left);
  EXPECT_EQ(m->EditCol, 5);
  QTest::keyClick(box, Qt::Key_F2);
  QTest::keyClick(box, Qt::Key_Left);
  EXPECT_EQ(m->EditCol, 4);

  // Names take every letter, c and v included; Ctrl+C and Ctrl+V copy and paste.
  box = EditCell(*m, 0, 2, 1);
  box->clear();
  QTest::keyClicks(box, "cv Truck");
  EXPECT_EQ(m->grdData[0]->TextMatrix(2, 1), "cv Truck");
  QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "cv Truck");
  box = EditCell(*m, 0, 1, 2);
  QGuiApplication::clipboard()->setText("2500");
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(m->grdData[0]->TextMatrix(1, 2), "2500");
  // Text that is no number is refused with a message.
  QGuiApplication::clipboard()->setText("heavy");
  Dialogs().ExpectMessageBox(plat::vbOK, "\"heavy\" is not a number.");
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(m->grdData[0]->TextMatrix(1, 2), "2500");

  // The double-deep cell toggles with a click.
  box = EditCell(*m, 0, 1, 7);
  EXPECT_EQ(box->text(), "NO");
  m->txtDummy_Click(0);
  EXPECT_EQ(m->grdData[0]->TextMatrix(1, 7), "YES");
  m->txtDummy_Click(0);
  EXPECT_EQ(m->grdData[0]->TextMatrix(1, 7), "NO");

  // In feet and inches a zero length is written back as an empty cell.
  ActiveMetric = false;
  box = EditCell(*m, 0, 2, 5);
  box->setText("0");
  QTest::keyClick(box, Qt::Key_Tab);
  EXPECT_EQ(m->grdData[0]->TextMatrix(2, 5), "");
}

// Under German the grid shows its lengths with a decimal comma ("3,658"); a cell takes the comma
// typed as the other boxes do, and the point as well. Dropped, "2,75" became 275 (refused above
// 6,096) and "0,1" became 1, which the limits let through.
TEST_F(OptionsWindow, ACellTakesTheDecimalMarkItShowsAndThePoint) {
  plat::SetNumberSeparators(",", ".");
  test::MainWithProject main(true);
  auto w = OpenWithTables();
  const struct {
    int32_t col;
    const char* typed;
    const char* shown;
  } cases[] = {
      {2, "2,75", "2,750"},  // BEAM LENGTH
      {2, "3.5", "3,500"},
      {4, "0,1", "0,100"},  // BEAM HEIGHT
      {5, ",2", "0,200"},   // BEAM DEPTH
  };
  for (const auto& c : cases) {
    CellEditBox* box = EditCell(*w, 1, 1, c.col);
    box->selectAll();
    QTest::keyClicks(box, c.typed);
    EXPECT_EQ(box->text().toStdString(), c.typed);
    QTest::keyClick(box, Qt::Key_Tab);  // no message: the script fails on any
    EXPECT_EQ(w->grdData[1]->TextMatrix(1, c.col), c.shown) << c.typed;
  }
  EXPECT_TRUE(Dialogs().messageBoxes().empty());
}

TEST_F(OptionsWindow, LengthsOutOfRangeAndTextsThatAreNoLength) {
  test::MainWithProject main(true);
  auto w = OpenWithTables();
  CellEditBox* box = EditCell(*w, 0, 1, 8);  // LOAD WIDTH, at least 12 inches
  box->selectAll();
  QTest::keyClicks(box, "0.1");
  Dialogs().ExpectMessageBox(plat::vbOK, "Invalid value. The Minimum is 0.305");
  QTest::keyClick(box, Qt::Key_Tab);
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "LOAD WIDTH");
  EXPECT_EQ(w->grdData[0]->TextMatrix(1, 8), "0.305");
  EXPECT_EQ(w->EditCol, 9);

  box = EditCell(*w, 0, 2, 3);
  box->selectAll();
  QTest::keyClicks(box, "1.2.3");
  Dialogs().ExpectMessageBox(plat::vbOK, "\"1.2.3\" is not a length in metres.");
  QTest::keyClick(box, Qt::Key_Down);
  EXPECT_EQ(w->EditRow, 2);  // the box stays on the cell
  EXPECT_EQ(w->grdData[0]->TextMatrix(2, 3), "1.2.3");
  // Left by a click, the cell keeps the text; the save names it and writes nothing.
  const std::string before = test::ReadFile(path);
  Dialogs().ExpectMessageBox(plat::vbOK, "Row 2: \"1.2.3\" is not a length in metres.");
  EXPECT_FALSE(w->SaveEquipmentTables());
  EXPECT_EQ(test::ReadFile(path), before);
  EXPECT_TRUE(w->mnuFileSub[0]->isEnabled());
}

// The table file keeps 30 characters of a name: a longer one typed or pasted is told and kept
// in the cell for the user to shorten, never saved cut.
TEST_F(OptionsWindow, ANameLongerThanTheTableKeepsIsToldNotCut) {
  test::MainWithProject main(true);
  auto w = OpenWithTables();
  const char* const tooLong = "Reach truck, 2.9 m aisle, 1000x1200";  // 35 characters
  const char* const told = "The equipment table keeps names of at most 30 characters; this one has 35. Please shorten it.";
  CellEditBox* box = EditCell(*w, 0, 1, 1);
  box->selectAll();
  QTest::keyClicks(box, tooLong);
  Dialogs().ExpectMessageBox(plat::vbOK, told);
  QTest::keyClick(box, Qt::Key_Tab);
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "EQUIPMENT NAME");
  EXPECT_EQ(w->EditCol, 1);  // the box stays on the cell
  EXPECT_EQ(w->grdData[0]->TextMatrix(1, 1), tooLong);
  const std::string before = test::ReadFile(path);
  Dialogs().ExpectMessageBox(plat::vbOK, std::string("Row 1: ") + told);
  EXPECT_FALSE(w->SaveEquipmentTables());
  EXPECT_EQ(test::ReadFile(path), before);

  // A paste of such a name is refused as a whole; 30 characters are taken.
  box = EditCell(*w, 1, 1, 1);
  const std::string name = box->text().toStdString();
  QGuiApplication::clipboard()->setText(tooLong);
  Dialogs().ExpectMessageBox(plat::vbOK, told);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(w->grdData[1]->TextMatrix(1, 1), name);
  QGuiApplication::clipboard()->setText("Reach truck 2.9 m, 1000 x 1200");
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(w->grdData[1]->TextMatrix(1, 1), "Reach truck 2.9 m, 1000 x 1200");
}

// A row as the file holds it passes under the box unchecked: a capacity the grid shows in
// exponent form and a load width below today's minimum (0.25 m < 12 inches) stay as they are,
// and so does the file. A number typed or pasted in exponent form is a number.
TEST_F(OptionsWindow, CellsAsLoadedAreNotCheckedAndExponentsAreNumbers) {
  test::MainWithProject main(true);
  EquipmentRecord odd = test::TypeRecord("Old truck", 5);
  odd.Capacity = 1e7f;
  odd.EquipmentType.LoadWidth = 0.25f;
  const std::string original = test::TableFile({odd});
  test::WriteFile(path, original);
  auto w = std::make_unique<frmOptions>();
  CellEditBox* box = EditCell(*w, 0, 1, 2);
  EXPECT_EQ(box->text(), " 1E+07");
  for (int i = 0; i < 7; ++i) QTest::keyClick(box, Qt::Key_Tab);  // no message: the script fails on any
  EXPECT_EQ(w->EditCol, 9);
  EXPECT_EQ(w->grdData[0]->TextMatrix(1, 8), "0.250");
  w->mnuFileSub_Click(0);
  EXPECT_EQ(test::ReadFile(path), original);

  for (const char* typed : {"1E5", "2.5D-3", " 1E+07"}) {
    box = EditCell(*w, 0, 1, 2);
    QGuiApplication::clipboard()->setText(typed);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->grdData[0]->TextMatrix(1, 2), typed);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(w->EditCol, 3) << typed;
  }
  w->mnuFileSub_Click(0);
  EXPECT_EQ(LoadEquipmentTables(path).Tables[0].at(0).Capacity, 1e7f);
}

TEST_F(OptionsWindow, TheBoxWritesIntoItsOwnCellAfterTheWheel) {
  std::vector<EquipmentRecord> rows;
  for (int i = 1; i <= 40; ++i) rows.push_back(test::TypeRecord("Type " + std::to_string(i), i));
  test::WriteFile(path, test::TableFile(rows));
  frmOptions w;
  w.resize(800, 400);
  w.show();
  CellEditBox* box = EditCell(w, 0, 3, 1);
  int32_t keys = 0, down = -120, x = 0, y = 0;
  w.MouseWheel(keys, down, x, y);
  EXPECT_GT(w.grdData[0]->Row(), 3);
  box->setText("Renamed");
  EXPECT_EQ(w.grdData[0]->TextMatrix(3, 1), "Renamed");
  EXPECT_EQ(w.grdData[0]->TextMatrix(w.grdData[0]->Row(), 1), "Type " + std::to_string(w.grdData[0]->Row()));
}

TEST_F(OptionsWindow, TheWheelPagesThroughTheTableOnShow) {
  std::vector<EquipmentRecord> rows;
  for (int i = 1; i <= 60; ++i) rows.push_back(test::TypeRecord("Type " + std::to_string(i), i));
  test::WriteFile(path, test::TableFile(rows));
  plat::SaveSetting("Settings", "OptionsLeft", "1500");
  plat::SaveSetting("Settings", "OptionsHeight", "4500");
  frmOptions w;
  w.show();
  int32_t keys = 0, x = 0, y = 0, down = -120, up = 120;
  plat::FlexGrid& grid = *w.grdData[0];
  w.MouseWheel(keys, down, x, y);
  EXPECT_EQ(grid.Row(), 11);  // a short grid pages by at least 10 rows
  EXPECT_EQ(grid.TopRow(), 11);
  w.MouseWheel(keys, up, x, y);
  w.MouseWheel(keys, up, x, y);
  EXPECT_EQ(grid.Row(), 1);
  // Towards the end the target is the last row; the grid scrolls as far as it can towards it.
  grid.SetTopRow(55);
  const int32_t lastTop = grid.TopRow();
  w.MouseWheel(keys, down, x, y);
  EXPECT_EQ(grid.Row(), std::min(60, lastTop + 10));
  EXPECT_EQ(grid.TopRow(), lastTop);
  for (int i = 0; i < 8; ++i) w.MouseWheel(keys, down, x, y);
  EXPECT_TRUE(grid.CellRect(60, 0).isValid());
  // On the settings tab nothing moves.
  const int32_t row = grid.Row();
  w.SSTab1->SetTab(3);
  w.MouseWheel(keys, up, x, y);
  EXPECT_EQ(grid.Row(), row);
}

TEST_F(OptionsWindow, AnUnchangedTableSavesByteForByte) {
  test::MainWithProject main(true);
  EquipmentRecord odd = test::TypeRecord("  Odd spacing", 9, 2.7431999f);
  odd.Capacity = 1234.5678f;
  const std::string original =
      test::TableFile({odd, test::BeamRecord("Beam", 3), test::FrameRecord("Frame", 12)}, 20);
  test::WriteFile(path, original);
  auto w = std::make_unique<frmOptions>();
  // Moving through the cells rewrites lengths in their standard form, which changes no value.
  CellEditBox* box = EditCell(*w, 0, 1, 2);
  for (int i = 0; i < 9; ++i) QTest::keyClick(box, Qt::Key_Tab);
  w->mnuFileSub_Click(0);
  EXPECT_FALSE(w->mnuFileSub[0]->isEnabled());
  EXPECT_EQ(test::ReadFile(path), original);
}

struct CloseCase {
  const char* name;
  bool change;
  std::optional<int> answer;  // the answer to the save question; none when not asked
  bool unloaded;
  bool saved;
};

TEST_F(OptionsWindow, TheCloseQuestion) {
  const CloseCase cases[] = {
      {"nothing changed: no question", false, std::nullopt, true, false},
      {"Cancel keeps the window and its edits", true, plat::vbCancel, false, false},
      {"No drops the edits", true, plat::vbNo, true, false},
      {"Yes saves", true, plat::vbYes, true, true},
  };
  for (const auto& c : cases) {
    auto w = OpenWithTables();
    const std::string before = test::ReadFile(path);
    if (c.change) {
      w->grdData[0]->SetRow(1);
      Dialogs().ExpectMessageBox(plat::vbYes);
      w->mnuDeleteRow_Click();
    }
    if (c.answer) Dialogs().ExpectMessageBox(*c.answer, "Do you want to save the changes made to the Equipment Type table");
    EXPECT_EQ(w->Unload(), c.unloaded) << c.name;
    if (c.answer) {
      EXPECT_EQ(Dialogs().messageBoxes().back().title, "SAVE CHANGES");
      EXPECT_EQ(Dialogs().messageBoxes().back().style, plat::vbYesNoCancel);
    }
    EXPECT_EQ(test::ReadFile(path) != before, c.saved) << c.name;
    if (!c.unloaded) {
      EXPECT_EQ(w->grdData[0]->Rows(), 2) << c.name;
      EXPECT_TRUE(w->mnuFileSub[0]->isEnabled());
      Dialogs().ExpectMessageBox(plat::vbNo);
      EXPECT_TRUE(w->Unload());
    }
  }
  // The placement is stored at the unload (here the maximized window's normal bounds).
  EXPECT_NE(plat::GetSetting("Settings", "OptionsWidth"), "");
}

TEST_F(OptionsWindow, ClosingWhileMinimizedKeepsTheStoredPlacement) {
  plat::SaveSetting("Settings", "OptionsLeft", "1500");
  plat::SaveSetting("Settings", "OptionsTop", "abc");
  frmOptions w;
  EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);
  w.showMinimized();
  EXPECT_TRUE(w.Unload());
  EXPECT_EQ(plat::GetSetting("Settings", "OptionsLeft"), "1500");
  EXPECT_EQ(plat::GetSetting("Settings", "OptionsTop"), "abc");
  plat::SaveSetting("Settings", "OptionsLeft", "0");
  frmOptions again;
  EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
}

struct DamagedCase {
  const char* name;
  std::string bytes;
};

TEST_F(OptionsWindow, ADamagedTableFileIsRefusedAndKept) {
  const std::string good = test::TableFile({test::TypeRecord("Reach", 1), test::BeamRecord("Beam", 2)});
  EquipmentRecord nan = test::TypeRecord("Reach", 1);
  nan.EquipmentType.LiftOff = std::numeric_limits<float>::quiet_NaN();
  EquipmentRecord inf = test::FrameRecord("Frame", 1);
  inf.Capacity = -std::numeric_limits<float>::infinity();
  const DamagedCase cases[] = {
      {"cut inside a record", good.substr(0, good.size() - 100)},
      {"cut at a record's end", good.substr(0, 2 * 1028)},
      {"more records than a table holds", std::string((kMaxEquipmentRecords + 1) * 1028, '\x01') + test::Terminator()},
      {"a length that is not a number", test::TableFile({nan})},
      {"an infinite capacity", test::TableFile({inf})},
  };
  for (const auto& c : cases) {
    test::WriteFile(path, c.bytes);
    Dialogs().ExpectMessageBox(plat::vbOK, "is damaged");
    auto w = std::make_unique<frmOptions>();
    EXPECT_NE(Dialogs().messageBoxes().back().prompt.find(path), std::string::npos) << c.name;
    for (auto* grid : w->grdData) EXPECT_EQ(grid->Rows(), 1) << c.name;
    EXPECT_TRUE(w->Unload()) << c.name;  // nothing changed: no question, nothing written
    EXPECT_EQ(test::ReadFile(path), c.bytes) << c.name;
  }
  // Saving on purpose asks before the damaged file is replaced.
  Dialogs().ExpectMessageBox(plat::vbOK, "is damaged");
  auto w = std::make_unique<frmOptions>();
  Dialogs().ExpectInputBox(std::string("Reach"));
  Dialogs().ExpectInputBox(std::string("1"));
  w->mnuInsertRow_Click();
  Dialogs().ExpectMessageBox(plat::vbNo, "Replace it with the tables on show?");
  w->mnuFileSub_Click(0);
  EXPECT_EQ(test::ReadFile(path), cases[std::size(cases) - 1].bytes);  // the last case is left in place
  Dialogs().ExpectMessageBox(plat::vbYes, "Replace it");
  w->mnuFileSub_Click(0);
  EXPECT_EQ(fs::file_size(path), 2u * 1028);
}

TEST_F(OptionsWindow, ANewEquipmentFolderIsAskedBeforeItsTableIsReplaced) {
  auto w = OpenWithTables();
  const std::string before = test::ReadFile(path);
  const std::string other = test::MakeTempFolder("other");
  test::WriteFile(other + "/CompTable.FIL", test::TableFile({test::TypeRecord("Theirs", 1)}));
  w->SSTab1->SetTab(3);
  Dialogs().ExpectFolderDialog(other, "Equipment File Path");
  w->cmdGetDirectory_Click(2);
  EXPECT_EQ(w->txtFileLocn[2]->text().toStdString(), other);
  EXPECT_EQ(plat::GetSetting("Settings", "Equipment File Path"), other);
  EXPECT_EQ(w->grdData[0]->Rows(), 3);  // the tables are not loaded again

  Dialogs().ExpectMessageBox(plat::vbNo, "already holds an equipment table file");
  EXPECT_FALSE(w->SaveEquipmentTables());
  EXPECT_EQ(LoadEquipmentTables(other + "/CompTable.FIL").Tables[0][0].Description.substr(0, 6), "Theirs");
  Dialogs().ExpectMessageBox(plat::vbYes, "already holds an equipment table file");
  EXPECT_TRUE(w->SaveEquipmentTables());
  EXPECT_EQ(LoadEquipmentTables(other + "/CompTable.FIL").Tables[0].size(), 2u);
  EXPECT_EQ(test::ReadFile(path), before);
  // The file written is now the window's own: the next save asks nothing.
  EXPECT_TRUE(w->SaveEquipmentTables());

  // A folder without a table file gets one without a question; Cancel in the picker changes nothing.
  const std::string empty = test::MakeTempFolder("empty");
  Dialogs().ExpectFolderDialog(std::nullopt);
  w->cmdGetDirectory_Click(2);
  EXPECT_EQ(w->txtFileLocn[2]->text().toStdString(), other);
  Dialogs().ExpectFolderDialog(empty);
  w->cmdGetDirectory_Click(2);
  EXPECT_TRUE(w->SaveEquipmentTables());
  EXPECT_TRUE(fs::exists(empty + "/CompTable.FIL"));
}

// A folder path may be as long as the system allows (here over 300 characters): its table and
// the logo in it load without a box, and a change is saved over the table it came from.
TEST_F(OptionsWindow, AFolderOfALongPathIsAsAnyOther) {
  std::string folder = test::MakeTempFolder("long");
  for (const char c : {'a', 'b', 'c'}) folder += "/" + std::string(100, c);
  fs::create_directories(folder);
  plat::SaveSetting("Settings", "Equipment File Path", folder);
  const std::string table = folder + "/CompTable.FIL";
  ASSERT_GT(table.size(), 300u);
  std::vector<EquipmentRecord> records;
  for (int32_t id = 1; id <= 24; ++id) records.push_back(test::TypeRecord("Type " + std::to_string(id), id));
  test::WriteFile(table, test::TableFile(records));
  ASSERT_EQ(fs::file_size(table), 25700u);  // 24 records and the terminator
  const std::string logo = folder + "/logo.png";
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(logo)));
  plat::SaveSetting("Settings", "Company Logo File", logo);

  auto w = std::make_unique<frmOptions>();
  EXPECT_TRUE(Dialogs().messageBoxes().empty());
  EXPECT_EQ(w->grdData[0]->Rows(), 25);
  EXPECT_EQ(w->grdData[0]->TextMatrix(24, 1), "Type 24");
  EXPECT_EQ(w->imgLogo->pixmap().size(), QSize(40, 20));
  Dialogs().ExpectInputBox(std::string("Type 25"));
  Dialogs().ExpectInputBox(std::string("25"));
  w->mnuInsertRow_Click();
  Dialogs().ExpectMessageBox(plat::vbYes, "Do you want to save the changes made to the Equipment Type table");
  EXPECT_TRUE(w->Unload());
  EXPECT_EQ(fs::file_size(table), 26u * 1028);
  const EquipmentTables saved = LoadEquipmentTables(table);
  ASSERT_EQ(saved.Tables[0].size(), 25u);
  EXPECT_EQ(saved.Tables[0][23].Description.substr(0, 7), "Type 24");
  EXPECT_EQ(saved.Tables[0][24].Description.substr(0, 7), "Type 25");
}

// A table whose path the tools library could not look up (here longer than any path the system
// takes) is no missing table: the window says it could not be read, and a save asks before it
// would replace whatever is there.
TEST_F(OptionsWindow, ATableThatCouldNotBeLookedUpIsNeverSavedOverUnasked) {
  const std::string folder = fs::path(path).parent_path().string();
  test::WriteFile(path, test::TableFile({test::TypeRecord("Reach", 1)}));
  const std::string before = test::ReadFile(path);
  std::string padded = folder;
  while (padded.size() <= 4100) padded += "/.";  // the same folder, by a path over 4096 bytes
  plat::SaveSetting("Settings", "Equipment File Path", padded);
  Dialogs().ExpectMessageBox(plat::vbOK, "Invalid File Name (TOO LONG)");
  Dialogs().ExpectMessageBox(plat::vbOK, "could not be read: Path not found");
  auto w = std::make_unique<frmOptions>();
  EXPECT_EQ(w->grdData[0]->Rows(), 1);
  Dialogs().ExpectInputBox(std::string("Counterbalance"));
  Dialogs().ExpectInputBox(std::string("1"));
  w->mnuInsertRow_Click();
  Dialogs().ExpectMessageBox(plat::vbNo, "may hold an equipment table file. It was not loaded here");
  EXPECT_FALSE(w->SaveEquipmentTables());
  EXPECT_EQ(test::ReadFile(path), before);
  Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to save");
  EXPECT_TRUE(w->Unload());
  EXPECT_EQ(test::ReadFile(path), before);
}

TEST_F(OptionsWindow, AFileThatCannotBeWrittenIsReported) {
  auto w = OpenWithTables();
  plat::SaveSetting("Settings", "Equipment File Path", path + "/gone");
  w->grdData[0]->SetRow(1);
  Dialogs().ExpectMessageBox(plat::vbYes);
  w->mnuDeleteRow_Click();
  Dialogs().ExpectMessageBox(plat::vbYes, "Do you want to save");
  Dialogs().ExpectMessageBox(plat::vbOK, "could not be saved");
  EXPECT_FALSE(w->Unload());  // the edits stay on show
  EXPECT_TRUE(w->mnuFileSub[0]->isEnabled());
  Dialogs().ExpectMessageBox(plat::vbNo);
  EXPECT_TRUE(w->Unload());
}

// A table file the user made read-only is refused as a write into it is (for root too), and
// stays as it was; the edits stay on show and are saved once the file may be written again.
TEST_F(OptionsWindow, ATableFileMadeReadOnlyIsRefusedAndKept) {
  auto w = OpenWithTables();
  const std::string before = test::ReadFile(path);
  w->grdData[0]->SetRow(1);
  Dialogs().ExpectMessageBox(plat::vbYes);
  w->mnuDeleteRow_Click();
  Dialogs().ExpectMessageBox(plat::vbOK, "could not be saved to\n" + path + "\n\nPermission denied: \"" + path +
                                             "\" may not be written. The file there is as it was.");
  test::WithReadOnlyFile(path, [&] { EXPECT_FALSE(w->SaveEquipmentTables()); });
  EXPECT_EQ(test::ReadFile(path), before);
  EXPECT_TRUE(w->mnuFileSub[0]->isEnabled());
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
    EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
  EXPECT_TRUE(w->SaveEquipmentTables());
  EXPECT_EQ(fs::file_size(path), before.size() - 1028) << "one row fewer";
}

// An installed program's table (its folder and file may only be read, for root too), and a folder
// without a table that may not be written: the window loads without a box, a save says what may
// not be written, naming the table and, where it is the cause, the folder, and the changes stay
// on show until they are saved in a folder the user may write.
TEST_F(OptionsWindow, ChangesToATableThatMayNotBeWrittenAreKeptForAnotherFolder) {
  const std::string bytes = test::TableFile({test::TypeRecord("Counterbalance", 1), test::BeamRecord("Beam 8ft", 2)});
  struct Case {
    const char* name;
    bool there;  // the table is in the folder
    void (*around)(const std::string& folder, const std::function<void()>& body);
    int32_t rowsLoaded;  // of the equipment types, the captions included
    const char* cause;   // after the table's name; %D its folder
  };
  const Case cases[] = {
      {"an installed program's table", true, test::WithReadOnlyDisk, 2, "may not be written"},
      {"no table, in a folder that may not be written", false, test::WithReadOnlyFolder, 1,
       "cannot be saved: its folder \"%D\" may not be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string table = test::UseTableFolder("installed");
    const std::string folder = fs::path(table).parent_path().string();
    if (c.there) test::WriteFile(table, bytes);
    const size_t boxes = Dialogs().messageBoxes().size();
    std::unique_ptr<frmOptions> w;
    c.around(folder, [&] {
      w = std::make_unique<frmOptions>();
      EXPECT_EQ(Dialogs().messageBoxes().size(), boxes);
      EXPECT_EQ(w->grdData[0]->Rows(), c.rowsLoaded);
      Dialogs().ExpectInputBox(std::string("Reach"));
      Dialogs().ExpectInputBox(std::string("1"));
      w->mnuInsertRow_Click();
      std::string cause = c.cause;
      if (const size_t at = cause.find("%D"); at != std::string::npos) cause.replace(at, 2, folder);
      Dialogs().ExpectMessageBox(plat::vbOK, "could not be saved to\n" + table + "\n\nPermission denied: \"" + table +
                                                 "\" " + cause + ". The file there is as it was.\n\nYour changes are "
                                                 "still on show.");
      EXPECT_FALSE(w->SaveEquipmentTables());
    });
    EXPECT_EQ(fs::exists(table), c.there);
    if (c.there) { EXPECT_EQ(test::ReadFile(table), bytes); }
    EXPECT_TRUE(w->mnuFileSub[0]->isEnabled());
    EXPECT_EQ(w->grdData[0]->TextMatrix(1, 1), "Reach");

    const std::string own = test::MakeTempFolder("own");
    w->SSTab1->SetTab(3);
    Dialogs().ExpectFolderDialog(own, "Equipment File Path");
    w->cmdGetDirectory_Click(2);
    EXPECT_TRUE(w->SaveEquipmentTables());
    const EquipmentTables saved = LoadEquipmentTables(own + "/CompTable.FIL");
    ASSERT_EQ(saved.Tables[0].size(), c.there ? 2u : 1u);
    EXPECT_EQ(saved.Tables[0][0].Description.substr(0, 5), "Reach");
  }
}

// A refused save says that the changes are still on show, and they are, however the window was
// being closed: by File > Close as by the close box. No, at the question that follows, lets it go.
TEST_F(OptionsWindow, AWindowWhoseSaveWasRefusedStaysOnShowHoweverItIsClosed) {
  const std::string table = test::UseTableFolder("installed");
  const std::string folder = fs::path(table).parent_path().string();
  test::WriteFile(table, test::TableFile({test::TypeRecord("Counterbalance", 1), test::BeamRecord("Beam 8ft", 2)}));
  struct Way {
    const char* name;
    std::function<void(frmOptions&)> close;
  };
  const Way ways[] = {
      {"File > Close", [](frmOptions& w) { w.mnuFileSub[2]->trigger(); }},
      {"the close box", [](frmOptions& w) { w.close(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    auto w = std::make_unique<frmOptions>();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    Dialogs().ExpectInputBox(std::string("Reach"));
    Dialogs().ExpectInputBox(std::string("1"));
    w->mnuInsertRow_Click();
    test::WithReadOnlyDisk(folder, [&] {
      Dialogs().ExpectMessageBox(plat::vbYes, "Do you want to save the changes made to the Equipment Type table");
      Dialogs().ExpectMessageBox(plat::vbOK, "Your changes are still on show.");
      way.close(*w);
    });
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->Unloaded());
    EXPECT_TRUE(w->mnuFileSub[0]->isEnabled());
    EXPECT_EQ(w->grdData[0]->TextMatrix(1, 1), "Reach");

    Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to save the changes made to the Equipment Type table");
    way.close(*w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->Unloaded());
  }
}

TEST_F(OptionsWindow, TheLogoAndItsPreview) {
  const std::string logo = test::MakeTempFolder("logo") + "/logo.png";
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(logo)));
  auto w = std::make_unique<frmOptions>();
  Dialogs().ExpectFileDialog(std::nullopt, "Open");
  w->cmdGetFile_Click(0);
  EXPECT_EQ(plat::GetSetting("Settings", "Company Logo File", "unset"), "unset");

  Dialogs().ExpectFileDialog(logo, "Open");
  w->cmdGetFile_Click(0);
  const plat::FileDialogRequest& request = Dialogs().fileDialogs().back();
  // The filter offers what can be read here, and nothing that cannot.
  EXPECT_NE(request.filter.find("*.png"), std::string::npos);
  EXPECT_NE(request.filter.find("*.bmp"), std::string::npos);
  EXPECT_EQ(request.filter.find("*.wmf"), std::string::npos);
  EXPECT_EQ(request.flags & plat::cdlOFNFileMustExist, plat::cdlOFNFileMustExist);
  EXPECT_EQ(plat::GetSetting("Settings", "Company Logo File"), logo);
  EXPECT_EQ(w->txtFileLocn[3]->text().toStdString(), logo);
  EXPECT_EQ(w->imgLogo->pixmap().size(), QSize(40, 20));

  w->cmdGetFile_Click(1);
  EXPECT_EQ(plat::GetSetting("Settings", "Company Logo File", "unset"), "");
  EXPECT_EQ(w->txtFileLocn[3]->text(), "");
  EXPECT_TRUE(w->imgLogo->pixmap().isNull());

  // A logo file that is no picture leaves the preview as it was.
  const std::string bad = test::MakeTempFolder("bad") + "/logo.png";
  test::WriteFile(bad, "not a picture");
  Dialogs().ExpectFileDialog(bad);
  w->cmdGetFile_Click(0);
  EXPECT_TRUE(w->imgLogo->pixmap().isNull());
}

TEST_F(OptionsWindow, UserInformationIsStoredWhenTheBoxIsLeft) {
  plat::SaveSetting("Settings", "Company Name", "Acme");
  frmOptions w;
  EXPECT_EQ(w.txtUserInfo[1]->text(), "Acme");
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.SSTab1->SetTab(3);
  w.txtUserInfo[0]->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(w.txtUserInfo[0]->palette().color(QPalette::Base), QColor(255, 255, 0));
  QTest::keyClicks(w.txtUserInfo[0], "Jo");
  QTest::keyClick(w.txtUserInfo[0], Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(w.txtUserInfo[1]->hasFocus());  // Enter moved on as Tab does
  EXPECT_EQ(plat::GetSetting("Settings", "User Name"), "Jo");
  EXPECT_NE(w.txtUserInfo[0]->palette().color(QPalette::Base), QColor(255, 255, 0));
  EXPECT_FALSE(w.mnuFileSub[0]->isEnabled());  // the tables did not change
}

TEST_F(OptionsWindow, HelpPagesAreNamedAfterTheProgram) {
  plat::SaveSetting("Settings", "Help File Path", "/srv/help");
  EXPECT_EQ(OptionsHelpFileName(0), "/srv/help/" + plat::ProgramName() + "-3.byq");
  EXPECT_EQ(OptionsHelpFileName(1), "/srv/help/" + plat::ProgramName() + "-Glossary.byq");
}

TEST_F(OptionsWindow, HelpMenuOpensItsPagesEditableOverTheWindow) {
  const std::string folder = test::MakeTempFolder("help");
  plat::SaveSetting("Settings", "Help File Path", folder);
  auto w = OpenWithTables();
  for (int i = 0; i < 2; ++i) {
    test::ShownHelpPage shown;
    Dialogs().ExpectMessageBox(plat::vbOK, "The help file for this project does not exist");
    test::ExpectHelpPage(shown);
    w->mnuHelpSub[static_cast<size_t>(i)]->trigger();
    EXPECT_EQ(shown.fileName, OptionsHelpFileName(i));
    EXPECT_EQ(shown.fileName.rfind(folder + "/", 0), 0u);
    EXPECT_FALSE(shown.readOnly);
    EXPECT_EQ(shown.owner, w.get());
  }
}

TEST_F(OptionsWindow, ToolsCustomizeShowsOneWindowUntilItIsUnloaded) {
  test::WriteFile(path, test::TableFile({test::TypeRecord("Reach", 1)}));
  frmOptions* first = nullptr;
  // File Close asks at once; Cancel keeps the window loaded with its edits. A showing that ends
  // all the same asks again when it unloads the window, and Cancel there keeps it, hidden.
  Dialogs().ExpectModal(
      [&](QWidget& window) {
        first = static_cast<frmOptions*>(&window);
        first->grdData[0]->SetRow(1);
        first->mnuDeleteRow_Click();
        first->mnuFileSub_Click(2);
        EXPECT_FALSE(first->Unloaded());
        return 0;
      },
      "frmOptions");
  Dialogs().ExpectMessageBox(plat::vbYes, "Delete Equipment");
  Dialogs().ExpectMessageBox(plat::vbCancel, "Do you want to save");
  Dialogs().ExpectMessageBox(plat::vbCancel, "Do you want to save");
  ShowOptionsWindow();
  ASSERT_EQ(LoadedOptionsWindow(), first);
  EXPECT_FALSE(first->isVisible());

  Dialogs().ExpectModal([&](QWidget& window) {
    EXPECT_EQ(&window, first);  // the same window, not loaded anew
    EXPECT_EQ(first->grdData[0]->Rows(), 1);
    first->close();  // the close box: the question comes at once
    return 0;
  });
  Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to save");
  ShowOptionsWindow();
  EXPECT_EQ(LoadedOptionsWindow(), nullptr);
  EXPECT_EQ(fs::file_size(path), 2u * 1028);
}

}  // namespace
}  // namespace bym
