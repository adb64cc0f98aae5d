#include "platform/runtime/numbers.h"

#include <QLocale>

#include <locale.h>
#include <stdlib.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/runtime/runtimeerror.h"

namespace plat {
namespace {

constexpr int kDoubleDigits = 15;
constexpr int kSingleDigits = 7;

// A positive finite value as its significant decimal digits (no trailing zeros, at least one)
// and the decimal exponent of the first digit: 1234.5 -> "12345", 3. The digits are those of the
// value rounded exactly to `precision` significant digits, halves to even on the value's binary
// form, as the C library's "%.*e" gives them.
struct Decimal {
  char digits[24];
  int count = 0;
  int exponent = 0;
  std::string_view Digits() const { return {digits, static_cast<size_t>(count)}; }
};

// The digits of magnitudes that drawings and reports are made of (1E-05 to 1E+15), rounded in
// integer arithmetic where that is exact: the scaled value is one correctly rounded product or
// quotient by an exact power of ten, so its fraction decides the rounding unless it lies within
// half a unit of its last place of a half (an exact half included). Returns false for those and
// for other magnitudes, which take the exact conversion.
bool ToDecimalQuickly(double magnitude, int precision, Decimal& d) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (!(magnitude >= 1e-5 && magnitude < 1e15)) return false;
  const double low = kPowers[precision - 1], high = kPowers[precision];
  // The decimal exponent of the first digit from the binary one (log10 2 is about 1233 / 4096):
  // this or one more.
  const int binaryExponent = static_cast<int>((std::bit_cast<uint64_t>(magnitude) >> 52) & 0x7FF) - 1023;
  int exponent = (binaryExponent * 1233) >> 12;
  double scaled = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int shift = precision - 1 - exponent;
    scaled = shift >= 0 ? magnitude * kPowers[shift] : magnitude / kPowers[-shift];
    if (scaled < low) {
      --exponent;
    } else if (scaled >= high) {
      ++exponent;
    } else {
      break;
    }
  }
  if (!(scaled >= low && scaled < high)) return false;
  auto n = static_cast<uint64_t>(scaled);  // its whole part: below 1E+15
  const double fraction = scaled - static_cast<double>(n);
  // At least a unit of the last place of `scaled`: twice the most it can be off.
  if (std::fabs(fraction - 0.5) <= scaled * 0x1p-52) return false;
  if (fraction > 0.5) ++n;
  if (n == static_cast<uint64_t>(high)) {
    n = static_cast<uint64_t>(low);
    ++exponent;
  }
  d.count = precision;
  // Two digits at a time; a single's seven fit 32 bits.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  int k = precision;
  if (n <= UINT32_MAX) {
    auto small = static_cast<uint32_t>(n);
    for (; k >= 2; k -= 2, small /= 100) std::memcpy(d.digits + k - 2, kPairs + 2 * (small % 100), 2);
    if (k == 1) d.digits[0] = static_cast<char>('0' + small);
  } else {
    for (; k >= 2; k -= 2, n /= 100) std::memcpy(d.digits + k - 2, kPairs + 2 * (n % 100), 2);
    if (k == 1) d.digits[0] = static_cast<char>('0' + n);
  }
  d.exponent = exponent;
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return true;
}

Decimal ToDecimal(double magnitude, int precision) {
  Decimal d;
  if (ToDecimalQuickly(magnitude, precision, d)) return d;
  // "d.dddde+XX": the first digit, the point, the others, the exponent.
  char buffer[40];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                  precision - 1).ptr;
  const char* p = buffer;
  for (; p < end && *p != 'e'; ++p) {
    if (*p != '.') d.digits[d.count++] = *p;
  }
  std::from_chars(p + 1 + (p[1] == '+'), end, d.exponent);
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "1.#QNAN";
  return value < 0 ? "-1.#INF" : "1.#INF";
}

// Longest number text: a sign, ".", three zeros and 15 digits, or a sign, 15 digits with their
// point and a three-digit exponent; or the text of a value that is not finite.
constexpr size_t kNumberTextMax = kNumberTextRoom;

