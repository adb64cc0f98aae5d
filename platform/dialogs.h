#pragma once
// Message boxes, input boxes and modal windows. Callers get the original's return values
// (vbYes, vbCancel, "" for a cancelled input box). Everything goes through one backend: the Qt
// one on screen, a scripted one in tests, where a box nobody expected fails the test at once.
#include <optional>
#include <vector>
#include <string>
#include <string_view>

class QWidget;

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

struct MessageBoxCall {
  std::string prompt;  // lines separated by CR, CR LF or LF, as the caller wrote them
  std::string title;   // the application title when the caller gave none
  int style = vbOKOnly;
};

struct InputBoxCall {
  std::string prompt;
  std::string title;
  std::string defaultText;
};

// A window shown modally: the caller's widget, with the object name that identifies it.
struct ModalCall {
  QWidget* window = nullptr;
  std::string objectName;
};

class UiBackend {
public:
  virtual ~UiBackend() = default;
  virtual int messageBox(const MessageBoxCall& call) = 0;
  // nullopt when the user cancelled.
  virtual std::optional<std::string> inputBox(const InputBoxCall& call) = 0;
  // Runs the window modally; returns its result code (QDialog's Accepted = 1, Rejected = 0).
  virtual int showModal(const ModalCall& call) = 0;
};

// Replaces the backend (nullptr restores the Qt one). The caller keeps ownership.
void SetUiBackend(UiBackend* backend);
UiBackend& CurrentUiBackend();

// The application title used when a box is given none.
inline constexpr const char* kAppTitle = "Baymora";

int MsgBox(std::string_view prompt, int style = vbOKOnly, std::string_view title = {});
// "" when cancelled (as the original returns).
std::string InputBox(std::string_view prompt, std::string_view title = {}, std::string_view defaultText = {});
// The same, telling a cancel apart from an empty answer.
std::optional<std::string> InputBoxOrCancel(std::string_view prompt, std::string_view title = {},
                                            std::string_view defaultText = {});
int ShowModal(QWidget& window);

// The buttons a style shows, in order, as their result values.
std::vector<int> MessageBoxButtons(int style);

}  // namespace plat
