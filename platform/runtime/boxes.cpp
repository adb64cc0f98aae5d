#include "platform/runtime/boxes.h"

#include <QCoreApplication>
#include <QThread>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace plat {
namespace {

// Where boxes go while nobody installed a backend (a program without a GUI): each is written to
// standard error, so a message is never lost, and answered as a user who does least would.
class StandardErrorBoxes : public BoxBackend {
public:
  int messageBox(const MessageBoxCall& call) override {
    std::fprintf(stderr, "%s: %s\n", call.title.c_str(), call.prompt.c_str());
    return HarmlessAnswer(call.style);
  }
  std::optional<std::string> inputBox(const InputBoxCall& call) override {
    std::fprintf(stderr, "%s: %s (no answer)\n", call.title.c_str(), call.prompt.c_str());
    return std::nullopt;
  }
  int runDialog(const DialogForm& form, const DialogHandler&) override {
    std::fprintf(stderr, "%s: a dialog that cannot be shown here\n", form.title.c_str());
    return 0;
  }
};

StandardErrorBoxes standardError;
BoxBackend* programBackend = nullptr;
BoxBackend* current = nullptr;

// Another program that loads the tools library installs no backend of ours. When it runs a Qt
// widgets application and calls on that application's thread, its user sees the boxes as
// Baymora shows them: the platform's GUI part, which lies beside this library, is loaded and
// installs the desktop's services (InstallDesktopServices) as Baymora does at start-up. Tried
// once; a program without such an application keeps standard error.
void InstallTheCallersDesktop() {
  const QCoreApplication* application = QCoreApplication::instance();
  if (!application || !application->inherits("QApplication") || QThread::currentThread() != application->thread()) return;
  static bool tried = false;
  if (tried) return;
  tried = true;
  Dl_info self{};
  if (dladdr(reinterpret_cast<void*>(&InstallTheCallersDesktop), &self) == 0 || !self.dli_fname) return;
  const std::string path = (std::filesystem::path(self.dli_fname).parent_path() / BYM_PLATFORM_GUI_LIBRARY).string();
  // Never unloaded: the services stay installed.
  void* gui = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!gui) return;
  if (auto* install = reinterpret_cast<void (*)()>(dlsym(gui, "bym_InstallDesktopServices"))) install();
}

}  // namespace

DialogControl DialogControl::Label(int id, int x, int y, int width, int height, std::string text) {
  DialogControl c;
  c.kind = Kind::Label;
  c.id = id;
  c.x = x;
  c.y = y;
  c.width = width;
  c.height = height;
  c.text = std::move(text);
  return c;
}

DialogControl DialogControl::Edit(int id, int x, int y, int width, int height, std::string text) {
  DialogControl c = Label(id, x, y, width, height, std::move(text));
  c.kind = Kind::Edit;
  return c;
}

DialogControl DialogControl::Button(int id, int x, int y, int width, int height, std::string text, bool isDefault) {
  DialogControl c = Label(id, x, y, width, height, std::move(text));
  c.kind = Kind::Button;
  c.isDefault = isDefault;
  return c;
}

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

int HarmlessAnswer(int style) {
  const std::vector<int> buttons = MessageBoxButtons(style);
  for (const int preferred : {vbCancel, vbNo, vbIgnore, vbOK}) {
    for (const int b : buttons) {
      if (b == preferred) return b;
    }
  }
  return buttons.front();
}

int EnterAnswer(int style) {
  const std::vector<int> buttons = MessageBoxButtons(style);
  const size_t index = static_cast<size_t>((style >> 8) & 3);
  return index < buttons.size() ? buttons[index] : buttons.front();
}

std::optional<int> EscapeAnswer(const MessageBoxCall& call) {
  const std::vector<int> buttons = MessageBoxButtons(call.style);
  if (std::find(buttons.begin(), buttons.end(), vbCancel) != buttons.end()) return vbCancel;
  if (buttons.size() == 1 && buttons.front() == vbOK) return vbOK;
  if (std::find(buttons.begin(), buttons.end(), call.escape) != buttons.end()) return call.escape;
  return std::nullopt;
}

void SetBoxBackend(BoxBackend* backend) { current = backend; }

void SetDefaultBoxBackend(BoxBackend* backend) { programBackend = backend; }

BoxBackend& CurrentBoxBackend() {
  if (current) return *current;
  if (!programBackend) InstallTheCallersDesktop();
  if (programBackend) return *programBackend;
  return standardError;
}

int MsgBox(std::string_view prompt, int style, std::string_view title, int escape) {
  MessageBoxCall call{std::string(prompt), title.empty() ? std::string(kAppTitle) : std::string(title), style, escape};
  return CurrentBoxBackend().messageBox(call);
}

std::optional<std::string> InputBoxOrCancel(std::string_view prompt, std::string_view title,
                                            std::string_view defaultText) {
  InputBoxCall call{std::string(prompt), title.empty() ? std::string(kAppTitle) : std::string(title),
                    std::string(defaultText)};
  return CurrentBoxBackend().inputBox(call);
}

std::string InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) {
  return InputBoxOrCancel(prompt, title, defaultText).value_or(std::string());
}

int RunDialog(const DialogForm& form, const DialogHandler& handler) {
  return CurrentBoxBackend().runDialog(form, handler);
}

}  // namespace plat
