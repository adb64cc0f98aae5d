#pragma once
// The test backend of the boxes: answers are queued in the order the boxes will appear. A box
// that was not expected, or does not match what was expected, is reported through
// `onUnexpected` (a test failure) and answered with the most harmless choice, so a test never
// waits for a user. Dialogs built in code run without widgets: the test plays the user on a
// ScriptedDialog, which sends the dialog's handler the events a real dialog would.
//
// ScriptedUi (platform/scriptedui.h) extends the same queue with modal windows and the common
// dialogs, so a test states the order in which all of them appear.
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/boxes.h"

namespace plat {

// A dialog built in code, run without widgets for a test that plays its user.
class ScriptedDialog : public DialogSession {
public:
  ScriptedDialog(const DialogForm& form, const DialogHandler& handler);

  // ---- the user ----
  // Puts the focus into edit box `id` and types `text` over what it held (capitals in an
  // upper-case box; beyond maxLength the box refuses the rest and reports itself full).
  void Type(int id, std::string_view text);
  // Moves the focus to control `id` (a click or Tab).
  void Focus(int id);
  // Presses button `id` with the mouse: the focus moves to it first.
  void Click(int id);
  // Enter presses the default button; Escape and closing the window press button 2.
  void PressEnter();
  void PressEscape();

  // ---- what the user sees ----
  int Focused() const { return focused_; }
  bool Ended() const { return ended_; }
  int Result() const { return result_; }
  int32_t Background(int id) const;
  const DialogForm& Form() const { return form_; }

  // ---- DialogSession ----
  std::string Text(int id) const override;
  void SetText(int id, std::string_view text) override;
  void SetFocus(int id) override;
  void SetColours(int id, int32_t background, int32_t foreground) override;
  void End(int result) override;

private:
  const DialogControl* Control(int id) const;
  void Send(DialogEvent event, int id);

  DialogForm form_;
  const DialogHandler& handler_;
  std::map<int, std::string> texts_;
  std::map<int, int32_t> backgrounds_;
  int focused_ = 0;
  bool ended_ = false;
  int result_ = 0;
};

class ScriptedBoxes : public virtual BoxBackend {
public:
  // The next message box is answered with `answer`; when `promptContains` is given its prompt
  // must contain that text. The answer may be a key the user presses, kPressEnter or
  // kPressEscape: the box then gives what that key gives it (EnterAnswer, EscapeAnswer); Escape
  // at a box that it does not answer is reported.
  void ExpectMessageBox(int answer, std::string promptContains = {});
  static constexpr int kPressEnter = -1;
  static constexpr int kPressEscape = -2;
  // The next input box: `answer` typed and OK, or nullopt for Cancel.
  void ExpectInputBox(std::optional<std::string> answer, std::string promptContains = {});
  // The next dialog built in code (with the given object name when not empty) is handed to
  // `play`, which plays its user and must end it.
  void ExpectDialog(std::function<void(ScriptedDialog&)> play, std::string objectName = {});

  // What was shown so far.
  const std::vector<MessageBoxCall>& messageBoxes() const { return messageBoxes_; }
  const std::vector<InputBoxCall>& inputBoxes() const { return inputBoxes_; }
  const std::vector<std::string>& dialogs() const { return dialogs_; }
  // Expectations not used yet.
  size_t pending() const { return queue_.size(); }
  virtual void Clear();

  std::function<void(const std::string&)> onUnexpected;

  int messageBox(const MessageBoxCall& call) override;
  std::optional<std::string> inputBox(const InputBoxCall& call) override;
  int runDialog(const DialogForm& form, const DialogHandler& handler) override;

protected:
  // Queues an expectation of `kind` ("message box", "modal window" ...). Its `match` must be
  // contained in the subject shown, or equal it when `exact`; an empty match takes any subject.
  void Expect(std::string kind, std::string match, bool exact, std::any answer);
  // The answer of the next expectation when it is of `kind` and matches `subject`; otherwise the
  // mismatch is reported and nothing is taken.
  std::optional<std::any> Take(const std::string& kind, const std::string& subject);
  void Report(const std::string& what);

private:
  struct Expectation {
    std::string kind;
    std::string match;
    bool exact = false;
    std::any answer;
  };
  std::deque<Expectation> queue_;
  std::vector<MessageBoxCall> messageBoxes_;
  std::vector<InputBoxCall> inputBoxes_;
  std::vector<std::string> dialogs_;
};

}  // namespace plat
