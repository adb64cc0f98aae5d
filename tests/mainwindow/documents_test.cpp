// The project documents: new projects, the "already open" refusal, closing with its question,
// exit, the recent-file list and the defaults of a new project.
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "core/errorhandler.h"
#include "core/programend.h"
#include "equipment/frmoptions.h"
#include "parameters/frmprojectparameters.h"
#include "platform/closerequests.h"
#include "platform/commondialog.h"
#include "platform/runtime/codepage.h"
#include "platform/dialogs.h"
#include "platform/runtime/commands.h"
#include "platform/runtime/paths.h"
#include "project/projectfile.h"
#include "records/builtindefaults.h"
#include "tests/mainwindow/mainwindowfixture.h"

namespace bym::test {
namespace {

namespace fs = std::filesystem;

class DocumentsTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SeedSecondRun();
    // No defaults file beside the program unless a test puts one there; the tools library
    // stays beside it.
    const std::string library = plat::JoinPath(plat::ProgramFolder(), "libZorYltTools01.so");
    programFolder = MakeTempFolder("program");
    fs::create_symlink(library, programFolder + "/libZorYltTools01.so");
    plat::SetProgramFolderOverride(programFolder);
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    plat::SetProgramFolderOverride("");
  }
  std::string programFolder;
};

std::vector<std::string> RecentPaths(const frmMain& w) {
  std::vector<std::string> paths;
  for (int i = 0; i <= w.RecentFileCount; ++i) paths.push_back(w.mnuMRU[static_cast<size_t>(i)]->data().toString().toStdString());
  return paths;
}

TEST_F(DocumentsTest, NewProjectsAreNumberedBySlot) {
  frmMain& w = Open();
  NewProject(w);
  NewProject(w);
  const std::vector<frmProject*> windows = w.ProjectWindows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0]->Caption(), "Project 1");
  EXPECT_EQ(windows[1]->Caption(), "Project 2");
  EXPECT_EQ(windows[1]->State().MDINumber, 2);
  EXPECT_EQ(w.ActiveForm(), windows[1]);
  EXPECT_TRUE(windows[1]->State().SaveChangesRequired);
  ASSERT_EQ(ProjectRecords.size(), 3u);
  const ProjectRecord& r = ProjectRecords[2];
  EXPECT_EQ(r.InUse, -1);
  EXPECT_EQ(plat::RTrim(r.ProjectName), "Project 2");
  EXPECT_EQ(r.ProjectName.size(), PackedRecord::ProjectNameWidth);
  EXPECT_EQ(r.Metric, 0);
  EXPECT_EQ(r.DoubleDeep, 0);
  EXPECT_EQ(r.GuidanceType, 0);
  EXPECT_EQ(r.SaveCount, 0);
  EXPECT_EQ(r.DimensionFontName, "Arial");
  EXPECT_EQ(r.TitleFontName, "Arial");
  EXPECT_GT(r.DimensionFontSize, 7.0f);
  EXPECT_EQ(r.TitleFontSize, r.DimensionFontSize);
  EXPECT_EQ(r.VersionMajor, GetProgramVersion().major);
  // OutputBusy keeps File New from doing anything.
  OutputBusy = true;
  w.mnuFileNew_Click();
  OutputBusy = false;
  EXPECT_EQ(w.ProjectWindows().size(), 2u);
}

