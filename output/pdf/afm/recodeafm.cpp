// Writes the metrics files of the 14 standard PDF fonts (Helvetica.afm, Times-Bold.afm, ...)
// from the URW base-35 metrics that Debian ships (fonts-urw-base35), for the PDF writer, which
// measures text by character code and writes its text in WinAnsiEncoding.
//
// The URW files list their glyphs in Adobe standard encoding, so the character codes of "é",
// "²" or "€" are not theirs. Each character line is therefore given the Windows-1252 code of its
// glyph name; a glyph that code page lacks gets -1. The encoded lines come first in code order
// and the others after them: the PDF writer stops reading at the first line with "-1 ;". Symbol
// and ZapfDingbats (fonts whose encoding is "FontSpecific") keep their own codes, which are what
// a PDF reader uses for them.
//
//   recodeafm <URW metrics folder> <output folder> Helvetica:NimbusSans-Regular ...
#include <algorithm>
#include <exception>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/toolusage.h"

namespace {

struct FontSource {
  std::string standardName;
  std::string urwName;
};

// Glyph names of WinAnsiEncoding, codes 32 to 255; "" where the code page has no character.
// As in a PDF reader's WinAnsiEncoding, 160 shows the space and 173 the hyphen.
const char* const kWinAnsi[224] = {
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",
    "zero", "one", "two", "three", "four", "five", "six", "seven",
    "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question",
    "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "bracketleft", "backslash", "bracketright", "asciicircum", "underscore",
    "grave", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "braceleft", "bar", "braceright", "asciitilde", "",
    // 128
    "Euro", "", "quotesinglbase", "florin", "quotedblbase", "ellipsis", "dagger", "daggerdbl",
    "circumflex", "perthousand", "Scaron", "guilsinglleft", "OE", "", "Zcaron", "",
    "", "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet", "endash", "emdash",
    "tilde", "trademark", "scaron", "guilsinglright", "oe", "", "zcaron", "Ydieresis",
    // 160
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section",
    "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered", "macron",
    "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph", "periodcentered",
    "cedilla", "onesuperior", "ordmasculine", "guillemotright", "onequarter", "onehalf", "threequarters", "questiondown",
    // 192
    "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla",
    "Egrave", "Eacute", "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis",
    "Eth", "Ntilde", "Ograve", "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply",
    "Oslash", "Ugrave", "Uacute", "Ucircumflex", "Udieresis", "Yacute", "Thorn", "germandbls",
    "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla",
    "egrave", "eacute", "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex", "idieresis",
    "eth", "ntilde", "ograve", "oacute", "ocircumflex", "otilde", "odieresis", "divide",
    "oslash", "ugrave", "uacute", "ucircumflex", "udieresis", "yacute", "thorn", "ydieresis",
};

struct CharLine {
  int code;
  std::string rest;  // everything after the code field: " ; WX 556 ; N a ; B ... ;"
  std::string name;
};

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

bool Fail(const std::string& why) {
  std::cerr << "recodeafm: " << why << "\n";
  return false;
}

// "C 65 ; WX 667 ; N A ; B ..." split into its code, the rest of the line and the glyph name.
bool ParseCharLine(const std::string& line, CharLine& out) {
  const size_t semi = line.find(';');
  if (line.rfind("C ", 0) != 0 || semi == std::string::npos) return false;
  try {
    out.code = std::stoi(line.substr(2, semi - 2));
  } catch (const std::exception&) {
    return false;
  }
  out.rest = Trim(line.substr(semi));
  const size_t n = line.find("; N ");
  if (n == std::string::npos) return false;
  const size_t end = line.find(' ', n + 4);
  out.name = line.substr(n + 4, end == std::string::npos ? std::string::npos : end - n - 4);
  return true;
}

bool Recode(const FontSource& font, const std::string& inFolder, const std::string& outFolder) {
  const std::string inPath = inFolder + "/" + font.urwName + ".afm";
  std::ifstream in(inPath);
  if (!in) return Fail("cannot read " + inPath);

  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  const bool symbolic = std::find(lines.begin(), lines.end(), "EncodingScheme FontSpecific") != lines.end();

  std::vector<std::string> head, tail;
  std::vector<CharLine> chars;
  int section = 0;  // 0 header, 1 character metrics, 2 after them
  for (const std::string& line : lines) {
    if (section == 0) {
      if (line.rfind("StartCharMetrics", 0) == 0) {
        section = 1;
      } else if (line.rfind("FontName ", 0) == 0) {
        head.push_back("FontName " + font.standardName);
        head.push_back("Comment Metrics of " + font.urwName + " (URW base 35)" +
                       (symbolic ? "" : ", re-coded to Windows-1252 by glyph name"));
      } else if (!symbolic && line.rfind("EncodingScheme ", 0) == 0) {
        head.push_back("EncodingScheme WinAnsiEncoding");
      } else {
        head.push_back(line);
      }
    } else if (section == 1) {
      if (line.rfind("EndCharMetrics", 0) == 0) {
        section = 2;
        tail.push_back(line);
        continue;
      }
      CharLine c;
      if (!ParseCharLine(line, c)) return Fail("unexpected line in " + inPath + ": " + line);
      chars.push_back(c);
    } else {
      tail.push_back(line);
    }
  }
  if (section != 2) return Fail(inPath + " has no complete character metrics");

  std::vector<CharLine> encoded, unencoded;
  if (symbolic) {
    for (const CharLine& c : chars) (c.code >= 0 ? encoded : unencoded).push_back(c);
    std::stable_sort(encoded.begin(), encoded.end(), [](const CharLine& a, const CharLine& b) { return a.code < b.code; });
  } else {
    std::map<std::string, const CharLine*> byName;
    for (const CharLine& c : chars) byName.emplace(c.name, &c);
    std::map<std::string, bool> used;
    for (int code = 32; code < 256; ++code) {
      const std::string name = kWinAnsi[code - 32];
      if (name.empty()) continue;
      const auto found = byName.find(name);
      if (found == byName.end()) return Fail(inPath + " lacks the glyph " + name);
      encoded.push_back({code, found->second->rest, name});
      used[name] = true;
    }
    for (const CharLine& c : chars)
      if (!used.count(c.name)) unencoded.push_back({-1, c.rest, c.name});
  }

  std::ostringstream out;
  for (const std::string& h : head) out << h << "\n";
  out << "StartCharMetrics " << encoded.size() + unencoded.size() << "\n";
  for (const CharLine& c : encoded) {
    const std::string text = "C " + std::to_string(c.code) + " " + c.rest;
    // The reader ends the table at the first "-1 ;": an encoded line must never hold it.
    if (text.find("-1 ;") != std::string::npos) return Fail("encoded line would end the table: " + text);
    out << text << "\n";
  }
  for (const CharLine& c : unencoded) out << "C -1 " << c.rest << "\n";
  for (const std::string& t : tail) out << t << "\n";

  const std::string outPath = outFolder + "/" + font.standardName + ".afm";
  const std::string tempPath = outPath + ".part";
  {
    std::ofstream file(tempPath, std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file.flush()) return Fail("cannot write " + tempPath);
  }
  if (std::rename(tempPath.c_str(), outPath.c_str()) != 0) return Fail("cannot write " + outPath);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kUsage = "usage: recodeafm <URW metrics folder> <output folder> <standard name>:<URW name> ...";
  if (const std::optional<int> status = plat::UsageAsked(argc, argv, kUsage)) return *status;
  if (argc < 4) {
    std::cerr << kUsage << "\n";
    return 2;
  }
  for (int i = 3; i < argc; ++i) {
    const std::string pair = argv[i];
    const size_t colon = pair.find(':');
    if (colon == std::string::npos) {
      Fail("not a name pair: " + pair);
      return 2;
    }
    if (!Recode({pair.substr(0, colon), pair.substr(colon + 1)}, argv[1], argv[2])) return 1;
  }
  return 0;
}
