#include "records/equipmenttables.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/runtime/filereading.h"
#include "platform/runtime/filereplacement.h"
#include "platform/runtime/runtimeerror.h"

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

// The lowest identifier above 0 that `taken` does not hold, searched from `from` on (1 when no
// identifier below it can be free).
int32_t LowestFree(const std::set<int32_t>& taken, int32_t from = 1) {
  int32_t id = std::max(from, 1);
  for (auto it = taken.lower_bound(id); it != taken.end() && *it == id; ++it) ++id;
  return id;
}

}  // namespace

int32_t NewEquipmentId(int32_t highest, const std::set<int32_t>& taken) {
  if (highest < std::numeric_limits<int32_t>::max()) return std::max(highest, 0) + 1;
  return LowestFree(taken);
}

EquipmentTables LoadEquipmentTables(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {};
  const std::string bytes = plat::ReadWholeFile(path);
  const std::span<const uint8_t> file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (const size_t n = FirstRecordNotFinite(file); n > 0)
    plat::Raise(plat::errPathFileAccess, EquipmentTableDamageMessage(path, "record " + std::to_string(n) + " holds a number that is not finite"));
  return EquipmentTablesFrom(file);
}

std::string EquipmentTableDamageMessage(const std::string& path, const std::string& damage) {
  return "The equipment table file " + path + " is damaged: " + damage;
}

size_t FirstRecordNotFinite(std::span<const uint8_t> file) {
  for (size_t n = 0; n < RecordCount(file); ++n) {
    const EquipmentRecord record = RecordAt(file, n);
    if (record.RecordType < kEquipmentTypeRecord || record.RecordType > kEndFrameRecord) break;
    if (!NumbersFinite(record)) return n + 1;
  }
  return 0;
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
    if (record.RecordType < kEquipmentTypeRecord || record.RecordType > kEndFrameRecord) return {};
    if (!NumbersFinite(record)) return where + "holds a number that is not finite";
    for (const float length : OwnLengths(record))
      if (std::fabs(length) > kMaxEquipmentLength) return where + "holds a length out of range";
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
  std::set<int32_t> taken;
  for (const auto& table : tables.Tables)
    for (const EquipmentRecord& row : table) taken.insert(row.EquipmentId);
  // The next free identifier N, taken only when needed, so a table at the top of the range saves
  // as long as it needs no new one. Past the largest identifier there can be, the lowest one no
  // row carries is given instead: better than refusing every later save.
  std::optional<int64_t> next;
  auto nextFree = [&]() -> int64_t& {
    if (!next) next = static_cast<int64_t>(highest) + 1;
    return *next;
  };
  // Identifiers are only ever added to `taken`, so the lowest free one never moves down: each
  // search goes on from where the last one ended.
  int32_t lowestFree = 1;
  auto give = [&](int64_t wanted) {
    int32_t id = static_cast<int32_t>(wanted);
    if (wanted > std::numeric_limits<int32_t>::max()) id = lowestFree = LowestFree(taken, lowestFree);
    taken.insert(id);
    return id;
  };

  std::vector<EquipmentRecord> records;
  records.reserve(tables.Tables[0].size() + tables.Tables[1].size() + tables.Tables[2].size() + 1);
  for (size_t table = 0; table < tables.Tables.size(); ++table) {
    for (EquipmentRecord& row : tables.Tables[table]) {
      if (row.EquipmentId < 1) {
        row.EquipmentId = give(nextFree());
        ++nextFree();
      }
      EquipmentRecord record = RecordForRow(row, table);
      record.EquipmentId = row.EquipmentId;
      records.push_back(std::move(record));
    }
  }
  // A duplicate is repaired in the file only, on the later record; the rows keep theirs until
  // the tables are read again. New identifiers go out record by record for each identifier in
  // the order the identifiers first appear: the order of comparing each record with every later
  // one, which a new identifier, being new, never matches.
  std::unordered_map<int32_t, size_t> groupOf;  // identifier -> its group
  std::vector<std::vector<size_t>> laterRecords;  // per group, in order of first appearance
  for (size_t k = 0; k < records.size(); ++k) {
    const auto [it, first] = groupOf.try_emplace(records[k].EquipmentId, laterRecords.size());
    if (first) {
      laterRecords.emplace_back();
    } else {
      laterRecords[it->second].push_back(k);
    }
  }
  for (const std::vector<size_t>& group : laterRecords) {
    for (const size_t k : group) {
      ++nextFree();
      records[k].EquipmentId = give(nextFree());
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
