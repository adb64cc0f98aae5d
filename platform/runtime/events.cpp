#include "platform/runtime/events.h"

#include <QCoreApplication>

#include <chrono>

namespace plat {

void DoEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void DoEventsNowAndThen() {
  constexpr auto kEvery = std::chrono::milliseconds(20);
  // One GUI thread pumps; the time is its own.
  static auto last = std::chrono::steady_clock::time_point();
  const auto now = std::chrono::steady_clock::now();
  if (now - last < kEvery) return;
  last = now;
  DoEvents();
}

}  // namespace plat
