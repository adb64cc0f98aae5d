// The object as a whole: its defaults and its settings members.
#include "output/pdf/pdf_print.h"

#include <cmath>

#include "output/pdf/pdfformat.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"

namespace bym {

namespace {

// The class banner that ends the title of every message of the writer.
constexpr const char* kBanner = "ZOR-PDF Print 1.0";

constexpr double kPointsPerMillimetre = 72 / 25.4;
constexpr double kPointsPerCentimetre = 72 / 2.54;

struct PageFormat {
  double width, height;
};
// A4, A3, A5, Letter, Legal in points.
constexpr PageFormat kFormats[] = {{595.28, 841.89}, {841.89, 1190.55}, {420.94, 595.28}, {612, 792}, {612, 1008}};

}  // namespace

// Settings are reset only after the font metrics are read, so an object whose metrics fail still
// has the header's defaults and its first page-size slot.
PDF_Print::PDF_Print(PdfProgramState program) : Program(std::move(program)) { PDFInit(); }

void PDF_Print::ShowSettingError(const std::string& prompt, const std::string& subject) const {
  plat::MsgBox(prompt, plat::vbCritical | plat::vbOKOnly, subject + kBanner);
}

bool PDF_Print::PDFInitialized() const { return Initialized; }

void PDF_Print::PDFInit() {
  // A folder that is already set is kept. Only an empty one is filled in: with the program's
  // folder, or with Images/PDF-FONTS under DataRootOverride when that is given.
  if (FontFolder.empty()) {
    FontFolder = Program.DataRootOverride.empty()
                     ? plat::ProgramFolder()
                     : plat::JoinPath(plat::JoinPath(Program.DataRootOverride, "Images"), "PDF-FONTS");
  }
  PDFLoadAfm(FontFolder);
  // When the metrics load leaves Initialized false, every reset below is skipped and the fields
  // keep the values they already had.
  if (!Initialized) return;

  ObjectOffsets.clear();
  PageContentObjects.clear();
  PageWidths.clear();
  PageHeights.clear();
  PageHasLinks.clear();
  PageLinkCounts.clear();
  LinkTable.clear();
  FontObjects.clear();
  LinkCount = 0;
  UnderlineOn = BoldOn = ItalicOn = false;
  // Slots and cursors count from 1, so their users index the vectors with value − 1.
  OffsetSlot = FontSlot = PageSizeCursor = PageSizeSlot = 1;

  ScaleFactor = kPointsPerCentimetre;
  // With centimetres, 28.35/28.35 gives a margin of about one unit. The cell margin is then about
  // 0.1 × 28.35 ≈ 2.83, and both values pass through CInt.
  DefaultMargin = plat::CInt(ScaleFactor / 28.35);
  // Passing -1 for right and bottom makes them copy left and top.
  PDFSetMargins(DefaultMargin, DefaultMargin, -1, -1);
  CellMargin = plat::CInt(DefaultMargin / 10.0 * ScaleFactor);

  CurrentX = LeftMargin;
  CurrentY = TopMargin;
  LineWidth = 0.567;

  ObjectBuffer.clear();
  ImageObjectBuffer.clear();
  PageContent.clear();
  LineColorOp = "0 G";
  FontChangeCount = 1;
  DrawColorOp = "0 g";
  TextColorOp = "0 g";

  // Any slots from an earlier document are dropped, leaving one A4 portrait slot.
  SlotWidths.assign(1, kFormats[0].width);
  SlotHeights.assign(1, kFormats[0].height);
  SlotOrientations.assign(1, "p");

  InfoProducer.clear();
  InfoAuthor.clear();
  InfoCreator.clear();
  InfoKeywords.clear();
  InfoSubject.clear();
}

// ---- unit and page size ----

void PDF_Print::PDFSetUnit(int32_t str_Unite) {
  switch (str_Unite) {
    case 0:
      ScaleFactor = 1;
      break;
    case 1:
      ScaleFactor = kPointsPerMillimetre;
      break;
    case 2:
      ScaleFactor = kPointsPerCentimetre;
      break;
    default:
      // After the message the unit falls back to centimetres, the same as the default.
      ShowSettingError("Incorrect Unit of Measure : " + std::to_string(str_Unite) + ".\r\nUsing centimeter ",
                       "Error in measurement unit - ");
      ScaleFactor = kPointsPerCentimetre;
  }
}

std::string PDF_Print::PDFGetUnit() const {
  // Exact comparison works because ScaleFactor is only ever set from these same constants. Any
  // other value gives an empty string.
  if (ScaleFactor == 1) return "pt";
  if (ScaleFactor == kPointsPerMillimetre) return "mm";
  if (ScaleFactor == kPointsPerCentimetre) return "cm";
  return {};
}

void PDF_Print::PDFFormatPage(int32_t str_FormatPage) {
  // PageSizeSlot counts from 1, so 1 becomes index 0.
  const int slot = PageSizeSlot - 1;
  // Only 0 to 4 index kFormats. Anything outside that range is reported and treated as 0 (A4).
  if (str_FormatPage < 0 || str_FormatPage > 4) {
    ShowSettingError("Format page set incorrectly : " + std::to_string(str_FormatPage) + ".\r\nFormat page set to A4.",
                     "Format Page - ");
    str_FormatPage = 0;
  }
  SlotWidths[slot] = kFormats[str_FormatPage].width;
  SlotHeights[slot] = kFormats[str_FormatPage].height;
}

void PDF_Print::PDFFormatPage(const std::vector<double>& str_FormatPage) {
  // Fewer than two numbers are refused. They are joined into text for the message, for example
  // {200} becomes "200" and {} becomes "", and the string overload sets A4. Numbers after the
  // first two are ignored.
  if (str_FormatPage.size() < 2) {
    std::string value;
    for (const double v : str_FormatPage) value += (value.empty() ? "" : ", ") + plat::NumberText(v);
    PDFFormatPage(std::string_view(value));
    return;
  }
  SlotWidths[PageSizeSlot - 1] = str_FormatPage[0];
  SlotHeights[PageSizeSlot - 1] = str_FormatPage[1];
}

// This overload always rejects its text: it shows the message and sets the current slot to A4.
void PDF_Print::PDFFormatPage(std::string_view str_FormatPage) {
  ShowSettingError("Format page set incorrectly : " + std::string(str_FormatPage) + ".\r\nFormat page set to A4",
                   "Format Page - ");
  SlotWidths[PageSizeSlot - 1] = kFormats[0].width;
  SlotHeights[PageSizeSlot - 1] = kFormats[0].height;
}

void PDF_Print::PDFOrientation(int32_t str_Orientation) {
  if (str_Orientation != 0 && str_Orientation != 1) {
    ShowSettingError("Orientation set incorrectly: " + std::to_string(str_Orientation) +
                         ".\r\nOrientation set to portrait.",
                     "Error in orientation - ");
    // Any value other than 0 or 1 is treated as portrait.
    str_Orientation = 1;
  }
  const int slot = PageSizeSlot - 1;
  // Both sides are rounded to whole points first. A4 595.28 × 841.89 becomes 595 × 842 in
  // portrait, or 842 × 595 in landscape with the sides exchanged.
  const int16_t width = plat::CInt(SlotWidths[slot]);
  const int16_t height = plat::CInt(SlotHeights[slot]);
  const bool landscape = str_Orientation == 0;
  SlotWidths[slot] = landscape ? height : width;
  SlotHeights[slot] = landscape ? width : height;
  SlotOrientations[slot] = landscape ? "l" : "p";
}

// These width and height members read or write only the current slot, PageSizeSlot − 1.
void PDF_Print::PDFPageWidth(double in_PageWidth) { SlotWidths[PageSizeSlot - 1] = in_PageWidth; }
double PDF_Print::PDFGetPageWidth() const { return SlotWidths[PageSizeSlot - 1]; }
void PDF_Print::PDFPageHeight(double in_PageHeight) { SlotHeights[PageSizeSlot - 1] = in_PageHeight; }
double PDF_Print::PDFGetPageHeight() const { return SlotHeights[PageSizeSlot - 1]; }
double PDF_Print::CurrentPageHeight() const { return SlotHeights[PageSizeSlot - 1]; }

// ---- margins and position ----

void PDF_Print::PDFSetLeftMargin(double in_left) { LeftMargin = plat::CInt(in_left); }
double PDF_Print::PDFGetLeftMargin() const { return LeftMargin; }
void PDF_Print::PDFSetRightMargin(double in_right) { RightMargin = plat::CInt(in_right); }
double PDF_Print::PDFGetRightMargin() const { return RightMargin; }
void PDF_Print::PDFSetTopMargin(double in_top) { TopMargin = plat::CInt(in_top); }
double PDF_Print::PDFGetTopMargin() const { return TopMargin; }
void PDF_Print::PDFSetBottomMargin(double in_bottom) { BottomMargin = plat::CInt(in_bottom); }
double PDF_Print::PDFGetBottomMargin() const { return BottomMargin; }
void PDF_Print::PDFSetCellMargin(double in_cell) { CellMargin = plat::CInt(in_cell); }
double PDF_Print::PDFGetCellMargin() const { return CellMargin; }

// Margins are stored as whole user units. Unlike the single-side setters, nothing is rounded here,
// because the arguments are already int16_t.
void PDF_Print::PDFSetMargins(int16_t in_left, int16_t in_top, int16_t in_right, int16_t in_bottom) {
  LeftMargin = in_left;
  TopMargin = in_top;
  RightMargin = in_right == -1 ? in_left : in_right;
  BottomMargin = in_bottom == -1 ? in_top : in_bottom;
}

// The current position is kept as a double and is rounded only when it is read here.
int16_t PDF_Print::PDFGetX() const { return plat::CInt(CurrentX); }
int16_t PDF_Print::PDFGetY() const { return plat::CInt(CurrentY); }

// ---- document information and end-of-document flags ----

void PDF_Print::PDFProducer(const std::string& str_Producer) { InfoProducer = str_Producer; }
void PDF_Print::PDFSubject(const std::string& str_Subject) { InfoSubject = str_Subject; }
void PDF_Print::PDFKeywords(const std::string& str_Keywords) { InfoKeywords = str_Keywords; }
void PDF_Print::PDFCreator(const std::string& str_Creator) { InfoCreator = str_Creator; }
void PDF_Print::PDFAuthor(const std::string& str_Author) { InfoAuthor = str_Author; }
void PDF_Print::PDFTitle(const std::string& str_Title) { InfoTitle = str_Title; }
void PDF_Print::PDFConfirm(bool boConfirm) { ConfirmOn = boConfirm; }
void PDF_Print::PDFView(bool boView) { ViewOn = boView; }

// ---- line and drawing mode ----

void PDF_Print::PDFSetLineStyle(int32_t pLineStyle) { DashPattern = PDFDashPattern(pLineStyle); }
void PDF_Print::PDFSetLineWidth(double pLineWidth) { LineWidth = pLineWidth; }
double PDF_Print::PDFGetLineWidth() const { return LineWidth; }

// The draw mode is stored as the operator text, which is empty, "D" or "DB". An invalid value
// shows a message and then clears it, as mode 0 does.
void PDF_Print::PDFSetDrawMode(int32_t pDrawMode) {
  switch (pDrawMode) {
    case 0:
      DrawModeOp.clear();
      break;
    case 1:
      DrawModeOp = "D";
      break;
    case 2:
      DrawModeOp = "DB";
      break;
    default:
      ShowSettingError("Draw Mode set incorrectly : " + std::to_string(pDrawMode) + ".\r\nDraw mode set to normal",
                       "Object Rectangle - ");
      DrawModeOp.clear();
  }
}

}  // namespace bym
