/*
 * Checks the process, mail and window-handle helpers by their outcomes. RunProgram reports whether
 * a program started, whether it finished within the wait, its exit code and an error text;
 * StartDetached starts one without waiting; FindProgram looks a name up; TimeSinceProcessStart is
 * compared with a clock read while static objects are initialised. The mail tests check the
 * argument list built for xdg-email, which addresses may pass, and a scripted backend installed
 * with SetMailBackend that records every message and can be told to fail. The window tests check
 * that a handle names a widget only while that widget exists.
 */
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/runtime/mail.h"
#include "platform/runtime/process.h"
#include "platform/windowhandle.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

using std::chrono::milliseconds;

TEST(Processes, RunReportsStartAndExit) {
  struct Case {
    std::vector<std::string> arguments;
    bool started;
    int exitCode;
  };
  // A file that exists but is not a program, so starting it must fail just as a missing path does.
  const std::string text = bym::test::MakeTempFolder("proc") + "/notes.txt";
  bym::test::WriteFile(text, "not a program");
  const Case cases[] = {
      {{"/bin/true"}, true, 0},
      {{"/bin/false"}, true, 1},
      {{"/bin/sh", "-c", "exit 3"}, true, 3},
      {{"/no/such/program"}, false, -1},
      {{text}, false, -1},
      {{"true"}, false, -1},  // a path, never a search of PATH
      {{}, false, -1},
  };
  // A bare name such as "true" must not start even though /bin/true exists, and an empty argument
  // list must fail rather than start anything; each failure is expected to give exit code -1 and a
  // non-empty error.
  for (const Case& c : cases) {
    const ProcessRun run = RunProgram(c.arguments, milliseconds(60000));
    EXPECT_EQ(run.started, c.started) << (c.arguments.empty() ? "(none)" : c.arguments[0]);
    // finished is expected to equal started in every case, because each program that starts here
    // ends well inside the 60-second wait.
    EXPECT_EQ(run.finished, c.started);
    EXPECT_EQ(run.exitCode, c.exitCode);
    if (!c.started) {
      EXPECT_FALSE(run.error.empty());
    }
  }
}

TEST(Processes, ArgumentsReachTheProgramUntouched) {
  const std::string folder = bym::test::MakeTempFolder("args");
  // The argument holds spaces, a semicolon, command substitutions and quotes; if any shell took it
  // as a command line, the touch would create the pwned file.
  const std::string tricky = "a b; touch " + folder + "/pwned $(id) `id` \"q\"";
  // With sh -c the word after the script becomes $0, so "sh" fills that slot and the two copies
  // land in $1 and $2; exit code 0 means both arrived byte for byte equal.
  const ProcessRun run = RunProgram({"/bin/sh", "-c", "[ \"$1\" = \"$2\" ]", "sh", tricky, tricky}, milliseconds(60000));
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(folder + "/pwned"));
}

TEST(Processes, AProgramOutlivingTheWaitKeepsRunning) {
  // Its output goes elsewhere, so nothing waits for it to close ours.
  const ProcessRun run =
      RunProgram({"/bin/sh", "-c", "exec sleep 5 >/dev/null 2>&1 </dev/null"}, milliseconds(0));
  // A wait of 0 ms still reports the program as started, but not finished, while sleep runs on.
  EXPECT_TRUE(run.started);
  EXPECT_FALSE(run.finished);
  std::string error;
  // The error text is filled only on failure, as the missing program shows.
  EXPECT_TRUE(StartDetached({"/bin/true"}, &error));
  EXPECT_FALSE(StartDetached({"/no/such/program"}, &error));
  EXPECT_FALSE(error.empty());
}

// Whatever becomes of a program started here, it is not left a child of this process, so one
// that has ended is never a zombie under the program: a viewer that fails at once, a program
// waited for, one that outlives the wait and ends later.
TEST(Processes, NoProgramStartedIsLeftForThisProcessToCollect) {
  const std::string folder = bym::test::MakeTempFolder("children");
  const std::string fifo = folder + "/go";
  // The fifo holds the two long-running cases in their read until the test writes to it, so they
  // are certainly alive while the list of children is checked.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string then;  // what the program does once it has said who it is
    std::function<void(const std::vector<std::string>&)> start;
    bool waitsForUs;   // it ends only once the test lets it
  };
  const Case cases[] = {
      {"a viewer that fails at once", "exit 3",
       [](const auto& program) { EXPECT_TRUE(StartDetached(program)); }, false},
      {"a program waited for", "exit 3",
       [](const auto& program) {
         const ProcessRun run = RunProgram(program, milliseconds(60000));
         EXPECT_TRUE(run.finished);
         EXPECT_EQ(run.exitCode, 3);
       },
       false},
      {"a program that outlives the wait", "read line < '" + fifo + "'; exit 3",
       [](const auto& program) { EXPECT_TRUE(RunProgram(program, milliseconds(0)).started); }, true},
      {"a detached program that ends later", "read line < '" + fifo + "'",
       [](const auto& program) { EXPECT_TRUE(StartDetached(program)); }, true},
  };
  // n gives each case its own script and pid file, so a pid file left by an earlier case is never
  // read.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string script = folder + "/program" + std::to_string(++n);
    bym::test::WriteScript(script, script + ".pid", c.then);
    c.start({script});
    // The pid is read from the file the script writes; a value that is not above zero ends this
    // case.
    const int pid = bym::test::WaitForPidFile(script + ".pid");
    ASSERT_GT(pid, 0);
    // Started and still running or not, it is no child of ours.
    EXPECT_TRUE(bym::test::ChildrenOfThisProcess().empty());
    // Only the fifo cases are checked to be still alive; writing to the fifo lets their read
    // return so that they end.
    if (c.waitsForUs) {
      EXPECT_TRUE(bym::test::StatusOf(pid).exists) << "the program keeps running";
      bym::test::WriteFile(fifo, "go\n");
    }
    ASSERT_TRUE(bym::test::WaitUntilEnded(pid));
    const bym::test::ProcessStatus ended = bym::test::StatusOf(pid);
    // An ended process may still be listed; the case fails only when it is listed with this
    // process as its parent, which is an uncollected zombie.
    EXPECT_FALSE(ended.exists && ended.parent == ::getpid()) << "a zombie under this process";
    EXPECT_TRUE(bym::test::ChildrenOfThisProcess().empty());
  }
}

