/*
 * Checks the runtime's number handling against fixed cases and a large random sample. Str writes a
 * space or a minus sign before the number, then 15 significant digits for doubles or 7 for
 * singles, with no zero before the point. NumberText gives the same text without the space. Val
 * reads the leading number of a text in a fixed "." notation, NumberLength gives how much of the
 * text it read, and Format lays numbers out by a pattern using the separators set by
 * SetNumberSeparators. Tests that change separators or the C locale put them back before they end.
 */
#include "platform/runtime/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/runtime/runtimeerror.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

using bym::test::ErrorOf;

TEST(NumberText, DoublesCarryFifteenDigits) {
  struct Case {
    double value;
    const char* text;
  };
  // 0.1 + 0.2 shows that 15 digits hide the binary error. 1e15 needs a 16th digit and so takes the
  // exponent form, as does anything below 1E-04.
  const Case cases[] = {
      {0, " 0"},
      {5, " 5"},
      {-5, "-5"},
      {0.5, " .5"},
      {-0.5, "-.5"},
      {1.5, " 1.5"},
      {0.1 + 0.2, " .3"},
      {1.0 / 3, " .333333333333333"},
      {2.0 / 3, " .666666666666667"},
      {123456789012345.0, " 123456789012345"},
      {1e15, " 1E+15"},
      {1e7, " 10000000"},
      {0.0001, " .0001"},
      {0.00001, " 1E-05"},
      {-1.5e-5, "-1.5E-05"},
      {1e100, " 1E+100"},
      {2.25e-7, " 2.25E-07"},
      {1440.0 * 39.3700787 / 100, " 566.92913328"},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(c.value), c.text) << c.value;
}

TEST(NumberText, SinglesCarrySevenDigits) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.1f, " .1"},          {1.0f / 3, " .3333333"}, {1234567.0f, " 1234567"},
      {1e7f, " 1E+07"},       {-1.234568e8f, "-1.234568E+08"}, {2.675f, " 2.675"},
      {0.0254f, " .0254"},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(c.value), c.text) << c.value;
}

// The C library's "%.15G" and "%.7G" round exactly and choose the exponent form by the same
// rule; the number text is theirs with the zero before the point left out. Checked over values
// of every kind: any bit pattern, every magnitude from 1E-06 to 1E+16, the decimals drawings are
// made of, and exact halves at the last digit kept.
std::string LibraryText(double value, int digits) {
  // Sixty-four bytes holds a %G text of up to 17 digits with its sign and exponent.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
  std::string text = buffer;
  // Drops the zero before the point, so "0.5" becomes ".5" and "-0.5" becomes "-.5", to match
  // NumberText.
  if (text.starts_with("0.")) text.erase(0, 1);
  if (text.starts_with("-0.")) text.erase(1, 1);
  return text;
}