TEST_F(DocumentsTest, UserNameComesFromTheSettingsWholeOrNotAtAll) {
  // The field keeps 30 characters of its code page; a letter with a mark is one of them, though
  // two bytes in memory.
  const std::string blanks30(30, ' ');
  struct Case {
    std::string setting, stored;
    bool told;
  } cases[] = {
      {"Kim", "Kim" + std::string(27, ' '), false},
      {"\xC3\x9C" "berl\xC3\xA4nge Fachb\xC3\xB6" "den St\xC3\xA4nder 12",
       "\xC3\x9C" "berl\xC3\xA4nge Fachb\xC3\xB6" "den St\xC3\xA4nder 12", false},
      {"Abcdefghij Abcdefghij Abcdefg\xC3\xBC", "Abcdefghij Abcdefghij Abcdefg\xC3\xBC", false},
      {"Kim Racking Designer With A Long Name", blanks30, true},
      {"\xE5\x80\x89\xE5\xBA\xAB", blanks30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    plat::SaveSetting("Settings", "User Name", c.setting);
    ProjectRecords.assign(1, ProjectRecord{});
    Dialogs().Clear();
    frmMain& w = Open();
    if (c.told) Dialogs().ExpectMessageBox(plat::vbOK, "\"" + c.setting + "\" of Tools > Customize is not given");
    NewProject(w);
    EXPECT_EQ(ProjectRecords[1].UserName, c.stored);
    EXPECT_EQ(Dialogs().pending(), 0u);
    for (frmProject* p : w.ProjectWindows()) p->State().SaveChangesRequired = false;
    main->close();
    main.reset();
  }
}

// One file, one window: Save As and the first Save of a new project onto a file that another
// window holds are refused as Open refuses it, after the replace question; nothing is written,
// and the project keeps its name and its changes.
TEST_F(DocumentsTest, AFileAnotherWindowHoldsIsRefusedAtSaveAsAndAtTheFirstSave) {
  const std::string held = MakeTempFolder("held") + "/A.bym";
  frmProject& first = OpenDefaultProject(held);
  first.State().SaveChangesRequired = true;
  frmMain& w = *main;
  const std::string before = ReadFile(held);
  struct Case {
    const char* title;
    std::function<void()> save;
  } cases[] = {
      {"Save As", [&] { w.mnuFileSaveAs_Click(); }},
      {"Save", [&] { w.mnuFileSave_Click(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    NewProject(w);
    frmProject* second = w.ProjectWindows().back();
    const std::string caption = second->Caption();
    Dialogs().ExpectFileDialog(held, c.title);
    Dialogs().ExpectMessageBox(plat::vbYes, "already exists");
    Dialogs().ExpectMessageBox(plat::vbOK, "This project file is already open.");
    c.save();
    EXPECT_EQ(Dialogs().pending(), 0u);
    EXPECT_EQ(ReadFile(held), before);
    EXPECT_EQ(second->Caption(), caption);
    EXPECT_EQ(second->State().FileName, "");
    EXPECT_TRUE(second->State().SaveChangesRequired);
    EXPECT_EQ(plat::GetSetting("MRUFiles", "1", ""), "") << "the recent files list it once";
    second->State().SaveChangesRequired = false;
    second->CloseWindow();
  }
  // The window that holds the file saves over it, by Save As as by Save.
  w.mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first.parentWidget()));
  Dialogs().ExpectFileDialog(held, "Save As");
  Dialogs().ExpectMessageBox(plat::vbYes, "already exists");
  w.mnuFileSaveAs_Click();
  EXPECT_EQ(Dialogs().pending(), 0u);
  EXPECT_FALSE(first.State().SaveChangesRequired);
  EXPECT_EQ(ProjectRecords[first.State().MDINumber].SaveCount, 1);
}

TEST_F(DocumentsTest, DefaultsFileIsCopiedWhole) {
  // Defaults saved from a project: every parameter of a layout is there.
  ProjectRecord stored;
  ApplyBuiltInDefaultParams(stored);
  stored.InUse = -1;
  stored.ProjectName = "Hall B";
  stored.SaveCount = 7;
  stored.Metric = -1;
  stored.Params[ParamIndex::EquipmentId] = 12;
  stored.Params[ParamIndex::AreaWidth] = 44.5;
  const PackedProjectRecord bytes = PackRecord(stored);
  WriteFile(programFolder + "/Defaults.BYM", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  frmMain& w = Open();
  NewProject(w);
  const ProjectRecord& r = ProjectRecords[1];
  EXPECT_EQ(plat::RTrim(r.ProjectName), "Hall B");
  EXPECT_EQ(r.SaveCount, 7);
  EXPECT_EQ(r.Metric, -1);
  EXPECT_EQ(r.Params[ParamIndex::EquipmentId], 12);
  EXPECT_EQ(r.Params[ParamIndex::AreaWidth], 44.5);
  EXPECT_EQ(w.ProjectWindows()[0]->Caption(), "Project 1");
}

// Defaults the user saved while the program's folder could not be written are theirs, in their
// data folder, and come before the ones installed beside the program.
TEST_F(DocumentsTest, TheUsersOwnDefaultsComeFirst) {
  ProjectRecord installed;
  ApplyBuiltInDefaultParams(installed);
  installed.InUse = -1;
  installed.ProjectName = "Installed";
  ProjectRecord mine = installed;
  mine.ProjectName = "Mine";
  const PackedProjectRecord a = PackRecord(installed), b = PackRecord(mine);
  WriteFile(programFolder + "/Defaults.BYM", std::string(reinterpret_cast<const char*>(a.data()), a.size()));
  const std::string userCopy = plat::UserDataFolder() + "/Defaults.BYM";
  WriteFile(userCopy, std::string(reinterpret_cast<const char*>(b.data()), b.size()));
  frmMain& w = Open();
  NewProject(w);
  EXPECT_EQ(plat::RTrim(ProjectRecords.back().ProjectName), "Mine");
  fs::remove(userCopy);
  NewProject(w);
  EXPECT_EQ(plat::RTrim(ProjectRecords.back().ProjectName), "Installed");
}

TEST_F(DocumentsTest, ADamagedDefaultsFileFallsBackWithAMessage) {
  ProjectRecord notInUse;
  notInUse.ProjectName = "Old";
  const PackedProjectRecord packed = PackRecord(notInUse);
  ProjectRecord nan;
  nan.InUse = -1;
  nan.Params[ParamIndex::AreaWidth] = std::numeric_limits<double>::quiet_NaN();
  const PackedProjectRecord packedNan = PackRecord(nan);
  const std::string cases[] = {
      "short",
      std::string(reinterpret_cast<const char*>(packed.data()), packed.size()),
      std::string(reinterpret_cast<const char*>(packedNan.data()), packedNan.size()),
  };
  frmMain& w = Open();
  for (const std::string& bytes : cases) {
    WriteFile(programFolder + "/Defaults.BYM", bytes);
    Dialogs().ExpectMessageBox(plat::vbOK, "The built-in defaults are used.");
    NewProject(w);
    const ProjectRecord& r = ProjectRecords.back();
    EXPECT_EQ(r.InUse, -1);
    EXPECT_EQ(r.DimensionFontName, "Arial");
    EXPECT_EQ(r.Params[ParamIndex::AreaWidth], r.Params[ParamIndex::AreaWidth]);
  }
  EXPECT_NE(Dialogs().messageBoxes()[0].prompt.find("Defaults.BYM"), std::string::npos);
}

// A pipe named Defaults.BYM is not waited on: the built-in defaults are used, with a message.
TEST_F(DocumentsTest, ADefaultsPipeIsNotWaitedOn) {
  const std::string path = programFolder + "/Defaults.BYM";
  std::filesystem::remove(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  frmMain& w = Open();
  Dialogs().ExpectMessageBox(plat::vbOK, "it is not a regular file.\rThe built-in defaults are used.");
  NewProject(w);
  EXPECT_EQ(ProjectRecords.back().InUse, -1);
  EXPECT_EQ(ProjectRecords.back().DimensionFontName, "Arial");
  EXPECT_EQ(Dialogs().pending(), 0u);
}

TEST_F(DocumentsTest, AlreadyOpenComparesFilesNotCaptions) {
  const std::string folder = MakeTempFolder("open");
  const std::string file = WriteProjectLikeFile(folder + "/Hall A.bym", -1);
  fs::create_symlink(file, folder + "/link.bym");
  frmMain& w = Open();
  NewProject(w);
  frmProject* window = w.ProjectWindows()[0];
  // The window shows its project name, not its file, as after the parameters editor.
  window->State().FileName = file;
  window->SetCaption("Hall A");
  for (const std::string& other : {file, folder + "/link.bym", folder + "/../" + fs::path(folder).filename().string() + "/Hall A.bym"}) {
    Dialogs().ExpectMessageBox(plat::vbOK, "This project file is already open.");
    w.LoadNewProject(other);
    EXPECT_EQ(w.ProjectWindows().size(), 1u) << other;
    EXPECT_EQ(ProjectRecords.size(), 2u) << other;
  }
}

TEST_F(DocumentsTest, CloseQuestionWithEachAnswer) {
  frmMain& w = Open();
  NewProject(w);
  frmProject* window = w.ProjectWindows()[0];
  w.SetCoordinates("1, 2");

  // Cancel: stays open, slot in use.
  Dialogs().ExpectMessageBox(plat::vbCancel, "Do you want to save the changes you made to Project 1");
  w.mnuFileClose_Click();
  EXPECT_EQ(Dialogs().messageBoxes().back().title, "Project 1");
  EXPECT_EQ(Dialogs().messageBoxes().back().style, plat::vbYesNoCancel);
  ASSERT_EQ(w.ProjectWindows().size(), 1u);
  EXPECT_EQ(ProjectRecords[1].InUse, -1);

  // Yes, then the save dialog cancelled: the project is not saved, so it stays open.
  Dialogs().ExpectMessageBox(plat::vbYes, "Do you want to save the changes");
  Dialogs().ExpectFileDialog(std::nullopt, "Save");
  w.mnuFileClose_Click();
  ASSERT_EQ(w.ProjectWindows().size(), 1u);
  EXPECT_EQ(window->State().FileName, "");
  EXPECT_EQ(Dialogs().fileDialogs().back().fileName, DefaultProjectFolder() + "/Project 1.bym");
  EXPECT_EQ(Dialogs().fileDialogs().back().defaultExt, "BYM");

  // No: closes, clears the co-ordinates and marks the slot unused.
  Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to save the changes");
  w.mnuFileClose_Click();
  EXPECT_TRUE(w.ProjectWindows().empty());
  EXPECT_EQ(ProjectRecords[1].InUse, 0);
  EXPECT_EQ(ProjectRecords.size(), 2u);
  EXPECT_EQ(w.txtCoordinates->text(), "");
  EXPECT_EQ(w.ActiveForm(), nullptr);

  // A project without changes closes without a question.
  NewProject(w);
  w.ProjectWindows()[0]->State().SaveChangesRequired = false;
  w.mnuFileClose_Click();
  EXPECT_TRUE(w.ProjectWindows().empty());
  EXPECT_EQ(ProjectRecords[2].InUse, 0);
}

TEST_F(DocumentsTest, ExitAsksForEachProjectAndStopsAtCancel) {
  frmMain& w = Open();
  NewProject(w);
  NewProject(w);
  // The active (last) window is asked about first.
  Dialogs().ExpectMessageBox(plat::vbNo, "Project 2");
  Dialogs().ExpectMessageBox(plat::vbCancel, "Project 1");
  EXPECT_FALSE(w.close());
  ASSERT_EQ(w.ProjectWindows().size(), 1u);
  EXPECT_EQ(w.ProjectWindows()[0]->Caption(), "Project 1");
  EXPECT_EQ(ProjectRecords[2].InUse, 0);
  EXPECT_EQ(ProjectRecords[1].InUse, -1);

  // Yes with its save dialog cancelled stops the end as Cancel does: the project stays open with
  // its changes, and nothing more is asked.
  Dialogs().ExpectMessageBox(plat::vbYes, "Project 1");
  Dialogs().ExpectFileDialog(std::nullopt, "Save");
  EXPECT_FALSE(w.close());
  ASSERT_EQ(w.ProjectWindows().size(), 1u);
  EXPECT_TRUE(w.ProjectWindows()[0]->State().SaveChangesRequired);

  Dialogs().ExpectMessageBox(plat::vbNo, "Project 1");
  EXPECT_TRUE(w.close());
  EXPECT_TRUE(w.ProjectWindows().empty());
  main.reset();
}

// Runs the program's events until `state` holds; false when it has not after the bound. A
// signal sent to this process is read by the event loop, so the test waits for what it does.
bool EventsUntil(const std::function<bool()>& state) {
  const auto deadline = std::chrono::steady_clock::now() + kProgramWait;
  while (!state()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

// The system's request to end (SIGTERM; SIGHUP when the terminal goes) is a closing asked for,
// as a logout is: the save question for the changed project, where Cancel keeps the program
// running; Yes or No, and the program ends as File > Exit ends it (the window's placement and
// the recent files stored, the project closed).
TEST_F(DocumentsTest, ASignalToEndAsksTheSaveQuestionAsFileExitDoes) {
  const std::string folder = MakeTempFolder("signals");
  // Whatever the test's parent left them at (a run under nohup ignores SIGHUP).
  ::signal(SIGTERM, SIG_DFL);
  ::signal(SIGHUP, SIG_DFL);
  for (const int signal : {SIGTERM, SIGHUP}) {
    for (const int answer : {plat::vbNo, plat::vbYes}) {
      SCOPED_TRACE(std::to_string(signal) + (answer == plat::vbYes ? " Yes" : " No"));
      plat::DeleteSetting("Settings", "MainLeft");
      frmMain& w = Open();
      w.show();
      NewProject(w);
      w.AnswerCloseRequests();
      const size_t asked = Dialogs().messageBoxes().size();
      const std::string question = "Do you want to save the changes you made to " + w.ProjectWindows().at(0)->Caption();

      Dialogs().ExpectMessageBox(plat::vbCancel, question);
      ASSERT_EQ(::kill(::getpid(), signal), 0);
      ASSERT_TRUE(EventsUntil([&] { return Dialogs().messageBoxes().size() == asked + 1 && !plat::CloseRequestPending(); }));
      EXPECT_TRUE(w.isVisible()) << "Cancel keeps the program running";
      ASSERT_EQ(w.ProjectWindows().size(), 1u);
      EXPECT_TRUE(w.ProjectWindows()[0]->State().SaveChangesRequired);

      const std::string file = folder + "/saved " + std::to_string(signal) + ".bym";
      Dialogs().ExpectMessageBox(answer, question);
      if (answer == plat::vbYes) Dialogs().ExpectFileDialog(file, "Save");
      ASSERT_EQ(::kill(::getpid(), signal), 0);
      ASSERT_TRUE(EventsUntil([&] { return !w.isVisible(); }));
      EXPECT_TRUE(w.ProjectWindows().empty());
      EXPECT_NE(plat::GetSetting("Settings", "MainLeft"), "") << "the window's placement is stored as at File > Exit";
      EXPECT_EQ(fs::exists(file), answer == plat::vbYes);
      if (answer == plat::vbYes) {
        EXPECT_EQ(plat::GetSetting("MRUFiles", "0"), file);
      }
      main.reset();
      MainWindow = nullptr;
    }
  }
}

// A program started under nohup goes on ignoring SIGHUP; SIGTERM still asks.
TEST_F(DocumentsTest, AnIgnoredHangUpStaysIgnored) {
  struct sigaction was {};
  ::sigaction(SIGHUP, nullptr, &was);
  ::signal(SIGHUP, SIG_IGN);
  ::signal(SIGTERM, SIG_DFL);
  {
    frmMain& w = Open();
    w.AnswerCloseRequests();
    struct sigaction now {};
    ::sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_NE(now.sa_handler, SIG_DFL);
    main.reset();
  }
  struct sigaction after {};
  ::sigaction(SIGHUP, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  ::sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_DFL) << "back to what it did before";
  ::sigaction(SIGHUP, &was, nullptr);
}

// A request that came for a window closed before its event loop read it goes with that window:
// the next window to answer requests does not close at once.
TEST_F(DocumentsTest, ARequestLeftUnreadGoesWithItsWindow) {
  ::signal(SIGTERM, SIG_DFL);
  {
    frmMain& w = Open();
    w.AnswerCloseRequests();
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    main.reset();
    MainWindow = nullptr;
  }
  frmMain& w = Open();
  w.show();
  w.AnswerCloseRequests();
  QCoreApplication::processEvents();
  EXPECT_FALSE(plat::CloseRequestPending());
  EXPECT_TRUE(w.isVisible());
}

// A request that comes while the program draws or exports waits for it to end.
TEST_F(DocumentsTest, ASignalToEndWaitsForAnExportUnderWay) {
  frmMain& w = Open();
  w.show();
  NewProject(w);
  w.AnswerCloseRequests();
  OutputBusy = true;
  ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
  ASSERT_TRUE(EventsUntil([] { return plat::CloseRequestPending(); }));
  // Still waiting: a closing asked while busy asks nothing (the script fails at any box).
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.isVisible());
  Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to save the changes you made to Project 1");
  OutputBusy = false;
  ASSERT_TRUE(EventsUntil([&] { return !w.isVisible(); }));
  EXPECT_FALSE(plat::CloseRequestPending());
}

// ---- Abort at an unexpected error ------------------------------------------------------------
// Abort at the standard handler's box: the log is written and offered for mailing, then the
// program ends as File > Exit ends it. The ending cases run in a child process, which answers its
// boxes from the script and dies at once on any box it did not expect.

class AbortTest : public DocumentsTest {
protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    folder = MakeTempFolder("abort");
    readOnly = MakeTempFolder("read-only");
    hallA = folder + "/Hall A.bym";
  }

  // The program as the user left it: the project of "Hall A.bym", unchanged and listed among the
  // recent files, and a new one, "Project 2", changed. The one of the file is active.
  frmMain& TwoProjects() {
    frmProject& fromFile = OpenDefaultProject(hallA);
    frmMain& w = *main;
    w.AddRecentFile(hallA);
    NewProject(w);
    w.mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(fromFile.parentWidget()));
    return w;
  }

  // File > Save As of the active project into a folder that may not be written, Abort at the
  // error, No to the mail; `theEnd` scripts what comes after.
  void SaveAsAndAbort(frmMain& w, const std::function<void()>& theEnd) {
    Dialogs().ExpectFileDialog(readOnly + "/Hall C.bym", "Save As");
    Dialogs().ExpectMessageBox(plat::vbAbort, "Trapped Error  70 Permission denied");
    Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to email this error log");
    theEnd();
    WithReadOnlyFolder(readOnly, [&] { w.mnuFileSaveAs_Click(); });
  }

  size_t LogEntries() const {
    const std::string log = ReadFile(programFolder + "/BYM_ERROR_LOG.TXT");
    size_t entries = 0;
    for (size_t at = 0; (at = log.find("Error In Subroutine = ", at)) != std::string::npos; ++at) ++entries;
    return entries;
  }

  std::string folder, readOnly, hallA;
};

// The question comes for the changed project only: Yes saves it, No drops it. Either way the
// recent files and the window's placement are stored as at File > Exit.
TEST_F(AbortTest, TheProgramEndsAsFileExitEndsIt) {
  for (const int answer : {plat::vbYes, plat::vbNo}) {
    SCOPED_TRACE(answer == plat::vbYes ? "Yes" : "No");
    plat::DeleteSetting("MRUFiles");
    plat::DeleteSetting("Settings", "MainLeft");
    const std::string saved = folder + (answer == plat::vbYes ? "/Yes.bym" : "/No.bym");
    const auto abort = [&] {
      Dialogs().onUnexpected = nullptr;
      frmMain& w = TwoProjects();
      SaveAsAndAbort(w, [&] {
        Dialogs().ExpectMessageBox(answer, "Do you want to save the changes you made to Project 2");
        if (answer == plat::vbYes) Dialogs().ExpectFileDialog(saved, "Save");
      });
    };
    EndPoolThreads();
    EXPECT_EXIT(abort(), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(fs::exists(saved), answer == plat::vbYes);
    EXPECT_EQ(IsProjectFile(saved), answer == plat::vbYes);
    EXPECT_FALSE(fs::exists(readOnly + "/Hall C.bym"));
    // What the settings file holds on disk, as the next start reads it.
    const std::string settings = ReadFile(plat::SettingsFilePath());
    EXPECT_NE(settings.find("[MRUFiles]"), std::string::npos) << settings;
    EXPECT_EQ(plat::GetSetting("MRUFiles", "0"), answer == plat::vbYes ? saved : hallA);
    EXPECT_NE(plat::GetSetting("Settings", "MainLeft"), "");
  }
  EXPECT_EQ(LogEntries(), 2u);
}

// Cancel at the question keeps the program running with the changed project open, as at File >
// Exit (the unchanged one, closed before the question, stays closed); the failed save is passed
// over as Ignore passes it, so its message comes; File > Exit then works as before.
TEST_F(AbortTest, CancelKeepsTheProgramRunning) {
  frmMain& w = TwoProjects();
  const std::string before = ReadFile(hallA);
  SaveAsAndAbort(w, [&] {
    Dialogs().ExpectMessageBox(plat::vbCancel, "Do you want to save the changes you made to Project 2");
    Dialogs().ExpectMessageBox(plat::vbOK, "The project could not be saved as \"" + readOnly + "/Hall C.bym\": Permission denied: \"" +
                                               readOnly + "/Hall C.bym\" cannot be saved: its folder \"" + readOnly +
                                               "\" may not be written.");
  });
  EXPECT_FALSE(ProgramEnding());
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(w.ProjectWindows().size(), 1u);
  EXPECT_EQ(w.ProjectWindows()[0]->Caption(), "Project 2");
  EXPECT_TRUE(w.ProjectWindows()[0]->State().SaveChangesRequired);
  EXPECT_EQ(ReadFile(hallA), before);
  EXPECT_FALSE(fs::exists(readOnly + "/Hall C.bym"));
  EXPECT_EQ(plat::GetSetting("MRUFiles", "0"), "") << "stored only at the end";
  EXPECT_EQ(LogEntries(), 1u);

  Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to save the changes you made to Project 2");
  EXPECT_TRUE(w.close());
  EXPECT_EQ(plat::GetSetting("MRUFiles", "0"), hallA);
}

// The project whose Save As failed is asked about under the name it had, and Yes saves it there,
// not into the folder that refused it.
TEST_F(AbortTest, YesSavesTheProjectWhoseSaveFailedUnderItsOwnName) {
  const auto abort = [&] {
    Dialogs().onUnexpected = nullptr;
    frmMain& w = TwoProjects();
    w.ProjectWindows().at(0)->State().SaveChangesRequired = true;
    SaveAsAndAbort(w, [&] {
      Dialogs().ExpectMessageBox(plat::vbYes, "Do you want to save the changes you made to " + hallA);
      Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to save the changes you made to Project 2");
    });
  };
  EndPoolThreads();
  EXPECT_EXIT(abort(), ::testing::ExitedWithCode(1), "");
  ASSERT_TRUE(IsProjectFile(hallA));
  const std::string saved = ReadFile(hallA);
  const ProjectFileContents contents =
      UnpackProjectFile(std::span(reinterpret_cast<const uint8_t*>(saved.data()), saved.size()));
  EXPECT_EQ(contents.Record.SaveCount, 1) << "saved by the end, once";
  EXPECT_FALSE(fs::exists(readOnly + "/Hall C.bym"));
}

// Abort in the save that a project's own closing question started (File > Close, Yes, a folder
// that may not be written): the end asks about that project again, and No there lets it close
// and the program end, though its first closing is still under way.
TEST_F(AbortTest, AnAbortInTheSaveOfAClosingProjectEndsTheProgramToo) {
  const auto abort = [&] {
    Dialogs().onUnexpected = nullptr;
    frmMain& w = TwoProjects();
    w.mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w.ProjectWindows().at(1)->parentWidget()));
    Dialogs().ExpectMessageBox(plat::vbYes, "Do you want to save the changes you made to Project 2");
    Dialogs().ExpectFileDialog(readOnly + "/Project 2.bym", "Save");
    Dialogs().ExpectMessageBox(plat::vbAbort, "Trapped Error  70 Permission denied");
    Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to email this error log");
    Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to save the changes you made to Project 2");
    WithReadOnlyFolder(readOnly, [&] { w.mnuFileClose_Click(); });
  };
  EndPoolThreads();
  EXPECT_EXIT(abort(), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(plat::GetSetting("MRUFiles", "0"), hallA) << "stored as at File > Exit";
}

// ---- a save that fails at the end's Yes --------------------------------------------------------
// Hall A, changed, in a file that may not be written, and Project 2, changed. Whatever way the
// program is ended, the save of Hall A at its Yes fails, and whatever the user answers in the
// error box (Abort included), the end stops there: the program goes on with Hall A still open and
// changed, and Project 2 was asked about or is still open. Nothing was stored. The user then ends
// the program with File > Exit, answering No for each: the recent files are stored. Each case runs
// in a child process, which reports what it saw: an end at once there would be lost work.

enum class Way { Abort, FileExit, CloseBox, Signal };

// Ends the program the way `way` does: Abort at the error of File > Save on the active project,
// File > Exit, the window system's close box, the system's request to end (SIGTERM).
void EndTheProgram(frmMain& w, Way way) {
  switch (way) {
    case Way::Abort:
      w.mnuFileSave_Click();
      break;
    case Way::FileExit:
      w.mnuFileExit_Click();
      break;
    case Way::CloseBox: {
      QCloseEvent close;
      QCoreApplication::sendEvent(w.windowHandle(), &close);
      break;
    }
    case Way::Signal:
      ::signal(SIGTERM, SIG_DFL);
      w.AnswerCloseRequests();
      ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
      ASSERT_TRUE(EventsUntil([] { return Dialogs().pending() == 0 && !plat::CloseRequestPending(); }));
      break;
  }
}

TEST_F(AbortTest, ASaveThatFailsAtTheEndsYesStopsTheEnd) {
  struct Case {
    const char* name;
    Way way;
    bool project2First;         // Project 2 is the active one, asked first: No
    std::vector<int> errorBox;  // the answers in the error box of Hall A's save at Yes
    size_t logged;              // the entries this adds to the error log
  };
  const Case cases[] = {
      {"Abort, then Abort again", Way::Abort, false, {plat::vbAbort}, 2},
      {"Abort, then Retry and Ignore", Way::Abort, false, {plat::vbRetry, plat::vbIgnore}, 1},
      {"File > Exit, Abort", Way::FileExit, false, {plat::vbAbort}, 1},
      {"File > Exit with Project 2 first, Ignore", Way::FileExit, true, {plat::vbIgnore}, 0},
      {"the close box, Abort", Way::CloseBox, false, {plat::vbAbort}, 1},
      {"the close box with Project 2 first, Retry and Abort", Way::CloseBox, true, {plat::vbRetry, plat::vbAbort}, 1},
      {"SIGTERM, Abort", Way::Signal, false, {plat::vbAbort}, 1},
      {"SIGTERM with Project 2 first, Ignore", Way::Signal, true, {plat::vbIgnore}, 0},
  };
  const std::string question = "Do you want to save the changes you made to ";
  const std::string error = "Trapped Error  70 Permission denied";
  const std::string notSaved = "The project could not be saved";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::DeleteSetting("MRUFiles");
    const size_t loggedBefore = LogEntries();
    const auto story = [&] {
      Dialogs().onUnexpected = nullptr;
      frmMain& w = TwoProjects();
      const QPointer<frmProject> hall = w.ProjectWindows().at(0);
      const QPointer<frmProject> project2 = w.ProjectWindows().at(1);
      hall->State().SaveChangesRequired = true;
      if (c.project2First) w.mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(project2->parentWidget()));
      // What the program looks like to the user: each project, the program, the recent files.
      const auto seen = [&] {
        const auto project = [](const QPointer<frmProject>& p) -> std::string {
          if (!p || p->Closed()) return "closed";
          return p->State().SaveChangesRequired ? "open changed" : "open unchanged";
        };
        return "Hall A " + project(hall) + ", Project 2 " + project(project2) + (w.isVisible() ? ", running" : ", ended") +
               (plat::GetSetting("MRUFiles", "0") == hallA ? ", recent files stored" : ", recent files not stored") +
               ", " + std::to_string(Dialogs().pending()) + " boxes left";
      };

      if (c.way == Way::Abort) {
        Dialogs().ExpectMessageBox(plat::vbAbort, error);
        Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to email this error log");
      }
      if (c.project2First) Dialogs().ExpectMessageBox(plat::vbNo, question + "Project 2");
      Dialogs().ExpectMessageBox(plat::vbYes, question + hallA);
      for (const int answer : c.errorBox) Dialogs().ExpectMessageBox(answer, error);
      Dialogs().ExpectMessageBox(plat::vbOK, notSaved);
      Dialogs().ExpectMessageBox(plat::vbOK, "The program has not ended: \"" + hallA + "\" could not be saved.\r"
                                             "It is still open with its changes; save it elsewhere with File > Save As.");
      // The File > Save whose Abort started the end goes on as Ignore, and says so too.
      if (c.way == Way::Abort) Dialogs().ExpectMessageBox(plat::vbOK, notSaved);
      WithReadOnlyFile(hallA, [&] { EndTheProgram(w, c.way); });
      const std::string stopped = seen();

      for (frmProject* open : w.ProjectWindows()) {
        if (open->State().SaveChangesRequired) Dialogs().ExpectMessageBox(plat::vbNo, question);
      }
      w.mnuFileExit_Click();
      std::fprintf(stderr, "stopped: %s; then File > Exit: %s\n", stopped.c_str(), seen().c_str());
      std::_Exit(0);
    };
    const std::string project2 = c.project2First ? "closed" : "open changed";
    EndPoolThreads();
    EXPECT_EXIT(story(), ::testing::ExitedWithCode(0),
                "stopped: Hall A open changed, Project 2 " + project2 + ", running, recent files not stored, 0 boxes left; "
                "then File > Exit: Hall A closed, Project 2 closed, ended, recent files stored, 0 boxes left");
    EXPECT_EQ(LogEntries() - loggedBefore, c.logged);
  }
}

// The parameters editor on show over Project 2, whose File > Save These Settings As Defaults fails
// (the user's defaults file may not be written): Abort, No to the mail, No for Project 2 and
// Cancel for Hall A. The editor closes with Project 2, and an OK that still reaches it writes
// nothing: Project 2's closed slot, Hall A's record and its caption stay as they were.
TEST_F(AbortTest, TheEditorOverAProjectTheEndClosesGoesWithIt) {
  frmMain& w = TwoProjects();
  frmProject& hall = *w.ProjectWindows().at(0);
  frmProject& project2 = *w.ProjectWindows().at(1);
  hall.State().SaveChangesRequired = true;
  w.mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(project2.parentWidget()));
  const int32_t closedSlot = project2.State().MDINumber;
  const ProjectRecord& hallRecord = ProjectRecords.at(static_cast<size_t>(hall.State().MDINumber));
  const PackedProjectRecord hallBefore = PackRecord(hallRecord);
  const std::string defaults = plat::JoinPath(plat::UserDataFolder(), "Defaults.BYM");
  WriteFile(defaults, "the user's own");

  Dialogs().ExpectModal(
      [&](QWidget& window) {
        auto& editor = static_cast<frmProjectParameters&>(window);
        editor.show();
        editor.txtData[2]->setText("300'");
        Dialogs().ExpectMessageBox(plat::vbAbort, "Trapped Error  70 Permission denied");
        Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to email this error log");
        Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to save the changes you made to Project 2");
        Dialogs().ExpectMessageBox(plat::vbCancel, "Do you want to save the changes you made to " + hallA);
        WithReadOnlyFile(defaults, [&] { editor.mnuFileSub_Click(0); });
        EXPECT_FALSE(editor.isVisible()) << "closed with its project";
        EXPECT_TRUE(editor.Unloaded());

        const PackedProjectRecord closedBefore = PackRecord(ProjectRecords.at(static_cast<size_t>(closedSlot)));
        editor.txtData[2]->setText("310'");
        editor.cmdExit_Click(0);
        EXPECT_EQ(PackRecord(ProjectRecords.at(static_cast<size_t>(closedSlot))), closedBefore);
        return 0;
      },
      "frmProjectParameters");
  w.ShowProjectParameters(closedSlot);
  EXPECT_EQ(LoadedParametersEditor(), nullptr) << "deleted once its showing was over";
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(w.ProjectWindows().size(), 1u);
  EXPECT_EQ(hall.Caption(), hallA);
  EXPECT_TRUE(hall.State().SaveChangesRequired);
  EXPECT_EQ(PackRecord(hallRecord), hallBefore);
  EXPECT_EQ(ReadFile(defaults), "the user's own");
  EXPECT_EQ(LogEntries(), 1u);
}

