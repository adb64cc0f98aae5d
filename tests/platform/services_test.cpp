// The platform services: settings store, dialogs, folders and the single-copy lock.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/commondialog.h"
#include "platform/dialogs.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/scriptedui.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/settings.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

TEST(Settings, SaveReadAndDelete) {
  EXPECT_EQ(GetSetting("Settings", "MainLeft", "1000"), "1000");
  SaveSetting("Settings", "MainLeft", "2400");
  SaveSetting("Settings", "&Toolbar", "True");
  SaveSetting("Settings", "Display 3D/Flat", "False");
  SaveSetting("MRUFiles", "1", "/home/x/a b.bym");
  EXPECT_EQ(GetSetting("Settings", "MainLeft"), "2400");
  EXPECT_EQ(GetSetting("Settings", "&Toolbar"), "True");
  EXPECT_EQ(GetSetting("Settings", "Display 3D/Flat"), "False");
  EXPECT_EQ(GetSetting("MRUFiles", "1"), "/home/x/a b.bym");
  DeleteSetting("Settings", "MainLeft");
  EXPECT_EQ(GetSetting("Settings", "MainLeft", "missing"), "missing");
  DeleteSetting("MRUFiles");
  EXPECT_EQ(GetSetting("MRUFiles", "1"), "");
  EXPECT_EQ(GetSetting("Settings", "&Toolbar"), "True");
  EXPECT_EQ(SettingsFilePath(), bym::test::ScratchFolder() + "/config/Baymora/Baymora.ini");
}

TEST(Settings, FlagsReadTrueFalseAndMinusOne) {
  EXPECT_TRUE(SettingAsBool("True", false));
  EXPECT_TRUE(SettingAsBool("true", false));
  EXPECT_TRUE(SettingAsBool("-1", false));
  EXPECT_FALSE(SettingAsBool("False", true));
  EXPECT_FALSE(SettingAsBool("0", true));
  EXPECT_TRUE(SettingAsBool("rubbish", true));
}

TEST(Dialogs, ScriptedAnswersAndWhatWasShown) {
  auto& ui = bym::test::Dialogs();
  ui.ExpectMessageBox(vbNo, "save the changes");
  ui.ExpectInputBox(std::string("2.75"));
  ui.ExpectInputBox(std::nullopt);
  EXPECT_EQ(MsgBox("Do you want to save the changes you made to A", vbYesNoCancel, "A"), vbNo);
  EXPECT_EQ(InputBox("Width", "", "2.5"), "2.75");
  EXPECT_EQ(InputBox("Width"), "");
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].title, "A");
  EXPECT_EQ(ui.inputBoxes()[0].title, "Baymora");  // the application title when none is given
  EXPECT_EQ(ui.inputBoxes()[0].defaultText, "2.5");
}

TEST(Dialogs, AnUnexpectedBoxIsReportedAndAnsweredHarmlessly) {
  ScriptedUi local;
  std::vector<std::string> reports;
  local.onUnexpected = [&](const std::string& what) { reports.push_back(what); };
  SetUiBackend(&local);
  EXPECT_EQ(MsgBox("Trapped Error", vbAbortRetryIgnore), vbIgnore);
  EXPECT_EQ(MsgBox("Save?", vbYesNoCancel), vbCancel);
  EXPECT_EQ(MsgBox("Done"), vbOK);
  local.ExpectMessageBox(vbYes, "something else");
  EXPECT_EQ(MsgBox("Save?", vbYesNo), vbNo);
  EXPECT_EQ(InputBox("Width"), "");
  SetUiBackend(&bym::test::Dialogs());
  EXPECT_EQ(reports.size(), 5u);
}

TEST(Dialogs, ButtonsOfEachStyle) {
  EXPECT_EQ(MessageBoxButtons(vbOKOnly), (std::vector<int>{vbOK}));
  EXPECT_EQ(MessageBoxButtons(vbAbortRetryIgnore | vbCritical), (std::vector<int>{vbAbort, vbRetry, vbIgnore}));
  EXPECT_EQ(MessageBoxButtons(vbYesNoCancel | vbDefaultButton2), (std::vector<int>{vbYes, vbNo, vbCancel}));
}

