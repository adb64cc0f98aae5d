// Shows the equipment selector as the parameters editor shows it, over a table file of two rows
// of each kind written into the user's equipment folder, until it is ended: for screen tests of
// the selector, which the main window reaches only through a button of the parameters editor.
// Its owner is a window titled "Selector Owner" in the editor's place, on the screen before the
// selector opens.
// Usage: bym-show-selector TYPE   (1 equipment types, 2 load beams, 3 end frames)
#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <string>

#include "core/modulestate.h"
#include "equipment/frmequipselect.h"
#include "platform/runtime/toolusage.h"
#include "records/equipmenttables.h"
#include "tests/screens/whenshown.h"
#include "tests/support/fakewindows.h"

int main(int argc, char** argv) {
  constexpr const char* kUsage = "usage: bym-show-selector TYPE";
  if (const std::optional<int> status = plat::UsageAsked(argc, argv, kUsage)) return *status;
  if (argc != 2 || std::string(argv[1]).size() != 1 || argv[1][0] < '1' || argv[1][0] > '3') {
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
  }
  QApplication app(argc, argv);
  bym::test::FakeMainWindow main;
  bym::MainWindow = &main;
  bym::ActiveMetric = false;
  bym::EquipmentTables tables;
  for (int k = 1; k <= 2; ++k) {
    bym::EquipmentRecord type;
    type.RecordType = bym::kEquipmentTypeRecord;
    type.Description = "Reach truck " + std::to_string(k);
    type.Capacity = 3000;
    type.EquipmentType = {3.6576f, 3.6576f, 0, 0.1524f, 1.2192f, 1.016f, 0};
    tables.Tables[0].push_back(type);
    bym::EquipmentRecord beam;
    beam.RecordType = bym::kLoadBeamRecord;
    beam.Description = "Beam " + std::to_string(k * 8) + "ft";
    beam.Capacity = 6000;
    beam.LoadBeam = {2.4384f * k, 0.0508f, 0.1016f};
    tables.Tables[1].push_back(beam);
    bym::EquipmentRecord frame;
    frame.RecordType = bym::kEndFrameRecord;
    frame.Description = "Frame 42in x " + std::to_string(k * 20) + "ft";
    frame.Capacity = 30000;
    frame.EndFrame = {1.0668f, 0.0889f, 6.096f * k, 0.0762f};
    tables.Tables[2].push_back(frame);
  }
  bym::SaveEquipmentTables(tables);
  QWidget owner;
  owner.setWindowTitle("Selector Owner");
  owner.setGeometry(120, 90, 900, 650);
  owner.show();
  const int type = argv[1][0] - '0';
  bym::test::WhenShown(owner, [&] {
    bym::SelectEquipment(type, 0, &owner);
    QApplication::quit();
  });
  QApplication::exec();
  bym::MainWindow = nullptr;
  return 0;
}
