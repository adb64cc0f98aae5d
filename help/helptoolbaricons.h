#pragma once
// The pictures of the help page window's toolbar buttons, by the buttons' keys ("Open", "Save",
// "Print", "Cut", "Copy", "Paste", "Bold", "Italic", "Underline", "Align Left", "Center",
// "Align Right", "Indent"); drawn here so they look the same on every desktop.
#include <QIcon>
#include <QString>

class QStyle;

namespace bym {

QIcon HelpToolbarIcon(const QString& key, QStyle* style);

}  // namespace bym
