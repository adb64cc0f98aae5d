// Dialogs built in code: the events their handler gets and what it can do to the running dialog,
// played on the scripted dialog (as the tools library's tests play them) and on the widgets the
// desktop builds.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/scriptedboxes.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

using bym::test::Dialogs;

// A sign-on dialog: two upper-case boxes that turn yellow while they have the focus, OK refused
// while a box is empty, a wrong password answered with a message.
DialogForm SignOnForm() {
  DialogForm form;
  form.objectName = "SignOn";
  form.title = "Sign On";
  form.width = 160;
  form.height = 80;
  DialogControl user = DialogControl::Edit(103, 60, 12, 80, 12);
  user.upperCase = true;
  user.maxLength = 8;
  DialogControl password = DialogControl::Edit(104, 60, 26, 80, 12);
  password.password = true;
  form.controls = {DialogControl::Label(105, 10, 12, 50, 8, "USER ID"), user,
                   DialogControl::Label(106, 10, 26, 50, 8, "PASSWORD"), password,
                   DialogControl::Button(1, 34, 50, 40, 14, "OK", true), DialogControl::Button(2, 84, 50, 40, 14, "Cancel")};
  return form;
}

struct SignOn {
  std::vector<std::string> events;
  int fullBoxes = 0;

  void operator()(DialogSession& dialog, DialogEvent event, int id) {
    switch (event) {
      case DialogEvent::FocusIn:
        events.push_back("in " + std::to_string(id));
        dialog.SetColours(id, 0x00FFFF, 0);
        break;
      case DialogEvent::FocusOut:
        events.push_back("out " + std::to_string(id));
        dialog.SetColours(id, 0xFFFFFF, 0);
        break;
      case DialogEvent::EditFull: ++fullBoxes; break;
      case DialogEvent::Clicked:
        events.push_back("click " + std::to_string(id));
        if (id == 2) return dialog.End(0);
        if (dialog.Text(103).empty()) return dialog.SetFocus(103);
        if (dialog.Text(104) != "secret") {
          MsgBox("Invalid Password");
          dialog.SetText(104, "");
          return dialog.SetFocus(104);
        }
        dialog.End(1);
        break;
    }
  }
};

// A box's length counts characters, as the real box does: a letter with a mark is one, though two
// bytes of UTF-8.
TEST(ScriptedDialog, ABoxTakesCharactersNotBytes) {
  SignOn signOn;
  Dialogs().ExpectDialog(
      [](ScriptedDialog& d) {
        d.Type(103, "m\xC3\xBCller");
        EXPECT_EQ(d.Text(103), "M\xC3\xBCLLER");
        d.Type(103, "m\xC3\xBCller-l\xC3\xBC" "denscheid");
        EXPECT_EQ(d.Text(103), "M\xC3\xBCLLER-L");
        d.Click(2);
      },
      "SignOn");
  EXPECT_EQ(RunDialog(SignOnForm(), std::ref(signOn)), 0);
  EXPECT_EQ(signOn.fullBoxes, 1);
}

TEST(ScriptedDialog, PlaysTheUserAndSendsTheEventsARealDialogWould) {
  SignOn signOn;
  Dialogs().ExpectDialog(
      [](ScriptedDialog& d) {
        EXPECT_EQ(d.Focused(), 103);  // the first box has the focus as the dialog opens
        EXPECT_EQ(d.Background(103), 0x00FFFF);
        d.Click(1);  // nothing typed: the focus goes back to the user ID
        EXPECT_EQ(d.Focused(), 103);
        EXPECT_FALSE(d.Ended());
        d.Type(103, "smith jones");  // capitals, and no more than the box takes
        EXPECT_EQ(d.Text(103), "SMITH JO");
        d.Type(104, "guess");
        EXPECT_EQ(d.Background(103), 0xFFFFFF);
        d.PressEnter();  // the default button, OK: a wrong password
        EXPECT_EQ(d.Text(104), "");
        EXPECT_EQ(d.Focused(), 104);
        d.Type(104, "secret");
        d.PressEnter();
        EXPECT_TRUE(d.Ended());
      },
      "SignOn");
  Dialogs().ExpectMessageBox(vbOK, "Invalid Password");
  EXPECT_EQ(RunDialog(SignOnForm(), std::ref(signOn)), 1);
  EXPECT_EQ(signOn.fullBoxes, 1);
  // A click takes the focus to the button before the button reports itself pressed.
  EXPECT_EQ(signOn.events, (std::vector<std::string>{"in 103", "out 103", "click 1", "in 103", "out 103", "in 104",
                                                     "click 1", "click 1"}));
  EXPECT_EQ(Dialogs().dialogs(), std::vector<std::string>{"SignOn"});
}

