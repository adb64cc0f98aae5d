#include "core/errorlog.h"
#include "platform/runtime/commands.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "core/programend.h"
#include "core/toolsbinding.h"
#include "platform/runtime/datetime.h"
#include "platform/dialogs.h"
#include "platform/runtime/mail.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/settings.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text after the last CR LF";
  return lines;
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

TEST(ErrorLogEntry, TenLinesEachEndingWithCrLf) {
  struct Case {
    int32_t number;
    const char* line5;
  };
  const Case cases[] = {
      {50290, "Error Number  50290"},  // above the 16-bit range, in full
      {-2147221504, "Error Number -2147221504"},
      {0, "Error Number  0"},
      {91, "Error Number  91"},
  };
  for (const Case& c : cases) {
    ErrorLogFacts f;
    f.location = "frmProject - LoadFile";
    f.computerName = "WAREHOUSE-PC";
    f.ipAddress = "10.0.0.7";
    f.number = c.number;
    f.description = "Object variable or With block variable not set";
    f.source = "Baymora";
    f.when = plat::DateSerial(2024, 3, 5) + plat::TimeSerial(14, 7, 9);
    f.programName = "Baymora";
    f.version = "1.2.15";
    const std::vector<std::string> lines = SplitCrLf(ErrorLogEntry(f));
    const std::vector<std::string> expected = {
        "",
        "Error In Subroutine = frmProject - LoadFile",
        "Computer Name WAREHOUSE-PC",
        "IP Address 10.0.0.7",
        c.line5,
        "Description  Object variable or With block variable not set",
        "Source       Baymora",
        "Tuesday, March, 05, 2024 14:07:09",
        "Baymora  Version 1.2.15",
        "----------------------------------------",
    };
    EXPECT_EQ(lines, expected);
  }
}

// The date line's day and month names are those of the user's language for dates.
TEST(ErrorLogEntry, TheDateLineInTheLanguageOfTheUsersDates) {
  struct Case {
    const char* locale;
    const char* line8;
  };
  const Case cases[] = {
      {"C", "Tuesday, March, 05, 2024 14:07:09"},
      {"en_US.UTF-8", "Tuesday, March, 05, 2024 14:07:09"},
      {"de_DE.UTF-8", "Dienstag, M\u00E4rz, 05, 2024 14:07:09"},
      {"fr_FR.UTF-8", "mardi, mars, 05, 2024 14:07:09"},
      {"tr_TR.UTF-8", "Sal\u0131, Mart, 05, 2024 14:07:09"},
  };
  ErrorLogFacts f;
  f.when = plat::DateSerial(2024, 3, 5) + plat::TimeSerial(14, 7, 9);
  for (const Case& c : cases) {
    plat::SetDateLanguageOverride(c.locale);
    const std::vector<std::string> lines = SplitCrLf(ErrorLogEntry(f));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[7], c.line8) << c.locale;
  }
  plat::SetDateLanguageOverride("");
}

class ErrorLogTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The tools library comes from beside the real program; once loaded it stays, while the
    // error log goes to the test's own program folder.
    toolslib::Function("GETCOMPUTERNAMEAPI");
    folder = test::MakeTempFolder("program");
    plat::SetProgramFolderOverride(folder);
    plat::SetMailBackend(&mail);
    plat::SetNowOverride(plat::DateSerial(2024, 3, 5) + plat::TimeSerial(14, 7, 9));
    logPath = folder + "/BYM_ERROR_LOG.TXT";
    backupPath = folder + "/BYM_ERROR_LOG.Bak";
  }
  void TearDown() override {
    plat::SetProgramFolderOverride({});
    plat::SetMailBackend(nullptr);
    plat::SetNowOverride(-1);
  }

  std::string folder, logPath, backupPath;
  plat::ScriptedMail mail;
};

