#include "platform/controls/optiongroup.h"

#include <QAbstractButton>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace plat {
namespace {

using Group = std::vector<QPointer<QAbstractButton>>;

// Only the chosen button takes the focus by Tab; the others take it by a click and by the arrow
// keys, which move the choice to them.
void FollowChoice(const Group& group) {
  const bool chosen =
      std::any_of(group.begin(), group.end(), [](const QPointer<QAbstractButton>& b) { return b && b->isChecked(); });
  for (const QPointer<QAbstractButton>& button : group) {
    if (!button) continue;
    button->setFocusPolicy(!chosen || button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

}  // namespace

void MakeOptionGroup(const std::vector<QAbstractButton*>& buttons) {
  auto group = std::make_shared<Group>(buttons.begin(), buttons.end());
  for (QAbstractButton* button : buttons) {
    QObject::connect(button, &QAbstractButton::toggled, button, [group] { FollowChoice(*group); });
  }
  FollowChoice(*group);
}

}  // namespace plat
