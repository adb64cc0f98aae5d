#include "equipment/table/equipmenttables.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "platform/runtime/checkedint.h"
#include "platform/runtime/filestore.h"

namespace bym {

namespace {

constexpr int16_t kTableTypes[3] = {kEquipmentTypeRecord, kLoadBeamRecord, kEndFrameRecord};

// A blank record carrying only what the row of table `table` stands for.
EquipmentRecord RecordForRow(const EquipmentRecord& row, size_t table) {
  EquipmentRecord record;
  record.Description = row.Description;
  record.Capacity = row.Capacity;
  record.RecordType = kTableTypes[table];
  switch (record.RecordType) {
    case kEquipmentTypeRecord:
      record.EquipmentType = row.EquipmentType;
      break;
    case kLoadBeamRecord:
      record.LoadBeam = row.LoadBeam;
      break;
    default:
      record.EndFrame = row.EndFrame;
      break;
  }
  return record;
}

int32_t Next(int32_t id) { return (plat::Int32(id) + plat::Int32(1)).value(); }

// The lengths of a record's own group.
std::vector<float> RecordLengths(const EquipmentRecord& r) {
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

}  // namespace

EquipmentTables LoadEquipmentTables(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {};
  const std::string bytes = plat::ReadWholeFile(path);
  return EquipmentTablesFrom(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

EquipmentTables EquipmentTablesFrom(std::span<const uint8_t> file) {
  EquipmentTables tables;
  for (size_t n = 0; n < RecordCount(file); ++n) {
    EquipmentRecord record = RecordAt(file, n);
    if (record.RecordType < kEquipmentTypeRecord || record.RecordType > kEndFrameRecord) {
      if (record.RecordType == kTerminatorRecord)
        tables.HighestIdentifier = std::max(tables.HighestIdentifier, record.HighestIdentifier);
      break;
    }
    tables.HighestIdentifier = std::max(tables.HighestIdentifier, record.EquipmentId);
    tables.Tables[static_cast<size_t>(record.RecordType - 1)].push_back(std::move(record));
  }
  return tables;
}

std::string EquipmentTableDamage(std::span<const uint8_t> file) {
  if (file.empty()) return {};
  if (file.size() % PackedEquipment::Size != 0) return "it ends in the middle of a record";
  const size_t count = RecordCount(file);
  if (count > kMaxEquipmentRecords + 1) return "it holds more than " + std::to_string(kMaxEquipmentRecords) + " records";
  for (size_t n = 0; n < count; ++n) {
    const EquipmentRecord record = RecordAt(file, n);
    const std::string where = "record " + std::to_string(n + 1) + " ";
    if (record.RecordType < kEquipmentTypeRecord || record.RecordType > kEndFrameRecord) {
      if (record.RecordType == kTerminatorRecord && record.HighestIdentifier > kMaxEquipmentId)
        return where + "holds an identifier out of range";
      return {};
    }
    if (record.EquipmentId > kMaxEquipmentId) return where + "holds an identifier out of range";
    if (!std::isfinite(record.Capacity)) return where + "holds a number that is not finite";
    for (const float length : RecordLengths(record)) {
      if (!std::isfinite(length)) return where + "holds a number that is not finite";
      if (std::fabs(length) > kMaxEquipmentLength) return where + "holds a length out of range";
    }
  }
  return "it ends without the record that closes the table";
}

std::vector<EquipmentRecord> EquipmentTableRecords(EquipmentTables& tables) {
  // New identifiers go above every identifier the file has given, the rows' own and those of
  // rows deleted since (HighestIdentifier): a project keeps the identifier of its equipment
  // type, and must never find another row under it.
  int32_t highest = std::max(tables.HighestIdentifier, 0);
  for (const auto& table : tables.Tables)
    for (const EquipmentRecord& row : table) highest = std::max(highest, row.EquipmentId);
  // The next free identifier, taken only when needed, so a table at the top of the range saves
  // as long as it needs no new one.
  std::optional<int32_t> next;
  auto nextFree = [&]() -> int32_t& {
    if (!next) next = Next(highest);
    return *next;
  };

  std::vector<EquipmentRecord> records;
  for (size_t table = 0; table < tables.Tables.size(); ++table) {
    for (EquipmentRecord& row : tables.Tables[table]) {
      if (row.EquipmentId < 1) {
        row.EquipmentId = nextFree();
        nextFree() = Next(row.EquipmentId);
      }
      EquipmentRecord record = RecordForRow(row, table);
      record.EquipmentId = row.EquipmentId;
      records.push_back(std::move(record));
    }
  }
  // A duplicate is repaired in the file only, on the later record; the rows keep theirs until
  // the tables are read again.
  for (size_t i = 0; i + 1 < records.size(); ++i) {
    for (size_t k = i + 1; k < records.size(); ++k) {
      if (records[k].EquipmentId == records[i].EquipmentId) {
        nextFree() = Next(nextFree());
        records[k].EquipmentId = nextFree();
      }
    }
  }
  int32_t highestWritten = 0;
  for (const EquipmentRecord& record : records) {
    highestWritten = std::max(highestWritten, record.EquipmentId);
    highest = std::max(highest, record.EquipmentId);
  }
  tables.HighestIdentifier = highest;

  EquipmentRecord terminator;
  terminator.Description = std::string(PackedEquipment::DescriptionWidth, ' ');
  terminator.RecordType = kTerminatorRecord;
  // Only a file whose highest identifier went with a deleted row differs from one without it.
  if (highest > highestWritten) terminator.HighestIdentifier = highest;
  records.push_back(terminator);
  return records;
}

void SaveEquipmentTables(EquipmentTables& tables, const std::string& path) {
  EquipmentTables numbered = tables;
  const std::vector<EquipmentRecord> records = EquipmentTableRecords(numbered);
  std::string bytes;
  bytes.reserve(records.size() * PackedEquipment::Size);
  for (const EquipmentRecord& record : records) {
    const PackedEquipmentRecord packed = PackEquipmentRecord(record);
    bytes.append(reinterpret_cast<const char*>(packed.data()), packed.size());
  }
  plat::ReplaceFile(path, bytes);
  tables = std::move(numbered);
}

}  // namespace bym
