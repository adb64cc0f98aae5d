/*
 * Answers message boxes, input boxes and dialogs from a script instead of showing them.
 * ScriptedBoxes holds a queue of expected boxes in order. Each messageBox, inputBox or runDialog
 * call records what was asked, checks it against the front expectation and returns that
 * expectation's answer. A dialog's expectation is a function that drives a ScriptedDialog: its
 * typing, clicks and key presses become events sent to the form's handler, until the handler calls
 * End. An empty queue, a mismatch or a dialog left open goes to Report.
 */
#include "platform/runtime/scriptedboxes.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace plat {

// ---- ScriptedDialog ----------------------------------------------------------------------------

ScriptedDialog::ScriptedDialog(const DialogForm& form, const DialogHandler& handler) : form_(form), handler_(handler) {
  // Controls are keyed by id, so with duplicate ids the last control's text wins. Every background
  // starts white (0xFFFFFF).
  for (const DialogControl& c : form_.controls) {
    texts_[c.id] = c.text;
    backgrounds_[c.id] = 0xFFFFFF;
  }
  // As a dialog opens, the focus goes to its first edit box or button.
  for (const DialogControl& c : form_.controls) {
    // If the first such control is an edit box, SetFocus may send FocusIn, so the handler can
    // already run during construction.
    if (c.kind != DialogControl::Kind::Label) {
      SetFocus(c.id);
      break;
    }
  }
}

