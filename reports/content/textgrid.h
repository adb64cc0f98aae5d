#pragma once
// A report grid that is nothing but a table of texts: what bym-dump prints and what the tests of
// the report builds read.
#include <string>
#include <vector>

#include "reports/content/reportgrid.h"

namespace bym {

class TextGrid : public ReportGrid {
public:
  enum class Alignment { Left, Centre, Right };

  int32_t Rows() const override { return static_cast<int32_t>(cells_.size()); }
  int32_t Cols() const override { return static_cast<int32_t>(alignments_.size()); }
  void SetRows(int32_t rows) override;
  void Clear() override;
  void SetFormatString(const std::string& format) override;
  void AddItem(const std::string& tabbedFields) override;
  // A cell outside the grid raises run-time error 9 (subscript out of range).
  std::string TextMatrix(int32_t row, int32_t col) const override;
  void SetTextMatrix(int32_t row, int32_t col, const std::string& text) override;

  Alignment ColAlignment(int32_t col) const { return alignments_.at(static_cast<size_t>(col)); }
  const std::vector<std::string>& Row(int32_t row) const { return cells_.at(static_cast<size_t>(row)); }
  // One line a row, the cells separated by tabs, each line ended by a line feed.
  std::string ToText() const;

private:
  void CheckCell(int32_t row, int32_t col) const;

  std::vector<Alignment> alignments_;
  std::vector<std::vector<std::string>> cells_;
};

}  // namespace bym
