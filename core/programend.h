#pragma once
// The program's end, one for every way of ending it: File > Exit and the main window's close
// box, a logout and the system's request to end (platform/closerequests.h), and Abort at an
// unexpected error (core/errorlog.h). What the end does is the main window's closing: each
// project with unsaved changes is asked about, and Cancel there, or a save at Yes that did not
// happen, stops the end with that project still open and changed; otherwise the settings and the
// recent files are stored and the program ends. The window hands it to RunProgramEnd from its own
// closing, and registers it, for as long as it lives, for an Abort, which has no window to hand.
// RunProgramEnd never runs an end twice at once: a request to end that comes while the end asks
// its questions (the system's, the close box, an Abort at an error in one of its steps) is that
// same end, goes on with it and ends nothing at once.
//
//   SetOrderlyEnd([this] { return CloseProgram(); });            // the main window, for an Abort
//   if (RunProgramEnd([this] { return CloseProgram(); })) ...   // its own closing
#include <functional>

namespace bym {

// The end's questions and unload: false when it stopped and the program goes on.
using OrderlyEnd = std::function<bool()>;
// One at a time; an empty one when the main window goes.
void SetOrderlyEnd(OrderlyEnd end);

// Runs `end` as the program's end. True when the program is to end: the end went through. False
// when it stopped, when it failed itself (nothing is dropped on a failure of the end), and when
// an end is under way already (this one does not run).
bool RunProgramEnd(const OrderlyEnd& end);
// The same with the end the main window registered (the way of an Abort, which has no window of
// its own to hand); true without one: there is no main window, nothing to ask or store.
bool RunProgramEnd();

// After an Abort while the end runs (core/errorlog.h), every later error of that end is passed
// over without its box, into the log only: an error that keeps coming back (a drawing between the questions) lets
// the user out through the end's questions, not through a box for each step. A save at Yes that
// fails so still stops the end, and says so. Until the end is over (it stopped or went through).
void PassLaterErrorsOver();
bool PassingErrorsOver();

// True while the end runs. It may run inside a procedure that failed (the end after an Abort),
// so a window it unloads may still have code of its own running below it: such a window is
// deleted by its own showing once that is over, never by the end.
bool ProgramEnding();

}  // namespace bym
