/*
 * Tests the about dialog of frmAbout_Common: Form_Load fills its labels and size, ProgramLine
 * turns a program file into its build-time line, and Return or Escape ends the dialog. The System
 * Info button looks for a tool on PATH and starts the first one it finds, detached. SystemInfoTest
 * limits PATH to a temporary folder and installs a scripted process backend in SetUp, so a test
 * sees exactly the tools that Install put there, and starts are recorded instead of run. TearDown
 * puts back both PATH and the backend.
 */
#include "help/frmabout_common.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/modulestate.h"
#include "help/systeminfotool.h"
#include "platform/dialogs.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/process.h"
#include "tests/support/testsupport.h"

namespace bym::test {
namespace {

TEST(AboutBox, ShowsTheProgramItsVersionAndItsFolder) {
  frmAbout_Common about;
  about.Form_Load();
  // The dialog's size is given in twips and converted by plat::Pixels, so the expected size
  // follows the screen's resolution.
  EXPECT_EQ(about.size(), QSize(plat::Pixels(11655), plat::Pixels(5130)));
  EXPECT_EQ(about.lblTitle->text().toStdString(), "YLT 32");
  EXPECT_EQ(about.lblVersion->text().toStdString(), "Version " + GetVersionString());
  const std::string program = plat::JoinPath(plat::ProgramFolder(), plat::ProgramName());
  // A position of 0 from rfind(…, 0) checks only the prefix, because the build time that follows
  // differs from one build to the next.
  EXPECT_EQ(about.lblProgram->text().toStdString().rfind(program + "    Compiled ", 0), 0u)
      << about.lblProgram->text().toStdString();
  EXPECT_EQ(about.lblPath->text().toStdString(), "Path " + plat::ProgramFolder() + "\nPervasive Client  Server ");
  EXPECT_EQ(about.cmdOK->text().toStdString(), "&OK");
  EXPECT_EQ(about.cmdSysInfo->text().toStdString(), "&System Info...");
  EXPECT_TRUE(about.cmdOK->isDefault());
  // With neither a title-bar hint nor a close button, the dialog can only be closed through its
  // buttons or keys.
  EXPECT_FALSE(about.windowFlags().testFlag(Qt::WindowTitleHint));
  EXPECT_FALSE(about.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

// Each caption keeps a margin to its button's edges, and the buttons stay inside the box.
TEST(AboutBox, CaptionsKeepAMarginInTheirButtons) {
  frmAbout_Common about;
  about.Form_Load();
  for (QPushButton* button : {about.cmdOK, about.cmdSysInfo}) {
    const QImage image = button->grab().toImage();
    // left starts past the last column and right before the first, so a button with no dark pixel
    // leaves right below left, which the ASSERT catches.
    int left = image.width(), right = -1;
    // A 2-pixel border is skipped so that the button's own frame is not taken for caption text;
    // only pixels darker than gray 100 count.
    for (int y = 2; y < image.height() - 2; ++y)
      for (int x = 2; x < image.width() - 2; ++x)
        if (qGray(image.pixel(x, y)) < 100) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(right, left) << "no caption drawn";
    // At least 4 pixels must lie between the caption and each side edge.
    EXPECT_GE(left, 4) << button->objectName().toStdString();
    EXPECT_GE(image.width() - 1 - right, 4) << button->objectName().toStdString();
    EXPECT_TRUE(about.rect().contains(button->geometry())) << button->objectName().toStdString();
  }
}

TEST(AboutBox, TheProgramLineGivesTheBuildTimeOrSaysTheFileIsMissing) {
  const std::string folder = MakeTempFolder("program");
  const std::string program = folder + "/Baymora";
  WriteFile(program, "x");
  QFile file(QString::fromStdString(program));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // A fixed modification time makes the line predictable: month abbreviation, comma, two-digit
  // day, year, then 24-hour time.
  ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2020, 3, 3), QTime(9, 5)), QFileDevice::FileModificationTime));
  file.close();
  EXPECT_EQ(ProgramLine(program), program + "    Compiled Mar, 03 2020 09:05");
  // A missing file yields an error line instead of a build time.
  EXPECT_EQ(ProgramLine(folder + "/Gone"), "ERROR - " + folder + "/Gone does not exist");
}

