// Text cells (a box of text wrapped at blanks, with border, fill and alignment) and link areas,
// registered per page for the link annotations of the page objects.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "output/pdf/pdf_print.h"
#include "output/pdf/pdfformat.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"

namespace bym {

namespace {

// PDFAddLink raises a subscript error for any page outside 1 to 1000, and once a page already
// holds 1000 links.
constexpr int kMaxLinkPages = 1000;
constexpr int kMaxLinksPerPage = 1000;

// `upper` must be a capital letter, since its lower case is found by offset: 'L' also matches 'l'.
bool Contains(const std::string& text, char upper) {
  const char lower = static_cast<char>(upper - 'A' + 'a');
  return text.find(upper) != std::string::npos || text.find(lower) != std::string::npos;
}

// A target that is written as the number 0 ("0", " 0.0 ") stands for the link's own text.
bool ReadsAsZero(std::string_view target) {
  const size_t b = target.find_first_not_of(' ');
  // A target that is empty or all blanks is not zero, so it stays as it is.
  if (b == std::string_view::npos) return false;
  const std::string_view trimmed = target.substr(b, target.find_last_not_of(' ') - b + 1);
  // Starts at 1 so that a failed parse can never read as zero.
  double value = 1;
  const auto result = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  // The whole trimmed text must parse: "0" and "0.0" pass, while "0x" stops early and fails.
  return result.ec == std::errc() && result.ptr == trimmed.data() + trimmed.size() && value == 0;
}

}  // namespace

// ---- alignment, border, fill ----

void PDF_Print::PDFSetAlignement(int32_t gAlignement) {
  // Index 0 to 3 maps to C, L, R, FJ; anything else is reported and falls back to left.
  static const char* const kAlignments[] = {"C", "L", "R", "FJ"};
  if (gAlignement < 0 || gAlignement > 3) {
    ShowSettingError("Invalid alignment set. : " + std::to_string(gAlignement) + ".\r\nUsing left alignment.",
                     "Alignment - ");
    Alignment = "L";
    return;
  }
  Alignment = kAlignments[gAlignement];
}

// "FJ" and any unset value both report as "Left".
std::string PDF_Print::PDFGetAlignement() const {
  if (Alignment == "C") return "Center";
  if (Alignment == "R") return "Right";
  return "Left";
}

// 0 to 5 map straight to a code; any other value is read digit by digit, so 2345 gives "LRTB", 45
// gives "LR", and -1 gives an empty string.
void PDF_Print::PDFSetBorder(int32_t gBorder) {
  static const char* const kBorders[] = {"0", "1", "T", "B", "L", "R"};
  if (gBorder >= 0 && gBorder <= 5) {
    BorderSides = kBorders[gBorder];
    return;
  }
  const std::string digits = std::to_string(gBorder);
  BorderSides.clear();
  if (digits.find('4') != std::string::npos) BorderSides += 'L';
  if (digits.find('5') != std::string::npos) BorderSides += 'R';
  if (digits.find('2') != std::string::npos) BorderSides += 'T';
  if (digits.find('3') != std::string::npos) BorderSides += 'B';
}

void PDF_Print::PDFSetFill(bool bFill) { FillOn = bFill; }

// ---- one line of a cell ----

void PDF_Print::PDFSingleCell(const std::string& t, double x, double y, double w, double h, const std::string& link) {
  const double k = ScaleFactor;
  // PDF measures upward from the bottom, so Y flips a top-down position v into H - v*k.
  const double H = CurrentPageHeight();
  const int font = FontNumber();
  // A font number of 0 means FontName is not among the loaded metrics files.
  if (font == 0) plat::Raise(plat::errFileNotFound, "File not found: " + FontName + ".afm");
  if (FontSize == 0) FontSize = 10;

  if (!LineColorOp.empty()) AppendLine(plat::Trim(LineColorOp));
  if (!DrawColorOp.empty()) AppendLine(DrawColorOp);

  auto X = [&](double v) { return PDFFormatNumber(v * k, 2); };
  auto Y = [&](double v) { return PDFFormatNumber(H - v * k, 2); };
  auto N = [](double v) { return PDFFormatNumber(v, 2); };

  std::vector<std::string> pieces;
  // Fill with a full border paints and strokes the box ("B"), fill alone only paints it ("f"), and
  // a border alone only strokes it ("S"). The negative height runs the box downward from y.
  if (BorderSides == "1" || FillOn) {
    const char* op = FillOn ? (BorderSides == "1" ? "B" : "f") : "S";
    pieces.push_back(X(x) + " " + Y(y) + " " + N(w * k) + " " + N(-h * k) + " re " + op);
  }
  // Each named side is stroked as its own line; Contains matches either case.
  if (BorderSides != "0" && BorderSides != "1") {
    AppendLine(N(LineWidth * k) + " w");
    const double xr = x * k + w * k;
    if (Contains(BorderSides, 'L')) pieces.push_back(X(x) + " " + Y(y) + " m " + X(x) + " " + Y(y + h) + " l S");
    if (Contains(BorderSides, 'T')) pieces.push_back(X(x) + " " + Y(y) + " m " + N(xr) + " " + Y(y) + " l S ");
    if (Contains(BorderSides, 'R')) pieces.push_back(N(xr) + " " + Y(y) + " m " + N(xr) + " " + Y(y + h) + " l S ");
    if (Contains(BorderSides, 'B'))
      pieces.push_back(X(x) + " " + Y(y + h) + " m " + N(xr) + " " + Y(y + h) + " l S ");
  }
  // Borders apply to this one line only; the next line draws none unless they are set again.
  BorderSides = "0";
  if (Alignment.empty()) Alignment = "L";

  // Example with k=1, w=100, CellMargin=2 and a rounded width of 40: right gives dx=58 and center
  // gives 30.
  const double textWidth = CurrentWidth(t);
  const double tw = plat::RoundHalfEven(textWidth);
  double dx = 0;
  if (Alignment == "R") {
    dx = k * w - CellMargin - tw;
  } else if (Alignment == "C") {
    dx = (k * w - tw) / 2;
  } else if (Alignment == "FJ") {
    const int blanks = PDFCountOccurrences(t, " ");
    // With k=1, w=100, 3 blanks, CellMargin=2 and width 60, the spacing is (100-8-60)/3, about
    // 10.67. A text without blanks divides by 1.
    WordSpacing = (k * w - (blanks + 1) * CellMargin - textWidth) / (blanks == 0 ? 1 : blanks);
    AppendLine(PDFFormatNumber(k * WordSpacing, 3) + " Tw");
    dx = 2 * CellMargin;
  } else {
    dx = 2 * CellMargin;
  }
  dx = plat::RoundHalfEven(dx);

  if (!pieces.empty()) {
    std::string border;
    // All border pieces go out as one appended line, joined by "\r".
    for (const std::string& piece : pieces) border += (border.empty() ? "" : "\r") + piece;
    AppendLine(border);
  }

  // The baseline sits at the cell's vertical middle, lowered by 0.3 of the font size.
  const double yb = H - (h * 0.5 * k + y * k + FontSize * 0.3);
  if (!link.empty()) {
    UnderlineOn = true;
    PDFAddLink(dx + x, y + h / 2 - FontSize / 2.0, tw, FontSize, t, link);
  }
  std::string underline;
  if (UnderlineOn) underline = PDFUnderline(1, t, dx + x * k, yb);
  const bool colored = !TextColorOp.empty();
  if (colored) {
    AppendLine("q " + TextColorOp + " ");
    if (UnderlineOn) AppendLine(underline);
  }

  // PDFAttachLink below takes these as the link position.
  CellLinkX = x;
  CellLinkY = y;
  AppendLine("BT");
  AppendLine("/F" + std::to_string(font) + " " + PdfPlainNumber(FontSize) + " Tf");
  AppendLine(N(dx + x * k) + " " + N(yb) + " Td");
  AppendLine("(" + PdfLiteral(t) + ") Tj");
  AppendLine("ET");
  if (colored) AppendLine("Q");

  // With the kind set to "CELL", LinkAnsi measures LinkText and draws no text of its own. The kind
  // is cleared right after so that later links are unaffected.
  LinkText = t;
  LinkObjectKind = "CELL";
  PDFAttachLink(link, "CELL", CellLinkX, CellLinkY);
  LinkObjectKind.clear();
  // PDFCell reads CurrentY as the top of its next line, so wrapped lines stack h apart.
  CurrentX = x + w;
  CurrentY = y + h;
}

// ---- a wrapped cell ----

void PDF_Print::PDFCell(const std::string& str_Text, double x, double y, double w, double h,
                        const std::string& URLLink) {
  const std::string s = plat::Utf8ToAnsiText(str_Text);
  const std::string link = plat::Utf8ToAnsi(URLLink);
  ContentMark mark(*this);

  // The borders of the lines: the first carries the top, every one the sides, the last the
  // bottom.
  const std::string original = BorderSides;
  // "1" and "LRTB" both frame the whole cell. A lone "B" sets no side, so only the last line gets
  // its bottom.
  const bool frame = original == "1" || original == "LRTB";
  const bool sides = Contains(original, 'L') || Contains(original, 'R') || Contains(original, 'T');
  std::string lr;
  if (Contains(original, 'L')) lr += 'L';
  if (Contains(original, 'R')) lr += 'R';
  std::string firstBorder, nextBorder;
  if (frame) {
    firstBorder = "LRT";
    nextBorder = "LR";
  } else if (sides) {
    firstBorder = lr + (Contains(original, 'T') ? "T" : "");
    nextBorder = lr;
  }

  // Text is measured per character in thousandths of the size, as the lines are filled.
  const double size = FontSize == 0 ? 10 : FontSize;
  // Example: w=100, CellMargin=2 and size 10 give a limit of 96.
  const double wmax = (w - 2.0 * CellMargin) * 10 / size;
  // PDF comment lines, which viewers ignore, bracket the cell in the page content.
  AppendLine("%DEBUT_CELL/%");
  const size_t length = s.size();
  // i is the scan position, j the start of the current line, and sep the last blank seen on it.
  size_t i = 0, j = 0;
  constexpr size_t kNoBlank = std::string::npos;
  size_t sep = kNoBlank;
  double acc = 0;
  int lines = 0;
  double lineY = y;
  // Each new line starts at the CurrentY left by the PDFSingleCell just written.
  auto lineDone = [&](size_t next) {
    lineY = CurrentY;
    j = i = next;
    sep = kNoBlank;
    acc = 0;
    ++lines;
  };
  auto setLineBorder = [&] {
    if (frame || sides) BorderSides = lines == 0 ? firstBorder : nextBorder;
    else BorderSides.clear();
  };
  while (i < length) {
    const char ch = s[i];
    // A line break ends the line; one at the very end of the text is ignored.
    const size_t breakLength = ch == '\r' && i + 1 < length && s[i + 1] == '\n' ? 2 : ch == '\n' ? 1 : 0;
    if (breakLength > 0) {
      if (i + breakLength >= length) break;
      setLineBorder();
      PDFSingleCell(s.substr(j, i - j), x - CellMargin, lineY, w, h, link);
      lineDone(i + breakLength);
      continue;
    }
    if (ch == ' ') sep = i;
    // The sum is rounded half-even after every character, so the break point follows those rounded
    // sums.
    acc = plat::RoundHalfEven(acc + CurrentWidth(std::string_view(&s[i], 1)));
    if (acc <= wmax) {
      ++i;
      continue;
    }
    setLineBorder();
    // Without a blank, the line is cut mid-word at i. Forcing one character keeps the loop moving
    // when a single character exceeds the limit.
    if (sep == kNoBlank) {
      if (i == j) ++i;  // a line holds at least one character
      PDFSingleCell(s.substr(j, i - j), x, lineY, w, h, link);
      lineDone(i);
    } else {
      PDFSingleCell(s.substr(j, sep - j), x - CellMargin, lineY, w, h, link);
      lineDone(sep + 1);  // the blank itself is not written
    }
  }

  // The last line.
  if (lines > 0) BorderSides = frame || sides ? nextBorder : "0";
  if (lines == 0 && (frame || sides)) BorderSides = firstBorder;
  if (frame || Contains(original, 'B')) BorderSides += "B";
  PDFSingleCell(s.substr(j, std::min(i, length) - j), x - CellMargin, lines > 0 ? CurrentY : y, w, h, link);

  // The word spacing set for "FJ" is reset so that later text is spaced normally.
  if (Alignment == "FJ") {
    AppendLine("0 Tw");
    WordSpacing = 0;
  }
  UnderlineOn = false;
  AppendLine("%FIN_CELL/%");
}

// ---- links ----

void PDF_Print::PDFLink(double x, double y, const std::string& str_Text, const std::string& str_Link) {
  ContentMark mark(*this);
  LinkAnsi(x, y, plat::Utf8ToAnsiText(str_Text), plat::Utf8ToAnsi(str_Link));
}

void PDF_Print::LinkAnsi(double x, double y, const std::string& t, std::string target) {
  AppendLine("%DEBUT_LINK/%");
  UnderlineOn = true;
  double width = 0;
  double height = FontSize;
  std::string drawn;
  // The size of the link area comes from the image, the measured cell or ellipse text, the
  // rectangle width, or else the text itself, which is then the only case drawn here.
  if (ImageLinkOn) {
    PDFSetTextColor(16711680.0);
    width = std::floor(ImageLinkWidth);
    height = std::floor(ImageLinkHeight);
  } else if (LinkObjectKind == "ELLIPSE" || LinkObjectKind == "CELL") {
    width = std::floor(CurrentWidth(LinkText));
  } else if (LinkObjectKind == "RECTANGLE") {
    width = LinkWidth;
  } else {
    width = std::floor(CurrentWidth(t));
    drawn = t;
  }
  TextOutAnsi(drawn, x, y);
  // These flags last for one link only and are cleared whatever its kind.
  ImageLinkOn = false;
  UnderlineOn = false;
  LinkObjectKind.clear();
  // An empty target makes the link text its own target.
  if (target.empty()) target = t;
  PDFAddLink(x, y, width, height, t, target);
  AppendLine("%FIN_LINK/%");
}

void PDF_Print::PDFAttachLink(const std::string& target, const std::string& kind, double x, double y) {
  ImageLinkOn = kind == "IMAGE";
  // The target is passed as the text with an empty target, so LinkAnsi uses it as both.
  if (!target.empty()) LinkAnsi(x, y, target, {});
  LinkText.clear();
  ImageLinkOn = false;
}

void PDF_Print::PDFAddLink(double x, double y, double wd, double ht, const std::string& text,
                           const std::string& target) {
  if (PageNumber < 1 || PageNumber > kMaxLinkPages || LinkCount >= kMaxLinksPerPage)
    plat::Raise(plat::errSubscriptOutOfRange);
  ++LinkCount;
  const double k = ScaleFactor;
  // The position is scaled and flipped to PDF coordinates; a zero target becomes the text.
  LinkRecord record{x * k, CurrentPageHeight() - y * k, wd * k, ht * k, ReadsAsZero(target) ? text : target};
  // The per-page tables grow to reach the current page, with new pages starting empty.
  if (static_cast<int>(LinkTable.size()) < PageNumber) LinkTable.resize(PageNumber);
  if (static_cast<int>(PageHasLinks.size()) < PageNumber) PageHasLinks.resize(PageNumber, false);
  if (static_cast<int>(PageLinkCounts.size()) < PageNumber) PageLinkCounts.resize(PageNumber, 0);
  std::vector<LinkRecord>& links = LinkTable[PageNumber - 1];
  // LinkCount restarts with each page, so it both sizes this page's list and indexes its newest
  // record.
  links.resize(LinkCount);
  links[LinkCount - 1] = std::move(record);
  PageHasLinks[PageNumber - 1] = true;
  PageLinkCounts[PageNumber - 1] = LinkCount;
}

}  // namespace bym
