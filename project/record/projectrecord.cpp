/*
 * Converts a ProjectRecord to and from its fixed-size packed bytes: PackRecord writes each field
 * at its PackedRecord offset and UnpackRecord reads the same offsets back. Numbers go through the
 * helpers in `le`, which write the least significant byte first, so the layout does not depend on
 * the host's byte order. Text fields are fitted to fixed widths by plat::PackFixedText and read
 * back through AnsiToUtf8. Both functions must cover the same fields at the same offsets.
 */
#include "project/record/projectrecord.h"

#include <bit>
#include <cstring>

#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"

namespace bym {

namespace le {
void PutI16(uint8_t* at, int16_t v) {
  // Converting to unsigned first keeps the shifts well defined for negative values: -1 is written
  // as FF FF.
  const auto u = static_cast<uint16_t>(v);
  at[0] = static_cast<uint8_t>(u);
  at[1] = static_cast<uint8_t>(u >> 8);
}
void PutI32(uint8_t* at, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) at[k] = static_cast<uint8_t>(u >> (8 * k));
}
// A float is stored by its bit pattern: 1.0f (0x3F800000) is written as 00 00 80 3F.
void PutF32(uint8_t* at, float v) { PutI32(at, std::bit_cast<int32_t>(v)); }
void PutF64(uint8_t* at, double v) {
  const auto u = std::bit_cast<uint64_t>(v);
  for (int k = 0; k < 8; ++k) at[k] = static_cast<uint8_t>(u >> (8 * k));
}
// The result passes back through uint16_t, so bytes FF FF read as -1.
int16_t GetI16(const uint8_t* at) { return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8))); }
int32_t GetI32(const uint8_t* at) {
  uint32_t u = 0;
  // The loop builds the value from the most significant byte at[3] down to at[0], so bytes 01 00
  // 00 00 read as 1.
  for (int k = 3; k >= 0; --k) u = (u << 8) | at[k];
  return static_cast<int32_t>(u);
}
float GetF32(const uint8_t* at) { return std::bit_cast<float>(GetI32(at)); }
double GetF64(const uint8_t* at) {
  uint64_t u = 0;
  for (int k = 7; k >= 0; --k) u = (u << 8) | at[k];
  return std::bit_cast<double>(u);
}
}  // namespace le

namespace {

void PutText(uint8_t* at, const std::string& utf8, size_t width) {
  const std::string bytes = plat::PackFixedText(utf8, width);
  // Exactly `width` bytes are copied, so one text field never runs into the next.
  std::memcpy(at, bytes.data(), width);
}

std::string GetText(const uint8_t* at, size_t width) {
  // The whole fixed width is passed to AnsiToUtf8.
  return plat::AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(at), width));
}

}  // namespace

int ProjectRecord::Orientation() const {
  // CInt turns the stored double into the orientation number.
  return plat::CInt(Params[ParamIndex::AreaRotated]);
}

PackedProjectRecord PackRecord(const ProjectRecord& r) {
  namespace P = PackedRecord;
  // Value-initialised, so bytes that no field covers stay zero.
  PackedProjectRecord out{};
  uint8_t* b = out.data();
  le::PutI16(b + P::InUse, r.InUse);
  le::PutI16(b + P::VersionMajor, r.VersionMajor);
  le::PutI16(b + P::VersionMinor, r.VersionMinor);
  le::PutI16(b + P::VersionRevision, r.VersionRevision);
  le::PutI16(b + P::Metric, r.Metric);
  le::PutI16(b + P::DoubleDeep, r.DoubleDeep);
  PutText(b + P::ProjectName, r.ProjectName, P::ProjectNameWidth);
  PutText(b + P::UserName, r.UserName, P::UserNameWidth);
  // Each parameter is an 8-byte double; element k starts at P::Params + 8k, and Results follow the
  // same pattern.
  for (size_t k = 0; k < r.Params.size(); ++k) le::PutF64(b + P::Params + 8 * k, r.Params[k]);
  for (size_t k = 0; k < r.Results.size(); ++k) le::PutF64(b + P::Results + 8 * k, r.Results[k]);
  PutText(b + P::ReservedText, r.ReservedText, P::ReservedTextWidth);
  le::PutI16(b + P::LogoPosition, r.LogoPosition);
  le::PutI16(b + P::GuidanceType, r.GuidanceType);
  PutText(b + P::TitleFontName, r.TitleFontName, P::FontNameWidth);
  le::PutF32(b + P::TitleFontSize, r.TitleFontSize);
  le::PutI16(b + P::SaveCount, r.SaveCount);
  PutText(b + P::DimensionFontName, r.DimensionFontName, P::FontNameWidth);
  le::PutF32(b + P::DimensionFontSize, r.DimensionFontSize);
  return out;
}

ProjectRecord UnpackRecord(std::span<const uint8_t> bytes) {
  namespace P = PackedRecord;
  // Raising on short input keeps every read below in bounds; bytes past P::Size are not looked at
  // here.
  if (bytes.size() < P::Size) plat::Raise(plat::errInputPastEnd);
  const uint8_t* b = bytes.data();
  ProjectRecord r;
  r.InUse = le::GetI16(b + P::InUse);
  r.VersionMajor = le::GetI16(b + P::VersionMajor);
  r.VersionMinor = le::GetI16(b + P::VersionMinor);
  r.VersionRevision = le::GetI16(b + P::VersionRevision);
  r.Metric = le::GetI16(b + P::Metric);
  r.DoubleDeep = le::GetI16(b + P::DoubleDeep);
  r.ProjectName = GetText(b + P::ProjectName, P::ProjectNameWidth);
  r.UserName = GetText(b + P::UserName, P::UserNameWidth);
  for (size_t k = 0; k < r.Params.size(); ++k) r.Params[k] = le::GetF64(b + P::Params + 8 * k);
  for (size_t k = 0; k < r.Results.size(); ++k) r.Results[k] = le::GetF64(b + P::Results + 8 * k);
  r.ReservedText = GetText(b + P::ReservedText, P::ReservedTextWidth);
  r.LogoPosition = le::GetI16(b + P::LogoPosition);
  r.GuidanceType = le::GetI16(b + P::GuidanceType);
  r.TitleFontName = GetText(b + P::TitleFontName, P::FontNameWidth);
  r.TitleFontSize = le::GetF32(b + P::TitleFontSize);
  r.SaveCount = le::GetI16(b + P::SaveCount);
  r.DimensionFontName = GetText(b + P::DimensionFontName, P::FontNameWidth);
  r.DimensionFontSize = le::GetF32(b + P::DimensionFontSize);
  return r;
}

}  // namespace bym
