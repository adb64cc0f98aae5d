// Delimited text fields and the small text conversions.
#include <string>
#include <string_view>
#include <vector>

#include "toolslib/libsupport.h"
#include "toolslib/zorylttools01.h"

namespace zortools {
namespace {

// Comma-separated values: blanks before a field are skipped; a field that starts with a double
// quote runs to the next double quote (so it may hold commas) and whatever follows it up to the
// next comma belongs to no field; any other field runs to the next comma, less trailing blanks.
std::vector<std::string_view> SplitCsv(std::string_view text) {
  // Each pass adds exactly one field, so empty text gives one empty field and a trailing comma
  // gives an empty last field.
  std::vector<std::string_view> fields;
  size_t p = 0;
  for (;;) {
    while (p < text.size() && text[p] == ' ') ++p;
    size_t comma;
    if (p < text.size() && text[p] == '"') {
      const size_t close = text.find('"', p + 1);
      // A quote that is never closed makes the rest of the text the last field.
      if (close == std::string_view::npos) {
        fields.push_back(text.substr(p + 1));
        return fields;
      }
      fields.push_back(text.substr(p + 1, close - p - 1));
      // Anything between the closing quote and the next comma is skipped.
      comma = text.find(',', close + 1);
    } else {
      comma = text.find(',', p);
      std::string_view field = text.substr(p, comma == std::string_view::npos ? std::string_view::npos : comma - p);
      while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
      fields.push_back(field);
    }
    if (comma == std::string_view::npos) return fields;
    p = comma + 1;
  }
}

// With a delimiter, n occurrences give n + 1 fields, matched as whole text, e.g. "a;;b" with ";"
// gives "a", "", "b".
std::vector<std::string_view> SplitFields(std::string_view text, std::string_view delimiter) {
  if (delimiter.empty()) return SplitCsv(text);
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t found = text.find(delimiter, start);
    if (found == std::string_view::npos) {
      fields.push_back(text.substr(start));
      return fields;
    }
    fields.push_back(text.substr(start, found - start));
    start = found + delimiter.size();
  }
}

// Field numbers count from 1; negative ones from the end (-1 the last); 0 or a number beyond
// the fields selects nothing.
std::string_view SelectField(const std::vector<std::string_view>& fields, int number) {
  const long long n = static_cast<long long>(fields.size());
  if (number > 0 && number <= n) return fields[static_cast<size_t>(number - 1)];
  // With 3 fields, -1 picks fields[2] and -3 picks fields[0].
  if (number < 0 && -static_cast<long long>(number) <= n) return fields[static_cast<size_t>(n + number)];
  return {};
}

// Matches are replaced left to right and never overlap; the replacement text is not searched
// again.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
  std::string out;
  size_t start = 0;
  for (;;) {
    const size_t found = text.find(what, start);
    if (found == std::string_view::npos) break;
    out.append(text.substr(start, found - start)).append(with);
    start = found + what.size();
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace
}  // namespace zortools

using namespace zortools;

extern "C" {

plat::BSTR ZORPARSE(plat::BSTR* text, const int16_t* fieldNumber, plat::BSTR* delimiter) {
  return Guarded<plat::BSTR>(nullptr, [&] {
    const std::string_view delim = Text(delimiter);
    // The added delimiter leaves an empty field after the last one, e.g. "a;b" with ";" splits as
    // "a", "b", "", so field 3 is empty. With no delimiter nothing is added and the text is read
    // as CSV.
    const std::string whole = std::string(Text(text)) + std::string(delim);
    return Result(SelectField(SplitFields(whole, delim), Value(fieldNumber)));
  });
}

int32_t ZORPARSECOUNT(plat::BSTR* text, plat::BSTR* delimiter) {
  return Guarded<int32_t>(0, [&] {
    const std::string_view t = Text(text);
    // Empty text counts 0 fields, although splitting it would give one.
    if (t.empty()) return int32_t{0};
    return static_cast<int32_t>(SplitFields(t, Text(delimiter)).size());
  });
}

plat::BSTR CSV2TAB(plat::BSTR* line) {
  return Guarded<plat::BSTR>(nullptr, [&] {
    const std::string_view trimmed = TrimBlanks(Text(line));
    if (trimmed.empty()) return Result({});
    // Each quote-comma-quote becomes a tab and the outer quotes become blanks that are then
    // trimmed, e.g. "a","b" turns into a<TAB>b.
    std::string s = ReplaceAll(trimmed, "\",\"", "\t");
    if (s.front() == '"') s.front() = ' ';
    if (s.back() == '"') s.back() = ' ';
    return Result(TrimBlanks(s));
  });
}

plat::BSTR TAB2CSV(plat::BSTR* line) {
  return Guarded<plat::BSTR>(nullptr, [&] {
    std::string s = "\"" + std::string(TrimBlanks(Text(line))) + "\"";
    // An empty line stays as two quotes; otherwise each tab becomes quote-comma-quote, e.g.
    // a<TAB>b turns into "a","b".
    if (s.size() > 2) s = ReplaceAll(s, "\t", "\",\"");
    return Result(s);
  });
}

plat::BSTR ZEROFILL(plat::BSTR* text, const int16_t* width) {
  return Guarded<plat::BSTR>(nullptr, [&] {
    const int w = Value(width);
    if (w <= 0) return Result({});
    std::string_view t = Text(text);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    // The text is padded on the left with w blanks and then cut to its last w characters, e.g.
    // "12" with 5 gives "00012" and "123456" with 4 gives "3456".
    std::string s = std::string(static_cast<size_t>(w), ' ') + std::string(t);
    s.erase(0, s.size() - static_cast<size_t>(w));
    // Every blank becomes a zero, including blanks inside the text.
    for (char& c : s) {
      if (c == ' ') c = '0';
    }
    return Result(s);
  });
}

plat::BSTR REMOVECOMMAS(plat::BSTR* text) {
  return Guarded<plat::BSTR>(nullptr, [&] {
    std::string s(Text(text));
    // Commas become blanks, so the text keeps its length.
    for (char& c : s) {
      if (c == ',') c = ' ';
    }
    return Result(s);
  });
}

}  // extern "C"
