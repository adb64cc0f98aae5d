#pragma once
// One project: flags, names, 101 parameters, 101 results and the fonts of the drawing texts.
// Packed, the same record is record 1 of a project file and the whole of the defaults file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "records/paramindex.h"

namespace bym {

struct ProjectRecord {
  int16_t InUse = 0;  // -1 once the slot holds a project
  int16_t VersionMajor = 0;
  int16_t VersionMinor = 0;
  int16_t VersionRevision = 0;
  int16_t Metric = 0;      // flag: shown in metres (-1) or feet and inches (0)
  int16_t DoubleDeep = 0;  // flag
  std::string ProjectName;  // 50 characters in the packed form
  std::string UserName;     // 30
  std::array<double, 101> Params{};
  std::array<double, 101> Results{};
  std::string ReservedText;  // 1994, never read
  int16_t LogoPosition = 0;  // 1 bottom left, 2 bottom right above the title block
  int16_t GuidanceType = 0;  // 0 unguided, 1 rail, 2 wire
  std::string TitleFontName;  // 20
  float TitleFontSize = 0;
  int16_t SaveCount = 0;
  std::string DimensionFontName;  // 20
  float DimensionFontSize = 0;

  // The orientation element r of the by-orientation pairs: the whole-number value of
  // Params(AreaRotated), 0 or 1 (the pairs refuse any other with error 9).
  int Orientation() const;
};

// Field widths and the offsets of the packed form.
namespace PackedRecord {
inline constexpr size_t Size = 3756;
inline constexpr size_t ProjectNameWidth = 50;
inline constexpr size_t UserNameWidth = 30;
inline constexpr size_t ReservedTextWidth = 1994;
inline constexpr size_t FontNameWidth = 20;

inline constexpr size_t InUse = 0;
inline constexpr size_t VersionMajor = 2;
inline constexpr size_t VersionMinor = 4;
inline constexpr size_t VersionRevision = 6;
inline constexpr size_t Metric = 8;
inline constexpr size_t DoubleDeep = 10;
inline constexpr size_t ProjectName = 12;
inline constexpr size_t UserName = 62;
inline constexpr size_t Params = 92;
inline constexpr size_t Results = 900;
inline constexpr size_t ReservedText = 1708;
inline constexpr size_t LogoPosition = 3702;
inline constexpr size_t GuidanceType = 3704;
inline constexpr size_t TitleFontName = 3706;
inline constexpr size_t TitleFontSize = 3726;
inline constexpr size_t SaveCount = 3730;
inline constexpr size_t DimensionFontName = 3732;
inline constexpr size_t DimensionFontSize = 3752;
}  // namespace PackedRecord

using PackedProjectRecord = std::array<uint8_t, PackedRecord::Size>;

// Field by field, little-endian, text in Windows-1252 padded with blanks (longer text is cut).
PackedProjectRecord PackRecord(const ProjectRecord& record);
// The reverse; text keeps its trailing blanks. `bytes` must hold at least PackedRecord::Size
// bytes (only the first PackedRecord::Size are read).
ProjectRecord UnpackRecord(std::span<const uint8_t> bytes);

}  // namespace bym
