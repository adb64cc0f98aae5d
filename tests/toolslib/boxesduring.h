#pragma once
// What the tools library's tests share: the message boxes a call showed.
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "tests/support/testsupport.h"

namespace bym::test {

// The caption of the library's messages that have none of their own.
inline constexpr const char* kLibraryCaption = "ZorYltTools01";

// The message boxes shown during `body`, the first `expected` of them answered with `answer`.
template <typename F>
std::vector<plat::MessageBoxCall> BoxesDuring(F body, int expected, int answer = plat::vbOK) {
  Dialogs().Clear();
  for (int k = 0; k < expected; ++k) Dialogs().ExpectMessageBox(answer);
  body();
  return Dialogs().messageBoxes();
}

}  // namespace bym::test
