/*
 * Translates Qt's key codes, keyboard modifiers and mouse buttons into the numbering that the
 * program's key and mouse handlers use (platform/keycodes.h). The three functions are independent
 * and keep no state, and a key without a code comes out as 0.
 */
#include "platform/keycodes.h"

namespace plat {

int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers) {
  // Qt numbers A to Z, 0 to 9 and F1 to F24 in unbroken runs, so each key maps by its offset:
  // Key_C, two past Key_A, gives 'A' + 2 = 'C', and Key_F3 gives 112 + 2 = 114.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vk::F1 + (qtKey - Qt::Key_F1);
  const bool keypad = modifiers & Qt::KeypadModifier;
  // Ctrl with the keypad's plus or minus zooms a drawing. A keyboard without a keypad (most
  // laptops) zooms with the main row's keys: plus, also typed as its unshifted "=", and minus.
  const bool mainRowZoom = !keypad && (modifiers & Qt::ControlModifier);
  switch (qtKey) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt: return vk::Menu;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::PageUp;
    case Qt::Key_PageDown: return vk::PageDown;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    // Without the keypad flag or Ctrl, plus and minus return 0, as unlisted keys do.
    case Qt::Key_Plus: return keypad || mainRowZoom ? vk::Add : 0;
    // With the keypad flag set, mainRowZoom is false, so a keypad "=" returns 0.
    case Qt::Key_Equal: return mainRowZoom ? vk::Add : 0;
    case Qt::Key_Minus: return keypad || mainRowZoom ? vk::Subtract : 0;
    default: return 0;
  }
}

// Each modifier held adds its bit, so Shift with Alt gives 1 | 4 = 5; other modifiers add nothing.
int ShiftBitsFromQt(Qt::KeyboardModifiers modifiers) {
  int bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= ShiftMask;
  if (modifiers & Qt::ControlModifier) bits |= CtrlMask;
  if (modifiers & Qt::AltModifier) bits |= AltMask;
  return bits;
}

int MouseButtonBits(Qt::MouseButtons buttons) {
  int bits = 0;
  if (buttons & Qt::LeftButton) bits |= LeftButton;
  if (buttons & Qt::RightButton) bits |= RightButton;
  if (buttons & Qt::MiddleButton) bits |= MiddleButton;
  return bits;
}

}  // namespace plat
