#include "core/drawing/dimensions.h"

#include <cmath>

#include "core/modulestate.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"

namespace bym {

namespace {

constexpr double kInchesPerFoot = 12;
constexpr double kSquareFeetPerSquareMetre = 10.7639104;
using plat::kTwipsPerInch;

constexpr char kFeetMark = '\'';
constexpr char kInchMark = '"';
constexpr const char* kSquareMetres = " M \u00B2";
constexpr const char* kSquareFeet = " Ft \u00B2";

// Val reads "." as the only decimal point, while the format patterns write the system's
// separator; so a metric value shown as "3,200" would read back as 3. The system's
// separator counts as the point as well, and "." keeps working for those who type it.
std::string WithPoint(std::string_view text) {
  const std::string separator = plat::DecimalSeparator();
  std::string normalised(text);
  if (separator.empty() || separator == ".") return normalised;
  for (size_t at = normalised.find(separator); at != std::string::npos;
       at = normalised.find(separator, at + 1)) {
    normalised.replace(at, separator.size(), ".");
  }
  return normalised;
}

double ReadNumber(std::string_view text) { return plat::Val(WithPoint(text)); }

// Whether ReadNumber reads all of `text` as one number: nothing but blanks is left unread.
bool ReadsWhole(std::string_view text) {
  const std::string normalised = WithPoint(text);
  const size_t length = plat::NumberLength(normalised);
  return length > 0 && normalised.find_first_not_of(" \t\n", length) == std::string::npos;
}

std::string FeetAndInches(double value, bool coarse) {
  float feet = plat::CSng(value / kMetresPerInch / kInchesPerFoot);
  const float whole = static_cast<float>(plat::Fix(feet));
  float inches = plat::CSng((feet - whole) * static_cast<float>(kInchesPerFoot));
  feet = whole;
  inches = static_cast<float>(plat::RoundHalfEven(inches, coarse ? 0 : 1));
  if (inches >= kInchesPerFoot) {
    inches -= static_cast<float>(kInchesPerFoot);
    feet += 1;
  }

  std::string feetText;
  if (feet != 0) feetText = plat::Trim(plat::Str(feet)) + kFeetMark + ' ';
  std::string inchText;
  if (inches != 0) {
    const bool wholeInches = plat::RoundHalfEven(inches, 1) == plat::RoundHalfEven(inches, 0);
    inchText = plat::Format(inches, wholeInches ? "0" : "0.0") + kInchMark;
  }
  return plat::Trim(feetText + inchText);
}

}  // namespace

float ParseDimension(std::string_view tag, std::string_view text) {
  if (tag != "DIM" || ActiveMetric) return plat::CSng(ReadNumber(text));

  float totalInches = 0;
  std::string collected;
  for (const char c : plat::Trim(text)) {
    if (c == kInchMark) {
      totalInches = plat::CSng(totalInches + ReadNumber(collected));
      collected.clear();
    } else if (c == kFeetMark) {
      totalInches = plat::CSng(totalInches + ReadNumber(collected) * kInchesPerFoot);
      collected.clear();
    } else {
      collected += c;
    }
  }
  // A number without a mark at the end counts as feet.
  totalInches = plat::CSng(totalInches + ReadNumber(collected) * kInchesPerFoot);
  return plat::CSng(totalInches * kMetresPerInch);
}

bool IsDimensionText(std::string_view tag, std::string_view text) {
  const std::string t = plat::Trim(text);
  const std::string separator = plat::DecimalSeparator();
  size_t at = 0;
  // A signed number with at most one decimal point and at least one digit.
  auto number = [&] {
    if (at < t.size() && (t[at] == '+' || t[at] == '-')) ++at;
    bool digits = false;
    bool point = false;
    while (at < t.size()) {
      if (t[at] >= '0' && t[at] <= '9') {
        digits = true;
        ++at;
      } else if (!point && t[at] == '.') {
        point = true;
        ++at;
      } else if (!point && !separator.empty() && t.compare(at, separator.size(), separator) == 0) {
        point = true;
        at += separator.size();
      } else {
        break;
      }
    }
    return digits;
  };
  auto skipBlanks = [&] {
    while (at < t.size() && t[at] == ' ') ++at;
  };
  if (tag != "DIM" || ActiveMetric) return number() && at == t.size();
  bool read = false;
  for (;;) {
    skipBlanks();
    if (at == t.size()) return read;
    if (!number()) return false;
    read = true;
    skipBlanks();
    if (at == t.size()) return true;  // the last number may go without its mark: feet
    if (t[at] != kFeetMark && t[at] != kInchMark) return false;
    ++at;
  }
}

bool ReadsWholeAsDimension(std::string_view tag, std::string_view text) {
  if (tag != "DIM" || ActiveMetric) return ReadsWhole(text);
  const std::string t = plat::Trim(text);
  if (t.empty()) return false;
  // The parts ParseDimension reads: each number before a mark, and what follows the last mark.
  std::string collected;
  for (const char c : t) {
    if (c == kInchMark || c == kFeetMark) {
      if (!ReadsWhole(collected)) return false;
      collected.clear();
    } else {
      collected += c;
    }
  }
  return collected.empty() || ReadsWhole(collected);
}

std::string HowToTypeALength() {
  // The metric example is written as the boxes write a length, with the user's decimal mark.
  return ActiveMetric ? "in metres, for example " + FormatDimension(3.1, false, false)
                      : "in feet and inches, for example 10' 6\"";
}

std::string FormatDimension(double value, bool isArea, bool coarse) {
  if (ActiveMetric) {
    const std::string number = plat::Format(value, coarse ? "0.00" : "0.000");
    return isArea ? number + kSquareMetres : number;
  }
  if (isArea) {
    return plat::Format(value * kSquareFeetPerSquareMetre, coarse ? "0.0" : "0.00") + kSquareFeet;
  }
  return FeetAndInches(value, coarse);
}

double FineLengthStep(bool metric) { return metric ? 0.001 : kMetresPerInch / 10; }

double ShowableLimit(double limit, bool minimum) {
  const double step = FineLengthStep(ActiveMetric);
  const double steps = limit / step;
  const double nearest = std::round(steps);
  // A limit on the step (a whole inch in metres, say) may divide a hair away from it.
  if (std::fabs(steps - nearest) < 1e-6) return nearest * step;
  return (minimum ? std::ceil(steps) : std::floor(steps)) * step;
}

std::string GetScaleCaption(double drawScale) {
  if (ActiveMetric) {
    const float millimetres = plat::CSng(plat::RoundHalfEven(plat::Divide(plat::kTwipsPerMetreRounded, drawScale), 2));
    return "1 mm = " + plat::Format(millimetres, "0") + " mm";
  }
  const double feetPerInch = plat::Divide(kTwipsPerInch, drawScale) * plat::kFeetPerMetreRounded;
  const float k = plat::CSng(plat::RoundHalfEven(feetPerInch, 2));
  std::string caption;
  if (k == 2 || k == 4 || k == 8 || k == 16) {
    caption = "1/" + plat::NumberText(static_cast<int>(k)) + kInchMark + " = 1'";
  } else {
    caption = std::string("1") + kInchMark + " =" + plat::Str(k) + "'";
  }
  return caption + "  (1 : " + plat::Format(feetPerInch * kInchesPerFoot, "0") + ")";
}

}  // namespace bym