TEST_F(ErrorLogTest, CollectsTheFactsFromTheToolsLibraryAndTheProgram) {
  ErrorSource = "frmMain - mnuFileOpen_Click";
  const ErrorLogFacts f = CollectErrorLogFacts(plat::RuntimeError(53, "File not found", "Baymora"));
  EXPECT_EQ(f.location, "frmMain - mnuFileOpen_Click");
  EXPECT_EQ(f.computerName, GETCOMPUTERNAMEAPI());
  EXPECT_EQ(f.ipAddress, GETLOCALIPADDRESS());
  EXPECT_EQ(f.number, 53);
  EXPECT_EQ(f.description, "File not found");
  EXPECT_EQ(f.source, "Baymora");
  EXPECT_EQ(f.programName, plat::ProgramName());
  EXPECT_EQ(f.version, GetVersionString());
}

TEST_F(ErrorLogTest, EntriesAreAppended) {
  ErrorLogFacts f;
  f.location = "DrawText";
  f.description = "Überlauf";  // kept in the files' code page
  EXPECT_EQ(AppendErrorLog(f).path, logPath);
  f.location = "DrawTitleBlock";
  const ErrorLogWritten second = AppendErrorLog(f);
  EXPECT_EQ(second.path, logPath);
  EXPECT_EQ(second.failure, "");
  const std::string log = test::ReadFile(logPath);
  const std::vector<std::string> lines = SplitCrLf(log);
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "Error In Subroutine = DrawText");
  EXPECT_EQ(lines[5], "Description  \xDC" "berlauf");
  EXPECT_EQ(lines[10], "");
  EXPECT_EQ(lines[11], "Error In Subroutine = DrawTitleBlock");
}

// In the log's code page the German names are as they are; a Turkish one keeps its letters
// without the marks the code page lacks (the dotless i of "Salı" is an i).
TEST_F(ErrorLogTest, TheDateLineKeepsItsLettersInTheLogsCodePage) {
  ErrorLogFacts f;
  f.when = plat::Now();
  for (const auto& [locale, line8] : {std::pair{"de_DE", "Dienstag, M\xE4rz, 05, 2024 14:07:09"},
                                      std::pair{"tr_TR", "Sali, Mart, 05, 2024 14:07:09"}}) {
    plat::SetDateLanguageOverride(locale);
    std::filesystem::remove(logPath);
    EXPECT_EQ(AppendErrorLog(f).path, logPath);
    const std::vector<std::string> lines = SplitCrLf(test::ReadFile(logPath));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[7], line8) << locale;
  }
  plat::SetDateLanguageOverride("");
}

TEST_F(ErrorLogTest, AProgramFolderThatCannotBeWrittenSendsTheLogToTheUserDataFolder) {
  // A file where the folder should be cannot be written into, whoever runs the test.
  const std::string notAFolder = folder + "/not-a-folder";
  test::WriteFile(notAFolder, "");
  plat::SetProgramFolderOverride(notAFolder);
  const ErrorLogWritten log = AppendErrorLog(ErrorLogFacts{});
  const std::string& path = log.path;
  EXPECT_EQ(log.failure, "");
  EXPECT_EQ(path, plat::UserDataFolder() + "/BYM_ERROR_LOG.TXT");
  EXPECT_EQ(SplitCrLf(test::ReadFile(path)).size(), 10u);
}

// The log beside the program is written only into a regular file of its own: a link there (to
// a file it would change, or to nowhere) and a pipe are passed over for the user data folder.
TEST_F(ErrorLogTest, ALinkOrAPipeInPlaceOfTheLogIsNotWrittenThrough) {
  namespace fs = std::filesystem;
  const std::string victim = folder + "/victim.txt";
  for (const std::string kind : {"link to a file", "dangling link", "pipe"}) {
    fs::remove(logPath);
    fs::remove(victim);
    if (kind == "link to a file") test::WriteFile(victim, "theirs");
    if (kind == "pipe") ASSERT_EQ(::mkfifo(logPath.c_str(), 0600), 0);
    else fs::create_symlink(victim, logPath);
    const std::string path = AppendErrorLog(ErrorLogFacts{}).path;
    EXPECT_EQ(path, plat::UserDataFolder() + "/BYM_ERROR_LOG.TXT") << kind;
    if (kind == "link to a file") EXPECT_EQ(test::ReadFile(victim), "theirs");
    else EXPECT_FALSE(fs::exists(victim)) << kind;
  }
}

