/*
 * Converts equipment table rows between EquipmentRecord and the 1028-byte little-endian layout
 * whose offsets PackedEquipment names. It also checks a record's numbers and locates the table
 * file. RecordCount and RecordAt split a file's bytes into whole records for
 * UnpackEquipmentRecord. OwnLengths picks the lengths that matter for a record's RecordType, and
 * NumbersFinite tests only those lengths plus the capacity.
 */
#include "records/equipmentrecord.h"

#include <cmath>
#include <cstring>

#include "platform/runtime/codepage.h"
#include "platform/runtime/littleendian.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/settings.h"
#include "records/projectrecord.h"

namespace bym {

namespace P = PackedEquipment;

PackedEquipmentRecord PackEquipmentRecord(const EquipmentRecord& r) {
  PackedEquipmentRecord out;
  // Blank-filling first leaves every byte that no field writes as a space, which is what makes the
  // reserved texts blank.
  out.fill(' ');
  uint8_t* b = out.data();
  const std::string description = plat::PackFixedText(r.Description, P::DescriptionWidth);
  std::memcpy(b + P::Description, description.data(), P::DescriptionWidth);
  plat::le::PutI16(b + P::RecordType, r.RecordType);
  plat::le::PutI32(b + P::EquipmentId, r.EquipmentId);
  // These zeros overlap HighestIdentifier at byte 36, so they must be written before it. If this
  // line moved after the terminator's write, the stored identifier would be wiped.
  std::memset(b + 36, 0, 12);  // reserved zero bytes
  // Only the terminator stores this value, so in any other record bytes 36 to 39 stay zero.
  if (r.RecordType == kTerminatorRecord) plat::le::PutI32(b + P::HighestIdentifier, r.HighestIdentifier);
  plat::le::PutF32(b + P::Capacity, r.Capacity);

  plat::le::PutF32(b + P::AisleWidth, r.EquipmentType.AisleWidth);
  plat::le::PutF32(b + P::CrossAisleWidth, r.EquipmentType.CrossAisleWidth);
  plat::le::PutF32(b + P::FirstBeamHeight, r.EquipmentType.FirstBeamHeight);
  plat::le::PutF32(b + P::LiftOff, r.EquipmentType.LiftOff);
  plat::le::PutF32(b + P::LoadDepth, r.EquipmentType.LoadDepth);
  plat::le::PutF32(b + P::LoadWidth, r.EquipmentType.LoadWidth);
  plat::le::PutI16(b + P::DoubleDeep, r.EquipmentType.DoubleDeep);

  plat::le::PutF32(b + P::BeamLength, r.LoadBeam.BeamLength);
  plat::le::PutF32(b + P::BeamDepth, r.LoadBeam.BeamDepth);
  plat::le::PutF32(b + P::BeamHeight, r.LoadBeam.BeamHeight);

  plat::le::PutF32(b + P::FrameDepth, r.EndFrame.FrameDepth);
  plat::le::PutF32(b + P::FrameWidth, r.EndFrame.FrameWidth);
  plat::le::PutF32(b + P::FrameHeight, r.EndFrame.FrameHeight);
  plat::le::PutF32(b + P::BeamIncrement, r.EndFrame.BeamIncrement);
  return out;
}

EquipmentRecord UnpackEquipmentRecord(std::span<const uint8_t> bytes) {
  // Short input raises an error before any byte is read.
  if (bytes.size() < P::Size) plat::Raise(plat::errInputPastEnd);
  const uint8_t* b = bytes.data();
  EquipmentRecord r;
  // The 30 raw bytes are converted from Windows-1252 with their trailing blanks kept, so callers
  // trim when they need to.
  r.Description = plat::AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(b), P::DescriptionWidth));
  r.RecordType = plat::le::GetI16(b + P::RecordType);
  r.EquipmentId = plat::le::GetI32(b + P::EquipmentId);
  r.Capacity = plat::le::GetF32(b + P::Capacity);
  // In any other record HighestIdentifier stays 0, so a pack then unpack of that record gives 0
  // there whatever the bytes held.
  if (r.RecordType == kTerminatorRecord) r.HighestIdentifier = plat::le::GetI32(b + P::HighestIdentifier);

  r.EquipmentType.AisleWidth = plat::le::GetF32(b + P::AisleWidth);
  r.EquipmentType.CrossAisleWidth = plat::le::GetF32(b + P::CrossAisleWidth);
  r.EquipmentType.FirstBeamHeight = plat::le::GetF32(b + P::FirstBeamHeight);
  r.EquipmentType.LiftOff = plat::le::GetF32(b + P::LiftOff);
  r.EquipmentType.LoadDepth = plat::le::GetF32(b + P::LoadDepth);
  r.EquipmentType.LoadWidth = plat::le::GetF32(b + P::LoadWidth);
  r.EquipmentType.DoubleDeep = plat::le::GetI16(b + P::DoubleDeep);

  r.LoadBeam.BeamLength = plat::le::GetF32(b + P::BeamLength);
  r.LoadBeam.BeamDepth = plat::le::GetF32(b + P::BeamDepth);
  r.LoadBeam.BeamHeight = plat::le::GetF32(b + P::BeamHeight);

  r.EndFrame.FrameDepth = plat::le::GetF32(b + P::FrameDepth);
  r.EndFrame.FrameWidth = plat::le::GetF32(b + P::FrameWidth);
  r.EndFrame.FrameHeight = plat::le::GetF32(b + P::FrameHeight);
  r.EndFrame.BeamIncrement = plat::le::GetF32(b + P::BeamIncrement);
  return r;
}

