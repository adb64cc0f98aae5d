#pragma once
// Message boxes, input boxes, dialogs built in code and modal windows on screen. The boxes
// themselves are declared with the runtime (platform/runtime/boxes.h), so code without widgets
// shows them too; this adds the windows of the program shown modally, and the backend that
// puts all of them on screen: the Qt one, or a scripted one in tests (platform/scriptedui.h),
// where a box or window nobody expected fails the test at once.
#include <string>

#include "platform/runtime/boxes.h"

class QWidget;

namespace plat {

// A window shown modally: the caller's widget, with the object name that identifies it.
struct ModalCall {
  QWidget* window = nullptr;
  std::string objectName;
};

class UiBackend : public virtual BoxBackend {
public:
  // Runs the window modally; returns its result code (QDialog's Accepted = 1, Rejected = 0).
  virtual int showModal(const ModalCall& call) = 0;
  // Builds the dialog's widgets and runs them through showModal.
  int runDialog(const DialogForm& form, const DialogHandler& handler) override;
};

// Replaces the backend of boxes and modal windows alike (nullptr restores the Qt one). The
// caller keeps ownership.
void SetUiBackend(UiBackend* backend);
UiBackend& CurrentUiBackend();

int ShowModal(QWidget& window);

// The Qt backend, which the program installs at start-up.
UiBackend& QtUiBackend();

}  // namespace plat
