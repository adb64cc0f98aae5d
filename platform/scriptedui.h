#pragma once
// The test backend of everything a user answers on screen: the boxes and dialogs built in code
// (ScriptedBoxes, platform/runtime/scriptedboxes.h), the program's modal windows and the common
// dialogs, on one queue, so a test states the order in which they appear. A box or window that
// was not expected, or does not match what was expected, is reported through `onUnexpected`
// (a test failure) and answered with the most harmless choice, so a test never waits for a user.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/commondialog.h"
#include "platform/dialogs.h"
#include "platform/runtime/scriptedboxes.h"

namespace plat {

class ScriptedUi : public UiBackend, public ScriptedBoxes, public CommonDialogBackend {
public:
  // The next modal window (with the given object name when not empty) is handed to `handler`,
  // which plays the user and returns the window's result code.
  void ExpectModal(std::function<int(QWidget&)> handler, std::string objectName = {});

  // The next open or save dialog (whose title contains `titleContains`): `answer` chosen, or
  // nullopt for Cancel.
  void ExpectFileDialog(std::optional<std::string> answer, std::string titleContains = {});
  void ExpectColorDialog(std::optional<int32_t> answer);
  void ExpectFontDialog(std::optional<FontChoice> answer);
  // The next printer dialog: confirmed as it was preset (ok) or cancelled.
  void ExpectPrinterDialog(bool ok);
  // The next printer dialog, confirmed with `choice`.
  void ExpectPrinterDialog(PrinterChoice choice);
  void ExpectFolderDialog(std::optional<std::string> answer, std::string titleContains = {});
  // The next pop-up menu (with the given object name when not empty): its item captioned
  // `choose` is chosen and triggered, or with nullopt the menu is dismissed.
  void ExpectPopupMenu(std::optional<std::string> choose, std::string menuName = {});

  // What was shown so far (the boxes: see ScriptedBoxes).
  const std::vector<std::string>& modalWindows() const { return modalWindows_; }
  const std::vector<FileDialogRequest>& fileDialogs() const { return fileDialogs_; }
  // The items of each pop-up menu shown, by caption ("-" for a separator).
  const std::vector<std::vector<std::string>>& popupMenus() const { return popupMenus_; }
  const std::vector<PrinterDialogRequest>& printerDialogs() const { return printerDialogs_; }
  void Clear() override;

  int showModal(const ModalCall& call) override;
  // Dialogs built in code are played on a ScriptedDialog (ExpectDialog), not as widgets.
  int runDialog(const DialogForm& form, const DialogHandler& handler) override {
    return ScriptedBoxes::runDialog(form, handler);
  }

  std::optional<std::string> fileDialog(const FileDialogRequest& request) override;
  std::optional<int32_t> colorDialog(const ColorDialogRequest& request) override;
  std::optional<FontChoice> fontDialog(const FontDialogRequest& request) override;
  std::optional<PrinterChoice> printerDialog(const PrinterDialogRequest& request) override;
  std::optional<std::string> folderDialog(const FolderDialogRequest& request) override;
  QAction* popupMenu(const PopupMenuCall& call) override;

private:
  std::vector<std::vector<std::string>> popupMenus_;
  std::vector<std::string> modalWindows_;
  std::vector<FileDialogRequest> fileDialogs_;
  std::vector<PrinterDialogRequest> printerDialogs_;
};

}  // namespace plat
