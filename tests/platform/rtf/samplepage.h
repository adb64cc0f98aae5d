#pragma once
// A page with everything the RTF writer has to carry: fonts, sizes, styles, colours, alignment,
// indents, tab stops, text outside the code page, an empty paragraph of its own size and a line
// break.
#include <QTextCursor>
#include <QTextDocument>

#include "platform/rtf/rtfreader.h"

namespace plat::test {

inline void BuildSample(QTextDocument& doc) {
  QFont font("Liberation Sans");
  font.setPointSizeF(10);
  doc.setDefaultFont(font);
  QTextCursor c(&doc);
  const double unit = TwipsPerDocumentUnit();

  QTextBlockFormat title;
  title.setAlignment(Qt::AlignHCenter);
  c.setBlockFormat(title);
  QTextCharFormat heading;
  heading.setFontFamilies({"Liberation Serif"});
  heading.setFontPointSize(18);
  heading.setFontWeight(QFont::Bold);
  heading.setForeground(QColor(0, 128, 0));
  c.insertText("Title", heading);

  QTextBlockFormat indented;
  indented.setLeftMargin(720 / unit);
  indented.setRightMargin(360 / unit);
  indented.setTextIndent(-360 / unit);
  indented.setTabPositions({QTextOption::Tab(720 / unit, QTextOption::LeftTab),
                            QTextOption::Tab(2880 / unit, QTextOption::RightTab)});
  c.insertBlock(indented);
  QTextCharFormat styled;
  styled.setFontItalic(true);
  styled.setFontUnderline(true);
  c.insertText("a\tb ", styled);
  QTextCharFormat odd;
  odd.setFontStrikeOut(true);
  odd.setFontPointSize(9.5);
  odd.setForeground(QColor(255, 0, 0));
  c.insertText(QString::fromUtf8("\xC3\xA9\xE2\x82\xAC \xCE\x94 \xF0\x9F\x98\x80 {braces} \\back\xC2\xA0nb"), odd);

  QTextCharFormat big;
  big.setFontPointSize(14);
  c.insertBlock(QTextBlockFormat(), big);  // an empty paragraph of 14 points

  QTextBlockFormat right;
  right.setAlignment(Qt::AlignRight);
  c.insertBlock(right, QTextCharFormat());
  c.insertText(QString("x") + QChar(QChar::LineSeparator) + "y");

  c.insertBlock(QTextBlockFormat(), QTextCharFormat());  // the page ends with an empty paragraph
}

}  // namespace plat::test
