// The modal windows that open centred on their owner: the print output set-up over the main
// window, the printer chooser over the report it prints, the equipment selector over the
// parameters editor. Each opens with its centre on its owner's centre, and inside the screen
// where the owner is near the screen's edge; the chooser is a fixed tool window with no
// minimise or maximise button.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

#include "equipment/frmequipselect.h"
#include "output/frmplottersetup.h"
#include "output/frmprinterselect_common.h"
#include "tests/equipment/tablefixture.h"
#include "tests/output/outputtesting.h"

namespace bym::test {
namespace {

class CentredWindows : public PrintWindowTest {
protected:
  void SetUp() override {
    PrintWindowTest::SetUp();
    WriteFile(UseTableFolder(), TableFile({TypeRecord("Reach", 1)}));
  }
};

struct Opened {
  QRect frame;
  Qt::WindowFlags flags;
  QSize least, most;
};

// Opens a window by `open` over `owner`, and tells where it is once its place has settled (the
// same for a few rounds of events in a row).
Opened OpenOver(const char* objectName, const std::function<void()>& open) {
  Opened seen;
  Dialogs().ExpectModal(
      [&](QWidget& window) {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window)) << objectName;
        QRect before;
        int same = 0;
        for (int round = 0; round < 200 && same < 5; ++round) {
          QApplication::processEvents();
          same = window.frameGeometry() == before ? same + 1 : 0;
          before = window.frameGeometry();
        }
        seen = {window.frameGeometry(), window.windowFlags(), window.minimumSize(), window.maximumSize()};
        return 0;
      },
      objectName);
  open();
  return seen;
}

TEST_F(CentredWindows, EachOpensCentredOnItsOwnerAndInsideTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    const char* name;
    std::function<void(QWidget* owner)> open;
  } windows[] = {
      {"frmPlotterSetup",
       [](QWidget* owner) {
         frmPlotterSetup setup(owner);
         setup.AreaWidth = 60;
         setup.AreaDepth = 30;
         setup.Show();
       }},
      {"frmPrinterSelect_Common",
       [](QWidget* owner) {
         frmPrinterSelect_Common chooser(owner);
         chooser.AllowPDF = true;
         chooser.Show();
       }},
      {"frmEquipSelect", [](QWidget* owner) { SelectEquipment(kEquipmentTypeRecord, 0, owner); }},
  };
  for (const auto& w : windows) {
    // An owner in the middle of the screen, and one whose centre is near its bottom-right corner.
    QWidget owner;
    owner.setWindowTitle("Owner");
    owner.setGeometry(area.left() + area.width() / 4, area.top() + area.height() / 4, area.width() / 2,
                      area.height() / 2);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    const Opened middle = OpenOver(w.name, [&] { w.open(&owner); });
    const QPoint centre = owner.frameGeometry().center();
    EXPECT_LE(std::abs(middle.frame.center().x() - centre.x()), 1) << w.name << " at " << middle.frame.x();
    EXPECT_LE(std::abs(middle.frame.center().y() - centre.y()), 1) << w.name << " at " << middle.frame.y();
    EXPECT_TRUE(area.contains(middle.frame)) << w.name;

    owner.move(area.right() - owner.frameGeometry().width() / 2 - 20,
               area.bottom() - owner.frameGeometry().height() / 2 - 20);
    QTest::qWait(0);
    const Opened corner = OpenOver(w.name, [&] { w.open(&owner); });
    EXPECT_EQ(corner.frame.right(), area.right()) << w.name;
    EXPECT_EQ(corner.frame.bottom(), area.bottom()) << w.name;
    EXPECT_TRUE(area.contains(corner.frame)) << w.name;

    if (std::string(w.name) == "frmPrinterSelect_Common") {
      EXPECT_EQ(middle.flags & Qt::WindowType_Mask, Qt::Tool) << "a tool window";
      EXPECT_FALSE(middle.flags & Qt::WindowMinimizeButtonHint);
      EXPECT_FALSE(middle.flags & Qt::WindowMaximizeButtonHint);
      EXPECT_TRUE(middle.flags & Qt::WindowCloseButtonHint);
      EXPECT_EQ(middle.least, middle.most) << "of a fixed size";
    }
  }
}

}  // namespace
}  // namespace bym::test
