#include "platform/runtime/datetime.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/runtime/runtimeerror.h"

namespace plat {
namespace {

TEST(DateSerial, CountsDaysFrom30December1899) {
  EXPECT_DOUBLE_EQ(DateSerial(1899, 12, 30), 0);
  EXPECT_DOUBLE_EQ(DateSerial(1899, 12, 29), -1);
  EXPECT_DOUBLE_EQ(DateSerial(1900, 1, 1), 2);
  EXPECT_DOUBLE_EQ(DateSerial(2000, 1, 1), 36526);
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
  EXPECT_EQ(p.weekday, 2);  // Monday
  EXPECT_EQ(SplitDate(36526).weekday, 7);  // 1 January 2000 was a Saturday
  EXPECT_EQ(SplitDate(0).weekday, 7);
  EXPECT_EQ(SplitDate(0.9999999).day, 31);  // rounds up into the next day
}

TEST(FormatDate, Patterns) {
  const double serial = DateSerial(2026, 12, 4) + TimeSerial(14, 5, 9);
  struct Case {
    const char* pattern;
    const char* text;
  };
  const Case cases[] = {
      {"mmm d, yyyy", "Dec 4, 2026"},
      {"dddd, mmmm, dd, yyyy hh:nn:ss", "Friday, December, 04, 2026 14:05:09"},
      {"dddd, mmm dd, yyyy", "Friday, Dec 04, 2026"},
      {"hh:nn AM/PM", "02:05 PM"},
      {"m/d/yy", "12/4/26"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDate(serial, c.pattern), c.text) << c.pattern;
  EXPECT_EQ(FormatDate(DateSerial(2026, 1, 1) + TimeSerial(0, 30, 0), "hh:nn AM/PM"), "12:30 AM");
}

// Years 100 to 9999 only: a serial outside (a damaged file's creation date) raises Overflow where
// it is split or formatted, never an integer overflow.
TEST(SplitDate, OutsideTheYears100To9999IsAnOverflow) {
  EXPECT_EQ(SplitDate(-657434).year, 100);  // 1 January 100
  EXPECT_EQ(SplitDate(-657434.75).day, 1);
  EXPECT_EQ(SplitDate(2958465.5).year, 9999);  // 31 December 9999, noon
  EXPECT_EQ(DateSerial(9999, 12, 31), 2958465);
  const double outside[] = {-657435, 2958466, 1e30, -1e30, std::nan(""), HUGE_VAL};
  for (const double serial : outside) {
    try {
      (void)FormatDate(serial, "mmm d, yyyy");
      ADD_FAILURE() << serial << " formatted";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), errOverflow) << serial;
    }
  }
  for (const int year : {99, 10000, 2147483647, -2147483647}) {
    EXPECT_THROW((void)DateSerial(year, 1, 1), RuntimeError) << year;
  }
}

TEST(Now, CanBeFixedForTests) {
  SetNowOverride(1234.5);
  EXPECT_DOUBLE_EQ(Now(), 1234.5);
  SetNowOverride(-1);
  EXPECT_GT(Now(), DateSerial(2020, 1, 1));
}

}  // namespace
}  // namespace plat
