#pragma once
// PDF_Print: the program's own writer of PDF 1.3 files. Uncompressed page contents, the 14
// standard Type 1 fonts (never embedded; their widths come from the .afm metrics files beside
// the program), JPEG images embedded as they are, link annotations, bookmarks and viewer
// options. One object writes one document:
//
//   PDF_Print pdf({DataRootOverride, DeveloperMode});
//   if (!pdf.PDFInitialized()) return;     // no font metrics: the user has been told
//   pdf.PDFFileName(path);                  // checks the target; nothing is written yet
//   pdf.PDFTitle("...");                    // information texts, viewer flags
//   pdf.PDFBeginDoc();
//   pdf.PDFFormatPage(3); pdf.PDFSetUnit(0); pdf.PDFOrientation(0);   // page 1's size
//   pdf.PDFDrawLine(10, 20, 110, 20); pdf.PDFSetFont(0, 10); pdf.PDFTextOut("Hi", 100, 200);
//   pdf.PDFEndPage(); pdf.PDFNewPage();     // at every page break
//   pdf.PDFEndPage(); pdf.PDFEndDoc();      // writes the file, then confirms and shows it
//
// Positions are in user units (points, millimetres or centimetres, `PDFSetUnit`) from the
// top-left corner of the page, y growing downwards. Texts are UTF-8; they are written in
// Windows-1252, the code page of the fonts, as their readers see them best (plat::Utf8ToAnsiText:
// a no-break blank a blank, a letter whose mark is missing without it, anything else "?").
//
// The file is written as it is made, from `PDFBeginDoc` on, into a temporary file beside the
// target that `PDFEndDoc` puts in the target's place: a document of any size takes the same
// memory, and one that fails or is dropped half-way leaves an existing file as it was. A write that
// fails (a full disk) ends the document: its temporary file is removed at once, and every later
// member that writes, PDFEndDoc included, raises that failure again, so a document missing bytes
// never takes the target's place. A rejected setting shows a message box (titled "... - ZOR-PDF
// Print 1.0") and goes on with a default; other failures raise plat::RuntimeError to the caller.
#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/pdf/pdfrecords.h"
#include "platform/runtime/filereplacement.h"
#include "platform/runtime/runtimeerror.h"

namespace bym {

class PDF_Print {
public:
  // Lists the font metrics of the font folder (the program's folder, or the development data
  // folder's "Images/PDF-FONTS" in a development run) and sets the defaults. Without any
  // metrics file the user is told and `PDFInitialized` is false. A font folder that does not
  // exist raises error 76.
  explicit PDF_Print(PdfProgramState program = {});
  PDF_Print(const PDF_Print&) = delete;
  PDF_Print& operator=(const PDF_Print&) = delete;