TEST(ScriptedDialog, EscapePressesCancelAndADialogLeftOpenIsReported) {
  SignOn signOn;
  Dialogs().ExpectDialog([](ScriptedDialog& d) { d.PressEscape(); });
  EXPECT_EQ(RunDialog(SignOnForm(), std::ref(signOn)), 0);
  EXPECT_EQ(signOn.events.back(), "click 2");

  ScriptedBoxes local;
  std::vector<std::string> reports;
  local.onUnexpected = [&](const std::string& what) { reports.push_back(what); };
  local.ExpectDialog([](ScriptedDialog& d) { d.Type(103, "x"); }, "SignOn");
  EXPECT_EQ(local.runDialog(SignOnForm(), std::ref(signOn)), 0);
  EXPECT_EQ(local.runDialog(SignOnForm(), std::ref(signOn)), 0);
  EXPECT_EQ(reports, (std::vector<std::string>{"dialog \"SignOn\" was left open", "unexpected dialog: SignOn"}));
}

// The desktop's widgets for a dialog, run through the scripted modal windows.
class WidgetDialogs : public UiBackend {
public:
  int messageBox(const MessageBoxCall& call) override { return Dialogs().messageBox(call); }
  std::optional<std::string> inputBox(const InputBoxCall& call) override { return Dialogs().inputBox(call); }
  int showModal(const ModalCall& call) override { return Dialogs().showModal(call); }
};

void Send(QWidget* widget, QEvent&& event) { QApplication::sendEvent(widget, &event); }

TEST(BuiltDialog, TheDesktopBuildsTheControlsAndSendsTheirEvents) {
  SignOn signOn;
  Dialogs().ExpectModal(
      [](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Sign On");
        auto* user = dialog.findChild<QLineEdit*>("103");
        auto* password = dialog.findChild<QLineEdit*>("104");
        auto* label = dialog.findChild<QLabel*>("105");
        auto* ok = dialog.findChild<QPushButton*>("1");
        auto* cancel = dialog.findChild<QPushButton*>("2");
        EXPECT_TRUE(user && password && label && ok && cancel);
        if (!(user && password && label && ok && cancel)) return 0;
        // Placed in dialog units: the boxes start six times as far in as the labels.
        EXPECT_NEAR(user->x(), 6.0 * label->x(), 2.0);
        EXPECT_GT(dialog.width(), cancel->x() + cancel->width());
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(label->text(), "USER ID");

        Send(user, QFocusEvent(QEvent::FocusIn));
        EXPECT_EQ(user->palette().color(QPalette::Base), QColor(255, 255, 0));
        for (const char* key : {"a", "b"}) Send(user, QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, key));
        EXPECT_EQ(user->text(), "AB");
        Send(user, QFocusEvent(QEvent::FocusOut));
        EXPECT_EQ(user->palette().color(QPalette::Base), QColor(255, 255, 255));
        ok->click();  // a wrong password
        EXPECT_EQ(password->text(), "");
        password->setText("secret");
        ok->click();
        return 1;
      },
      "SignOn");
  Dialogs().ExpectMessageBox(vbOK, "Invalid Password");
  WidgetDialogs widgets;
  EXPECT_EQ(widgets.runDialog(SignOnForm(), std::ref(signOn)), 1);
  EXPECT_EQ(signOn.events, (std::vector<std::string>{"in 103", "out 103", "click 1", "click 1"}));
}

TEST(BuiltDialog, EscapePressesButtonTwoAndAFullBoxIsReported) {
  SignOn signOn;
  Dialogs().ExpectModal(
      [](QWidget& dialog) {
        auto* user = dialog.findChild<QLineEdit*>("103");
        user->setText("ABCDEFGH");
        Send(user, QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
        Send(&dialog, QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        return 0;
      },
      "SignOn");
  WidgetDialogs widgets;
  EXPECT_EQ(widgets.runDialog(SignOnForm(), std::ref(signOn)), 0);
  EXPECT_EQ(signOn.fullBoxes, 1);
  EXPECT_EQ(signOn.events.back(), "click 2");
}

}  // namespace
}  // namespace plat
