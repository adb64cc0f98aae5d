// The dialogs built in code, through the binding: the supervisor's override against credentials
// in the installation's settings (made here and by scripts/supervisor-credential), and the input
// box that can refuse a blank answer. The tests play the user on the scripted dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>

#include "core/toolsbinding.h"
#include "platform/dialogs.h"
#include "platform/runtime/passwordhash.h"
#include "platform/runtime/scriptedboxes.h"
#include "platform/runtime/sound.h"
#include "platform/windowhandle.h"
#include "tests/support/testsupport.h"
#include "tests/toolslib/boxesduring.h"
#include "tests/toolslib/supervisorcredential.h"

namespace bym {
namespace {

// These are the control IDs of the dialogs' forms: 103 and 104 are the boxes, 1 and 2 the buttons,
// 300 the input box's answer.
constexpr int kUserIdBox = 103, kPasswordBox = 104, kOk = 1, kCancel = 2, kAnswerBox = 300;
// Colours are packed with red in the low byte. So 0x00FFFF is full red and green with no blue,
// matching QColor(255, 255, 0) in the desktop test.
constexpr int32_t kYellow = 0x00FFFF, kWhite = 0xFFFFFF;

// This builds the salt and hash fields of a credential line in the form
// "pbkdf2-sha256$iterations$salt$hash".
std::string Base64(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64().toStdString();
}

// A user ID as the dialog hands it on: in capitals, without blanks at its ends.
std::string CapitalsOf(const std::string& text) {
  // The text needs at least one non-blank character. For an all-blank text, find_first_not_of
  // gives npos and substr throws std::out_of_range. Only spaces are trimmed, so "  Boss " becomes
  // "BOSS".
  std::string out = text.substr(text.find_first_not_of(' '));
  out = out.substr(0, out.find_last_not_of(' ') + 1);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

class ToolsSupervisorsOverride : public ::testing::Test {
protected:
  // Each test gets a fresh folder as XDG_CONFIG_DIRS, so the library reads only the settings file
  // written below.
  void SetUp() override {
    const std::string folder = test::MakeTempFolder("xdg");
    setenv("XDG_CONFIG_DIRS", folder.c_str(), 1);
    std::filesystem::create_directories(folder + "/Baymora");
    // BOSS is made here; CHIEF by the administrators' script (Python's own PBKDF2).
    const std::string salt = "pepper and salt";
    // The hash is of the capitalised password, because the password box turns what is typed into
    // capitals. Typing "open sesame" therefore has to match "OPEN SESAME". The hash uses 1000
    // iterations and a 32-byte key.
    const std::string boss =
        "BOSS=pbkdf2-sha256$1000$" + Base64(salt) + "$" + Base64(plat::Pbkdf2HmacSha256("OPEN SESAME", salt, 1000, 32));
    // The chief's ID and password go in with blanks around them. The accepted case
    // "chief"/"tr0ub4dor" relies on the line still matching.
    test::WriteFile(folder + "/Baymora/Baymora.ini",
                    "[Supervisors]\n" + boss + "\n" + test::SupervisorCredentialLine("  chief ", " Tr0ub4dor ") + "\n");
  }

  // Plays the override dialog with `play`; the result and the messages shown.
  int16_t Override(std::function<void(plat::ScriptedDialog&)> play) {
    // The script must be queued before the call, because SUPERVISORSOVERRIDE blocks in the dialog
    // until the script ends it.
    test::Dialogs().ExpectDialog(std::move(play), "SupervisorsOverride");
    return SUPERVISORSOVERRIDE(0, 0, 0);
  }
};

// Positions and sizes are in the form's own units, and both text boxes allow up to 30000
// characters.
TEST_F(ToolsSupervisorsOverride, TheDialog) {
  test::Dialogs().ExpectDialog(
      [](plat::ScriptedDialog& dialog) {
        const plat::DialogForm& form = dialog.Form();
        EXPECT_EQ(form.title, "Supervisor's Override");
        EXPECT_EQ(form.width, 160);
        EXPECT_EQ(form.height, 80);
        EXPECT_FALSE(form.closeButton);
        EXPECT_TRUE(form.centred);
        ASSERT_EQ(form.controls.size(), 6u);
        struct Expected {
          int id, x, y, width, height;
          const char* text;
        };
        const Expected expected[] = {{105, 10, 12, 50, 8, "USER ID"}, {103, 60, 12, 80, 12, ""},
                                     {106, 10, 26, 50, 8, "PASSWORD"}, {104, 60, 26, 80, 12, ""},
                                     {1, 34, 50, 40, 14, "OK"},       {2, 84, 50, 40, 14, "Cancel"}};
        for (size_t k = 0; k < 6; ++k) {
          const plat::DialogControl& c = form.controls[k];
          EXPECT_EQ(c.id, expected[k].id);
          EXPECT_EQ(c.x, expected[k].x);
          EXPECT_EQ(c.y, expected[k].y);
          EXPECT_EQ(c.width, expected[k].width);
          EXPECT_EQ(c.height, expected[k].height);
          EXPECT_EQ(c.text, expected[k].text);
        }
        EXPECT_TRUE(form.controls[1].upperCase);
        EXPECT_FALSE(form.controls[1].password);
        EXPECT_TRUE(form.controls[3].upperCase);
        EXPECT_TRUE(form.controls[3].password);
        EXPECT_EQ(form.controls[1].maxLength, 30000);
        EXPECT_EQ(form.controls[3].maxLength, 30000);
        dialog.Click(kCancel);
      },
      "SupervisorsOverride");
  // Cancel returns 0.
  EXPECT_EQ(SUPERVISORSOVERRIDE(0, 0, 0), 0);
  EXPECT_TRUE(test::Dialogs().messageBoxes().empty());  // Cancel says nothing
}

// Yellow marks the box that has the focus. Capitals and trimming are applied when the focus leaves
// the box, which is why "ab " reads "AB" after the focus moves.
TEST_F(ToolsSupervisorsOverride, TheBoxesShowWhereTheFocusIs) {
  EXPECT_EQ(Override([](plat::ScriptedDialog& dialog) {
              dialog.Type(kUserIdBox, "ab ");
              EXPECT_EQ(dialog.Background(kUserIdBox), kYellow);
              dialog.Focus(kPasswordBox);
              EXPECT_EQ(dialog.Text(kUserIdBox), "AB");  // capitals, trimmed when left
              EXPECT_EQ(dialog.Background(kUserIdBox), kWhite);
              EXPECT_EQ(dialog.Background(kPasswordBox), kYellow);
              dialog.PressEscape();
            }),
            0);
}

// The password box is filled to exactly 30000 characters without a sound. Only the 30001st
// character in the ID box is refused, and it plays a single beep.
TEST_F(ToolsSupervisorsOverride, AFullBoxBeeps) {
  plat::RecordedSounds sounds;
  plat::SetSoundBackend(&sounds);
  EXPECT_EQ(Override([](plat::ScriptedDialog& dialog) {
              dialog.Type(kPasswordBox, std::string(30000, 'x'));
              dialog.Type(kUserIdBox, std::string(30001, 'y'));
              EXPECT_EQ(dialog.Text(kUserIdBox).size(), 30000u);
              dialog.Click(kCancel);
            }),
            0);
  // The recorder is a local, so the backend is reset before it goes out of scope.
  plat::SetSoundBackend(nullptr);
  EXPECT_EQ(sounds.played, std::vector<std::string>{"SystemDefault"});
}

// OK with an empty box keeps the dialog open and moves the focus to the first empty box, the ID
// before the password.
TEST_F(ToolsSupervisorsOverride, OkWantsBothTexts) {
  EXPECT_EQ(Override([](plat::ScriptedDialog& dialog) {
              dialog.Click(kOk);
              EXPECT_FALSE(dialog.Ended());
              EXPECT_EQ(dialog.Focused(), kUserIdBox);
              dialog.Type(kUserIdBox, "boss");
              dialog.Click(kOk);
              EXPECT_FALSE(dialog.Ended());
              EXPECT_EQ(dialog.Focused(), kPasswordBox);
              dialog.Click(kCancel);
            }),
            0);
  EXPECT_TRUE(test::Dialogs().messageBoxes().empty());
}

TEST_F(ToolsSupervisorsOverride, AcceptedAndRefusedSupervisors) {
  struct Case {
    const char* what;
    std::string userId, password;
    bool accepted;
  };
  const Case cases[] = {
      {"a supervisor made here", "boss", "open sesame", true},
      {"blanks around the texts", "  Boss ", " Open Sesame  ", true},
      {"a supervisor made by the script", "chief", "tr0ub4dor", true},
      {"a wrong password", "boss", "open sesam", false},
      {"another supervisor's password", "chief", "open sesame", false},
      {"no such supervisor", "guest", "open sesame", false},
  };
  // Each case clears the dialogs, so the one-box counts below apply per case. An accepted
  // supervisor gets "Supervisor = ID" and a result of 1. A refused one gets "Invalid Password", an
  // emptied password box with the focus on it, and 0 once cancelled.
  for (const Case& c : cases) {
    test::Dialogs().Clear();
    if (c.accepted) {
      test::Dialogs().ExpectDialog(
          [&](plat::ScriptedDialog& dialog) {
            dialog.Type(kUserIdBox, c.userId);
            dialog.Type(kPasswordBox, c.password);
            dialog.Click(kOk);
            EXPECT_TRUE(dialog.Ended()) << c.what;
          },
          "SupervisorsOverride");
      test::Dialogs().ExpectMessageBox(plat::vbOK);
      EXPECT_EQ(SUPERVISORSOVERRIDE(0, 0, 0), 1) << c.what;
      ASSERT_EQ(test::Dialogs().messageBoxes().size(), 1u) << c.what;
      EXPECT_EQ(test::Dialogs().messageBoxes()[0].prompt, "Supervisor = " + CapitalsOf(c.userId)) << c.what;
    } else {
      test::Dialogs().ExpectDialog(
          [&](plat::ScriptedDialog& dialog) {
            dialog.Type(kUserIdBox, c.userId);
            dialog.Type(kPasswordBox, c.password);
            dialog.Click(kOk);
            EXPECT_FALSE(dialog.Ended()) << c.what;  // the dialog stays open
            EXPECT_EQ(dialog.Text(kPasswordBox), "") << c.what;
            EXPECT_EQ(dialog.Focused(), kPasswordBox) << c.what;
            dialog.Click(kCancel);
          },
          "SupervisorsOverride");
      test::Dialogs().ExpectMessageBox(plat::vbOK, "Invalid Password");
      EXPECT_EQ(SUPERVISORSOVERRIDE(0, 0, 0), 0) << c.what;
      ASSERT_EQ(test::Dialogs().messageBoxes().size(), 1u) << c.what;
      EXPECT_EQ(test::Dialogs().messageBoxes()[0].title, test::kLibraryCaption);
    }
  }
}

// An empty configuration folder means no supervisors at all, so even the right password is
// refused. Enter behaves like OK here.
TEST_F(ToolsSupervisorsOverride, NoCredentialsNoSupervisor) {
  setenv("XDG_CONFIG_DIRS", test::MakeTempFolder("empty-xdg").c_str(), 1);
  test::Dialogs().ExpectDialog(
      [](plat::ScriptedDialog& dialog) {
        dialog.Type(kUserIdBox, "boss");
        dialog.Type(kPasswordBox, "open sesame");
        dialog.PressEnter();
        EXPECT_FALSE(dialog.Ended());
        dialog.PressEscape();
      },
      "SupervisorsOverride");
  test::Dialogs().ExpectMessageBox(plat::vbOK, "Invalid Password");
  EXPECT_EQ(SUPERVISORSOVERRIDE(0, 0, 0), 0);
}

class ToolsInputBox : public ::testing::Test {
protected:
  static void Expect(std::function<void(plat::ScriptedDialog&)> play) {
    test::Dialogs().ExpectDialog(std::move(play), "PBInputBox");
  }
};

// OK returns -1 and copies the text into `answer`, and the box opens with the default text already
// in it.
TEST_F(ToolsInputBox, TheBox) {
  Expect([](plat::ScriptedDialog& dialog) {
    const plat::DialogForm& form = dialog.Form();
    EXPECT_EQ(form.title, "Quantity");
    EXPECT_EQ(form.width, 150);
    EXPECT_EQ(form.height, 90);
    EXPECT_TRUE(form.stayOnTop);
    EXPECT_TRUE(form.centred);
    ASSERT_EQ(form.controls.size(), 4u);
    EXPECT_EQ(form.controls[0].id, 301);
    EXPECT_EQ(form.controls[0].text, "How many pallets?");
    EXPECT_EQ(form.controls[1].id, kAnswerBox);
    EXPECT_EQ(dialog.Text(kAnswerBox), "x");
    EXPECT_EQ(form.controls[2].text, "&Cancel");
    EXPECT_EQ(form.controls[3].text, "&Ok");
    EXPECT_TRUE(form.controls[3].isDefault);
    dialog.PressEnter();
  });
  std::string answer = "old";
  EXPECT_EQ(PBINPUTBOX(0, "Quantity", "How many pallets?", "x", answer, 0), -1);
  EXPECT_EQ(answer, "x");
}

// Cancel and Escape return 0 and empty `answer` rather than leaving "old". Accepted text keeps its
// blanks, but an all-blank answer, when allowed, comes back as "".
TEST_F(ToolsInputBox, Answers) {
  struct Case {
    const char* what;
    std::function<void(plat::ScriptedDialog&)> play;
    int32_t allowBlank, result;
    std::string answer;
  };
  const Case cases[] = {
      {"typed and confirmed", [](plat::ScriptedDialog& d) { d.Type(kAnswerBox, "42"); d.Click(kOk); }, 0, -1, "42"},
      {"blanks kept", [](plat::ScriptedDialog& d) { d.Type(kAnswerBox, "  7"); d.Click(kOk); }, 0, -1, "  7"},
      {"cancelled after typing", [](plat::ScriptedDialog& d) { d.Type(kAnswerBox, "9"); d.Click(kCancel); }, 0, 0, ""},
      {"escape", [](plat::ScriptedDialog& d) { d.PressEscape(); }, -1, 0, ""},
      {"blank allowed", [](plat::ScriptedDialog& d) { d.Type(kAnswerBox, "   "); d.Click(kOk); }, -1, -1, ""},
  };
  for (const Case& c : cases) {
    test::Dialogs().Clear();
    Expect(c.play);
    std::string answer = "old";
    EXPECT_EQ(PBINPUTBOX(0, "T", "P", "d", answer, c.allowBlank), c.result) << c.what;
    EXPECT_EQ(answer, c.answer) << c.what;
  }
}

// With blanks refused, each blank or empty answer shows a message and opens the box again with the
// default restored. The three scripts and two boxes are used in the order they were queued.
TEST_F(ToolsInputBox, ABlankAnswerIsRefusedAndTheBoxShownAgain) {
  Expect([](plat::ScriptedDialog& d) {
    d.Type(kAnswerBox, "  ");
    d.Click(kOk);
  });
  test::Dialogs().ExpectMessageBox(plat::vbOK, "You cannot leave the input blank.");
  Expect([](plat::ScriptedDialog& d) {
    EXPECT_EQ(d.Text(kAnswerBox), "default");  // the default again
    d.Type(kAnswerBox, "");
    d.PressEnter();
  });
  test::Dialogs().ExpectMessageBox(plat::vbOK, "You cannot leave the input blank.");
  Expect([](plat::ScriptedDialog& d) {
    d.Type(kAnswerBox, "at last");
    d.PressEnter();
  });
  std::string answer;
  EXPECT_EQ(PBINPUTBOX(0, "T", "P", "default", answer, 0), -1);
  EXPECT_EQ(answer, "at last");
  EXPECT_EQ(test::Dialogs().messageBoxes().size(), 2u);
  EXPECT_EQ(test::Dialogs().messageBoxes()[0].title, test::kLibraryCaption);
}

// The same dialogs as the desktop builds them: the widgets the user sees, played here with the
// events a user's keys and focus changes send.
class LibraryDialogsAsWidgets : public plat::UiBackend {
public:
  // Installing itself for its lifetime sends these three calls to the scripted dialogs. The
  // instance must outlive the library calls, since the destructor puts test::Dialogs() back.
  LibraryDialogsAsWidgets() { plat::SetUiBackend(this); }
  ~LibraryDialogsAsWidgets() override { plat::SetUiBackend(&test::Dialogs()); }
  int messageBox(const plat::MessageBoxCall& call) override { return test::Dialogs().messageBox(call); }
  std::optional<std::string> inputBox(const plat::InputBoxCall& call) override { return test::Dialogs().inputBox(call); }
  int showModal(const plat::ModalCall& call) override { return test::Dialogs().showModal(call); }
};

// Taking the event by rvalue lets callers pass temporaries, and sendEvent delivers it before
// returning.
void Send(QWidget* widget, QEvent&& event) { QApplication::sendEvent(widget, &event); }

void Key(QWidget* widget, Qt::Key key, const QString& text = {}) {
  Send(widget, QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
}

void Keys(QWidget* widget, const QString& text) {
  // Every non-blank character is sent as Key_A carrying that character as its text, so the
  // character itself comes from the text.
  for (const QChar c : text) Key(widget, c == ' ' ? Qt::Key_Space : Qt::Key_A, QString(c));
}

// In the middle of the screen (give or take the window's frame), whatever window it was shown
// over.
void ExpectCentredOnTheScreen(QWidget& dialog) {
  // A tolerance of 16 pixels covers the window frame.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_NEAR(dialog.geometry().center().x(), area.center().x(), 16);
  EXPECT_NEAR(dialog.geometry().center().y(), area.center().y(), 16);
}

// A window of the program in a corner of the screen, to show the dialogs over.
struct Owner {
  QWidget window;
  Owner() {
    // The owner sits in the top-left corner, so a dialog centred over the owner would fail the
    // screen-centre check.
    window.setGeometry(10, 10, 200, 100);
    window.show();
  }
  plat::WindowHandle handle() { return plat::HandleOf(&window); }
};

TEST_F(ToolsSupervisorsOverride, OnTheDesktop) {
  LibraryDialogsAsWidgets widgets;
  Owner owner;
  test::Dialogs().ExpectModal(
      [](QWidget& dialog) {
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Supervisor's Override");
        ExpectCentredOnTheScreen(dialog);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowSystemMenuHint);
        auto* user = dialog.findChild<QLineEdit*>("103");
        auto* password = dialog.findChild<QLineEdit*>("104");
        auto* ok = dialog.findChild<QPushButton*>("1");
        EXPECT_TRUE(user && password && ok);
        // Returning early avoids dereferencing a missing control. Controls are found by their ID
        // as the object name.
        if (!(user && password && ok)) return 0;
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog.findChild<QLabel*>("105")->text(), "USER ID");

        Send(user, QFocusEvent(QEvent::FocusIn));
        EXPECT_EQ(user->palette().color(QPalette::Base), QColor(255, 255, 0));
        Keys(user, "ab ");
        // Capitals appear while typing, but the trailing blank stays until the focus leaves.
        EXPECT_EQ(user->text(), "AB ");
        Send(user, QFocusEvent(QEvent::FocusOut));
        EXPECT_EQ(user->text(), "AB");
        EXPECT_EQ(user->palette().color(QPalette::Base), QColor(255, 255, 255));

        ok->click();  // no password yet: nothing happens
        EXPECT_TRUE(dialog.isVisible());
        // Setting "boss" directly skips the key path. The message still reads "Supervisor = BOSS".
        user->setText("boss");
        Send(password, QFocusEvent(QEvent::FocusIn));
        Keys(password, "open sesame");
        EXPECT_EQ(password->text(), "OPEN SESAME");
        ok->click();
        EXPECT_FALSE(dialog.isVisible());
        return 1;
      },
      "SupervisorsOverride");
  test::Dialogs().ExpectMessageBox(plat::vbOK, "Supervisor = BOSS");
  EXPECT_EQ(SUPERVISORSOVERRIDE(owner.handle(), 0, 0), 1);
}

TEST_F(ToolsInputBox, OnTheDesktop) {
  LibraryDialogsAsWidgets widgets;
  Owner owner;
  // Each play queues one modal. The modal's own return value is 0 in both cases, so the result
  // comes from the key the dialog received.
  const auto play = [](const char* typed, Qt::Key key) {
    test::Dialogs().ExpectModal(
        [=](QWidget& dialog) {
          dialog.show();
          EXPECT_EQ(dialog.windowTitle(), "Quantity");
          ExpectCentredOnTheScreen(dialog);
          EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
          auto* answer = dialog.findChild<QLineEdit*>("300");
          auto* prompt = dialog.findChild<QLabel*>("301");
          EXPECT_TRUE(answer && prompt);
          if (!(answer && prompt)) return 0;
          EXPECT_TRUE(prompt->wordWrap());
          EXPECT_EQ(answer->text(), "x");
          EXPECT_EQ(answer->echoMode(), QLineEdit::Normal);
          answer->setText(typed);
          Key(&dialog, key);
          EXPECT_FALSE(dialog.isVisible());
          return 0;
        },
        "PBInputBox");
  };
  std::string answer = "old";
  // Enter gives -1 with the blanks kept. Escape gives 0 and empties `answer`.
  play("  7 pallets", Qt::Key_Return);  // Enter presses Ok
  EXPECT_EQ(PBINPUTBOX(owner.handle(), "Quantity", "How many pallets?", "x", answer, 0), -1);
  EXPECT_EQ(answer, "  7 pallets");
  play("typed", Qt::Key_Escape);  // Escape presses Cancel
  EXPECT_EQ(PBINPUTBOX(owner.handle(), "Quantity", "How many pallets?", "x", answer, 0), 0);
  EXPECT_EQ(answer, "");
}

}  // namespace
}  // namespace bym