// Enter on a box on the desktop presses its default button, the one its style names; Escape
// answers Cancel where the box has it, and the caller's choice where it made one: the question
// before a file is replaced has No as its default, and Escape answers No as well. A box of Yes and
// No whose caller chose nothing stays up at Escape. The scripted boxes that tests answer give
// the same answers to the same keys.
TEST(Dialogs, EnterAndEscapeAnswerAsTheStyleAndTheCallerSay) {
  auto& ui = bym::test::Dialogs();
  ui.ExpectMessageBox(vbYes);
  ASSERT_TRUE(ReplaceFileConfirmed("/p/plan.bym", "Save As"));
  const MessageBoxCall replace = ui.messageBoxes().back();
  EXPECT_EQ(replace.prompt, "/p/plan.bym already exists.\r\nDo you want to replace it?");
  EXPECT_EQ(replace.title, "Save As");
  constexpr int kStaysUp = 0;
  struct Case {
    const char* what;
    MessageBoxCall call;
    int key;
    int answer;  // kStaysUp: the key answers nothing
  };
  const MessageBoxCall error{"Trapped Error  70 Permission denied", "frmMain - mnuExportSub", vbAbortRetryIgnore};
  const auto withStyle = [](MessageBoxCall call, int more) {
    call.style |= more;
    return call;
  };
  const Case cases[] = {
      {"the first default", error, Qt::Key_Return, vbAbort},
      {"the second default", withStyle(error, vbDefaultButton2), Qt::Key_Return, vbRetry},
      {"the third default", withStyle(error, vbDefaultButton3), Qt::Key_Return, vbIgnore},
      {"Enter at the replace question", replace, Qt::Key_Return, vbNo},
      {"Escape at the replace question", replace, Qt::Key_Escape, vbNo},
      {"Escape at a question with Cancel", {"Save the changes?", "A", vbYesNoCancel}, Qt::Key_Escape, vbCancel},
      {"Escape at a question of Yes and No", {"Save the changes?", "A", vbYesNo}, Qt::Key_Escape, kStaysUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool stayedUp = false;
    int pressed = 0;
    // Once the box runs, the key is typed into it.
    QTimer::singleShot(0, [&] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box || !box->isVisible()) continue;
        QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier);
        QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &key);
        ++pressed;
        // A box still up after the key is closed, so that the test goes on to say so.
        stayedUp = box->isVisible();
        if (stayedUp) box->done(0);
      }
    });
    const int onScreen = QtUiBackend().messageBox(c.call);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(stayedUp, c.answer == kStaysUp);
    if (c.answer != kStaysUp) EXPECT_EQ(onScreen, c.answer);

    ScriptedUi scripted;
    std::vector<std::string> reports;
    scripted.onUnexpected = [&](const std::string& what) { reports.push_back(what); };
    scripted.ExpectMessageBox(c.key == Qt::Key_Return ? ScriptedUi::kPressEnter : ScriptedUi::kPressEscape);
    const int answered = scripted.messageBox(c.call);
    EXPECT_EQ(reports.size(), c.answer == kStaysUp ? 1u : 0u);
    if (c.answer != kStaysUp) EXPECT_EQ(answered, c.answer);
  }
}

// A window opens with the focus in the first box to type into that the Tab key reaches on show:
// past a disabled box, a button that takes no focus, the row of tabs, and on the tab on show a
// button, an option and a read-only box, which a key typed at once would press, choose or miss.
// With nothing to type into the window keeps the focus itself; a window that chose its focused
// control keeps it.
TEST(Dialogs, AWindowOpensWithTheFocusInItsFirstBox) {
  struct Case {
    const char* what;
    int tab;
    bool secondBoxEnabled;
    bool okChosen;
    const char* focused;
  };
  const Case cases[] = {
      {"the first tab", 0, true, false, "first"},
      {"the second tab", 1, true, false, "second"},
      {"nothing to type into on the second tab", 1, false, false, "window"},
      {"OK chosen by the window", 0, true, true, "OK"},
  };
  for (const Case& c : cases) {
    QWidget window;
    window.setObjectName("window");
    auto* layout = new QVBoxLayout(&window);
    auto* disabled = new QLineEdit(&window);
    disabled->setEnabled(false);
    auto* noFocus = new QPushButton("Help", &window);
    noFocus->setFocusPolicy(Qt::NoFocus);
    auto* tabs = new QTabWidget(&window);
    for (const char* name : {"first", "second"}) {
      auto* page = new QWidget;
      auto* pageLayout = new QVBoxLayout(page);
      pageLayout->addWidget(new QPushButton("Select", page));
      pageLayout->addWidget(new QRadioButton("Option", page));
      auto* readOnly = new QLineEdit(page);
      readOnly->setReadOnly(true);
      pageLayout->addWidget(readOnly);
      auto* box = new QLineEdit(page);
      box->setObjectName(name);
      pageLayout->addWidget(box);
      tabs->addTab(page, name);
    }
    tabs->findChild<QLineEdit*>("second")->setEnabled(c.secondBoxEnabled);
    auto* ok = new QPushButton("OK", &window);
    ok->setObjectName("OK");
    for (QWidget* w : std::initializer_list<QWidget*>{disabled, noFocus, tabs, ok}) layout->addWidget(w);
    tabs->setCurrentIndex(c.tab);
    if (c.okChosen) ok->setFocus();
    window.show();
    FocusFirstControl(window);
    ASSERT_NE(window.focusWidget(), nullptr) << c.what;
    EXPECT_EQ(window.focusWidget()->objectName().toStdString(), c.focused) << c.what;
  }
}