TEST(AboutBox, EnterAndEscapeCloseIt) {
  // A fresh dialog is used for each key: Return goes to the default OK button and accepts, Escape
  // rejects.
  for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
    frmAbout_Common about;
    about.Form_Load();
    about.show();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&about, &press);
    EXPECT_FALSE(about.isVisible()) << key;
    EXPECT_EQ(about.result(), key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected);
  }
}

// A PATH of its own with the given programs in it, for the length of a test.
class SystemInfoTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    // When PATH is unset it is saved as empty, so TearDown restores an empty PATH.
    savedPath_ = path ? path : "";
    folder_ = MakeTempFolder("bin");
    // Only the test's folder is searched, so a tool counts as found only after Install has put it
    // there.
    setenv("PATH", folder_.c_str(), 1);
    // The fixture owns the backend, so TearDown must clear it before processes is destroyed.
    plat::SetProcessBackend(&processes);
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    plat::SetProcessBackend(nullptr);
  }
  std::string Install(const std::string& name) {
    const std::string path = folder_ + "/" + name;
    // The script needs execute permission to be found as a program; owner_all gives read, write
    // and execute to the owner only.
    WriteFile(path, "#!/bin/sh\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }
  void ClickSystemInfo() {
    frmAbout_Common about;
    about.Form_Load();
    about.cmdSysInfo->click();
  }

  plat::ScriptedProcesses processes;
  std::string folder_;
  std::string savedPath_;
};

TEST_F(SystemInfoTest, TheFirstInstalledToolStartsFromAnArgumentList) {
  struct Case {
    std::vector<std::string> installed;
    std::vector<std::string> started;  // program name and arguments
  };
  // Each row installs a tool next to the one just below it in preference, and the first one listed
  // is started; the second row's tool also gets an argument.
  const Case cases[] = {
      {{"xfce4-about"}, {"xfce4-about"}},
      {{"gnome-control-center", "xfce4-about"}, {"gnome-control-center", "info-overview"}},
      {{"kinfocenter", "gnome-control-center"}, {"kinfocenter"}},
      {{"hardinfo", "kinfocenter"}, {"hardinfo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.started[0]);
    // The folder is emptied on each pass so that tools from the previous case are not found.
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) std::filesystem::remove(entry.path());
    for (const std::string& name : c.installed) Install(name);
    const size_t before = processes.calls().size();
    ClickSystemInfo();
    ASSERT_EQ(processes.calls().size(), before + 1);
    const plat::ScriptedProcesses::Call& call = processes.calls().back();
    EXPECT_TRUE(call.detached);
    std::vector<std::string> expected = c.started;
    // The tool is started by the full path at which it was found in the folder.
    expected[0] = folder_ + "/" + expected[0];
    EXPECT_EQ(call.arguments, expected);
  }
}

TEST_F(SystemInfoTest, WithoutAToolTheUserIsToldAndNothingStarts) {
  // This is queued before the click because the click is what shows the message; the answer given
  // is OK.
  Dialogs().ExpectMessageBox(plat::vbOK, "System Information Is Unavailable At This Time");
  ClickSystemInfo();
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "Baymora");
  EXPECT_TRUE(processes.calls().empty());
}

TEST_F(SystemInfoTest, AToolThatCannotStartIsReportedTheSameWay) {
  Install("hardinfo");
  // The scripted start fails with this error, and the user sees the same message as when no tool
  // is installed.
  processes.failWith = "Permission denied";
  Dialogs().ExpectMessageBox(plat::vbOK, "System Information Is Unavailable At This Time");
  ClickSystemInfo();
}

}  // namespace
}  // namespace bym::test
