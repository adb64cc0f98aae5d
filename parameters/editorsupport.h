#pragma once
// What the files of the parameters editor's window share: its tabs by number, twips and pixels,
// and the way its user interface glue goes past a failing step (IgnoreErrors, which gives false
// for a step that failed).
#include <QString>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "core/errorhandler.h"
#include "platform/drawing/screen.h"

namespace bym::editor {

inline constexpr const char* kSection = "Settings";

// The buttons cmdExit(0..2).
inline constexpr int kOK = 0;
inline constexpr int kCancel = 1;
inline constexpr int kApply = 2;

// The tabs of SSTab1.
inline constexpr int kLayoutTab = 1;
inline constexpr int kRackingTab = 2;
inline constexpr int kColoursTab = 4;

using plat::Pixels;
using plat::WholeTwips;

inline QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace bym::editor
