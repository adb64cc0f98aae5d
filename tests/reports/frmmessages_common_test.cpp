// The progress box: its labels, a box that its title bar cannot close, and the protocol when a
// modal window is up (no box, and the caller's flag cleared).
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "reports/frmmessages_common.h"

namespace bym::test {
namespace {

TEST(ProgressBox, ShowsTheOperationAndItsStepAndOnlyItsCallerClosesIt) {
  bool progress = true;
  ShowProgressBox(progress, "Printing To PDF File");
  ASSERT_TRUE(progress);
  frmMessages_Common* box = LoadedProgressBox();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->lblMessage->text().toStdString(), "Printing To PDF File");
  SetProgressStep(progress, "Writing PDF PAGE 1");
  EXPECT_EQ(box->lblProgress->text().toStdString(), "Writing PDF PAGE 1");
  EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
  box->close();
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_TRUE(box->isVisible());
  UnloadProgressBox(progress);
  EXPECT_EQ(LoadedProgressBox(), nullptr);
}

// Called from inside a modal window (the report window is one), a caller that asked for the box
// gets none: its flag is cleared and it goes on without.
TEST(ProgressBox, UnderAModalWindowThereIsNone) {
  QDialog modal;
  modal.setModal(true);
  modal.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&modal));
  bool progress = true;
  ShowProgressBox(progress, "Exporting");
  EXPECT_FALSE(progress);
  EXPECT_EQ(LoadedProgressBox(), nullptr);

  modal.hide();
}

}  // namespace
}  // namespace bym::test
