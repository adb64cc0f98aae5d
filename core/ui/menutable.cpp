#include "core/ui/menutable.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

namespace bym {

QAction* MenuActions::Item(std::string_view name, int index) const {
  for (const Built& row : rows) {
    if (row.name == name && row.index == index) return row.action;
  }
  return nullptr;
}

QMenu* MenuActions::Menu(std::string_view name) const {
  for (const Built& row : rows) {
    if (row.menu && row.name == name) return row.menu;
  }
  return nullptr;
}

MenuActions BuildMenuShapes(QMenuBar& bar, QObject& context, std::span<const MenuRowShape> rows,
                            std::function<void(size_t, int)> run) {
  MenuActions built;
  QMenu* open[3] = {};  // the menu that takes the items of each level
  for (size_t k = 0; k < rows.size(); ++k) {
    const MenuRowShape& row = rows[k];
    const QString name = QString::fromUtf8(row.name);
    const QString caption = QString::fromUtf8(row.caption);
    const bool isMenu = k + 1 < rows.size() && rows[k + 1].level > row.level;
    QAction* action = nullptr;
    QMenu* menu = nullptr;
    if (isMenu) {
      menu = row.level == 0 ? bar.addMenu(caption) : open[row.level]->addMenu(caption);
      menu->setObjectName(name);
      open[row.level + 1] = menu;
      action = menu->menuAction();
      if (row.hasCommand) {
        // The items without a handler of their own, also those added later, run the menu's.
        QObject::connect(menu, &QMenu::triggered, &context, [run, k](QAction* item) {
          if (item->property("Index").isValid() && !item->property("HasCommand").toBool())
            run(k, item->property("Index").toInt());
        });
      }
    } else if (caption == "-") {
      action = open[row.level]->addSeparator();
    } else {
      action = open[row.level]->addAction(caption);
    }
    action->setObjectName(name);
    if (*row.shortcut) action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut)));
    if (row.index != kNoIndex) action->setProperty("Index", row.index);
    if (row.mark != Mark::None) {
      action->setCheckable(true);
      action->setChecked(row.mark == Mark::On);
    }
    if (!isMenu && row.hasCommand) {
      action->setProperty("HasCommand", true);
      QObject::connect(action, &QAction::triggered, &context, [run, action, k, index = row.index] {
        // A checkable item has inverted its mark when `triggered` comes; its handler sets the
        // mark itself, so the item's own inversion is taken back first.
        if (action->isCheckable()) action->setChecked(!action->isChecked());
        run(k, index);
      });
    }
    built.rows.push_back({row.name, row.index, action, menu});
  }
  return built;
}

}  // namespace bym
