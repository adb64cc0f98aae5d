#include "platform/runtime/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat {
namespace {

TEST(CodePage, Windows1252BothWays) {
  struct Case {
    const char* utf8;
    const char* ansi;
  };
  const Case cases[] = {
      {"Bay 1", "Bay 1"},
      {"\xE2\x82\xAC", "\x80"},             // euro sign
      {"caf\xC3\xA9", "caf\xE9"},           // e acute
      {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"},  // curly quotes
      {"\xC2\xAE", "\xAE"},                 // registered sign
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi);
    EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
  }
  EXPECT_EQ(Utf8ToAnsi("\xC4\x80"), "?");  // not in the code page
}

TEST(CodePage, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

// What a name would lose to "?" when stored: each character once, in order, with its code.
TEST(CodePage, CharactersTheCodePageLacks) {
  struct Case {
    const char* utf8;
    std::vector<CharacterOutsideCodePage> outside;
  };
  const Case cases[] = {
      {"M\xC3\xBCller \xE5\x80\x89\xE5\xBA\xAB \xC3\x87" "a\xC4\x9F",
       {{"\xE5\x80\x89", 0x5009}, {"\xE5\xBA\xAB", 0x5EAB}, {"\xC4\x9F", 0x011F}}},
      {"\xC4\x9F\xC4\x9F\xC4\xB1\xC4\x9F", {{"\xC4\x9F", 0x011F}, {"\xC4\xB1", 0x0131}}},  // each once
      {"Caf\xC3\xA9 \xE2\x82\xAC 5 \xE2\x80\x93 \xC5\xA0", {}},  // e acute, euro, en dash, S caron
      {"1\xE2\x80\xAF" "968", {{"\xE2\x80\xAF", 0x202F}}},          // narrow no-break space
      {"u\xCC\x88", {{"\xCC\x88", 0x0308}}},                         // a mark typed apart
      {"\xF0\x9F\x93\xA6", {{"\xF0\x9F\x93\xA6", 0x1F4E6}}},      // beyond 16 bits
      {"", {}},
      {"?", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CharactersOutsideCodePage(c.utf8), c.outside) << c.utf8;
}

// Text for readers of a document in the code page: blanks that hold digit groups together are
// blanks, a letter keeps its letter when the code page lacks its mark, the rest is "?".
TEST(CodePage, TextForDocumentsTakesTheNearestCharacter) {
  struct Case {
    const char* utf8;
    const char* ansi;
  };
  const Case cases[] = {
      {"Total load positions 1\xE2\x80\xAF" "968", "Total load positions 1 968"},  // fr_FR's separator
      {"1\xC2\xA0" "968", "1 968"},                                                // no-break space
      {"1\xE2\x80\x89" "968", "1 968"},                                           // thin space
      {"\xC5\x9E" "ub \xC4\x9E" "\xC4\x9F" "\xC4\xB0" "\xC4\xB1", "Sub GgIi"},  // Turkish S cedilla, G breve, dotted and dotless i
      {"Sal\xC4\xB1, \xC3\x87" "ar\xC5\x9F" "amba", "Sali, \xC7" "arsamba"},   // C cedilla is in the code page
      {"M\xC3\xA4rz d\xC3\xA9" "c.", "M\xE4rz d\xE9" "c."},                  // in the code page as they are
      {"u\xCC\x88", "\xFC"},                                                      // letter and mark: one letter
      {"q\xCC\x81", "q"},                                                          // a mark no letter of it carries
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "L\xF3" "dz"},                         // Polish stroked L, z acute
      {"M\xC3\xBCller \xE5\x80\x89\xE5\xBA\xAB", "M\xFCller ??"},
      {"\xE2\x82\xAC 5", "\x80 5"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToAnsiText(c.utf8), c.ansi) << c.utf8;
}

TEST(CodePage, FixedFieldsArePaddedOrCut) {
  EXPECT_EQ(PackFixedText("Arial", 8), "Arial   ");
  EXPECT_EQ(PackFixedText("caf\xC3\xA9", 4), "caf\xE9");
  EXPECT_EQ(PackFixedText("toolong", 3), "too");
  EXPECT_EQ(RTrim("  a b  "), "  a b");
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("    "), "");
}

}  // namespace
}  // namespace plat
