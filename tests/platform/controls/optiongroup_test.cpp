// The option group: Tab stops at it once, on the chosen option, whichever way the choice was
// made; the arrow keys move the choice; Space on the chosen option keeps it.
#include "platform/controls/optiongroup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <array>

namespace plat {
namespace {

// A box, three options in a group of their own, a second group of two, and a box after them.
struct Window {
  Window() {
    auto* layout = new QVBoxLayout(&widget);
    layout->addWidget(before);
    auto* first = new QWidget(&widget);
    auto* firstLayout = new QVBoxLayout(first);
    for (size_t i = 0; i < options.size(); ++i) {
      options[i] = new QRadioButton(QString("option %1").arg(i), first);
      firstLayout->addWidget(options[i]);
    }
    layout->addWidget(first);
    auto* second = new QWidget(&widget);
    auto* secondLayout = new QVBoxLayout(second);
    for (size_t i = 0; i < others.size(); ++i) {
      others[i] = new QRadioButton(QString("other %1").arg(i), second);
      secondLayout->addWidget(others[i]);
    }
    layout->addWidget(second);
    // Made last, so that it comes last in the tab order.
    after = new QLineEdit(&widget);
    layout->addWidget(after);
  }
  void Show() {
    widget.show();
    widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget, 5000));
  }
  static QWidget* Key(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
    return QApplication::focusWidget();
  }

  QWidget widget;
  QLineEdit* before = new QLineEdit(&widget);
  std::array<QRadioButton*, 3> options{};
  std::array<QRadioButton*, 2> others{};
  QLineEdit* after = nullptr;
};

TEST(OptionGroup, TabLandsOnTheChosenOption) {
  Window w;
  MakeOptionGroup({w.options[0], w.options[1], w.options[2]});
  MakeOptionGroup({w.others[0], w.others[1]});
  w.options[1]->setChecked(true);  // chosen by code, after the group was made
  w.others[1]->setChecked(true);
  w.Show();
  w.before->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Window::Key(Qt::Key_Tab), w.options[1]);
  EXPECT_EQ(Window::Key(Qt::Key_Space), w.options[1]);
  EXPECT_TRUE(w.options[1]->isChecked());
  EXPECT_EQ(Window::Key(Qt::Key_Tab), w.others[1]);
  EXPECT_EQ(Window::Key(Qt::Key_Tab), w.after);
  EXPECT_EQ(Window::Key(Qt::Key_Backtab), w.others[1]);
  EXPECT_EQ(Window::Key(Qt::Key_Backtab), w.options[1]);
  EXPECT_EQ(Window::Key(Qt::Key_Backtab), w.before);

  // The arrows move the choice, and Tab follows it.
  w.options[1]->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Window::Key(Qt::Key_Down), w.options[2]);
  EXPECT_TRUE(w.options[2]->isChecked());
  EXPECT_EQ(Window::Key(Qt::Key_Up), w.options[1]);
  EXPECT_EQ(Window::Key(Qt::Key_Up), w.options[0]);
  EXPECT_TRUE(w.options[0]->isChecked());
  EXPECT_FALSE(w.options[1]->isChecked());
  EXPECT_EQ(Window::Key(Qt::Key_Backtab), w.before);
  EXPECT_EQ(Window::Key(Qt::Key_Tab), w.options[0]);
  // A click on the option's circle chooses too.
  QTest::mouseClick(w.options[2], Qt::LeftButton, {}, QPoint(6, w.options[2]->height() / 2));
  EXPECT_TRUE(w.options[2]->isChecked());
  w.before->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Window::Key(Qt::Key_Tab), w.options[2]);
}

// With nothing chosen, Tab lands on the first option of the group, and stops there once.
TEST(OptionGroup, WithNothingChosenTabLandsOnTheFirst) {
  Window w;
  MakeOptionGroup({w.options[0], w.options[1], w.options[2]});
  MakeOptionGroup({w.others[0], w.others[1]});
  w.Show();
  w.before->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Window::Key(Qt::Key_Tab), w.options[0]);
  EXPECT_FALSE(w.options[0]->isChecked());
  EXPECT_EQ(Window::Key(Qt::Key_Tab), w.others[0]);
  EXPECT_EQ(Window::Key(Qt::Key_Tab), w.after);
}

}  // namespace
}  // namespace plat
