/*
 * Holds the grid's data, with no widget: a vector of rows, each carrying its cells, RowData and
 * height, plus one entry per column for ColData, width and alignment. Every setter checks its row
 * or column first and raises a run-time error when it is outside the grid. After a change the
 * setter calls a virtual hook, which a view overrides. Changes of size end in Normalise, which
 * pulls the current cell and the selection back inside the grid before LayoutChanged runs. Sorting
 * builds key texts from the columns Col..ColSel, gets a stable order from SortOrder and moves
 * whole row entries into that order.
 */
#include "platform/runtime/flexgriddata.h"

#include <QString>

#include <algorithm>
#include <numeric>

#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {

namespace {

// The string_view need not end in a null, so its length is passed along with the data.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The text as a number in the system's way of writing numbers: its thousands separator left
// out, its decimal separator read as the point.
double NumberOf(const std::string& text) {
  // Example with "," for thousands and "." for decimals: "1,234.5" becomes "1234.5" before Val
  // reads it.
  std::string plain;
  const std::string thousands = ThousandsSeparator();
  const std::string decimal = DecimalSeparator();
  for (size_t i = 0; i < text.size();) {
    // When both separators are the same text, this branch is skipped, so that text is read as the
    // decimal point.
    if (!thousands.empty() && thousands != decimal && text.compare(i, thousands.size(), thousands) == 0) {
      i += thousands.size();
    } else if (!decimal.empty() && text.compare(i, decimal.size(), decimal) == 0) {
      plain += '.';
      i += decimal.size();
    } else {
      plain += text[i++];
    }
  }
  try {
    return Val(plain);
  } catch (const RuntimeError&) {
    return 0;  // beyond the double range: it sorts with the texts that hold no number
  }
}

bool IsNumber(const std::string& text) {
  const QString t = Q(text).trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  QString plain = t;
  plain.remove(Q(ThousandsSeparator()));
  plain.replace(Q(DecimalSeparator()), ".");
  plain.toDouble(&ok);
  return ok;
}

// The result is negative, zero or positive, like QString::compare; any setting not listed,
// including the case-sensitive string ones, compares the texts with case.
int CompareTexts(const std::string& a, const std::string& b, int16_t setting) {
  switch (setting) {
    case flexSortNumericAscending:
    case flexSortNumericDescending: {
      const double x = NumberOf(a), y = NumberOf(b);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case flexSortGenericAscending:
    case flexSortGenericDescending:
      // Example: "10" against "9" compares as 10 > 9, so "9" sorts first; as texts, "10" would
      // come first.
      if (IsNumber(a) && IsNumber(b)) {
        const double x = NumberOf(a), y = NumberOf(b);
        return x < y ? -1 : (x > y ? 1 : 0);
      }
      return Q(a).compare(Q(b), Qt::CaseInsensitive);
    case flexSortStringNoCaseAscending:
    case flexSortStringNoCaseDescending:
      return Q(a).compare(Q(b), Qt::CaseInsensitive);
    default:
      return Q(a).compare(Q(b), Qt::CaseSensitive);
  }
}

// Only the direction is taken from here; CompareTexts always compares ascending.
bool Descending(int16_t setting) {
  return setting == flexSortGenericDescending || setting == flexSortNumericDescending ||
         setting == flexSortStringNoCaseDescending || setting == flexSortStringDescending;
}

}  // namespace

std::vector<size_t> SortOrder(const std::vector<std::vector<std::string>>& keys, int16_t setting) {
  std::vector<size_t> order(keys.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // A setting out of range gives the rows in their present order and raises nothing; SetSort
  // checks the range itself.
  if (setting <= flexSortNone || setting > flexSortStringDescending) return order;
  const bool descending = Descending(setting);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const auto& x = keys[a];
    const auto& y = keys[b];
    // The key columns are compared left to right, and the first column that differs decides.
    for (size_t k = 0; k < std::min(x.size(), y.size()); ++k) {
      const int c = CompareTexts(x[k], y[k], setting);
      // Flipping the comparison, not reversing the result, keeps equal rows in their first order
      // in a descending sort too.
      if (c != 0) return descending ? c > 0 : c < 0;
    }
    return false;
  });
  return order;
}

