#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace plat {
namespace {

QString DisplayText(std::string_view text) {
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  return s;
}

const char* ButtonText(int result) {
  switch (result) {
    case vbOK: return "OK";
    case vbCancel: return "Cancel";
    case vbAbort: return "&Abort";
    case vbRetry: return "&Retry";
    case vbIgnore: return "&Ignore";
    case vbYes: return "&Yes";
    case vbNo: return "&No";
  }
  return "OK";
}

class QtUiBackend : public UiBackend {
public:
  int messageBox(const MessageBoxCall& call) override {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(DisplayText(call.title));
    box.setText(DisplayText(call.prompt));
    switch (call.style & 0x70) {
      case vbCritical: box.setIcon(QMessageBox::Critical); break;
      case vbQuestion: box.setIcon(QMessageBox::Question); break;
      case vbExclamation: box.setIcon(QMessageBox::Warning); break;
      case vbInformation: box.setIcon(QMessageBox::Information); break;
      default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const std::vector<int> buttons = MessageBoxButtons(call.style);
    std::vector<std::pair<QAbstractButton*, int>> map;
    for (const int result : buttons) {
      QPushButton* b = box.addButton(QString::fromLatin1(ButtonText(result)), QMessageBox::ActionRole);
      map.emplace_back(b, result);
    }
    const size_t defaultIndex = static_cast<size_t>((call.style >> 8) & 3);
    if (defaultIndex < map.size()) box.setDefaultButton(static_cast<QPushButton*>(map[defaultIndex].first));
    // Escape answers Cancel where there is one; a box of OK alone closes with OK.
    for (const auto& [button, result] : map) {
      if (result == vbCancel || (buttons.size() == 1 && result == vbOK)) box.setEscapeButton(button);
    }
    box.exec();
    for (const auto& [button, result] : map) {
      if (box.clickedButton() == button) return result;
    }
    return buttons.size() == 1 ? buttons.front() : vbCancel;
  }

  std::optional<std::string> inputBox(const InputBoxCall& call) override {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), DisplayText(call.title),
                                               DisplayText(call.prompt), QLineEdit::Normal,
                                               QString::fromStdString(call.defaultText), &ok);
    if (!ok) return std::nullopt;
    return text.toStdString();
  }

  int showModal(const ModalCall& call) override {
    if (auto* dialog = qobject_cast<QDialog*>(call.window)) return dialog->exec();
    // A plain window runs modally until it is hidden or closed.
    call.window->setWindowModality(Qt::ApplicationModal);
    call.window->show();
    while (call.window->isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
  }
};

QtUiBackend& QtBackend() {
  static QtUiBackend backend;
  return backend;
}

UiBackend* current = nullptr;

}  // namespace

std::vector<int> MessageBoxButtons(int style) {
  switch (style & 0x0F) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
  }
}

void SetUiBackend(UiBackend* backend) { current = backend; }

UiBackend& CurrentUiBackend() { return current ? *current : QtBackend(); }

int MsgBox(std::string_view prompt, int style, std::string_view title) {
  MessageBoxCall call{std::string(prompt), title.empty() ? std::string(kAppTitle) : std::string(title), style};
  return CurrentUiBackend().messageBox(call);
}

std::optional<std::string> InputBoxOrCancel(std::string_view prompt, std::string_view title,
                                            std::string_view defaultText) {
  InputBoxCall call{std::string(prompt), title.empty() ? std::string(kAppTitle) : std::string(title),
                    std::string(defaultText)};
  return CurrentUiBackend().inputBox(call);
}

std::string InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) {
  return InputBoxOrCancel(prompt, title, defaultText).value_or(std::string());
}

int ShowModal(QWidget& window) {
  return CurrentUiBackend().showModal(ModalCall{&window, window.objectName().toStdString()});
}

}  // namespace plat
