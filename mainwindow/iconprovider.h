#pragma once
// The pictures of the main window's toolbar buttons and of its windows, by picture key: the
// desktop's own icons for New, Open and Save, small drawings for the others, so no picture files
// need to ship.
#include <QIcon>
#include <QString>

class QStyle;

namespace bym {

class IconProvider {
public:
  explicit IconProvider(QStyle* style) : style_(style) {}
  QIcon Icon(const QString& pictureKey) const;

private:
  QStyle* style_;
};

}  // namespace bym
