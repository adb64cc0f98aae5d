/*
 * Converts a ProjectRecord to and from its fixed-size packed byte form, one field at a time, at
 * the offsets PackedRecord names. Integers and floats go through the little-endian helpers. Text
 * goes through PutText and GetText, which convert between UTF-8 and the code page inside
 * fixed-width fields. UnpackRecord checks the length first and then reads the same offsets in the
 * same order that PackRecord writes them. The two stay exact mirrors only while both follow the
 * offset table.
 */
#include "records/projectrecord.h"

#include <cstring>

#include "platform/runtime/codepage.h"
#include "platform/runtime/littleendian.h"
#include "platform/runtime/numbers.h"

namespace bym {

namespace {

// Copies exactly `width` bytes, so a field never spills into its neighbour; PackFixedText pads the
// text to that width or cuts it.
void PutText(uint8_t* at, const std::string& utf8, size_t width) {
  const std::string bytes = plat::PackFixedText(utf8, width);
  std::memcpy(at, bytes.data(), width);
}

// The view spans the whole field, so trailing blanks and any zero bytes reach the conversion
// instead of ending the text early.
std::string GetText(const uint8_t* at, size_t width) {
  return plat::AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(at), width));
}

}  // namespace

// CInt rounds the stored double to a whole number, so a stored 0.6 gives orientation 1.
int ProjectRecord::Orientation() const {
  return plat::CInt(Params[ParamIndex::AreaRotated]);
}

PackedProjectRecord PackRecord(const ProjectRecord& r) {
  namespace P = PackedRecord;
  // The brace initialiser zero-fills the array before any field is written.
  PackedProjectRecord out{};
  uint8_t* b = out.data();
  plat::le::PutI16(b + P::InUse, r.InUse);
  plat::le::PutI16(b + P::VersionMajor, r.VersionMajor);
  plat::le::PutI16(b + P::VersionMinor, r.VersionMinor);
  plat::le::PutI16(b + P::VersionRevision, r.VersionRevision);
  plat::le::PutI16(b + P::Metric, r.Metric);
  plat::le::PutI16(b + P::DoubleDeep, r.DoubleDeep);
  PutText(b + P::ProjectName, r.ProjectName, P::ProjectNameWidth);
  PutText(b + P::UserName, r.UserName, P::UserNameWidth);
  // Each parameter takes 8 bytes from offset 92, so k = 100 writes bytes 892 to 899, the last ones
  // before Results begins at 900.
  for (size_t k = 0; k < r.Params.size(); ++k) plat::le::PutF64(b + P::Params + 8 * k, r.Params[k]);
  for (size_t k = 0; k < r.Results.size(); ++k) plat::le::PutF64(b + P::Results + 8 * k, r.Results[k]);
  PutText(b + P::ReservedText, r.ReservedText, P::ReservedTextWidth);
  plat::le::PutI16(b + P::LogoPosition, r.LogoPosition);
  plat::le::PutI16(b + P::GuidanceType, r.GuidanceType);
  PutText(b + P::TitleFontName, r.TitleFontName, P::FontNameWidth);
  plat::le::PutF32(b + P::TitleFontSize, r.TitleFontSize);
  plat::le::PutI16(b + P::SaveCount, r.SaveCount);
  PutText(b + P::DimensionFontName, r.DimensionFontName, P::FontNameWidth);
  plat::le::PutF32(b + P::DimensionFontSize, r.DimensionFontSize);
  return out;
}

ProjectRecord UnpackRecord(std::span<const uint8_t> bytes) {
  namespace P = PackedRecord;
  // The length check runs before any read, so a short span raises instead of reading past its end.
  if (bytes.size() < P::Size) plat::Raise(plat::errInputPastEnd);
  const uint8_t* b = bytes.data();
  ProjectRecord r;
  r.InUse = plat::le::GetI16(b + P::InUse);
  r.VersionMajor = plat::le::GetI16(b + P::VersionMajor);
  r.VersionMinor = plat::le::GetI16(b + P::VersionMinor);
  r.VersionRevision = plat::le::GetI16(b + P::VersionRevision);
  r.Metric = plat::le::GetI16(b + P::Metric);
  r.DoubleDeep = plat::le::GetI16(b + P::DoubleDeep);
  r.ProjectName = GetText(b + P::ProjectName, P::ProjectNameWidth);
  r.UserName = GetText(b + P::UserName, P::UserNameWidth);
  for (size_t k = 0; k < r.Params.size(); ++k) r.Params[k] = plat::le::GetF64(b + P::Params + 8 * k);
  for (size_t k = 0; k < r.Results.size(); ++k) r.Results[k] = plat::le::GetF64(b + P::Results + 8 * k);
  r.ReservedText = GetText(b + P::ReservedText, P::ReservedTextWidth);
  r.LogoPosition = plat::le::GetI16(b + P::LogoPosition);
  r.GuidanceType = plat::le::GetI16(b + P::GuidanceType);
  r.TitleFontName = GetText(b + P::TitleFontName, P::FontNameWidth);
  r.TitleFontSize = plat::le::GetF32(b + P::TitleFontSize);
  r.SaveCount = plat::le::GetI16(b + P::SaveCount);
  r.DimensionFontName = GetText(b + P::DimensionFontName, P::FontNameWidth);
  r.DimensionFontSize = plat::le::GetF32(b + P::DimensionFontSize);
  return r;
}

}  // namespace bym