// File > Save These Settings As Defaults of the editor over Project 2 fails at its first step,
// the reading of the defaults file (a folder stands in its place): Abort, No to the mail, No for
// Project 2 and Cancel for Hall A. The end stops, and the user has given the command up: none of
// its later steps runs, so no error comes of the closed Project 2 and no defaults file is written
// from what was never read. The program is left usable: once the command is over, the next one
// (File > Save of Hall A) runs its steps.
TEST_F(AbortTest, ACommandGivenUpAtAnAbortWhoseEndStopsRunsNoFurther) {
  frmMain& w = TwoProjects();
  frmProject& hall = *w.ProjectWindows().at(0);
  frmProject& project2 = *w.ProjectWindows().at(1);
  hall.State().SaveChangesRequired = true;
  w.mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(project2.parentWidget()));
  fs::create_directory(programFolder + "/Defaults.BYM");
  const std::string userDefaults = plat::JoinPath(plat::UserDataFolder(), "Defaults.BYM");

  Dialogs().ExpectModal(
      [&](QWidget& window) {
        auto& editor = static_cast<frmProjectParameters&>(window);
        editor.show();
        Dialogs().ExpectMessageBox(plat::vbAbort, "Trapped Error ");
        Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to email this error log");
        Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to save the changes you made to Project 2");
        Dialogs().ExpectMessageBox(plat::vbCancel, "Do you want to save the changes you made to " + hallA);
        {
          // The menu item's handling, as the application object marks each event's.
          const plat::EventHandling click;
          editor.mnuFileSub_Click(0);
          EXPECT_TRUE(CommandGivenUp());
        }
        EXPECT_FALSE(CommandGivenUp()) << "over with its handling";
        EXPECT_EQ(Dialogs().pending(), 0u);
        return 0;
      },
      "frmProjectParameters");
  w.ShowProjectParameters(project2.State().MDINumber);
  EXPECT_EQ(Dialogs().messageBoxes().size(), 4u) << "no box of a later step";
  EXPECT_FALSE(fs::exists(userDefaults)) << "nothing written from what was never read";
  EXPECT_TRUE(fs::is_directory(programFolder + "/Defaults.BYM"));
  EXPECT_FALSE(OutputBusy);
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(w.ProjectWindows().size(), 1u);
  EXPECT_TRUE(hall.State().SaveChangesRequired);

  w.mnuFileSave_Click();
  EXPECT_FALSE(hall.State().SaveChangesRequired);
  EXPECT_EQ(ProjectRecords.at(static_cast<size_t>(hall.State().MDINumber)).SaveCount, 1);
  EXPECT_EQ(LogEntries(), 1u);
}

