#include "platform/runtime/commands.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>
#include <vector>

namespace plat {
namespace {

// The handlings under way, the outermost first, and what waits for one of them to return: each
// with the depth it waits on.
int depth = 0;
std::vector<std::pair<int, std::function<void()>>> waiting;

}  // namespace

EventHandling::EventHandling() { ++depth; }

EventHandling::~EventHandling() {
  --depth;
  // What waited on this handling, or on one inside it, is due now; each runs once, and may add
  // to the list.
  for (size_t k = 0; k < waiting.size();) {
    if (waiting[k].first > depth) {
      std::function<void()> done = std::move(waiting[k].second);
      waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(k));
      done();
      k = 0;
    } else {
      ++k;
    }
  }
}

void WhenThisCommandIsOver(std::function<void()> done) {
  if (depth > 0) {
    waiting.emplace_back(depth, std::move(done));
  } else if (QCoreApplication::instance()) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(done));
  } else {
    done();
  }
}

}  // namespace plat
