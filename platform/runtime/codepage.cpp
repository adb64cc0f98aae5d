#include "platform/runtime/codepage.h"

#include <QChar>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace plat {
namespace {

// Code points of bytes 0x80..0x9F; the rest of the code page equals Latin-1.
const char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at `i`; a malformed byte decodes as itself (Latin-1).
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  const size_t extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
  if (extra == 0 || i + extra >= s.size()) {
    ++i;
    return b0;
  }
  char32_t cp = b0 & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return b0;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// The code page's byte for a character, or none.
std::optional<char> AnsiByte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (int k = 0; k < 32; ++k) {
    if (kHigh[k] == cp) return static_cast<char>(0x80 + k);
  }
  return std::nullopt;
}

// The blanks that keep words or digit groups together (the thousands separator of French and
// other locales is the narrow one), and the typographic blanks of other widths.
bool IsWideOrNarrowBlank(char32_t cp) {
  return cp == 0x00A0 || cp == 0x202F || cp == 0x205F || (cp >= 0x2000 && cp <= 0x200A);
}

// Letters that carry their mark in their shape and so decompose into nothing: the dotless i of
// Turkish and the stroked letters of Polish, Croatian and Maltese.
char32_t UnmarkedLetter(char32_t cp) {
  switch (cp) {
    case 0x0131: return U'i';
    case 0x0141: return U'L';
    case 0x0142: return U'l';
    case 0x0110: return U'D';
    case 0x0111: return U'd';
    case 0x0126: return U'H';
    case 0x0127: return U'h';
    default: break;
  }
  // A letter with marks is its first character, taken apart as far as it goes ("ş", "ğ", "ự").
  char32_t base = cp;
  while (QChar::decompositionTag(base) == QChar::Canonical) {
    const QList<uint> parts = QChar::decomposition(base).toUcs4();
    if (parts.isEmpty() || parts.front() == base) break;
    base = parts.front();
  }
  return base;
}

}  // namespace

std::string Utf8ToAnsi(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) out.push_back(AnsiByte(NextCodePoint(utf8, i)).value_or('?'));
  return out;
}

std::vector<CharacterOutsideCodePage> CharactersOutsideCodePage(std::string_view utf8) {
  std::vector<CharacterOutsideCodePage> outside;
  for (size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    if (AnsiByte(cp)) continue;
    if (std::any_of(outside.begin(), outside.end(), [&](const auto& c) { return c.code == cp; })) continue;
    CharacterOutsideCodePage character;
    AppendUtf8(character.utf8, cp);
    character.code = cp;
    outside.push_back(std::move(character));
  }
  return outside;
}

std::string Utf8ToAnsiText(std::string_view utf8) {
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; })) return std::string(utf8);
  // A letter typed as its letter and marks (as some systems write them) is the one letter.
  std::u32string decoded;
  for (size_t i = 0; i < utf8.size();) decoded.push_back(NextCodePoint(utf8, i));
  const QList<uint> composed = QString::fromUcs4(decoded.data(), static_cast<qsizetype>(decoded.size()))
                                   .normalized(QString::NormalizationForm_C)
                                   .toUcs4();
  std::string out;
  out.reserve(utf8.size());
  for (const uint c : composed) {
    const auto cp = static_cast<char32_t>(c);
    if (IsWideOrNarrowBlank(cp)) {
      out.push_back(' ');
    } else if (const std::optional<char> byte = AnsiByte(cp)) {
      out.push_back(*byte);
    } else if (QChar::isMark(cp)) {
      continue;  // a mark no letter of the code page carries
    } else {
      out.push_back(AnsiByte(UnmarkedLetter(cp)).value_or('?'));
    }
  }
  return out;
}

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (const char ch : ansi) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) out.push_back(ch);
    else if (b < 0xA0) AppendUtf8(out, kHigh[b - 0x80]);
    else AppendUtf8(out, b);
  }
  return out;
}

std::string PackFixedText(std::string_view utf8, size_t width) {
  std::string bytes = Utf8ToAnsi(utf8);
  bytes.resize(width, ' ');
  return bytes;
}

std::string RTrim(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string Trim(std::string_view text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  const size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(begin, end - begin + 1));
}

}  // namespace plat