TEST(NumberText, MatchesTheCLibraryOnALargeSample) {
  // A fixed seed makes the sample the same on every run.
  std::mt19937_64 random(20240611);
  size_t checked = 0;
  std::vector<std::string> mismatches;
  // Zero is "0" whatever its sign; the library writes "-0" for a negative one.
  auto check = [&](double d) {
    if (!std::isfinite(d) || d == 0) return;
    // On a mismatch the 17-digit form is kept, so the exact value shows in the message.
    if (NumberText(d) != LibraryText(d, 15)) mismatches.push_back(LibraryText(d, 17));
    ++checked;
    // Narrowing can overflow to infinity or underflow to zero, so the single is checked again on
    // its own.
    const float f = static_cast<float>(d);
    if (!std::isfinite(f) || f == 0) return;
    if (NumberText(f) != LibraryText(f, 7)) mismatches.push_back(LibraryText(f, 9) + " (single)");
    ++checked;
  };
  for (int k = 0; k < 100000; ++k) {
    // Random bits give doubles of any exponent, as well as NaNs and infinities, which check skips.
    check(std::bit_cast<double>(random()));
    check(std::bit_cast<float>(static_cast<uint32_t>(random())));
  }
  std::uniform_real_distribution<double> decade(-6, 16);
  // Exponents drawn from -6 to 16 cover both sides of the switch between the plain and the
  // exponent form.
  for (int k = 0; k < 100000; ++k) check(std::pow(10.0, decade(random)));
  for (int k = 0; k < 100000; ++k) {
    // Whole numbers from -1e9 to 1e9 divided by 10^0 to 10^7 give decimals with up to seven
    // places.
    const double n = static_cast<double>(random() % 2000000000) - 1000000000;
    check(n / std::pow(10.0, static_cast<int>(random() % 8)));
  }
  for (int k = 0; k < 20000; ++k) {
    // 16 and 8 digits ending in 5: halves of the 15th and the 7th digit, held exactly.
    check(static_cast<double>(1000000000000000 + random() % 800000000000000 * 10 + 5));
    // The largest value is 16767205, below 2^24 = 16777216, so the single narrowed from it is
    // exact too.
    check(static_cast<double>(10000000 + random() % 677721 * 10 + 5));
    // A whole number scaled by a power of two is a binary fraction, and a double holds it exactly.
    check(std::ldexp(static_cast<double>(random() % 1000000), -static_cast<int>(random() % 60)));
  }
  // The loops make 460000 calls, each counting up to two values; skipped values lower the total.
  EXPECT_GT(checked, 750000u);
  // The message is built only when the expectation fails, so front() is read only when mismatches
  // holds an entry.
  EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " values differ, the first " << mismatches.front();
}

TEST(NumberText, WholeNumbersAndTheTrimmedForm) {
  EXPECT_EQ(Str(32767), " 32767");
  EXPECT_EQ(Str(static_cast<short>(-32768)), "-32768");
  EXPECT_EQ(Str(50290L), " 50290");
  EXPECT_EQ(NumberText(42), "42");
  EXPECT_EQ(NumberText(0.5), ".5");
  EXPECT_EQ(NumberText(-2.5), "-2.5");
}

