#pragma once
// Event pumping: a long operation (a redraw, a replay, a program being waited for) hands the
// window events that are waiting to the toolkit now and then, so the program stays painted.
namespace plat {

// Handles the events that are waiting. Does nothing without an application object.
void DoEvents();

}  // namespace plat