TEST_F(ErrorLogTest, MailSendAttachesOnlyAnExistingFile) {
  struct Case {
    std::string attachment;
    std::string attached;
  };
  const std::string file = folder + "/report.txt";
  test::WriteFile(file, "x");
  const Case cases[] = {{file, file}, {"", ""}, {folder + "/missing.txt", ""}, {folder, ""}};
  for (const Case& c : cases) {
    EXPECT_TRUE(MailSend("a@b.example", "Subject", "Body", c.attachment));
    EXPECT_EQ(mail.messages().back().attachmentPath, c.attached) << c.attachment;
  }
  EXPECT_EQ(mail.messages().back().to, "a@b.example");
  EXPECT_EQ(mail.messages().back().subject, "Subject");
  EXPECT_EQ(mail.messages().back().body, "Body");
}

TEST_F(ErrorLogTest, AFailedMailIsReported) {
  mail.failWith = "No mail program is set up for this user.";
  test::Dialogs().ExpectMessageBox(plat::vbOK, "MailSend Error No mail program is set up for this user.");
  EXPECT_FALSE(MailSend("a@b.example", "s", "b", ""));
  const plat::MessageBoxCall& box = test::Dialogs().messageBoxes().back();
  EXPECT_EQ(box.prompt, "MailSend Error No mail program is set up for this user.");
  EXPECT_EQ(box.style, plat::vbOKOnly);
  EXPECT_EQ(box.title, plat::kAppTitle);
}

TEST_F(ErrorLogTest, EmailErrorLogSendsACopyToSupport) {
  test::WriteFile(logPath, "\r\nError In Subroutine = DrawText\r\n");
  EXPECT_TRUE(EmailErrorLog(logPath));
  ASSERT_EQ(mail.messages().size(), 1u);
  const plat::MailMessage& m = mail.messages()[0];
  EXPECT_EQ(m.to, "support@baymora.example");
  EXPECT_EQ(m.subject, "Baymora Error Log");
  EXPECT_EQ(m.body, "Please review the attached error log.");
  // The mail program may read it later, when the log has become the backup: a copy of its own.
  EXPECT_NE(m.attachmentPath, logPath);
  EXPECT_EQ(std::filesystem::path(m.attachmentPath).filename(), "BYM_ERROR_LOG.TXT");
  EXPECT_EQ(test::ReadFile(m.attachmentPath), test::ReadFile(logPath));

  plat::SaveSetting("Settings", "Support Mail Address", "help@example.org");
  EXPECT_TRUE(EmailErrorLog(logPath));
  EXPECT_EQ(mail.messages()[1].to, "help@example.org");
}

// The copy handed to the mail program stays for it, and goes at a later start once it is old;
// a copy no mail program got goes at once. Nothing else in the private folder is touched: not
// even a folder of the user's named as the program names its own ("mail-" and six characters).
TEST_F(ErrorLogTest, MailCopiesAreRemovedOnceTheMailProgramIsDoneWithThem) {
  namespace fs = std::filesystem;
  test::WriteFile(logPath, "\r\nError In Subroutine = DrawText\r\n");
  const std::string temp = plat::UserTempFolder();
  test::WriteFile(temp + "/mail-notes.txt", "not a copy");
  fs::create_directory(temp + "/mail-other");  // not of MakeMailCopy's naming
  fs::last_write_time(temp + "/mail-other", fs::file_time_type::clock::now() - std::chrono::hours(5));
  fs::create_directory(temp + "/mail-a1B2c3");
  test::WriteFile(temp + "/mail-a1B2c3/BYM_ERROR_LOG.TXT", "the user's own");
  fs::last_write_time(temp + "/mail-a1B2c3", fs::file_time_type::clock::now() - std::chrono::hours(5));

  ASSERT_TRUE(EmailErrorLog(logPath));
  const fs::path handedOver = fs::path(mail.messages().back().attachmentPath).parent_path();
  EXPECT_TRUE(fs::exists(handedOver / "BYM_ERROR_LOG.TXT"));
  plat::RemoveMailCopies(plat::kMailCopyLifetime);
  EXPECT_TRUE(fs::exists(handedOver / "BYM_ERROR_LOG.TXT")) << "removed while the mail program may still read it";

  fs::last_write_time(handedOver, fs::file_time_type::clock::now() - plat::kMailCopyLifetime - std::chrono::minutes(1));
  plat::RemoveMailCopies(plat::kMailCopyLifetime);
  EXPECT_FALSE(fs::exists(handedOver));
  EXPECT_TRUE(fs::exists(temp + "/mail-notes.txt"));
  EXPECT_TRUE(fs::exists(temp + "/mail-other"));
  EXPECT_EQ(test::ReadFile(temp + "/mail-a1B2c3/BYM_ERROR_LOG.TXT"), "the user's own");
  EXPECT_TRUE(fs::exists(logPath));

  mail.failWith = "No mail program is set up for this user.";
  test::Dialogs().ExpectMessageBox(plat::vbOK, "MailSend Error No mail program is set up for this user.");
  EXPECT_FALSE(EmailErrorLog(logPath));
  const fs::path refused = fs::path(mail.messages().back().attachmentPath).parent_path();
  EXPECT_NE(refused, handedOver);
  EXPECT_FALSE(fs::exists(refused));
  EXPECT_TRUE(fs::exists(logPath));
}

