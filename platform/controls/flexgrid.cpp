/*
 * A Qt scroll-area view of the grid data in FlexGridData: it paints the cells, scrolls through
 * them and turns mouse and key input into moves of the current cell and selection. Scrolling is
 * kept as topRow_ and leftCol_, the first non-fixed row and column shown. The scroll bars count
 * rows and columns, not pixels: UpdateScrollBars clamps the two indexes and writes them into the
 * bars, and scrollContentsBy reads a user's move back. Sizes are stored in twips and converted to
 * pixels one row or column at a time, so every position is a sum of per-row pixel heights. Data
 * changes come back through the ContentChanged, LayoutChanged and CurrentCellChanged hooks, which
 * repaint and emit the grid's signals.
 */
#include "platform/controls/flexgrid.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QString>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

#include "platform/drawing/colors.h"
#include "platform/drawing/screen.h"
#include "platform/keycodes.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {

namespace {

constexpr int kTextMargin = 3;  // pixels between a cell's edge and its text
constexpr int32_t kApplicationWorkspace = static_cast<int32_t>(0x8000000C);
constexpr int32_t kHighlight = static_cast<int32_t>(0x8000000D);
constexpr int32_t kHighlightText = static_cast<int32_t>(0x8000000E);
constexpr int32_t kButtonShadow = static_cast<int32_t>(0x80000010);
constexpr int32_t kButtonText = static_cast<int32_t>(0x80000012);
constexpr uint32_t kGridLine = 0xC0C0C0;

// ResolveColor gives a BGR value, which is split into its channels for QColor.
QColor ToQColor(int32_t color) {
  const uint32_t bgr = ResolveColor(color);
  return QColor(RedOf(bgr), GreenOf(bgr), BlueOf(bgr));
}

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Left and vertically centred is the default, so any value not listed (left-centre among them) is
// drawn that way.
Qt::Alignment ToQtAlignment(int16_t alignment) {
  Qt::Alignment horizontal = Qt::AlignLeft;
  Qt::Alignment vertical = Qt::AlignVCenter;
  switch (alignment) {
    case flexAlignLeftTop: vertical = Qt::AlignTop; break;
    case flexAlignLeftBottom: vertical = Qt::AlignBottom; break;
    case flexAlignCenterTop: horizontal = Qt::AlignHCenter; vertical = Qt::AlignTop; break;
    case flexAlignCenterCenter: horizontal = Qt::AlignHCenter; break;
    case flexAlignCenterBottom: horizontal = Qt::AlignHCenter; vertical = Qt::AlignBottom; break;
    case flexAlignRightTop: horizontal = Qt::AlignRight; vertical = Qt::AlignTop; break;
    case flexAlignRightCenter: horizontal = Qt::AlignRight; break;
    case flexAlignRightBottom: horizontal = Qt::AlignRight; vertical = Qt::AlignBottom; break;
    default: break;
  }
  return horizontal | vertical;
}

// The height of a row that shows a line of `font`, in twips.
int32_t RowHeightFor(const QFont& font) { return WholeTwips(QFontMetrics(font).height() + 4); }

}  // namespace

// A page is half the grid's height counted in rows of row 0's height, and never fewer than 10
// rows. For example, 6000 twips over 240-twip rows gives 6000 / 480 = 12. A forward turn (rotation
// > 0) scrolls up, not above row 1; a backward turn scrolls down, not past the last row.
void PageGridByWheel(FlexGrid& grid, int32_t rotation) {
  constexpr int32_t kLeastPage = 10;
  int32_t page = kLeastPage;
  if (grid.RowHeight(0) > 0) page = std::max(kLeastPage, grid.HeightTwips() / (2 * grid.RowHeight(0)));
  const int32_t top = rotation > 0 ? std::max(1, grid.TopRow() - page) : std::min(grid.Rows() - 1, grid.TopRow() + page);
  // Each step swallows its own error, so SetRow still runs when SetTopRow raised.
  try {
    grid.SetTopRow(top);
  } catch (const RuntimeError&) {
  }
  try {
    grid.SetRow(top);
  } catch (const RuntimeError&) {
  }
}

// ---- FlexGrid --------------------------------------------------------------------------------

