// Numbers, colours and texts as the writer puts them into a file.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "output/pdf/pdfformat.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"

namespace bym {
namespace {

// One expected text for a value printed with a given number of decimals.
struct NumberCase {
  double value;
  int decimals;
  const char* text;
};

TEST(PdfFormatNumber, RoundsToTheDecimalsWithAPointAndNoGrouping) {
  // -0.001 rounds to zero and loses its sign, 1.5 with 0 decimals prints 2 without a point, and
  // 128 / 255 = 0.50196 prints 0.502.
  const NumberCase cases[] = {
      {1234.567, 2, "1234.57"}, {-0.5, 2, "-0.50"},        {0.2, 3, "0.200"},        {0, 2, "0.00"},
      {1060, 2, "1060.00"},     {0.567, 2, "0.57"},        {0.8660254, 5, "0.86603"}, {-0.001, 2, "0.00"},
      {1234567.891, 2, "1234567.89"}, {128 / 255.0, 3, "0.502"}, {1.5, 0, "2"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(PDFFormatNumber(c.value, c.decimals), c.text) << c.value;
}

// The C library's "%.*f" rounds the exact binary value too; a result of zero has no sign here.
TEST(PdfFormatNumber, MatchesTheCLibraryOnALargeSample) {
  // A fixed seed gives the same sample on every run, so a reported mismatch can be reproduced.
  std::mt19937_64 random(77);
  std::vector<std::string> mismatches;
  size_t checked = 0;
  auto check = [&](double value, int decimals) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string expected = buffer;
    // A result made only of a minus, zeros and a point, such as -0.00 from -0.001, has its minus
    // removed to match the rule that zero is unsigned.
    if (expected.starts_with("-") && expected.find_first_not_of("-0.") == std::string::npos) expected.erase(0, 1);
    if (PDFFormatNumber(value, decimals) != expected) mismatches.push_back(expected);
    ++checked;
  };
  // Each round makes three checks plus one for a usable random double, so 200000 rounds give at
  // least 600000, and the finite random doubles push the count past that.
  for (int k = 0; k < 200000; ++k) {
    const int decimals = static_cast<int>(random() % 7);
    // Page positions, sizes and colour parts, their halves at the last decimal, and any double.
    check(static_cast<double>(static_cast<int64_t>(random() % 400000000) - 200000000) / 100000, decimals);
    // Adding 0.5 before dividing by 10^decimals puts the value halfway at the last printed
    // decimal. For example, with decimals 2 and n 123, 123.5 / 100 - 1000 = -998.765, where only
    // the exact binary value decides which way it rounds.
    check((static_cast<double>(random() % 2000000) + 0.5) / std::pow(10.0, decimals) - 1000, decimals);
    check(static_cast<double>(random() % 256) / 255.0, 3);
    const double any = std::bit_cast<double>(random());
    // NaN, the infinities and magnitudes of 1e20 or more are skipped, so the 400-byte buffer holds
    // any value that is printed.
    if (std::isfinite(any) && std::fabs(any) < 1e20) check(any, decimals);
  }
  EXPECT_GT(checked, 600000u);
  // gtest builds this message only when the expectation fails, so front() is read only when the
  // list has at least one entry.
  EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " values differ, the first " << mismatches.front();
}

TEST(PdfFormatNumber, KeepsThePointUnderADecimalComma) {
  plat::SetNumberSeparators(",", ".");
  EXPECT_EQ(plat::Format(1234.5, "0.00"), "1234,50");  // the program's own formatting follows the locale
  // The writer's numbers keep the point even while the program's own formatting uses the comma.
  EXPECT_EQ(PDFFormatNumber(1234.5, 2), "1234.50");
  EXPECT_EQ(PdfPlainNumber(595.28), "595.28");
  plat::SetNumberSeparators("", "");
}

TEST(PdfFormatNumber, RefusesWhatIsNotANumber) {
  for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    try {
      // NaN and both infinities all raise errOverflow here. PdfPlainNumber below is only required
      // to throw a runtime error, whatever its number.
      PDFFormatNumber(bad, 2);
      ADD_FAILURE() << "no error for " << bad;
    } catch (const plat::RuntimeError& e) {
      EXPECT_EQ(e.number(), plat::errOverflow);
    }
    EXPECT_THROW(PdfPlainNumber(bad), plat::RuntimeError);
  }
}

TEST(PdfPlainNumber, ShortestFormWithoutExponent) {
  const std::pair<double, const char*> cases[] = {
      {612, "612"}, {595.28, "595.28"}, {841.89, "841.89"}, {810, "810"}, {0.5, "0.5"},
      {-12.25, "-12.25"}, {1e-7, "0.0000001"}, {1e20, "100000000000000000000"}, {28.346456692913385, "28.3464566929134"},
  };
  // Values print without an exponent: 1e-7 in full, 1e20 as 21 digits, and the long value rounded
  // to 15 significant digits.
  for (const auto& [value, text] : cases) EXPECT_EQ(PdfPlainNumber(value), text) << value;
}

TEST(PdfSplitColor, SplitsTheWindowsLayout) {
  // 33023 = 128 × 256 + 255: the low byte is red, the next byte green and the high byte blue.
  const ColorTriple orange = PDFSplitColor(33023);  // &H0080FF
  EXPECT_EQ(orange.Red, 255);
  EXPECT_EQ(orange.Green, 128);
  EXPECT_EQ(orange.Blue, 0);
  const ColorTriple white = PDFSplitColor(16777215);
  EXPECT_EQ(white.Red, 255);
  EXPECT_EQ(white.Green, 255);
  EXPECT_EQ(white.Blue, 255);
  // 16711680 is 255 × 65536, all in the high byte, so the colour is blue.
  const ColorTriple blue = PDFSplitColor(16711680);
  EXPECT_EQ(blue.Red, 0);
  EXPECT_EQ(blue.Blue, 255);
}

TEST(PdfSplitColor, NumbersOutsideTheThreeBytesOverflow) {
  // 16777216 is one past the largest three-byte value; negative numbers and NaN fail the same way.
  for (const double bad : {16777216.0, -1.0, std::nan("")}) {
    try {
      PDFSplitColor(bad);
      ADD_FAILURE() << bad;
    } catch (const plat::RuntimeError& e) {
      EXPECT_EQ(e.number(), plat::errOverflow);
    }
  }
}

TEST(PdfLiteral, EscapesWhatCouldEndOrChangeTheString) {
  EXPECT_EQ(PdfLiteral("x(y)z"), "x\\(y\\)z");
  EXPECT_EQ(PdfLiteral("C:\\x"), "C:\\\\x");
  // Escaping keeps a closing parenthesis from ending the string, so the Tj and ET inside stay text
  // rather than operators.
  EXPECT_EQ(PdfLiteral("a) Tj ET (b"), "a\\) Tj ET \\(b");
  // Control bytes become three-digit octal escapes: \r becomes \015, \n becomes \012, tab becomes
  // \011 and byte 1 becomes \001. The explicit length 16 covers every byte up to the last.
  EXPECT_EQ(PdfLiteral(std::string("line\r\nbreak\ttab\x01", 16)), "line\\015\\012break\\011tab\\001");
  EXPECT_EQ(PdfLiteral("caf\xe9 \x80"), "caf\xe9 \x80");  // Windows-1252 bytes stay as they are
}

}  // namespace
}  // namespace bym
