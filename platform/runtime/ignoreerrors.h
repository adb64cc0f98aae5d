#pragma once
// Code that ignores errors and goes on runs each of its steps through IgnoreErrors: a step that
// fails is skipped, without a message, and the caller goes on with its next one. Whatever the
// step throws is caught. It lives at the bottom so that every library can use it: the windows'
// glue (through core/errorhandler.h), the report contents, and the tools library, whose
// functions hand their callers a fall-back value instead of an exception.
//
//   IgnoreErrors([&] { grid.SetTopRow(top); });                          // true when it ran through
//   const std::string text = IgnoreErrors([&] { return Length(s); }).value_or("");
#include <optional>
#include <type_traits>

namespace plat {

// A step that returns nothing gives whether it completed; a step that returns a value gives
// the value, or nothing when it failed.
template <typename Step>
auto IgnoreErrors(Step&& step) noexcept {
  using Result = std::decay_t<std::invoke_result_t<Step&>>;
  if constexpr (std::is_void_v<Result>) {
    try {
      step();
      return true;
    } catch (...) {
      return false;
    }
  } else {
    try {
      return std::optional<Result>(step());
    } catch (...) {
      return std::optional<Result>();
    }
  }
}

}  // namespace plat
