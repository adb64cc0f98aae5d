#pragma once
// The pictures of the toolbar buttons of the program's windows, by picture key: the desktop's own
// icons for New, Open and Save, small drawings for the others, so that no picture files need to
// ship and a picture that two windows show ("Print") looks the same in both.
//
// The main window's keys: "Print", "Project", "Rack-Aisle", "Rotate", "Reset", "ZoomIn",
// "ZoomOut", "Pallet", "UnusedSpace", "Ruler", "GridLines", "Title", "Notes", and the views
// (their first letter). The help page window's: "Cut", "Copy", "Paste", "Bold", "Italic",
// "Underline", "Align Left", "Center", "Align Right", "Indent".
#include <QIcon>
#include <QString>

class QStyle;

namespace bym {

// The picture of `key`, `size` pixels square: 24 on the main window's toolbar and as the windows'
// icon, 16 on the help page window's toolbar (the drawings are made on a grid of 24 and scaled).
QIcon ToolbarIcon(const QString& key, QStyle* style, int size = 24);

}  // namespace bym
