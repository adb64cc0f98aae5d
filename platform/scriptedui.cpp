/*
 * Each expectation becomes an entry of the ScriptedBoxes queue, named by its kind and a text to
 * match, with the answer held in a std::any; each call from the program takes the entry of its
 * kind and casts the answer back. Modal windows, file dialogs, printer dialogs and pop-up menus
 * are also logged as they appear, and Clear empties these logs along with the queue.
 */
#include "platform/scriptedui.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace plat {

using ModalHandler = std::function<int(QWidget&)>;
using TextAnswer = std::optional<std::string>;

// Stored as a ModalHandler, the exact type showModal casts back to; every Expect must store the
// type its call casts.
void ScriptedUi::ExpectModal(ModalHandler handler, std::string objectName) {
  Expect("modal window", std::move(objectName), true, std::move(handler));
}

void ScriptedUi::ExpectFileDialog(TextAnswer answer, std::string titleContains) {
  Expect("file dialog", std::move(titleContains), false, std::move(answer));
}

void ScriptedUi::ExpectColorDialog(std::optional<int32_t> answer) { Expect("colour dialog", {}, false, answer); }

void ScriptedUi::ExpectFontDialog(std::optional<FontChoice> answer) { Expect("font dialog", {}, false, std::move(answer)); }

// A confirmed dialog without a choice of its own comes back as it was preset.
void ScriptedUi::ExpectPrinterDialog(bool ok) {
  // The ok case stores a PrinterChoice with an empty device name, which printerDialog turns into
  // the request as preset; cancel stores nullopt.
  Expect("printer dialog", {}, false, ok ? std::optional<PrinterChoice>(PrinterChoice{}) : std::nullopt);
}

void ScriptedUi::ExpectPrinterDialog(PrinterChoice choice) {
  Expect("printer dialog", {}, false, std::optional<PrinterChoice>(std::move(choice)));
}

void ScriptedUi::ExpectFolderDialog(TextAnswer answer, std::string titleContains) {
  Expect("folder dialog", std::move(titleContains), false, std::move(answer));
}

void ScriptedUi::ExpectPopupMenu(TextAnswer choose, std::string menuName) {
  Expect("pop-up menu", std::move(menuName), true, std::move(choose));
}

void ScriptedUi::Clear() {
  ScriptedBoxes::Clear();
  popupMenus_.clear();
  fileDialogs_.clear();
  printerDialogs_.clear();
  modalWindows_.clear();
}

// The name is logged before matching, so an unexpected window is listed too. A queued, non-empty
// handler plays the user; otherwise the window is hidden and 0 returned.
int ScriptedUi::showModal(const ModalCall& call) {
  modalWindows_.push_back(call.objectName);
  if (const auto answer = Take("modal window", call.objectName)) {
    const auto& handler = std::any_cast<const ModalHandler&>(*answer);
    if (handler) return handler(*call.window);
  }
  if (call.window) call.window->hide();
  return 0;
}

std::optional<std::string> ScriptedUi::fileDialog(const FileDialogRequest& request) {
  fileDialogs_.push_back(request);
  // The stored optional comes back as it is: nullopt means Cancel, as does no queued answer.
  if (const auto answer = Take("file dialog", request.title)) return std::any_cast<TextAnswer>(*answer);
  return std::nullopt;
}

std::optional<int32_t> ScriptedUi::colorDialog(const ColorDialogRequest&) {
  if (const auto answer = Take("colour dialog", "colour")) return std::any_cast<std::optional<int32_t>>(*answer);
  return std::nullopt;
}

std::optional<FontChoice> ScriptedUi::fontDialog(const FontDialogRequest& request) {
  if (const auto answer = Take("font dialog", request.font.name)) return std::any_cast<std::optional<FontChoice>>(*answer);
  return std::nullopt;
}

std::optional<PrinterChoice> ScriptedUi::printerDialog(const PrinterDialogRequest& request) {
  printerDialogs_.push_back(request);
  const auto answer = Take("printer dialog", request.deviceName);
  if (!answer) return std::nullopt;
  std::optional<PrinterChoice> choice = std::any_cast<std::optional<PrinterChoice>>(*answer);
  // An empty device name stands for "as preset": the request's device and setup are copied, and
  // its port becomes the output file unless it is "FILE:", which gives an empty one.
  if (choice && choice->deviceName.empty()) {
    choice = PrinterChoice{};
    choice->deviceName = request.deviceName;
    choice->setup = request.setup;
    choice->outputFile = request.port == "FILE:" ? std::string() : request.port;
  }
  return choice;
}

std::optional<std::string> ScriptedUi::folderDialog(const FolderDialogRequest& request) {
  if (const auto answer = Take("folder dialog", request.title)) return std::any_cast<TextAnswer>(*answer);
  return std::nullopt;
}

QAction* ScriptedUi::popupMenu(const PopupMenuCall& call) {
  std::vector<std::string> captions;
  // Captions are logged before the answer is looked up, each separator as "-".
  for (const QAction* item : call.menu->actions()) captions.push_back(item->isSeparator() ? "-" : item->text().toStdString());
  popupMenus_.push_back(captions);
  const auto answer = Take("pop-up menu", call.menu->objectName().toStdString());
  if (!answer) return nullptr;
  const auto choose = std::any_cast<TextAnswer>(*answer);
  if (!choose) return nullptr;
  // Only non-separator items are compared, by exact caption; the first match is triggered and
  // returned.
  for (QAction* item : call.menu->actions()) {
    if (!item->isSeparator() && item->text().toStdString() == *choose) {
      item->trigger();
      return item;
    }
  }
  // A caption naming no item is reported, and the menu is dismissed with nothing chosen.
  Report("pop-up menu has no item \"" + *choose + "\"");
  return nullptr;
}

}  // namespace plat