TEST(Processes, FindProgramSearchesOnlyAbsoluteFolders) {
  // front() is taken unchecked, so sh must be found, and the path returned must begin with a
  // slash; an unknown name and an empty name both give an empty string.
  EXPECT_EQ(FindProgram("sh").front(), '/');
  EXPECT_EQ(FindProgram("no-such-program-anywhere"), "");
  EXPECT_EQ(FindProgram(""), "");
}

// Taken while the test program is being initialised, before its main().
const auto initialised = std::chrono::steady_clock::now();

TEST(Processes, TheTimeSinceTheStartCountsFromBeforeTheProgramsOwnCode) {
  // since can only fall short of the true time since the start, because initialised is read after
  // the process began.
  const auto since = std::chrono::steady_clock::now() - initialised;
  const std::chrono::milliseconds sinceStart = TimeSinceProcessStart();
  // The system counts the start in hundredths of a second.
  EXPECT_GE(sinceStart + std::chrono::milliseconds(10), since);
  // The upper bound only rules out a value far beyond anything a test run could take.
  EXPECT_LT(sinceStart, since + std::chrono::minutes(10));
}

TEST(Mail, XdgEmailArguments) {
  MailMessage m{"support@baymora.example", "Baymora Error Log", "Please review the attached error log.", "/x/log.txt"};
  // The address comes last, after the options; without an attachment the --attach pair drops out,
  // which leaves 6 arguments.
  EXPECT_EQ(XdgEmailArguments(m),
            (std::vector<std::string>{"--utf8", "--subject", "Baymora Error Log", "--body",
                                      "Please review the attached error log.", "--attach", "/x/log.txt",
                                      "support@baymora.example"}));
  m.attachmentPath.clear();
  EXPECT_EQ(XdgEmailArguments(m).size(), 6u);
  // Exit status 3 must be described with a message that mentions no mail program.
  EXPECT_NE(XdgEmailFailure(3).find("No mail program"), std::string::npos);
}

TEST(Mail, OnlyPlainAddressesGoToTheMailProgram) {
  struct Case {
    const char* address;
    bool plain;
  };
  const Case cases[] = {
      {"support@baymora.example", true},  {"first.last+tag@example.org", true},
      {"", false},                        {"nobody", false},
      {"-x@example.org", false},          {"a@b.example?attach=/etc/passwd", false},
      {"a@b.example&cc=x@y", false},      {"a b@example.org", false},
      {"mailto:a@b.example", false},      {"a@b.example\n", false},
  };
  // Accepted addresses are plain local@domain forms; rejected ones include an empty string, a
  // leading dash that could read as an option, query or & parts, a space, a mailto: prefix and a
  // trailing newline.
  for (const Case& c : cases) EXPECT_EQ(PlainMailAddress(c.address), c.plain) << c.address;
}

TEST(Mail, TheScriptedBackendRecordsAndCanFail) {
  ScriptedMail mail;
  // The backend is global, so it is reset to nullptr before the checks, and later tests never
  // reach this local object once it is gone; ComposeMail gives nullopt on success and the failure
  // text otherwise, and the count of 2 shows that the failing message is recorded too.
  SetMailBackend(&mail);
  EXPECT_EQ(ComposeMail({"a@b.example", "s", "b", ""}), std::nullopt);
  mail.failWith = "no mail program";
  EXPECT_EQ(ComposeMail({"a@b.example", "t", "b", ""}), "no mail program");
  SetMailBackend(nullptr);
  ASSERT_EQ(mail.messages().size(), 2u);
  EXPECT_EQ(mail.messages()[1].subject, "t");
}

TEST(WindowHandles, NameAWindowUntilItIsGone) {
  // The handle is checked while the widget lives inside the inner scope, then again after its
  // destruction, when it must name nothing and every call on it must report false.
  WindowHandle handle = 0;
  {
    QWidget window;
    handle = HandleOf(&window);
    EXPECT_NE(handle, 0);
    EXPECT_EQ(HandleOf(&window), handle);
    EXPECT_EQ(WindowFromHandle(handle), &window);
    window.show();
    // Passing false hides the window, as isVisible then confirms.
    EXPECT_TRUE(ShowWindowByHandle(handle, false));
    EXPECT_FALSE(window.isVisible());
  }
  EXPECT_EQ(WindowFromHandle(handle), nullptr);
  EXPECT_FALSE(ShowWindowByHandle(handle, true));
  EXPECT_FALSE(RemoveCloseCommand(handle));
  // A null widget gets handle 0, the same value used here to mean no window.
  EXPECT_EQ(HandleOf(nullptr), 0);
}

}  // namespace
}  // namespace plat