// Only the lengths of the group matching RecordType are returned. For example, a type 2 record
// yields its three beam values, and its equipment type and end frame groups are never looked at.
std::vector<float> OwnLengths(const EquipmentRecord& r) {
  switch (r.RecordType) {
    case kEquipmentTypeRecord: {
      const EquipmentTypeData& d = r.EquipmentType;
      return {d.AisleWidth, d.CrossAisleWidth, d.FirstBeamHeight, d.LiftOff, d.LoadDepth, d.LoadWidth};
    }
    case kLoadBeamRecord: return {r.LoadBeam.BeamLength, r.LoadBeam.BeamDepth, r.LoadBeam.BeamHeight};
    case kEndFrameRecord: {
      const EndFrameData& d = r.EndFrame;
      return {d.FrameDepth, d.FrameWidth, d.FrameHeight, d.BeamIncrement};
    }
    default: return {};
  }
}

bool NumbersFinite(const EquipmentRecord& record) {
  if (!std::isfinite(record.Capacity)) return false;
  for (const float length : OwnLengths(record))
    if (!std::isfinite(length)) return false;
  return true;
}

// Integer division drops a trailing part record. For example, 2100 bytes count as 2 records, and
// the last 44 bytes are never read.
size_t RecordCount(std::span<const uint8_t> file) { return file.size() / P::Size; }

EquipmentRecord RecordAt(std::span<const uint8_t> file, size_t index) {
  // With that 2100-byte file, index 2 raises errBadRecordNumber, because only indices 0 and 1
  // exist.
  if (index >= RecordCount(file)) plat::Raise(plat::errBadRecordNumber);
  // Record n starts at n × 1028 bytes, so index 1 covers bytes 1028 to 2055.
  return UnpackEquipmentRecord(file.subspan(index * P::Size, P::Size));
}

std::string EquipmentTableFilePath() {
  std::string folder = plat::GetSetting("Settings", "Equipment File Path");
  // An empty folder would name a file in the root folder or wherever the program was started.
  if (folder.empty()) folder = plat::ProgramFolder();
  return plat::JoinPath(folder, "CompTable.FIL");
}

}  // namespace bym
