#pragma once
// What every function of the library shares: reading its by-reference arguments, making its
// string results, showing its messages, and keeping C++ exceptions from crossing the C boundary.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/bstr.h"
#include "platform/runtime/ignoreerrors.h"

namespace zortools {

// The caption of a message that was given none of its own.
inline constexpr const char* kDefaultCaption = "ZorYltTools01";

// The text of a string argument; a null address or a null string is the empty text.
inline std::string_view Text(plat::BSTR* argument) { return argument ? plat::BStrView(*argument) : std::string_view(); }
template <typename T>
T Value(const T* argument) {
  return argument ? *argument : T{};
}

// A new string result for the caller, who frees it; the empty text is the null string.
inline plat::BSTR Result(std::string_view text) { return text.empty() ? nullptr : plat::NewBStr(text); }

// A plain message box with an OK button and no icon.
void Message(std::string_view text, std::string_view caption = kDefaultCaption);
// A message box with the buttons, icon and default button of `style` (plat::MsgBoxStyle); the
// button chosen (plat::MsgBoxResult).
int Ask(std::string_view text, int style, std::string_view caption = kDefaultCaption);

// Runs `body`; should anything be thrown, the caller of the library sees `fallback` instead.
template <typename R, typename F>
R Guarded(R fallback, F body) noexcept {
  return plat::IgnoreErrors([&]() -> R { return body(); }).value_or(fallback);
}
template <typename F>
void Guarded(F body) noexcept {
  plat::IgnoreErrors(body);
}

// A file or socket descriptor, closed when it goes.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();
  int get() const { return fd_; }

private:
  int fd_;
};

// Signed decimal text: "-" or one blank, then the digits.
std::string SignedText(long long value);

// Blanks removed at both ends (tabs and the rest stay).
std::string_view TrimBlanks(std::string_view text);

}  // namespace zortools
