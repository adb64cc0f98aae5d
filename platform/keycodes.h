#pragma once
// Keys as the program's key handlers number them: the virtual-key codes of the keyboard (letters
// and digits by their capital character, F1 = 112 ...) and the shift bits 1 Shift, 2 Ctrl,
// 4 Alt.
#include <Qt>

namespace plat {

namespace vk {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Menu = 18;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Add = 107;
inline constexpr int Subtract = 109;
inline constexpr int F1 = 112;
inline constexpr int F2 = 113;
inline constexpr int F4 = 115;
inline constexpr int F11 = 122;
inline constexpr int F12 = 123;
// F(n) = F1 + n - 1 for n = 1 to 24; letters 'A' to 'Z' and digits '0' to '9' are their own codes.
constexpr int F(int n) { return F1 + n - 1; }
}  // namespace vk

enum ShiftBits : int { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

// The virtual-key code of a key of the toolkit; 0 for a key without one. Keypad plus and minus
// are Add and Subtract; with Ctrl held, so are the main row's plus (or "=") and minus.
int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
// The shift bits held.
int ShiftBitsFromQt(Qt::KeyboardModifiers modifiers);

// Mouse buttons as the mouse handlers number them: 1 left, 2 right, 4 middle, added when several
// are down.
enum MouseButtonBit : int { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
int MouseButtonBits(Qt::MouseButtons buttons);

}  // namespace plat