// An Abort at an error in the Options window's own code while it is on show: the end unloads the
// window but leaves it to its showing, which deletes it once it is over, not under that code.
TEST_F(AbortTest, TheOptionsWindowUnloadedByAnEndFromItsOwnCodeGoesAfterItsShowing) {
  plat::SaveSetting("Settings", "Equipment File Path", MakeTempFolder("tables"));
  frmMain& w = TwoProjects();
  Dialogs().ExpectModal(
      [&](QWidget& window) {
        auto& options = static_cast<frmOptions&>(window);
        Dialogs().ExpectMessageBox(plat::vbAbort, "Trapped Error  6 Overflow");
        Dialogs().ExpectMessageBox(plat::vbNo, "Do you want to email this error log");
        Dialogs().ExpectMessageBox(plat::vbCancel, "Do you want to save the changes you made to Project 2");
        StandardHandler handler("frmOptions - cmdGetFile_Click");
        EXPECT_FALSE(handler.Step([] { plat::Raise(plat::errOverflow); }));
        EXPECT_TRUE(options.Unloaded());
        EXPECT_FALSE(options.isVisible());
        return 0;
      },
      "frmOptions");
  ShowOptionsWindow();
  EXPECT_EQ(LoadedOptionsWindow(), nullptr);
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(w.ProjectWindows().size(), 1u);
}

