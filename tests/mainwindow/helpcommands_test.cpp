// The Help menu of the main window: F1 and the other items open their pages over the main window,
// About shows the About box.
#include <QAction>
#include <QLabel>

#include <gtest/gtest.h>

#include "help/frmabout_common.h"
#include "platform/dialogs.h"
#include "platform/runtime/mail.h"
#include "platform/runtime/paths.h"
#include "tests/help/shownhelppage.h"
#include "tests/mainwindow/mainwindowfixture.h"

namespace bym::test {
namespace {

// Several actions share the name mnuHelpContents, so the item is picked by its "Index" property;
// returns nullptr when no item has that index.
QAction* HelpItem(frmMain& w, int index) {
  for (QAction* a : w.findChildren<QAction*>("mnuHelpContents"))
    if (a->property("Index").toInt() == index) return a;
  return nullptr;
}

TEST_F(MainWindowTest, HelpItemsOpenTheirPagesOverTheMainWindow) {
  // Stores the first-run marker before the window opens, so it starts as on a second run.
  SeedSecondRun();
  const std::string folder = MakeTempFolder("help");
  // The expected file is folder + "/" + program name + page suffix + ".byq"; item 1, for instance,
  // gives "<folder>/<name>-Glossary.byq".
  plat::SaveSetting("Settings", "Help File Path", folder);
  frmMain& w = Open();
  const std::string name = plat::ProgramName();
  const struct {
    int index;
    std::string page;
    bool readOnly;
  } cases[] = {{0, "-1", false}, {1, "-Glossary", false}, {2, "-Welcome", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    ShownHelpPage shown;
    // Each trigger must raise the missing-help-file message, answered with OK, as well as show the
    // page.
    Dialogs().ExpectMessageBox(plat::vbOK, "The help file for this project does not exist");
    ExpectHelpPage(shown);
    QAction* item = HelpItem(w, c.index);
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(shown.fileName, folder + "/" + name + c.page + ".byq");
    EXPECT_EQ(shown.readOnly, c.readOnly);
    EXPECT_EQ(shown.owner, &w);
  }
  EXPECT_EQ(HelpItem(w, 0)->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MainWindowTest, SendUsFeedbackMailsAndOpensNoWindow) {
  SeedSecondRun();
  plat::ScriptedMail mail;
  plat::SetMailBackend(&mail);
  frmMain& w = Open();
  HelpItem(w, 3)->trigger();
  // The backend is reset before the assertions, because a failing ASSERT returns early and would
  // leave it pointing at the destroyed local mail object.
  plat::SetMailBackend(nullptr);
  ASSERT_EQ(mail.messages().size(), 1u);
  EXPECT_EQ(mail.messages()[0].subject, "Baymora Feedback");
  EXPECT_TRUE(Dialogs().modalWindows().empty());
}

TEST_F(MainWindowTest, AboutShowsTheAboutBoxOverTheMainWindow) {
  SeedSecondRun();
  frmMain& w = Open();
  std::string version;
  // The handler runs while the About box is shown modally; it checks the parent and copies the
  // version label for the comparison after trigger returns.
  Dialogs().ExpectModal(
      [&](QWidget& window) {
        auto& about = dynamic_cast<frmAbout_Common&>(window);
        EXPECT_EQ(about.parentWidget(), &w);
        version = about.lblVersion->text().toStdString();
        return 1;
      },
      "frmAbout_Common");
  w.findChild<QAction*>("mnuHelpAbout")->trigger();
  EXPECT_EQ(version, "Version " + GetVersionString());
}

}  // namespace
}  // namespace bym::test
