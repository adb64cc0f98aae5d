#pragma once
// The flexible grid's data, without a widget: a table of text cells with fixed (header) rows and
// columns, what is kept with each row and column, the current cell and the selection. The report
// builds fill one and their tests read it; the grid on the screen (platform/controls/flexgrid.h)
// is a view of one, so a window's grid goes wherever a FlexGridData is wanted. Widths and
// heights are in twips; colours are &HBBGGRR values or system colours
// (platform/runtime/colorvalues.h).
//
//   grid.SetFormatString(">ROW|<NAME                    |>WIDTH");  // columns, captions
//   grid.SetRows(1);                                                  // the header row alone
//   grid.AddItem("1\tReach truck\t3.200");                            // a row, tab between cells
//   grid.SetRowData(1, 17);                                           // a number kept per row
//
// A new grid has two rows and two columns; rows and columns are counted from 0, and row 0 and
// column 0 are fixed by default. The current cell is (Row, Col); the selection spans Row..RowSel
// and Col..ColSel in either direction. A row or column outside the grid raises run-time error
// 30009 "Invalid Row value" or 30010 "Invalid Col value"; a bad property value raises 380
// "Invalid property value".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/colorvalues.h"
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

class FlexGridData {
public:
  // The height of a row of the grid alone: a line of the screen's usual font with its margins.
  static constexpr int32_t kDefaultRowHeight = 240;
  static constexpr int32_t kDefaultColWidth = 960;

  // `defaultRowHeight`: the height new rows take, in twips.
  explicit FlexGridData(int32_t defaultRowHeight = kDefaultRowHeight);
  virtual ~FlexGridData();
  // A grid is filled where it is; a copy would lose its view.
  FlexGridData(const FlexGridData&) = delete;
  FlexGridData& operator=(const FlexGridData&) = delete;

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
  // The height, in twips, of the rows added from now on.
  int32_t DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int32_t twips);

  // ---- cell texts ---------------------------------------------------------------------------
  std::string TextMatrix(int32_t row, int32_t col) const;
  void SetTextMatrix(int32_t row, int32_t col, std::string_view text);
  // The current cell's text.
  std::string Text() const { return TextMatrix(row_, col_); }
  void SetText(std::string_view text) { SetTextMatrix(row_, col_, text); }

  // Sets the columns from a format string (ParseFormatString): Cols becomes the number of
  // columns, row 0 holds the captions and each column takes its alignment. A view sets the
  // widths that show the captions (CaptionWidth); the data alone keeps the columns' widths. The
  // rows stay.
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

  // ---- current cell and selection -----------------------------------------------------------
  // Setting Row or Col also collapses the selection to the current cell; neither scrolls.
  int32_t Row() const { return row_; }
  void SetRow(int32_t row);
  int32_t Col() const { return col_; }
  void SetCol(int32_t col);
  int32_t RowSel() const { return rowSel_; }
  void SetRowSel(int32_t row);
  int32_t ColSel() const { return colSel_; }
  void SetColSel(int32_t col);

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

protected:
  // ---- what a view does after a change; the data alone does nothing -------------------------
  // Texts, colours, alignments or the order of the rows changed: what is shown.
  virtual void ContentChanged() {}
  // Rows, columns or their sizes changed, and the current cell and selection are inside the grid
  // again: where things are shown.
  virtual void LayoutChanged() {}
  // FixedRows or FixedCols was set (LayoutChanged follows).
  virtual void FixedRowsChanged() {}
  virtual void FixedColsChanged() {}
  // Row or Col was set, and the selection collapsed to it; `moved` when the current cell is
  // another one than before.
  virtual void CurrentCellChanged(bool /*moved*/) {}
  // RowSel or ColSel was set.
  virtual void SelectionChanged() {}
  // The width in twips a column takes to show `caption` (SetFormatString); none keeps the
  // column's width.
  virtual std::optional<int32_t> CaptionWidth(std::string_view /*caption*/) const { return std::nullopt; }

  // ---- for a view that walks the cells it shows ---------------------------------------------
  struct Cell {
    std::string text;
    std::optional<int32_t> fore;
    std::optional<int32_t> back;
  };
  void CheckRow(int32_t row) const;
  void CheckCol(int32_t col) const;
  // Without checks: the row and column are inside the grid.
  const Cell& CellOf(int32_t row, int32_t col) const {
    return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
  }
  int32_t HeightOf(int32_t row) const { return rows_[static_cast<size_t>(row)].height; }
  int32_t WidthOf(int32_t col) const { return colEntries_[static_cast<size_t>(col)].width; }
  // Moves the current cell and the selection's other corner (both inside the grid) without a
  // hook: a view that moves them for the user scrolls to the cell before it tells of the move.
  void Place(int32_t row, int32_t col, int32_t rowSel, int32_t colSel);

private:
  struct RowEntry {
    std::vector<Cell> cells;
    int32_t data = 0;
    int32_t height = 0;  // twips
  };
  struct ColEntry {
    int32_t data = 0;
    int32_t width = kDefaultColWidth;  // twips
    int16_t alignment = flexAlignGeneral;
  };

  RowEntry NewRow() const;
  Cell& CurrentCell();
  // Keeps the current cell and the selection inside the grid, then LayoutChanged.
  void Normalise();

  std::vector<RowEntry> rows_;
  std::vector<ColEntry> colEntries_;
  int32_t cols_ = 0;
  int32_t fixedRows_ = 1;
  int32_t fixedCols_ = 1;
  int32_t row_ = 1;
  int32_t col_ = 1;
  int32_t rowSel_ = 1;
  int32_t colSel_ = 1;
  int32_t defaultRowHeight_;
  int32_t foreColor_ = vbWindowText;
  int32_t backColor_ = vbWindowBackground;
  int32_t backColorFixed_ = vbButtonFace;
};

}  // namespace plat
