// Fonts: the list of fonts a document declares (the metrics files of the font folder), the
// current font, text widths from the metrics, and the font objects of the file.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "output/pdf/pdf_print.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/filereading.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/events.h"

namespace bym {

namespace {

constexpr const char* kFamilies[] = {"Helvetica", "Courier", "Times", "Symbol", "ZapfDingbats"};

bool IsMetricsFileName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.size() > 4 && name.ends_with(".afm");
}

// The items of a text split at single blanks, as the metrics reader takes them.
std::string Item(std::string_view field, size_t index) {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    const size_t blank = field.find(' ', start);
    if (blank == std::string_view::npos) return {};
    start = blank + 1;
  }
  return std::string(field.substr(start, field.find(' ', start) - start));
}

std::string_view TrimBlanks(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

}  // namespace

void PDF_Print::PDFPathConfiguration(const std::string& sPathConfig) { FontFolder = sPathConfig; }

void PDF_Print::PDFLoadAfm(const std::string& sPathAFM) {
  std::error_code error;
  if (!std::filesystem::is_directory(sPathAFM, error)) plat::Raise(plat::errPathNotFound);
  // Sorted, so that a document's /F numbers do not depend on how the file system lists files.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(sPathAFM, error)) {
    const std::string file = entry.path().filename().string();
    if (entry.is_regular_file(error) && IsMetricsFileName(file)) names.push_back(file.substr(0, file.size() - 4));
  }
  if (error) plat::Raise(plat::errPathFileAccess);
  std::sort(names.begin(), names.end());

  if (names.empty()) {
    plat::MsgBox("The Adobe font files (*.afm) were not found in the folder\r" + sPathAFM +
                     "\rExport to PDF file is aborted",
                 plat::vbOKOnly);
    Initialized = false;
    return;
  }
  FontNames = std::move(names);
  FontFolder = sPathAFM;
  Initialized = true;
}

void PDF_Print::PDFSetFont(int32_t str_Fontname, int16_t in_FontSize, int32_t str_Style) {
  if (str_Fontname < 0 || str_Fontname > 4) {
    plat::MsgBox("Font name set incorrectly : " + std::to_string(str_Fontname) + ".\r\nFont set to Times New Roman.",
                 plat::vbCritical | plat::vbOKOnly, "Font name - ZOR-PDF Print 1.0");
    ItalicOn = BoldOn = false;
    FontName = "Times-Roman";
    FontSize = in_FontSize;
    ++FontChangeCount;
    plat::DoEventsNowAndThen();
    return;
  }
  const std::string digits = std::to_string(str_Style);
  ItalicOn = digits.find('1') != std::string::npos;
  BoldOn = digits.find('2') != std::string::npos;
  // Underlining is for the next text only, which clears it.
  if (digits.find('3') != std::string::npos) UnderlineOn = true;

  const std::string family = kFamilies[str_Fontname];
  const bool times = str_Fontname == 2;
  std::string suffix;
  if (BoldOn && ItalicOn) suffix = times ? "-BoldItalic" : "-BoldOblique";
  else if (BoldOn) suffix = "-Bold";
  else if (ItalicOn) suffix = times ? "-Italic" : "-Oblique";
  else if (times) suffix = "-Roman";

  FontName = family + suffix;
  if (in_FontSize > 0) FontSize = in_FontSize;
  ++FontChangeCount;
  plat::DoEventsNowAndThen();
}

void PDF_Print::PDFSetFontSize(double points) {
  if (!std::isfinite(points)) plat::Raise(plat::errOverflow);
  if (points > 0) FontSize = points;
}