TEST_F(DocumentsTest, RecentFilesKeepFourInOrderAcrossRuns) {
  const std::string folder = MakeTempFolder("recent");
  std::vector<std::string> files;
  for (const char* name : {"D", "C", "B", "A", "E"}) files.push_back(WriteProjectLikeFile(folder + "/" + name + ".bym", -1));
  {
    frmMain& w = Open();
    for (const std::string& f : files) w.AddRecentFile(f);
    EXPECT_EQ(RecentPaths(w), (std::vector<std::string>{files[4], files[3], files[2], files[1]}));
    EXPECT_EQ(w.mnuMRU[0]->text().toStdString(), "E.bym");
    EXPECT_TRUE(w.mnuFileBar5->isVisible());
    // Adding one already listed (in other case) moves it to the top.
    QString upper = QString::fromStdString(files[2]);
    upper.replace("/B.bym", "/b.BYM");
    w.AddRecentFile(upper.toStdString());
    EXPECT_EQ(RecentPaths(w), (std::vector<std::string>{files[2], files[4], files[3], files[1]}));
    w.close();
    main.reset();
  }
  EXPECT_EQ(plat::GetSetting("MRUFiles", "0"), files[2]);
  frmMain& w = Open();
  EXPECT_EQ(RecentPaths(w), (std::vector<std::string>{files[2], files[4], files[3], files[1]}));
  EXPECT_EQ(w.mnuMRU.size(), 4u);
}

