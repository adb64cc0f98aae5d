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
#include <numeric>

#include "platform/drawing/colors.h"
#include "platform/keycodes.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/drawing/screen.h"

namespace plat {

namespace {

constexpr int32_t kDefaultColWidth = 960;  // twips
constexpr int kTextMargin = 3;             // pixels between a cell's edge and its text
constexpr int32_t kApplicationWorkspace = static_cast<int32_t>(0x8000000C);
constexpr int32_t kHighlight = static_cast<int32_t>(0x8000000D);
constexpr int32_t kHighlightText = static_cast<int32_t>(0x8000000E);
constexpr int32_t kButtonShadow = static_cast<int32_t>(0x80000010);
constexpr int32_t kButtonText = static_cast<int32_t>(0x80000012);
constexpr uint32_t kGridLine = 0xC0C0C0;

QColor ToQColor(int32_t color) {
  const uint32_t bgr = ResolveColor(color);
  return QColor(RedOf(bgr), GreenOf(bgr), BlueOf(bgr));
}

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The text as a number in the system's way of writing numbers: its thousands separator left
// out, its decimal separator read as the point.
double NumberOf(const std::string& text) {
  std::string plain;
  const std::string thousands = ThousandsSeparator();
  const std::string decimal = DecimalSeparator();
  for (size_t i = 0; i < text.size();) {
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

int CompareTexts(const std::string& a, const std::string& b, int16_t setting) {
  switch (setting) {
    case flexSortNumericAscending:
    case flexSortNumericDescending: {
      const double x = NumberOf(a), y = NumberOf(b);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case flexSortGenericAscending:
    case flexSortGenericDescending:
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

bool Descending(int16_t setting) {
  return setting == flexSortGenericDescending || setting == flexSortNumericDescending ||
         setting == flexSortStringNoCaseDescending || setting == flexSortStringDescending;
}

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

}  // namespace

std::vector<size_t> SortOrder(const std::vector<std::vector<std::string>>& keys, int16_t setting) {
  std::vector<size_t> order(keys.size());
  std::iota(order.begin(), order.end(), size_t{0});
  if (setting <= flexSortNone || setting > flexSortStringDescending) return order;
  const bool descending = Descending(setting);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const auto& x = keys[a];
    const auto& y = keys[b];
    for (size_t k = 0; k < std::min(x.size(), y.size()); ++k) {
      const int c = CompareTexts(x[k], y[k], setting);
      if (c != 0) return descending ? c > 0 : c < 0;
    }
    return false;
  });
  return order;
}

void PageGridByWheel(FlexGrid& grid, int32_t rotation) {
  constexpr int32_t kLeastPage = 10;
  int32_t page = kLeastPage;
  if (grid.RowHeight(0) > 0) page = std::max(kLeastPage, grid.HeightTwips() / (2 * grid.RowHeight(0)));
  const int32_t top = rotation > 0 ? std::max(1, grid.TopRow() - page) : std::min(grid.Rows() - 1, grid.TopRow() + page);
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
    : QAbstractScrollArea(parent),
      foreColor_(vbWindowText),
      backColor_(vbWindowBackground),
      backColorFixed_(vbButtonFace) {
  if (!objectName.isEmpty()) setObjectName(objectName);
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setMouseTracking(false);
  cols_ = 2;
  colEntries_.assign(2, ColEntry{0, kDefaultColWidth, flexAlignGeneral});
  rows_.push_back(NewRow());
  rows_.push_back(NewRow());
  UpdateScrollBars();
}

FlexGrid::~FlexGrid() = default;

// ---- checks and units ------------------------------------------------------------------------

void FlexGrid::CheckRow(int32_t row) const {
  if (row < 0 || row >= Rows()) Raise(kInvalidRowValue, "Invalid Row value");
}

void FlexGrid::CheckCol(int32_t col) const {
  if (col < 0 || col >= cols_) Raise(kInvalidColValue, "Invalid Col value");
}

int32_t FlexGrid::DefaultRowHeight() const { return TwipsOf(QFontMetrics(font()).height() + 4); }

FlexGrid::RowEntry FlexGrid::NewRow() const {
  RowEntry entry;
  entry.cells.resize(static_cast<size_t>(cols_));
  entry.height = DefaultRowHeight();
  return entry;
}

int FlexGrid::PixelsOf(int32_t twips) const {
  if (twips <= 0) return 0;
  return std::max(1, Pixels(twips));
}

int32_t FlexGrid::TwipsOf(int pixels) const { return WholeTwips(pixels); }

// ---- size ------------------------------------------------------------------------------------

void FlexGrid::SetRows(int32_t rows) {
  if (rows < 0 || rows < fixedRows_) Raise(errInvalidProperty);
  const size_t n = static_cast<size_t>(rows);
  if (n < rows_.size()) {
    rows_.resize(n);
  } else {
    while (rows_.size() < n) rows_.push_back(NewRow());
  }
  Normalise();
}

void FlexGrid::SetCols(int32_t cols) {
  if (cols < 0 || cols < fixedCols_) Raise(errInvalidProperty);
  cols_ = cols;
  colEntries_.resize(static_cast<size_t>(cols), ColEntry{0, kDefaultColWidth, flexAlignGeneral});
  for (RowEntry& r : rows_) r.cells.resize(static_cast<size_t>(cols));
  Normalise();
}

void FlexGrid::SetFixedRows(int32_t fixedRows) {
  if (fixedRows < 0 || fixedRows > Rows()) Raise(errInvalidProperty);
  fixedRows_ = fixedRows;
  topRow_ = fixedRows;
  Normalise();
}

void FlexGrid::SetFixedCols(int32_t fixedCols) {
  if (fixedCols < 0 || fixedCols > cols_) Raise(errInvalidProperty);
  fixedCols_ = fixedCols;
  leftCol_ = fixedCols;
  Normalise();
}

// ---- texts -----------------------------------------------------------------------------------

std::string FlexGrid::TextMatrix(int32_t row, int32_t col) const {
  CheckRow(row);
  CheckCol(col);
  return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].text;
}

void FlexGrid::SetTextMatrix(int32_t row, int32_t col, std::string_view text) {
  CheckRow(row);
  CheckCol(col);
  rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)].text = std::string(text);
  viewport()->update();
}

void FlexGrid::SetFormatString(std::string_view format) {
  const std::vector<FlexColumnFormat> columns = ParseFormatString(format);
  SetCols(static_cast<int32_t>(columns.size()));
  const QFontMetrics metrics(font());
  for (size_t c = 0; c < columns.size(); ++c) {
    ColEntry& entry = colEntries_[c];
    entry.alignment = columns[c].alignment;
    entry.width = TwipsOf(metrics.horizontalAdvance(Q(columns[c].caption)) + 2 * kTextMargin + 1);
    if (!rows_.empty()) rows_[0].cells[c].text = columns[c].caption;
  }
  Normalise();
}

void FlexGrid::AddItem(std::string_view item, std::optional<int32_t> index) {
  const int32_t at = index.value_or(Rows());
  if (at < 0 || at > Rows()) Raise(kInvalidRowValue, "Invalid Row value");
  RowEntry entry = NewRow();
  size_t col = 0, start = 0;
  while (col < entry.cells.size()) {
    const size_t tab = item.find('\t', start);
    entry.cells[col++].text = std::string(item.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  rows_.insert(rows_.begin() + at, std::move(entry));
  Normalise();
}

void FlexGrid::RemoveItem(int32_t index) {
  CheckRow(index);
  if (index < fixedRows_) Raise(kInvalidRowValue, "Invalid Row value");
  rows_.erase(rows_.begin() + index);
  Normalise();
}

void FlexGrid::Clear() {
  for (RowEntry& r : rows_)
    for (Cell& c : r.cells) c = Cell{};
  viewport()->update();
}

// ---- rows and columns ------------------------------------------------------------------------

int32_t FlexGrid::RowData(int32_t row) const {
  CheckRow(row);
  return rows_[static_cast<size_t>(row)].data;
}

void FlexGrid::SetRowData(int32_t row, int32_t value) {
  CheckRow(row);
  rows_[static_cast<size_t>(row)].data = value;
}

int32_t FlexGrid::ColData(int32_t col) const {
  CheckCol(col);
  return colEntries_[static_cast<size_t>(col)].data;
}

void FlexGrid::SetColData(int32_t col, int32_t value) {
  CheckCol(col);
  colEntries_[static_cast<size_t>(col)].data = value;
}

int32_t FlexGrid::ColWidth(int32_t col) const {
  CheckCol(col);
  return colEntries_[static_cast<size_t>(col)].width;
}

void FlexGrid::SetColWidth(int32_t col, int32_t twips) {
  CheckCol(col);
  if (twips < 0) Raise(errInvalidProperty);
  colEntries_[static_cast<size_t>(col)].width = twips;
  Normalise();
}

int32_t FlexGrid::RowHeight(int32_t row) const {
  CheckRow(row);
  return rows_[static_cast<size_t>(row)].height;
}

void FlexGrid::SetRowHeight(int32_t row, int32_t twips) {
  CheckRow(row);
  if (twips < 0) Raise(errInvalidProperty);
  rows_[static_cast<size_t>(row)].height = twips;
  Normalise();
}

int16_t FlexGrid::ColAlignment(int32_t col) const {
  CheckCol(col);
  return colEntries_[static_cast<size_t>(col)].alignment;
}

void FlexGrid::SetColAlignment(int32_t col, int16_t alignment) {
  CheckCol(col);
  if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral) Raise(errInvalidProperty);
  colEntries_[static_cast<size_t>(col)].alignment = alignment;
  viewport()->update();
}

// ---- current cell and scrolling --------------------------------------------------------------

void FlexGrid::SetRow(int32_t row) {
  CheckRow(row);
  const bool moved = row != row_;
  row_ = rowSel_ = row;
  colSel_ = col_;
  viewport()->update();
  if (moved) emit RowColChange();
  emit SelChange();
}

void FlexGrid::SetCol(int32_t col) {
  CheckCol(col);
  const bool moved = col != col_;
  col_ = colSel_ = col;
  rowSel_ = row_;
  viewport()->update();
  if (moved) emit RowColChange();
  emit SelChange();
}

void FlexGrid::SetRowSel(int32_t row) {
  CheckRow(row);
  rowSel_ = row;
  viewport()->update();
  emit SelChange();
}

void FlexGrid::SetColSel(int32_t col) {
  CheckCol(col);
  colSel_ = col;
  viewport()->update();
  emit SelChange();
}

int32_t FlexGrid::VisibleRowsBelow(int32_t top) const {
  const int available = ViewSize().height() - FixedHeight();
  int used = 0;
  int32_t count = 0;
  for (int32_t r = top; r < Rows(); ++r) {
    used += PixelsOf(rows_[static_cast<size_t>(r)].height);
    if (used > available) break;
    ++count;
  }
  return count;
}

int32_t FlexGrid::MaxTopRow() const {
  const int available = ViewSize().height() - FixedHeight();
  int32_t top = Rows();
  int used = 0;
  while (top - 1 >= fixedRows_) {
    const int h = PixelsOf(rows_[static_cast<size_t>(top - 1)].height);
    if (used + h > available && top < Rows()) break;
    used += h;
    --top;
  }
  return std::max(fixedRows_, std::min(top, Rows() - 1));
}

int32_t FlexGrid::MaxLeftCol() const {
  const int available = ViewSize().width() - FixedWidth();
  int32_t left = cols_;
  int used = 0;
  while (left - 1 >= fixedCols_) {
    const int w = PixelsOf(colEntries_[static_cast<size_t>(left - 1)].width);
    if (used + w > available && left < cols_) break;
    used += w;
    --left;
  }
  return std::max(fixedCols_, std::min(left, cols_ - 1));
}

void FlexGrid::SetTopRow(int32_t row) {
  CheckRow(row);
  const int32_t top = std::clamp(row, fixedRows_, std::max(fixedRows_, MaxTopRow()));
  if (top == topRow_) return;
  topRow_ = top;
  UpdateScrollBars();
  viewport()->update();
  emit Scroll();
}

void FlexGrid::SetLeftCol(int32_t col) {
  CheckCol(col);
  const int32_t left = std::clamp(col, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
  if (left == leftCol_) return;
  leftCol_ = left;
  UpdateScrollBars();
  viewport()->update();
  emit Scroll();
}

void FlexGrid::ShowCell(int32_t row, int32_t col) {
  CheckRow(row);
  CheckCol(col);
  if (row >= fixedRows_) {
    if (row < topRow_) {
      SetTopRow(row);
    } else {
      // Scroll down until the row's bottom is inside the view.
      int32_t top = topRow_;
      while (top < row && VisibleRowsBelow(top) < row - top + 1) ++top;
      SetTopRow(top);
    }
  }
  if (col >= fixedCols_) {
    if (col < leftCol_) {
      SetLeftCol(col);
    } else {
      const int available = ViewSize().width() - FixedWidth();
      int32_t left = leftCol_;
      auto widthFrom = [&](int32_t from) {
        int w = 0;
        for (int32_t c = from; c <= col; ++c) w += PixelsOf(colEntries_[static_cast<size_t>(c)].width);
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
  for (int32_t r = 0; r < std::min(fixedRows_, Rows()); ++r) h += PixelsOf(rows_[static_cast<size_t>(r)].height);
  return h;
}

int FlexGrid::FixedWidth() const {
  int w = 0;
  for (int32_t c = 0; c < std::min(fixedCols_, cols_); ++c) w += PixelsOf(colEntries_[static_cast<size_t>(c)].width);
  return w;
}

QRect FlexGrid::ViewportRect(int32_t row, int32_t col) const {
  auto rowY = [&](int32_t r) {
    int y = 0;
    if (r < fixedRows_) {
      for (int32_t k = 0; k < r; ++k) y += PixelsOf(rows_[static_cast<size_t>(k)].height);
    } else if (r >= topRow_) {
      y = FixedHeight();
      for (int32_t k = topRow_; k < r; ++k) y += PixelsOf(rows_[static_cast<size_t>(k)].height);
    } else {
      y = FixedHeight();
      for (int32_t k = r; k < topRow_; ++k) y -= PixelsOf(rows_[static_cast<size_t>(k)].height);
    }
    return y;
  };
  auto colX = [&](int32_t c) {
    int x = 0;
    if (c < fixedCols_) {
      for (int32_t k = 0; k < c; ++k) x += PixelsOf(colEntries_[static_cast<size_t>(k)].width);
    } else if (c >= leftCol_) {
      x = FixedWidth();
      for (int32_t k = leftCol_; k < c; ++k) x += PixelsOf(colEntries_[static_cast<size_t>(k)].width);
    } else {
      x = FixedWidth();
      for (int32_t k = c; k < leftCol_; ++k) x -= PixelsOf(colEntries_[static_cast<size_t>(k)].width);
    }
    return x;
  };
  return QRect(colX(col), rowY(row), PixelsOf(colEntries_[static_cast<size_t>(col)].width),
               PixelsOf(rows_[static_cast<size_t>(row)].height));
}

QRect FlexGrid::CellRect(int32_t row, int32_t col) const {
  CheckRow(row);
  CheckCol(col);
  const QRect r = ViewportRect(row, col);
  const bool rowShown = row < fixedRows_ || (row >= topRow_ && r.top() < ViewSize().height());
  const bool colShown = col < fixedCols_ || (col >= leftCol_ && r.left() < ViewSize().width());
  if (!rowShown || !colShown || r.isEmpty()) return {};
  return r.translated(viewport()->pos());
}

int32_t FlexGrid::CellLeft() const { return TwipsOf(CellRect(row_, col_).left()); }
int32_t FlexGrid::CellTop() const { return TwipsOf(CellRect(row_, col_).top()); }
int32_t FlexGrid::CellWidth() const { return TwipsOf(CellRect(row_, col_).width()); }
int32_t FlexGrid::CellHeight() const { return TwipsOf(CellRect(row_, col_).height()); }
int32_t FlexGrid::WidthTwips() const { return TwipsOf(width()); }
int32_t FlexGrid::HeightTwips() const { return TwipsOf(height()); }

std::pair<int32_t, int32_t> FlexGrid::CellAt(const QPoint& point) const {
  int32_t row = -1, col = -1;
  int y = 0;
  for (int32_t r = 0; r < std::min(fixedRows_, Rows()) && row < 0; ++r) {
    y += PixelsOf(rows_[static_cast<size_t>(r)].height);
    if (point.y() < y) row = r;
  }
  for (int32_t r = topRow_; r < Rows() && row < 0; ++r) {
    y += PixelsOf(rows_[static_cast<size_t>(r)].height);
    if (point.y() < y) row = r;
  }
  int x = 0;
  for (int32_t c = 0; c < std::min(fixedCols_, cols_) && col < 0; ++c) {
    x += PixelsOf(colEntries_[static_cast<size_t>(c)].width);
    if (point.x() < x) col = c;
  }
  for (int32_t c = leftCol_; c < cols_ && col < 0; ++c) {
    x += PixelsOf(colEntries_[static_cast<size_t>(c)].width);
    if (point.x() < x) col = c;
  }
  return {row, col};
}

void FlexGrid::Normalise() {
  const int32_t lastRow = std::max(0, Rows() - 1);
  const int32_t lastCol = std::max(0, cols_ - 1);
  row_ = std::clamp(row_, 0, lastRow);
  rowSel_ = std::clamp(rowSel_, 0, lastRow);
  col_ = std::clamp(col_, 0, lastCol);
  colSel_ = std::clamp(colSel_, 0, lastCol);
  UpdateScrollBars();
  viewport()->update();
}

void FlexGrid::UpdateScrollBars() {
  const int32_t oldTop = topRow_, oldLeft = leftCol_;
  const int32_t maxTop = std::max(fixedRows_, MaxTopRow());
  const int32_t maxLeft = std::max(fixedCols_, MaxLeftCol());
  topRow_ = std::clamp(topRow_, fixedRows_, maxTop);
  leftCol_ = std::clamp(leftCol_, fixedCols_, maxLeft);
  syncingBars_ = true;
  verticalScrollBar()->setRange(fixedRows_, maxTop);
  verticalScrollBar()->setPageStep(std::max(1, VisibleRowsBelow(topRow_)));
  verticalScrollBar()->setValue(topRow_);
  horizontalScrollBar()->setRange(fixedCols_, maxLeft);
  horizontalScrollBar()->setPageStep(1);
  horizontalScrollBar()->setValue(leftCol_);
  syncingBars_ = false;
  if (oldTop != topRow_ || oldLeft != leftCol_) emit Scroll();
}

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
  row = std::clamp(row, std::min(fixedRows_, Rows() - 1), Rows() - 1);
  col = std::clamp(col, std::min(fixedCols_, cols_ - 1), cols_ - 1);
  if (row < 0 || col < 0) return;
  if (extend) {
    rowSel_ = row;
    colSel_ = col;
    ShowCell(row, col);
    viewport()->update();
    emit SelChange();
    return;
  }
  const bool moved = row != row_ || col != col_;
  row_ = rowSel_ = row;
  col_ = colSel_ = col;
  ShowCell(row, col);
  viewport()->update();
  if (moved) emit RowColChange();
  emit SelChange();
}

// ---- colours ---------------------------------------------------------------------------------

int32_t FlexGrid::CellForeColor() const {
  CheckRow(row_);
  CheckCol(col_);
  return rows_[static_cast<size_t>(row_)].cells[static_cast<size_t>(col_)].fore.value_or(foreColor_);
}

void FlexGrid::SetCellForeColor(int32_t color) {
  CheckRow(row_);
  CheckCol(col_);
  rows_[static_cast<size_t>(row_)].cells[static_cast<size_t>(col_)].fore = color;
  viewport()->update();
}

int32_t FlexGrid::CellBackColor() const {
  CheckRow(row_);
  CheckCol(col_);
  const bool fixed = row_ < fixedRows_ || col_ < fixedCols_;
  return rows_[static_cast<size_t>(row_)].cells[static_cast<size_t>(col_)].back.value_or(fixed ? backColorFixed_
                                                                                               : backColor_);
}

void FlexGrid::SetCellBackColor(int32_t color) {
  CheckRow(row_);
  CheckCol(col_);
  rows_[static_cast<size_t>(row_)].cells[static_cast<size_t>(col_)].back = color;
  viewport()->update();
}

void FlexGrid::SetForeColor(int32_t color) {
  foreColor_ = color;
  viewport()->update();
}

void FlexGrid::SetBackColor(int32_t color) {
  backColor_ = color;
  viewport()->update();
}

void FlexGrid::SetBackColorFixed(int32_t color) {
  backColorFixed_ = color;
  viewport()->update();
}

// ---- sorting ---------------------------------------------------------------------------------

void FlexGrid::SetSort(int16_t setting) {
  if (setting < flexSortNone || setting > flexSortStringDescending) Raise(errInvalidProperty);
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
  for (size_t i : order) sorted.push_back(std::move(rows_[static_cast<size_t>(fixedRows_) + i]));
  std::move(sorted.begin(), sorted.end(), rows_.begin() + fixedRows_);
  viewport()->update();
}

// ---- events ----------------------------------------------------------------------------------

void FlexGrid::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QRect view(QPoint(0, 0), ViewSize());
  painter.fillRect(view, ToQColor(kApplicationWorkspace));
  const int32_t rowFirst = std::min(fixedRows_, Rows()), colFirst = std::min(fixedCols_, cols_);
  const int32_t selTop = std::min(row_, rowSel_), selBottom = std::max(row_, rowSel_);
  const int32_t selLeft = std::min(col_, colSel_), selRight = std::max(col_, colSel_);
  const bool range = selTop != selBottom || selLeft != selRight;

  auto paintCell = [&](int32_t r, int32_t c, const QRect& rect) {
    if (rect.isEmpty()) return;
    const Cell& cell = rows_[static_cast<size_t>(r)].cells[static_cast<size_t>(c)];
    const bool fixed = r < fixedRows_ || c < fixedCols_;
    const bool current = r == row_ && c == col_;
    const bool selected = !fixed && range && !current && r >= selTop && r <= selBottom && c >= selLeft && c <= selRight;
    QColor back = ToQColor(cell.back.value_or(fixed ? backColorFixed_ : backColor_));
    QColor fore = ToQColor(cell.fore.value_or(fixed ? kButtonText : foreColor_));
    if (selected) {
      back = ToQColor(kHighlight);
      fore = ToQColor(kHighlightText);
    }
    painter.fillRect(rect, back);
    painter.setPen(fixed ? ToQColor(kButtonShadow) : QColor(RedOf(kGridLine), GreenOf(kGridLine), BlueOf(kGridLine)));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (!cell.text.empty()) {
      painter.setPen(fore);
      const QRect textRect = rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
      painter.drawText(textRect, static_cast<int>(ToQtAlignment(colEntries_[static_cast<size_t>(c)].alignment)) |
                                     Qt::TextSingleLine, Q(cell.text));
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
  for (int32_t r = topRow_, y = FixedHeight(); r < Rows() && y < view.height(); ++r) {
    rowsShown.push_back(r);
    y += PixelsOf(rows_[static_cast<size_t>(r)].height);
  }
  for (int32_t c = 0; c < colFirst; ++c) colsShown.push_back(c);
  for (int32_t c = leftCol_, x = FixedWidth(); c < cols_ && x < view.width(); ++c) {
    colsShown.push_back(c);
    x += PixelsOf(colEntries_[static_cast<size_t>(c)].width);
  }
  for (int32_t r : rowsShown)
    for (int32_t c : colsShown) paintCell(r, c, ViewportRect(r, c));
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return EmitPendingFocus();
  const auto [row, col] = CellAt(event->position().toPoint());
  if (row < 0 || col < 0) return EmitPendingFocus();
  const bool fixedRow = row < fixedRows_, fixedCol = col < fixedCols_;
  if (!fixedRow && !fixedCol) {
    SetCurrent(row, col, (event->modifiers() & Qt::ShiftModifier) != 0);
    dragging_ = true;
  } else if (fixedRow && !fixedCol) {
    SetCol(col);  // a column caption makes its column the current one
  } else if (!fixedRow && fixedCol) {
    SetRow(row);
  }
  EmitPendingFocus();
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const auto [row, col] = CellAt(event->position().toPoint());
  if (row >= fixedRows_ && col >= fixedCols_ && (row != rowSel_ || col != colSel_)) SetCurrent(row, col, true);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = false;
  if (event->button() == Qt::LeftButton) emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  mousePressEvent(event);
  dragging_ = false;
  if (event->button() == Qt::LeftButton) emit DblClick();
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
  const int code = VirtualKeyFromQt(event->key(), event->modifiers());
  const int shift = ShiftBitsFromQt(event->modifiers());
  emit KeyDown(code, shift);
  const bool extend = shift & ShiftMask;
  const bool ctrl = shift & CtrlMask;
  const int32_t r = extend ? rowSel_ : row_;
  const int32_t c = extend ? colSel_ : col_;
  const int32_t page = std::max(1, VisibleRowsBelow(topRow_));
  switch (code) {
    case vk::Up: SetCurrent(r - 1, c, extend); break;
    case vk::Down: SetCurrent(std::max(r + 1, fixedRows_), c, extend); break;
    case vk::Left: SetCurrent(r, c - 1, extend); break;
    case vk::Right: SetCurrent(r, std::max(c + 1, fixedCols_), extend); break;
    // With Ctrl the page keys belong to the window (a tab control turns its pages with them).
    case vk::PageUp:
      if (ctrl) return event->ignore();
      SetCurrent(r - page, c, extend);
      break;
    case vk::PageDown:
      if (ctrl) return event->ignore();
      SetCurrent(r + page, c, extend);
      break;
    case vk::Home: SetCurrent(ctrl ? fixedRows_ : r, ctrl ? c : fixedCols_, extend); break;
    case vk::End: SetCurrent(ctrl ? Rows() - 1 : r, ctrl ? c : cols_ - 1, extend); break;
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
  QTimer::singleShot(0, this, [this] { EmitPendingFocus(); });
}

void FlexGrid::EmitPendingFocus() {
  if (!focusPending_) return;
  focusPending_ = false;
  if (hasFocus()) emit GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
  emit LostFocus();
}

bool FlexGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    event->ignore();
    return false;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace plat
