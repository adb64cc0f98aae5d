// The Help menus: which page each item opens, whether it can be edited, and the feedback mail.
#include "help/helppages.h"

#include <QWidget>

#include <gtest/gtest.h>

#include "core/modulestate.h"
#include "platform/runtime/mail.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/process.h"
#include "platform/runtime/settings.h"
#include "tests/help/shownhelppage.h"
#include "tests/support/testsupport.h"

namespace bym::test {
namespace {

// The fixture sends every mail through a scripted backend and keeps DeveloperMode off, so each
// test starts and ends as an ordinary run with no desktop mail program involved.
class HelpMenuTest : public ::testing::Test {
protected:
  void SetUp() override {
    DeveloperMode = false;
    plat::SetMailBackend(&mail);
  }
  void TearDown() override {
    // The backend is removed because `mail` is destroyed with the fixture and must not stay
    // installed for later tests.
    plat::SetMailBackend(nullptr);
    DeveloperMode = false;
  }

  plat::ScriptedMail mail;
};

TEST_F(HelpMenuTest, TheMainWindowsItemsOpenTheirPagesInTheHelpFolder) {
  const std::string folder = MakeTempFolder("pages");
  plat::SaveSetting("Settings", "Help File Path", folder);
  const std::string name = plat::ProgramName();
  struct Case {
    int16_t index;
    std::string page;
    bool readOnly;
  };
  // Index 0 opens the main window's contents page (page 1), 1 the glossary and 2 the welcome page;
  // only the welcome page is read-only, and the toolbar shows exactly when the page is editable.
  const Case cases[] = {
      {0, folder + "/" + name + "-1.byq", false},
      {1, folder + "/" + name + "-Glossary.byq", false},
      {2, folder + "/" + name + "-Welcome.byq", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ShownHelpPage shown;
    // The temporary folder is empty, so each page is missing and one "does not exist" message box
    // comes before the window opens.
    Dialogs().ExpectMessageBox(1, "The help file for this project does not exist");
    ExpectHelpPage(shown);
    HelpContentsClick(c.index, nullptr);
    EXPECT_EQ(shown.fileName, c.page);
    EXPECT_EQ(shown.readOnly, c.readOnly);
    EXPECT_EQ(shown.toolbarShown, !c.readOnly);
  }
  // None of items 0 to 2 sends mail.
  EXPECT_TRUE(mail.messages().empty());
}

TEST_F(HelpMenuTest, WithoutAHelpFolderThePagesAreInTheProgramsFolder) {
  // An empty stored path and a deleted setting are both checked; each falls back to the program's
  // folder for the folder and the contents page.
  for (const std::string stored : {"", "unset"}) {
    if (stored == "unset") plat::DeleteSetting("Settings", "Help File Path");
    else plat::SaveSetting("Settings", "Help File Path", stored);
    EXPECT_EQ(HelpFolder(), plat::ProgramFolder());
    EXPECT_EQ(ContentsPagePath(kMainWindowHelpContextId),
              plat::JoinPath(plat::ProgramFolder(), plat::ProgramName() + "-1.byq"));
  }
}

TEST_F(HelpMenuTest, TheWelcomePageCanBeEditedOnlyInADevelopmentRun) {
  // With DeveloperMode on, the welcome page at index 2, read-only in an ordinary run, opens
  // editable.
  DeveloperMode = true;
  ShownHelpPage shown;
  Dialogs().ExpectMessageBox(1, "does not exist");
  ExpectHelpPage(shown);
  HelpContentsClick(2, nullptr);
  EXPECT_FALSE(shown.readOnly);
}

TEST_F(HelpMenuTest, OtherWindowsOpenTheirContentsAndTheGlossaryEditable) {
  const std::string folder = MakeTempFolder("pages");
  plat::SaveSetting("Settings", "Help File Path", folder);
  const std::string name = plat::ProgramName();
  QWidget owner;
  struct Case {
    int context;
    int16_t index;
    std::string page;
  };
  // Context Options maps to page 3 and Parameters to page 2; index 1 from any window opens the
  // glossary, and none of these pages opens read-only.
  const Case cases[] = {
      {kOptionsHelpContextId, 0, folder + "/" + name + "-3.byq"},
      {kParametersHelpContextId, 0, folder + "/" + name + "-2.byq"},
      {kOptionsHelpContextId, 1, folder + "/" + name + "-Glossary.byq"},
  };
  for (const Case& c : cases) {
    ShownHelpPage shown;
    Dialogs().ExpectMessageBox(1, "does not exist");
    ExpectHelpPage(shown);
    WindowHelpMenuClick(c.context, c.index, &owner);
    EXPECT_EQ(shown.fileName, c.page);
    EXPECT_FALSE(shown.readOnly);
  }
}

TEST_F(HelpMenuTest, FeedbackIsAMailToSupportAndNoWindow) {
  plat::SaveSetting("Settings", "Support Mail Address", "help@baymora.example");
  // Index 3 sends mail instead of opening a window, so no modal window is expected and exactly one
  // message is recorded.
  HelpContentsClick(3, nullptr);
  ASSERT_EQ(mail.messages().size(), 1u);
  const plat::MailMessage& m = mail.messages()[0];
  EXPECT_EQ(m.to, "help@baymora.example");
  EXPECT_EQ(m.subject, "Baymora Feedback");
  EXPECT_EQ(m.body, "Please enter your comments here");
  EXPECT_EQ(m.attachmentPath, "");
  EXPECT_TRUE(Dialogs().modalWindows().empty());
}

TEST_F(HelpMenuTest, AFailingMailIsReported) {
  // The scripted backend fails with this text, which must reach a single message box after the
  // "MailSend Error" prefix.
  mail.failWith = "No mail program is set up for this user.";
  Dialogs().ExpectMessageBox(1, "MailSend Error No mail program is set up for this user.");
  HelpContentsClick(3, nullptr);
}

// On the desktop the mail goes to xdg-email as an argument list: address and subject are
// arguments of their own, never text for a shell.
TEST_F(HelpMenuTest, TheDesktopMailProgramGetsTheFeedbackAsArguments) {
  const std::string xdgEmail = plat::FindProgram("xdg-email");
  // The test runs only where xdg-email is found.
  if (xdgEmail.empty()) GTEST_SKIP() << "xdg-email is not installed";
  plat::SaveSetting("Settings", "Support Mail Address", "support@baymora.example");
  // Clearing the mail backend makes the click take the desktop route, and the scripted process
  // backend records the launch instead of starting the program.
  plat::SetMailBackend(nullptr);
  plat::ScriptedProcesses processes;
  plat::SetProcessBackend(&processes);
  HelpContentsClick(3, nullptr);
  // This is reset right after the click because `processes` is local to this test and must not
  // stay installed.
  plat::SetProcessBackend(nullptr);
  ASSERT_EQ(processes.calls().size(), 1u);
  EXPECT_EQ(processes.calls()[0].arguments,
            (std::vector<std::string>{xdgEmail, "--utf8", "--subject", "Baymora Feedback", "--body",
                                      "Please enter your comments here", "support@baymora.example"}));
}

}  // namespace
}  // namespace bym::test
