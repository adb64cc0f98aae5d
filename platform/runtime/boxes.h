#pragma once
// Message boxes, input boxes and small dialogs built in code, for code that links no widgets
// (the tools library, the engine, the project file). The caller says what to show; whoever
// installed the box backend shows it: the program's GUI at start-up
// (plat::InstallDesktopServices, platform/desktopservices.h), a test its scripted answers
// (ScriptedBoxes, or ScriptedUi in platform/scriptedui.h). Until one is installed, a program that
// runs a Qt widgets application (one that loads the tools library) gets the GUI's boxes on its
// first box; in any other a box is written to standard error and answered with its most harmless
// button.
//
// Callers get the classic return values: vbYes, vbCancel ..., "" for a cancelled input box.
//
//   if (plat::MsgBox("Save the changes?", plat::vbYesNo | plat::vbQuestion) == plat::vbYes) ...
//   const std::string width = plat::InputBox("Aisle width", "Adjust", "3.10");   // "" = Cancel
//
// A dialog built in code is a list of controls placed in dialog units, and one handler that
// gets its events (a button pressed, an edit box gaining or losing the focus, an edit box
// that is full) and acts on the running dialog through a DialogSession; End() closes it with
// the result RunDialog returns. Escape, and closing the window, press button 2 (Cancel); Enter
// presses the default button. A dialog that ends without End() returns 0.
//
//   plat::DialogForm form;
//   form.objectName = "PBInputBox";                      // tests expect the dialog by this name
//   form.title = "Quantity";
//   form.width = 150;
//   form.height = 90;
//   form.controls = {
//       plat::DialogControl::Label(301, 5, 5, 90, 40, "How many?"),
//       plat::DialogControl::Edit(300, 5, 50, 135, 12, "1"),
//       plat::DialogControl::Button(1, 100, 5, 40, 14, "&Ok", /*isDefault=*/true),
//       plat::DialogControl::Button(2, 100, 20, 40, 14, "&Cancel"),
//   };
//   std::string answer;
//   const int result = plat::RunDialog(form, [&](plat::DialogSession& dialog, plat::DialogEvent event, int id) {
//     if (event != plat::DialogEvent::Clicked) return;
//     answer = id == 1 ? dialog.Text(300) : "";
//     dialog.End(id == 1 ? -1 : 0);
//   });
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/windowservice.h"

namespace plat {

enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
  vbApplicationModal = 0,
  vbSystemModal = 4096,
};

enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// The application title used when a box is given none.
inline constexpr const char* kAppTitle = "Baymora";

struct MessageBoxCall {
  std::string prompt;  // lines separated by CR, CR LF or LF, as the caller wrote them
  std::string title;   // the application title when the caller gave none
  int style = vbOKOnly;
  // The answer Escape and the window's close button give, where the caller chose one (No for a
  // question whose No leaves everything as it was); 0 for the box's own (EscapeAnswer).
  int escape = 0;
};

struct InputBoxCall {
  std::string prompt;
  std::string title;
  std::string defaultText;
};

// ---- dialogs built in code -----------------------------------------------------------------

// One control of a dialog built in code. Positions and sizes are dialog units of the dialog's
// font: a quarter of its average character width across, an eighth of its height down.
struct DialogControl {
  enum class Kind { Label, Edit, Button };
  Kind kind = Kind::Label;
  int id = 0;  // the number events name it by; the control's object name is this number as text
  int x = 0, y = 0, width = 0, height = 0;
  std::string text;
  // Edit boxes.
  bool password = false;   // a mask character shows for each character typed
  bool upperCase = false;  // letters typed become capitals
  int maxLength = 0;       // characters it takes at most (0: no limit of its own)
  // Buttons.
  bool isDefault = false;  // Enter presses it

  static DialogControl Label(int id, int x, int y, int width, int height, std::string text);
  static DialogControl Edit(int id, int x, int y, int width, int height, std::string text = {});
  static DialogControl Button(int id, int x, int y, int width, int height, std::string text, bool isDefault = false);
};

struct DialogForm {
  std::string objectName;  // identifies the dialog (tests expect it by this name)
  std::string title;
  int width = 0, height = 0;  // dialog units
  std::vector<DialogControl> controls;
  std::string fontName = "MS Sans Serif";  // the dialog font; the desktop's nearest face is used
  int fontPoints = 8;
  WindowHandle owner = 0;    // the window it is shown over; 0 for none (centred on the screen)
  bool centred = false;      // centred on the screen even when it has an owner
  bool closeButton = true;   // false: a title bar without the window menu and the Close button
  bool stayOnTop = false;    // kept above every other window
};

enum class DialogEvent {
  Clicked,   // a button was pressed (Escape and closing the window press button 2)
  FocusIn,   // an edit box got the input focus
  FocusOut,  // an edit box lost it
  EditFull,  // an edit box refused a character because it holds maxLength already
};

// The running dialog, as its handler sees it.
class DialogSession {
public:
  virtual ~DialogSession() = default;
  virtual std::string Text(int id) const = 0;
  virtual void SetText(int id, std::string_view text) = 0;
  virtual void SetFocus(int id) = 0;
  // Colours as &HBBGGRR values.
  virtual void SetColours(int id, int32_t background, int32_t foreground) = 0;
  // Closes the dialog; RunDialog returns `result`.
  virtual void End(int result) = 0;
};

using DialogHandler = std::function<void(DialogSession& dialog, DialogEvent event, int id)>;

// ---- the backend ---------------------------------------------------------------------------

class BoxBackend {
public:
  virtual ~BoxBackend() = default;
  virtual int messageBox(const MessageBoxCall& call) = 0;
  // nullopt when the user cancelled.
  virtual std::optional<std::string> inputBox(const InputBoxCall& call) = 0;
  // Runs the dialog modally; the result its handler gave End(), 0 when it ended otherwise.
  virtual int runDialog(const DialogForm& form, const DialogHandler& handler) = 0;
};

// Replaces the backend (nullptr: back to the one the program installed, or to standard error).
// The caller keeps ownership.
void SetBoxBackend(BoxBackend* backend);
// The program's own backend, used whenever no other is set (the GUI's, installed at start-up).
void SetDefaultBoxBackend(BoxBackend* backend);
BoxBackend& CurrentBoxBackend();

int MsgBox(std::string_view prompt, int style = vbOKOnly, std::string_view title = {}, int escape = 0);
// "" when cancelled.
std::string InputBox(std::string_view prompt, std::string_view title = {}, std::string_view defaultText = {});
// The same, telling a cancel apart from an empty answer.
std::optional<std::string> InputBoxOrCancel(std::string_view prompt, std::string_view title = {},
                                            std::string_view defaultText = {});
int RunDialog(const DialogForm& form, const DialogHandler& handler);

// The buttons a style shows, in order, as their result values.
std::vector<int> MessageBoxButtons(int style);
// The answer that does least: Cancel where offered, else No, else Ignore, else OK.
int HarmlessAnswer(int style);
// The answer Enter gives: the default button the style names (vbDefaultButton2 the second), the
// first where it names none of the box's buttons.
int EnterAnswer(int style);
// The answer Escape and the window's close button give: Cancel where the box has it, OK for a box
// of OK alone, the caller's choice (`escape`) where it made one; none otherwise, as a box of Yes
// and No waits for a button.
std::optional<int> EscapeAnswer(const MessageBoxCall& call);

}  // namespace plat
