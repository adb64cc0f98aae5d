#include "platform/scriptedui.h"

#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace plat {

void ScriptedUi::ExpectMessageBox(int answer, std::string promptContains) {
  queue_.push_back({Kind::MessageBox, answer, std::nullopt, std::move(promptContains), {}});
}

void ScriptedUi::ExpectInputBox(std::optional<std::string> answer, std::string promptContains) {
  queue_.push_back({Kind::InputBox, 0, std::move(answer), std::move(promptContains), {}});
}

void ScriptedUi::ExpectModal(std::function<int(QWidget&)> handler, std::string objectName) {
  queue_.push_back({Kind::Modal, 0, std::nullopt, std::move(objectName), std::move(handler)});
}

void ScriptedUi::Clear() {
  queue_.clear();
  messageBoxes_.clear();
  inputBoxes_.clear();
  modalWindows_.clear();
}

void ScriptedUi::Report(const std::string& what) {
  if (onUnexpected) {
    onUnexpected(what);
  } else {
    std::fprintf(stderr, "unexpected dialog: %s\n", what.c_str());
    std::abort();
  }
}

bool ScriptedUi::Take(Kind kind, const std::string& subject, Expectation& out) {
  static const char* const names[] = {"message box", "input box", "modal window"};
  if (queue_.empty()) {
    Report(std::string("unexpected ") + names[static_cast<int>(kind)] + ": " + subject);
    return false;
  }
  Expectation next = queue_.front();
  if (next.kind != kind) {
    Report(std::string("expected a ") + names[static_cast<int>(next.kind)] + " but got a " +
           names[static_cast<int>(kind)] + ": " + subject);
    return false;
  }
  const bool matches = kind == Kind::Modal ? (next.match.empty() || next.match == subject)
                                           : subject.find(next.match) != std::string::npos;
  if (!matches) {
    Report(std::string(names[static_cast<int>(kind)]) + " \"" + subject + "\" does not match \"" + next.match + "\"");
    return false;
  }
  queue_.pop_front();
  out = std::move(next);
  return true;
}

int ScriptedUi::messageBox(const MessageBoxCall& call) {
  messageBoxes_.push_back(call);
  Expectation e;
  if (Take(Kind::MessageBox, call.prompt, e)) return e.answer;
  // The harmless answer: Cancel where offered, else No, else Ignore, else OK.
  const std::vector<int> buttons = MessageBoxButtons(call.style);
  for (const int preferred : {vbCancel, vbNo, vbIgnore, vbOK}) {
    for (const int b : buttons) {
      if (b == preferred) return b;
    }
  }
  return buttons.front();
}

std::optional<std::string> ScriptedUi::inputBox(const InputBoxCall& call) {
  inputBoxes_.push_back(call);
  Expectation e;
  if (Take(Kind::InputBox, call.prompt, e)) return e.text;
  return std::nullopt;
}

int ScriptedUi::showModal(const ModalCall& call) {
  modalWindows_.push_back(call.objectName);
  Expectation e;
  if (Take(Kind::Modal, call.objectName, e) && e.handler) return e.handler(*call.window);
  if (call.window) call.window->hide();
  return 0;
}

}  // namespace plat
