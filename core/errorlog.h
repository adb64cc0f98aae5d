#pragma once
// The error log beside the program and the end of the program after an unexpected error.
#include "platform/runtimeerror.h"

namespace bym {

// Appends the error's entry to the error log, offers to mail the log to support, closes every
// file and ends the program. Never returns.
[[noreturn]] void LogErrorAndExit(const plat::RuntimeError& error);

}  // namespace bym