char* Put(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

// Writes the number text of a finite value at `p` and returns its end.
char* PutDigitsText(char* p, double value, int precision) {
  if (value == 0) {
    *p = '0';
    return p + 1;
  }
  const Decimal d = ToDecimal(std::fabs(value), precision);
  const std::string_view digits = d.Digits();
  if (value < 0) *p++ = '-';
  if (d.exponent >= precision || d.exponent < -4) {
    *p++ = digits[0];
    if (digits.size() > 1) {
      *p++ = '.';
      p = Put(p, digits.substr(1));
    }
    *p++ = 'E';
    *p++ = d.exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(d.exponent);
    if (magnitude < 10) *p++ = '0';
    return std::to_chars(p, p + 4, magnitude).ptr;
  }
  if (d.exponent >= 0) {
    const size_t whole = static_cast<size_t>(d.exponent) + 1;
    if (digits.size() <= whole) {
      p = Put(p, digits);
      std::memset(p, '0', whole - digits.size());
      return p + (whole - digits.size());
    }
    p = Put(p, digits.substr(0, whole));
    *p++ = '.';
    return Put(p, digits.substr(whole));
  }
  *p++ = '.';
  const size_t zeros = static_cast<size_t>(-d.exponent - 1);
  std::memset(p, '0', zeros);
  return Put(p + zeros, digits);
}

void AppendDigitsText(std::string& out, double value, int precision, bool blank) {
  if (!std::isfinite(value)) {
    if (blank && !(value < 0)) out += ' ';
    out += NonFiniteText(value);
    return;
  }
  char buffer[kNumberTextMax + 1];
  char* p = buffer;
  if (blank && !(value < 0)) *p++ = ' ';
  out.append(buffer, PutDigitsText(p, value, precision));
}

char* PutDigitsTextOrNot(char* p, double value, int precision) {
  if (std::isfinite(value)) return PutDigitsText(p, value, precision);
  return Put(p, NonFiniteText(value));
}

std::string DigitsText(double value, int precision) {
  std::string out;
  AppendDigitsText(out, value, precision, false);
  return out;
}

std::string WithSign(std::string text, bool negative) {
  return negative ? text : " " + text;
}

// ---- separators ----
std::mutex separatorMutex;
std::string decimalOverride;
std::string thousandsOverride;

std::string LocaleText(const QString& s, const char* fallback) {
  return s.isEmpty() ? std::string(fallback) : s.toStdString();
}

}  // namespace

std::string NumberText(double value) { return DigitsText(value, kDoubleDigits); }
std::string NumberText(float value) { return DigitsText(value, kSingleDigits); }
std::string NumberText(long long value) { return std::to_string(value); }

std::string Str(double value) {
  std::string out;
  AppendDigitsText(out, value, kDoubleDigits, true);
  return out;
}
std::string Str(float value) {
  std::string out;
  AppendDigitsText(out, value, kSingleDigits, true);
  return out;
}

char* PutNumberText(char* out, double value) { return PutDigitsTextOrNot(out, value, kDoubleDigits); }
char* PutNumberText(char* out, float value) { return PutDigitsTextOrNot(out, value, kSingleDigits); }

void AppendNumberText(std::string& out, double value) { AppendDigitsText(out, value, kDoubleDigits, false); }
void AppendNumberText(std::string& out, float value) { AppendDigitsText(out, value, kSingleDigits, false); }
void AppendStr(std::string& out, double value) { AppendDigitsText(out, value, kDoubleDigits, true); }
void AppendStr(std::string& out, float value) { AppendDigitsText(out, value, kSingleDigits, true); }
std::string Str(long long value) { return WithSign(NumberText(value), value < 0); }

namespace {

// What Val reads from the front of a text: its value, how many characters it took (blanks
// within and after the number included; 0 without a number) and whether the number lies
// beyond what a double or the whole-number forms hold.
struct ReadNumberPart {
  double value = 0;
  size_t length = 0;
  bool overflow = false;
};

ReadNumberPart ReadLeadingNumber(std::string_view text) {
  ReadNumberPart read;
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  };
  auto peek = [&]() -> char {
    skipBlanks();
    return i < text.size() ? text[i] : '\0';
  };