TEST(Val, ReadsTheLongestLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  };
  // Val skips blanks, tabs and newlines inside a number, so "1 000" gives 1000 and "\t4\n2" gives
  // 42. It stops at ',' or '/'. D also marks an exponent, and an exponent without digits is
  // ignored. Hex up to FFFF reads as a signed 16-bit value (&HFFFF gives -1); above that it reads
  // as a signed 32-bit value.
  const Case cases[] = {
      {"2,5", 2},        {"3 1/2", 31},    {"  12.5abc", 12.5}, {"-7", -7},        {"+3", 3},
      {"- 5", -5},       {"1E3", 1000},    {"1D3", 1000},       {"1e-2", 0.01},    {"1E", 1},
      {"1E+", 1},        {".5", 0.5},      {"1.2.3", 1.2},      {"1 000", 1000},   {"\t4\n2", 42},
      {"abc", 0},        {"", 0},          {"&HFF", 255},       {"&hff", 255},     {"&HFFFF", -1},
      {"&H8000", -32768}, {"&H10000", 65536}, {"&HFFFFFFFF", -1}, {"&O17", 15},  {"&H", 0},
      {"12 E 2", 1200},  {"0.0254", 0.0254}, {"1e-400", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(Val, OverflowRaisesError6) {
  // Hex past 32 bits overflows, like a decimal beyond a double's range.
  EXPECT_EQ(ErrorOf([] { Val("1E400"); }), errOverflow);
  EXPECT_EQ(ErrorOf([] { Val("&H100000000"); }), errOverflow);
}

// The program runs under the user's C library locale (the toolkit sets it from the environment at
// start), whose decimal mark may be a comma. Val reads with "." whatever it is, also past the
// range of a double. The German locale is made from the system's definitions in the scratch folder.
TEST(Val, ReadsTheSameUnderALocaleWithADecimalComma) {
  const std::string folder = bym::test::MakeTempFolder("locales");
  const int made = bym::test::RunTool({"localedef", "-i", "de_DE", "-f", "UTF-8", folder + "/de_DE.UTF-8"}).exitCode;
  // Exit codes 0 and 1 count as made; any other skips the test.
  if (made < 0 || made > 1)
    GTEST_SKIP() << "localedef could not make de_DE.UTF-8 (the locales package is missing)";
  // LOCPATH makes the C library look for locales in the scratch folder.
  setenv("LOCPATH", folder.c_str(), 1);
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  // All three values are read while the comma locale is set. The locale and LOCPATH are put back
  // before any check runs.
  const int overflow = ErrorOf([] { Val("1.5E400"); });
  const double tiny = Val("1.5E-400"), plain = Val("2.5");
  std::setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");

  EXPECT_EQ(overflow, errOverflow);
  EXPECT_EQ(tiny, 0);
  EXPECT_DOUBLE_EQ(plain, 2.5);
}

// What Val leaves unread is what follows the length NumberLength gives.
TEST(Val, NumberLengthIsWhatValReads) {
  struct Case {
    const char* text;
    size_t length;
  };
  // Blanks right after a number are counted, as in "4 mm" giving 2, but letters, a lone sign or a
  // point are not. "1E400" still counts 5 even though reading it overflows.
  const Case cases[] = {
      {"4 mm", 2},        {"4mm", 1},        {"3 500 mm", 6},   {"3 500", 5},      {"  12.5abc", 6},
      {"2,5", 1},         {"3 1/2", 3},      {"1E3 ", 4},       {"1E", 1},         {"12 E 2", 6},
      {"4 e", 2},         {"-", 0},          {"- ", 0},         {".", 0},          {"abc", 0},
      {"", 0},            {"   ", 0},        {"&HFF kg", 5},    {"&H", 0},         {"1.2.3", 3},
      {"1E400", 5},       {"&H100000000", 11},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberLength(c.text), c.length) << '"' << c.text << '"';
}

TEST(Val, IgnoresTheLocaleDecimalSeparator) {
  // The decimal mark is set to a comma, yet Val still reads "." and stops at ",".
  SetNumberSeparators(",", ".");
  EXPECT_DOUBLE_EQ(Val("2.5"), 2.5);
  EXPECT_DOUBLE_EQ(Val("2,5"), 2);
  SetNumberSeparators("", "");
}

TEST(Format, PatternsRoundHalvesAwayFromZero) {
  SetNumberSeparators(".", ",");
  struct Case {
    double value;
    const char* pattern;
    const char* text;
  };
  // 1.005 gives 1.01 even though its double lies just below 1.005. An empty result comes from 0
  // under an all-'#' pattern, and -0.4 rounds to an unsigned "0".
  const Case cases[] = {
      {2.5, "0", "3"},
      {-2.5, "0", "-3"},
      {0.4, "0", "0"},
      {-0.4, "0", "0"},
      {1.005, "0.00", "1.01"},
      {2.675, "0.00", "2.68"},
      {3, "0.000", "3.000"},
      {0.05, "0.0", "0.1"},
      {1234567, "#,###,###", "1,234,567"},
      {999, "#,###,###", "999"},
      {1000, "#,###,###", "1,000"},
      {12345, "#,###,###", "12,345"},
      {123456, "#,###,###", "123,456"},
      {12345678, "#,###,###", "12,345,678"},
      {0, "#,###,###", ""},
      {0.1234, "0.00%", "12.34%"},
      {1234.567, "###0.00", "1234.57"},
      {-0.5, "###0.00", "-0.50"},
      {0.2, "###0.000", "0.200"},
      {12, "###0.", "12."},
      {-1234567.891, "#,###,###", "-1,234,568"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
  SetNumberSeparators("", "");
}

TEST(Format, SinglesRoundOnTheirOwnDigits) {
  SetNumberSeparators(".", ",");
  // The single rounds on its 7-digit value 2.675, but widened to a double it lies just below and
  // gives 2.67.
  EXPECT_EQ(Format(2.675f, "0.00"), "2.68");
  EXPECT_EQ(Format(static_cast<double>(2.675f), "0.00"), "2.67");
  SetNumberSeparators("", "");
}

TEST(Format, UsesTheSystemSeparators) {
  SetNumberSeparators(",", ".");
  EXPECT_EQ(Format(2.5, "0.0"), "2,5");
  EXPECT_EQ(Format(1234567.0, "#,###,###"), "1.234.567");
  SetNumberSeparators("", "");
}

TEST(Rounding, HalvesToEvenAndAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    double even;
    double away;
  };
  // RoundHalfEven(-0.5, 0) gives -0, which EXPECT_DOUBLE_EQ accepts as 0.
  const Case cases[] = {
      {2.5, 0, 2, 3},       {3.5, 0, 4, 4},     {-2.5, 0, -2, -3}, {0.125, 2, 0.12, 0.13},
      {0.375, 2, 0.38, 0.38}, {1.4999, 0, 1, 1}, {-0.5, 0, -0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(RoundHalfEven(c.value, c.decimals), c.even) << c.value;
    EXPECT_DOUBLE_EQ(RoundHalfAway(c.value, c.decimals), c.away) << c.value;
  }
  // Fix cuts toward zero and Int rounds down.
  EXPECT_DOUBLE_EQ(Fix(-2.7), -2);
  EXPECT_DOUBLE_EQ(Int(-2.7), -3);
}

TEST(Conversion, WholeNumbersRoundHalvesToEvenAndOverflow) {
  // Rounding to even comes first and the range is checked after. 32767.5 becomes 32768 and
  // overflows, while -32768.5 becomes -32768 and fits.
  EXPECT_EQ(CInt(2.5), 2);
  EXPECT_EQ(CInt(3.5), 4);
  EXPECT_EQ(CInt(-2.5), -2);
  EXPECT_EQ(CInt(32767.4), 32767);
  EXPECT_EQ(CInt(-32768.5), -32768);
  EXPECT_EQ(ErrorOf([] { CInt(32767.5); }), errOverflow);
  EXPECT_EQ(ErrorOf([] { CInt(-32768.6); }), errOverflow);
  EXPECT_EQ(ErrorOf([] { CInt(std::nan("")); }), errOverflow);
  EXPECT_EQ(ErrorOf([] { CInt(std::numeric_limits<double>::infinity()); }), errOverflow);
  EXPECT_EQ(CLng(2147483647.0), 2147483647);
  // Written as -2147483647 - 1 because 2147483648 is not an int literal.
  EXPECT_EQ(CLng(-2147483648.0), -2147483647 - 1);
  EXPECT_EQ(ErrorOf([] { CLng(2147483647.5); }), errOverflow);
}

TEST(Conversion, SinglePrecisionStorage) {
  EXPECT_EQ(CSng(0.1), 0.1f);
  EXPECT_NE(static_cast<double>(CSng(0.1)), 0.1);
  // 1e39 is beyond the largest single, about 3.4e38.
  EXPECT_EQ(ErrorOf([] { CSng(1e39); }), errOverflow);
  EXPECT_EQ(ErrorOf([] { CSng(std::nan("")); }), errOverflow);
}

TEST(Conversion, DivisionByZero) {
  EXPECT_EQ(ErrorOf([] { Divide(1, 0); }), errDivisionByZero);
  EXPECT_EQ(ErrorOf([] { Divide(-1, 0); }), errDivisionByZero);
  // 0 / 0 raises overflow rather than division by zero. 1e308 / 1e-308 overflows a double.
  EXPECT_EQ(ErrorOf([] { Divide(0, 0); }), errOverflow);
  EXPECT_EQ(ErrorOf([] { Divide(1e308, 1e-308); }), errOverflow);
  EXPECT_DOUBLE_EQ(Divide(1, 4), 0.25);
}

TEST(Errors, StandardDescriptions) {
  EXPECT_EQ(ErrorDescription(6), "Overflow");
  EXPECT_EQ(ErrorDescription(11), "Division by zero");
  try {
    // Raise throws a RuntimeError that carries the number, its standard description and a source.
    Raise(errSubscriptOutOfRange);
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 9);
    EXPECT_EQ(e.description(), "Subscript out of range");
    EXPECT_EQ(e.source(), "Baymora");
  }
}

}  // namespace
}  // namespace plat
