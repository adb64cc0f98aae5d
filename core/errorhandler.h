#pragma once
// The error handling of the program's procedures. A procedure runs as a list of small steps;
// when a step fails, its handler decides whether the step runs again, is skipped, or ends the
// procedure (RunStep below). The standard handler, which most procedures carry, sets ErrorSource
// to the procedure's location and shows "Trapped Error " with the number and description: Abort
// logs the error and ends the program as File > Exit does, Retry (the default button) runs the
// failed step again, Ignore goes on with the next step. Where the end that Abort started stops,
// the user has given the command up: no later step of it runs, of this procedure or of any other
// the command runs, until its handling is over (plat::WhenThisCommandIsOver); code between the
// steps still runs, so what a command puts back there (a flag, the pointer) is put back. Where
// an end was under way already (the step is one of the end's own), the step is passed over as
// Ignore passes it, and so are that end's later errors, without their boxes
// (core/programend.h).
//
//   StandardHandler handler("frmProject - LoadFile");
//   handler.Step([&] { OpenTheFile(); });
//   for (...) handler.Step([&] { ReadOneItem(); });
//
// A procedure with handling of its own (grid printing, the help window's load) hands RunStep
// what it makes of a failure.
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/runtime/ignoreerrors.h"
#include "platform/runtime/runtimeerror.h"

namespace bym {

// What a procedure's handling makes of a step that failed: run it again, go on with the next
// step, or end the procedure.
enum class StepOutcome { Retry, Skip, Stop };
enum class StepResult { Done, Skipped, Stopped };
// Told what a step threw (a run-time error or anything else; AsRuntimeError reads it as one).
// What it throws itself goes on to the procedure's caller.
using StepFailure = std::function<StepOutcome(std::exception_ptr failure)>;

// Runs one step, and again for as long as its handling says Retry.
StepResult RunStep(const std::function<void()>& body, const StepFailure& onFailure);
// Runs the steps in order; false when one ended the procedure (the rest do not run).
bool RunSteps(std::initializer_list<std::function<void()>> steps, const StepFailure& onFailure);

class StandardHandler {
public:
  explicit StandardHandler(std::string location);

  // Runs one step. True when it completed, false when it failed and the user chose Ignore, or
  // when the command is given up (it does not run).
  bool Step(const std::function<void()>& body);

  // A step that tests a condition. An ignored failure reads as true, so the work inside the
  // branch still runs, as Ignore promises; a command given up reads false.
  bool Condition(const std::function<bool()>& test);

  const std::string& location() const { return location_; }

private:
  std::string location_;
};

// Whether the command under way was given up at an Abort whose end stopped.
bool CommandGivenUp();
// No command given up, as at the program's start.
void ForgetGivenUpCommand();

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