// ---- the end of the program -----------------------------------------------------------------
// These run LogErrorAndExit in a child process; the child answers its boxes from the script and
// dies at once on any box it did not expect, so a wrong prompt fails the test too.

class LogErrorAndExitDeathTest : public ErrorLogTest {
protected:
  void Script(std::initializer_list<std::pair<int, std::string>> boxes) {
    test::Dialogs().Clear();
    test::Dialogs().onUnexpected = nullptr;
    for (const auto& [answer, prompt] : boxes) test::Dialogs().ExpectMessageBox(answer, prompt);
  }
  std::string Prompt(const std::string& description, const std::string& path) {
    return "An error was encountered in the program\rThe error was " + description +
           "\r\rA log of this error was added to the error log file for this program\rIn the file " + path +
           "\rDo you want to email this error log to support@baymora.example";
  }
  void Die(const plat::RuntimeError& error, std::initializer_list<std::pair<int, std::string>> boxes) {
    Script(boxes);
    ErrorSource = "frmProject - LoadFile";
    LogErrorAndExit(error);
  }
};

TEST_F(LogErrorAndExitDeathTest, NoKeepsTheLogAndEndsTheProgram) {
  const plat::RuntimeError error(50290, "Method failed", "Baymora");
  EXPECT_EXIT(Die(error, {{plat::vbNo, Prompt("Method failed", logPath)}}), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(Die(error, {{plat::vbNo, Prompt("Method failed", logPath)}}), ::testing::ExitedWithCode(1), "");
  const std::vector<std::string> lines = SplitCrLf(test::ReadFile(logPath));
  ASSERT_EQ(lines.size(), 20u);  // one entry per run, each starting with its empty line
  EXPECT_EQ(lines[1], "Error In Subroutine = frmProject - LoadFile");
  EXPECT_EQ(lines[4], "Error Number  50290");
  EXPECT_EQ(lines[5], "Description  Method failed");
  EXPECT_EQ(lines[7], "Tuesday, March, 05, 2024 14:07:09");
  EXPECT_EQ(lines[10], "");
  EXPECT_FALSE(Exists(backupPath));
}

TEST_F(LogErrorAndExitDeathTest, YesWithTheMailHandedOverMakesTheLogTheBackup) {
  test::WriteFile(backupPath, "an older backup");
  test::WriteFile(logPath, "\r\nan earlier entry\r\n");
  EXPECT_EXIT(Die(plat::RuntimeError(6, "Overflow"), {{plat::vbYes, Prompt("Overflow", logPath)}}),
              ::testing::ExitedWithCode(1), "");
  EXPECT_FALSE(Exists(logPath));
  const std::string backup = test::ReadFile(backupPath);
  EXPECT_EQ(backup.rfind("\r\nan earlier entry\r\n\r\nError In Subroutine = frmProject - LoadFile\r\n", 0), 0u);
}

TEST_F(LogErrorAndExitDeathTest, YesWithAFailedMailKeepsEveryEntry) {
  test::WriteFile(backupPath, "an older backup");
  test::WriteFile(logPath, "\r\nan earlier entry\r\n");
  mail.failWith = "The mail program could not take the message.";
  EXPECT_EXIT(Die(plat::RuntimeError(6, "Overflow"),
                  {{plat::vbYes, Prompt("Overflow", logPath)},
                   {plat::vbOK, "MailSend Error The mail program could not take the message."}}),
              ::testing::ExitedWithCode(1), "");
  const std::vector<std::string> lines = SplitCrLf(test::ReadFile(logPath));
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[1], "an earlier entry");
  EXPECT_EQ(lines[3], "Error In Subroutine = frmProject - LoadFile");
  EXPECT_EQ(test::ReadFile(backupPath), "an older backup");
}