  // ---- object and settings ----
  bool PDFInitialized() const;
  void PDFInit();
  // 0 points, 1 millimetres, 2 centimetres (the default). Nothing stored is converted.
  void PDFSetUnit(int32_t str_Unite);
  std::string PDFGetUnit() const;  // "pt", "mm", "cm"
  // The current page-size slot: 0 A4, 1 A3, 2 A5, 3 Letter, 4 Legal; or width and height in
  // points. Anything else shows a message and sets A4.
  void PDFFormatPage(int32_t str_FormatPage);
  void PDFFormatPage(const std::vector<double>& str_FormatPage);
  void PDFFormatPage(std::string_view str_FormatPage);
  // 0 landscape, 1 portrait: the slot's size in whole points, exchanged for landscape.
  void PDFOrientation(int32_t str_Orientation);
  void PDFPageWidth(double in_PageWidth);
  double PDFGetPageWidth() const;
  void PDFPageHeight(double in_PageHeight);
  double PDFGetPageHeight() const;
  // Margins in user units, rounded to whole numbers.
  void PDFSetLeftMargin(double in_left);
  double PDFGetLeftMargin() const;
  void PDFSetRightMargin(double in_right);
  double PDFGetRightMargin() const;
  void PDFSetTopMargin(double in_top);
  double PDFGetTopMargin() const;
  void PDFSetBottomMargin(double in_bottom);
  double PDFGetBottomMargin() const;
  void PDFSetCellMargin(double in_cell);
  double PDFGetCellMargin() const;
  // A right or bottom of -1 takes the left or top value.
  void PDFSetMargins(int16_t in_left, int16_t in_top, int16_t in_right = -1, int16_t in_bottom = -1);
  int16_t PDFGetX() const;
  int16_t PDFGetY() const;
  // Document information.
  void PDFProducer(const std::string& str_Producer);
  void PDFSubject(const std::string& str_Subject);
  void PDFKeywords(const std::string& str_Keywords);
  void PDFCreator(const std::string& str_Creator);
  void PDFAuthor(const std::string& str_Author);
  void PDFTitle(const std::string& str_Title);
  // At the end of the document: "PDF file generated." and/or the file shown in the viewer.
  void PDFConfirm(bool boConfirm);
  void PDFView(bool boView);
  // 0 solid, 1 dashed, 2 dash-dot, 3 dash-dot-dot.
  void PDFSetLineStyle(int32_t pLineStyle);
  void PDFSetLineWidth(double pLineWidth);
  double PDFGetLineWidth() const;
  // 0 outline, 1 fill, 2 fill and outline.
  void PDFSetDrawMode(int32_t pDrawMode);

  // ---- fonts and measuring ----
  // Sets the font folder for the next metrics read; the font list stays as it was.
  void PDFPathConfiguration(const std::string& sPathConfig);
  // Lists the .afm files of a folder as the fonts every document declares.
  void PDFLoadAfm(const std::string& sPathAFM);
  // Font 0 Helvetica, 1 Courier, 2 Times, 3 Symbol, 4 ZapfDingbats; a size of 0 or less keeps
  // the size; style digits: 1 italic, 2 bold, 3 underline (the next text only).
  void PDFSetFont(int32_t str_Fontname, int16_t in_FontSize, int32_t str_Style = 0);
  // The current font's size in points, fractions kept (a drawing scaled to its page writes its
  // texts at the sizes they have there); 0 or less keeps the size.
  void PDFSetFontSize(double points);
  // The width of a text in points. An empty font name or a size of 0 means the current one and
  // is filled in; with `MaxWidth` > 0 the text is cut back to the longest beginning that fits.
  double PDFGetStringWidth(std::string& str_Txt, std::string& str_FName, int16_t& in_FSize, double MaxWidth = 0);
  double PDFGetStringWidth(const std::string& str_Txt, const std::string& str_FName = {}, int16_t in_FSize = 0);
  double PDFTextHeight() const;

  // ---- document ----
  // Checks that the target can be written as the file replacement writes it, which refuses what
  // it refuses, naming the file and the cause (nothing is written until PDFEndDoc).
  void PDFFileName(const std::string& str_FileName);
  std::string PDFGetFileName() const;
  void PDFBeginDoc();
  // Ends the use of the current page size: the next page's size starts as a copy of it.
  void PDFEndPage();
  void PDFNewPage();
  // Writes the file, then confirms and shows it when asked.
  void PDFEndDoc();
  int16_t PDFPageNumber() const;
  int16_t PDFNbPage() const;