// cols_ is set before NewRow is called, since NewRow sizes each row's cells from cols_.
FlexGridData::FlexGridData(int32_t defaultRowHeight) : defaultRowHeight_(defaultRowHeight) {
  cols_ = 2;
  colEntries_.assign(2, ColEntry{});
  rows_.push_back(NewRow());
  rows_.push_back(NewRow());
}

FlexGridData::~FlexGridData() = default;

// ---- checks ----------------------------------------------------------------------------------

void FlexGridData::CheckRow(int32_t row) const {
  if (row < 0 || row >= Rows()) Raise(kInvalidRowValue, "Invalid Row value");
}

void FlexGridData::CheckCol(int32_t col) const {
  if (col < 0 || col >= cols_) Raise(kInvalidColValue, "Invalid Col value");
}

// A row added later takes the default height in force at that moment.
FlexGridData::RowEntry FlexGridData::NewRow() const {
  RowEntry entry;
  entry.cells.resize(static_cast<size_t>(cols_));
  entry.height = defaultRowHeight_;
  return entry;
}

void FlexGridData::Normalise() {
  // With no rows or no columns the bound is still 0, so the current cell can point at a row or
  // column that does not exist; later accesses then raise through CheckRow and CheckCol.
  const int32_t lastRow = std::max(0, Rows() - 1);
  const int32_t lastCol = std::max(0, cols_ - 1);
  row_ = std::clamp(row_, 0, lastRow);
  rowSel_ = std::clamp(rowSel_, 0, lastRow);
  col_ = std::clamp(col_, 0, lastCol);
  colSel_ = std::clamp(colSel_, 0, lastCol);
  LayoutChanged();
}

// Nothing is checked and no hook runs; the caller keeps all four values inside the grid.
void FlexGridData::Place(int32_t row, int32_t col, int32_t rowSel, int32_t colSel) {
  row_ = row;
  col_ = col;
  rowSel_ = rowSel;
  colSel_ = colSel;
}

// ---- size ------------------------------------------------------------------------------------

void FlexGridData::SetRows(int32_t rows) {
  if (rows < 0 || rows < fixedRows_) Raise(errInvalidProperty);
  const size_t n = static_cast<size_t>(rows);
  if (n < rows_.size()) {
    // Shrinking drops the rows at the bottom together with their texts, colours and RowData.
    rows_.resize(n);
  } else {
    while (rows_.size() < n) rows_.push_back(NewRow());
  }
  Normalise();
}

void FlexGridData::SetCols(int32_t cols) {
  if (cols < 0 || cols < fixedCols_) Raise(errInvalidProperty);
  cols_ = cols;
  // New columns get the ColEntry defaults, that is the default width, general alignment and
  // ColData 0; shrinking cuts every row's cells.
  colEntries_.resize(static_cast<size_t>(cols), ColEntry{});
  for (RowEntry& r : rows_) r.cells.resize(static_cast<size_t>(cols));
  Normalise();
}

void FlexGridData::SetFixedRows(int32_t fixedRows) {
  if (fixedRows < 0 || fixedRows > Rows()) Raise(errInvalidProperty);
  fixedRows_ = fixedRows;
  FixedRowsChanged();
  Normalise();
}

void FlexGridData::SetFixedCols(int32_t fixedCols) {
  if (fixedCols < 0 || fixedCols > cols_) Raise(errInvalidProperty);
  fixedCols_ = fixedCols;
  FixedColsChanged();
  Normalise();
}

void FlexGridData::SetDefaultRowHeight(int32_t twips) {
  if (twips < 0) Raise(errInvalidProperty);
  // Existing rows keep their heights, and no hook runs.
  defaultRowHeight_ = twips;
}

// ---- texts -----------------------------------------------------------------------------------

