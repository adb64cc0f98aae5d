#include "output/pdf/pdfformat.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/runtime/runtimeerror.h"

namespace bym {

namespace {

void CheckFinite(double value) {
  if (!std::isfinite(value)) plat::Raise(plat::errOverflow);
}

}  // namespace

// Page contents are mostly numbers of two decimals: they are rounded here in integer arithmetic
// where that is exact, and handed to the exact conversion below only within a hair of a half
// (or beyond the range where the scaled value is held exactly). Returns false for those.
bool AppendFixedQuickly(std::string& out, double value, int decimals) {
  static constexpr double kScale[] = {1, 10, 100, 1000, 1e4, 1e5, 1e6};
  if (decimals < 0 || decimals > 6) return false;
  const double magnitude = std::fabs(value);
  if (!(magnitude < 1e12)) return false;
  // The product is correctly rounded: within half a unit of its last place, at most
  // scaled * 2^-53, of the exact product; its fraction decides unless it lies that close to a
  // half (an exact half included).
  const double scaled = magnitude * kScale[decimals];
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) <= scaled * 0x1p-51) return false;
  const uint64_t n = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  static constexpr uint32_t kUnits[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char buffer[40];
  char* end = buffer + sizeof buffer;
  char* p = end;
  // The decimals, then the whole part, two digits at a time.
  auto decimalsPart = static_cast<uint32_t>(n % kUnits[decimals]);
  uint64_t rest = n / kUnits[decimals];
  int k = decimals;
  for (; k >= 2; k -= 2, decimalsPart /= 100) std::memcpy(p -= 2, kPairs + 2 * (decimalsPart % 100), 2);
  if (k == 1) *--p = static_cast<char>('0' + decimalsPart);
  if (decimals > 0) *--p = '.';
  for (; rest >= 100; rest /= 100) std::memcpy(p -= 2, kPairs + 2 * (rest % 100), 2);
  if (rest >= 10) {
    std::memcpy(p -= 2, kPairs + 2 * rest, 2);
  } else {
    *--p = static_cast<char>('0' + rest);
  }
  if (value < 0 && n != 0) *--p = '-';
  out.append(p, static_cast<size_t>(end - p));
  return true;
}

void AppendPdfNumber(std::string& out, double value, int decimals) {
  CheckFinite(value);
  if (AppendFixedQuickly(out, value, decimals)) return;
  char buffer[400];  // room for the largest double written out in full
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  const char* begin = buffer;
  if (*begin == '-') {
    bool zero = true;
    for (const char* p = begin + 1; p < result.ptr; ++p) zero = zero && (*p == '0' || *p == '.');
    if (zero) ++begin;
  }
  out.append(begin, static_cast<size_t>(result.ptr - begin));
}

std::string PDFFormatNumber(double value, int decimals) {
  std::string text;
  AppendPdfNumber(text, value, decimals);
  return text;
}

std::string PdfPlainNumber(double value) {
  CheckFinite(value);
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, result.ptr);
  if (text.find('e') == std::string::npos) return text;
  // Too large or too small for the plain form: write it out in full and drop trailing zeros.
  const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  const int decimals = std::max(0, 14 - exponent);
  result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  text.assign(buffer, result.ptr);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

ColorTriple PDFSplitColor(double colorNumber) {
  CheckFinite(colorNumber);
  if (colorNumber < 0 || colorNumber > 16777215) plat::Raise(plat::errOverflow);
  const auto number = static_cast<int32_t>(colorNumber);
  ColorTriple color;
  color.Blue = static_cast<int16_t>(number / 65536);
  color.Green = static_cast<int16_t>((number - color.Blue * 65536) / 256);
  color.Red = static_cast<int16_t>(number - color.Blue * 65536 - color.Green * 256);
  return color;
}

void AppendPdfLiteral(std::string& out, std::string_view ansi) {
  for (const char ch : ansi) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '\\' || ch == '(' || ch == ')') {
      out.push_back('\\');
      out.push_back(ch);
    } else if (byte < 0x20 || byte == 0x7F) {
      const char octal[] = {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
                            static_cast<char>('0' + (byte & 7))};
      out.append(octal, sizeof octal);
    } else {
      out.push_back(ch);
    }
  }
}

std::string PdfLiteral(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  AppendPdfLiteral(out, ansi);
  return out;
}

std::string PdfTextString(std::string_view utf8) {
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
  if (ascii) return "(" + PdfLiteral(utf8) + ")";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "<FEFF";
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  for (const QChar ch : text) {
    const char16_t unit = ch.unicode();
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(unit >> shift) & 0xF]);
  }
  return out + ">";
}

}  // namespace bym
