#include "platform/runtime/codepage.h"

#include <gtest/gtest.h>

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
