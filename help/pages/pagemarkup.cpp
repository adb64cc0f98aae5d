#include "help/pages/pagemarkup.h"

#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"

namespace bym {
namespace {

// A list item hangs its bullet at the margin, and its text and the text's later lines stand a
// fifth of an inch in, at a tab stop. The first line starts at the margin, where the text box's
// tab stops (measured from the start of the line) and those of RTF (from the margin) agree, so
// word processors show the item alike.
constexpr double kItemIndentTwips = 288;

enum class BlockKind { Title, Heading, Paragraph, Item };

struct Block {
  BlockKind kind = BlockKind::Paragraph;
  int line = 0;  // where it starts
  std::string text;
  // Where each of its source lines starts in `text`, for the line of a mistake.
  std::vector<std::pair<size_t, int>> lineStarts;
};

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return std::string(s.substr(b, e - b));
}

std::vector<Block> ReadBlocks(std::string_view source) {
  std::vector<Block> blocks;
  bool open = false;  // the last block takes more lines
  int number = 0;
  size_t pos = 0;
  while (pos <= source.size()) {
    const size_t end = std::min(source.find('\n', pos), source.size());
    const std::string_view line = source.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (!line.empty() && line[0] == '%') continue;
    const std::string text = Trim(line);
    if (text.empty()) {
      open = false;
      continue;
    }
    const bool indented = line[0] == ' ' || line[0] == '\t';
    if (!indented && text[0] == '#') {
      const bool heading = text.starts_with("## ");
      if (!heading && !text.starts_with("# "))
        throw PageMarkupError(number, "a heading is \"# \" (the title) or \"## \", then its text");
      Block b{heading ? BlockKind::Heading : BlockKind::Title, number, Trim(text.substr(heading ? 3 : 2)), {}};
      if (b.text.empty()) throw PageMarkupError(number, "a heading without text");
      b.lineStarts.push_back({0, number});
      blocks.push_back(std::move(b));
      open = false;
      continue;
    }
    if (!indented && text.starts_with("- ")) {
      Block b{BlockKind::Item, number, Trim(text.substr(2)), {}};
      b.lineStarts.push_back({0, number});
      blocks.push_back(std::move(b));
      open = true;
      continue;
    }
    if (open) {
      Block& b = blocks.back();
      b.text += ' ';
      b.lineStarts.push_back({b.text.size(), number});
      b.text += text;
      continue;
    }
    Block b{BlockKind::Paragraph, number, text, {}};
    b.lineStarts.push_back({0, number});
    blocks.push_back(std::move(b));
    open = true;
  }
  return blocks;
}

QTextCharFormat CharFormat(double points, bool bold) {
  QTextCharFormat f;
  f.setFontFamilies({QString::fromLatin1(kPageFont)});
  f.setFontPointSize(points);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

// The block's text at the cursor, its "**" pairs turned into bold.
void InsertText(QTextCursor& cursor, const Block& block, double points, bool bold) {
  size_t from = 0;
  bool inBold = false;
  size_t opened = 0;
  while (true) {
    const size_t marker = block.text.find("**", from);
    const size_t end = marker == std::string::npos ? block.text.size() : marker;
    if (end > from)
      cursor.insertText(QString::fromStdString(block.text.substr(from, end - from)), CharFormat(points, bold || inBold));
    if (marker == std::string::npos) break;
    inBold = !inBold;
    opened = marker;
    from = marker + 2;
  }
  if (inBold) {
    int line = block.line;
    for (const auto& [start, number] : block.lineStarts)
      if (start <= opened) line = number;
    throw PageMarkupError(line, "\"**\" opens bold text that no \"**\" closes");
  }
}

}  // namespace

void ReadPageMarkup(std::string_view source, QTextDocument& document) {
  const std::vector<Block> blocks = ReadBlocks(source);
  const double unit = plat::TwipsPerDocumentUnit();
  QTextCursor cursor(&document);
  bool first = true;
  BlockKind previous = BlockKind::Paragraph;
  for (const Block& block : blocks) {
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignLeft);
    if (block.kind == BlockKind::Item) {
      format.setLeftMargin(kItemIndentTwips / unit);
      format.setTextIndent(-kItemIndentTwips / unit);
      format.setTabPositions({QTextOption::Tab(kItemIndentTwips / unit, QTextOption::LeftTab)});
    }
    // An empty line between blocks, but the items of one list stand together.
    const bool spaced = !(block.kind == BlockKind::Item && previous == BlockKind::Item);
    if (!first && spaced) cursor.insertBlock(QTextBlockFormat(), CharFormat(kTextPoints, false));
    if (first) {
      cursor.setBlockFormat(format);
      cursor.setBlockCharFormat(CharFormat(kTextPoints, false));
    } else {
      cursor.insertBlock(format, CharFormat(kTextPoints, false));
    }
    first = false;
    previous = block.kind;
    switch (block.kind) {
      case BlockKind::Title: InsertText(cursor, block, kTitlePoints, true); break;
      case BlockKind::Heading: InsertText(cursor, block, kHeadingPoints, true); break;
      case BlockKind::Paragraph: InsertText(cursor, block, kTextPoints, false); break;
      case BlockKind::Item:
        cursor.insertText(QString::fromUtf8("\u2022\t"), CharFormat(kTextPoints, false));
        InsertText(cursor, block, kTextPoints, false);
        break;
    }
  }
}

std::string HelpPageRtf(std::string_view source) {
  QTextDocument document;
  document.setDefaultFont(QFont(QString::fromLatin1(kPageFont), static_cast<int>(kTextPoints)));
  ReadPageMarkup(source, document);
  return plat::WriteRtf(document);
}

}  // namespace bym
