#pragma once
// Reading rich text (RTF) into a text document: the help pages are RTF files, written by the
// program itself or by any word processor. What the rich-text box shows is read: fonts, sizes,
// bold, italic, underline, strike-through, text colours, alignment, indents, tab stops, text in
// the Windows-1252 code page and \u escapes. Everything else is skipped: unknown control words
// and the groups that hold pictures, style sheets, document information, headers and footers.
// Embedded objects and fields keep only their shown text (the result), never what would run
// them. A damaged file is read as far as it goes: nothing it holds can make the reader loop,
// nest without bound or take more than a few times the file's own size in memory, and reading
// takes time in proportion to the file.
#include <string>
#include <string_view>

class QString;
class QTextCharFormat;
class QTextCursor;

namespace plat {

// The largest file read as a help page.
inline constexpr size_t kMaxRtfBytes = 64u << 20;
// Groups nested deeper than this share the formatting of the deepest kept level.
inline constexpr int kMaxRtfNesting = 200;
// Each paragraph and each run of text in a format of its own costs the text document about a
// hundred bytes, whatever it holds: a page makes at most this many of them, and one more for
// every this many bytes of its own. A page of nothing but paragraph marks or changes of format
// is read up to there, as a damaged page is.
inline constexpr size_t kRtfBasePieces = 100000;
inline constexpr size_t kRtfBytesPerPiece = 32;
// Each format (a font, size, style and colour of text, or an alignment, indents and tab stops of
// paragraphs) costs about a kilobyte: a page makes at most this many, and one more for every
// this many bytes of its own; text asking for more keeps the format used last.
inline constexpr size_t kRtfBaseFormats = 4096;
inline constexpr size_t kRtfBytesPerFormat = 1024;

enum class RtfScope {
  Document,  // a whole file: a paragraph mark at the very end closes the last paragraph
  Fragment,  // pasted into text: every paragraph mark is a break, and the paragraph the
             // fragment ends in keeps the formatting it had
};

struct RtfReadReport {
  // Why the text is not complete ("" when it was read to its end): the file ends inside a
  // group, its groups nest too deeply, or it holds more paragraphs, runs or formats than its
  // size can make.
  std::string damage;
};

// True when `bytes` begins as an RTF document does ("{\rtf", leading blanks allowed).
bool LooksLikeRtf(std::string_view bytes);

// Reads `bytes` and inserts what they hold at `cursor` (replacing its selection). Raises
// run-time error 321 "Invalid file format" when `bytes` is not RTF at all.
RtfReadReport ReadRtf(std::string_view bytes, QTextCursor& cursor, RtfScope scope);

// Gives `format` the font `family`. A text document tells formats apart by a hash that leaves
// the family's name out, so every run in a font of its own would be compared with every other
// run's format; a whole number drawn from the name, kept beside it, spreads them apart again.
void SetFontFamily(QTextCharFormat& format, const QString& family);

// Twips per unit of a text document's lengths (indents and tab stops are kept in the
// document's units, which are screen pixels).
double TwipsPerDocumentUnit();

}  // namespace plat
