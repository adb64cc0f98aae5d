// Requests to end the program from outside it (SIGTERM, SIGHUP): read in the event loop and
// carried out through the closing the program gives, once per request.
#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <functional>

#include "platform/closerequests.h"

namespace plat {
namespace {

// Runs the events until `state` holds; false when it has not after a generous bound.
bool EventsUntil(const std::function<bool()>& state) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!state()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

// A second request while the save question of the first is up is the same request: once the
// user has answered Cancel, nothing waits any more, and the program runs on until asked again.
TEST(CloseRequests, ASecondRequestWhileTheQuestionIsUpIsAnsweredWithTheFirst) {
  ::signal(SIGTERM, SIG_DFL);
  int closings = 0;
  bool secondRead = false;
  WatchCloseRequests(
      [&] {
        ++closings;
        if (closings == 1) {
          // The question is up, and its event loop reads the second request: raise returns
          // once the handler has put the request in the pipe the loop watches.
          secondRead = ::raise(SIGTERM) == 0;
          QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
        }
        return false;  // Cancel
      },
      [] { return false; });
  ASSERT_EQ(::raise(SIGTERM), 0);
  ASSERT_TRUE(EventsUntil([&] { return closings >= 1 && !CloseRequestPending(); }));
  EXPECT_TRUE(secondRead);
  QCoreApplication::processEvents();
  EXPECT_EQ(closings, 1) << "the second request was answered by the first closing";
  // A new request later asks again.
  ASSERT_EQ(::raise(SIGTERM), 0);
  ASSERT_TRUE(EventsUntil([&] { return closings == 2 && !CloseRequestPending(); }));
  StopWatchingCloseRequests();
}

}  // namespace
}  // namespace plat
