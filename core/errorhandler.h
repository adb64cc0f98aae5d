#pragma once
// The standard error handler. A procedure that carries it runs as a list of small steps; when a
// step fails with a run-time error, the handler sets ErrorSource to the procedure's location and
// shows "Trapped Error " with the number and description: Abort logs the error and ends the
// program, Retry runs the failed step again, Ignore goes on with the next step.
//
//   StandardHandler handler("frmProject - LoadFile");
//   handler.Step([&] { OpenTheFile(); });
//   for (...) handler.Step([&] { ReadOneItem(); });
#include <functional>
#include <string>

#include "platform/runtime/ignoreerrors.h"
#include "platform/runtime/runtimeerror.h"

namespace bym {

class StandardHandler {
public:
  explicit StandardHandler(std::string location);

  // Runs one step. True when it completed, false when it failed and the user chose Ignore.
  bool Step(const std::function<void()>& body);

  // A step that tests a condition. An ignored failure reads as true, so the work inside the
  // branch still runs, as Ignore promises.
  bool Condition(const std::function<bool()>& test);

  const std::string& location() const { return location_; }

private:
  std::string location_;
};

// Runs `body` under the handler and hands back its result; `fallback` when the step was ignored.
template <typename T>
T StepValue(StandardHandler& handler, const std::function<T()>& body, T fallback) {
  T value = fallback;
  handler.Step([&] { value = body(); });
  return value;
}

// Window glue that ignores errors runs each of its steps through IgnoreErrors
// (platform/runtime/ignoreerrors.h): a step that fails is skipped, without a message, and the
// caller goes on with its next one.
using plat::IgnoreErrors;

// The error as the handler sees it: a run-time error as it stands, anything else thrown from a
// step as the closest run-time error (out of memory, or an invalid call with its message).
plat::RuntimeError AsRuntimeError(std::exception_ptr error);

// The text of the handler's box: "Trapped Error " + Str(number) + " " + description.
std::string TrappedErrorText(const plat::RuntimeError& error);

}  // namespace bym
