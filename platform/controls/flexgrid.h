#pragma once
// The flexible grid: a table of text cells with fixed (header) rows and columns, laid out and
// addressed the way the program's windows and reports expect of it. Widths and heights are in
// twips; colours are &HBBGGRR values or system colours (platform/drawing/colors.h). The grid cannot be
// typed into: a window that edits cells lays its own box over the current cell (CellRect).
//
//   grid.SetFormatString(">ROW|<NAME                    |>WIDTH");  // columns, captions, widths
//   grid.SetRows(1);                                                  // the header row alone
//   grid.AddItem("1\tReach truck\t3.200");                            // a row, tab between cells
//   grid.SetRowData(1, 17);                                           // a number kept per row
//
// Rows and columns are counted from 0; row 0 and column 0 are fixed by default. The current
// cell is (Row, Col); the selection spans Row..RowSel and Col..ColSel in either direction.
// A row or column outside the grid raises run-time error 30009 "Invalid Row value" or 30010
// "Invalid Col value"; a bad property value raises 380 "Invalid property value".
//
// The wheel is left to the window: the grid passes wheel turns on to its parent, which scrolls
// with TopRow (the windows do so through the mouse-wheel hook).
#include <QAbstractScrollArea>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/gridformat.h"

namespace plat {

// Settings of Sort: how the rows below the fixed rows are ordered by the columns Col..ColSel.
enum FlexSort : int16_t {
  flexSortNone = 0,
  flexSortGenericAscending = 1,   // numbers as numbers when both cells are numbers, else text
  flexSortGenericDescending = 2,
  flexSortNumericAscending = 3,   // the number each text starts with
  flexSortNumericDescending = 4,
  flexSortStringNoCaseAscending = 5,
  flexSortStringNoCaseDescending = 6,
  flexSortStringAscending = 7,    // text, upper and lower case apart
  flexSortStringDescending = 8,
};

inline constexpr int kInvalidRowValue = 30009;
inline constexpr int kInvalidColValue = 30010;

// Row order of a sort: the indexes of `keys` (per row, the texts of its key columns) in their
// sorted order; rows that compare equal keep their order. Numbers are read as the system writes
// them (its thousands and decimal separators); a text without a number in front counts as 0.
std::vector<size_t> SortOrder(const std::vector<std::vector<std::string>>& keys, int16_t setting);

class FlexGrid;

// What the windows do with a wheel turn over a grid: page by half the grid's height in rows (at
// least 10), up for a rotation above 0 and down otherwise, within rows 1 to Rows - 1, and make
// the new top row the current row as well. A step that fails is skipped.
void PageGridByWheel(FlexGrid& grid, int32_t rotation);

class FlexGrid : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit FlexGrid(QWidget* parent = nullptr, const QString& objectName = {});
  ~FlexGrid() override;

  // ---- size ---------------------------------------------------------------------------------
  int32_t Rows() const { return static_cast<int32_t>(rows_.size()); }
  // Rows added are empty and of the default height; at least FixedRows rows stay.
  void SetRows(int32_t rows);
  int32_t Cols() const { return cols_; }
  void SetCols(int32_t cols);
  int32_t FixedRows() const { return fixedRows_; }
  void SetFixedRows(int32_t fixedRows);
  int32_t FixedCols() const { return fixedCols_; }
  void SetFixedCols(int32_t fixedCols);

  // ---- cell texts ---------------------------------------------------------------------------
  std::string TextMatrix(int32_t row, int32_t col) const;
  void SetTextMatrix(int32_t row, int32_t col, std::string_view text);
  // The current cell's text.
  std::string Text() const { return TextMatrix(row_, col_); }
  void SetText(std::string_view text) { SetTextMatrix(row_, col_, text); }

  // Sets the columns from a format string (ParseFormatString): Cols becomes the number of
  // columns, row 0 holds the captions, each column takes its alignment and a width that shows
  // its caption with a small margin. The rows stay.
  void SetFormatString(std::string_view format);

  // Adds a row: its text split at tab characters fills the cells from column 0 (extra fields
  // are dropped). At `index` the row is inserted and the rows from there move down; without
  // one, or with Rows, it is appended. The new row's RowData is 0.
  void AddItem(std::string_view item, std::optional<int32_t> index = {});
  // Removes one row; the rows below move up.
  void RemoveItem(int32_t index);
  // Empties every cell (the rows, columns and their settings stay).
  void Clear();

