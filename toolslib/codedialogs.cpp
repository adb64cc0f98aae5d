// The two dialogs built in code: the supervisor's override, which asks for a supervisor's user ID
// and password, and an input box that can refuse a blank answer. They are shown through the
// runtime's boxes (platform/runtime/boxes.h), so the library needs no widgets of its own.
//
// Supervisors are not built into the library: their credentials are installation settings
// (platform/runtime/installationsettings.h), section "Supervisors", one key per user ID holding a
// salted password hash (platform/runtime/passwordhash.h); scripts/supervisor-credential makes such a line. Both
// boxes turn letters into capitals, and the texts are trimmed when the focus leaves a box, so a
// user ID and a password are checked in capitals without blanks at their ends.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/installationsettings.h"
#include "platform/runtime/passwordhash.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/sound.h"
#include "toolslib/libsupport.h"
#include "toolslib/zorylttools01.h"

namespace zortools {
namespace {

// The user ID of the last supervisor accepted, and the answer of the last input box; they live
// as long as the library is loaded.
std::string SupervisorId;
std::string InputBoxAnswer;

constexpr const char* kSupervisorsSection = "Supervisors";

// Override dialog controls.
constexpr int kUserIdLabel = 105, kUserIdBox = 103, kPasswordLabel = 106, kPasswordBox = 104;
// Input box controls.
constexpr int kPrompt = 301, kAnswerBox = 300;
constexpr int kOk = 1, kCancel = 2;

constexpr int32_t kYellow = 0x00FFFF, kWhite = 0xFFFFFF, kBlack = 0x000000;

// The override's boxes take what an edit box of a dialog takes when nothing else is said, 30000
// characters; one more is refused with a beep.
constexpr int kEditLimit = 30000;

std::string CapitalsTrimmed(std::string_view text) {
  std::string out(TrimBlanks(text));
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool IsSupervisor(const std::string& userId, const std::string& password) {
  const std::string stored = plat::GetInstallationSetting(kSupervisorsSection, userId);
  return !stored.empty() && plat::PasswordMatches(stored, password);
}

plat::DialogForm OverrideForm(plat::WindowHandle owner) {
  plat::DialogForm form;
  form.objectName = "SupervisorsOverride";
  form.title = "Supervisor's Override";
  form.width = 160;
  form.height = 80;
  form.owner = owner;
  form.centred = true;
  form.closeButton = false;
  plat::DialogControl userId = plat::DialogControl::Edit(kUserIdBox, 60, 12, 80, 12);
  userId.upperCase = true;
  userId.maxLength = kEditLimit;
  plat::DialogControl password = userId;
  password.id = kPasswordBox;
  password.y = 26;
  password.password = true;
  form.controls = {
      plat::DialogControl::Label(kUserIdLabel, 10, 12, 50, 8, "USER ID"),
      userId,
      plat::DialogControl::Label(kPasswordLabel, 10, 26, 50, 8, "PASSWORD"),
      password,
      // Enter confirms, as in any dialog.
      plat::DialogControl::Button(kOk, 34, 50, 40, 14, "OK", true),
      plat::DialogControl::Button(kCancel, 84, 50, 40, 14, "Cancel"),
  };
  return form;
}

// SUPERVISOREDITPROC, SUPERVISOROKPROC and SUPERVISORCANCELPROC in one handler.
void OverrideEvent(plat::DialogSession& dialog, plat::DialogEvent event, int id) {
  switch (event) {
    case plat::DialogEvent::FocusIn:
    case plat::DialogEvent::FocusOut:
      if (id != kUserIdBox && id != kPasswordBox) return;
      dialog.SetColours(id, event == plat::DialogEvent::FocusIn ? kYellow : kWhite, kBlack);
      dialog.SetText(id, CapitalsTrimmed(dialog.Text(id)));
      return;
    case plat::DialogEvent::EditFull:
      plat::PlaySystemSound("SystemDefault");
      return;
    case plat::DialogEvent::Clicked:
      break;
  }
  if (id == kCancel) {
    dialog.End(0);
    return;
  }
  if (id != kOk) return;
  const std::string userId = CapitalsTrimmed(dialog.Text(kUserIdBox));
  const std::string password = CapitalsTrimmed(dialog.Text(kPasswordBox));
  if (userId.empty()) {
    dialog.SetFocus(kUserIdBox);
    return;
  }
  if (password.empty()) {
    dialog.SetFocus(kPasswordBox);
    return;
  }
  if (IsSupervisor(userId, password)) {
    SupervisorId = userId;
    dialog.End(1);
    return;
  }
  Message("Invalid Password");
  dialog.SetText(kPasswordBox, "");
  dialog.SetFocus(kPasswordBox);
}

int16_t SupervisorsOverride(plat::WindowHandle parent) {
  const int result = plat::RunDialog(OverrideForm(parent), OverrideEvent);
  if (result != 0) Message("Supervisor = " + SupervisorId);
  return static_cast<int16_t>(result);
}

plat::DialogForm InputBoxForm(plat::WindowHandle owner, std::string_view title, std::string_view prompt,
                              std::string_view defaultText) {
  plat::DialogForm form;
  form.objectName = "PBInputBox";
  form.title = std::string(title);
  form.width = 150;
  form.height = 90;
  form.owner = owner;
  form.centred = true;
  form.stayOnTop = true;
  form.controls = {
      plat::DialogControl::Label(kPrompt, 5, 5, 90, 40, std::string(prompt)),
      plat::DialogControl::Edit(kAnswerBox, 5, 50, 135, 12, std::string(defaultText)),
      plat::DialogControl::Button(kCancel, 100, 20, 40, 14, "&Cancel"),
      plat::DialogControl::Button(kOk, 100, 5, 40, 14, "&Ok", true),
  };
  return form;
}

// INPUTBOXOKPROC and INPUTBOXCANCELPROC.
void InputBoxEvent(plat::DialogSession& dialog, plat::DialogEvent event, int id) {
  if (event != plat::DialogEvent::Clicked) return;
  if (id == kOk) {
    InputBoxAnswer = dialog.Text(kAnswerBox);
    dialog.End(-1);
  } else if (id == kCancel) {
    InputBoxAnswer.clear();
    dialog.End(0);
  }
}

int32_t InputBox(plat::WindowHandle parent, std::string_view title, std::string_view prompt,
                 std::string_view defaultText, plat::BSTR* answer, bool allowBlank) {
  const auto setAnswer = [&](std::string_view text) {
    if (!answer) return;
    plat::SysFreeString(*answer);
    *answer = Result(text);
  };
  while (true) {
    const int result = plat::RunDialog(InputBoxForm(parent, title, prompt, defaultText), InputBoxEvent);
    if (result == 0) {
      setAnswer({});
      return 0;
    }
    if (!TrimBlanks(InputBoxAnswer).empty()) {
      setAnswer(InputBoxAnswer);
      return -1;
    }
    if (allowBlank) {
      setAnswer({});
      return -1;
    }
    Message("You cannot leave the input blank.");
  }
}

}  // namespace
}  // namespace zortools

using namespace zortools;

extern "C" {

int16_t SUPERVISORSOVERRIDE(const int32_t* parent, const int32_t* /*notRead*/, const int16_t* noEffect) {
  return Guarded<int16_t>(0, [&] {
    (void)Value(noEffect);
    return SupervisorsOverride(Value(parent));
  });
}

int32_t PBINPUTBOX(int32_t parent, plat::BSTR title, plat::BSTR prompt, plat::BSTR defaultText, plat::BSTR* answer,
                   int32_t allowBlank) {
  // The strings passed by value belong to the library, which frees them whatever happens.
  const plat::BStr ownedTitle = plat::BStr::Adopt(title), ownedPrompt = plat::BStr::Adopt(prompt),
                   ownedDefault = plat::BStr::Adopt(defaultText);
  return Guarded<int32_t>(0, [&] {
    return InputBox(parent, ownedTitle.view(), ownedPrompt.view(), ownedDefault.view(), answer, allowBlank != 0);
  });
}

}  // extern "C"
