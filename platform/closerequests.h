#pragma once
// Closings of the program asked for from outside it: the system's request to end (SIGTERM, and
// SIGHUP when the terminal it was started from goes away) and the desktop session's logout. On
// the desktop each is the user's closing of the program, as File > Exit is: the program asks
// what it must (the save questions), may be told Cancel and then goes on, and otherwise ends as
// File > Exit ends it. Without this the system ends the program at once and unsaved changes go.
// A signal the program was started ignoring (SIGHUP under nohup) stays ignored.
//
// A request is carried out at a moment the user could have chosen File > Exit: no modal window
// or menu is up and the program is not busy (a redraw, an export); one that comes meanwhile
// waits for that moment. A second request while the first is still asking is the same request.
//
//   plat::WatchCloseRequests([&] { window.close(); return !window.isVisible(); },
//                            [&] { return drawingUnderWay; });
#include <functional>

namespace plat {

// `close` asks for the closing and returns true when the program ends; `busy` tells that the
// program is in the middle of something a closing must not cut into. Replaces what an earlier
// call installed.
void WatchCloseRequests(std::function<bool()> close, std::function<bool()> busy);
// The signals go back to what they did before and the session's requests are no longer answered.
void StopWatchingCloseRequests();
// True while a request waits for its moment (or is being carried out).
bool CloseRequestPending();

}  // namespace plat