TEST_F(DocumentsTest, MissingRecentFileRemovesOnlyItsOwnEntry) {
  const std::string folder = MakeTempFolder("gone");
  std::vector<std::string> files;
  for (const char* name : {"C", "B", "A"}) files.push_back(WriteProjectLikeFile(folder + "/" + name + ".bym", -1));
  for (size_t k = 0; k < files.size(); ++k) plat::SaveSetting("MRUFiles", std::to_string(k), files[2 - k]);
  frmMain& w = Open();
  ASSERT_EQ(RecentPaths(w), (std::vector<std::string>{files[2], files[1], files[0]}));
  // A file opened in this run is kept too.
  const std::string fresh = WriteProjectLikeFile(folder + "/N.bym", -1);
  w.AddRecentFile(fresh);
  fs::remove(files[1]);  // B, in the middle
  Dialogs().ExpectMessageBox(plat::vbOK, "This file no longer exists");
  w.mnuMRU_Click(2);
  EXPECT_EQ(RecentPaths(w), (std::vector<std::string>{fresh, files[2], files[0]}));
  EXPECT_EQ(plat::GetSetting("MRUFiles", "2"), files[0]);
  EXPECT_EQ(plat::GetSetting("MRUFiles", "3", "none"), "none");

  // The last one left, removed, empties the list and hides it.
  fs::remove(files[0]);
  fs::remove(files[2]);
  fs::remove(fresh);
  for (int k = 0; k < 3; ++k) {
    Dialogs().ExpectMessageBox(plat::vbOK, "This file no longer exists");
    w.mnuMRU_Click(0);
  }
  EXPECT_EQ(w.RecentFileCount, -1);
  EXPECT_FALSE(w.mnuMRU[0]->isVisible());
  EXPECT_FALSE(w.mnuFileBar5->isVisible());
  EXPECT_EQ(plat::GetSetting("MRUFiles", "0", "none"), "none");
}

// An entry whose folder was removed has no file to look its name up in: it shows the name its
// path ends in (an ampersand as itself), and choosing it says the file is gone and takes it out.
TEST_F(DocumentsTest, RecentEntryOfARemovedFolderShowsItsNameAndGoesWhenChosen) {
  const std::string removed = MakeTempFolder("removed");
  const std::string gone = WriteProjectLikeFile(removed + "/Hall & Yard.bym", -1);
  const std::string kept = WriteProjectLikeFile(MakeTempFolder("kept") + "/Kept.bym", -1);
  fs::remove_all(removed);
  plat::SaveSetting("MRUFiles", "0", gone);
  plat::SaveSetting("MRUFiles", "1", kept);
  frmMain& w = Open();
  ASSERT_EQ(RecentPaths(w), (std::vector<std::string>{gone, kept}));
  EXPECT_TRUE(w.mnuMRU[0]->isVisible());
  EXPECT_EQ(w.mnuMRU[0]->text().toStdString(), "Hall && Yard.bym");
  EXPECT_EQ(w.mnuMRU[1]->text().toStdString(), "Kept.bym");
  Dialogs().ExpectMessageBox(plat::vbOK, "This file no longer exists");
  w.mnuMRU[0]->trigger();
  EXPECT_EQ(RecentPaths(w), (std::vector<std::string>{kept}));
  EXPECT_EQ(w.mnuMRU[0]->text().toStdString(), "Kept.bym");
  EXPECT_EQ(plat::GetSetting("MRUFiles", "0"), kept);
  EXPECT_EQ(plat::GetSetting("MRUFiles", "1", "none"), "none");
}

TEST_F(DocumentsTest, RecentEntryThatIsNotAProjectStaysWhereItIs) {
  const std::string folder = MakeTempFolder("notproject");
  const std::string a = WriteProjectLikeFile(folder + "/A.bym", -1);
  const std::string bad = WriteProjectLikeFile(folder + "/bad.bym", 0);
  frmMain& w = Open();
  w.AddRecentFile(bad);
  w.AddRecentFile(a);
  Dialogs().ExpectMessageBox(plat::vbOK, "This is not a valid Baymora File");
  w.mnuMRU_Click(1);
  EXPECT_EQ(RecentPaths(w), (std::vector<std::string>{a, bad}));
  EXPECT_TRUE(w.ProjectWindows().empty());
}

// A project file its user may not read is not called invalid: File > Open and the recent-file
// list say that it cannot be read, and why, and open nothing; the entry stays where it is.
TEST_F(DocumentsTest, AProjectFileThatCannotBeReadSaysWhy) {
  const std::string folder = MakeTempFolder("unreadable");
  const std::string a = WriteProjectLikeFile(folder + "/A.bym", -1);
  const std::string locked = WriteProjectLikeFile(folder + "/locked.bym", -1);
  const std::string told = "The project file \"" + locked + "\" cannot be read: Permission denied.";
  EXPECT_EQ(ProjectFileRefusal(locked), "");
  frmMain& w = Open();
  w.AddRecentFile(locked);
  w.AddRecentFile(a);
  WithUnreadableFile(locked, [&] {
    EXPECT_EQ(ProjectFileRefusal(locked), told);
    EXPECT_FALSE(IsProjectFile(locked));
    Dialogs().ExpectFileDialog(locked, "Open");
    Dialogs().ExpectMessageBox(plat::vbOK, told);
    w.mnuFileOpen_Click();
    Dialogs().ExpectMessageBox(plat::vbOK, told);
    w.mnuMRU_Click(1);
  });
  ASSERT_EQ(Dialogs().messageBoxes().size(), 2u);
  for (const auto& box : Dialogs().messageBoxes()) EXPECT_EQ(box.prompt, told);
  EXPECT_TRUE(w.ProjectWindows().empty());
  EXPECT_EQ(RecentPaths(w), (std::vector<std::string>{a, locked}));
  EXPECT_EQ(ProjectFileRefusal(locked), "") << "readable again";
}

// A project in a folder its user may not enter (it may list the folder, not reach what is in
// it) is not called invalid, nor gone from the recent files: it cannot be read, and the message
// says why; its entry stays.
TEST_F(DocumentsTest, AProjectInAFolderThatMayNotBeEnteredSaysWhy) {
  const std::string folder = MakeTempFolder("closed");
  const std::string project = WriteProjectLikeFile(folder + "/A.bym", -1);
  const std::string told = "The project file \"" + project + "\" cannot be read: Permission denied.";
  frmMain& w = Open();
  w.AddRecentFile(project);
  WithModeHeeded(folder, 0600, [&] {
    EXPECT_EQ(ProjectFileRefusal(project), told);
    Dialogs().ExpectFileDialog(project, "Open");
    Dialogs().ExpectMessageBox(plat::vbOK, told);
    w.mnuFileOpen_Click();
    Dialogs().ExpectMessageBox(plat::vbOK, told);
    w.mnuMRU_Click(0);
  });
  ASSERT_EQ(Dialogs().messageBoxes().size(), 2u);
  for (const auto& box : Dialogs().messageBoxes()) EXPECT_EQ(box.prompt, told);
  EXPECT_TRUE(w.ProjectWindows().empty());
  EXPECT_EQ(RecentPaths(w), std::vector<std::string>{project});
  EXPECT_EQ(ProjectFileRefusal(project), "");
}

