#pragma once
// What a report build does to the grid it fills. The report window's flexible grid is one such
// grid; TextGrid, a plain table of texts, is another, so the builds run and are tested without
// any widget.
#include <cstdint>
#include <string>

namespace bym {

class ReportGrid {
public:
  virtual ~ReportGrid() = default;

  // Rows (the header row 0 included) and columns.
  virtual int32_t Rows() const = 0;
  virtual int32_t Cols() const = 0;
  virtual void SetRows(int32_t rows) = 0;
  // Empties every cell; the rows and columns stay.
  virtual void Clear() = 0;
  // Columns, alignments, widths and captions from a format string: "|" separates the columns,
  // a leading "<", "^" or ">" aligns one left, centred or right, and the rest is its caption in
  // row 0, blanks included, whose length sets the column's width.
  virtual void SetFormatString(const std::string& format) = 0;
  // Appends a row: the text's tab-separated fields go into columns 0, 1, 2 ...
  virtual void AddItem(const std::string& tabbedFields) = 0;
  virtual std::string TextMatrix(int32_t row, int32_t col) const = 0;
  virtual void SetTextMatrix(int32_t row, int32_t col, const std::string& text) = 0;
};

}  // namespace bym
