#pragma once
// The flexible grid on the screen: the view of a FlexGridData (platform/runtime/flexgriddata.h),
// which holds its cells, rows, columns, current cell and selection, and which it inherits, so a
// window's grid goes wherever a FlexGridData is wanted. The view adds what only a widget has:
// the scroll position (TopRow, LeftCol), the cells' places in pixels, painting, and the mouse,
// the keys and the focus, which it reports with its signals. New rows take the height of a line
// of the grid's font; a format string widens each column to show its caption.
//
// The grid cannot be typed into: a window that edits cells lays its own box over the current
// cell (CellRect). The wheel is left to the window: the grid passes wheel turns on to its
// parent, which scrolls with TopRow (the windows do so through the mouse-wheel hook).
#include <QAbstractScrollArea>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/runtime/flexgriddata.h"

namespace plat {

class FlexGrid;

// What the windows do with a wheel turn over a grid: page by half the grid's height in rows (at
// least 10), up for a rotation above 0 and down otherwise, within rows 1 to Rows - 1, and make
// the new top row the current row as well. A step that fails is skipped.
void PageGridByWheel(FlexGrid& grid, int32_t rotation);

class FlexGrid : public QAbstractScrollArea, public FlexGridData {
  Q_OBJECT
public:
  explicit FlexGrid(QWidget* parent = nullptr, const QString& objectName = {});
  ~FlexGrid() override;

  // ---- scrolling ----------------------------------------------------------------------------
  // The first row and column shown below and beside the fixed ones. A value past the end
  // scrolls as far towards it as the grid can.
  int32_t TopRow() const { return topRow_; }
  void SetTopRow(int32_t row);
  int32_t LeftCol() const { return leftCol_; }
  void SetLeftCol(int32_t col);
  // Scrolls so that the cell is in view.
  void ShowCell(int32_t row, int32_t col);

  // ---- places -------------------------------------------------------------------------------
  // The cell's place in pixels of the grid widget; an empty rectangle when it is out of view.
  QRect CellRect(int32_t row, int32_t col) const;
  // The current cell's place and size in twips of the grid widget (0 when out of view).
  int32_t CellLeft() const;
  int32_t CellTop() const;
  int32_t CellWidth() const;
  int32_t CellHeight() const;
  // The grid's own size in twips.
  int32_t WidthTwips() const;
  int32_t HeightTwips() const;

signals:
  // The current cell moved (by the user or by the program).
  void RowColChange();
  // The selection changed.
  void SelChange();
  // TopRow or LeftCol changed.
  void Scroll();
  // A mouse click (press and release) and a double click on the grid.
  void Click();
  void DblClick();
  // The grid got the focus; after a click, once the clicked cell is the current one.
  void GotFocus();
  void LostFocus();
  // A key pressed while the grid has the focus, as a virtual-key code and the shift bits
  // (platform/keycodes.h), before the grid moves its current cell for it.
  void KeyDown(int keyCode, int shift);

protected:
  // What the view does after a change of its data.
  void ContentChanged() override;
  void LayoutChanged() override;
  void FixedRowsChanged() override;
  void FixedColsChanged() override;
  void CurrentCellChanged(bool moved) override;
  void SelectionChanged() override;
  std::optional<int32_t> CaptionWidth(std::string_view caption) const override;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* event) override;

private:
  int PixelsOf(int32_t twips) const;
  int32_t TwipsOf(int pixels) const;
  // Pixel extents of the fixed rows and columns and of the view.
  QSize ViewSize() const;
  int FixedHeight() const;
  int FixedWidth() const;
  int32_t MaxTopRow() const;
  int32_t MaxLeftCol() const;
  // Keeps the scroll position inside the grid and the scroll bars in step with it.
  void UpdateScrollBars();
  // Moves the current cell for the user (or, with `extend`, the selection's other corner) and
  // scrolls it into view.
  void SetCurrent(int32_t row, int32_t col, bool extend);
  void EmitPendingFocus();
  // The cell under a point of the viewport; -1 for none.
  std::pair<int32_t, int32_t> CellUnder(const QPoint& point) const;
  // The rectangle of a cell in viewport pixels, whether or not it is in view.
  QRect ViewportRect(int32_t row, int32_t col) const;
  int32_t VisibleRowsBelow(int32_t top) const;

  int32_t topRow_ = 1;
  int32_t leftCol_ = 1;
  bool dragging_ = false;
  bool syncingBars_ = false;
  bool focusPending_ = false;
};

}  // namespace plat