FlexGrid::FlexGrid(QWidget* parent, const QString& objectName)
    : QAbstractScrollArea(parent), FlexGridData(RowHeightFor(font())) {
  if (!objectName.isEmpty()) setObjectName(objectName);
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setMouseTracking(false);
  // Gives the bars their ranges for the empty grid before anything is shown.
  UpdateScrollBars();
}

FlexGrid::~FlexGrid() = default;

// A height of zero or less is a hidden row of 0 pixels. Any positive size is at least 1 pixel, so
// a 5-twip row that would round to nothing still shows.
int FlexGrid::PixelsOf(int32_t twips) const {
  if (twips <= 0) return 0;
  return std::max(1, Pixels(twips));
}

int32_t FlexGrid::TwipsOf(int pixels) const { return WholeTwips(pixels); }

// ---- what the view does after a change of its data -------------------------------------------

void FlexGrid::ContentChanged() { viewport()->update(); }

void FlexGrid::LayoutChanged() {
  // Row heights and column widths set the bars' ranges, so they are redone before the repaint.
  UpdateScrollBars();
  viewport()->update();
}

// Setting the fixed rows or columns scrolls to the first row or column below or beside them.
void FlexGrid::FixedRowsChanged() { topRow_ = FixedRows(); }
void FlexGrid::FixedColsChanged() { leftCol_ = FixedCols(); }

// RowColChange is only sent when the current cell really moved; SelChange is sent every time.
void FlexGrid::CurrentCellChanged(bool moved) {
  viewport()->update();
  if (moved) emit RowColChange();
  emit SelChange();
}

void FlexGrid::SelectionChanged() {
  viewport()->update();
  emit SelChange();
}

std::optional<int32_t> FlexGrid::CaptionWidth(std::string_view caption) const {
  // The text width plus the margin on each side plus 1 pixel for the grid line, in twips.
  return TwipsOf(QFontMetrics(font()).horizontalAdvance(Q(caption)) + 2 * kTextMargin + 1);
}

// ---- scrolling and places --------------------------------------------------------------------

int32_t FlexGrid::VisibleRowsBelow(int32_t top) const {
  // Only rows that fit entirely below the fixed rows are counted. With 100 pixels free and rows of
  // 40, the count is 2: the third row would need 120.
  const int available = ViewSize().height() - FixedHeight();
  int used = 0;
  int32_t count = 0;
  for (int32_t r = top; r < Rows(); ++r) {
    used += PixelsOf(HeightOf(r));
    if (used > available) break;
    ++count;
  }
  return count;
}

// Walks back from the last row while the rows still fit. The last row is always taken, even one
// taller than the view, because the break needs top < Rows(). Example: 100 pixels free, rows of
// 40, Rows() = 10: rows 9 and 8 fit (80), row 7 would make 120, so the result is 8.
int32_t FlexGrid::MaxTopRow() const {
  const int available = ViewSize().height() - FixedHeight();
  int32_t top = Rows();
  int used = 0;
  while (top - 1 >= FixedRows()) {
    const int h = PixelsOf(HeightOf(top - 1));
    if (used + h > available && top < Rows()) break;
    used += h;
    --top;
  }
  return std::max(FixedRows(), std::min(top, Rows() - 1));
}

// The same walk as MaxTopRow, over column widths and the free width.
int32_t FlexGrid::MaxLeftCol() const {
  const int available = ViewSize().width() - FixedWidth();
  int32_t left = Cols();
  int used = 0;
  while (left - 1 >= FixedCols()) {
    const int w = PixelsOf(WidthOf(left - 1));
    if (used + w > available && left < Cols()) break;
    used += w;
    --left;
  }
  return std::max(FixedCols(), std::min(left, Cols() - 1));
}

void FlexGrid::SetTopRow(int32_t row) {
  // The row is checked against the grid first and then clamped: a valid row past MaxTopRow scrolls
  // only as far as the last full page, and a fixed row scrolls to the first scrolling row.
  CheckRow(row);
  const int32_t top = std::clamp(row, FixedRows(), std::max(FixedRows(), MaxTopRow()));
  // No repaint and no Scroll signal when the position does not change.
  if (top == topRow_) return;
  topRow_ = top;
  UpdateScrollBars();
  viewport()->update();
  emit Scroll();
}

