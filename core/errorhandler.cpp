#include "core/errorhandler.h"

#include <new>
#include <utility>

#include "core/errorlog.h"
#include "core/modulestate.h"
#include "core/programend.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/commands.h"
#include "platform/runtime/numbers.h"

namespace bym {

namespace {

bool givenUp = false;

// Abort gave the command up: none of its later steps runs, until its handling is over.
void GiveUpCommand() {
  if (givenUp) return;
  givenUp = true;
  plat::WhenThisCommandIsOver([] { givenUp = false; });
}

}  // namespace

bool CommandGivenUp() { return givenUp; }

void ForgetGivenUpCommand() { givenUp = false; }

StandardHandler::StandardHandler(std::string location) : location_(std::move(location)) {}

plat::RuntimeError AsRuntimeError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const plat::RuntimeError& e) {
    return e;
  } catch (const std::bad_alloc&) {
    return plat::RuntimeError(plat::errOutOfMemory, plat::ErrorDescription(plat::errOutOfMemory));
  } catch (const std::exception& e) {
    return plat::RuntimeError(plat::errInvalidCall, e.what());
  } catch (...) {
    return plat::RuntimeError(plat::errInvalidCall, plat::ErrorDescription(plat::errInvalidCall));
  }
}

std::string TrappedErrorText(const plat::RuntimeError& error) {
  return "Trapped Error " + plat::Str(error.number()) + " " + error.description();
}

StepResult RunStep(const std::function<void()>& body, const StepFailure& onFailure) {
  for (;;) {
    std::exception_ptr failure;
    try {
      body();
      return StepResult::Done;
    } catch (...) {
      failure = std::current_exception();
    }
    // Outside the catch: what the handling throws, or a box it shows, runs with no exception
    // pending.
    switch (onFailure(failure)) {
      case StepOutcome::Retry: continue;
      case StepOutcome::Skip: return StepResult::Skipped;
      case StepOutcome::Stop: return StepResult::Stopped;
    }
  }
}

bool RunSteps(std::initializer_list<std::function<void()>> steps, const StepFailure& onFailure) {
  for (const std::function<void()>& step : steps) {
    if (RunStep(step, onFailure) == StepResult::Stopped) return false;
  }
  return true;
}

bool StandardHandler::Step(const std::function<void()>& body) {
  if (givenUp) return false;
  return RunStep(body, [this](std::exception_ptr failure) {
           const plat::RuntimeError error = AsRuntimeError(failure);
           ErrorSource = location_;
           // The user chose Abort while the program's end runs: the rest of that end asks only
           // its questions, and its errors go to the log without their boxes.
           if (PassingErrorsOver()) {
             IgnoreErrors([&] { AppendErrorLog(CollectErrorLogFacts(error)); });
             return StepOutcome::Skip;
           }
           // Retry is the default button: Enter pressed out of habit never starts the program's
           // end, which Abort does.
           switch (plat::MsgBox(TrappedErrorText(error), plat::vbAbortRetryIgnore | plat::vbDefaultButton2, ErrorSource)) {
             case plat::vbAbort:
               // Back here only when the program's end stopped (Cancel at one of its questions, a
               // save at Yes that did not happen) or is under way already (this step is one of
               // its own): the program goes on. The failed step is passed over as Ignore passes
               // it, the one way on that every procedure with this handler is written for, so
               // the procedure ends in a state it knows (a save not made keeps its project
               // unsaved, and stops the end that asked for it). Where the end this Abort started
               // stopped, the rest of the command the user gave up does not run either: its
               // later steps would act on what the failed one never made, or on a project the
               // end has closed.
               if (LogErrorAndExit(error)) GiveUpCommand();
               return StepOutcome::Skip;
             case plat::vbRetry:
               return StepOutcome::Retry;
             default:
               return StepOutcome::Skip;
           }
         }) == StepResult::Done;
}

bool StandardHandler::Condition(const std::function<bool()>& test) {
  bool result = true;
  Step([&] { result = test(); });
  return result && !givenUp;
}

}  // namespace bym
