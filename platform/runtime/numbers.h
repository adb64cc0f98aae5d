#pragma once
// The program's number conventions, in one place: number text as Str writes it, text read as a
// number (Val), the format patterns, the two roundings, and the conversions to single precision
// and to 16- and 32-bit integers, which raise run-time error 6 "Overflow" out of range. Project
// files, reports and the layouts stored in them were written with these conventions, and read
// and work out the same only with them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// ---- number to text -------------------------------------------------------------------------
// Shortest decimal form with "." as the point, no zero before the point (".5"), at most 15
// significant digits for a double and 7 for a single; exponent form ("1E+15", "1.5E-05") when
// the decimal exponent reaches the precision or falls below -4. No leading blank.
std::string NumberText(double value);
std::string NumberText(float value);
std::string NumberText(long long value);
inline std::string NumberText(int value) { return NumberText(static_cast<long long>(value)); }
inline std::string NumberText(long value) { return NumberText(static_cast<long long>(value)); }
inline std::string NumberText(short value) { return NumberText(static_cast<long long>(value)); }

// The same preceded by one blank for values of 0 or more ("Str"): " 5", "-5", " .5".
std::string Str(double value);
std::string Str(float value);
std::string Str(long long value);
inline std::string Str(int value) { return Str(static_cast<long long>(value)); }
inline std::string Str(long value) { return Str(static_cast<long long>(value)); }
inline std::string Str(short value) { return Str(static_cast<long long>(value)); }

// NumberText and Str appended to `out`, for writers of many numbers (export record, DXF).
void AppendNumberText(std::string& out, double value);
void AppendNumberText(std::string& out, float value);
// NumberText written at `out`, which has room for kNumberTextRoom characters; returns its end.
constexpr size_t kNumberTextRoom = 32;
char* PutNumberText(char* out, double value);
char* PutNumberText(char* out, float value);
void AppendStr(std::string& out, double value);
void AppendStr(std::string& out, float value);

// ---- text to number -------------------------------------------------------------------------
// The longest leading part of `text` that forms a number: blanks, tabs and line feeds are
// skipped anywhere, then a sign, digits with one "." whatever the locale, an exponent with E or
// D; "&H" and "&O" give hexadecimal and octal whole numbers (4 digits or fewer read as a 16-bit
// value, so "&HFFFF" is -1; up to 8 as a 32-bit one). Text without a number in front reads 0.
// A magnitude beyond the double range raises error 6.
double Val(std::string_view text);
// How many characters at the front of `text` Val reads as its number, the blanks within and
// after it included: 0 when the text does not start with a number (a sign or a point alone
// is none). Never raises; a number too large for Val counts as read. What follows it is what
// Val leaves unread ("mm" of "4 mm").
size_t NumberLength(std::string_view text);

// ---- format patterns ------------------------------------------------------------------------
// Numeric patterns made of "0" (digit always shown), "#" (digit shown when significant), ","
// (thousands grouping), "." (decimal separator) and "%" (per cent), with literal text around
// them: "0", "0.00", "#,###,###", "0.00%", "###0.00". Halves are rounded away from zero on the
// value's decimal form; the separators are the system's (see SetNumberSeparators).
std::string Format(double value, std::string_view pattern);
std::string Format(float value, std::string_view pattern);
// The same with "." as the decimal separator and "," for thousands whatever the locale, for the
// numbers of a file format (ODF lengths, PDF, DXF), which never take the user's decimal comma.
std::string FormatInvariant(double value, std::string_view pattern);
inline std::string Format(int value, std::string_view pattern) { return Format(static_cast<double>(value), pattern); }
inline std::string Format(long long value, std::string_view pattern) { return Format(static_cast<double>(value), pattern); }

// The system's decimal and thousands separators (from the user's locale). Tests set their own;
// an empty argument goes back to the locale's.
std::string DecimalSeparator();
std::string ThousandsSeparator();
void SetNumberSeparators(std::string decimal, std::string thousands);

// ---- rounding and conversion ----------------------------------------------------------------
// Round to `decimals` places, halves to even (Round(2.5) = 2, Round(3.5) = 4).
double RoundHalfEven(double value, int decimals = 0);
// Round to `decimals` places, halves away from zero (as the format patterns do).
double RoundHalfAway(double value, int decimals = 0);
// Truncation toward zero and toward minus infinity.
double Fix(double value);
double Int(double value);

// Whole numbers, halves to even; out of range, NaN or infinity raises error 6.
int16_t CInt(double value);
int32_t CLng(double value);
// Storage in single precision; a finite value beyond the single range, NaN or infinity raises
// error 6.
float CSng(double value);
// A double result that overflowed (infinity or NaN) raises error 6.
double CheckDouble(double value);
// a / b: b = 0 raises error 11 "Division by zero", 0 / 0 raises error 6 "Overflow".
double Divide(double a, double b);

}  // namespace plat