void FlexGrid::SetLeftCol(int32_t col) {
  CheckCol(col);
  const int32_t left = std::clamp(col, FixedCols(), std::max(FixedCols(), MaxLeftCol()));
  if (left == leftCol_) return;
  leftCol_ = left;
  UpdateScrollBars();
  viewport()->update();
  emit Scroll();
}

void FlexGrid::ShowCell(int32_t row, int32_t col) {
  CheckRow(row);
  CheckCol(col);
  // Fixed rows and columns never scroll, so asking to show one of them leaves that axis as it is.
  if (row >= FixedRows()) {
    if (row < topRow_) {
      SetTopRow(row);
    } else {
      // Scroll down until the row's bottom is inside the view.
      int32_t top = topRow_;
      while (top < row && VisibleRowsBelow(top) < row - top + 1) ++top;
      SetTopRow(top);
    }
  }
  if (col >= FixedCols()) {
    if (col < leftCol_) {
      SetLeftCol(col);
    } else {
      const int available = ViewSize().width() - FixedWidth();
      int32_t left = leftCol_;
      auto widthFrom = [&](int32_t from) {
        int w = 0;
        for (int32_t c = from; c <= col; ++c) w += PixelsOf(WidthOf(c));
        return w;
      };
      while (left < col && widthFrom(left) > available) ++left;
      SetLeftCol(left);
    }
  }
}

QSize FlexGrid::ViewSize() const {
  // A grid not shown yet has not laid out its viewport: its size less the frame stands in.
  return isVisible() ? viewport()->size() : maximumViewportSize();
}

int FlexGrid::FixedHeight() const {
  int h = 0;
  // The min guards against FixedRows() greater than Rows().
  for (int32_t r = 0; r < std::min(FixedRows(), Rows()); ++r) h += PixelsOf(HeightOf(r));
  return h;
}

int FlexGrid::FixedWidth() const {
  int w = 0;
  for (int32_t c = 0; c < std::min(FixedCols(), Cols()); ++c) w += PixelsOf(WidthOf(c));
  return w;
}

// Gives viewport coordinates. A scrolling row above topRow_ gets a negative y, measured up from
// the bottom of the fixed rows, so it falls outside the view rather than over the fixed rows.
QRect FlexGrid::ViewportRect(int32_t row, int32_t col) const {
  auto rowY = [&](int32_t r) {
    int y = 0;
    if (r < FixedRows()) {
      for (int32_t k = 0; k < r; ++k) y += PixelsOf(HeightOf(k));
    } else if (r >= topRow_) {
      y = FixedHeight();
      for (int32_t k = topRow_; k < r; ++k) y += PixelsOf(HeightOf(k));
    } else {
      y = FixedHeight();
      for (int32_t k = r; k < topRow_; ++k) y -= PixelsOf(HeightOf(k));
    }
    return y;
  };
  auto colX = [&](int32_t c) {
    int x = 0;
    if (c < FixedCols()) {
      for (int32_t k = 0; k < c; ++k) x += PixelsOf(WidthOf(k));
    } else if (c >= leftCol_) {
      x = FixedWidth();
      for (int32_t k = leftCol_; k < c; ++k) x += PixelsOf(WidthOf(k));
    } else {
      x = FixedWidth();
      for (int32_t k = c; k < leftCol_; ++k) x -= PixelsOf(WidthOf(k));
    }
    return x;
  };
  return QRect(colX(col), rowY(row), PixelsOf(WidthOf(col)), PixelsOf(HeightOf(row)));
}

QRect FlexGrid::CellRect(int32_t row, int32_t col) const {
  CheckRow(row);
  CheckCol(col);
  const QRect r = ViewportRect(row, col);
  // A cell scrolled off (above topRow_ or past the view's bottom) or a hidden cell with no size
  // gives an empty QRect. The others are shifted from viewport to widget coordinates.
  const bool rowShown = row < FixedRows() || (row >= topRow_ && r.top() < ViewSize().height());
  const bool colShown = col < FixedCols() || (col >= leftCol_ && r.left() < ViewSize().width());
  if (!rowShown || !colShown || r.isEmpty()) return {};
  return r.translated(viewport()->pos());
}

