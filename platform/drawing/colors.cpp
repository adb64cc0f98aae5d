#include "platform/drawing/colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace plat {
namespace {

struct SystemColor {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
  uint32_t classic;  // the Windows default, used without an application palette
};

// Indexed by the low byte of the system colour.
constexpr SystemColor kSystemColors[] = {
    {QPalette::Active, QPalette::Button, RGB(212, 208, 200)},            // 0 scroll bars
    {QPalette::Active, QPalette::Window, RGB(58, 110, 165)},             // 1 desktop
    {QPalette::Active, QPalette::Highlight, RGB(10, 36, 106)},           // 2 active title bar
    {QPalette::Inactive, QPalette::Highlight, RGB(128, 128, 128)},       // 3 inactive title bar
    {QPalette::Active, QPalette::Window, RGB(212, 208, 200)},            // 4 menu bar
    {QPalette::Active, QPalette::Base, RGB(255, 255, 255)},              // 5 window background
    {QPalette::Active, QPalette::Shadow, RGB(0, 0, 0)},                  // 6 window frame
    {QPalette::Active, QPalette::WindowText, RGB(0, 0, 0)},              // 7 menu text
    {QPalette::Active, QPalette::Text, RGB(0, 0, 0)},                    // 8 window text
    {QPalette::Active, QPalette::HighlightedText, RGB(255, 255, 255)},   // 9 title bar text
    {QPalette::Active, QPalette::Button, RGB(212, 208, 200)},            // 10 active border
    {QPalette::Inactive, QPalette::Button, RGB(212, 208, 200)},          // 11 inactive border
    {QPalette::Active, QPalette::Dark, RGB(128, 128, 128)},              // 12 application workspace
    {QPalette::Active, QPalette::Highlight, RGB(10, 36, 106)},           // 13 highlight
    {QPalette::Active, QPalette::HighlightedText, RGB(255, 255, 255)},   // 14 highlight text
    {QPalette::Active, QPalette::Button, RGB(212, 208, 200)},            // 15 button face
    {QPalette::Active, QPalette::Dark, RGB(128, 128, 128)},              // 16 button shadow
    {QPalette::Disabled, QPalette::Text, RGB(128, 128, 128)},            // 17 grey text
    {QPalette::Active, QPalette::ButtonText, RGB(0, 0, 0)},              // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText, RGB(212, 208, 200)}, // 19 inactive title text
    {QPalette::Active, QPalette::Light, RGB(255, 255, 255)},             // 20 button highlight
    {QPalette::Active, QPalette::Shadow, RGB(64, 64, 64)},               // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight, RGB(212, 208, 200)},          // 22 3D light
    {QPalette::Active, QPalette::ToolTipText, RGB(0, 0, 0)},             // 23 tool tip text
    {QPalette::Active, QPalette::ToolTipBase, RGB(255, 255, 225)},       // 24 tool tip background
};

}  // namespace

bool IsSystemColor(int32_t color) {
  const auto value = static_cast<uint32_t>(color);
  return (value & 0xFF000000u) == 0x80000000u && (value & 0x00FFFFFFu) < std::size(kSystemColors);
}

uint32_t ResolveColor(int32_t color) {
  if (!IsSystemColor(color)) return static_cast<uint32_t>(color) & 0xFFFFFFu;
  const SystemColor& entry = kSystemColors[static_cast<uint32_t>(color) & 0xFFu];
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    const QColor c = QGuiApplication::palette().color(entry.group, entry.role);
    return RGB(c.red(), c.green(), c.blue());
  }
  return entry.classic;
}

}  // namespace plat
