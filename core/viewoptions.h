#pragma once
// The drawing options of the main window's View menu. The window that starts a drawing (a
// redraw, a print, an export) reads the menu's check marks once and hands them to the drawing
// as a ViewOptions value, so that the drawing code reads no window and draws, tests and
// benchmarks the same without one.
#include <array>
#include <bitset>
#include <cstddef>

namespace bym {

enum class ViewOption {
  PalletOutlines,   // "Display Pallet Outlines"
  UnusedSpace,      // "Display Unused Space In Red"
  Grid,             // "Display Grid"
  Dimensions,       // "Display Dimensions"
  TitleBlock,       // "Display Title Block"
  RackSections,     // "Display Rack Sections"
  BuildingColumns,  // "Display Building Columns"
  CompanyLogo,      // "Display Company Logo"
  ThreeDMode,       // "3D Mode"
};

inline constexpr std::array<ViewOption, 9> kAllViewOptions{
    ViewOption::PalletOutlines, ViewOption::UnusedSpace,     ViewOption::Grid,
    ViewOption::Dimensions,     ViewOption::TitleBlock,      ViewOption::RackSections,
    ViewOption::BuildingColumns, ViewOption::CompanyLogo,    ViewOption::ThreeDMode,
};

// Which options are on; a new value has every option off.
class ViewOptions {
public:
  static ViewOptions All(bool on) {
    ViewOptions options;
    if (on) options.on_.set();
    return options;
  }
  bool operator[](ViewOption option) const { return on_[Index(option)]; }
  ViewOptions& Set(ViewOption option, bool on) {
    on_[Index(option)] = on;
    return *this;
  }
  bool operator==(const ViewOptions&) const = default;

private:
  static size_t Index(ViewOption option) { return static_cast<size_t>(option); }
  std::bitset<kAllViewOptions.size()> on_;
};

}  // namespace bym
