#pragma once
// The records the PDF writer keeps: a colour split into its parts, a link area, a bookmark and
// an embedded JPEG image, and what the writer takes from the running program when it is made.
#include <cstdint>
#include <string>

namespace bym {

// A colour as three 16-bit parts, each 0 to 255 when it comes from a colour number.
struct ColorTriple {
  int16_t Red = 0;
  int16_t Green = 0;
  int16_t Blue = 0;
  bool operator==(const ColorTriple&) const = default;
};

// A link area of a page, in points from the bottom-left corner of the page: left edge `X`, top
// edge `Y`, and what the reader opens (`Target`, a web address or any text).
struct LinkRecord {
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
  std::string Target;  // Windows-1252
};

// One bookmark. `First`, `Next`, `Prev`, `Last` and `Parent` are indices into the list of
// bookmarks; a top-level bookmark's parent is the number of bookmarks, which stands for the root.
struct BookmarkRecord {
  std::string Text;  // Windows-1252
  int16_t Level = 0;
  double Y = 0;  // user units from the top of the page
  int16_t Page = 0;
  bool HasPrev = false;
  bool HasNext = false;
  bool HasFirst = false;
  bool HasLast = false;
  int16_t First = 0;
  int16_t Next = 0;
  int16_t Prev = 0;
  int16_t Last = 0;
  int16_t Parent = 0;
};

// A JPEG file to be embedded unchanged: its size from the frame header, its colour space and
// all of its bytes.
struct ImageRecord {
  int32_t PixelWidth = 0;
  int32_t PixelHeight = 0;
  std::string ColorSpace;  // "DeviceGray", "DeviceRGB" or "DeviceCMYK"
  int32_t BitsPerComponent = 8;
  std::string Filter;       // "DCTDecode"
  std::string Data;         // every byte of the file
  std::string DensityUnit;  // "Dots", "Dots/inch (DPI)", "Dots/cm", or empty without a JFIF header
  int32_t FileSize = 0;
};

// What a writer takes from the running program when it is made: the development data folder
// (its font metrics are read from there in a development run) and whether this is one (the
// failures of creating the output then reach the caller at once).
struct PdfProgramState {
  std::string DataRootOverride;
  bool DeveloperMode = false;
};

}  // namespace bym