  // ---- lines, shapes and colours ----
  void PDFDrawLine(double x1, double y1, double x2, double y2);
  void PDFDrawLineHor(double x, double y, double w);
  void PDFDrawLineVer(double x, double y, double h);
  void PDFDrawRectangle(double x, double y, double w, double h, const std::string& URLLink = {});
  // x1, y1, x2, y2, ...: a closed polygon through the points.
  void PDFDrawPolygon(const std::vector<double>& pParam);
  // The arc of radius r about (x, y), counter-clockwise as seen on the page from StartAngle to
  // EndAngle (degrees, 0 pointing right), stroked in the line colour and width as Bezier
  // curves of at most a quarter circle each.
  void PDFDrawArc(double x, double y, double r, double StartAngle, double EndAngle);
  // The ellipse inside the box at (x, y) of width rx and height ry (ry 0: a circle).
  void PDFDrawEllipse(double x, double y, double rx, double ry = 0, const std::string& URLLink = {});
  // A colour number (red + 256 green + 65536 blue), an HTML colour "#RRGGBB", or {r, g, b}.
  void PDFSetTextColor(double gColor);
  void PDFSetTextColor(std::string_view gColor);
  void PDFSetTextColor(const std::vector<double>& gColor);
  std::string PDFGetTextColor() const;
  void PDFSetLineColor(double gColor);
  void PDFSetLineColor(std::string_view gColor);
  void PDFSetLineColor(const std::vector<double>& gColor);
  std::string PDFGetLineColor() const;
  void PDFSetDrawColor(double gColor);
  void PDFSetDrawColor(std::string_view gColor);
  void PDFSetDrawColor(const std::vector<double>& gColor);
  std::string PDFGetDrawColor() const;

  // ---- text ----
  // Degrees counter-clockwise, for the next text only.
  void PDFSetRotation(double pAngle);
  // The text with the start of its baseline at (x, y); an x or y of exactly 0 means the current
  // position.
  void PDFTextOut(const std::string& str_Text, double x = 0, double y = 0);

  // ---- cells and links ----
  // 0 centre, 1 left, 2 right, 3 full justification.
  void PDFSetAlignement(int32_t gAlignement);
  std::string PDFGetAlignement() const;
  // For the next cell: 0 none, 1 frame, 2 top, 3 bottom, 4 left, 5 right, or digits of these.
  void PDFSetBorder(int32_t gBorder);
  void PDFSetFill(bool bFill);
  // A cell of width w whose text wraps at blanks (and at line breaks), h the line height.
  void PDFCell(const std::string& str_Text, double x, double y, double w, double h, const std::string& URLLink = {});
  // An underlined text at (x, y) that the reader opens as a link to `str_Link` (or the text).
  void PDFLink(double x, double y, const std::string& str_Text, const std::string& str_Link = {});

  // ---- images ----
  // The pixel size of a JPEG file, 0 when it is refused.
  double PDFImageWidth(const std::string& pFileName);
  double PDFImageHeight(const std::string& pFileName);
  // A JPEG with its top-left corner at (x, y); a width or height of 0 keeps the pixels' aspect,
  // both 0 place one pixel per point.
  void PDFImage(const std::string& pFileName, double x, double y, double w = 0, double h = 0,
                const std::string& URLLink = {});

  // ---- watermark, bookmarks and viewer options ----
  void PDFWatermark(const std::string& sWatermark);
  // A bookmark to the current page at y (-1: the current position).
  void PDFSetBookmark(const std::string& str_Text, int16_t iLevel = 0, double y = -1);
  // 0 fit the page, 1 fit the width, 2 actual size, else a zoom in per cent.
  void PDFSetZoomMode(int32_t pZoomMode);
  std::optional<int32_t> PDFGetZoomMode() const;
  // 0 single page, 1 one column, 2 two columns, 3 no layout entry.
  void PDFSetLayoutMode(int32_t pLayoutMode);
  std::optional<int32_t> PDFGetLayoutMode() const;
  void PDFUseThumbs(bool boThumbs);
  void PDFUseOutlines(bool boOutlines);
  // Digits: 1 hide the tool bar, 2 the menu bar, 3 the window controls, 4 fit the window,
  // 5 centre it, 6 show the document title.
  void PDFSetViewerPreferences(int32_t pViewerPref);

private:
  enum class ColorKind { Text, Line, Draw };