// When the current cell is not shown, the empty QRect makes each of these 0.
int32_t FlexGrid::CellLeft() const { return TwipsOf(CellRect(Row(), Col()).left()); }
int32_t FlexGrid::CellTop() const { return TwipsOf(CellRect(Row(), Col()).top()); }
int32_t FlexGrid::CellWidth() const { return TwipsOf(CellRect(Row(), Col()).width()); }
int32_t FlexGrid::CellHeight() const { return TwipsOf(CellRect(Row(), Col()).height()); }
int32_t FlexGrid::WidthTwips() const { return TwipsOf(width()); }
int32_t FlexGrid::HeightTwips() const { return TwipsOf(height()); }

// Takes viewport coordinates. Positions are accumulated through the fixed rows and then from
// topRow_ on, and -1 is returned for a point past the last row or column.
std::pair<int32_t, int32_t> FlexGrid::CellUnder(const QPoint& point) const {
  int32_t row = -1, col = -1;
  int y = 0;
  for (int32_t r = 0; r < std::min(FixedRows(), Rows()) && row < 0; ++r) {
    y += PixelsOf(HeightOf(r));
    if (point.y() < y) row = r;
  }
  for (int32_t r = topRow_; r < Rows() && row < 0; ++r) {
    y += PixelsOf(HeightOf(r));
    if (point.y() < y) row = r;
  }
  int x = 0;
  for (int32_t c = 0; c < std::min(FixedCols(), Cols()) && col < 0; ++c) {
    x += PixelsOf(WidthOf(c));
    if (point.x() < x) col = c;
  }
  for (int32_t c = leftCol_; c < Cols() && col < 0; ++c) {
    x += PixelsOf(WidthOf(c));
    if (point.x() < x) col = c;
  }
  return {row, col};
}

void FlexGrid::UpdateScrollBars() {
  const int32_t oldTop = topRow_, oldLeft = leftCol_;
  const int32_t maxTop = std::max(FixedRows(), MaxTopRow());
  const int32_t maxLeft = std::max(FixedCols(), MaxLeftCol());
  topRow_ = std::clamp(topRow_, FixedRows(), maxTop);
  leftCol_ = std::clamp(leftCol_, FixedCols(), maxLeft);
  // setValue makes the bars call scrollContentsBy; the flag keeps that call from counting as a
  // user's scroll.
  syncingBars_ = true;
  verticalScrollBar()->setRange(FixedRows(), maxTop);
  // One vertical page is the number of rows fully visible; the horizontal bar steps one column at
  // a time.
  verticalScrollBar()->setPageStep(std::max(1, VisibleRowsBelow(topRow_)));
  verticalScrollBar()->setValue(topRow_);
  horizontalScrollBar()->setRange(FixedCols(), maxLeft);
  horizontalScrollBar()->setPageStep(1);
  horizontalScrollBar()->setValue(leftCol_);
  syncingBars_ = false;
  // Scroll is sent when the clamping moved the view, for example after rows were removed or the
  // grid grew larger.
  if (oldTop != topRow_ || oldLeft != leftCol_) emit Scroll();
}

// The pixel deltas are ignored, because the bars' values are themselves the top row and left
// column.
void FlexGrid::scrollContentsBy(int, int) {
  if (syncingBars_) return;
  const int32_t top = verticalScrollBar()->value();
  const int32_t left = horizontalScrollBar()->value();
  if (top == topRow_ && left == leftCol_) return;
  topRow_ = top;
  leftCol_ = left;
  viewport()->update();
  emit Scroll();
}

void FlexGrid::SetCurrent(int32_t row, int32_t col, bool extend) {
  // The lower bound is min(FixedRows(), Rows() - 1), so a grid with no rows or columns gets -1
  // here and nothing happens.
  row = std::clamp(row, std::min(FixedRows(), Rows() - 1), Rows() - 1);
  col = std::clamp(col, std::min(FixedCols(), Cols() - 1), Cols() - 1);
  if (row < 0 || col < 0) return;
  if (extend) {
    // With extend, the current cell is passed back unchanged and only the far corner of the
    // selection becomes the new cell.
    Place(Row(), Col(), row, col);
    ShowCell(row, col);
    SelectionChanged();
    return;
  }
  // Computed before Place, which changes Row() and Col().
  const bool moved = row != Row() || col != Col();
  Place(row, col, row, col);
  ShowCell(row, col);
  CurrentCellChanged(moved);
}