TEST(Folders, TheTemporaryFolderIsPrivate) {
  const std::string folder = UserTempFolder();
  struct stat st {};
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(folder, bym::test::ScratchFolder() + "/tmp/baymora-" + std::to_string(getuid()));
}

// A folder of the program's name that it may not use is left as it is, for a new private one
// that serves the rest of the run: checked again each time, and replaced when it is no longer
// private; the run does not go back to the first one when that becomes usable.
TEST(Folders, AFolderTakenFirstGivesTheRunANewPrivateOne) {
  const std::string base = bym::test::MakeTempFolder("tmpbase");
  const std::string folder = base + "/baymora-" + std::to_string(getuid());
  setenv("TMPDIR", base.c_str(), 1);
  std::filesystem::create_directory(folder);
  chmod(folder.c_str(), 0777);
  const bym::test::TemporaryFolderCase taken{"open to all", base, "", "", "", folder};
  const std::string first = UserTempFolder();
  EXPECT_TRUE(bym::test::IsFolderOf(taken, first)) << first;
  EXPECT_EQ(UserTempFolder(), first);
  chmod(first.c_str(), 0755);
  const std::string second = UserTempFolder();
  EXPECT_TRUE(bym::test::IsFolderOf(taken, second)) << second;
  EXPECT_NE(second, first);
  chmod(folder.c_str(), 0700);
  EXPECT_EQ(UserTempFolder(), second);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Each folder the environment may name: a missing one is made (private), one taken first is
// left for a new private one, one that cannot be made is refused with the folder and the cause;
// the session's runtime folder is never used.
TEST(Folders, EachTemporaryFolderIsMadeUsedReplacedOrRefusedWithItsCause) {
  for (const bym::test::TemporaryFolderCase& c : bym::test::TemporaryFolderCases(bym::test::MakeTempFolder("cases"))) {
    SCOPED_TRACE(c.name);
    const std::string takenBefore = bym::test::FolderState(c.taken);
    bym::test::WithTemporaryFolderOf(c, [&] {
      if (c.refusal.empty()) {
        const std::string folder = UserTempFolder();
        EXPECT_TRUE(bym::test::IsFolderOf(c, folder)) << folder;
        struct stat st {};
        ASSERT_EQ(lstat(folder.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, getuid());
        EXPECT_EQ(UserTempFolder(), folder) << "one folder for the run";
        EXPECT_EQ(bym::test::FolderState(c.taken), takenBefore);
        if (!c.runtime.empty()) EXPECT_TRUE(std::filesystem::is_empty(c.runtime));
        return;
      }
      try {
        UserTempFolder();
        ADD_FAILURE() << "not refused";
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), errPathFileAccess);
        EXPECT_EQ(e.description(), c.refusal);
      }
    });
  }
}

TEST(Folders, ATemporaryFolderThatMayNotBeWrittenIsRefusedWithItsCause) {
  const std::string base = bym::test::MakeTempFolder("read-only");
  const bym::test::TemporaryFolderCase c{"read-only", base, "", "", ""};
  bym::test::WithTemporaryFolderOf(c, [&] {
    bym::test::WithReadOnlyFolder(base, [&] {
      try {
        UserTempFolder();
        ADD_FAILURE() << "not refused";
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.description(), "Path/File access error: the temporary folder " + base + "/baymora-" +
                                       std::to_string(getuid()) + " could not be made (Permission denied)");
      }
    });
  });
}

