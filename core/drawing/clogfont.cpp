#include "core/drawing/clogfont.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"

namespace bym {
namespace {

// Turned: not a multiple of 360 once rounded to whole degrees.
bool Turned(float rotation) {
  const double whole = plat::RoundHalfEven(rotation);
  return std::fmod(whole, 360.0) != 0;
}

}  // namespace

CLogFont::~CLogFont() {
  ReleaseHandle();
  copy_.reset();
}

plat::LogFontRecord CLogFont::MakeRecord(const plat::FontSpec& font, float rotation, int dotsPerInch) {
  plat::LogFontRecord record;
  // Negative: the character height without internal leading.
  record.lfHeight = -plat::CLng(static_cast<double>(font.Size) * dotsPerInch / 72.0);
  record.lfWidth = 0;
  record.lfEscapement = plat::CLng(static_cast<double>(rotation) * 10.0);
  record.lfOrientation = record.lfEscapement;
  record.lfWeight = font.Weight();
  record.lfItalic = font.Italic ? 1 : 0;
  record.lfUnderline = font.Underline ? 1 : 0;
  record.lfStrikeOut = font.Strikethrough ? 1 : 0;
  const bool turned = Turned(rotation);
  // The OEM set has no outline faces, and only outline faces turn.
  record.lfCharSet = static_cast<uint8_t>(font.Charset);
  if (turned && record.lfCharSet == plat::OEM_CHARSET) record.lfCharSet = plat::ANSI_CHARSET;
  record.lfOutPrecision = turned ? 7 : 0;  // outline fonts only
  record.lfClipPrecision = 0;
  record.lfQuality = 2;  // proof quality
  record.lfPitchAndFamily = 0;
  // The name in 8-bit text, cut to leave room for its closing NUL.
  const std::string name = plat::Utf8ToAnsi(font.Name);
  const size_t n = std::min(name.size(), record.lfFaceName.size() - 1);
  std::copy_n(name.begin(), n, record.lfFaceName.begin());
  record.lfFaceName[n] = '\0';
  return record;
}

void CLogFont::ReleaseHandle() {
  if (handle_ != 0) {
    plat::DeleteFont(handle_);
    handle_ = 0;
  }
}

void CLogFont::MakeHandle() {
  const int dpi = resolution_ > 0 ? resolution_ : plat::ScreenDotsPerInchY();
  handle_ = plat::CreateFontIndirect(MakeRecord(*copy_, rotation_, dpi));
}

void CLogFont::LogFont(const plat::FontSpec* font) {
  ReleaseHandle();
  if (!font) {
    copy_.reset();
    return;
  }
  plat::FontSpec copy;
  copy.Bold = font->Bold;
  copy.Charset = font->Charset;
  copy.Italic = font->Italic;
  copy.Name = font->Name;
  copy.Size = font->Size;
  copy.Strikethrough = font->Strikethrough;
  copy.Underline = font->Underline;
  copy_ = copy;
  MakeHandle();
}

void CLogFont::Rotation(float degrees) {
  if (degrees == rotation_) return;
  rotation_ = degrees;
  ReleaseHandle();
  if (copy_) MakeHandle();
}

void CLogFont::Resolution(int dotsPerInch) {
  if (dotsPerInch == resolution_) return;
  resolution_ = dotsPerInch;
  ReleaseHandle();
  if (copy_) MakeHandle();
}

}  // namespace bym
