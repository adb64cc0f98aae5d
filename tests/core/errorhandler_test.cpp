/*
 * Tests the running of steps under error handling. RunSteps and RunStep hand each failure of a
 * step to a handling that answers Retry, Skip or Stop, and RunSteps tells whether every step got
 * through. StandardHandler asks the user the same question in an Abort/Retry/Ignore box and turns
 * the answer into running the step again or passing it over. The answers come from test::Dialogs,
 * queued before the handler runs and taken in the order the boxes appear. AsRuntimeError and
 * TrappedErrorText turn any exception into a numbered run-time error and into the box's prompt.
 */
#include "core/errorhandler.h"

#include <gtest/gtest.h>

#include "core/modulestate.h"
#include "platform/dialogs.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

// A procedure with handling of its own: the handling is told each failure in turn and decides.
TEST(RunSteps, EachFailureIsRetriedSkippedOrEndsTheProcedure) {
  std::vector<std::string> ran;
  std::vector<int> told;
  int attempts = 0;
  // The handling chooses by error number: permission denied is retried, overflow is skipped, and
  // any other number stops the procedure.
  const StepFailure handling = [&](std::exception_ptr failure) {
    const int number = AsRuntimeError(failure).number();
    told.push_back(number);
    if (number == plat::errPermissionDenied) return StepOutcome::Retry;
    if (number == plat::errOverflow) return StepOutcome::Skip;
    return StepOutcome::Stop;
  };
  // Traced: step one fails at attempts 1 and 2 and passes at 3. Step two overflows before its push
  // and is skipped. Step three runs. Step four divides by zero, so Stop returns false and step
  // five never runs.
  const bool completed = RunSteps(
      {
          [&] {
            if (++attempts < 3) plat::Raise(plat::errPermissionDenied);
            ran.push_back("busy, then done");
          },
          [&] {
            plat::Raise(plat::errOverflow);
            ran.push_back("never");
          },
          [&] { ran.push_back("after the skipped one"); },
          [&] { plat::Raise(plat::errDivisionByZero); },
          [&] { ran.push_back("after the end"); },
      },
      handling);
  EXPECT_FALSE(completed);
  EXPECT_EQ(ran, (std::vector<std::string>{"busy, then done", "after the skipped one"}));
  // The handling is told each failure once, in order, so the two retries of the first step appear
  // as two entries.
  EXPECT_EQ(told, (std::vector<int>{plat::errPermissionDenied, plat::errPermissionDenied, plat::errOverflow,
                                    plat::errDivisionByZero}));
  // A list whose steps all succeed returns true, and the handling is never called.
  EXPECT_TRUE(RunSteps({[&] { ran.push_back("alone"); }}, handling));

  // What the handling throws reaches the caller; the step is not run again.
  attempts = 0;
  // The handling rethrows the failure it is given; the exception leaves RunStep, and the count of
  // 1 shows the step was not run again.
  EXPECT_THROW(RunStep(
                   [&] {
                     ++attempts;
                     plat::Raise(plat::errOverflow);
                   },
                   [](std::exception_ptr failure) -> StepOutcome { std::rethrow_exception(failure); }),
               plat::RuntimeError);
  EXPECT_EQ(attempts, 1);
}

TEST(StandardHandler, RetryRunsTheFailedStepAgain) {
  test::Dialogs().ExpectMessageBox(plat::vbRetry, "Trapped Error  11 Division by zero");
  StandardHandler handler("frmProject - LoadFile");
  int attempts = 0;
  int after = 0;
  // The first attempt raises and the answer is Retry, so the same lambda runs again; the second
  // attempt passes, Step returns true and attempts ends at 2.
  EXPECT_TRUE(handler.Step([&] {
    if (++attempts == 1) plat::Raise(plat::errDivisionByZero);
  }));
  handler.Step([&] { ++after; });
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(after, 1);
  // Step leaves the handler's name in ErrorSource, and the box carries the same name as its title.
  EXPECT_EQ(ErrorSource, "frmProject - LoadFile");
  EXPECT_EQ(test::Dialogs().messageBoxes()[0].title, "frmProject - LoadFile");
  EXPECT_EQ(test::Dialogs().messageBoxes()[0].style, plat::vbAbortRetryIgnore | plat::vbDefaultButton2);  // Retry by default
}

TEST(StandardHandler, IgnoreSkipsTheStepAndGoesOn) {
  test::Dialogs().ExpectMessageBox(plat::vbIgnore, "Trapped Error  6 Overflow");
  StandardHandler handler("DrawText");
  std::vector<int> ran;
  // With Ignore, Step returns false and the rest of the lambda after Raise does not run, but the
  // next Step runs as usual.
  EXPECT_FALSE(handler.Step([&] {
    plat::Raise(plat::errOverflow);
    ran.push_back(1);
  }));
  EXPECT_TRUE(handler.Step([&] { ran.push_back(2); }));
  EXPECT_EQ(ran, std::vector<int>{2});
}

TEST(StandardHandler, RetryThatKeepsFailingAsksEachTime) {
  // Three Retry answers and then Ignore: each failure shows its own box, so the step runs four
  // times.
  for (int k = 0; k < 3; ++k) test::Dialogs().ExpectMessageBox(plat::vbRetry);
  test::Dialogs().ExpectMessageBox(plat::vbIgnore);
  StandardHandler handler("frmMain - mnuFileOpen_Click");
  int attempts = 0;
  handler.Step([&] {
    ++attempts;
    plat::Raise(plat::errFileNotFound);
  });
  EXPECT_EQ(attempts, 4);
}

TEST(StandardHandler, AnIgnoredConditionGoesIntoTheBranch) {
  test::Dialogs().ExpectMessageBox(plat::vbIgnore);
  StandardHandler handler("frmProject - Recalculate");
  // A condition that fails and is ignored counts as true, so the branch is entered; a condition
  // that returns false gives false.
  EXPECT_TRUE(handler.Condition([]() -> bool { plat::Raise(plat::errDivisionByZero); }));
  EXPECT_FALSE(handler.Condition([] { return false; }));
}

TEST(StandardHandler, OtherExceptionsBecomeRunTimeErrors) {
  // A non-runtime exception becomes errInvalidCall and keeps its what() text as the description.
  const auto error = AsRuntimeError(std::make_exception_ptr(std::runtime_error("disk on fire")));
  EXPECT_EQ(error.number(), plat::errInvalidCall);
  EXPECT_EQ(error.description(), "disk on fire");
  // A number that is not negative takes a blank where the sign would go, so 91 follows "Error"
  // after two blanks; -2147221504 follows after one.
  EXPECT_EQ(TrappedErrorText(plat::RuntimeError(91, "Object variable or With block variable not set")),
            "Trapped Error  91 Object variable or With block variable not set");
  EXPECT_EQ(TrappedErrorText(plat::RuntimeError(-2147221504, "Automation error")),
            "Trapped Error -2147221504 Automation error");
}

}  // namespace
}  // namespace bym
