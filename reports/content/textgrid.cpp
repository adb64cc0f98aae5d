/*
 * Keeps a report grid in memory as rows of strings plus one alignment per column. SetFormatString
 * fixes the column count and writes the captions into row 0, AddItem appends rows cut or padded to
 * that count, and the cell accessors check bounds before indexing.
 */
#include "reports/content/textgrid.h"

#include "platform/runtime/gridformat.h"
#include "platform/runtime/runtimeerror.h"

namespace bym {

namespace {

// Each separator closes a field, so a text ending in one gives a trailing empty field and an empty
// text gives one empty field.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    fields.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  fields.push_back(text.substr(start));
  return fields;
}

}  // namespace

void TextGrid::SetRows(int32_t rows) {
  if (rows < 0) plat::Raise(plat::errInvalidProperty);
  // New rows get as many empty cells as there are columns; shrinking drops rows from the end.
  cells_.resize(static_cast<size_t>(rows), std::vector<std::string>(alignments_.size()));
}

void TextGrid::Clear() {
  // Row 0's captions are emptied too; SetFormatString rewrites them, as InitializeGrid does right
  // after.
  for (auto& row : cells_)
    for (auto& cell : row) cell.clear();
}

void TextGrid::SetFormatString(const std::string& format) {
  alignments_.clear();
  std::vector<std::string> captions;
  for (plat::FlexColumnFormat& column : plat::ParseFormatString(format)) {
    // A column without a mark (general) shows its texts at the left, in the window's grid too.
    alignments_.push_back(column.alignment == plat::flexAlignCenterCenter ? Alignment::Centre
                          : column.alignment == plat::flexAlignRightCenter ? Alignment::Right
                                                                            : Alignment::Left);
    captions.push_back(std::move(column.caption));
  }
  // Row 0 must exist to take the captions; every row is then fitted to the new column count.
  if (cells_.empty()) cells_.emplace_back();
  for (auto& row : cells_) row.resize(alignments_.size());
  cells_[0] = captions;
}

void TextGrid::AddItem(const std::string& tabbedFields) {
  std::vector<std::string> row = SplitAt(tabbedFields, '\t');
  row.resize(alignments_.size());  // fields beyond the last column are dropped
  cells_.push_back(std::move(row));
}

void TextGrid::CheckCell(int32_t row, int32_t col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) plat::Raise(plat::errSubscriptOutOfRange);
}

std::string TextGrid::TextMatrix(int32_t row, int32_t col) const {
  CheckCell(row, col);
  return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TextGrid::SetTextMatrix(int32_t row, int32_t col, const std::string& text) {
  CheckCell(row, col);
  cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
}

std::string TextGrid::ToText() const {
  std::string out;
  for (const auto& row : cells_) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out += '\t';
      out += row[c];
    }
    out += '\n';
  }
  return out;
}

}  // namespace bym
