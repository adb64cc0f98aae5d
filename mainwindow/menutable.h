#pragma once
// The main window's menus, its hidden Adjust pop-up and its toolbar, as data: one row per menu,
// item, separator and button, in the order they appear, each with the handler its click runs.
// The main window builds its menu bar and toolbar from these rows and nothing else.
//
// Wiring an item is one edit of its row in menutable.cpp, plus its handler on frmMain:
//
//   {1, "mnuViewStats", "View &Statistics", "", Mark::None, &frmMain::mnuViewStats_Click},
//
// A handler is a member of frmMain taking nothing, or taking the item's index (items of a
// control array, such as mnuZoomSub(0) to mnuZoomSub(4), share one handler), or a View option,
// which the item toggles. A checkable item's mark is the handler's to change: the mark a click
// gives the item by itself is taken back before the handler runs.
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "core/mainwindowapi.h"

class QAction;
class QMenuBar;
class QToolBar;

namespace bym {

class frmMain;

// What a click runs.
class Command {
public:
  using Plain = void (frmMain::*)();
  using Indexed = void (frmMain::*)(int);

  constexpr Command() = default;
  constexpr Command(Plain handler) : plain_(handler) {}
  constexpr Command(Indexed handler) : indexed_(handler) {}
  constexpr Command(ViewOption option) : option_(option), toggles_(true) {}

  bool Empty() const { return !plain_ && !indexed_ && !toggles_; }
  bool Toggles(ViewOption option) const { return toggles_ && option_ == option; }
  // Runs it on `window`; an indexed handler gets `index`.
  void Run(frmMain& window, int index) const;

private:
  Plain plain_ = nullptr;
  Indexed indexed_ = nullptr;
  ViewOption option_ = ViewOption::PalletOutlines;
  bool toggles_ = false;
};

// The check mark an item has when it is built: none (not checkable), off or on.
enum class Mark { None, Off, On };

inline constexpr int kNoIndex = -1;

struct MenuRow {
  // 0: a menu of the bar (the last one is the hidden Adjust pop-up); 1: an item of the menu
  // above it; 2: an item of the sub-menu above it. A row followed by a deeper one is a menu.
  int level = 0;
  // The object name, the control's name; the items of a control array share one.
  const char* name = "";
  // The caption; "-" makes a separator.
  const char* caption = "";
  const char* shortcut = "";
  Mark mark = Mark::None;
  // On a menu row: runs for the menu's items that have no handler of their own, also for the
  // items added to it later (the Adjust pop-up's).
  Command command = {};
  // The index within a control array, else kNoIndex.
  int index = kNoIndex;
};

struct ToolbarRow {
  // The button's key; nullptr makes a separator.
  const char* key = nullptr;
  const char* picture = nullptr;
  const char* tooltip = nullptr;
  Command command = {};
  // What an indexed handler gets.
  int argument = 0;
  // Does nothing without an active project window.
  bool needsProject = false;
};

// Adds the menus and the pop-up to `bar`, their clicks running the handlers of `window`.
void BuildMenuBar(QMenuBar& bar, frmMain& window);
// Adds the buttons to `toolbar`, their clicks going to window.tbToolBar_ButtonClick; `buttons`
// gets each by its key.
void BuildToolbarButtons(QToolBar& toolbar, frmMain& window, std::map<std::string, QAction*>& buttons);

// The rows, in order.
std::span<const MenuRow> MenuRows();
std::span<const ToolbarRow> ToolbarRows();

// The menu row of a View option's item.
const MenuRow& MenuRowOf(ViewOption option);

// The toolbar row of a key, or none.
const ToolbarRow* FindToolbarRow(std::string_view key);

}  // namespace bym
