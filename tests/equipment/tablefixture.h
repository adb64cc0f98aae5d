#pragma once
// What the equipment window tests share: table files made record by record, a main window with
// one active project (for its unit system), and the table folder of the test.
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/modulestate.h"
#include "records/equipmentrecord.h"
#include "platform/runtime/settings.h"
#include "tests/support/fakewindows.h"
#include "tests/support/testsupport.h"

namespace bym::test {

inline std::string Packed(const EquipmentRecord& r) {
  const PackedEquipmentRecord packed = PackEquipmentRecord(r);
  return std::string(reinterpret_cast<const char*>(packed.data()), packed.size());
}

inline EquipmentRecord TypeRecord(const std::string& name, int32_t id, float aisle = 3.6576f) {
  EquipmentRecord r;
  r.Description = name;
  r.RecordType = kEquipmentTypeRecord;
  r.EquipmentId = id;
  r.Capacity = 3000;
  r.EquipmentType = {aisle, 3.6576f, 0, 0.1524f, 1.2192f, 1.016f, 0};
  return r;
}

inline EquipmentRecord BeamRecord(const std::string& name, int32_t id) {
  EquipmentRecord r;
  r.Description = name;
  r.RecordType = kLoadBeamRecord;
  r.EquipmentId = id;
  r.Capacity = 6000;
  r.LoadBeam = {2.4384f, 0.0508f, 0.1016f};
  return r;
}

inline EquipmentRecord FrameRecord(const std::string& name, int32_t id) {
  EquipmentRecord r;
  r.Description = name;
  r.RecordType = kEndFrameRecord;
  r.EquipmentId = id;
  r.Capacity = 3000;
  r.EndFrame = {1.0668f, 0.0889f, 6.096f, 0.0762f};
  return r;
}

inline std::string Terminator(int32_t highest = 0) {
  EquipmentRecord r;
  r.RecordType = kTerminatorRecord;
  r.HighestIdentifier = highest;
  return Packed(r);
}

inline std::string TableFile(const std::vector<EquipmentRecord>& records, int32_t highest = 0) {
  std::string bytes;
  for (const auto& r : records) bytes += Packed(r);
  return bytes + Terminator(highest);
}

// A main window whose active child is a project window in slot 1, in the given unit system.
class MainWithProject : public FakeMainWindow {
public:
  explicit MainWithProject(bool metric) {
    project_.State().MDINumber = 1;
    project_.window = &projectWidget_;
    project_.caption = "Project";
    window = &widget_;
    active = &project_;
    CheckOnly({});
    ProjectRecords.resize(2);
    ProjectRecords[1].InUse = -1;
    ProjectRecords[1].Metric = metric ? -1 : 0;
    MainWindow = this;
  }
  ~MainWithProject() override { MainWindow = nullptr; }

private:
  FakeProjectWindow project_;
  QWidget projectWidget_;
  QWidget widget_;
};

// A table folder of the test's own, named by "Equipment File Path"; the path of its table file.
inline std::string UseTableFolder(const std::string& name = "tables") {
  const std::string folder = MakeTempFolder(name);
  plat::SaveSetting("Settings", "Equipment File Path", folder);
  return folder + "/CompTable.FIL";
}

}  // namespace bym::test
