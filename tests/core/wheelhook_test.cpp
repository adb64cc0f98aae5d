// The wheel hook.
#include <QApplication>
#include <QLineEdit>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include "core/modulestate.h"
#include "core/ui/wheelhook.h"
#include "platform/runtime/paths.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

// Records each call's four arguments in order of arrival, so a test can count the turns a receiver
// got and read what each one carried.
class Receiver : public MouseWheelReceiver {
public:
  void MouseWheel(int32_t& keys, int32_t& rotation, int32_t& x, int32_t& y) override {
    calls.push_back({keys, rotation, x, y});
  }
  std::vector<WheelArguments> calls;
};

// Sends a vertical wheel event synchronously, with the pointer at (4, 4) inside the widget and at
// (640, 480) on the screen; the hook reports the screen position, so a turn arrives with Xpos 640.
void Turn(QWidget& target, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWheelEvent e(QPointF(4, 4), QPointF(640, 480), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(&target, &e);
}

TEST(WheelHook, SplitsTheMessageParameters) {
  // Shift, a turn away from the user, the pointer at (300, 200); and a turn towards the user
  // with the pointer left of the screen.
  const WheelArguments away = SplitWheelMessage(0x00780004u, 0x00C8012Cu);
  // The high half of the first parameter is the signed rotation and its low half the keys; the
  // second carries x in its low half and y in its high half, so 0x0078 gives 120, 0x012C gives 300
  // and 0x00C8 gives 200.
  EXPECT_EQ(away.MouseKeys, 4);
  EXPECT_EQ(away.Rotation, 120);
  EXPECT_EQ(away.Xpos, 300);
  EXPECT_EQ(away.Ypos, 200);
  // Both halves are read as signed 16-bit values: 0xFF88 gives a rotation of -120 and 0xFFF6 a y
  // of -10.
  const WheelArguments towards = SplitWheelMessage(0xFF880000u, 0xFFF60010u);
  EXPECT_EQ(towards.Rotation, -120);
  EXPECT_EQ(towards.Ypos, -10);
  // The buttons and modifiers of a Qt event fold into one MouseKeys value, the four flags here
  // adding four separate bits.
  const WheelArguments fromQt =
      WheelArgumentsFrom(Qt::LeftButton | Qt::MiddleButton, Qt::ShiftModifier | Qt::ControlModifier, 120, QPoint(7, 9));
  EXPECT_EQ(fromQt.MouseKeys, 1 | 4 | 8 | 16);
  EXPECT_EQ(fromQt.Xpos, 7);
}

TEST(WheelHook, OnlyTheHookedWindowReceivesTurns) {
  QWidget first, second;
  Receiver a, b;
  HookMouseWheel(&first, &a);
  Turn(first, 120, Qt::ShiftModifier);
  Turn(second, -120);
  // In developer mode the hook delivers no turns, so only their absence is checked.
  if (DeveloperMode) {
    EXPECT_TRUE(a.calls.empty());
    return;
  }
  // Only the hooked window's turn arrives, with Shift as key bit 4; the turn on the unhooked
  // window is never seen.
  ASSERT_EQ(a.calls.size(), 1u);
  EXPECT_EQ(a.calls[0].Rotation, 120);
  EXPECT_EQ(a.calls[0].MouseKeys, 4);
  EXPECT_EQ(a.calls[0].Xpos, 640);
  // After unhooking, no window is the wheel form, and hooking the second window moves delivery to
  // it alone.
  UnhookMouseWheel();
  EXPECT_EQ(WheelForm(), nullptr);
  HookMouseWheel(&second, &b);
  Turn(first, 120);
  Turn(second, -240);
  EXPECT_EQ(a.calls.size(), 1u);
  ASSERT_EQ(b.calls.size(), 1u);
  EXPECT_EQ(b.calls[0].Rotation, -240);
  UnhookMouseWheel();
  UnhookMouseWheel();  // nothing hooked: nothing happens
  Turn(second, 120);
  EXPECT_EQ(b.calls.size(), 1u);
}

TEST(WheelHook, AWindowThatIsNoLongerActiveReleasesOnlyItsOwnHook) {
  if (DeveloperMode) return;
  QWidget window;
  Receiver mine, other;
  HookMouseWheel(&window, &mine);
  QEvent font(QEvent::FontChange), activation(QEvent::ActivationChange);
  // Only an activation change releases the hook: a font change leaves it in place, and a release
  // that names a receiver other than the hooked one is ignored.
  HookMouseWheelOnActivation(&window, &mine, &font);  // no change of activation
  ReleaseMouseWheel(&other);                          // another window's release
  EXPECT_EQ(WheelForm(), &mine);
  // The window was only constructed and never shown, so it is not the active one, and the
  // activation change drops its hook.
  HookMouseWheelOnActivation(&window, &mine, &activation);  // the window is not the active one
  EXPECT_EQ(WheelForm(), nullptr);
}

}  // namespace
}  // namespace bym
