// The equipment selector: what it lists for each table, and what it hands back for Accept, a
// double click, the wheel, Cancel, Esc and the close box; a table that may only be read, and one
// that cannot be made.
#include "equipment/frmequipselect.h"

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>

#include "core/modulestate.h"
#include "platform/dialogs.h"
#include "platform/controls/flexgrid.h"
#include "tests/equipment/tablefixture.h"

namespace bym {
namespace {

namespace fs = std::filesystem;
using test::Dialogs;

class EquipmentSelector : public ::testing::Test {
protected:
  void SetUp() override {
    path = test::UseTableFolder();
    ActiveMetric = true;
    test::WriteFile(path, test::TableFile({test::TypeRecord("Counterbalance", 11), test::BeamRecord("Beam 8ft", 12),
                                           test::TypeRecord("  Reach  ", 14), test::FrameRecord("Frame", 13)}) +
                              test::Packed(test::TypeRecord("Behind the end", 20)));
  }

  // Shows the selector for `equipType`; `user` plays the user while it is on show.
  int32_t Select(int32_t equipType, const std::function<void(frmEquipSelect&)>& user) {
    Dialogs().ExpectModal(
        [&](QWidget& window) {
          auto& selector = static_cast<frmEquipSelect&>(window);
          shownCaption = selector.windowTitle().toStdString();
          for (int32_t r = 1; r < selector.grdData->Rows(); ++r) listed.push_back(selector.grdData->TextMatrix(r, 1));
          user(selector);
          return 0;
        },
        "frmEquipSelect");
    return SelectEquipment(equipType, 77, nullptr);
  }

