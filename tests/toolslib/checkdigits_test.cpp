// Check digits and code tables through the binding, with check digits of published numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/toolsbinding.h"

namespace bym {
namespace {

using namespace std::string_literals;

// The expected digits follow from weighting digits 3 and 1 alternately from the rightmost, which
// gets 3. The check digit is the amount that brings the sum to a multiple of 10, and it is 0 when
// the sum already is one. For example, "03600029145" sums to 58, so the check digit is 2. The
// empty text sums to 0 and gets "0", not "10".
TEST(ToolsCheckDigits, Mod10) {
  struct Case {
    std::string digits, expected;
  };
  const Case cases[] = {
      {"03600029145", "2"},   // UPC-A 036000291452
      {"400638133393", "1"},  // EAN-13 4006381333931
      {"978030640615", "7"},  // EAN-13 of the book 0-306-40615-2: 9780306406157
      {"9638507", "4"},       // EAN-8 96385074
      {"", "0"},
      {"0", "0"},
      {"1", "7"},             // 10 - 3
      {"12", "3"},            // 1 + 3 x 2 = 7
      {"A3", "1"},            // a character that is no digit counts 0: 3 x 3 = 9
  };
  for (const Case& c : cases) EXPECT_EQ(MOD10CD(c.digits), c.expected) << c.digits;

  // The GTIN's first two digits and its last digit are dropped. The eleven digits between them get
  // a fresh check digit. For example, "10036000291459" keeps "03600029145" and appends 2.
  EXPECT_EQ(GITNTOUPC("00036000291452"), "036000291452");
  EXPECT_EQ(GITNTOUPC("10036000291459"), "036000291452");  // the leading digits and check digit are not read
  // With nothing left between the dropped digits, the check digit of the empty text is all that
  // remains, so the result is "0".
  EXPECT_EQ(GITNTOUPC("00"), "0");
  EXPECT_EQ(GITNTOUPC(""), "0");
}

// Codes match without regard to case but are not trimmed. Any miss, including a blank around a
// valid code, gives "Unknown " with its trailing blank. "bi" keeps a trailing blank in its table
// name as well.
TEST(ToolsCodeTables, Country) {
  struct Case {
    std::string code, expected;
  };
  const Case cases[] = {
      {"CA", "Canada"}, {"ca", "Canada"}, {"Ca", "Canada"},  {"ID", "Indonesia"},
      {"us", "U.S.A."}, {"bi", "Burundi "},                  {"uk", "United Kingdom"},
      {"gb", "Great Britain"},                               {"cd", "Congo, The Democratic Republic of the"},
      {"ci", "Ivory Coast (Cote D'Ivoire)"},                 {"zw", "Zimbabwe"},
      {"ca ", "Unknown "}, {" ca", "Unknown "}, {"", "Unknown "}, {"xx", "Unknown "}, {"c", "Unknown "},
  };
  for (const Case& c : cases) EXPECT_EQ(COUNTRY(c.code), c.expected) << "«" << c.code << "»";

  // Every code of the table has a name of its own.
  const std::vector<std::string> codes = {
      "ca", "us", "ad", "ae", "af", "ag", "ai", "al", "am", "an", "ao", "aq", "ar", "as", "at", "au", "aw", "az", "ba",
      "bb", "bd", "be", "bf", "bg", "bh", "bi", "bj", "bm", "bn", "bo", "br", "bs", "bt", "bv", "bw", "by", "bz", "cc",
      "cf", "cd", "cg", "ch", "ci", "ck", "cl", "cm", "cn", "co", "cr", "cs", "cu", "cv", "cx", "cy", "cz", "de", "dj",
      "dk", "dm", "do", "dz", "ec", "ee", "eg", "eh", "er", "es", "et", "fi", "fj", "fk", "fm", "fo", "fr", "fx", "ga",
      "gb", "gd", "ge", "gf", "gh", "gi", "gl", "gm", "gn", "gp", "gq", "gr", "gt", "gu", "gw", "gy", "hk", "hm", "hn",
      "hr", "ht", "hu", "id", "ie", "il", "in", "io", "iq", "ir", "is", "it", "jm", "jo", "jp", "ke", "kg", "kh", "ki",
      "km", "kn", "kp", "kr", "kw", "ky", "kz", "la", "lb", "lc", "li", "lk", "lr", "ls", "lt", "lu", "lv", "ly", "ma",
      "mc", "md", "mg", "mh", "mk", "ml", "mm", "mn", "mo", "mp", "mq", "mr", "ms", "mt", "mu", "mv", "mw", "mx", "my",
      "mz", "na", "nc", "ne", "nf", "ng", "ni", "nl", "no", "np", "nr", "nt", "nu", "nz", "om", "pa", "pe", "pf", "pg",
      "ph", "pk", "pl", "pm", "pn", "pr", "pt", "pw", "py", "qa", "re", "ro", "ru", "rw", "sa", "sb", "sc", "sd", "se",
      "sg", "sh", "si", "sj", "sk", "sl", "sm", "sn", "so", "sr", "st", "su", "sv", "sy", "sz", "tc", "td", "tf", "tg",
      "th", "tj", "tk", "tm", "tn", "to", "tp", "tr", "tt", "tv", "tw", "tz", "ua", "ug", "uk", "um", "uy", "uz", "va",
      "vc", "ve", "vg", "vi", "vn", "vu", "wf", "ws", "ye", "yt", "yu", "za", "zm", "zr", "zw"};
  // The count guards the literal list, so that a dropped or doubled code fails here rather than
  // shrinking the check below.
  ASSERT_EQ(codes.size(), 243u);
  std::vector<std::string> names;
  for (const std::string& code : codes) {
    const std::string name = COUNTRY(code);
    EXPECT_NE(name, "Unknown ") << code;
    // Comparing each name with every earlier one proves all 243 names are distinct, not merely
    // known.
    for (const std::string& earlier : names) EXPECT_NE(name, earlier) << code;
    names.push_back(name);
  }
}

// Single symbols map by their place in " 0-9A-Z", from 1 to 37. A two-digit text maps to its value
// plus 2, as "85" gives 87. "AB" and "YZ" give their first letter's index. Any other text falls
// back to 1, as the blank does.
TEST(ToolsCodeTables, Zones) {
  struct Case {
    std::string zone;
    int16_t expected;
  };
  const Case cases[] = {
      {" ", 1},  {"0", 2},   {"9", 11},  {"A", 12},   {"Z", 37},  {"a", 1},  {"", 1},
      {"85", 87}, {"AB", 12}, {"YZ", 36}, {"ZA", 1},   {"9A", 1},  {"  ", 1}, {"-1", 1},
      {"\xC4", 1}, {"8E9", 1},  // a number no index can be
  };
  for (const Case& c : cases) EXPECT_EQ(ZONEINDEX(c.zone), c.expected) << "«" << c.zone << "»";

  struct Back {
    int16_t index;
    std::string expected;
  };
  // Indexes outside 1 to 37 give a blank, the same as index 1.
  const Back backs[] = {{1, " "}, {2, "0"}, {11, "9"}, {12, "A"}, {37, "Z"}, {0, " "}, {38, " "}, {-1, " "}};
  for (const Back& b : backs) EXPECT_EQ(ZONETOASCII(b.index), b.expected) << b.index;

  const std::string alphabet = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The alphabet's order defines the index as k + 1, and each symbol must survive the round trip
  // back through ZONETOASCII.
  for (size_t k = 0; k < alphabet.size(); ++k) {
    const std::string symbol(1, alphabet[k]);
    EXPECT_EQ(ZONEINDEX(symbol), static_cast<int16_t>(k + 1)) << symbol;
    EXPECT_EQ(ZONETOASCII(ZONEINDEX(symbol)), symbol);
  }
}

}  // namespace
}  // namespace bym
