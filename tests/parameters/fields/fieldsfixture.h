#pragma once
// What the tests of the editor's fields share: a new project's record, its boxes as the editor
// shows them, and a fresh unit system for every test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modulestate.h"
#include "records/equipmentrecord.h"
#include "parameters/fields/loadscreen.h"
#include "parameters/fields/parameterform.h"
#include "platform/runtime/settings.h"
#include "records/builtindefaults.h"
#include "tests/support/testsupport.h"

namespace bym::test {

// A new project's record with the built-in defaults, named "Hall A".
inline ProjectRecord DefaultRecord() {
  ProjectRecord record;
  ApplyBuiltInDefaultFields(record);
  ApplyBuiltInDefaultParams(record);
  record.ProjectName = "Hall A";
  record.UserName = "Kim";
  record.DimensionFontSize = 8;
  record.TitleFontSize = 8;
  return record;
}

// The form the editor shows for `record` in the unit system given.
inline ParameterForm FormOf(ProjectRecord record, bool metric) {
  ActiveMetric = metric;
  ParameterForm form;
  LoadScreen(record, form);
  return form;
}

// An equipment table file of the given records in a table folder of the test's own.
inline void WriteTable(const std::vector<EquipmentRecord>& records) {
  const std::string folder = MakeTempFolder("tables");
  plat::SaveSetting("Settings", "Equipment File Path", folder);
  std::string bytes;
  EquipmentRecord terminator;
  terminator.RecordType = kTerminatorRecord;
  std::vector<EquipmentRecord> all = records;
  all.push_back(terminator);
  for (const EquipmentRecord& r : all) {
    const PackedEquipmentRecord packed = PackEquipmentRecord(r);
    bytes.append(reinterpret_cast<const char*>(packed.data()), packed.size());
  }
  WriteFile(folder + "/CompTable.FIL", bytes);
}

class FieldsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ActiveMetric = true;
    WriteTable({});
  }
  void TearDown() override { ActiveMetric = false; }
};

}  // namespace bym::test
