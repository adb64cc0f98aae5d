// What a reader adds to the document and how it opens it: the watermark on every page, the
// bookmarks (outline items), and the catalog's open action, page layout, page mode and viewer
// preferences.
#include <algorithm>
#include <cmath>

#include "output/pdf/pdf_print.h"
#include "output/pdf/pdfformat.h"
#include "platform/runtime/codepage.h"

namespace bym {

// ---- options ----

void PDF_Print::PDFSetZoomMode(int32_t pZoomMode) { ZoomMode = pZoomMode; }
std::optional<int32_t> PDF_Print::PDFGetZoomMode() const { return ZoomMode; }

void PDF_Print::PDFSetLayoutMode(int32_t pLayoutMode) {
  if (pLayoutMode < 0 || pLayoutMode > 3) {
    ShowSettingError("Layout incorrect : " + std::to_string(pLayoutMode) +
                         ".\r\nLayout will be set to simple single page.",
                     "Layout Mode - ");
    pLayoutMode = 0;
  }
  LayoutMode = pLayoutMode;
}
std::optional<int32_t> PDF_Print::PDFGetLayoutMode() const { return LayoutMode; }

void PDF_Print::PDFUseThumbs(bool boThumbs) { ThumbsOn = boThumbs; }
void PDF_Print::PDFUseOutlines(bool boOutlines) { OutlinesOn = boOutlines; }

void PDF_Print::PDFSetViewerPreferences(int32_t pViewerPref) {
  ViewerPrefsOn = true;
  ViewerPrefs = pViewerPref;
}

void PDF_Print::PDFWatermark(const std::string& sWatermark) {
  WatermarkOn = true;
  WatermarkText = plat::Utf8ToAnsiText(sWatermark);
}

void PDF_Print::AppendCatalogOptions() {
  const std::string firstPage = std::to_string(PageObjects.at(0));
  const int32_t zoom = ZoomMode.value_or(0);
  if (zoom == 0) ObjectBuffer += "/OpenAction [" + firstPage + " 0 R /Fit]\r\n";
  else if (zoom == 1) ObjectBuffer += "/OpenAction [" + firstPage + " 0 R /FitH null]\r\n";
  else if (zoom == 2) ObjectBuffer += "/OpenAction [" + firstPage + " 0 R /XYZ null null 1]\r\n";
  else ObjectBuffer += "/OpenAction [" + firstPage + " 0 R /XYZ null null " + PDFFormatNumber(zoom / 100.0, 2) + "]\r\n";

  switch (LayoutMode.value_or(0)) {
    case 0:
      ObjectBuffer += "/PageLayout /SinglePage\r\n";
      break;
    case 1:
      ObjectBuffer += "/PageLayout /OneColumn\r\n";
      break;
    case 2:
      ObjectBuffer += "/PageLayout /TwoColumnLeft\r\n";
      break;
    default:
      break;
  }

  // One page mode only: with both panes asked for, the bookmarks win. The outline root is named
  // whenever bookmarks were written, so they are never lost for want of the pane.
  if (ThumbsOn && !OutlinesOn) ObjectBuffer += "/PageMode /UseThumbs\r\n";
  if (!Bookmarks.empty()) ObjectBuffer += "/Outlines " + std::to_string(OutlinesObject) + " 0 R\r\n";
  if (OutlinesOn) ObjectBuffer += "/PageMode /UseOutlines\r\n";

  if (ViewerPrefsOn) {
    const std::string digits = std::to_string(ViewerPrefs.value_or(0));
    std::string preferences;
    static const struct {
      char digit;
      const char* line;
    } kPreferences[] = {{'2', "/HideMenubar true"},     {'1', "/HideToolbar true"},  {'3', "/HideWindowUI true"},
                        {'6', "/DisplayDocTitle true"}, {'5', "/CenterWindow true"}, {'4', "/FitWindow true"}};
    for (const auto& preference : kPreferences)
      if (digits.find(preference.digit) != std::string::npos) preferences += std::string(preference.line) + "\r\n";
    if (!preferences.empty()) ObjectBuffer += "/ViewerPreferences<<\r\n" + preferences + ">>\r\n";
  }
}

// ---- watermark ----

void PDF_Print::PDFDrawWatermark() {
  PDFSetFont(0, 50, 2);
  PDFSetTextColor(std::vector<double>{255, 192, 203});
  const double w = CurrentWidth(WatermarkText);
  // 45 taken as radians: the place every earlier watermark of ours was drawn at.
  const double y = (std::sin(45.0) * w + PDFGetPageHeight()) / 2.15;
  const double x = (PDFGetPageWidth() - std::cos(45.0) * w) / 2.75;
  PDFPrintRotatedText(WatermarkText, x, y);
}

void PDF_Print::PDFPrintRotatedText(const std::string& text, double x, double y) {
  PDFSetRotation(45);
  TextOutAnsi(text, x, y);
  PDFSetRotation(0);
}

// ---- bookmarks ----

void PDF_Print::PDFSetBookmark(const std::string& str_Text, int16_t iLevel, double y) {
  BookmarkRecord bookmark;
  bookmark.Text = plat::Utf8ToAnsiText(str_Text);
  bookmark.Level = iLevel;
  bookmark.Y = y == -1 ? CurrentY : y;
  bookmark.Page = PageNumber;
  Bookmarks.push_back(std::move(bookmark));
}

void PDF_Print::PDFPutBookmarks() {
  if (Bookmarks.empty()) return;
  const auto count = static_cast<int16_t>(Bookmarks.size());

  // Linking: each bookmark hangs from the last one seen a level above it, next to the last one
  // seen at its own level. A bookmark never goes more than one level below the one before it
  // (it would have nothing to hang from); the first is always at the top.
  std::vector<int16_t> lastAtLevel;
  int level = 0;
  int lastTop = 0;
  for (int16_t i = 0; i < count; ++i) {
    BookmarkRecord& b = Bookmarks[i];
    const int own = std::clamp<int>(b.Level, 0, i == 0 ? 0 : level + 1);
    if (own > 0) {
      BookmarkRecord& parent = Bookmarks[lastAtLevel[own - 1]];
      b.Parent = lastAtLevel[own - 1];
      parent.Last = i;
      parent.HasLast = true;
      if (own > level) {
        parent.First = i;
        parent.HasFirst = true;
      }
    } else {
      b.Parent = count;
      lastTop = i;
    }
    if (own <= level && i > 0) {
      BookmarkRecord& previous = Bookmarks[lastAtLevel[own]];
      previous.Next = i;
      previous.HasNext = true;
      b.Prev = lastAtLevel[own];
      b.HasPrev = true;
    }
    lastAtLevel.resize(own + 1);
    lastAtLevel[own] = i;
    level = own;
  }

  const int first = ObjectCount + 1;
  for (const BookmarkRecord& b : Bookmarks) {
    const int16_t number = NextObject();
    const int page = std::clamp<int>(b.Page, 1, static_cast<int>(PageObjects.size()));
    const double height = SlotHeights[std::min<size_t>(page, SlotHeights.size()) - 1];
    ObjectBuffer = std::to_string(number) + " 0 obj\r\n<</Title (" + PdfLiteral(b.Text) + ")\r\n/Parent " +
                   std::to_string(first + b.Parent) + " 0 R\r\n";
    if (b.HasPrev) ObjectBuffer += "/Prev " + std::to_string(first + b.Prev) + " 0 R\r\n";
    if (b.HasNext) ObjectBuffer += "/Next " + std::to_string(first + b.Next) + " 0 R\r\n";
    if (b.HasFirst) ObjectBuffer += "/First " + std::to_string(first + b.First) + " 0 R\r\n";
    if (b.HasLast) ObjectBuffer += "/Last " + std::to_string(first + b.Last) + " 0 R\r\n";
    ObjectBuffer += "/Dest [" + std::to_string(PageObjects[page - 1]) + " 0 R /XYZ 0 " +
                    PDFFormatNumber(height - b.Y * ScaleFactor, 2) + " null]\r\n/Count 0>>\r\nendobj\r\n";
    WriteObject();
  }

  OutlinesObject = NextObject();
  ObjectBuffer = std::to_string(OutlinesObject) + " 0 obj\r\n<</Type /Outlines /First " + std::to_string(first) +
                 " 0 R\r\n/Last " + std::to_string(first + lastTop) + " 0 R>>\r\nendobj\r\n";
  WriteObject();
}

}  // namespace bym
