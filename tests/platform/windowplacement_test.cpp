// Windows kept inside the screen's available area: the placement worked by hand for a stored
// place larger than the screen, one past an edge, and a window that cannot be made small
// enough; and windows on the offscreen screen, placed when shown and when their place is set.
#include "platform/windowplacement.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

struct PlaceCase {
  const char* name;
  QRect frame;
  QRect available;
  QSize minimum;
  QRect placed;
};

TEST(WindowPlacement, PlacedInsideTheAvailableArea) {
  // A 1920 x 1200 screen at the scale factors 1, 1.5 and 2 is 1920 x 1200, 1280 x 800 and
  // 960 x 600 of the program's pixels; a panel of 30 pixels along the bottom at scale 1.
  const QRect scale2(0, 0, 960, 600);
  const QRect scale15(0, 0, 1280, 800);
  const QRect withPanel(0, 0, 1920, 1170);
  const PlaceCase cases[] = {
      {"fits: stays as it is", {100, 50, 800, 500}, scale2, {}, {100, 50, 800, 500}},
      {"a place stored at scale 1, larger than the screen at 2", {67, 40, 1000, 800}, scale2, {}, {0, 0, 960, 600}},
      {"too tall only: as high as the screen, its left kept", {67, 40, 900, 800}, scale2, {}, {60, 0, 900, 600}},
      {"past the right edge: moved back in", {700, 10, 400, 300}, scale2, {}, {560, 10, 400, 300}},
      {"past the bottom at 1.5: its status bar back on screen", {20, 200, 1200, 700}, scale15, {}, {20, 100, 1200, 700}},
      {"left of and above the screen", {-300, -20, 500, 400}, scale2, {}, {0, 0, 500, 400}},
      {"behind a panel", {0, 500, 1900, 700}, withPanel, {}, {0, 470, 1900, 700}},
      {"on a second screen to the right", {3000, 100, 800, 600}, {1920, 0, 1920, 1200}, {}, {3000, 100, 800, 600}},
      {"past the second screen's right edge", {3500, 100, 800, 600}, {1920, 0, 1920, 1200}, {}, {3040, 100, 800, 600}},
      {"cannot be smaller than its least size: its title bar kept on screen", {100, 100, 700, 700}, scale2, {650, 640},
       {100, 0, 700, 640}},
      {"too wide even at its least size: its left edge kept on screen", {-50, 0, 1200, 500}, scale2, {1000, 400},
       {0, 0, 1000, 500}},
  };
  for (const PlaceCase& c : cases) EXPECT_EQ(PlaceInside(c.frame, c.available, c.minimum), c.placed) << c.name;
}

// The offscreen screen, whose windows have a frame of a few pixels all round.
QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

TEST(WindowPlacement, AWindowLargerThanTheScreenIsMadeSmallerWhenShownAndWhenPlaced) {
  const QRect area = Available();
  QWidget window;
  window.setGeometry(area.left() + 40, area.top() + 30, area.width() * 2, area.height() + 200);
  KeepOnScreen(window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.frameGeometry(), area);
  const QMargins frame(window.geometry().left() - area.left(), window.geometry().top() - area.top(),
                       area.right() - window.geometry().right(), area.bottom() - window.geometry().bottom());
  // Placed again while shown (a stored place read later): back from the right edge, its top kept.
  window.setGeometry(area.right() - 100, area.top() + 10 + frame.top(), 300, 200);
  KeepOnScreen(window);
  EXPECT_EQ(window.frameGeometry(), QRect(area.right() + 1 - 300 - frame.left() - frame.right(), area.top() + 10,
                                          300 + frame.left() + frame.right(), 200 + frame.top() + frame.bottom()));
  // And at every showing: off the left and bottom edges, back inside.
  window.hide();
  window.move(area.left() - 500, area.bottom() - 50);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.frameGeometry().left(), area.left());
  EXPECT_EQ(window.frameGeometry().bottom(), area.bottom());
  EXPECT_EQ(window.size(), QSize(300, 200));
  // A window the user moves later stays where the user puts it, partly off the screen.
  window.move(area.left() - 120, area.top());
  QApplication::processEvents();
  EXPECT_LT(window.frameGeometry().left(), area.left() - 100);
}

