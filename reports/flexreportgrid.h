/*
 * Adapts a platform flexible grid to the ReportGrid interface by forwarding each override
 * unchanged to the wrapped grid, so report builds fill the window's grid through ReportGrid alone.
 */
#pragma once
// The report window's flexible grid as the report builds see it.
#include "platform/controls/flexgrid.h"
#include "reports/content/reportgrid.h"

namespace bym {

class FlexReportGrid : public ReportGrid {
public:
  // Only a reference is kept, so the FlexGrid must outlive this adapter.
  explicit FlexReportGrid(plat::FlexGrid& grid) : grid_(grid) {}

  int32_t Rows() const override { return grid_.Rows(); }
  int32_t Cols() const override { return grid_.Cols(); }
  void SetRows(int32_t rows) override { grid_.SetRows(rows); }
  void Clear() override { grid_.Clear(); }
  void SetFormatString(const std::string& format) override { grid_.SetFormatString(format); }
  void AddItem(const std::string& tabbedFields) override { grid_.AddItem(tabbedFields); }
  std::string TextMatrix(int32_t row, int32_t col) const override { return grid_.TextMatrix(row, col); }
  void SetTextMatrix(int32_t row, int32_t col, const std::string& text) override { grid_.SetTextMatrix(row, col, text); }

private:
  // Not owned; every call reaches the live control, never a copy of its cells.
  plat::FlexGrid& grid_;
};

}  // namespace bym
