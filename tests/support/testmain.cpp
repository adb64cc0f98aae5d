// Main of every test program: a private home with its own settings, data and temporary folders,
// a headless application object, and dialogs that answer from the test's script.
#if BYM_TEST_WIDGETS
#include <QApplication>
#elif BYM_TEST_GUI
#include <QGuiApplication>
#else
#include <QCoreApplication>
#endif

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#if BYM_TEST_WIDGETS
#include "platform/commondialog.h"
#include "platform/desktopservices.h"
#include "platform/dialogs.h"
#endif
#include "tests/support/testsupport.h"

namespace bym::test {
namespace {
std::string scratch;
ScriptedDialogs* dialogs = nullptr;
}  // namespace

ScriptedDialogs& Dialogs() { return *dialogs; }
const std::string& ScratchFolder() { return scratch; }

// Every test starts with an empty script and must have used all of it by its end.
class ScriptListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { dialogs->Clear(); }
  void OnTestEnd(const ::testing::TestInfo&) override {
    EXPECT_EQ(dialogs->pending(), 0u) << "dialog answers queued but never asked for";
    dialogs->Clear();
  }
};

}  // namespace bym::test

int main(int argc, char** argv) {
  char pattern[] = "/tmp/bym-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) return 2;
  bym::test::scratch = made;
  const std::string home = bym::test::scratch;
  for (const char* sub : {"config", "data", "tmp", "Documents"}) std::filesystem::create_directories(home + "/" + sub);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  setenv("TMPDIR", (home + "/tmp").c_str(), 1);
  // The session's runtime folder would take the program's temporary folder out of the home.
  unsetenv("XDG_RUNTIME_DIR");
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("LC_ALL", "C.UTF-8", 0);

  ::testing::InitGoogleTest(&argc, argv);
#if BYM_TEST_WIDGETS
  QApplication app(argc, argv);
  plat::InstallDesktopServices();
#elif BYM_TEST_GUI
  QGuiApplication app(argc, argv);
#else
  QCoreApplication app(argc, argv);
#endif

  bym::test::ScriptedDialogs dialogs;
  dialogs.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  bym::test::dialogs = &dialogs;
#if BYM_TEST_WIDGETS
  plat::SetUiBackend(&dialogs);
  plat::SetCommonDialogBackend(&dialogs);
#else
  plat::SetBoxBackend(&dialogs);
#endif
  ::testing::UnitTest::GetInstance()->listeners().Append(new bym::test::ScriptListener);

  const int result = RUN_ALL_TESTS();
#if BYM_TEST_WIDGETS
  plat::SetUiBackend(nullptr);
  plat::SetCommonDialogBackend(nullptr);
#else
  plat::SetBoxBackend(nullptr);
#endif
  std::error_code ec;
  std::filesystem::remove_all(bym::test::scratch, ec);
  return result;
}