TEST_F(LogErrorAndExitDeathTest, TheMessageNamesTheLogInTheUserDataFolder) {
  const std::string notAFolder = folder + "/not-a-folder";
  test::WriteFile(notAFolder, "");
  plat::SetProgramFolderOverride(notAFolder);
  const std::string inUserData = plat::UserDataFolder() + "/BYM_ERROR_LOG.TXT";
  EXPECT_EXIT(Die(plat::RuntimeError(75, "Path/File access error"),
                  {{plat::vbYes, Prompt("Path/File access error", inUserData)}}),
              ::testing::ExitedWithCode(1), "");
  EXPECT_TRUE(Exists(plat::UserDataFolder() + "/BYM_ERROR_LOG.Bak"));
}

// A log that could not be written beside the program nor in the user's data folder is said so,
// with why, in a box with OK alone: there is no log to mail, so no mail is offered.
TEST_F(LogErrorAndExitDeathTest, ALogThatCouldNotBeWrittenIsSaidSoAndNoMailIsOffered) {
  const std::string inUserData = plat::UserDataFolder() + "/BYM_ERROR_LOG.TXT";
  struct Case {
    const char* what;
    std::function<void(const std::function<void()>&)> around;
    const char* why;
  };
  const Case cases[] = {
      {"read-only folders",
       [&](const std::function<void()>& body) {
         test::WithReadOnlyFolder(folder, [&] { test::WithReadOnlyFolder(plat::UserDataFolder(), body); });
       },
       "Permission denied"},
      {"a full disk", [](const std::function<void()>& body) { test::WithFileSizeLimit(0, body); }, "Disk full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string prompt = "An error was encountered in the program\rThe error was Overflow\r\r"
                               "This error could not be added to the error log file for this program: " +
                               std::string(c.why) + "\rIn the file " + inUserData;
    EXPECT_EXIT(c.around([&] { Die(plat::RuntimeError(6, "Overflow"), {{plat::vbOK, prompt}}); }),
                ::testing::ExitedWithCode(1), "");
    EXPECT_FALSE(Exists(logPath) && !test::ReadFile(logPath).empty());
  }
}

TEST_F(LogErrorAndExitDeathTest, AbortInTheStandardHandlerLogsTheStepsError) {
  auto run = [&] {
    Script({{plat::vbRetry, "Trapped Error  11 Division by zero"},
            {plat::vbAbort, "Trapped Error  11 Division by zero"},
            {plat::vbNo, Prompt("Division by zero", logPath)}});
    StandardHandler handler("frmProject - Recalculate");
    handler.Step([] { plat::Raise(plat::errDivisionByZero); });
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "");
  const std::vector<std::string> lines = SplitCrLf(test::ReadFile(logPath));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], "Error In Subroutine = frmProject - Recalculate");
  EXPECT_EQ(lines[4], "Error Number  11");
  EXPECT_EQ(lines[5], "Description  Division by zero");
  EXPECT_EQ(lines[6], "Source       Baymora");
}