// ---- events ----------------------------------------------------------------------------------

void FlexGrid::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QRect view(QPoint(0, 0), ViewSize());
  painter.fillRect(view, ToQColor(kApplicationWorkspace));
  const int32_t rowFirst = std::min(FixedRows(), Rows()), colFirst = std::min(FixedCols(), Cols());
  const int32_t selTop = std::min(Row(), RowSel()), selBottom = std::max(Row(), RowSel());
  const int32_t selLeft = std::min(Col(), ColSel()), selRight = std::max(Col(), ColSel());
  // A single cell is no range: nothing is highlighted then, only the current cell's frame is
  // drawn.
  const bool range = selTop != selBottom || selLeft != selRight;

  auto paintCell = [&](int32_t r, int32_t c, const QRect& rect) {
    if (rect.isEmpty()) return;
    const Cell& cell = CellOf(r, c);
    const bool fixed = r < FixedRows() || c < FixedCols();
    const bool current = r == Row() && c == Col();
    // Fixed cells and the current cell itself are never highlighted. The current cell keeps its
    // colours and gets the frame drawn below.
    const bool selected = !fixed && range && !current && r >= selTop && r <= selBottom && c >= selLeft && c <= selRight;
    QColor back = ToQColor(cell.back.value_or(fixed ? BackColorFixed() : BackColor()));
    QColor fore = ToQColor(cell.fore.value_or(fixed ? kButtonText : ForeColor()));
    if (selected) {
      back = ToQColor(kHighlight);
      fore = ToQColor(kHighlightText);
    }
    painter.fillRect(rect, back);
    // Only the right and bottom edges are drawn; the cell to the left or above draws the shared
    // edge.
    painter.setPen(fixed ? ToQColor(kButtonShadow) : QColor(RedOf(kGridLine), GreenOf(kGridLine), BlueOf(kGridLine)));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (!cell.text.empty()) {
      painter.setPen(fore);
      const QRect textRect = rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
      const QString text = Q(cell.text);
      Qt::Alignment alignment = ToQtAlignment(ColAlignment(c));
      // A text wider than its cell shows its start, whatever the column's alignment: a name cut
      // at the front ("e deep reach, 3 m aisle") reads as another name.
      if (painter.fontMetrics().horizontalAdvance(text) > textRect.width()) {
        alignment = (alignment & Qt::AlignVertical_Mask) | Qt::AlignLeft;
      }
      painter.drawText(textRect, static_cast<int>(alignment) | Qt::TextSingleLine, text);
    }
    if (current && !fixed) {
      QPen pen(ToQColor(kHighlight));
      pen.setWidth(hasFocus() ? 2 : 1);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(rect.adjusted(1, 1, -1, -1));
    }
  };

  // Rows: the fixed ones, then from the top row down; columns likewise.
  std::vector<int32_t> rowsShown, colsShown;
  for (int32_t r = 0; r < rowFirst; ++r) rowsShown.push_back(r);
  // A row is added while its top lies inside the view, so a row cut off at the bottom is still
  // painted.
  for (int32_t r = topRow_, y = FixedHeight(); r < Rows() && y < view.height(); ++r) {
    rowsShown.push_back(r);
    y += PixelsOf(HeightOf(r));
  }
  for (int32_t c = 0; c < colFirst; ++c) colsShown.push_back(c);
  for (int32_t c = leftCol_, x = FixedWidth(); c < Cols() && x < view.width(); ++c) {
    colsShown.push_back(c);
    x += PixelsOf(WidthOf(c));
  }
  for (int32_t r : rowsShown)
    for (int32_t c : colsShown) paintCell(r, c, ViewportRect(r, c));
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void FlexGrid::changeEvent(QEvent* event) {
  // Rows added from now on take the height of a line of the new font.
  if (event->type() == QEvent::FontChange) SetDefaultRowHeight(RowHeightFor(font()));
  QAbstractScrollArea::changeEvent(event);
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
  // Presses that pick no cell still settle a pending GotFocus from focusInEvent.
  if (event->button() != Qt::LeftButton) return EmitPendingFocus();
  const auto [row, col] = CellUnder(event->position().toPoint());
  if (row < 0 || col < 0) return EmitPendingFocus();
  const bool fixedRow = row < FixedRows(), fixedCol = col < FixedCols();
  // A click on a scrolling cell moves the current cell (Shift extends the selection) and starts a
  // drag. A click on the corner, where both are fixed, picks nothing.
  if (!fixedRow && !fixedCol) {
    SetCurrent(row, col, (event->modifiers() & Qt::ShiftModifier) != 0);
    dragging_ = true;
  } else if (fixedRow && !fixedCol) {
    SetCol(col);  // a column caption makes its column the current one
  } else if (!fixedRow && fixedCol) {
    // A row caption makes its row the current one, as a column caption does for its column.
    SetRow(row);
  }
  EmitPendingFocus();
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const auto [row, col] = CellUnder(event->position().toPoint());
  // The drag extends the selection only over scrolling cells, and only when the cell under the
  // mouse is not already the selection's far end.
  if (row >= FixedRows() && col >= FixedCols() && (row != RowSel() || col != ColSel())) SetCurrent(row, col, true);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = false;
  if (event->button() == Qt::LeftButton) emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press is handled like the first, so the cell is picked before DblClick is sent.
  mousePressEvent(event);
  dragging_ = false;
  if (event->button() == Qt::LeftButton) emit DblClick();
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
  const int code = VirtualKeyFromQt(event->key(), event->modifiers());
  const int shift = ShiftBitsFromQt(event->modifiers());
  // KeyDown goes out for every key before the grid acts on it, including keys the grid then
  // ignores.
  emit KeyDown(code, shift);
  const bool extend = shift & ShiftMask;
  const bool ctrl = shift & CtrlMask;
  // With Shift, moves start from the selection's far end rather than from the current cell.
  const int32_t r = extend ? RowSel() : Row();
  const int32_t c = extend ? ColSel() : Col();
  const int32_t page = std::max(1, VisibleRowsBelow(topRow_));
  switch (code) {
    case vk::Up: SetCurrent(r - 1, c, extend); break;
    // Down and Right never land inside the fixed rows or columns, even when starting from one of
    // them.
    case vk::Down: SetCurrent(std::max(r + 1, FixedRows()), c, extend); break;
    case vk::Left: SetCurrent(r, c - 1, extend); break;
    case vk::Right: SetCurrent(r, std::max(c + 1, FixedCols()), extend); break;
    // With Ctrl the page keys belong to the window (a tab control turns its pages with them).
    case vk::PageUp:
      if (ctrl) return event->ignore();
      SetCurrent(r - page, c, extend);
      break;
    case vk::PageDown:
      if (ctrl) return event->ignore();
      SetCurrent(r + page, c, extend);
      break;
    // Ctrl+Home goes to the first scrolling row in the same column; Home alone goes to the first
    // scrolling column in the same row. End does the same toward the last row or column.
    case vk::Home: SetCurrent(ctrl ? FixedRows() : r, ctrl ? c : FixedCols(), extend); break;
    case vk::End: SetCurrent(ctrl ? Rows() - 1 : r, ctrl ? c : Cols() - 1, extend); break;
    default: event->ignore(); return;
  }
  event->accept();
}

void FlexGrid::wheelEvent(QWheelEvent* event) {
  // The window scrolls the grid for the wheel (with TopRow); the turn goes on to it.
  event->ignore();
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
  if (event->reason() != Qt::MouseFocusReason) {
    emit GotFocus();
    return;
  }
  // A click that brings the focus also picks a cell: GotFocus waits until the press has moved
  // the current cell there, so a handler of GotFocus sees the cell that was clicked.
  focusPending_ = true;
  // The zero-time timer runs after the press that brought the focus; a press handled before then
  // emits GotFocus itself through EmitPendingFocus.
  QTimer::singleShot(0, this, [this] { EmitPendingFocus(); });
}

void FlexGrid::EmitPendingFocus() {
  if (!focusPending_) return;
  focusPending_ = false;
  // The focus may have left again before the deferred call, and then no GotFocus is sent.
  if (hasFocus()) emit GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
  emit LostFocus();
}

bool FlexGrid::viewportEvent(QEvent* event) {
  // Returning false keeps QAbstractScrollArea from scrolling by pixels, and the ignored event goes
  // on to the parent window.
  if (event->type() == QEvent::Wheel) {
    event->ignore();
    return false;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace plat
