#pragma once
// The computer's clock, read and set in local time. Setting it needs the right to do so (on
// Linux the CAP_SYS_TIME capability); without it the system refuses and the caller is told.
// Tests install a scripted clock, so no test ever changes the machine's time.
#include <vector>

#include "platform/runtime/datetime.h"

namespace plat {

class ClockBackend {
public:
  virtual ~ClockBackend() = default;
  // The current local date and time (the weekday is not used).
  virtual DateParts now() = 0;
  // Sets the clock to a valid local date and time: 0, or the system's error number (errno).
  virtual int set(const DateParts& local) = 0;
};

// Replaces the backend (nullptr restores the system's). The caller keeps ownership.
void SetClockBackend(ClockBackend* backend);
ClockBackend& CurrentClockBackend();

// The test backend: a clock that stands still at `current` and records every setting; it refuses
// with `refuseWith` when that is not 0, and otherwise takes the new time.
class ScriptedClock : public ClockBackend {
public:
  DateParts current;
  int refuseWith = 0;
  std::vector<DateParts> settings;

  DateParts now() override { return current; }
  int set(const DateParts& local) override;
};

}  // namespace plat