// With an orderly end registered (the main window's File > Exit), it comes after the mail offer,
// with ProgramEnding set; Cancel there (false) keeps the program, and the user has given the
// command up: the failed step is passed over, and so is every later step of the command, of this
// procedure or another it runs, until the handling of its event is over. Ignore keeps its
// meaning: the next step runs (IgnoreSkipsTheStepAndGoesOn).
TEST_F(LogErrorAndExitDeathTest, TheOrderlyEndComesAfterTheOfferAndCancelGivesTheCommandUp) {
  std::vector<std::string> happened;
  SetOrderlyEnd([&] {
    happened.push_back(ProgramEnding() ? "end, ending" : "end");
    return false;
  });
  test::Dialogs().ExpectMessageBox(plat::vbAbort, "Trapped Error  11 Division by zero");
  test::Dialogs().ExpectMessageBox(plat::vbNo, Prompt("Division by zero", logPath));
  {
    const plat::EventHandling click;
    StandardHandler handler("frmProject - Recalculate");
    EXPECT_FALSE(handler.Step([] { plat::Raise(plat::errDivisionByZero); }));
    EXPECT_TRUE(CommandGivenUp());
    EXPECT_FALSE(handler.Step([&] { happened.push_back("next step"); }));
    StandardHandler save("frmMain - mnuFileSave_Click");
    EXPECT_FALSE(save.Step([&] { happened.push_back("another procedure's step"); }));
    EXPECT_FALSE(save.Condition([] { return true; }));
    EXPECT_EQ(StepValue<int>(save, [] { return 1; }, 0), 0);
  }
  EXPECT_FALSE(CommandGivenUp());
  StandardHandler next("frmMain - mnuFileOpen_Click");
  EXPECT_TRUE(next.Step([&] { happened.push_back("the next command"); }));
  EXPECT_EQ(happened, (std::vector<std::string>{"end, ending", "the next command"}));
  EXPECT_FALSE(ProgramEnding());
  EXPECT_EQ(SplitCrLf(test::ReadFile(logPath)).size(), 10u);

  // An end that goes through ends the program there.
  SetOrderlyEnd([] { return true; });
  EXPECT_EXIT(Die(plat::RuntimeError(6, "Overflow"), {{plat::vbNo, Prompt("Overflow", logPath)}}),
              ::testing::ExitedWithCode(1), "");
  SetOrderlyEnd(nullptr);
}

// While the end runs, an Abort at an error in one of its steps (the save of a project answered
// Yes) is logged and passes that step over: no second mail offer, no second end, no end at once;
// the end's later errors (a drawing that keeps failing) pass over without their boxes, logged,
// until the end is over. A request to end meanwhile is that same end. An end that fails itself keeps the
// program, as one that stopped does: what it had not asked about is not dropped.
TEST_F(LogErrorAndExitDeathTest, AnAbortWhileTheEndRunsIsLoggedAndPassedOver) {
  // In a child process, which tells what it saw: an end at once there would end the tests.
  const auto run = [&] {
    std::string happened;
    SetOrderlyEnd([&] {
      StandardHandler save("frmMain - mnuFileSave_Click");
      happened += save.Step([] { plat::Raise(plat::errPermissionDenied); }) ? "saved" : "not saved";
      happened += RunProgramEnd() ? ", a second end" : ", the same end";
      StandardHandler draw("DrawText");
      happened += draw.Step([] { plat::Raise(plat::errOverflow); }) ? ", drawn" : ", not drawn";
      return false;
    });
    Script({{plat::vbAbort, "Trapped Error  11 Division by zero"},
            {plat::vbNo, Prompt("Division by zero", logPath)},
            {plat::vbAbort, "Trapped Error  70 Permission denied"}});
    StandardHandler handler("frmProject - Recalculate");
    happened += handler.Step([] { plat::Raise(plat::errDivisionByZero); }) ? ", went on" : ", passed over";
    std::fprintf(stderr, "happened: %s;\n", happened.c_str());
    // Over: the next error has its box again.
    std::_Exit(ProgramEnding() || PassingErrorsOver() ? 2 : 0);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "happened: not saved, the same end, not drawn, passed over;");
  const std::vector<std::string> lines = SplitCrLf(test::ReadFile(logPath));
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[1], "Error In Subroutine = frmProject - Recalculate");
  EXPECT_EQ(lines[11], "Error In Subroutine = frmMain - mnuFileSave_Click");
  EXPECT_EQ(lines[21], "Error In Subroutine = DrawText") << "passed over without its box, but logged";

  SetOrderlyEnd([]() -> bool { throw plat::RuntimeError(plat::errOutOfMemory, "Out of memory"); });
  EXPECT_FALSE(RunProgramEnd());
  SetOrderlyEnd(nullptr);
  EXPECT_TRUE(RunProgramEnd()) << "no main window: nothing to ask";
}

}  // namespace
}  // namespace bym
