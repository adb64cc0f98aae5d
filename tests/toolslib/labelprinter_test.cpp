// Label printer commands through the binding: ZPL text for bar codes, boxes and text fields,
// field data that holds a caret or tilde sent as escapes, and text widths in the scalable font.
#include <gtest/gtest.h>

#include <string>

#include "core/toolsbinding.h"

namespace bym {
namespace {

TEST(ToolsLabelPrinter, BarCodes) {
  struct Case {
    std::string letter, ratio, data, expected;
  };
  const Case cases[] = {
      {"C", "2.5", "12345", "^BY2,2.5,80^FO50,100^BCN,80,Y,N,N^FD12345^FS"},
      {"C", "2.0", "12345", "^BY2,3.0,80^FO50,100^BCN,80,Y,N,N^FD12345^FS"},   // not an accepted ratio
      {"C", " 3.5", "12345", "^BY2,3.0,80^FO50,100^BCN,80,Y,N,N^FD12345^FS"},
      {"C", " 2.5 ", "12345", "^BY2,2.5,80^FO50,100^BCN,80,Y,N,N^FD12345^FS"},  // blanks around it go
      {"C", "", "12345", "^BY2,3.0,80^FO50,100^BCN,80,Y,N,N^FD12345^FS"},
      {"3", "2.1", "A1", "^BY2,2.1,80^FO50,100^B3N,N,80,Y,N^FDA1^FS"},  // extra 3 first
      {"1", "3.0", "A1", "^BY2,3.0,80^FO50,100^B1N,N,80,Y,N^FDA1^FS"},
      {"L", "3.0", "A1", "^BY2,3.0,80^FO50,100^BLN,80,N^FDA1^FS"},
      {"E", "3.0", "400638133393", "^BY2,3.0,80^FO50,100^BEN,80,Y,N^FD400638133393^FS"},
      {"U", "3.0", "03600029145", "^BY2,3.0,80^FO50,100^BUN,80,Y,N,N^FD03600029145^FS"},
      {"c", "3.0", "x", "^BY2,3.0,80^FO50,100^BcN,^FDx^FS"},  // lower case matches no bar code
      {"C ", "3.0", "x", "^BY2,3.0,80^FO50,100^BC N,^FDx^FS"},
      // A caret or tilde in the data prints as itself and starts no command.
      {"C", "3.0", "A^XA~JR_B", "^BY2,3.0,80^FO50,100^BCN,80,Y,N,N^FH^FDA_5EXA_7EJR_5FB^FS"},
      {"C", "3.0", "a_b", "^BY2,3.0,80^FO50,100^BCN,80,Y,N,N^FDa_b^FS"},  // no escapes needed
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZEBRABARCODE(50, 100, 2, 80, c.data, "N", c.letter, c.ratio, "Y", "N", "N"), c.expected)
        << "letter «" << c.letter << "» ratio «" << c.ratio << "» data «" << c.data << "»";
  }
  EXPECT_EQ(ZEBRABARCODE(-5, 0, 3, 120, "9", "R", "2", "2.9", "N", "Y", "Y"), "^BY3,2.9,120^FO-5,0^B2R,120,N,Y,Y^FD9^FS");
  // Parameters can hold no command either.
  EXPECT_EQ(ZEBRABARCODE(1, 2, 3, 4, "d", "N^XA", "C", "3.0", "Y~", "^N", "N"), "^BY3,3.0,4^FO1,2^BCNXA,4,Y,N,N^FDd^FS");
}

TEST(ToolsLabelPrinter, BoxesAndTexts) {
  EXPECT_EQ(ZEBRABOX(10, 20, 300, 200, 3, "B"), "^FO10,20^GB300,200,3,B^FS");
  EXPECT_EQ(ZEBRABOX(0, -1, 1, 1, 1, "W^XZ"), "^FO0,-1^GB1,1,1,WXZ^FS");

  struct Case {
    std::string text;
    int16_t reverse;
    std::string expected;
  };
  const Case cases[] = {
      {"C:\\LABEL", 0, "^CI13^FO10,20^A0N,30,25^FDC:\\LABEL^FS^CI0"},
      {"C:\\LABEL", 1, "^CI13^FO10,20^A0N,30,25^FR^FDC:\\LABEL^FS^CI0"},
      {"PLAIN", 0, "^FO10,20^A0N,30,25^FDPLAIN^FS"},
      {"PLAIN", -1, "^FO10,20^A0N,30,25^FR^FDPLAIN^FS"},
      {"", 0, "^FO10,20^A0N,30,25^FD^FS"},
      {"100% ^FS^XZ~JA", 0, "^FO10,20^A0N,30,25^FH^FD100% _5EFS_5EXZ_7EJA^FS"},
      {"\\^", 0, "^CI13^FO10,20^A0N,30,25^FH^FD\\_5E^FS^CI0"},
  };
  for (const Case& c : cases) EXPECT_EQ(ZEBRATEXT(10, 20, 30, 25, c.text, "N", c.reverse), c.expected) << c.text;
}

TEST(ToolsLabelPrinter, TextWidth) {
  struct Case {
    std::string text;
    int16_t size;
    int32_t expected;
  };
  const Case cases[] = {
      {"", 100, 0},
      {"W", 8782, 7156},
      {"-", 100, 99},          // 99.07
      {"~", 50, 50},           // any other character is as wide as the size
      {"\xE9", 50, 50},
      {"ijl", 8782, 6831},     // 3 x 2277
      {"Mm", 8782, 13336},
      {"iiii", 100, 104},      // 4 x 25.93 = 103.71
      {"A", 9, 5},             // 5.0003
      {"M", 1, 1},             // 0.759
      {"i", 1, 0},             // 0.259
      {"a", 2, 1},             // 0.926
      {"a", -100, -46},
  };
  for (const Case& c : cases) EXPECT_EQ(ZEBRATEXTWIDTH(c.text, c.size), c.expected) << c.text << " at " << c.size;
  // Halves go to the even neighbour: 8782 / 2 at a factor of 4391 for each "E".
  EXPECT_EQ(ZEBRATEXTWIDTH("E", 1), 0);  // 0.5
  EXPECT_EQ(ZEBRATEXTWIDTH("E", 3), 2);  // 1.5
  EXPECT_EQ(ZEBRATEXTWIDTH("E", 5), 2);  // 2.5
}

}  // namespace
}  // namespace bym