  if (peek() == '&' && i + 1 < text.size()) {
    const char radixChar = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    if (radixChar == 'H' || radixChar == 'O') {
      const unsigned radix = radixChar == 'H' ? 16 : 8;
      i += 2;
      unsigned long long magnitude = 0;
      int count = 0;
      for (char c = peek(); c; c = peek()) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (radix == 16 && std::isxdigit(static_cast<unsigned char>(c))) digit = std::toupper(c) - 'A' + 10;
        else break;
        if (digit >= static_cast<int>(radix)) break;
        if (!read.overflow) magnitude = magnitude * radix + static_cast<unsigned>(digit);
        if (magnitude > 0xFFFFFFFFull) read.overflow = true;
        ++count;
        ++i;
      }
      if (count == 0) return read;
      read.length = i;
      if (read.overflow) return read;
      if (magnitude <= 0xFFFF && (radix == 16 ? count <= 4 : magnitude <= 0xFFFF)) {
        read.value = static_cast<int16_t>(static_cast<uint16_t>(magnitude));
      } else {
        read.value = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
      }
      return read;
    }
  }

  // Gather the characters that form the number, blanks left out, then convert them in one go
  // (locale independent and correctly rounded).
  std::string clean;
  char c = peek();
  if (c == '+' || c == '-') {
    if (c == '-') clean.push_back('-');
    ++i;
  }
  bool anyDigit = false;
  bool point = false;
  for (c = peek(); c; c = peek()) {
    if (c >= '0' && c <= '9') {
      clean.push_back(c);
      anyDigit = true;
    } else if (c == '.' && !point) {
      clean.push_back('.');
      point = true;
    } else {
      break;
    }
    ++i;
  }
  if (!anyDigit) return read;
  c = peek();
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    const size_t mark = i;
    ++i;
    std::string exponent = "e";
    char s = peek();
    if (s == '+' || s == '-') {
      exponent.push_back(s);
      ++i;
    }
    bool expDigit = false;
    for (s = peek(); s >= '0' && s <= '9'; s = peek()) {
      exponent.push_back(s);
      expDigit = true;
      ++i;
    }
    if (expDigit) clean += exponent;
    else i = mark;
  }
  read.length = i;
  const auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), read.value);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    // Tiny magnitudes underflow to zero; huge ones are beyond every conversion here. Read in the
    // C locale: the user's may take "," for the decimal mark and stop at the ".".
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    read.value = strtod_l(clean.c_str(), nullptr, cLocale);
    read.overflow = std::isinf(read.value);
  }
  return read;
}

}  // namespace

double Val(std::string_view text) {
  const ReadNumberPart read = ReadLeadingNumber(text);
  if (read.overflow) Raise(errOverflow);
  return read.value;
}

size_t NumberLength(std::string_view text) { return ReadLeadingNumber(text).length; }

// ---- separators ----
std::string DecimalSeparator() {
  std::lock_guard lock(separatorMutex);
  if (!decimalOverride.empty()) return decimalOverride;
  return LocaleText(QLocale::system().decimalPoint(), ".");
}

std::string ThousandsSeparator() {
  std::lock_guard lock(separatorMutex);
  if (!thousandsOverride.empty()) return thousandsOverride;
  return LocaleText(QLocale::system().groupSeparator(), ",");
}

void SetNumberSeparators(std::string decimal, std::string thousands) {
  std::lock_guard lock(separatorMutex);
  decimalOverride = std::move(decimal);
  thousandsOverride = std::move(thousands);
}

