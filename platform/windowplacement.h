#pragma once
// Windows are kept inside the screen's available area (the desktop less its panels). A place
// stored on a larger screen or at a smaller scale factor, or a window laid out larger than a
// small screen, would otherwise reach past the screen's edges with its title bar, its status
// bar or its OK button out of reach. Every window that restores a stored place or may be larger
// than a small screen is placed through here when it is shown.
#include <QMargins>
#include <QRect>

class QWidget;

namespace plat {

// Where a window whose frame (title bar and borders included) would cover `frame` goes inside
// `available`: as large as it is where it fits, else as wide or as high as `available`, and
// moved as little as it takes to lie wholly inside. Never smaller than `minimum` (the frame of
// a window that cannot be made smaller than that): such a window keeps its left and top edges
// (its title bar) inside and reaches past the right or bottom edge.
QRect PlaceInside(const QRect& frame, const QRect& available, const QSize& minimum = {});

// A scroll area around `content` (which it takes over), as large as the whole content: a
// window of a fixed size holding it keeps its designed size where the screen has room for it,
// and where it has not, KeepOnScreen makes the area (and so the window) smaller and the content
// scrolls within it.
QWidget* ScrollableWhenSmall(QWidget* content, QWidget* parent);

// Places the top-level `window` inside the available area of the screen it is mostly on (the
// primary screen when none), its frame included, now and each time the program shows it, and
// again whenever its place, size or frame changes while the window system is still placing it:
// a window not yet framed takes the frame of the program's other windows meanwhile, and the
// window manager's framing and placement may come after the program's. Once it lies inside in
// its own frame, or once the user minimises or maximises it or the program moves it, it is left
// where it is: the user's own moves (by its frame, with Alt and the mouse, with the keyboard, to
// another monitor) stay, and a restore from minimised is no new showing.
void KeepOnScreen(QWidget& window);

// As KeepOnScreen, and the window opens centred on its owner (the window of its parent widget;
// in the middle of the screen without one) at each showing, moved inside the screen where the
// owner is near an edge. For the windows that open centred on their owner.
void OpenCentredOnOwner(QWidget& window);

}  // namespace plat
