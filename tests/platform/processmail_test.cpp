#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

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
  for (const Case& c : cases) {
    const ProcessRun run = RunProgram(c.arguments, milliseconds(60000));
    EXPECT_EQ(run.started, c.started) << (c.arguments.empty() ? "(none)" : c.arguments[0]);
    EXPECT_EQ(run.finished, c.started);
    EXPECT_EQ(run.exitCode, c.exitCode);
    if (!c.started) {
      EXPECT_FALSE(run.error.empty());
    }
  }
}

TEST(Processes, ArgumentsReachTheProgramUntouched) {
  const std::string folder = bym::test::MakeTempFolder("args");
  const std::string tricky = "a b; touch " + folder + "/pwned $(id) `id` \"q\"";
  const ProcessRun run = RunProgram({"/bin/sh", "-c", "[ \"$1\" = \"$2\" ]", "sh", tricky, tricky}, milliseconds(60000));
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(folder + "/pwned"));
}

TEST(Processes, AProgramOutlivingTheWaitKeepsRunning) {
  // Its output goes elsewhere, so nothing waits for it to close ours.
  const ProcessRun run =
      RunProgram({"/bin/sh", "-c", "exec sleep 5 >/dev/null 2>&1 </dev/null"}, milliseconds(0));
  EXPECT_TRUE(run.started);
  EXPECT_FALSE(run.finished);
  std::string error;
  EXPECT_TRUE(StartDetached({"/bin/true"}, &error));
  EXPECT_FALSE(StartDetached({"/no/such/program"}, &error));
  EXPECT_FALSE(error.empty());
}

TEST(Processes, FindProgramSearchesOnlyAbsoluteFolders) {
  EXPECT_EQ(FindProgram("sh").front(), '/');
  EXPECT_EQ(FindProgram("no-such-program-anywhere"), "");
  EXPECT_EQ(FindProgram(""), "");
}

// Taken while the test program is being initialised, before its main().
const auto initialised = std::chrono::steady_clock::now();

TEST(Processes, TheTimeSinceTheStartCountsFromBeforeTheProgramsOwnCode) {
  const auto since = std::chrono::steady_clock::now() - initialised;
  const std::chrono::milliseconds sinceStart = TimeSinceProcessStart();
  // The system counts the start in hundredths of a second.
  EXPECT_GE(sinceStart + std::chrono::milliseconds(10), since);
  EXPECT_LT(sinceStart, since + std::chrono::minutes(10));
}

TEST(Mail, XdgEmailArguments) {
  MailMessage m{"support@baymora.example", "Baymora Error Log", "Please review the attached error log.", "/x/log.txt"};
  EXPECT_EQ(XdgEmailArguments(m),
            (std::vector<std::string>{"--utf8", "--subject", "Baymora Error Log", "--body",
                                      "Please review the attached error log.", "--attach", "/x/log.txt",
                                      "support@baymora.example"}));
  m.attachmentPath.clear();
  EXPECT_EQ(XdgEmailArguments(m).size(), 6u);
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
  for (const Case& c : cases) EXPECT_EQ(PlainMailAddress(c.address), c.plain) << c.address;
}

TEST(Mail, TheScriptedBackendRecordsAndCanFail) {
  ScriptedMail mail;
  SetMailBackend(&mail);
  EXPECT_EQ(ComposeMail({"a@b.example", "s", "b", ""}), std::nullopt);
  mail.failWith = "no mail program";
  EXPECT_EQ(ComposeMail({"a@b.example", "t", "b", ""}), "no mail program");
  SetMailBackend(nullptr);
  ASSERT_EQ(mail.messages().size(), 2u);
  EXPECT_EQ(mail.messages()[1].subject, "t");
}

TEST(WindowHandles, NameAWindowUntilItIsGone) {
  WindowHandle handle = 0;
  {
    QWidget window;
    handle = HandleOf(&window);
    EXPECT_NE(handle, 0);
    EXPECT_EQ(HandleOf(&window), handle);
    EXPECT_EQ(WindowFromHandle(handle), &window);
    window.show();
    EXPECT_TRUE(ShowWindowByHandle(handle, false));
    EXPECT_FALSE(window.isVisible());
  }
  EXPECT_EQ(WindowFromHandle(handle), nullptr);
  EXPECT_FALSE(ShowWindowByHandle(handle, true));
  EXPECT_FALSE(RemoveCloseCommand(handle));
  EXPECT_EQ(HandleOf(nullptr), 0);
}

}  // namespace
}  // namespace plat