  // Opened by every drawing member before it appends to the page: hands the page's content on
  // to the file when it has grown, and takes back what the member appended when it fails
  // half-way (a number that is not finite, a missing font), so the page never holds a partial
  // shape.
  class ContentMark {
  public:
    explicit ContentMark(PDF_Print& pdf)
        : content_((pdf.FlushContent(), pdf.PageContent)),
          size_(content_.size()),
          exceptions_(std::uncaught_exceptions()) {}
    ~ContentMark() {
      if (std::uncaught_exceptions() > exceptions_) content_.resize(size_);
    }
    ContentMark(const ContentMark&) = delete;
    ContentMark& operator=(const ContentMark&) = delete;

  private:
    std::string& content_;
    size_t size_;
    int exceptions_;
  };

  // settings
  double CurrentPageHeight() const;
  void ShowSettingError(const std::string& prompt, const std::string& subject) const;
  void SetColor(ColorKind kind, const ColorTriple& color);
  void SetColorFromText(ColorKind kind, std::string_view text);
  static std::string PDFColorOperator(const ColorTriple& color, ColorKind kind);
  std::string PDFDashPattern(int32_t style) const;

  // fonts
  void LoadCharWidths(const std::string& fontName);
  double MeasureAnsi(std::string_view ansi, double size) const;
  double CurrentWidth(std::string_view ansi);  // in the current font and size, in points
  int FontNumber() const;
  void PDFPutFonts();

  // document assembly
  void PDFPutHeader();
  void PDFPutInfo();
  void PDFBeginContentStream();
  void PDFEndContentStream();
  void PDFPutPages();
  void PDFPutResources();
  void PDFPutPage(int page);
  void PDFPutCatalog();
  void PDFPutXref();
  void PDFRecordOffset();
  void Emit(std::string_view bytes);
  void FlushOutput();
  // The temporary file of the document begun; raises why there is none (it could not be made, a
  // write to it failed, no document was begun).
  plat::FileReplacement& OutputFile();
  // Writes to it; a failure ends the document (see the header).
  void WriteOut(std::string_view bytes);
  void WriteLine(std::string_view text);
  void WriteObject();
  void OpenContentObject();
  void FlushContent();
  size_t CloseContentObject(std::string_view tail);
  int16_t NextObject();
  void PDFFindReader();
  void ShowDocument();

  // drawing
  void AppendLine(std::string_view text);
  void AppendX(double x);
  void AppendY(double y);
  void PDFMoveTo(double x, double y);
  void PDFLineTo(double x, double y);
  void AppendCurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
  void AppendWidth(const char* tail);
  void AppendShapeColors();
  void DeriveDrawColorFromLine();

  // text
  void TextOutAnsi(const std::string& ansi, double x, double y);
  void PDFTextMatrix(double angle, double x, double y);
  std::string PDFUnderline(int kind, std::string_view ansi, double px, double py);
  static int PDFCountOccurrences(std::string_view text, std::string_view part);

  // cells and links
  void PDFSingleCell(const std::string& ansi, double x, double y, double w, double h, const std::string& link);
  void LinkAnsi(double x, double y, const std::string& ansi, std::string target);
  void PDFAttachLink(const std::string& target, const std::string& kind, double x, double y);
  void PDFAddLink(double x, double y, double wd, double ht, const std::string& text, const std::string& target);
  std::string AnnotationLine(int page) const;

  // images
  bool ImageNameAccepted(const std::string& name, bool lowerCaseFirst) const;
  bool PDFParseJpeg(const std::string& path);
  void PDFPutImage(int index);

  // watermark, bookmarks, viewer options
  void PDFDrawWatermark();
  void PDFPrintRotatedText(const std::string& text, double x, double y);
  void PDFPutBookmarks();
  void AppendCatalogOptions();

  PdfProgramState Program;

  // fonts
  bool Initialized = false;
  std::string FontFolder;
  std::vector<std::string> FontNames;
  std::string WidthsFont;
  std::array<int16_t, 256> CharWidths{};  // by Windows-1252 code; code 0 is never measured

