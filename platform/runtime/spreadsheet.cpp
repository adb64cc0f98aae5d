#include "platform/runtime/spreadsheet.h"

#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/runtime/events.h"
#include "platform/runtime/fileerrors.h"
#include "platform/runtime/filereplacement.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/process.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {

namespace {

// Advance widths (thousandths of the font size) of the printable ASCII characters, space to
// tilde, in Liberation Sans, Calc's default font (metrically Helvetica's). Every other
// character counts as a digit.
constexpr int kSansWidths[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};
constexpr int kOtherWidth = 556;
// Calc's default: 10 point text, columns 0.889 inch wide, and 0.1 inch added to the widest
// text by its optimal width.
constexpr double kFontPoints = 10;
constexpr double kOptimalExtraPoints = 7.2;

double TextPoints(const QString& text) {
  double units = 0;
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (ch.isLowSurrogate()) continue;
    units += (c >= 32 && c <= 126) ? kSansWidths[c - 32] : kOtherWidth;
  }
  return units * kFontPoints / 1000;
}

std::string XmlAttribute(std::string_view text) {
  std::string out;
  for (const QChar ch : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) {
    const char16_t c = ch.unicode();
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) out += '_';
    else out += QString(ch).toStdString();
  }
  return out;
}

// The cell's text as the content of a paragraph: markup characters escaped, every blank kept
// (a paragraph collapses runs of blanks and drops them at its ends), tabs and line breaks as
// their elements, other control characters (which XML cannot hold) as "?".
std::string ParagraphText(const QString& text) {
  std::string out;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    if (c == ' ') {
      qsizetype run = 1;
      while (i + run < n && text[i + run] == QChar(' ')) ++run;
      const bool inside = i > 0 && i + run < n;
      qsizetype spaced = run;
      if (inside) {
        out += ' ';
        --spaced;
      }
      if (spaced == 1) out += "<text:s/>";
      else if (spaced > 1) out += "<text:s text:c=\"" + std::to_string(spaced) + "\"/>";
      i += run - 1;
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '\t') {
      out += "<text:tab/>";
    } else if (c == '\n') {
      out += "<text:line-break/>";
    } else if (c == '\r') {
      if (i + 1 >= n || text[i + 1] != QChar('\n')) out += "<text:line-break/>";
    } else if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) {
      out += '?';
    } else if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
      out += QString(text.mid(i, 2)).toStdString();
      ++i;
    } else if (text[i].isSurrogate()) {
      out += '?';
    } else {
      out += QString(text[i]).toStdString();
    }
  }
  return out;
}

std::string Points(double value) { return FormatInvariant(value, "0.00") + "pt"; }

}  // namespace

void CreateExcelApplication() { Raise(errCantCreateObject, "ActiveX component can't create object"); }

bool CalcShowsWindows(const std::string& program) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::canonical(program, error).parent_path();
  if (error || !std::filesystem::exists(folder / "soffice.bin", error)) return true;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().filename().string().starts_with("libvclplug_")) return true;
  }
  return false;
}

std::string CalcProgram() {
  for (const char* name : {"soffice", "libreoffice"}) {
    const std::string path = FindProgram(name);
    if (!path.empty()) return path;
  }
  return {};
}

CalcDocument::CalcDocument() : program_(CalcProgram()) {
  if (program_.empty() || !CalcShowsWindows(program_)) Raise(errCantCreateObject, "ActiveX component can't create object");
}

void CalcDocument::SetSheetName(std::string_view name) {
  std::string cleaned(name);
  for (char& c : cleaned)
    if (c == '[' || c == ']' || c == '*' || c == '?' || c == ':' || c == '/' || c == '\\') c = '_';
  sheetName_ = cleaned;
}

void CalcDocument::SetString(int32_t col, int32_t row, std::string_view text) {
  if (col < 0 || row < 0) Raise(errInvalidCall);
  // An empty text empties the cell, as in Calc.
  if (text.empty()) {
    if (auto found = cells_.find(row); found != cells_.end()) {
      found->second.erase(col);
      if (found->second.empty()) cells_.erase(found);
    }
    return;
  }
  cells_[row][col] = std::string(text);
}