const DialogControl* ScriptedDialog::Control(int id) const {
  for (const DialogControl& c : form_.controls) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

void ScriptedDialog::Send(DialogEvent event, int id) {
  // After End, no event reaches the handler.
  if (!ended_ && handler_) handler_(*this, event, id);
}

void ScriptedDialog::Type(int id, std::string_view text) {
  // Focus comes first, so FocusOut and FocusIn fire before the text changes, even when the box
  // then refuses the text.
  Focus(id);
  const DialogControl* box = Control(id);
  if (!box || box->kind != DialogControl::Kind::Edit || ended_) return;
  std::string typed(text);
  if (box->upperCase) {
    for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // The box counts characters, not the bytes of their UTF-8 ("ü" is one).
  size_t characters = 0, keep = typed.size();
  for (size_t i = 0; i < typed.size(); ++i) {
    // Continuation bytes (10xxxxxx) are skipped, so the cut always falls at the start of a
    // character. With maxLength 2 and "aüb", "a" counts 1, the lead byte of "ü" counts 2, and at
    // "b" the count is already 2, so keep is 3: the box holds "aü" and EditFull is sent.
    if ((static_cast<unsigned char>(typed[i]) & 0xC0) == 0x80) continue;
    if (box->maxLength > 0 && characters == static_cast<size_t>(box->maxLength)) {
      keep = i;
      break;
    }
    ++characters;
  }
  const bool full = keep < typed.size();
  typed.resize(keep);
  // The typed text replaces the whole box text. A maxLength of 0 or less means no limit.
  texts_[id] = typed;
  if (full) Send(DialogEvent::EditFull, id);
}

void ScriptedDialog::Focus(int id) { SetFocus(id); }

void ScriptedDialog::Click(int id) {
  Focus(id);
  Send(DialogEvent::Clicked, id);
}

void ScriptedDialog::PressEnter() {
  for (const DialogControl& c : form_.controls) {
    // Enter clicks only the first default button, without moving the focus; with no default button
    // it does nothing.
    if (c.kind == DialogControl::Kind::Button && c.isDefault) return Send(DialogEvent::Clicked, c.id);
  }
}

// Escape always clicks id 2, whether or not the form has such a control.
void ScriptedDialog::PressEscape() { Send(DialogEvent::Clicked, 2); }

int32_t ScriptedDialog::Background(int id) const {
  const auto it = backgrounds_.find(id);
  return it == backgrounds_.end() ? 0xFFFFFF : it->second;
}

std::string ScriptedDialog::Text(int id) const {
  const auto it = texts_.find(id);
  return it == texts_.end() ? std::string() : it->second;
}

void ScriptedDialog::SetText(int id, std::string_view text) {
  // Unknown ids are ignored and no event is sent, so a handler can set text without calling itself
  // again.
  if (Control(id)) texts_[id] = std::string(text);
}

void ScriptedDialog::SetFocus(int id) {
  const DialogControl* target = Control(id);
  // focused_ changes before any event is sent, so a handler that reads the focus sees the new
  // control.
  if (!target || target->kind == DialogControl::Kind::Label || id == focused_ || ended_) return;
  const int previous = focused_;
  focused_ = id;
  const DialogControl* left = Control(previous);
  if (left && left->kind == DialogControl::Kind::Edit) Send(DialogEvent::FocusOut, previous);
  // The check skips FocusIn when the FocusOut handler has already moved the focus elsewhere.
  if (target->kind == DialogControl::Kind::Edit && focused_ == id) Send(DialogEvent::FocusIn, id);
}

// Only the background is kept; the second colour is dropped.
void ScriptedDialog::SetColours(int id, int32_t background, int32_t) {
  if (Control(id)) backgrounds_[id] = background;
}

void ScriptedDialog::End(int result) {
  // The first End wins, and later calls keep its result.
  if (ended_) return;
  ended_ = true;
  result_ = result;
}

// ---- ScriptedBoxes -----------------------------------------------------------------------------

void ScriptedBoxes::ExpectMessageBox(int answer, std::string promptContains) {
  Expect("message box", std::move(promptContains), false, answer);
}

void ScriptedBoxes::ExpectInputBox(std::optional<std::string> answer, std::string promptContains) {
  Expect("input box", std::move(promptContains), false, std::move(answer));
}

void ScriptedBoxes::ExpectDialog(std::function<void(ScriptedDialog&)> play, std::string objectName) {
  // A dialog must match its object name exactly, while a message or input box need only contain
  // the match in its prompt. An empty match accepts any subject.
  Expect("dialog", std::move(objectName), true, std::move(play));
}

void ScriptedBoxes::Clear() {
  queue_.clear();
  messageBoxes_.clear();
  inputBoxes_.clear();
  dialogs_.clear();
}

void ScriptedBoxes::Expect(std::string kind, std::string match, bool exact, std::any answer) {
  queue_.push_back({std::move(kind), std::move(match), exact, std::move(answer)});
}

void ScriptedBoxes::Report(const std::string& what) {
  if (onUnexpected) {
    onUnexpected(what);
  } else {
    std::fprintf(stderr, "unexpected dialog: %s\n", what.c_str());
    std::abort();
  }
}

// On a mismatch the expectation stays at the front, so the next box is checked against it again;
// only a match pops it. When onUnexpected returns, the caller falls back to its own answer.
std::optional<std::any> ScriptedBoxes::Take(const std::string& kind, const std::string& subject) {
  if (queue_.empty()) {
    Report("unexpected " + kind + ": " + subject);
    return std::nullopt;
  }
  const Expectation& next = queue_.front();
  if (next.kind != kind) {
    Report("expected a " + next.kind + " but got a " + kind + ": " + subject);
    return std::nullopt;
  }
  const bool matches = next.match.empty() || (next.exact ? next.match == subject : subject.find(next.match) != std::string::npos);
  if (!matches) {
    Report(kind + " \"" + subject + "\" does not match \"" + next.match + "\"");
    return std::nullopt;
  }
  std::any answer = std::move(queue_.front().answer);
  queue_.pop_front();
  return answer;
}

int ScriptedBoxes::messageBox(const MessageBoxCall& call) {
  messageBoxes_.push_back(call);
  const auto answer = Take("message box", call.prompt);
  if (!answer) return HarmlessAnswer(call.style);
  // The kind check ensures the answer is an int. kPressEnter and kPressEscape mean a key was
  // pressed; any other number is returned as the button pressed.
  switch (const int given = std::any_cast<int>(*answer)) {
    case kPressEnter:
      return EnterAnswer(call.style);
    case kPressEscape:
      if (const std::optional<int> escape = EscapeAnswer(call)) return *escape;
      // A real box would still be waiting for a button.
      Report("Escape answers nothing in the message box \"" + call.prompt + "\"");
      return HarmlessAnswer(call.style);
    default:
      return given;
  }
}

std::optional<std::string> ScriptedBoxes::inputBox(const InputBoxCall& call) {
  inputBoxes_.push_back(call);
  // A scripted empty optional comes back just like a failed match.
  if (const auto answer = Take("input box", call.prompt)) return std::any_cast<std::optional<std::string>>(*answer);
  return std::nullopt;
}

int ScriptedBoxes::runDialog(const DialogForm& form, const DialogHandler& handler) {
  // The name is recorded before matching, so dialogs_ also lists refused dialogs. A refused dialog
  // returns 0 without building a ScriptedDialog, so its handler never runs.
  dialogs_.push_back(form.objectName);
  const auto answer = Take("dialog", form.objectName);
  if (!answer) return 0;
  ScriptedDialog dialog(form, handler);
  // The play function runs to its end here, and the result is whatever value End received.
  std::any_cast<const std::function<void(ScriptedDialog&)>&>(*answer)(dialog);
  if (!dialog.Ended()) {
    // A real dialog would still be waiting for its user.
    Report("dialog \"" + form.objectName + "\" was left open");
    return 0;
  }
  return dialog.Result();
}

}  // namespace plat