// ---- format patterns ----
namespace {

struct NumericPattern {
  std::string prefix, suffix;
  int minWhole = 0;     // "0" placeholders before the point
  bool grouping = false;
  bool point = false;
  int minDecimals = 0;  // "0" after the point
  int maxDecimals = 0;  // "0" and "#" after the point
  bool percent = false;
};

NumericPattern ParsePattern(std::string_view pattern) {
  NumericPattern p;
  size_t first = pattern.find_first_of("0#.,%");
  if (first == std::string_view::npos) {
    p.prefix = std::string(pattern);
    return p;
  }
  size_t last = pattern.find_last_of("0#.,%");
  p.prefix = std::string(pattern.substr(0, first));
  p.suffix = std::string(pattern.substr(last + 1));
  bool afterPoint = false;
  for (size_t k = first; k <= last; ++k) {
    const char c = pattern[k];
    switch (c) {
      case '0':
        if (afterPoint) { ++p.minDecimals; ++p.maxDecimals; } else { ++p.minWhole; }
        break;
      case '#':
        if (afterPoint) ++p.maxDecimals;
        break;
      case ',':
        if (!afterPoint) p.grouping = true;
        break;
      case '.':
        if (!afterPoint) { afterPoint = true; p.point = true; }
        break;
      case '%':
        p.percent = true;
        break;
      default:
        // Literal characters between placeholders are kept after the number.
        p.suffix.insert(p.suffix.begin(), c);
        break;
    }
  }
  if (p.percent && p.suffix.find('%') == std::string::npos) p.suffix.insert(0, "%");
  return p;
}

// |value| rounded half away from zero to `decimals` places, on its decimal form of `precision`
// significant digits: the whole part and the decimal digits as text.
void RoundDecimal(double magnitude, int precision, int decimals, std::string& whole, std::string& fraction) {
  whole = "0";
  fraction.assign(static_cast<size_t>(decimals), '0');
  if (magnitude == 0) return;
  Decimal d = ToDecimal(magnitude, precision);
  // Place the digits on a fixed grid: `wholeCount` digits before the point.
  const int wholeCount = d.exponent + 1;
  std::string grid;
  int pointAt;  // number of grid digits before the point
  if (wholeCount > 0) {
    grid = std::string(d.Digits());
    if (static_cast<int>(grid.size()) < wholeCount) grid.append(static_cast<size_t>(wholeCount) - grid.size(), '0');
    pointAt = wholeCount;
  } else {
    grid = std::string(static_cast<size_t>(-wholeCount), '0') + std::string(d.Digits());
    pointAt = 0;
  }
  const int keep = pointAt + decimals;
  if (static_cast<int>(grid.size()) < keep) grid.append(static_cast<size_t>(keep) - grid.size(), '0');
  bool roundUp = static_cast<int>(grid.size()) > keep && grid[static_cast<size_t>(keep)] >= '5';
  grid.resize(static_cast<size_t>(keep));
  if (roundUp) {
    int k = keep - 1;
    for (; k >= 0; --k) {
      if (grid[static_cast<size_t>(k)] == '9') {
        grid[static_cast<size_t>(k)] = '0';
      } else {
        ++grid[static_cast<size_t>(k)];
        break;
      }
    }
    if (k < 0) {
      grid.insert(grid.begin(), '1');
      ++pointAt;
    }
  }
  whole = pointAt > 0 ? grid.substr(0, static_cast<size_t>(pointAt)) : "0";
  fraction = grid.substr(static_cast<size_t>(pointAt));
  const size_t nonZero = whole.find_first_not_of('0');
  whole = nonZero == std::string::npos ? "0" : whole.substr(nonZero);
}

// `invariant`: "." and "," whatever the system's separators.
std::string FormatWith(double value, int precision, std::string_view pattern, bool invariant) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  const NumericPattern p = ParsePattern(pattern);
  double magnitude = std::fabs(value);
  if (p.percent) magnitude *= 100;
  std::string whole, fraction;
  RoundDecimal(magnitude, precision, p.maxDecimals, whole, fraction);
  while (static_cast<int>(fraction.size()) > p.minDecimals && fraction.back() == '0') fraction.pop_back();
  const bool isZero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
  if (whole == "0" && p.minWhole == 0) whole.clear();
  if (static_cast<int>(whole.size()) < p.minWhole) whole.insert(0, static_cast<size_t>(p.minWhole) - whole.size(), '0');
  if (p.grouping && whole.size() > 3) {
    const std::string sep = invariant ? "," : ThousandsSeparator();
    std::string grouped;
    const size_t lead = whole.size() % 3;
    for (size_t k = 0; k < whole.size(); ++k) {
      if (k > 0 && (k + 3 - lead) % 3 == 0) grouped += sep;
      grouped.push_back(whole[k]);
    }
    whole = grouped;
  }
  std::string out = p.prefix;
  if (value < 0 && !isZero) out += "-";
  out += whole;
  if (p.point && (!fraction.empty() || p.maxDecimals == 0)) out += (invariant ? "." : DecimalSeparator()) + fraction;
  return out + p.suffix;
}

}  // namespace

std::string Format(double value, std::string_view pattern) {
  return FormatWith(value, kDoubleDigits, pattern, false);
}
std::string Format(float value, std::string_view pattern) {
  return FormatWith(value, kSingleDigits, pattern, false);
}
std::string FormatInvariant(double value, std::string_view pattern) {
  return FormatWith(value, kDoubleDigits, pattern, true);
}

// ---- rounding and conversion ----
double RoundHalfEven(double value, int decimals) {
  if (decimals <= 0) return std::nearbyint(value);
  const double scale = std::pow(10.0, decimals);
  return std::nearbyint(value * scale) / scale;
}

double RoundHalfAway(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  std::string whole, fraction;
  RoundDecimal(std::fabs(value), kDoubleDigits, std::max(decimals, 0), whole, fraction);
  const std::string text = whole + (fraction.empty() ? "" : "." + fraction);
  double result = 0;
  std::from_chars(text.data(), text.data() + text.size(), result);
  return value < 0 ? -result : result;
}

double Fix(double value) { return std::trunc(value); }
double Int(double value) { return std::floor(value); }

int16_t CInt(double value) {
  if (!std::isfinite(value)) Raise(errOverflow);
  const double r = std::nearbyint(value);
  if (r < -32768.0 || r > 32767.0) Raise(errOverflow);
  return static_cast<int16_t>(r);
}

int32_t CLng(double value) {
  if (!std::isfinite(value)) Raise(errOverflow);
  const double r = std::nearbyint(value);
  if (r < -2147483648.0 || r > 2147483647.0) Raise(errOverflow);
  return static_cast<int32_t>(r);
}

float CSng(double value) {
  if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX)) Raise(errOverflow);
  return static_cast<float>(value);
}

double CheckDouble(double value) {
  if (!std::isfinite(value)) Raise(errOverflow);
  return value;
}

double Divide(double a, double b) {
  if (b == 0) Raise(a == 0 || std::isnan(a) ? errOverflow : errDivisionByZero);
  return CheckDouble(a / b);
}

}  // namespace plat
