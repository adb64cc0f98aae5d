/*
 * Writes a text document out as RTF in two passes. The first pass walks every block and fragment,
 * resolves each character format against the document's default font, and collects each font and
 * colour once. The font and colour tables are written from what was collected. The second pass
 * writes each block as \pard with its alignment, indents and tab stops, then each fragment as
 * \plain with its character words and escaped text. Collect has to see all of the text before
 * CharacterFormat runs, because CharacterFormat only looks up the indices the first pass assigned.
 */
#include "platform/rtf/rtfwriter.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/runtime/codepage.h"

namespace plat {
namespace {

int Round(double value) { return static_cast<int>(std::lround(value)); }

// What one run of text is written with, resolved against the document's default font.
struct RunFormat {
  QString family;
  int halfPoints = 24;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  QColor color;  // invalid: automatic
};

// A property the format leaves unset takes the default font's value. A size of zero or less falls
// back first to the default font's size and then to 12 points, which is written as 24 half-points.
// Underline and strike come from the format alone.
RunFormat Resolve(const QTextCharFormat& format, const QFont& defaultFont) {
  RunFormat r;
  const QStringList families = format.fontFamilies().toStringList();
  r.family = families.isEmpty() ? defaultFont.family() : families.first();
  double points = format.fontPointSize();
  if (points <= 0) points = defaultFont.pointSizeF();
  if (points <= 0) points = 12;
  // Rounded to whole half-points and never below 1: for example, 10.3 points gives 20.6, which is
  // written as 21.
  r.halfPoints = std::max(1, Round(points * 2));
  r.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold
                                                       : defaultFont.weight() >= QFont::DemiBold;
  r.italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : defaultFont.italic();
  r.underline = format.fontUnderline();
  r.strike = format.fontStrikeOut();
  if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
    r.color = format.foreground().color();
  return r;
}

// The byte of the code page for a character, or -1 when it has none.
int AnsiByte(char32_t cp) {
  // Characters below 0x80 and from 0xA0 to 0xFF are their own byte in Windows-1252. Any other
  // character goes through Utf8ToAnsi.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  // '?' is answered here because a conversion result of '?' means the character has no byte.
  if (cp == u'?') return '?';
  const QString s = QString::fromUcs4(&cp, 1);
  const std::string ansi = Utf8ToAnsi(s.toStdString());
  if (ansi.size() == 1 && ansi[0] != '?') return static_cast<unsigned char>(ansi[0]);
  return -1;
}

void AppendHex(std::string& out, int byte) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\'%02x", byte & 0xFF);
  out += buffer;
}

// Text as RTF: the three special characters escaped, tabs, line breaks and fixed spaces as
// control words, the code page's characters as hex escapes and the rest as \u with "?" for
// readers that do not know \u.
void AppendText(std::string& out, const QString& text) {
  const QList<uint> points = text.toUcs4();
  for (const uint u : points) {
    const auto cp = static_cast<char32_t>(u);
    if (cp == u'\\' || cp == u'{' || cp == u'}') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == u'\t') {
      out += "\\tab ";
    } else if (cp == 0x2028 || cp == u'\n') {
      out += "\\line ";
    } else if (cp == 0x00A0) {
      out += "\\~";
    } else if (cp < 0x20 || cp == 0xFFFC || cp == 0x2029) {
      // Control characters and the places of embedded objects have no text.
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (const int byte = AnsiByte(cp); byte >= 0) {
      AppendHex(out, byte);
    } else {
      const QString units = QString::fromUcs4(&cp, 1);
      for (const QChar unit : units) {
        out += "\\u" + std::to_string(static_cast<int16_t>(unit.unicode())) + "?";
      }
    }
  }
}

class Writer {
public:
  Writer(const QTextDocument& document, RtfScope scope) : doc_(document), scope_(scope) {}

  std::string Run() {
    // Tables first: every font and colour the text uses.
    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
      // An empty block has no fragments. Its block character format is still collected so the font
      // and colour its mark is written with are in the tables.
      if (b.length() <= 1) Collect(Resolve(b.charFormat(), doc_.defaultFont()));
      for (auto it = b.begin(); !it.atEnd(); ++it) Collect(Resolve(it.fragment().charFormat(), doc_.defaultFont()));
    }
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
    for (int k = 0; k < static_cast<int>(fonts_.size()); ++k) {
      out += "{\\f" + std::to_string(k) + "\\fnil\\fcharset0 ";
      QString name = fonts_[static_cast<size_t>(k)];
      // A semicolon ends a font entry in the table, so it cannot stay inside the name.
      name.remove(';');
      AppendText(out, name);
      out += ";}";
    }
    // The empty first entry makes colour 0 mean automatic, which is why CharacterFormat adds 1 to
    // the collected index.
    out += "}\r\n{\\colortbl ;";
    for (const QRgb rgb : colors_) {
      const QColor c(rgb);
      out += "\\red" + std::to_string(c.red()) + "\\green" + std::to_string(c.green()) + "\\blue" +
             std::to_string(c.blue()) + ";";
    }
    out += "}\r\n";

