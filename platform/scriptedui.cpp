#include "platform/scriptedui.h"

#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace plat {

void ScriptedUi::ExpectMessageBox(int answer, std::string promptContains) {
  queue_.push_back({Kind::MessageBox, answer, std::nullopt, std::move(promptContains), {}, {}});
}

void ScriptedUi::ExpectInputBox(std::optional<std::string> answer, std::string promptContains) {
  queue_.push_back({Kind::InputBox, 0, std::move(answer), std::move(promptContains), {}, {}});
}

void ScriptedUi::ExpectModal(std::function<int(QWidget&)> handler, std::string objectName) {
  queue_.push_back({Kind::Modal, 0, std::nullopt, std::move(objectName), std::move(handler), {}});
}

void ScriptedUi::ExpectFileDialog(std::optional<std::string> answer, std::string titleContains) {
  queue_.push_back({Kind::FileDialog, 0, std::move(answer), std::move(titleContains), {}, {}});
}

void ScriptedUi::ExpectColorDialog(std::optional<int32_t> answer) {
  queue_.push_back({Kind::ColorDialog, answer.value_or(0), answer ? std::optional<std::string>("") : std::nullopt, {}, {}, {}});
}

void ScriptedUi::ExpectFontDialog(std::optional<FontChoice> answer) {
  queue_.push_back({Kind::FontDialog, answer ? 1 : 0, std::nullopt, {}, {}, std::move(answer)});
}

void ScriptedUi::ExpectPrinterDialog(bool ok) {
  queue_.push_back({Kind::PrinterDialog, ok ? 1 : 0, std::nullopt, {}, {}, {}});
}

void ScriptedUi::ExpectFolderDialog(std::optional<std::string> answer, std::string titleContains) {
  queue_.push_back({Kind::FolderDialog, 0, std::move(answer), std::move(titleContains), {}, {}});
}

void ScriptedUi::Clear() {
  fileDialogs_.clear();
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
  static const char* const names[] = {"message box", "input box",     "modal window",   "file dialog",
                                      "colour dialog", "font dialog", "printer dialog", "folder dialog"};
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

namespace plat {

std::optional<std::string> ScriptedUi::fileDialog(const FileDialogRequest& request) {
  fileDialogs_.push_back(request);
  Expectation e;
  if (Take(Kind::FileDialog, request.title, e)) return e.text;
  return std::nullopt;
}

std::optional<int32_t> ScriptedUi::colorDialog(const ColorDialogRequest&) {
  Expectation e;
  if (Take(Kind::ColorDialog, "colour", e) && e.text) return e.answer;
  return std::nullopt;
}

std::optional<FontChoice> ScriptedUi::fontDialog(const FontDialogRequest& request) {
  Expectation e;
  if (Take(Kind::FontDialog, request.font.name, e)) return e.font;
  return std::nullopt;
}

bool ScriptedUi::printerDialog(const PrinterDialogRequest&) {
  Expectation e;
  return Take(Kind::PrinterDialog, "printer", e) && e.answer != 0;
}

std::optional<std::string> ScriptedUi::folderDialog(const FolderDialogRequest& request) {
  Expectation e;
  if (Take(Kind::FolderDialog, request.title, e)) return e.text;
  return std::nullopt;
}

}  // namespace plat