std::string FlexGridData::TextMatrix(int32_t row, int32_t col) const {
  CheckRow(row);
  CheckCol(col);
  return CellOf(row, col).text;
}

void FlexGridData::SetTextMatrix(int32_t row, int32_t col, std::string_view text) {
  CheckRow(row);
  CheckCol(col);
  // The row and column have been checked, so the cell is reached directly; CellOf gives only read
  // access.
  rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].text = std::string(text);
  ContentChanged();
}

void FlexGridData::SetFormatString(std::string_view format) {
  const std::vector<FlexColumnFormat> columns = ParseFormatString(format);
  // SetCols raises when the format has fewer columns than FixedCols; in that case no column has
  // been changed yet.
  SetCols(static_cast<int32_t>(columns.size()));
  for (size_t c = 0; c < columns.size(); ++c) {
    ColEntry& entry = colEntries_[c];
    entry.alignment = columns[c].alignment;
    if (const std::optional<int32_t> width = CaptionWidth(columns[c].caption)) entry.width = *width;
    // The captions go into row 0 even when row 0 is not fixed.
    if (!rows_.empty()) rows_[0].cells[c].text = columns[c].caption;
  }
  Normalise();
}

void FlexGridData::AddItem(std::string_view item, std::optional<int32_t> index) {
  // Example: with 3 rows, an empty index gives 3, which appends; 0 to 3 are valid, and 4 raises.
  const int32_t at = index.value_or(Rows());
  if (at < 0 || at > Rows()) Raise(kInvalidRowValue, "Invalid Row value");
  RowEntry entry = NewRow();
  size_t col = 0, start = 0;
  // Example with 3 columns: "a\tb" fills a, b and leaves the third cell empty; "a\tb\tc\td" fills
  // a, b, c and drops d.
  while (col < entry.cells.size()) {
    const size_t tab = item.find('\t', start);
    entry.cells[col++].text = std::string(item.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  rows_.insert(rows_.begin() + at, std::move(entry));
  Normalise();
}

void FlexGridData::RemoveItem(int32_t index) {
  CheckRow(index);
  // Fixed rows cannot be removed this way.
  if (index < fixedRows_) Raise(kInvalidRowValue, "Invalid Row value");
  rows_.erase(rows_.begin() + index);
  Normalise();
}

void FlexGridData::Clear() {
  for (RowEntry& r : rows_)
    for (Cell& c : r.cells) c = Cell{};
  ContentChanged();
}

// ---- rows and columns ------------------------------------------------------------------------

int32_t FlexGridData::RowData(int32_t row) const {
  CheckRow(row);
  return rows_[static_cast<size_t>(row)].data;
}

void FlexGridData::SetRowData(int32_t row, int32_t value) {
  CheckRow(row);
  rows_[static_cast<size_t>(row)].data = value;
}

int32_t FlexGridData::ColData(int32_t col) const {
  CheckCol(col);
  return colEntries_[static_cast<size_t>(col)].data;
}

void FlexGridData::SetColData(int32_t col, int32_t value) {
  CheckCol(col);
  colEntries_[static_cast<size_t>(col)].data = value;
}

int32_t FlexGridData::ColWidth(int32_t col) const {
  CheckCol(col);
  return WidthOf(col);
}

void FlexGridData::SetColWidth(int32_t col, int32_t twips) {
  CheckCol(col);
  if (twips < 0) Raise(errInvalidProperty);
  colEntries_[static_cast<size_t>(col)].width = twips;
  Normalise();
}

int32_t FlexGridData::RowHeight(int32_t row) const {
  CheckRow(row);
  return HeightOf(row);
}

void FlexGridData::SetRowHeight(int32_t row, int32_t twips) {
  CheckRow(row);
  if (twips < 0) Raise(errInvalidProperty);
  rows_[static_cast<size_t>(row)].height = twips;
  Normalise();
}

int16_t FlexGridData::ColAlignment(int32_t col) const {
  CheckCol(col);
  return colEntries_[static_cast<size_t>(col)].alignment;
}

void FlexGridData::SetColAlignment(int32_t col, int16_t alignment) {
  CheckCol(col);
  if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral) Raise(errInvalidProperty);
  colEntries_[static_cast<size_t>(col)].alignment = alignment;
  ContentChanged();
}

// ---- current cell and selection --------------------------------------------------------------

void FlexGridData::SetRow(int32_t row) {
  CheckRow(row);
  // moved is worked out before the assignment, so it compares with the old row.
  const bool moved = row != row_;
  row_ = rowSel_ = row;
  // The selection collapses to the current cell: the other corner takes the current column.
  colSel_ = col_;
  CurrentCellChanged(moved);
}

void FlexGridData::SetCol(int32_t col) {
  CheckCol(col);
  const bool moved = col != col_;
  col_ = colSel_ = col;
  rowSel_ = row_;
  CurrentCellChanged(moved);
}

void FlexGridData::SetRowSel(int32_t row) {
  CheckRow(row);
  rowSel_ = row;
  SelectionChanged();
}

void FlexGridData::SetColSel(int32_t col) {
  CheckCol(col);
  colSel_ = col;
  SelectionChanged();
}

// ---- colours ---------------------------------------------------------------------------------

FlexGridData::Cell& FlexGridData::CurrentCell() {
  // row_ and col_ can lie outside an empty grid, so they are checked here too.
  CheckRow(row_);
  CheckCol(col_);
  return rows_[static_cast<size_t>(row_)].cells[static_cast<size_t>(col_)];
}

int32_t FlexGridData::CellForeColor() const {
  CheckRow(row_);
  CheckCol(col_);
  return CellOf(row_, col_).fore.value_or(foreColor_);
}

void FlexGridData::SetCellForeColor(int32_t color) {
  CurrentCell().fore = color;
  ContentChanged();
}

int32_t FlexGridData::CellBackColor() const {
  CheckRow(row_);
  CheckCol(col_);
  // A cell in a fixed row or a fixed column falls back to BackColorFixed when it has no back
  // colour of its own.
  const bool fixed = row_ < fixedRows_ || col_ < fixedCols_;
  return CellOf(row_, col_).back.value_or(fixed ? backColorFixed_ : backColor_);
}

void FlexGridData::SetCellBackColor(int32_t color) {
  CurrentCell().back = color;
  ContentChanged();
}

void FlexGridData::SetForeColor(int32_t color) {
  foreColor_ = color;
  ContentChanged();
}

void FlexGridData::SetBackColor(int32_t color) {
  backColor_ = color;
  ContentChanged();
}

void FlexGridData::SetBackColorFixed(int32_t color) {
  backColorFixed_ = color;
  ContentChanged();
}

// ---- sorting ---------------------------------------------------------------------------------

void FlexGridData::SetSort(int16_t setting) {
  if (setting < flexSortNone || setting > flexSortStringDescending) Raise(errInvalidProperty);
  // With no rows below the fixed rows there is nothing to sort.
  if (setting == flexSortNone || Rows() <= fixedRows_ || cols_ == 0) return;
  const int32_t first = std::min(col_, colSel_), last = std::max(col_, colSel_);
  std::vector<std::vector<std::string>> keys;
  for (size_t r = static_cast<size_t>(fixedRows_); r < rows_.size(); ++r) {
    std::vector<std::string> key;
    for (int32_t c = first; c <= last; ++c) key.push_back(rows_[r].cells[static_cast<size_t>(c)].text);
    keys.push_back(std::move(key));
  }
  const std::vector<size_t> order = SortOrder(keys, setting);
  std::vector<RowEntry> sorted;
  sorted.reserve(order.size());
  // Whole row entries are moved, so RowData, height and cell colours travel with the texts; i
  // counts from the first row that is not fixed.
  for (size_t i : order) sorted.push_back(std::move(rows_[static_cast<size_t>(fixedRows_) + i]));
  std::move(sorted.begin(), sorted.end(), rows_.begin() + fixedRows_);
  ContentChanged();
}

}  // namespace plat
