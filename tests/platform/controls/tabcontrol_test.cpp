// The tab control: pages per tab, the current tab and the Click event with the tab before.
#include "platform/controls/tabcontrol.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "platform/runtime/runtimeerror.h"

namespace plat {
namespace {

TEST(TabControl, PagesCaptionsAndTheCurrentTab) {
  TabControl tabs(nullptr, "SSTab1");
  QWidget* first = tabs.AddTab("Equipment Options");
  QWidget* last = tabs.AddTab("User Information");
  EXPECT_EQ(tabs.objectName(), "SSTab1");
  EXPECT_EQ(tabs.Tabs(), 2);
  EXPECT_EQ(tabs.Page(0), first);
  EXPECT_EQ(tabs.Page(1), last);
  EXPECT_EQ(tabs.TabCaption(1), "User Information");
  EXPECT_EQ(tabs.Tab(), 0);

  QSignalSpy clicks(&tabs, &TabControl::Click);
  tabs.SetTab(1);
  tabs.SetTab(1);
  tabs.SetTab(0);
  ASSERT_EQ(clicks.count(), 2);
  EXPECT_EQ(clicks[0][0].toInt(), 0);  // the tab shown before
  EXPECT_EQ(clicks[1][0].toInt(), 1);
  try {
    tabs.SetTab(2);
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), errInvalidProperty);
  }
  EXPECT_EQ(tabs.Tab(), 0);
}

}  // namespace
}  // namespace plat