// The window system moving or sizing a window after the program showed it: placed again while
// the window system is still placing it (the window manager placing it late on a busy machine),
// wherever the mouse pointer is; left where it goes once the window lies inside the screen in its
// own frame (the user's own moves: by its frame, with Alt and the mouse, with the keyboard, to
// another monitor), until the program shows it again. The offscreen window system tells of a
// move as the desktop's does.
TEST(WindowPlacement, TheWindowSystemsMovesArePlacedOnlyWhileItPlacesTheWindow) {
  enum class Pointer { Away, OnTitleBar, OnLowerBorder };
  const QRect area = Available();
  const QSize size(300, 200);
  const struct {
    const char* what;
    bool whilePlacing;  // told before the window lay inside the screen in its own frame
    QPoint moveBy;      // the window's client area moved by this much
    int growBy;         // and made this much higher
    Pointer pointer;
  } cases[] = {
      {"moved above the screen by the window manager as it places it", true, {0, -150}, 0, Pointer::Away},
      {"moved past the left edge by the window manager, the pointer on the title bar", true, {-150, 0}, 0,
       Pointer::OnTitleBar},
      {"made higher than the screen by the window manager", true, {0, 0}, 900, Pointer::OnLowerBorder},
      {"moved above the screen by its title bar", false, {0, -150}, 0, Pointer::OnTitleBar},
      {"moved past the left edge with Alt and the mouse, the pointer inside", false, {-150, 0}, 0, Pointer::Away},
      {"made higher than the screen by its lower border", false, {0, 0}, 900, Pointer::OnLowerBorder},
  };
  for (const auto& c : cases) {
    QWidget window;
    window.setGeometry(area.left() + 100, area.top() + 100, size.width(), size.height());
    KeepOnScreen(window);
    window.show();
    // The window system's move, as it tells of it (the offscreen one puts the client area a
    // frame's width from where it was asked), and what the keeper makes of it once the events of
    // the moment are handled.
    auto moveAndLook = [&](const QRect& to, const QMargins& frame) {
      const QRect movedFrame = to.marginsAdded(frame);
      QCursor::setPos(c.pointer == Pointer::OnTitleBar      ? QPoint(movedFrame.center().x(), movedFrame.top() + 1)
                      : c.pointer == Pointer::OnLowerBorder ? QPoint(movedFrame.center().x(), movedFrame.bottom())
                                                            : movedFrame.center());
      const QRect before = window.geometry();
      window.windowHandle()->setGeometry(to);
      EXPECT_TRUE(QTest::qWaitFor([&] { return window.geometry() != before; }, 5000)) << c.what;
      for (int round = 0; round < 5; ++round) QApplication::processEvents();
    };
    if (c.whilePlacing) {
      // Told before the keeper had looked at the window on the screen.
      moveAndLook(window.geometry().translated(c.moveBy).adjusted(0, 0, 0, c.growBy), {});
      const QMargins frame = window.windowHandle()->frameMargins();
      EXPECT_TRUE(area.contains(window.frameGeometry())) << c.what;
      EXPECT_EQ(window.size(), c.growBy ? QSize(size.width(), area.height() - frame.top() - frame.bottom()) : size)
          << c.what;
      continue;
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << c.what;
    for (int round = 0; round < 5; ++round) QApplication::processEvents();
    const QMargins frame = window.windowHandle()->frameMargins();
    ASSERT_FALSE(frame.isNull()) << c.what;
    moveAndLook(window.geometry().translated(c.moveBy).adjusted(0, 0, 0, c.growBy), frame);
    EXPECT_FALSE(area.contains(window.frameGeometry())) << c.what << ": left where the user put it";
    EXPECT_EQ(window.height(), size.height() + c.growBy) << c.what;
    // Moved again, and activated: still the user's.
    moveAndLook(window.geometry().translated(-150, 0), frame);
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << c.what;
    QApplication::processEvents();
    EXPECT_LT(window.frameGeometry().left(), area.left()) << c.what << ": after the user's next move";
    // Shown again by the program: placed again.
    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << c.what;
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(window.frameGeometry()); }, 5000))
        << c.what << ": shown anew";
  }
}

// A modal window is kept on screen by the one way modal windows are shown.
TEST(WindowPlacement, ModalWindowsAreKeptOnScreen) {
  const QRect area = Available();
  QDialog dialog;
  dialog.setObjectName("dlgLarge");
  dialog.setGeometry(area.left() + 10, area.top() + 10, area.width() + 300, area.height() + 300);
  QRect shown;
  bym::test::Dialogs().ExpectModal(
      [&](QWidget& window) {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        shown = window.frameGeometry();
        return 0;
      },
      "dlgLarge");
  ShowModal(dialog);
  EXPECT_EQ(shown, area);
}

}  // namespace
}  // namespace plat