  // ---- per row and column -------------------------------------------------------------------
  // A number kept with each row (it moves with the row) and with each column.
  int32_t RowData(int32_t row) const;
  void SetRowData(int32_t row, int32_t value);
  int32_t ColData(int32_t col) const;
  void SetColData(int32_t col, int32_t value);
  // Twips; 0 hides the column or row.
  int32_t ColWidth(int32_t col) const;
  void SetColWidth(int32_t col, int32_t twips);
  int32_t RowHeight(int32_t row) const;
  void SetRowHeight(int32_t row, int32_t twips);
  int16_t ColAlignment(int32_t col) const;
  void SetColAlignment(int32_t col, int16_t alignment);

  // ---- current cell, selection, scrolling ---------------------------------------------------
  // Setting Row or Col also collapses the selection to the current cell; neither scrolls.
  int32_t Row() const { return row_; }
  void SetRow(int32_t row);
  int32_t Col() const { return col_; }
  void SetCol(int32_t col);
  int32_t RowSel() const { return rowSel_; }
  void SetRowSel(int32_t row);
  int32_t ColSel() const { return colSel_; }
  void SetColSel(int32_t col);
  // The first row and column shown below and beside the fixed ones. A value past the end
  // scrolls as far towards it as the grid can.
  int32_t TopRow() const { return topRow_; }
  void SetTopRow(int32_t row);
  int32_t LeftCol() const { return leftCol_; }
  void SetLeftCol(int32_t col);
  // Scrolls so that the cell is in view.
  void ShowCell(int32_t row, int32_t col);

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

  // ---- colours ------------------------------------------------------------------------------
  // The current cell's own colours; reading one that was never set gives the grid's colour.
  int32_t CellForeColor() const;
  void SetCellForeColor(int32_t color);
  int32_t CellBackColor() const;
  void SetCellBackColor(int32_t color);
  int32_t ForeColor() const { return foreColor_; }
  void SetForeColor(int32_t color);
  int32_t BackColor() const { return backColor_; }
  void SetBackColor(int32_t color);
  int32_t BackColorFixed() const { return backColorFixed_; }
  void SetBackColorFixed(int32_t color);

  // ---- sorting ------------------------------------------------------------------------------
  // Orders the rows below the fixed rows by the columns Col..ColSel (SortOrder); RowData and
  // cell colours move with their rows. flexSortNone does nothing.
  void SetSort(int16_t setting);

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
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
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
  struct Cell {
    std::string text;
    std::optional<int32_t> fore;
    std::optional<int32_t> back;
  };
  struct RowEntry {
    std::vector<Cell> cells;
    int32_t data = 0;
    int32_t height = 0;  // twips
  };
  struct ColEntry {
    int32_t data = 0;
    int32_t width = 0;  // twips
    int16_t alignment = flexAlignGeneral;
  };

  void CheckRow(int32_t row) const;
  void CheckCol(int32_t col) const;
  RowEntry NewRow() const;
  int32_t DefaultRowHeight() const;
  int PixelsOf(int32_t twips) const;
  int32_t TwipsOf(int pixels) const;
  // Pixel extents of the fixed rows and columns and of the view.
  QSize ViewSize() const;
  int FixedHeight() const;
  int FixedWidth() const;
  int32_t MaxTopRow() const;
  int32_t MaxLeftCol() const;
  // Keeps the current cell, the selection and the scroll position inside the grid.
  void Normalise();
  void UpdateScrollBars();
  void SetCurrent(int32_t row, int32_t col, bool extend);
  void EmitPendingFocus();
  // The cell under a point of the viewport; -1 for none.
  std::pair<int32_t, int32_t> CellAt(const QPoint& point) const;
  // The rectangle of a cell in viewport pixels, whether or not it is in view.
  QRect ViewportRect(int32_t row, int32_t col) const;
  int32_t VisibleRowsBelow(int32_t top) const;

  std::vector<RowEntry> rows_;
  std::vector<ColEntry> colEntries_;
  int32_t cols_ = 0;
  int32_t fixedRows_ = 1;
  int32_t fixedCols_ = 1;
  int32_t row_ = 1;
  int32_t col_ = 1;
  int32_t rowSel_ = 1;
  int32_t colSel_ = 1;
  int32_t topRow_ = 1;
  int32_t leftCol_ = 1;
  int32_t foreColor_;
  int32_t backColor_;
  int32_t backColorFixed_;
  bool dragging_ = false;
  bool syncingBars_ = false;
  bool focusPending_ = false;
};

}  // namespace plat
