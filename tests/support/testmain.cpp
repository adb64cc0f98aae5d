// Main of every test program: a private home with its own settings, data and temporary folders,
// a headless application object, and dialogs that answer from the test's script. Every test
// starts from the same state whatever ran before it in this process (a program runs whole, in
// its order and shuffled): the listener below puts back before each test what a test can leave
// behind, and each layer of the program under test adds what it keeps (tests/support/resets/).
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
#include "platform/application.h"
#include "platform/commondialog.h"
#include "platform/desktopservices.h"
#include "platform/dialogs.h"
#endif
#include "tests/support/cleanstart.h"
#include "tests/support/testsupport.h"

namespace bym::test {
namespace {
std::string scratch;
ScriptedDialogs* dialogs = nullptr;
CleanStart* cleanStart = nullptr;
}  // namespace

ScriptedDialogs& Dialogs() { return *dialogs; }
const std::string& ScratchFolder() { return scratch; }
void StartClean() { cleanStart->Restore(); }

namespace {

// The scripted dialogs answer every box and dialog of the program and of the tools library;
// also after a test that put another backend in their place.
void InstallDialogs(ScriptedDialogs* backend) {
#if BYM_TEST_WIDGETS
  plat::SetUiBackend(backend);
  plat::SetCommonDialogBackend(backend);
#else
  plat::SetBoxBackend(backend);
#endif
}

}  // namespace

// Every test starts with an empty script and the state the program started with, and must have
// used all of its script by its end.
class CleanStartListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    dialogs->Clear();
    InstallDialogs(dialogs);
    StartClean();
  }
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
  for (const char* sub : bym::test::kHomeFolders) std::filesystem::create_directories(home + "/" + sub);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  setenv("TMPDIR", (home + "/tmp").c_str(), 1);
  // No session's runtime folder: a test that needs one names its own.
  unsetenv("XDG_RUNTIME_DIR");
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("LC_ALL", "C.UTF-8", 0);

  ::testing::InitGoogleTest(&argc, argv);
#if BYM_TEST_WIDGETS
  plat::Application app(argc, argv);
  plat::InstallDesktopServices();
#elif BYM_TEST_GUI
  QGuiApplication app(argc, argv);
#else
  QCoreApplication app(argc, argv);
#endif

  bym::test::ScriptedDialogs dialogs;
  dialogs.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  bym::test::dialogs = &dialogs;
  bym::test::InstallDialogs(&dialogs);
  // What each test starts from: this process's environment and folders as they are now.
  bym::test::CleanStart start(home);
  bym::test::cleanStart = &start;
  ::testing::UnitTest::GetInstance()->listeners().Append(new bym::test::CleanStartListener);

  const int result = RUN_ALL_TESTS();
  // The toolkit's pool threads (image work) have ended before the process does: one still ending
  // holds memory the leak check at exit would find on its way back.
  bym::test::EndPoolThreads();
  bym::test::InstallDialogs(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(bym::test::scratch, ec);
  return result;
}