// A project beside which a save that did not finish left a copy of its contents is opened as
// ever, after one message that names the copy: by File > Open, from the recent files and from the
// command line.
TEST_F(DocumentsTest, ACopyLeftByASaveThatDidNotFinishIsToldWhenTheProjectIsOpened) {
  const std::string folder = MakeTempFolder("left");
  const std::string project = folder + "/Hall A.bym";
  {
    frmMain& w = Open();
    NewProject(w);
    Dialogs().ExpectFileDialog(project, "Save As");
    w.mnuFileSaveAs_Click();
    w.mnuFileClose_Click();
    ASSERT_TRUE(IsProjectFile(project));
    w.close();
    main.reset();
  }
  const std::string copy = LeaveACopyOfTheOldContents(project);
  ASSERT_FALSE(copy.empty());
  // The user's own copy beside it, named by hand, is not told.
  WriteFile(folder + "/Hall A.bym.20240101.bak", ReadFile(project));
  const std::string told = "A save of \"" + project + "\" did not finish: the file may be incomplete, so check it. Its " +
                           "contents from before that save are in \"" + copy + "\". To go back to them, open that copy " +
                           "(choose \"All Files (*)\" in the Open dialog) and save it as \"" + project +
                           "\". The next save of the file that finishes removes the copy.";
  struct Case {
    const char* what;
    std::string commandLine;
    std::function<void(frmMain&)> open;
  };
  const Case cases[] = {
      {"File > Open", "",
       [&](frmMain& w) {
         Dialogs().ExpectFileDialog(project, "Open");
         Dialogs().ExpectMessageBox(plat::vbOK, told);
         w.mnuFileOpen_Click();
       }},
      {"the recent files", "",
       [&](frmMain& w) {
         w.AddRecentFile(project);
         Dialogs().ExpectMessageBox(plat::vbOK, told);
         w.mnuMRU_Click(0);
       }},
      {"the command line", project,
       [&](frmMain& w) {
         Dialogs().ExpectMessageBox(plat::vbOK, told);
         w.Form_Activate();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeedSecondRun();
    frmMain& w = Open(c.commandLine);
    Dialogs().Clear();
    c.open(w);
    ASSERT_EQ(Dialogs().messageBoxes().size(), 1u);
    EXPECT_EQ(Dialogs().messageBoxes()[0].prompt, told);
    ASSERT_EQ(w.ProjectWindows().size(), 1u);
    EXPECT_EQ(w.ProjectWindows()[0]->State().FileName, project);
    w.ProjectWindows()[0]->State().SaveChangesRequired = false;
    w.close();
    main.reset();
  }
  EXPECT_TRUE(fs::exists(copy)) << "the copy is the user's to use or remove";
}

// The message a project whose racking does not fit its area width gets, for the built-in
// defaults as entered: cross aisles of 10' on each side and one of 10' between two runs, each run
// at least one bay of 151" (a beam of 12' and two frames of 3.5"): 662" (55' 2", 16.815 m).
std::string RacksBeyondTheWall(const std::string& width, const std::string& needed) {
  return "The racking does not fit the area width of " + width +
         ": the cross aisles and one rack bay in each of its 2 runs need " + needed +
         ", so racks stand beyond the wall.\rIn Project Parameters, widen the area on the Project Information tab, or "
         "make the cross aisles fewer or narrower on the Layout Information tab, whose cross-aisle boxes hold those "
         "of the area as it is turned on screen.";
}

// A project whose racking does not fit its area width says so when it opens, in its own units:
// a file stored when the editor let such a width through, and a new project from defaults the
// editor was left without accepting. One that fits opens without a word.
TEST_F(DocumentsTest, RackingBeyondTheWallIsToldWhenTheProjectOpens) {
  const std::string folder = MakeTempFolder("fit");
  const struct {
    const char* what;
    bool metric;
    double width;
    std::string told;  // empty: nothing
    bool asDefaults = false;
  } cases[] = {
      {"a metric file", true, 12.98, RacksBeyondTheWall("12.980", "16.815")},
      {"a file in feet and inches", false, 512 * 0.0254, RacksBeyondTheWall("42' 8\"", "55' 2\"")},
      {"a file that fits, an inch to spare", false, 663 * 0.0254, ""},
      {"a file that fits exactly", false, 662 * 0.0254, ""},
      // 3.048 + 2 × 3.8354 + 3.048 = 13.7668: 1.2332 of the last cross aisle is left.
      {"a file whose racks stand in the last cross aisle", true, 15,
       "The last cross aisle is narrower than entered: in the area width of 15.000, the cross aisles and one rack bay "
       "in each of its 2 runs need 16.815, so racks stand in the last cross aisle and leave it 1.233 wide instead of "
       "3.048.\rIn Project Parameters, widen the area on the Project Information tab, or make the cross aisles fewer "
       "or narrower on the Layout Information tab, whose cross-aisle boxes hold those of the area as it is turned on "
       "screen."},
      {"new from defaults", true, 12.98, RacksBeyondTheWall("12.980", "16.815"), true},
      {"new from defaults that fit", true, 663 * 0.0254, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectRecord record;
    ApplyBuiltInDefaultFields(record);
    ApplyBuiltInDefaultParams(record);
    record.ProjectName = "Hall";
    record.DimensionFontSize = record.TitleFontSize = 8;
    record.Metric = c.metric ? -1 : 0;
    record.Params[ParamIndex::AreaWidth] = c.width;
    const std::string path = folder + "/" + c.what + ".bym";
    frmMain& w = Open();
    w.show();
    w.Form_Activate();
    Dialogs().Clear();
    if (c.asDefaults) {
      const PackedProjectRecord bytes = PackRecord(record);
      WriteFile(programFolder + "/Defaults.BYM", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      // The editor the new project opens is closed unchanged; then the message.
      Dialogs().ExpectModal([](QWidget&) { return 0; }, "frmProjectParameters");
      if (!c.told.empty()) Dialogs().ExpectMessageBox(plat::vbOK, c.told);
      w.mnuFileNew_Click();
    } else {
      WriteFile(path, PackProjectFile(record, {0}, {0}, {false}));
      if (!c.told.empty()) Dialogs().ExpectMessageBox(plat::vbOK, c.told);
      w.LoadNewProject(path);
    }
    ASSERT_EQ(w.ProjectWindows().size(), 1u);
    ASSERT_EQ(Dialogs().messageBoxes().size(), c.told.empty() ? 0u : 1u);
    if (!c.told.empty()) {
      EXPECT_EQ(Dialogs().messageBoxes()[0].prompt, c.told);
      EXPECT_EQ(Dialogs().messageBoxes()[0].style, plat::vbOKOnly | plat::vbExclamation);
    }
    w.ProjectWindows()[0]->State().SaveChangesRequired = false;
    w.close();
    main.reset();
    fs::remove(programFolder + "/Defaults.BYM");
  }
}

TEST_F(DocumentsTest, OpenDialogStartsInTheProjectFolderAndCancelEndsQuietly) {
  frmMain& w = Open();
  const std::string folder = DefaultProjectFolder();
  ASSERT_FALSE(fs::exists(folder));
  Dialogs().ExpectFileDialog(std::nullopt, "Open");
  w.mnuFileOpen_Click();
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(plat::GetSetting("Settings", "Project File Path"), folder);
  const plat::FileDialogRequest& r = Dialogs().fileDialogs().back();
  EXPECT_EQ(r.initDir, folder);
  EXPECT_EQ(r.filter, "Baymora Files (*.bym)|*.bym|All Files (*.*)|*.*");
  EXPECT_EQ(r.fileName, "");
  EXPECT_TRUE(w.ProjectWindows().empty());

  const std::string bad = WriteProjectLikeFile(folder + "/bad.bym", 0);
  Dialogs().ExpectFileDialog(bad, "Open");
  Dialogs().ExpectMessageBox(plat::vbOK, "This is not a valid Baymora File");
  w.mnuFileOpen_Click();
  EXPECT_EQ(w.RecentFileCount, -1);
}

// A user's project file named "X.BYM" is kept as typed, listed by the Open dialog's project entry
// beside "z.bym" (and no other file), and opens. The Open dialog on the screen (Qt's, set up as
// File > Open asks) also shows the entry that the message about a copy of an unfinished save
// tells the user to choose.
TEST_F(DocumentsTest, TheOpenDialogListsAndOpensProjectFilesOfEitherCase) {
  frmMain& w = Open();
  const std::string folder = MakeTempFolder("projects");
  plat::SaveSetting("Settings", "Project File Path", folder);
  NewProject(w);
  Dialogs().ExpectFileDialog(folder + "/X.BYM", "Save As");
  w.mnuFileSaveAs_Click();
  w.mnuFileClose_Click();
  Dialogs().ExpectFileDialog(folder + "/X.BYM", "Open");
  w.mnuFileOpen_Click();
  ASSERT_EQ(w.ProjectWindows().size(), 1u);
  EXPECT_EQ(w.ProjectWindows()[0]->State().FileName, folder + "/X.BYM");
  WriteFile(folder + "/z.bym", "");
  WriteFile(folder + "/notes.txt", "");
  EXPECT_EQ(Dialogs().pending(), 0u);

  QFileDialog dialog;
  plat::SetUpFileDialog(dialog, Dialogs().fileDialogs().back());
  std::vector<std::string> entries;
  if (const auto* types = dialog.findChild<QComboBox*>("fileTypeCombo"))
    for (int k = 0; k < types->count(); ++k) entries.push_back(types->itemText(k).toStdString());
  const std::string told = LeftBackupsMessage(folder + "/X.BYM", {{folder + "/X.BYM.~bym0123456789ab.bak", true}});
  const size_t named = told.find("choose \"") + 8;
  const std::string choice = told.substr(named, told.find('"', named) - named);
  EXPECT_NE(std::find(entries.begin(), entries.end(), choice), entries.end()) << choice;
  EXPECT_EQ(entries.front(), "Baymora Files (*.bym)");
  dialog.selectNameFilter(QString::fromStdString(entries.front()));
  dialog.show();
  const auto listed = [&] {
    QStringList names;
    const auto* list = dialog.findChild<QListView*>("listView");
    for (int r = 0; list && r < list->model()->rowCount(list->rootIndex()); ++r)
      names << list->model()->index(r, 0, list->rootIndex()).data().toString();
    names.sort();
    return names.join(", ").toStdString();
  };
  QTest::qWaitFor([&] { return !listed().empty(); }, kProgramWaitMs);
  EXPECT_EQ(listed(), "X.BYM, z.bym");
  w.ProjectWindows()[0]->State().SaveChangesRequired = false;
}

TEST_F(DocumentsTest, StatusBarOfTheDefaultProjectInBothUnitSystems) {
  frmMain& w = Open();
  w.Form_Activate();
  w.SetStatusPanel(6, "Another project's truck");
  NewProject(w);
  // A new project is drawn when the main window is active again after the parameters editor.
  frmProject* window = w.ProjectWindows()[0];
  EXPECT_EQ(window->State().RecalculateRequired, kResultsCurrent);
  auto texts = [&] {
    std::vector<std::string> panels;
    for (QLabel* p : w.Panels) panels.push_back(p->text().toStdString());
    return panels;
  };
  // The built-in defaults: 1968 positions less 40 lost to columns, 12 rows, 4 levels, 1.8289 m
  // of depth and 0.4064 m (16 inches) of width unused, no equipment type: the last panel keeps
  // the type of the project shown before.
  EXPECT_EQ(texts(), (std::vector<std::string>{"Usable Positions 1,928", "Rack Rows 12", "Loads High 4",
                                                "Unused Depth 6'", "Unused Width 1' 4\"", "Another project's truck"}));
  // The same project shown in metres (as the parameters editor's unit choice leaves it).
  ProjectRecords[1].Metric = -1;
  ActiveMetric = false;
  w.Form_Activate();
  EXPECT_EQ(texts(), (std::vector<std::string>{"Usable Positions 1,928", "Rack Rows 12", "Loads High 4",
                                                "Unused Depth 1.829", "Unused Width 0.406",
                                                "Another project's truck"}));
  // A second project in feet and inches, then back to the first: each in its own units.
  ProjectRecords[1].Metric = -1;
  NewProject(w);
  EXPECT_EQ(texts()[3], "Unused Depth 6'");
  window->State().SaveChangesRequired = false;
  w.ProjectWindows()[1]->State().SaveChangesRequired = false;
  w.mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
  EXPECT_TRUE(ActiveMetric);
  EXPECT_EQ(texts()[3], "Unused Depth 1.829");
}

}  // namespace
}  // namespace bym::test

namespace bym::test {
namespace {

TEST_F(DocumentsTest, NewSaveAsCloseAndReopenFromTheRecentList) {
  frmMain& w = Open();
  w.Form_Activate();
  NewProject(w);
  frmProject* window = w.ProjectWindows()[0];
  window->State().AisleWidths = {0, 3.5f, -1};
  const std::string folder = MakeTempFolder("saved");
  const std::string file = folder + "/Hall A.bym";

  Dialogs().ExpectFileDialog(file, "Save As");
  w.mnuFileSaveAs_Click();
  EXPECT_EQ(Dialogs().fileDialogs().back().fileName, "");  // a new project proposes no name
  EXPECT_EQ(Dialogs().fileDialogs().back().defaultExt, "");
  EXPECT_EQ(window->Caption(), file);
  EXPECT_FALSE(window->State().SaveChangesRequired);
  EXPECT_EQ(ProjectRecords[1].SaveCount, 1);
  ASSERT_TRUE(IsProjectFile(file));
  ASSERT_EQ(w.RecentFileCount, 0);
  EXPECT_EQ(w.mnuMRU[0]->text().toStdString(), "Hall A.bym");

  w.mnuFileClose_Click();  // saved: no question
  EXPECT_TRUE(w.ProjectWindows().empty());
  EXPECT_EQ(ProjectRecords[1].InUse, 0);

  w.mnuMRU[0]->trigger();
  ASSERT_EQ(w.ProjectWindows().size(), 1u);
  frmProject* reopened = w.ProjectWindows()[0];
  EXPECT_EQ(reopened->State().MDINumber, 2);
  EXPECT_EQ(reopened->Caption(), file);
  EXPECT_EQ(reopened->State().FileName, file);
  EXPECT_FALSE(reopened->State().SaveChangesRequired);
  EXPECT_EQ(ProjectRecords[2].InUse, -1);
  EXPECT_EQ(ProjectRecords[2].SaveCount, 1);
  EXPECT_EQ(plat::RTrim(ProjectRecords[2].ProjectName), "Project 1");
  ASSERT_GE(reopened->State().AisleWidths.size(), 2u);
  EXPECT_EQ(reopened->State().AisleWidths[1], 3.5f);
  EXPECT_EQ(reopened->State().RecalculateRequired, kResultsCurrent);
  EXPECT_EQ(reopened->State().CurrentView, 1);

  // The same file again, by the list or by name, is refused.
  Dialogs().ExpectMessageBox(plat::vbOK, "This project file is already open.");
  w.mnuMRU_Click(0);
  EXPECT_EQ(w.ProjectWindows().size(), 1u);

  // Save keeps the name; the count goes up.
  w.mnuFileSave_Click();
  EXPECT_EQ(ProjectRecords[2].SaveCount, 2);
  EXPECT_EQ(w.RecentFileCount, 0);
}

TEST_F(DocumentsTest, SaveOfANewProjectAddsTheDefaultExtension) {
  frmMain& w = Open();
  w.Form_Activate();
  NewProject(w);
  const std::string folder = MakeTempFolder("typed");
  Dialogs().ExpectFileDialog(folder + "/Warehouse", "Save");
  w.mnuFileSave_Click();
  frmProject* window = w.ProjectWindows()[0];
  EXPECT_EQ(window->State().FileName, folder + "/Warehouse.bym");
  EXPECT_TRUE(IsProjectFile(folder + "/Warehouse.bym"));
  EXPECT_EQ(w.mnuMRU[0]->data().toString().toStdString(), folder + "/Warehouse.bym");
}

TEST_F(DocumentsTest, AFailedSaveKeepsTheProjectUnsavedAndOpen) {
  frmMain& w = Open();
  w.Form_Activate();
  NewProject(w);
  const std::string missingFolder = ScratchFolder() + "/no/such/folder/x.bym";
  // Yes to the question, a name in a folder that does not exist: the save fails, and the
  // window stays open with its changes.
  Dialogs().ExpectMessageBox(plat::vbYes, "Do you want to save the changes");
  Dialogs().ExpectFileDialog(missingFolder, "Save");
  Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error");
  Dialogs().ExpectMessageBox(plat::vbOK, "The project could not be saved as \"" + missingFolder + "\": Path not found.");
  w.mnuFileClose_Click();
  ASSERT_EQ(w.ProjectWindows().size(), 1u);
  EXPECT_TRUE(w.ProjectWindows()[0]->State().SaveChangesRequired);
  EXPECT_EQ(w.ProjectWindows()[0]->State().FileName, "");
  EXPECT_EQ(ProjectRecords[1].InUse, -1);
  EXPECT_EQ(w.RecentFileCount, -1);
}

}  // namespace
}  // namespace bym::test

namespace bym::test {
namespace {

TEST_F(DocumentsTest, LaterActivationsRedrawTheActiveProjectWhileItsSlotIsInUse) {
  frmMain& w = Open();
  w.Form_Activate();
  NewProject(w);
  frmProject* window = w.ProjectWindows()[0];
  window->State().RecalculateRequired = kRecalculate;
  w.Form_Activate();
  EXPECT_EQ(window->State().RecalculateRequired, kResultsCurrent);
  ProjectRecords[1].InUse = 0;
  window->State().RecalculateRequired = kRecalculate;
  w.Form_Activate();
  EXPECT_EQ(window->State().RecalculateRequired, kRecalculate);
  ProjectRecords[1].InUse = -1;
  window->State().SaveChangesRequired = false;
}

}  // namespace
}  // namespace bym::test
