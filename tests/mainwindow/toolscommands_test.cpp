// The Tools menu: Customize shows the Options window, and a kept Options window is asked about at
// the program's end.
#include <QAction>

#include <gtest/gtest.h>

#include "equipment/frmoptions.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "tests/mainwindow/mainwindowfixture.h"

namespace bym::test {
namespace {

QAction* ToolsItem(frmMain& w, int index) {
  for (QAction* a : w.findChildren<QAction*>("mnuToolsSub"))
    if (a->property("Index").toInt() == index) return a;
  return nullptr;
}

TEST_F(MainWindowTest, CustomizeShowsTheOptionsWindowUntilItsEdits) {
  SeedSecondRun();
  plat::SaveSetting("Settings", "Equipment File Path", MakeTempFolder("tables"));
  frmMain& w = Open();
  QAction* customize = ToolsItem(w, 4);
  ASSERT_NE(customize, nullptr);
  ASSERT_EQ(customize->text(), "Customize");

  // An edit, then File > Close, then Cancel at the save question: the window is kept.
  Dialogs().ExpectModal(
      [](QWidget& window) {
        auto& options = static_cast<frmOptions&>(window);
        EXPECT_EQ(options.windowTitle(), "Options");
        options.mnuInsertRow_Click();
        options.mnuFileSub_Click(2);
        return 0;
      },
      "frmOptions");
  Dialogs().ExpectInputBox(std::string("Reach"), "Enter New Equipment Name.");
  Dialogs().ExpectInputBox(std::string("1"), "Enter Row Number to add");
  Dialogs().ExpectMessageBox(plat::vbCancel, "Do you want to save the changes made to the Equipment Type table");
  customize->trigger();
  ASSERT_NE(LoadedOptionsWindow(), nullptr);
  EXPECT_EQ(LoadedOptionsWindow()->grdData[0]->Rows(), 2);

  // Exit asks again; Cancel keeps the program running, No lets it end.
  Dialogs().ExpectMessageBox(plat::vbCancel, "Do you want to save the changes made to the Equipment Type table");
  EXPECT_FALSE(w.close());
  Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to save the changes made to the Equipment Type table");
  EXPECT_TRUE(w.close());
  EXPECT_EQ(LoadedOptionsWindow(), nullptr);
}

}  // namespace
}  // namespace bym::test