    for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
      Paragraph(out, b);
      if (b.length() <= 1) {
        CharacterFormat(out, Resolve(b.charFormat(), doc_.defaultFont()));
      } else {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
          const QTextFragment fragment = it.fragment();
          CharacterFormat(out, Resolve(fragment.charFormat(), doc_.defaultFont()));
          // The space ends the last control word, so text beginning with a letter or digit is not
          // read as part of that word.
          out += ' ';
          AppendText(out, fragment.text());
        }
      }
      const bool last = !b.next().isValid();
      // In Fragment scope the last block gets no \par, so pasted text adds no paragraph break. In
      // Document scope the reader removes the empty paragraph this final \par leaves.
      if (!last || scope_ == RtfScope::Document) out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
  }

private:
  // Each font and colour once, numbered in the order the text first uses them; looked up by
  // hash, as a page may use thousands of each.
  void Collect(const RunFormat& r) {
    if (!fontIndex_.contains(r.family)) {
      fontIndex_.insert(r.family, static_cast<int>(fonts_.size()));
      fonts_.push_back(r.family);
    }
    if (r.color.isValid() && !colorIndex_.contains(r.color.rgb())) {
      colorIndex_.insert(r.color.rgb(), static_cast<int>(colors_.size()));
      colors_.push_back(r.color.rgb());
    }
  }

  void Paragraph(std::string& out, const QTextBlock& block) const {
    const QTextBlockFormat f = block.blockFormat();
    const double unit = TwipsPerDocumentUnit();
    out += "\\pard";
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignJustify) out += "\\qj";
    else if (align & Qt::AlignHCenter) out += "\\qc";
    else if (align & (Qt::AlignRight | Qt::AlignTrailing)) out += "\\qr";
    else out += "\\ql";
    // Document lengths times twips per unit give twips. Zero values are left out because \pard
    // already resets them.
    if (const int li = Round(f.leftMargin() * unit)) out += "\\li" + std::to_string(li);
    if (const int ri = Round(f.rightMargin() * unit)) out += "\\ri" + std::to_string(ri);
    if (const int fi = Round(f.textIndent() * unit)) out += "\\fi" + std::to_string(fi);
    for (const QTextOption::Tab& tab : f.tabPositions()) {
      if (tab.type == QTextOption::RightTab) out += "\\tqr";
      else if (tab.type == QTextOption::CenterTab) out += "\\tqc";
      else if (tab.type == QTextOption::DelimiterTab) out += "\\tqdec";
      // Each \tx ends one stop, and the type word written just before it applies to that stop. A
      // left tab writes no type word.
      out += "\\tx" + std::to_string(Round(tab.position * unit));
    }
  }

  void CharacterFormat(std::string& out, const RunFormat& r) const {
    // \plain resets every character property, so only the properties that are on need words.
    // fontIndex_ holds the number Collect gave the family.
    out += "\\plain\\f" + std::to_string(fontIndex_.value(r.family)) + "\\fs" + std::to_string(r.halfPoints);
    if (r.bold) out += "\\b";
    if (r.italic) out += "\\i";
    if (r.underline) out += "\\ul";
    if (r.strike) out += "\\strike";
    if (r.color.isValid()) {
      out += "\\cf" + std::to_string(colorIndex_.value(r.color.rgb()) + 1);
    }
  }

  const QTextDocument& doc_;
  RtfScope scope_;
  std::vector<QString> fonts_;
  std::vector<QRgb> colors_;
  QHash<QString, int> fontIndex_;
  QHash<QRgb, int> colorIndex_;
};

}  // namespace

std::string WriteRtf(const QTextDocument& document, RtfScope scope) { return Writer(document, scope).Run(); }

std::string WriteRtfSelection(const QTextCursor& cursor) {
  QTextDocument fragment;
  // The copy takes the source's default font, so Resolve fills unset properties as it would for
  // the source document.
  if (const QTextDocument* source = cursor.document()) fragment.setDefaultFont(source->defaultFont());
  QTextCursor(&fragment).insertFragment(cursor.selection());
  return WriteRtf(fragment, RtfScope::Fragment);
}

}  // namespace plat