std::string CalcDocument::FlatXml() const {
  int32_t columns = 0;
  for (const auto& [row, cells] : cells_)
    if (!cells.empty()) columns = std::max(columns, cells.rbegin()->first + 1);
  std::vector<double> widths(static_cast<size_t>(columns), 0.0);
  if (optimalWidth_) {
    for (const auto& [row, cells] : cells_)
      for (const auto& [col, text] : cells) {
        double& w = widths[static_cast<size_t>(col)];
        w = std::max(w, TextPoints(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
      }
  }

  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
      " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
      " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
      " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
      " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
      " office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
      "<office:automatic-styles>\n";
  // Calc works out optimal widths when the user asks, not when it opens a file: each column
  // gets the width of its widest text in Calc's default font, which is what it would choose.
  for (int32_t c = 0; c < columns; ++c) {
    xml += "<style:style style:name=\"co" + std::to_string(c + 1) + "\" style:family=\"table-column\">";
    xml += "<style:table-column-properties";
    if (optimalWidth_) {
      const double w = widths[static_cast<size_t>(c)];
      if (w > 0) xml += " style:column-width=\"" + Points(w + kOptimalExtraPoints) + "\"";
      xml += " style:use-optimal-column-width=\"true\"";
    }
    xml += "/></style:style>\n";
  }
  xml += "</office:automatic-styles>\n<office:body>\n<office:spreadsheet>\n<table:table";
  if (!sheetName_.empty()) xml += " table:name=\"" + XmlAttribute(sheetName_) + "\"";
  xml += ">\n";
  for (int32_t c = 0; c < columns; ++c)
    xml += "<table:table-column table:style-name=\"co" + std::to_string(c + 1) + "\"/>\n";
  const std::string emptyCells =
      "<table:table-cell table:number-columns-repeated=\"" + std::to_string(std::max(columns, 1)) + "\"/>";
  int32_t nextRow = 0;
  for (const auto& [row, cells] : cells_) {
    if (row > nextRow) {
      xml += "<table:table-row table:number-rows-repeated=\"" + std::to_string(row - nextRow) + "\">" + emptyCells +
             "</table:table-row>\n";
    }
    xml += "<table:table-row>";
    int32_t nextCol = 0;
    for (const auto& [col, text] : cells) {
      if (col > nextCol)
        xml += "<table:table-cell table:number-columns-repeated=\"" + std::to_string(col - nextCol) + "\"/>";
      xml += "<table:table-cell office:value-type=\"string\"><text:p>" +
             ParagraphText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) +
             "</text:p></table:table-cell>";
      nextCol = col + 1;
    }
    xml += "</table:table-row>\n";
    nextRow = row + 1;
  }
  if (cells_.empty()) xml += "<table:table-row>" + emptyCells + "</table:table-row>\n";
  xml += "</table:table>\n</office:spreadsheet>\n</office:body>\n</office:document>\n";
  return xml;
}

void CalcDocument::Save(const std::string& path) const { ReplaceFile(path, FlatXml()); }

void CalcDocument::Show() {
  std::string path = JoinPath(UserTempFolder(), "sheet-XXXXXX.fods");
  const int fd = mkstemps(path.data(), 5);
  if (fd < 0) Raise(FileErrorNumber(errno));
  close(fd);
  Save(path);
  shownFile_ = path;
  // -n: a new document from the file as its template, so Calc shows it untitled. Calc that ends
  // at once has failed (no display, a broken installation), unless it ended well, having handed
  // the document to a Calc already running; one still running at the end of the watch is
  // showing the sheet.
  const ProcessRun run =
      RunProgram({program_, "--calc", "-n", path}, std::chrono::milliseconds(kStartWatchMs), [] { DoEvents(); });
  if (!run.started) Raise(errCantCreateObject, "ActiveX component can't create object");
  if (run.finished && run.exitCode != 0) {
    Raise(errCantCreateObject, "LibreOffice Calc ended without showing the sheet (exit status" + Str(run.exitCode) + ")");
  }
}

}  // namespace plat
