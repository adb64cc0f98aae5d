#pragma once
// Dates and times written the way the user's locale writes them.
#include <cstdint>
#include <string>

namespace plat {

// A moment (seconds since 1970 UTC) in local time: the locale's short date, one blank, and the
// locale's short time form without seconds.
std::string LocaleShortDateTime(int64_t secondsSinceEpoch);

}  // namespace plat
