#pragma once
// The user's commands as the event loop hands them over: the handling of one event (a click, a
// key, a menu item, a close request) is one command, with all it runs below it, the boxes and
// windows it shows included. The application object (plat::Application, platform/application.h)
// marks each handling with an EventHandling; the runtime keeps the count.
//
//   plat::WhenThisCommandIsOver([] { givenUp = false; });
#include <functional>

namespace plat {

// One event's handling, for as long as it lives.
class EventHandling {
public:
  EventHandling();
  ~EventHandling();
  EventHandling(const EventHandling&) = delete;
  EventHandling& operator=(const EventHandling&) = delete;
};

// Runs `done` once the command under way now is over: as the handling of the event it came with
// returns. Outside any counted handling (code called before the event loop runs, or a program
// whose application object counts none), at the event loop's next pass.
void WhenThisCommandIsOver(std::function<void()> done);

}  // namespace plat
