#pragma once
// One row of the equipment table file "CompTable.FIL": an equipment type, a load beam or an end
// frame, or the terminator that ends the table. 1028 bytes on disk, little-endian, text in
// Windows-1252 padded with blanks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bym {

// Values of RecordType.
enum EquipmentRecordType : int16_t {
  kTerminatorRecord = -1,
  kEquipmentTypeRecord = 1,
  kLoadBeamRecord = 2,
  kEndFrameRecord = 3,
};

struct EquipmentTypeData {
  float AisleWidth = 0;       // rack to rack, metres
  float CrossAisleWidth = 0;
  float FirstBeamHeight = 0;  // to the top of the beam; 0 puts the first loads on the floor
  float LiftOff = 0;
  float LoadDepth = 0;
  float LoadWidth = 0;
  int16_t DoubleDeep = 0;     // -1 double deep, 0 single deep

  bool operator==(const EquipmentTypeData&) const = default;
};

struct LoadBeamData {
  float BeamLength = 0;
  float BeamDepth = 0;
  float BeamHeight = 0;

  bool operator==(const LoadBeamData&) const = default;
};

struct EndFrameData {
  float FrameDepth = 0;  // the depth of a rack row
  float FrameWidth = 0;
  float FrameHeight = 0;
  float BeamIncrement = 0;

  bool operator==(const EndFrameData&) const = default;
};

// A blank record: numbers zero, texts blank.
struct EquipmentRecord {
  std::string Description;  // 30 characters on disk; as read, with its trailing blanks
  int16_t RecordType = 0;
  int32_t EquipmentId = 0;  // 1 or more, unique across the three tables; 0 in the terminator
  float Capacity = 0;       // as entered, no unit
  EquipmentTypeData EquipmentType;
  LoadBeamData LoadBeam;
  EndFrameData EndFrame;
  // Terminator only: PackedEquipment::HighestIdentifier.
  int32_t HighestIdentifier = 0;

  bool operator==(const EquipmentRecord&) const = default;
};

namespace PackedEquipment {
inline constexpr size_t Size = 1028;
inline constexpr size_t DescriptionWidth = 30;

inline constexpr size_t Description = 0;
inline constexpr size_t RecordType = 30;
inline constexpr size_t EquipmentId = 32;
inline constexpr size_t Capacity = 48;
inline constexpr size_t AisleWidth = 52;
inline constexpr size_t CrossAisleWidth = 56;
inline constexpr size_t FirstBeamHeight = 60;
inline constexpr size_t LiftOff = 64;
inline constexpr size_t LoadDepth = 68;
inline constexpr size_t LoadWidth = 72;
inline constexpr size_t DoubleDeep = 76;
inline constexpr size_t BeamLength = 100;
inline constexpr size_t BeamDepth = 104;
inline constexpr size_t BeamHeight = 108;
inline constexpr size_t FrameDepth = 148;
inline constexpr size_t FrameWidth = 152;
inline constexpr size_t FrameHeight = 156;
inline constexpr size_t BeamIncrement = 160;
// In the terminator only, in bytes the table's readers skip: the highest identifier the table
// file has ever given (int32), when a deleted row took it with it. Zero otherwise.
inline constexpr size_t HighestIdentifier = 36;
}  // namespace PackedEquipment

using PackedEquipmentRecord = std::array<uint8_t, PackedEquipment::Size>;

// Every field in its place; the reserved bytes 36 to 47 zero, the reserved texts blank.
PackedEquipmentRecord PackEquipmentRecord(const EquipmentRecord& record);
// The reverse; reserved bytes are not kept. `bytes` must hold at least PackedEquipment::Size.
EquipmentRecord UnpackEquipmentRecord(std::span<const uint8_t> bytes);

// The lengths of the record's own group (none for the terminator or an unknown type).
std::vector<float> OwnLengths(const EquipmentRecord& record);
// True when the capacity and every length of the record's own group are finite numbers: the
// layout and the parameters editor take them as they are. The other groups are blank in a record
// the program wrote and never read.
bool NumbersFinite(const EquipmentRecord& record);

// The records of a table file's contents, counted from 0 in file order. Only whole records
// count: a part record at the end of a file cut short is never read.
size_t RecordCount(std::span<const uint8_t> file);
EquipmentRecord RecordAt(std::span<const uint8_t> file, size_t index);

// "CompTable.FIL" in the folder of the setting "Equipment File Path" (section "Settings"), or in
// the program's folder when the setting is missing or empty. Read anew at every call.
std::string EquipmentTableFilePath();

}  // namespace bym
