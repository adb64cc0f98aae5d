#pragma once
// The tab control: a row of tabs over one page per tab. Each page is a container for the
// controls shown on its tab; the current tab is `Tab`, counted from 0.
//
//   plat::TabControl tabs(window, "SSTab1");
//   QWidget* page = tabs.AddTab("Equipment Options");  // controls go onto page
//   tabs.SetTab(0);
#include <QTabWidget>

#include <string>
#include <string_view>

namespace plat {

class TabControl : public QTabWidget {
  Q_OBJECT
public:
  explicit TabControl(QWidget* parent = nullptr, const QString& objectName = {});

  // Adds a tab with an empty page and returns the page.
  QWidget* AddTab(std::string_view caption);

  int Tabs() const { return count(); }
  // The current tab. Setting one outside 0..Tabs-1 raises run-time error 380.
  int Tab() const { return currentIndex(); }
  void SetTab(int tab);
  std::string TabCaption(int tab) const;
  void SetTabCaption(int tab, std::string_view caption);
  // The page of a tab, or none.
  QWidget* Page(int tab) const { return widget(tab); }

signals:
  // The current tab changed; the argument is the tab shown before.
  void Click(int previousTab);

private:
  int previous_ = -1;
};

}  // namespace plat