  std::string path;
  std::string shownCaption;
  std::vector<std::string> listed;
};

TEST_F(EquipmentSelector, ListsOneTableAndReturnsTheChosenIdentifier) {
  const int32_t chosen = Select(1, [](frmEquipSelect& s) {
    EXPECT_EQ(s.grdData->TextMatrix(0, 1), "EQUIPMENT NAME" + std::string(30, ' '));
    EXPECT_EQ(s.grdData->TextMatrix(2, 0), "2");
    EXPECT_EQ(s.grdData->TextMatrix(2, 2), " 3000");
    EXPECT_EQ(s.grdData->TextMatrix(2, 3), "3.658");
    EXPECT_EQ(s.grdData->TextMatrix(2, 7), "NO");
    EXPECT_EQ(s.grdData->Row(), 0);  // the incoming identifier picks no row
    s.grdData->SetRow(2);
    s.grdData->SetCol(5);
    s.cmdConfirm_Click(0);
  });
  EXPECT_EQ(chosen, 14);
  EXPECT_EQ(shownCaption, "Select Equipment Type");
  EXPECT_EQ(listed, (std::vector<std::string>{"Counterbalance", "Reach"}));  // nothing behind the terminator
}

TEST_F(EquipmentSelector, CaptionsAndColumnsOfEachTable) {
  Select(2, [](frmEquipSelect& s) {
    EXPECT_EQ(s.grdData->TextMatrix(0, 3), "CAPACITY   ");
    EXPECT_EQ(s.grdData->TextMatrix(1, 2), "2.438");
    s.cmdConfirm_Click(1);
  });
  EXPECT_EQ(shownCaption, "Select Load Beam Configuration");
  EXPECT_EQ(listed, std::vector<std::string>{"Beam 8ft"});
  listed.clear();
  ActiveMetric = false;  // the caller's unit system
  Select(3, [](frmEquipSelect& s) {
    EXPECT_EQ(s.grdData->TextMatrix(1, 3), "20'");
    s.cmdConfirm_Click(1);
  });
  EXPECT_EQ(shownCaption, "Select End Frame Configuration");
  Select(7, [](frmEquipSelect& s) {
    EXPECT_EQ(s.grdData->Rows(), 2);  // left as designed
    s.cmdConfirm_Click(1);
  });
  EXPECT_EQ(shownCaption, "Unknown Selection Type");
}

TEST_F(EquipmentSelector, AcceptNeedsARow) {
  const int32_t chosen = Select(1, [](frmEquipSelect& s) {
    Dialogs().ExpectMessageBox(plat::vbOK, "You must select an Equipment Type");
    s.cmdConfirm_Click(0);
    EXPECT_EQ(Dialogs().messageBoxes().back().title, plat::kAppTitle);
    QTest::mouseDClick(s.grdData->viewport(), Qt::LeftButton, {},
                       s.grdData->CellRect(1, 4).center() - s.grdData->viewport()->pos());
  });
  EXPECT_EQ(chosen, 11);
}

TEST_F(EquipmentSelector, CancelEscAndTheCloseBoxReturnMinusOne) {
  const std::function<void(frmEquipSelect&)> ways[] = {
      [](frmEquipSelect& s) { s.cmdConfirm_Click(1); },
      [](frmEquipSelect& s) { QTest::keyClick(&s, Qt::Key_Escape); },
      [](frmEquipSelect& s) { s.close(); },
  };
  for (const auto& way : ways) {
    EXPECT_EQ(Select(1, [&](frmEquipSelect& s) {
                s.grdData->SetRow(1);
                way(s);
                EXPECT_FALSE(s.isVisible());
              }),
              -1);
  }
}

TEST_F(EquipmentSelector, TheWheelSelectsTheNewTopRow) {
  std::vector<EquipmentRecord> rows;
  for (int i = 1; i <= 30; ++i) rows.push_back(test::BeamRecord("Beam " + std::to_string(i), 100 + i));
  test::WriteFile(path, test::TableFile(rows));
  const int32_t chosen = Select(2, [](frmEquipSelect& s) {
    int32_t keys = 0, x = 0, y = 0, down = -120, up = 120;
    s.grdData->resize(s.grdData->width(), 150);  // fewer rows in view than the page of 10
    s.MouseWheel(keys, down, x, y);
    EXPECT_EQ(s.grdData->Row(), 11);
    s.MouseWheel(keys, up, x, y);
    EXPECT_EQ(s.grdData->Row(), 1);
    for (int i = 0; i < 3; ++i) s.MouseWheel(keys, down, x, y);
    EXPECT_EQ(s.grdData->Row(), 30);  // towards the user on the last page: the last row
    s.cmdConfirm_Click(0);
  });
  EXPECT_EQ(chosen, 130);
}

TEST_F(EquipmentSelector, EmptyMissingAndDamagedTables) {
  // No record of the type: the captions alone.
  test::WriteFile(path, test::TableFile({test::BeamRecord("Beam", 1)}));
  EXPECT_EQ(Select(3, [](frmEquipSelect& s) {
              EXPECT_EQ(s.grdData->Rows(), 1);
              Dialogs().ExpectMessageBox(plat::vbOK, "You must select");
              s.cmdConfirm_Click(0);
              s.cmdConfirm_Click(1);
            }),
            -1);
  // A table file missing from its folder is made, empty.
  fs::remove(path);
  Select(1, [](frmEquipSelect& s) { s.cmdConfirm_Click(1); });
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 0u);
  // A damaged one is named, and nothing is listed from it.
  const std::string cut = test::TableFile({test::TypeRecord("Reach", 1)}).substr(0, 1500);
  test::WriteFile(path, cut);
  Dialogs().ExpectMessageBox(plat::vbOK, "is damaged");
  listed.clear();
  Select(1, [](frmEquipSelect& s) { s.cmdConfirm_Click(1); });
  EXPECT_TRUE(listed.empty());
  EXPECT_EQ(test::ReadFile(path), cut);
}

// An installed program's table: the folder and the file may only be read, for root too. The
// selector only reads it: no box, and the list loads.
TEST_F(EquipmentSelector, ATableThatMayOnlyBeReadIsListed) {
  const std::string before = test::ReadFile(path);
  test::WithReadOnlyDisk(fs::path(path).parent_path().string(),
                         [&] { Select(1, [](frmEquipSelect& s) { s.cmdConfirm_Click(1); }); });
  EXPECT_TRUE(Dialogs().messageBoxes().empty());
  EXPECT_EQ(listed, (std::vector<std::string>{"Counterbalance", "Reach"}));
  EXPECT_EQ(test::ReadFile(path), before);
}

// A table missing from a folder that may not be written cannot be made: the handler's box names
// the file and the cause, and after Ignore the list is empty.
TEST_F(EquipmentSelector, AMissingTableThatCannotBeMadeIsNamedWithItsCause) {
  fs::remove(path);
  Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error  70 Permission denied: the equipment table file \"" + path +
                                                 "\" is missing and cannot be made: its folder may not be written");
  test::WithReadOnlyFolder(fs::path(path).parent_path().string(),
                           [&] { Select(1, [](frmEquipSelect& s) { s.cmdConfirm_Click(1); }); });
  EXPECT_TRUE(listed.empty());
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace bym
