#include "platform/runtime/datetime.h"

#include <QLocale>
#include <QString>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <utility>

#include "platform/runtime/runtimeerror.h"

namespace plat {
namespace {

// Days between 1970-01-01 and the given civil date (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

const long long kEpochOffset = DaysFromCivil(1899, 12, 30);  // serial 0, in days since 1970

// Dates run from 1 January 100 to 31 December 9999; a serial outside raises Overflow.
const double kFirstSerial = static_cast<double>(DaysFromCivil(100, 1, 1) - kEpochOffset);
const double kEndSerial = static_cast<double>(DaysFromCivil(10000, 1, 1) - kEpochOffset);

void CheckSerial(double serial) {
  if (!(serial > kFirstSerial - 1 && serial < kEndSerial)) Raise(errOverflow);
}

std::atomic<double> nowOverride{-1.0};

const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

std::mutex dateLanguageMutex;
std::string dateLanguageOverride;

// The locale whose names dates are written in: the one of the user's dates (LC_TIME, unless
// LC_ALL overrides it, else LANG), or the one a test set. Its code set and modifier
// ("de_DE.UTF-8", "sr_RS@latin") do not change the names' language.
QLocale DateLocale() {
  std::string name;
  {
    std::lock_guard lock(dateLanguageMutex);
    name = dateLanguageOverride;
  }
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    if (!name.empty()) break;
    if (const char* value = std::getenv(variable)) name = value;
  }
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return QLocale::c();
  return QLocale(QString::fromStdString(name));
}

// A month (1 to 12) or weekday (1 Sunday to 7 Saturday) name, whole or abbreviated. English
// dates (and those of the C locale) keep the program's own names, abbreviated to three letters
// as dates have always been written here; other languages take their own names.
std::string DateName(bool month, int number, bool abbreviated) {
  const QLocale locale = DateLocale();
  if (locale.language() == QLocale::C || locale.language() == QLocale::English) {
    const std::string name = month ? kMonthNames[number - 1] : kDayNames[number - 1];
    return abbreviated ? name.substr(0, 3) : name;
  }
  const QLocale::FormatType form = abbreviated ? QLocale::ShortFormat : QLocale::LongFormat;
  // Qt counts the days from Monday (1) to Sunday (7).
  const QString name = month ? locale.monthName(number, form) : locale.dayName(number == 1 ? 7 : number - 1, form);
  return name.toStdString();
}

std::string TwoDigits(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

}  // namespace

double DateSerial(int year, int month, int day) {
  // Months outside 1..12 roll into the neighbouring years (month 13 is January of the next), so
  // a caller may add months without carrying them into the year.
  long long y = static_cast<long long>(year) + (month - 1) / 12;
  int m = (month - 1) % 12;
  if (m < 0) {
    m += 12;
    --y;
  }
  // Years far outside the range never reach the day arithmetic.
  if (y < 0 || y > 20000) Raise(errOverflow);
  const double serial =
      static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(m + 1), 1) - kEpochOffset) + (static_cast<double>(day) - 1);
  CheckSerial(serial);
  return serial;
}

double TimeSerial(int hour, int minute, int second) {
  return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

DateParts SplitDate(double serial) {
  CheckSerial(serial);
  DateParts p;
  // A negative serial counts its date part toward zero; its time is the absolute fraction.
  const double days = std::trunc(serial);
  double fraction = std::fabs(serial - days);
  long long seconds = std::llround(fraction * 86400.0);
  long long dayNumber = static_cast<long long>(days);
  if (seconds >= 86400) {
    seconds -= 86400;
    dayNumber += serial < 0 ? -1 : 1;
  }
  CivilFromDays(dayNumber + kEpochOffset, p.year, p.month, p.day);
  p.hour = static_cast<int>(seconds / 3600);
  p.minute = static_cast<int>(seconds / 60 % 60);
  p.second = static_cast<int>(seconds % 60);
  // 30 December 1899 was a Saturday.
  long long w = (dayNumber % 7 + 7 + 6) % 7;  // 0 Sunday
  p.weekday = static_cast<int>(w) + 1;
  return p;
}

double Now() {
  const double fixed = nowOverride.load();
  if (fixed >= 0) return fixed;
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         TimeSerial(local.tm_hour, local.tm_min, local.tm_sec);
}

void SetNowOverride(double serial) { nowOverride.store(serial); }

void SetDateLanguageOverride(std::string localeName) {
  std::lock_guard lock(dateLanguageMutex);
  dateLanguageOverride = std::move(localeName);
}

std::string FormatDate(double serial, std::string_view pattern) {
  const DateParts p = SplitDate(serial);
  const bool twelveHour = pattern.find("AM/PM") != std::string_view::npos ||
                          pattern.find("am/pm") != std::string_view::npos;
  std::string out;
  size_t i = 0;
  auto run = [&](char c) {
    size_t n = 0;
    while (i + n < pattern.size() && (pattern[i + n] | 0x20) == c) ++n;
    return n;
  };
  while (i < pattern.size()) {
    const char c = static_cast<char>(pattern[i] | 0x20);
    if (pattern.substr(i, 5) == "AM/PM" || pattern.substr(i, 5) == "am/pm") {
      const bool upper = pattern[i] == 'A';
      out += p.hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
      i += 5;
      continue;
    }
    size_t n = 0;
    switch (c) {
      case 'd':
        n = run('d');
        if (n == 1) out += std::to_string(p.day);
        else if (n == 2) out += TwoDigits(p.day);
        else out += DateName(false, p.weekday, n == 3);
        break;
      case 'm':
        n = run('m');
        if (n == 1) out += std::to_string(p.month);
        else if (n == 2) out += TwoDigits(p.month);
        else out += DateName(true, p.month, n == 3);
        break;
      case 'y':
        n = run('y');
        out += n <= 2 ? TwoDigits(p.year % 100) : std::to_string(p.year);
        break;
      case 'h': {
        n = run('h');
        int h = p.hour;
        if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
        out += n == 1 ? std::to_string(h) : TwoDigits(h);
        break;
      }
      case 'n':
        n = run('n');
        out += n == 1 ? std::to_string(p.minute) : TwoDigits(p.minute);
        break;
      case 's':
        n = run('s');
        out += n == 1 ? std::to_string(p.second) : TwoDigits(p.second);
        break;
      default:
        out.push_back(pattern[i]);
        n = 1;
        break;
    }
    i += n;
  }
  return out;
}

}  // namespace plat