void PDF_Print::LoadCharWidths(const std::string& fontName) {
  // Read before anything changes, so that a missing file leaves the table of the last font
  // (and is tried again at the next measurement).
  const std::string text = plat::ReadWholeFile(plat::JoinPath(FontFolder, fontName + ".afm"));

  std::array<int16_t, 256> widths{};
  bool inMetrics = false;
  int firstCode = 0;
  int lastParsed = 0;
  int lastCode = 0;  // stays 0 for a file without an end marker: then every width is 0
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = std::string_view(text).substr(start, end - start);
    start = end + 1;

    // The lines of unencoded glyphs carry the code -1: the table ends at the first of them.
    if (line.find("EndCharMetrics") != std::string_view::npos || line.find("-1 ;") != std::string_view::npos) {
      lastCode = lastParsed;
      break;
    }
    if (!inMetrics) {
      inMetrics = line.find("StartCharMetrics") != std::string_view::npos;
      continue;
    }
    const size_t semi = line.find(';');
    if (semi == std::string_view::npos) continue;
    const size_t semi2 = line.find(';', semi + 1);
    const std::string_view codeField = TrimBlanks(line.substr(0, semi));
    const std::string_view widthField = TrimBlanks(line.substr(semi + 1, semi2 == std::string_view::npos ? std::string_view::npos : semi2 - semi - 1));
    const double code = plat::Val(Item(codeField, 1));
    const double width = plat::Fix(plat::Val(Item(widthField, 1)));
    if (code < 1 || code > 255 || std::abs(width) > 32767) continue;
    const int c = static_cast<int>(code);
    widths[c] = static_cast<int16_t>(width);
    if (firstCode == 0) firstCode = c;
    lastParsed = c;
  }
  for (int c = 1; c < 256; ++c)
    if (c < firstCode || c > lastCode) widths[c] = 0;

  CharWidths = widths;
  WidthsFont = fontName;
}

double PDF_Print::MeasureAnsi(std::string_view ansi, double size) const {
  long long sum = 0;
  for (const char ch : ansi) sum += CharWidths[static_cast<unsigned char>(ch)];
  return size * static_cast<double>(sum) / 1000;
}

double PDF_Print::PDFGetStringWidth(std::string& str_Txt, std::string& str_FName, int16_t& in_FSize, double MaxWidth) {
  if (str_Txt.empty()) return 0;
  if (str_FName.empty()) str_FName = FontName;
  // The current size as it is, fractions included; the caller's size comes back whole.
  const double size = in_FSize == 0 ? FontSize : in_FSize;
  if (in_FSize == 0) in_FSize = static_cast<int16_t>(std::lround(FontSize));
  if (str_FName != WidthsFont) LoadCharWidths(str_FName);

  const std::string ansi = plat::Utf8ToAnsiText(str_Txt);
  long long sum = 0;
  for (size_t i = 0; i < ansi.size(); ++i) {
    const int width = CharWidths[static_cast<unsigned char>(ansi[i])];
    if (MaxWidth > 0 && static_cast<double>(sum + width) * size > MaxWidth * 1000) {
      str_Txt = plat::AnsiToUtf8(ansi.substr(0, i));
      break;
    }
    sum += width;
  }
  return size * static_cast<double>(sum) / 1000;
}

double PDF_Print::PDFGetStringWidth(const std::string& str_Txt, const std::string& str_FName, int16_t in_FSize) {
  std::string text = str_Txt;
  std::string font = str_FName;
  return PDFGetStringWidth(text, font, in_FSize);
}

double PDF_Print::PDFTextHeight() const { return FontSize * ScaleFactor; }

int PDF_Print::FontNumber() const {
  if (FontName.empty()) return 1;
  const auto found = std::find(FontNames.begin(), FontNames.end(), FontName);
  return found == FontNames.end() ? 0 : static_cast<int>(found - FontNames.begin()) + 1;
}

void PDF_Print::PDFPutFonts() {
  for (const std::string& name : FontNames) {
    const int16_t number = NextObject();
    ++FontCount;
    if (static_cast<int>(FontObjects.size()) < FontSlot) FontObjects.resize(FontSlot);
    FontObjects[FontSlot - 1] = number;
    ++FontSlot;
    ObjectBuffer = std::to_string(number) + " 0 obj\r\n<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F" +
                   std::to_string(FontCount) + "\r\n/BaseFont /" + name + "\r\n";
    // Symbol and ZapfDingbats are read with their own codes, as their metrics give them: the
    // Windows encoding would map their characters to glyph names these fonts do not have.
    if (!name.starts_with("Symbol") && !name.starts_with("ZapfDingbats"))
      ObjectBuffer += "/Encoding /WinAnsiEncoding\r\n";
    ObjectBuffer += ">>\r\nendobj\r\n";
    WriteObject();
  }
}

}  // namespace bym
