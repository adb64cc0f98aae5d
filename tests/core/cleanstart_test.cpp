// What one test leaves behind is gone for the next, in a test program that runs whole: the test
// main's clean start, on the state of the platform and of the core.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/modulestate.h"
#include "core/toolsbinding.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/settings.h"
#include "tests/support/fakewindows.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

TEST(CleanStart, WhatATestLeavesIsGoneForTheNext) {
  const std::string home = test::ScratchFolder();
  const plat::ScreenSize screen = plat::ScreenPixels();
  const std::string decimal = plat::DecimalSeparator();
  const std::string thousands = plat::ThousandsSeparator();
  // The tools library loaded, from beside the program.
  EXIST("/");
  void* library = ::dlopen(toolslib::LibraryPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr);
  ::dlclose(library);
  // Files: settings, a temporary file, a folder left unwritable, and a file held locked (as the
  // program's single-copy lock is held for its run).
  plat::SaveSetting("Settings", "Company Name", "Left behind");
  const std::string temporary = plat::UserTempFolder();
  test::WriteFile(temporary + "/left.tmp", "x");
  const std::string folder = test::MakeTempFolder("left");
  std::filesystem::create_directory(folder + "/closed");
  test::WriteFile(folder + "/closed/inside", "x");
  std::filesystem::permissions(folder + "/closed", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  int lock = -1;
  ASSERT_TRUE(plat::TryLockFile(temporary + "/held.lock", lock));
  // The environment, the C library's language, a signal's handling, and the platform's services.
  const std::string language = std::setlocale(LC_ALL, nullptr);
  struct sigaction fileTooLarge {};
  ::sigaction(SIGXFSZ, nullptr, &fileTooLarge);
  ASSERT_NE(std::setlocale(LC_NUMERIC, language == "C" ? "C.UTF-8" : "C"), nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, nullptr), language);
  ::signal(SIGXFSZ, fileTooLarge.sa_handler == SIG_IGN ? SIG_DFL : SIG_IGN);
  // The file mode mask, the working folder (one the clean start removes) and a limit on file size.
  const mode_t mask = ::umask(027);
  ASSERT_NE(mask, 027);
  const std::filesystem::path working = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  struct rlimit fileSize {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &fileSize), 0);
  struct rlimit lowered = fileSize;
  lowered.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
  setenv("BYM_LEFT_BEHIND", "1", 1);
  setenv("TMPDIR", folder.c_str(), 1);
  plat::SetProgramFolderOverride(folder);
  plat::SetScreenOverride(plat::ScreenSize{640, 480});
  plat::SetNumberSeparators(decimal == "," ? "." : ",", thousands == "." ? "," : ".");
  // The core's state for the run.
  test::FakeMainWindow main;
  ProjectRecords.assign(3, ProjectRecord{});
  MainWindow = &main;
  ActiveMetric = true;
  OutputBusy = true;
  ErrorSource = "frmMain - mnuFileOpen_Click";

  test::StartClean();

  EXPECT_EQ(plat::GetSetting("Settings", "Company Name", "none"), "none");
  EXPECT_FALSE(std::filesystem::exists(temporary + "/left.tmp"));
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(std::filesystem::exists(temporary + "/held.lock"));
  for (const char* sub : {"config", "data", "tmp", "Documents"}) EXPECT_TRUE(std::filesystem::is_directory(home + "/" + sub)) << sub;
  EXPECT_EQ(std::getenv("BYM_LEFT_BEHIND"), nullptr);
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), language);
  struct sigaction now {};
  ::sigaction(SIGXFSZ, nullptr, &now);
  EXPECT_EQ(now.sa_handler, fileTooLarge.sa_handler);
  EXPECT_EQ(plat::UserTempFolder(), temporary);
  const mode_t maskNow = ::umask(mask);
  EXPECT_EQ(maskNow, mask);
  EXPECT_EQ(std::filesystem::current_path(), working);
  struct rlimit fileSizeNow {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &fileSizeNow), 0);
  EXPECT_EQ(fileSizeNow.rlim_cur, fileSize.rlim_cur);
  EXPECT_EQ(fileSizeNow.rlim_max, fileSize.rlim_max);
  EXPECT_TRUE(std::filesystem::exists(plat::ProgramFolder() + "/" + plat::ProgramName()));
  EXPECT_EQ(plat::ScreenPixels().width, screen.width);
  EXPECT_EQ(plat::ScreenPixels().height, screen.height);
  EXPECT_EQ(plat::DecimalSeparator(), decimal);
  EXPECT_EQ(plat::ThousandsSeparator(), thousands);
  EXPECT_TRUE(ProjectRecords.empty());
  EXPECT_EQ(MainWindow, nullptr);
  EXPECT_FALSE(ActiveMetric);
  EXPECT_FALSE(OutputBusy);
  EXPECT_EQ(ErrorSource, "");
  EXPECT_EQ(::dlopen(toolslib::LibraryPath().c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
  ::close(lock);
}

}  // namespace
}  // namespace bym
