/*
 * Checks CLogFont: how MakeRecord fills a font record from a face, angle and resolution, how the
 * face name is cut, and how handles are made and deleted as the font, the angle and the resolution
 * change, counted through plat::LiveFontCount.
 */
#include "core/drawing/clogfont.h"

#include <gtest/gtest.h>

#include "platform/drawing/fonts.h"
#include "platform/runtime/numbers.h"

namespace bym {
namespace {

// An Arial face of the given size and character set.
plat::FontSpec Font(float size, int16_t charset = 0) {
  plat::FontSpec f;
  f.Name = "Arial";
  f.Size = size;
  f.Charset = charset;
  return f;
}

TEST(CLogFont, RecordOfTheHandle) {
  struct Case {
    float size;
    float rotation;
    int dpi;
    int16_t charset;
    int32_t height, escapement;
    uint8_t charsetOut, precision;
  };
  // Height is minus size times dpi over 72, rounded: 10 points at 96 dpi is 13.33, giving -13; at
  // 600 dpi it is 83.3, giving -83. Escapement is the angle in tenths of a degree. A turned font
  // gets precision 7 and character set 0 even when 255 was asked; 0 and 360 degrees count as not
  // turned.
  const Case cases[] = {
      {10, 0, 96, 0, -13, 0, 0, 0},        {9, 0, 96, 0, -12, 0, 0, 0},
      {10, 90, 96, 0, -13, 900, 0, 7},     {10, 360, 96, 0, -13, 3600, 0, 0},
      {10, 90, 96, 255, -13, 900, 0, 7},   {10, 0, 96, 255, -13, 0, 255, 0},
      {10, 359.6F, 96, 255, -13, 3596, 255, 0},  // rounds to 360: not turned
      {10, 90, 600, 0, -83, 900, 0, 7},    {8.25F, 0, 96, 0, -11, 0, 0, 0},
      {10, -90, 96, 0, -13, -900, 0, 7},
  };
  for (const Case& c : cases) {
    const plat::LogFontRecord r = CLogFont::MakeRecord(Font(c.size, c.charset), c.rotation, c.dpi);
    EXPECT_EQ(r.lfHeight, c.height) << c.size << "pt " << c.rotation << "deg " << c.dpi;
    EXPECT_EQ(r.lfEscapement, c.escapement);
    EXPECT_EQ(r.lfOrientation, c.escapement);
    EXPECT_EQ(r.lfCharSet, c.charsetOut);
    EXPECT_EQ(r.lfOutPrecision, c.precision);
    EXPECT_EQ(r.lfQuality, 2);
    EXPECT_EQ(r.lfWidth, 0);
    EXPECT_EQ(r.FaceName(), "Arial");
  }
}

TEST(CLogFont, AttributesAndALongNameKeepTheirClosingNul) {
  plat::FontSpec f = Font(12);
  f.Bold = true;
  f.Italic = true;
  f.Underline = true;
  f.Strikethrough = true;
  // A 40-character name keeps 31 characters with the NUL at index 31.
  f.Name = std::string(40, 'N');
  const plat::LogFontRecord r = CLogFont::MakeRecord(f, 0, 96);
  EXPECT_EQ(r.lfWeight, 700);
  EXPECT_EQ(r.lfItalic, 1);
  EXPECT_EQ(r.lfUnderline, 1);
  EXPECT_EQ(r.lfStrikeOut, 1);
  EXPECT_EQ(r.FaceName(), std::string(31, 'N'));
  EXPECT_EQ(r.lfFaceName[31], '\0');
}

TEST(CLogFont, HandlesAreMadeAndDeletedAsTheFontAndAngleChange) {
  const int before = plat::LiveFontCount();
  {
    CLogFont font;
    // A new object has neither a handle nor a font.
    EXPECT_EQ(font.Handle(), 0);
    EXPECT_EQ(font.LogFont(), nullptr);
    font.Rotation(45);
    EXPECT_EQ(font.Handle(), 0) << "no font, no handle";
    font.Resolution(96);
    const plat::FontSpec face = Font(10);
    font.LogFont(&face);
    const int32_t first = font.Handle();
    ASSERT_NE(first, 0);
    EXPECT_EQ(plat::FontRecordOf(first)->lfEscapement, 450);
    // LogFont returns the object's own copy of the face, the same pointer on every call.
    EXPECT_EQ(font.LogFont(), font.LogFont()) << "the same copy on every call";
    EXPECT_EQ(font.LogFont()->Size, 10);

    font.Rotation(45);
    EXPECT_EQ(font.Handle(), first) << "the same angle makes no new handle";
    font.LogFont(&face);
    const int32_t second = font.Handle();
    EXPECT_NE(second, first) << "setting the font again always does";
    // Replacing the font makes a new handle and deletes the old one.
    EXPECT_EQ(plat::FontRecordOf(first), nullptr) << "the replaced handle is deleted";
    font.Rotation(90);
    EXPECT_NE(font.Handle(), second);
    // Only one handle is alive at a time.
    EXPECT_EQ(plat::LiveFontCount(), before + 1);

    // A null font releases the handle.
    font.LogFont(nullptr);
    EXPECT_EQ(font.Handle(), 0);
    EXPECT_EQ(font.LogFont(), nullptr);
    EXPECT_EQ(plat::LiveFontCount(), before);
    // Set again so that the destructor has a handle to delete.
    font.LogFont(&face);
  }
  EXPECT_EQ(plat::LiveFontCount(), before) << "the last handle goes with the object";
}

TEST(CLogFont, TheResolutionOfTheSurfaceSetsTheHeight) {
  CLogFont font;
  const plat::FontSpec face = Font(10);
  font.LogFont(&face);
  EXPECT_EQ(plat::FontRecordOf(font.Handle())->lfHeight, -plat::CLng(10.0 * plat::ScreenDotsPerInchY() / 72));
  // 10 × 1200 / 72 is 166.67, which rounds to 167 rather than truncating to 166.
  font.Resolution(1200);
  EXPECT_EQ(plat::FontRecordOf(font.Handle())->lfHeight, -167);
}

}  // namespace
}  // namespace bym
