/*
 * Turns a file dialog's filter text into the entries the dialog shows, and finds the case a
 * default extension takes there. Split breaks the text at bars into alternating description and
 * pattern fields. Patterns cuts a pattern field at semicolons, trims each piece and shows "*.*" as
 * "*". Both public functions walk those fields in pairs.
 */
#include "platform/runtime/filefilters.h"

#include <algorithm>
#include <cctype>

namespace plat {
namespace {

// There is always at least one part: an empty text gives one empty part, and a trailing separator
// an empty last one. The parts view into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The patterns of one entry, as the dialog applies them.
std::vector<std::string> Patterns(std::string_view patterns) {
  std::vector<std::string> out;
  for (std::string_view pattern : Split(patterns, ';')) {
    // Doubled semicolons leave empty fields, which are skipped here.
    if (pattern.empty()) continue;
    pattern = Trimmed(pattern);
    // Every file, with or without an extension.
    out.emplace_back(pattern == "*.*" ? "*" : pattern);
  }
  return out;
}

// Case is folded byte by byte, as std::tolower takes each byte.
bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::vector<std::string> FilterEntriesAsShown(std::string_view filter) {
  if (filter.empty()) return {};
  const std::vector<std::string_view> parts = Split(filter, '|');
  std::vector<std::string> entries;
  // Only whole pairs count: "A (*.a)|*.a;*.b|B" has three parts, giving the single entry "A (*.a
  // *.b)" and dropping the lone "B".
  for (size_t k = 0; k + 1 < parts.size(); k += 2) {
    std::string_view description = parts[k];
    const size_t open = description.rfind('(');
    // A bracket at the very start is kept, so a description that is all brackets, such as "(*.x)",
    // stays whole.
    if (open != std::string_view::npos && open > 0 && description.ends_with(')'))
      description = Trimmed(description.substr(0, open));
    std::string entry = std::string(description) + " (";
    const std::vector<std::string> patterns = Patterns(parts[k + 1]);
    for (size_t p = 0; p < patterns.size(); ++p) entry += (p ? " " : "") + patterns[p];
    entries.push_back(entry + ")");
  }
  return entries;
}

std::string DefaultExtensionAsShown(std::string_view defaultExt, std::string_view filter) {
  const std::vector<std::string_view> parts = Split(filter, '|');
  // Starting at 1 and stepping by 2 visits only pattern fields, and the first match wins: "BYM"
  // against "*.bym" returns "bym".
  for (size_t k = 1; k < parts.size(); k += 2) {
    for (const std::string& pattern : Patterns(parts[k])) {
      if (pattern.starts_with("*.") && SameLetters(std::string_view(pattern).substr(2), defaultExt)) return pattern.substr(2);
    }
  }
  return std::string(defaultExt);
}

}  // namespace plat
