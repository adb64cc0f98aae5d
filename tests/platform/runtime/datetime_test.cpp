/*
 * Checks date serials: whole days counted from 30 December 1899, with the time of day as the
 * fraction. It covers building serials, splitting them into parts and weekday, and formatting them
 * by pattern. Day and month names come from a language override or from LC_ALL, LC_TIME and LANG.
 * It also checks the range limits and the Now override. Several tests change process-wide state
 * (the override, environment variables, the fixed clock) and put it back before they end, so later
 * tests see the normal behaviour.
 */
#include "platform/runtime/datetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/runtime/runtimeerror.h"

namespace plat {
namespace {

TEST(DateSerial, CountsDaysFrom30December1899) {
  EXPECT_DOUBLE_EQ(DateSerial(1899, 12, 30), 0);
  EXPECT_DOUBLE_EQ(DateSerial(1899, 12, 29), -1);
  // Day 0 is 30 December, so 31 December is 1 and 1 January 1900 is 2.
  EXPECT_DOUBLE_EQ(DateSerial(1900, 1, 1), 2);
  EXPECT_DOUBLE_EQ(DateSerial(2000, 1, 1), 36526);
  // Month 13 rolls over into January of the next year.
  EXPECT_DOUBLE_EQ(DateSerial(2000, 13, 1), DateSerial(2001, 1, 1));
  EXPECT_DOUBLE_EQ(TimeSerial(12, 0, 0), 0.5);
}

TEST(DateSerial, SplitsIntoDateTimeAndWeekday) {
  const DateParts p = SplitDate(DateSerial(2026, 12, 14) + TimeSerial(14, 5, 9));
  EXPECT_EQ(p.year, 2026);
  EXPECT_EQ(p.month, 12);
  EXPECT_EQ(p.day, 14);
  EXPECT_EQ(p.hour, 14);
  EXPECT_EQ(p.minute, 5);
  EXPECT_EQ(p.second, 9);
  // Weekdays run from 1 for Sunday to 7 for Saturday; serial 0, 30 December 1899, is a Saturday.
  EXPECT_EQ(p.weekday, 2);  // Monday
  EXPECT_EQ(SplitDate(36526).weekday, 7);  // 1 January 2000 was a Saturday
  EXPECT_EQ(SplitDate(0).weekday, 7);
  // 0.9999999 of a day is 86399.99 seconds, which rounds to a whole day and lands on 31 December.
  EXPECT_EQ(SplitDate(0.9999999).day, 31);  // rounds up into the next day
}

TEST(FormatDate, Patterns) {
  const double serial = DateSerial(2026, 12, 4) + TimeSerial(14, 5, 9);
  struct Case {
    const char* pattern;
    const char* text;
  };
  // mmm and mmmm give short and full month names, dddd the full weekday, dd a zero-padded day, nn
  // the minutes; with AM/PM, hh counts on a 12-hour clock, so 14:05 prints as 02:05 PM.
  const Case cases[] = {
      {"mmm d, yyyy", "Dec 4, 2026"},
      {"dddd, mmmm, dd, yyyy hh:nn:ss", "Friday, December, 04, 2026 14:05:09"},
      {"dddd, mmm dd, yyyy", "Friday, Dec 04, 2026"},
      {"hh:nn AM/PM", "02:05 PM"},
      {"m/d/yy", "12/4/26"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDate(serial, c.pattern), c.text) << c.pattern;
  // Hour 0 prints as 12 on the 12-hour clock.
  EXPECT_EQ(FormatDate(DateSerial(2026, 1, 1) + TimeSerial(0, 30, 0), "hh:nn AM/PM"), "12:30 AM");
}

// Day and month names in the language of the user's dates; English ones as the program always
// wrote them. The names are the Unicode locale data's (worked from its tables by hand).
TEST(FormatDate, NamesInTheLanguageOfTheUsersDates) {
  struct Case {
    const char* locale;
    double serial;
    const char* pattern;
    const char* text;
  };
  const double friday = DateSerial(2026, 12, 4) + TimeSerial(14, 5, 9);
  const double wednesday = DateSerial(2026, 2, 4);
  const double march = DateSerial(2026, 3, 3);
  const double september = DateSerial(2026, 9, 30);
  // An encoding suffix or @modifier does not change the language chosen; C, POSIX and C.UTF-8 all
  // give the English names.
  const Case cases[] = {
      {"de_DE", friday, "mmm d, yyyy", "Dez. 4, 2026"},
      {"de_DE.UTF-8", friday, "dddd, mmmm, dd, yyyy hh:nn:ss", "Freitag, Dezember, 04, 2026 14:05:09"},
      {"de_DE@euro", march, "mmm d, yyyy", "M\u00E4rz 3, 2026"},
      {"de_DE", friday, "ddd", "Fr."},
      {"fr_FR.UTF-8", friday, "mmm d, yyyy", "d\u00E9c. 4, 2026"},
      {"fr_FR", friday, "dddd, mmm dd, yyyy", "vendredi, d\u00E9c. 04, 2026"},
      {"tr_TR", wednesday, "dddd, mmm d, yyyy", "\u00C7ar\u015Famba, \u015Eub 4, 2026"},
      {"en_US.UTF-8", friday, "dddd, mmmm, dd, yyyy", "Friday, December, 04, 2026"},
      {"en_GB", september, "mmm d, yyyy", "Sep 30, 2026"},
      {"C", friday, "mmm d, yyyy", "Dec 4, 2026"},
      {"POSIX", friday, "ddd mmm", "Fri Dec"},
      {"C.UTF-8", friday, "mmm d, yyyy", "Dec 4, 2026"},
  };
  for (const Case& c : cases) {
    SetDateLanguageOverride(c.locale);
    EXPECT_EQ(FormatDate(c.serial, c.pattern), c.text) << c.locale << " " << c.pattern;
  }
  // Clearing the override makes later tests take the language from the environment again.
  SetDateLanguageOverride("");
}

// The user's language for dates is LC_ALL when set, else LC_TIME, else LANG, as for every
// program of the system.
TEST(FormatDate, TheLanguageComesFromLcAllLcTimeOrLang) {
  struct Variables {
    const char* all;
    const char* time;
    const char* lang;
    const char* text;
  };
  // The second case shows LC_ALL beating LC_TIME, the fourth shows LC_TIME beating LANG, and with
  // none set the names are English.
  const Variables cases[] = {
      {nullptr, "de_DE.UTF-8", "en_US.UTF-8", "Dez. 4, 2026"},
      {"C.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "Dec 4, 2026"},
      {nullptr, nullptr, "fr_FR.UTF-8", "d\u00E9c. 4, 2026"},
      {nullptr, "en_US.UTF-8", "de_DE.UTF-8", "Dec 4, 2026"},
      {nullptr, nullptr, nullptr, "Dec 4, 2026"},
  };
  const char* const names[] = {"LC_ALL", "LC_TIME", "LANG"};
  std::string saved[3];
  bool had[3];
  for (int k = 0; k < 3; ++k) {
    const char* value = std::getenv(names[k]);
    had[k] = value != nullptr;
    saved[k] = value ? value : "";
  }
  for (const Variables& c : cases) {
    const char* const values[] = {c.all, c.time, c.lang};
    for (int k = 0; k < 3; ++k) {
      if (values[k]) setenv(names[k], values[k], 1);
      else unsetenv(names[k]);
    }
    EXPECT_EQ(FormatDate(DateSerial(2026, 12, 4), "mmm d, yyyy"), c.text)
        << (c.all ? c.all : "-") << " " << (c.time ? c.time : "-") << " " << (c.lang ? c.lang : "-");
  }
  // Restores each variable as it was, unsetting those that were absent, so other tests see the
  // original environment.
  for (int k = 0; k < 3; ++k) {
    if (had[k]) setenv(names[k], saved[k].c_str(), 1);
    else unsetenv(names[k]);
  }
}

// Years 100 to 9999 only: a serial outside (a damaged file's creation date) raises Overflow where
// it is split or formatted, never an integer overflow.
TEST(SplitDate, OutsideTheYears100To9999IsAnOverflow) {
  EXPECT_EQ(SplitDate(-657434).year, 100);  // 1 January 100
  // The fraction of a negative serial is a time within the day of its whole part, so this stays on
  // 1 January 100 instead of falling before it.
  EXPECT_EQ(SplitDate(-657434.75).day, 1);
  EXPECT_EQ(SplitDate(2958465.5).year, 9999);  // 31 December 9999, noon
  EXPECT_EQ(DateSerial(9999, 12, 31), 2958465);
  // Values just past each end, far past both, NaN and infinity must all raise errOverflow.
  const double outside[] = {-657435, 2958466, 1e30, -1e30, std::nan(""), HUGE_VAL};
  for (const double serial : outside) {
    try {
      (void)FormatDate(serial, "mmm d, yyyy");
      ADD_FAILURE() << serial << " formatted";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), errOverflow) << serial;
    }
  }
  // DateSerial refuses years outside 100 to 9999, including years near the int limits, where
  // arithmetic on the year could otherwise overflow.
  for (const int year : {99, 10000, 2147483647, -2147483647}) {
    EXPECT_THROW((void)DateSerial(year, 1, 1), RuntimeError) << year;
  }
}

TEST(Now, CanBeFixedForTests) {
  SetNowOverride(1234.5);
  EXPECT_DOUBLE_EQ(Now(), 1234.5);
  // A negative override goes back to the real clock, as the next check shows.
  SetNowOverride(-1);
  EXPECT_GT(Now(), DateSerial(2020, 1, 1));
}

}  // namespace
}  // namespace plat