  // output
  std::string FileName;
  std::string OutputPath;
  std::string ReaderPath;
  // The temporary file from PDFBeginDoc to PDFEndDoc, and what waits to be written to it.
  std::unique_ptr<plat::FileReplacement> Output;
  std::string OutputBuffer;
  bool OutputOpen = false;
  std::optional<plat::RuntimeError> OutputFailure;  // why the target cannot be written
  std::string InfoTitle, InfoAuthor, InfoCreator, InfoKeywords, InfoSubject, InfoProducer;
  bool ConfirmOn = false;
  bool ViewOn = false;

  // units, pages and margins
  double ScaleFactor = 72 / 2.54;
  // Page-size slots, by page; slot 1 exists from the start, so that the settings members are
  // safe even on an object without fonts.
  std::vector<double> SlotWidths{595.28}, SlotHeights{841.89};
  std::vector<std::string> SlotOrientations{"p"};
  int16_t PageSizeSlot = 1;
  int16_t PageSizeCursor = 1;
  int16_t DefaultMargin = 1;
  int16_t LeftMargin = 1, TopMargin = 1, RightMargin = 1, BottomMargin = 1;
  int16_t CellMargin = 3;
  double CurrentX = 0, CurrentY = 0;

  // current font, colours and line
  std::string FontName;
  double FontSize = 0;
  bool ItalicOn = false, BoldOn = false, UnderlineOn = false;
  int32_t FontChangeCount = 1;  // never read; wide, so that no number of font changes overflows it
  std::string TextColorOp = "0 g", DrawColorOp = "0 g", LineColorOp = "0 G";
  // The last operator made for each kind of colour, by colour: drawings set the same colours
  // for shape after shape.
  struct MadeColor {
    ColorTriple color;
    std::string op;
  };
  std::array<std::optional<MadeColor>, 3> LastColorOps;
  double LineWidth = 0.567;
  std::string DashPattern;
  std::string DrawModeOp;
  double Rotation = 0;

  // cells and links
  std::string Alignment;
  std::string BorderSides;
  bool FillOn = false;
  double WordSpacing = 0;
  std::string LinkObjectKind, LinkText;
  int32_t LinkWidth = 0;
  bool ImageLinkOn = false;
  double ImageLinkWidth = 0, ImageLinkHeight = 0;
  double CellLinkX = 0, CellLinkY = 0;

  // objects
  int16_t ObjectCount = 0;
  std::string ObjectBuffer;
  std::string PageContent;  // of the open page, not yet written
  bool ContentOpen = false;   // the page's content object is being written
  size_t ContentLength = 0;   // of its content written so far
  std::string ImageObjectBuffer;
  int32_t StreamHeadLength = 0;
  int32_t ByteOffset = 0;
  int16_t OffsetSlot = 1;
  std::vector<int32_t> ObjectOffsets;
  int16_t PageNumber = 0;
  std::vector<int16_t> PageContentObjects, PageObjects;
  std::vector<double> PageWidths, PageHeights;
  int16_t FontSlot = 1, FontCount = 0;
  std::vector<int16_t> FontObjects;
  int16_t PagesObject = 0, ResourcesObject = 0, CatalogObject = 0;
  int16_t PageObjectCursor = 0;
  int16_t LinkCount = 0;
  std::vector<std::vector<LinkRecord>> LinkTable;  // by page, then link
  std::vector<bool> PageHasLinks;
  std::vector<int16_t> PageLinkCounts;
  int16_t ImageCount = 0;
  std::vector<ImageRecord> Images;

  // watermark, bookmarks, viewer options
  bool WatermarkOn = false;
  std::string WatermarkText;
  std::optional<int32_t> ZoomMode, LayoutMode, ViewerPrefs;
  bool ThumbsOn = false, OutlinesOn = false, ViewerPrefsOn = false;
  std::vector<BookmarkRecord> Bookmarks;
  int16_t OutlinesObject = 0;
};

}  // namespace bym
