/*
 * Gives the program's clock: the system clock by default, or a backend that a test installs; the
 * scripted clock records every setting and can refuse it.
 */
#include "platform/runtime/systemclock.h"

#include <time.h>

#include <cerrno>

namespace plat {
namespace {

class SystemClock : public ClockBackend {
public:
  DateParts now() override {
    const time_t t = ::time(nullptr);
    tm local {};
    ::localtime_r(&t, &local);
    DateParts parts;
    parts.year = local.tm_year + 1900;
    parts.month = local.tm_mon + 1;
    parts.day = local.tm_mday;
    parts.hour = local.tm_hour;
    parts.minute = local.tm_min;
    parts.second = local.tm_sec;
    // tm_wday counts Sunday as 0, so Sunday becomes 1 and Saturday 7.
    parts.weekday = local.tm_wday + 1;
    return parts;
  }

  int set(const DateParts& parts) override {
    tm local {};
    local.tm_year = parts.year - 1900;
    local.tm_mon = parts.month - 1;
    local.tm_mday = parts.day;
    local.tm_hour = parts.hour;
    local.tm_min = parts.minute;
    local.tm_sec = parts.second;
    local.tm_isdst = -1;  // whatever the zone's rules say for that day
    const time_t t = ::mktime(&local);
    // mktime's -1 is taken as a time it cannot make, and is reported as EINVAL.
    if (t == static_cast<time_t>(-1)) return EINVAL;
    const timespec when{t, 0};
    // clock_settime's errno is returned as it is, for example EPERM for a process without the
    // right to set the clock.
    return ::clock_settime(CLOCK_REALTIME, &when) == 0 ? 0 : errno;
  }
};

SystemClock systemClock;
ClockBackend* current = nullptr;

}  // namespace

void SetClockBackend(ClockBackend* backend) { current = backend; }
ClockBackend& CurrentClockBackend() { return current ? *current : systemClock; }

int ScriptedClock::set(const DateParts& local) {
  settings.push_back(local);
  // A refused setting is still recorded, but it leaves `current` as it was.
  if (refuseWith) return refuseWith;
  current = local;
  return 0;
}

}  // namespace plat
