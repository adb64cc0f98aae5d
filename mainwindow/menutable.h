#pragma once
// The main window's menus, its hidden Adjust pop-up and its toolbar, as data: one row per menu,
// item, separator and button, in the order they appear, each with the handler its click runs
// (the table form of every window's menus, core/ui/menutable.h). The main window builds its
// menu bar and toolbar from these rows and nothing else.
//
// Wiring an item is one edit of its row in menutable.cpp, plus its handler on frmMain:
//
//   {1, "mnuViewStats", "View &Statistics", "", Mark::None, &frmMain::mnuViewStats_Click},
//
// A handler is a member of frmMain taking nothing, or taking the item's index (items of a
// control array, such as mnuZoomSub(0) to mnuZoomSub(4), share one handler), or a View option,
// which the item toggles. The last menu of the table is the hidden Adjust pop-up.
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "core/mainwindowapi.h"
#include "core/ui/menutable.h"

class QAction;
class QMenuBar;
class QToolBar;

namespace bym {

class frmMain;

// What a click runs: a handler of frmMain, or the toggle of a View option.
class Command : public MenuCommand<frmMain> {
public:
  using MenuCommand::MenuCommand;
  constexpr Command() = default;
  constexpr Command(ViewOption option) : option_(option), toggles_(true) {}

  bool Empty() const { return MenuCommand::Empty() && !toggles_; }
  bool Toggles(ViewOption option) const { return toggles_ && option_ == option; }
  // Runs it on `window`; an indexed handler gets `index`.
  void Run(frmMain& window, int index) const;

private:
  ViewOption option_ = ViewOption::PalletOutlines;
  bool toggles_ = false;
};

using MainMenuRow = MenuRow<Command>;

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
std::span<const MainMenuRow> MenuRows();
std::span<const ToolbarRow> ToolbarRows();

// The menu row of a View option's item.
const MainMenuRow& MenuRowOf(ViewOption option);

// The toolbar row of a key, or none.
const ToolbarRow* FindToolbarRow(std::string_view key);

}  // namespace bym
