#include "core/ui/wheelhook.h"

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include "core/modulestate.h"

namespace bym {
namespace {

// Stands in for the replaced window procedure: it sees every event of the hooked window,
// calls MouseWheel for a wheel turn and lets the event go on to the window.
class WheelFilter : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

WheelFilter* filter = nullptr;
MouseWheelReceiver* wheelForm = nullptr;
QPointer<QWidget> wheelHwnd;

bool WheelFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel && watched == wheelHwnd.data() && wheelForm) {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const int delta = wheel->angleDelta().y();
    if (delta != 0) {
      WheelArguments a = WheelArgumentsFrom(wheel->buttons(), wheel->modifiers(), delta,
                                            wheel->globalPosition().toPoint());
      wheelForm->MouseWheel(a.MouseKeys, a.Rotation, a.Xpos, a.Ypos);
    }
  }
  return false;
}

}  // namespace

WheelArguments SplitWheelMessage(uint32_t wParam, uint32_t lParam) {
  return {static_cast<int32_t>(wParam & 0xFFFF), static_cast<int16_t>(wParam >> 16),
          static_cast<int32_t>(lParam & 0xFFFF), static_cast<int16_t>(lParam >> 16)};
}

WheelArguments WheelArgumentsFrom(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int angleDeltaY,
                                  const QPoint& globalPos) {
  int32_t keys = 0;
  if (buttons & Qt::LeftButton) keys |= 1;
  if (buttons & Qt::RightButton) keys |= 2;
  if (modifiers & Qt::ShiftModifier) keys |= 4;
  if (modifiers & Qt::ControlModifier) keys |= 8;
  if (buttons & Qt::MiddleButton) keys |= 16;
  return {keys, angleDeltaY, globalPos.x(), globalPos.y()};
}

void HookMouseWheel(QWidget* frm, MouseWheelReceiver* receiver) {
  if (DeveloperMode || !frm) return;
  if (!filter) filter = new WheelFilter;
  // A second hook takes the wheel from the first without unhooking it: only the latest window
  // answers. The filter on the earlier window stays but no longer answers, as its window is not
  // the hooked one.
  wheelForm = receiver;
  wheelHwnd = frm;
  frm->removeEventFilter(filter);
  frm->installEventFilter(filter);
}

void UnhookMouseWheel() {
  if (DeveloperMode) return;
  if (wheelHwnd && filter) wheelHwnd->removeEventFilter(filter);
  wheelForm = nullptr;
}

void ReleaseMouseWheel(const MouseWheelReceiver* receiver) {
  if (receiver && WheelForm() == receiver) UnhookMouseWheel();
}

void HookMouseWheelOnActivation(QWidget* frm, MouseWheelReceiver* receiver, const QEvent* event) {
  if (!frm || event->type() != QEvent::ActivationChange) return;
  if (frm->isActiveWindow()) HookMouseWheel(frm, receiver);
  else ReleaseMouseWheel(receiver);
}

MouseWheelReceiver* WheelForm() { return wheelForm; }

}  // namespace bym
