#pragma once
// A window's menus as data: one row per menu, item and separator, in the order they appear, each
// with the handler its click runs. Every window with menus builds them from such a table (the
// main window's, with its toolbar, is in mainwindow/menutable.h):
//
//   const MenuRow<MenuCommand<frmOptions>> kMenuRows[] = {
//       {0, "mnuFile", "&File"},
//       {1, "mnuFileSub", "&Save Changes", "", Mark::None, &frmOptions::mnuFileSub_Click, 0},
//       {1, "mnuFileSub", "-", "", Mark::None, {}, 1},
//   };
//   const MenuActions menus = BuildMenus(*menuBar(), *this, kMenuRows);
//   mnuFileSub[0] = menus.Item("mnuFileSub", 0);
//
// The table must outlive the window (a constant at namespace scope). A checkable item's mark is
// the handler's to change: the mark a click gives the item by itself is taken back before the
// handler runs.
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace bym {

// The check mark an item has when it is built: none (not checkable), off or on.
enum class Mark { None, Off, On };

inline constexpr int kNoIndex = -1;

// `Command` is what a click runs: the window's own kind of handler (MenuCommand below, or the
// main window's Command), with Empty() and Run(window, index).
template <typename Command>
struct MenuRow {
  // 0: a menu of the bar; 1: an item of the menu above it; 2: an item of the sub-menu above it.
  // A row followed by a deeper one is a menu.
  int level = 0;
  // The object name, the control's name; the items of a control array share one.
  const char* name = "";
  // The caption; "-" makes a separator.
  const char* caption = "";
  const char* shortcut = "";
  Mark mark = Mark::None;
  // On a menu row: runs for the menu's items that have no handler of their own, also for the
  // items added to it later.
  Command command = {};
  // The index within a control array, else kNoIndex.
  int index = kNoIndex;
};

// What a click runs on a window of type `Window`: a member taking nothing, or one taking the
// item's index (the items of a control array share one handler).
template <typename Window>
class MenuCommand {
public:
  using Plain = void (Window::*)();
  using Indexed = void (Window::*)(int);

  constexpr MenuCommand() = default;
  constexpr MenuCommand(Plain handler) : plain_(handler) {}
  constexpr MenuCommand(Indexed handler) : indexed_(handler) {}

  bool Empty() const { return !plain_ && !indexed_; }
  void Run(Window& window, int index) const {
    if (plain_) (window.*plain_)();
    else if (indexed_) (window.*indexed_)(index);
  }

private:
  Plain plain_ = nullptr;
  Indexed indexed_ = nullptr;
};

// The menus and items a table made, found by name and, in a control array, index.
class MenuActions {
public:
  QAction* Item(std::string_view name, int index = kNoIndex) const;
  QMenu* Menu(std::string_view name) const;

  struct Built {
    std::string_view name;
    int index;
    QAction* action;
    QMenu* menu;  // on a menu's row, else none
  };
  std::vector<Built> rows;
};

// A row as the builder sees it, without the type of its command.
struct MenuRowShape {
  int level;
  const char* name;
  const char* caption;
  const char* shortcut;
  Mark mark;
  int index;
  bool hasCommand;
};
// Adds the menus of `rows` to `bar`; a click runs `run(row number, index)`, with `context`
// owning the connections.
MenuActions BuildMenuShapes(QMenuBar& bar, QObject& context, std::span<const MenuRowShape> rows,
                            std::function<void(size_t, int)> run);

// Adds the menus of the table `rows` to `bar`, their clicks running the handlers of `window`.
template <typename Command, typename Window, size_t N>
MenuActions BuildMenus(QMenuBar& bar, Window& window, const MenuRow<Command> (&rows)[N]) {
  std::vector<MenuRowShape> shapes;
  shapes.reserve(N);
  for (const MenuRow<Command>& r : rows)
    shapes.push_back({r.level, r.name, r.caption, r.shortcut, r.mark, r.index, !r.command.Empty()});
  return BuildMenuShapes(bar, window, shapes, [&window, &rows](size_t row, int index) { rows[row].command.Run(window, index); });
}

}  // namespace bym