// The program's own folder there already, private, but not to be written (mode 0500, or on a
// read-only disk): a new one is made beside it where the shared folder may be written; where it
// may not, the run has no temporary folder, and the refusal names the folder, its cause and what
// was tried.
TEST(Folders, AnOwnFolderThatMayNotBeWrittenIsReplacedOrRefusedWithItsCause) {
  for (const bool sharedWritable : {true, false}) {
    SCOPED_TRACE(sharedWritable ? "in a shared folder that may be written" : "in a read-only shared folder");
    const std::string base = bym::test::MakeTempFolder("not writable");
    const std::string folder = base + "/baymora-" + std::to_string(getuid());
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const bym::test::TemporaryFolderCase c{"not writable", base, "", "", "", folder};
    bym::test::WithTemporaryFolderOf(c, [&] {
      const auto use = [&] {
        bym::test::WithModeHeeded(folder, 0500, [&] {
          try {
            const std::string made = UserTempFolder();
            EXPECT_TRUE(sharedWritable) << "not refused";
            EXPECT_TRUE(bym::test::IsFolderOf(c, made)) << made;
          } catch (const RuntimeError& e) {
            EXPECT_FALSE(sharedWritable) << e.description();
            EXPECT_EQ(e.number(), errPathFileAccess);
            EXPECT_EQ(e.description(), "Path/File access error: the temporary folder " + folder +
                                           " may not be written (Permission denied), and no new one could be made in " +
                                           base + " (Permission denied)");
          }
        });
      };
      if (sharedWritable) use();
      else bym::test::WithReadOnlyFolder(base, use);
    });
    EXPECT_TRUE(std::filesystem::is_empty(folder));
  }
}

TEST(Folders, ProgramFolderAndDocuments) {
  EXPECT_TRUE(std::filesystem::exists(ProgramFolder() + "/" + ProgramName()));
  SetProgramFolderOverride("/opt/somewhere");
  EXPECT_EQ(ProgramFolder(), "/opt/somewhere");
  SetProgramFolderOverride("");
  EXPECT_EQ(DocumentsFolder().rfind(bym::test::ScratchFolder(), 0), 0u);
  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
}

TEST(SingleCopy, ASecondProcessSeesTheFirst) {
  ASSERT_FALSE(PrevInstance());
  ASSERT_FALSE(PrevInstance());  // asking again in the same process does not change it
  // A process of its own, while the parent holds the lock.
  EXPECT_EQ(bym::test::RunInChild([] { return PrevInstance() ? 0 : 1; }), 0);
}

// The copies of one user see each other whatever each one's session names: with and without the
// session's runtime folder, with two different ones, with another TMPDIR. The lock lies in the
// user's data folder.
TEST(SingleCopy, CopiesOfEverySessionOfTheUserSeeEachOther) {
  const std::string base = bym::test::MakeTempFolder("sessions");
  for (const char* run : {"/run1", "/run2"}) ASSERT_EQ(mkdir((base + run).c_str(), 0700), 0);
  const bym::test::Session inSession{"with the session's runtime folder", base + "/run1", base + "/tmp1"};
  const bym::test::Session outside{"without a runtime folder", "", base + "/tmp1"};
  const bym::test::Session another{"with another runtime folder", base + "/run2", base + "/tmp1"};
  const bym::test::Session otherTmp{"with another TMPDIR", "", base + "/tmp2"};
  const std::pair<bym::test::Session, bym::test::Session> pairs[] = {
      {inSession, outside}, {outside, inSession}, {inSession, another}, {inSession, otherTmp}};
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(first.name + ", then " + second.name);
    const std::string data = bym::test::MakeTempFolder("data");
    EXPECT_EQ(bym::test::WhileAFirstCopyRuns(first, second, data, [] { return PrevInstance() ? 0 : 1; }), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(data + "/Baymora/" + ProgramName() + ".lock"));
    EXPECT_TRUE(std::filesystem::is_empty(base + "/run1"));
    EXPECT_TRUE(std::filesystem::is_empty(base + "/run2"));
  }
}

