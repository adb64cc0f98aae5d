#pragma once
// Event pumping: a long operation (a redraw, a replay, a program being waited for) hands the
// window events that are waiting to the toolkit now and then, so the program stays painted.
namespace plat {

// Handles the events that are waiting. Does nothing without an application object.
void DoEvents();

// The same, unless events were handled this way less than 20 ms ago: for loops that would
// otherwise pump at every step (a replay's lines, a writer's font changes). Often enough for the
// window to stay responsive, seldom enough not to slow the loop down.
void DoEventsNowAndThen();

}  // namespace plat
