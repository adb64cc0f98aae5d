#pragma once
// The spreadsheet programs that a grid is exported to. Excel's automation does not exist on this
// system: asking for its application object raises error 429, as on a machine without Excel.
// LibreOffice Calc takes the sheet instead: the cells are collected in a CalcDocument, written as
// a flat OpenDocument spreadsheet (.fods) into the user's private temporary folder and opened in
// Calc as a new, untitled document made from that file, so nothing the user keeps is ever
// overwritten and Calc asks for a name when the user saves.
//
// Only a LibreOffice with a window-system plug-in can show a sheet. Debian's headless packages
// (-nogui, which the tests use to read spreadsheets back) have none: started on a document, they
// end after a while with "Unspecified Application Error" and show nothing. Such a LibreOffice
// counts as no Calc at all.
//
//   plat::CalcDocument sheet;                 // raises 429 when LibreOffice is not installed
//   sheet.SetSheetName("Statistics");
//   sheet.SetString(0, 0, "NAME");            // column, row; both from 0
//   sheet.SetOptimalWidth();
//   sheet.Show();                             // Calc opens the new document
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

inline constexpr int errCantCreateObject = 429;

// Excel's application object: never available here (error 429).
[[noreturn]] void CreateExcelApplication();

// The LibreOffice program that opens spreadsheets ("soffice", else "libreoffice", on the PATH),
// "" when there is none.
std::string CalcProgram();
// False for a LibreOffice that cannot show a window: its program folder (where `program` leads,
// links followed) holds the office program "soffice.bin" but no window-system plug-in
// ("libvclplug_..."). A program found anywhere else (a wrapper of a sandboxed package) is
// taken at its word.
bool CalcShowsWindows(const std::string& program);

class CalcDocument {
public:
  // A new, empty document of one sheet. Raises error 429 when LibreOffice is not installed, or
  // only a LibreOffice that cannot show windows.
  CalcDocument();
  // A document that is only written to a file (no program needed).
  struct Detached {};
  explicit CalcDocument(Detached) {}

  // The sheet's name; empty keeps Calc's own ("Sheet1"). Characters that Calc refuses in a
  // sheet name ([ ] * ? : / \) become "_".
  void SetSheetName(std::string_view name);
  // The cell's text, always held as text (a leading "=" stays text, never a formula).
  void SetString(int32_t col, int32_t row, std::string_view text);
  // Every column as wide as its widest cell.
  void SetOptimalWidth() { optimalWidth_ = true; }

  // The document as a flat OpenDocument spreadsheet (UTF-8 XML).
  std::string FlatXml() const;
  // Writes FlatXml to `path`, in place of an existing file only once the new one is complete:
  // a failure (61 "Disk full", 70 "Permission denied", 76 "Path not found", ...) leaves the
  // old file as it was.
  void Save(const std::string& path) const;
  // Writes the document into the private temporary folder and starts Calc on it as a new
  // document, watching it for a moment: raises the file's error when it cannot be written, 429
  // when Calc does not start or ends at once with a failure (it has then shown nothing).
  void Show();
  // How long Show watches Calc start.
  static constexpr int kStartWatchMs = 2000;
  // The file Show wrote ("" before).
  const std::string& ShownFile() const { return shownFile_; }

private:
  std::string program_;
  std::string sheetName_;
  std::map<int32_t, std::map<int32_t, std::string>> cells_;  // row, then column
  bool optimalWidth_ = false;
  std::string shownFile_;
};

}  // namespace plat
