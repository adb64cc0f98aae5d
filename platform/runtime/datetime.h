#pragma once
// Dates as project files and spreadsheets hold them: a double counting days since 30 December
// 1899, the time of day as the fraction.
#include <string>
#include <string_view>

namespace plat {

struct DateParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
  int weekday = 7;  // 1 Sunday to 7 Saturday
};

// A serial before 1 January 100 or after 31 December 9999 (NaN too) raises Overflow (error 6),
// in DateSerial, SplitDate and FormatDate alike.
double DateSerial(int year, int month, int day);
double TimeSerial(int hour, int minute, int second);
DateParts SplitDate(double serial);

// The current local date and time. Tests fix it with SetNowOverride (a serial), and release it
// with a negative value.
double Now();
void SetNowOverride(double serial);

// Date patterns: d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, n nn, s ss and AM/PM (12-hour
// clock when present); other characters are copied. Day and month names (ddd dddd mmm mmmm) are
// those of the user's language for dates (LC_TIME): "Dez.", "Donnerstag" in German, "déc." in
// French; in English and the C locale the program's own, abbreviated to three letters ("Dec").
std::string FormatDate(double serial, std::string_view pattern);

// The locale whose names FormatDate writes, by name ("de_DE"); tests set their own, and an
// empty name goes back to the user's.
void SetDateLanguageOverride(std::string localeName);

}  // namespace plat
