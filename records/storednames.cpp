/*
 * Builds the messages shown when a code-page field cannot store a name whole, and pads names that
 * it can store to their field width. StoredNameRefusal runs the character check before the length
 * check, so it gives one message at a time. FontNameRefusal calls StoredNameRefusal only to decide
 * whether to refuse. It then words its own message about choosing another font.
 */
#include "records/storednames.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/runtime/codepage.h"

namespace bym {

std::string NameCharactersRefusal(std::string_view name, std::string_view holder) {
  const std::vector<plat::CharacterOutsideCodePage> outside = plat::CharactersOutsideCodePage(name);
  if (outside.empty()) return {};
  std::string list;
  for (size_t k = 0; k < outside.size(); ++k) {
    // Joins with commas and puts "and" before the last item, so three characters read "a", "b" and
    // "c".
    if (k > 0) list += k + 1 == outside.size() ? " and " : ", ";
    // The code too: a no-break blank or a mark alone does not show.
    char code[16];
    // %04X prints at least four hex digits, so code 0xA0 becomes "U+00A0"; larger codes take more
    // digits, which still fit in 16 bytes.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(outside[k].code));
    list += "\"" + outside[k].utf8 + "\" (" + code + ")";
  }
  const bool one = outside.size() == 1;
  return std::string(holder) + " cannot store " + (one ? "the character " : "the characters ") + list +
         " of this name; " + (one ? "it" : "they") + " would be saved as \"?\". Please write the name without " +
         (one ? "it." : "them.");
}

std::string StoredNameRefusal(std::string_view name, std::string_view holder, size_t width) {
  if (std::string refusal = NameCharactersRefusal(name, holder); !refusal.empty()) return refusal;
  // Every character the code page holds takes one byte of the field.
  std::string stored = plat::Utf8ToAnsi(name);
  while (!stored.empty() && stored.back() == ' ') stored.pop_back();
  // After the character check passes, each character is one byte, so the byte count equals the
  // character count.
  if (stored.size() <= width) return {};
  return std::string(holder) + " keeps names of at most " + std::to_string(width) + " characters; this one has " +
         std::to_string(stored.size()) + ". Please shorten it.";
}

std::string FontNameRefusal(std::string_view name, std::string_view holder, size_t width) {
  if (StoredNameRefusal(name, holder, width).empty()) return {};
  const std::string font = "\"" + std::string(name) + "\"";
  if (!NameCharactersRefusal(name, holder).empty())
    return std::string(holder) + " cannot store the name of the font " + font +
           ", which has characters outside its code page. Please choose another font.";
  return std::string(holder) + " keeps font names of at most " + std::to_string(width) + " characters; " + font +
         " has " + std::to_string(plat::Utf8ToAnsi(plat::RTrim(name)).size()) + ". Please choose another font.";
}

std::string PaddedName(std::string_view name, size_t width) {
  return plat::AnsiToUtf8(plat::PackFixedText(name, width));
}

}  // namespace bym
