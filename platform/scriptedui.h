#pragma once
// The test backend of the dialogs: answers are queued in the order the boxes will appear. A box
// that was not expected, or does not match what was expected, is reported through
// `onUnexpected` (a test failure) and answered with the most harmless choice, so a test never
// waits for a user.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/commondialog.h"
#include "platform/dialogs.h"

namespace plat {

// Also the test backend of the common dialogs, on the same queue, so a test states the order
// in which boxes and dialogs appear.
class ScriptedUi : public UiBackend, public CommonDialogBackend {
public:
  // The next message box is answered with `answer`; when `promptContains` is given its prompt
  // must contain that text.
  void ExpectMessageBox(int answer, std::string promptContains = {});
  // The next input box: `answer` typed and OK, or nullopt for Cancel.
  void ExpectInputBox(std::optional<std::string> answer, std::string promptContains = {});
  // The next modal window (with the given object name when not empty) is handed to `handler`,
  // which plays the user and returns the window's result code.
  void ExpectModal(std::function<int(QWidget&)> handler, std::string objectName = {});

  // The next open or save dialog (whose title contains `titleContains`): `answer` chosen, or
  // nullopt for Cancel.
  void ExpectFileDialog(std::optional<std::string> answer, std::string titleContains = {});
  void ExpectColorDialog(std::optional<int32_t> answer);
  void ExpectFontDialog(std::optional<FontChoice> answer);
  void ExpectPrinterDialog(bool ok);
  void ExpectFolderDialog(std::optional<std::string> answer, std::string titleContains = {});

  // What was shown so far.
  const std::vector<MessageBoxCall>& messageBoxes() const { return messageBoxes_; }
  const std::vector<InputBoxCall>& inputBoxes() const { return inputBoxes_; }
  const std::vector<std::string>& modalWindows() const { return modalWindows_; }
  const std::vector<FileDialogRequest>& fileDialogs() const { return fileDialogs_; }
  // Expectations not used yet.
  size_t pending() const { return queue_.size(); }
  void Clear();

  std::function<void(const std::string&)> onUnexpected;

  int messageBox(const MessageBoxCall& call) override;
  std::optional<std::string> inputBox(const InputBoxCall& call) override;
  int showModal(const ModalCall& call) override;

  std::optional<std::string> fileDialog(const FileDialogRequest& request) override;
  std::optional<int32_t> colorDialog(const ColorDialogRequest& request) override;
  std::optional<FontChoice> fontDialog(const FontDialogRequest& request) override;
  bool printerDialog(const PrinterDialogRequest& request) override;
  std::optional<std::string> folderDialog(const FolderDialogRequest& request) override;

private:
  enum class Kind { MessageBox, InputBox, Modal, FileDialog, ColorDialog, FontDialog, PrinterDialog, FolderDialog };
  struct Expectation {
    Kind kind;
    int answer = 0;
    std::optional<std::string> text;
    std::string match;
    std::function<int(QWidget&)> handler;
    std::optional<FontChoice> font;
  };
  bool Take(Kind kind, const std::string& subject, Expectation& out);
  void Report(const std::string& what);

  std::deque<Expectation> queue_;
  std::vector<MessageBoxCall> messageBoxes_;
  std::vector<InputBoxCall> inputBoxes_;
  std::vector<std::string> modalWindows_;
  std::vector<FileDialogRequest> fileDialogs_;
};

}  // namespace plat