// A single-copy lock in the data folder that cannot be opened (a data folder that may not be
// written, a lock file of another user's of mode 0600, as a copy run with su that kept HOME
// leaves) does not let a second copy run unseen: the lock is taken in the private temporary
// folder, where the next copy looks too. Where no lock can be had at all (the private folder is
// one made for this run alone, its own name taken), the copy runs and says so, once.
TEST(SingleCopy, ALockThatCannotBeOpenedIsTakenInThePrivateTemporaryFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the superuser, to give the lock file away";
  const std::string name = ProgramName() + ".lock";
  for (const bool anotherUsersLock : {false, true}) {
    SCOPED_TRACE(anotherUsersLock ? "a lock file of another user's" : "a data folder that may not be written");
    const std::string base = bym::test::MakeTempFolder("lock elsewhere");
    const std::string data = base + "/data", tmp = base + "/tmp";
    std::filesystem::create_directories(data + "/Baymora");
    std::string refused = data + "/Baymora";
    unsigned mode = 0500;
    if (anotherUsersLock) {
      refused += "/" + name;
      bym::test::WriteFile(refused, "");
      ASSERT_EQ(chown(refused.c_str(), 4244, 4244), 0);
      mode = 0600;
    }
    const bym::test::Session session{"a session", "", tmp};
    bym::test::WithModeHeeded(refused, mode, [&] {
      EXPECT_EQ(bym::test::WhileAFirstCopyRuns(session, session, data, [] { return PrevInstance() ? 0 : 1; }), 0);
    });
    EXPECT_TRUE(std::filesystem::is_regular_file(tmp + "/baymora-" + std::to_string(getuid()) + "/" + name));
  }

  const std::string base = bym::test::MakeTempFolder("no lock");
  const std::string data = base + "/data", tmp = base + "/tmp";
  std::filesystem::create_directories(data + "/Baymora");
  std::filesystem::create_directories(tmp);
  bym::test::WriteFile(tmp + "/baymora-" + std::to_string(getuid()), "taken");
  const std::string told = "Baymora cannot tell whether another copy of it is running: its lock file \"" + data +
                           "/Baymora/" + name + "\" cannot be opened (Permission denied).";
  bym::test::WithModeHeeded(data + "/Baymora", 0500, [&] {
    EXPECT_EQ(bym::test::RunInChild([&] {
                bym::test::EnterSession({"a session", "", tmp}, data);
                bym::test::Dialogs().Clear();
                bym::test::Dialogs().onUnexpected = [](const std::string&) { _exit(10); };
                bym::test::Dialogs().ExpectMessageBox(vbOK, told);
                const bool other = PrevInstance() || PrevInstance();
                const auto& boxes = bym::test::Dialogs().messageBoxes();
                return !other && boxes.size() == 1 && boxes[0].prompt == told ? 0 : 1;
              }),
              0);
  });
}

TEST(SingleCopy, TheLockIsHeldPerOpenFile) {
  const std::string path = bym::test::MakeTempFolder("lock") + "/x.lock";
  int first = -1, second = -1;
  EXPECT_TRUE(TryLockFile(path, first));
  EXPECT_FALSE(TryLockFile(path, second));
  close(first);
  EXPECT_TRUE(TryLockFile(path, second));
  close(second);
}

TEST(Screen, SizeCanBeInjected) {
  SetScreenOverride(ScreenSize{1024, 576});
  EXPECT_EQ(ScreenPixels().width, 1024);
  EXPECT_EQ(ScreenPixels().height, 576);
  SetScreenOverride(std::nullopt);
  EXPECT_GT(TwipsPerPixel(), 0);
}

TEST(Screen, TwipsAndPixelsRoundHalvesAwayFromZero) {
  ASSERT_DOUBLE_EQ(TwipsPerPixel(), 15);  // the test screen's 96 dots per inch
  const struct {
    double twips;
    int pixels;
  } cases[] = {{1440, 96}, {22.5, 2}, {-22.5, -2}, {-100, -7}, {7, 0}, {-7, 0}, {8, 1}, {-8, -1}};
  for (const auto& c : cases) EXPECT_EQ(Pixels(c.twips), c.pixels) << c.twips;
  EXPECT_DOUBLE_EQ(Twips(-7), -105);
  EXPECT_DOUBLE_EQ(Twips(0.5), 7.5);
  EXPECT_EQ(WholeTwips(0.5), 8);
  EXPECT_EQ(WholeTwips(-0.5), -8);
}

}  // namespace
}  // namespace plat
