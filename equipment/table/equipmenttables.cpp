#include "equipment/table/equipmenttables.h"

#include <filesystem>

#include "platform/checkedint.h"
#include "platform/filestore.h"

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

}  // namespace

EquipmentTables LoadEquipmentTables(const std::string& path) {
  EquipmentTables tables;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return tables;
  const std::string bytes = plat::ReadWholeFile(path);
  const std::span<const uint8_t> file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  for (size_t n = 0; n < RecordCount(file); ++n) {
    EquipmentRecord record = RecordAt(file, n);
    if (record.RecordType < kEquipmentTypeRecord || record.RecordType > kEndFrameRecord) break;
    tables.Tables[static_cast<size_t>(record.RecordType - 1)].push_back(std::move(record));
  }
  return tables;
}

std::vector<EquipmentRecord> EquipmentTableRecords(EquipmentTables& tables) {
  std::vector<EquipmentRecord> records;
  int32_t next = 1;
  for (size_t table = 0; table < tables.Tables.size(); ++table) {
    for (EquipmentRecord& row : tables.Tables[table]) {
      if (row.EquipmentId < 1) row.EquipmentId = next;
      EquipmentRecord record = RecordForRow(row, table);
      record.EquipmentId = row.EquipmentId;
      if (record.EquipmentId >= next) next = Next(record.EquipmentId);
      records.push_back(std::move(record));
    }
  }
  // Projects keep the identifier of their equipment type, so a duplicate is repaired in the file
  // only, on the later record; the rows keep theirs until the tables are read again.
  for (size_t i = 0; i + 1 < records.size(); ++i) {
    for (size_t k = i + 1; k < records.size(); ++k) {
      if (records[k].EquipmentId == records[i].EquipmentId) {
        next = Next(next);
        records[k].EquipmentId = next;
      }
    }
  }
  EquipmentRecord terminator;
  terminator.Description = std::string(PackedEquipment::DescriptionWidth, ' ');
  terminator.RecordType = kTerminatorRecord;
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
