/*
 * Describe walks the document block by block. For each block it writes one paragraph line, with
 * alignment, indents and tab stops turned into whole twips. It then writes either one "(empty)"
 * line built from the block's own character format, or one line for each fragment. DescribeRun
 * turns a character format into size, style flags and colour, and takes the family from FamilyOf.
 * Sizes that are not set fall back to the document's default font, so two documents compare equal
 * only if they resolve to the same values.
 */
#pragma once
// A text document described line by line, to compare formatting: one line per paragraph
// ("P center li=720 ri=0 fi=-360 tabs=720,1440R") and one per run of equal formatting
// ("  'bold' Liberation Serif 12 b - - - #ff0000"; "-" where a style is off, "auto" for the
// automatic text colour).
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>
#include <string>
#include <vector>

#include "platform/controls/richtextbox.h"
#include "platform/rtf/rtfreader.h"

namespace plat::test {

// lround snaps floating error back to a whole twip, so 720 / unit converted back prints "720", not
// "719".
inline std::string Twips(double units) { return std::to_string(std::lround(units * TwipsPerDocumentUnit())); }

inline std::string DescribeRun(const QTextCharFormat& f, const QFont& defaultFont) {
  char size[32];
  // A size of zero or less means the run has none of its own, so the default font's size is used;
  // %g prints 9.5 as "9.5" and 10 as "10".
  std::snprintf(size, sizeof size, "%g", f.fontPointSize() > 0 ? f.fontPointSize() : defaultFont.pointSizeF());
  std::string line = FamilyOf(f, defaultFont) + " " + size;
  // Any weight from DemiBold up counts as bold.
  line += f.fontWeight() >= QFont::DemiBold ? " b" : " -";
  line += f.fontItalic() ? " i" : " -";
  line += f.fontUnderline() ? " u" : " -";
  line += f.fontStrikeOut() ? " s" : " -";
  // A foreground that is set but has no brush style is reported as "auto", the same as no
  // foreground at all.
  if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
    line += " " + f.foreground().color().name().toStdString();
  else
    line += " auto";
  return line;
}

inline std::vector<std::string> Describe(const QTextDocument& doc) {
  std::vector<std::string> lines;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextBlockFormat f = b.blockFormat();
    // Vertical alignment bits are dropped; anything that is not justify, centre or right,
    // including an absent alignment, prints "left".
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    std::string p = "P ";
    p += (a & Qt::AlignJustify) == Qt::AlignJustify ? "justify"
         : (a & Qt::AlignHCenter)                   ? "center"
         : (a & Qt::AlignRight)                     ? "right"
                                                    : "left";
    p += " li=" + Twips(f.leftMargin()) + " ri=" + Twips(f.rightMargin()) + " fi=" + Twips(f.textIndent()) + " tabs=";
    bool first = true;
    // Left tabs get no suffix, so the sample's two stops print as "720,2880R".
    for (const QTextOption::Tab& t : f.tabPositions()) {
      p += (first ? "" : ",") + Twips(t.position);
      if (t.type == QTextOption::RightTab) p += "R";
      if (t.type == QTextOption::CenterTab) p += "C";
      if (t.type == QTextOption::DelimiterTab) p += "D";
      first = false;
    }
    lines.push_back(p);
    // A block's length counts its separator, so 1 means no text; such a block has no fragments,
    // and only the block's char format shows its size (the sample's 14-point empty paragraph).
    if (b.length() <= 1) lines.push_back("  (empty) " + DescribeRun(b.charFormat(), doc.defaultFont()));
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      // Fragment text is copied as it is, so tabs and line separators appear raw inside the
      // quotes.
      lines.push_back("  '" + frag.text().toStdString() + "' " + DescribeRun(frag.charFormat(), doc.defaultFont()));
    }
  }
  return lines;
}

}  // namespace plat::test
