/*
 * Wraps QTabWidget so that tabs are added by caption and addressed by index, raising
 * errInvalidProperty for any index outside 0..count-1. previous_ remembers the tab that was
 * current, so each change of tab emits Click with the tab shown before.
 */
#include "platform/controls/tabcontrol.h"

#include "platform/runtime/runtimeerror.h"

namespace plat {

TabControl::TabControl(QWidget* parent, const QString& objectName) : QTabWidget(parent) {
  if (!objectName.isEmpty()) setObjectName(objectName);
  connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    // The old value is taken first because previous_ must follow every change, even one that sends
    // no Click; while it is -1 (no tab yet), nothing is emitted.
    const int before = previous_;
    previous_ = index;
    if (before >= 0 && before != index) emit Click(before);
  });
}

QWidget* TabControl::AddTab(std::string_view caption) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("Tab%1").arg(count()));
  addTab(page, QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
  if (previous_ < 0) previous_ = currentIndex();
  return page;
}

void TabControl::SetTab(int tab) {
  if (tab < 0 || tab >= count()) Raise(errInvalidProperty);
  setCurrentIndex(tab);
}

std::string TabControl::TabCaption(int tab) const {
  if (tab < 0 || tab >= count()) Raise(errInvalidProperty);
  return tabText(tab).toStdString();
}

void TabControl::SetTabCaption(int tab, std::string_view caption) {
  if (tab < 0 || tab >= count()) Raise(errInvalidProperty);
  setTabText(tab, QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

}  // namespace plat
