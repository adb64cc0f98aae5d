#pragma once
// The mouse wheel for the window that is active: a scrollable window hooks itself when it
// becomes active and unhooks itself when it is deactivated; while it is hooked, each wheel turn
// that reaches it calls its `MouseWheel` before its own handling of the wheel runs. One window
// at a time; nothing is hooked in a development run.
#include <cstdint>

#include <Qt>

class QEvent;
class QPoint;
class QWidget;

namespace bym {

// A window that receives the wheel through the hook.
class MouseWheelReceiver {
public:
  virtual ~MouseWheelReceiver() = default;
  // MouseKeys: buttons and keys as the wheel message gives them (1 left, 2 right, 4 Shift,
  // 8 Ctrl, 16 middle); Rotation: a multiple of 120, positive away from the user; Xpos, Ypos:
  // the pointer's screen position in pixels.
  virtual void MouseWheel(int32_t& MouseKeys, int32_t& Rotation, int32_t& Xpos, int32_t& Ypos) = 0;
};

struct WheelArguments {
  int32_t MouseKeys = 0;
  int32_t Rotation = 0;
  int32_t Xpos = 0;
  int32_t Ypos = 0;
};

// The four arguments from the wheel message's two parameters: the low and the signed high
// 16 bits of each.
WheelArguments SplitWheelMessage(uint32_t wParam, uint32_t lParam);
// The same from a wheel event of the toolkit.
WheelArguments WheelArgumentsFrom(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int angleDeltaY,
                                  const QPoint& globalPos);

void HookMouseWheel(QWidget* frm, MouseWheelReceiver* receiver);
void UnhookMouseWheel();
// Unhooks the wheel if `receiver` holds it (a window that closes or goes).
void ReleaseMouseWheel(const MouseWheelReceiver* receiver);
// For a window's changeEvent: on a change of activation, hooks the wheel for `frm` when it has
// become the active window and releases it when it is no longer active.
void HookMouseWheelOnActivation(QWidget* frm, MouseWheelReceiver* receiver, const QEvent* event);

// The hooked window's receiver, or none.
MouseWheelReceiver* WheelForm();

}  // namespace bym
