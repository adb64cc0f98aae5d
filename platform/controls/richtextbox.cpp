#include "platform/controls/richtextbox.h"

#include <QMimeData>
#include <QPrinter>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextFrame>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/drawing/colors.h"
#include "platform/drawing/screen.h"
#include "platform/pdffiledocument.h"
#include "platform/rtf/rtfwriter.h"
#include "platform/runtime/filereading.h"
#include "platform/runtime/filereplacement.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {
namespace {

constexpr int kErrInvalidFileFormat = 321;

// The one value all entries share, or none.
template <typename Value, typename Entry, typename Get>
std::optional<Value> Common(const std::vector<Entry>& entries, Get get) {
  if (entries.empty()) return std::nullopt;
  const Value first = get(entries.front());
  for (const Entry& e : entries) {
    if (!(get(e) == first)) return std::nullopt;
  }
  return first;
}

// Whether `text` holds a word of more than `longest` characters: between two places where a line
// may break, without the blanks that end it.
bool HoldsLongWord(const QString& text, int longest) {
  // Blanks are places to break: text without a long run between them holds no long word, and
  // finding that out is quicker than finding every place to break.
  qsizetype run = 0, longestRun = 0;
  for (const QChar c : text) {
    run = c.isSpace() ? 0 : run + 1;
    longestRun = std::max(longestRun, run);
  }
  if (longestRun <= longest) return false;
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
  qsizetype last = 0;
  for (qsizetype at = breaks.toNextBoundary(); at != -1; at = breaks.toNextBoundary()) {
    qsizetype end = at;
    while (end > last && text.at(end - 1).isSpace()) --end;
    if (end - last > longest) return true;
    last = at;
  }
  return false;
}

int DocumentTwips(double documentUnits) { return static_cast<int>(std::lround(documentUnits * TwipsPerDocumentUnit())); }

}  // namespace

std::string FamilyOf(const QTextCharFormat& format, const QFont& defaultFont) {
  const QStringList families = format.fontFamilies().toStringList();
  return (families.isEmpty() ? defaultFont.family() : families.first()).toStdString();
}

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
  QFont font("Liberation Sans");
  font.setPointSizeF(10);
  document()->setDefaultFont(font);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // Told before the changed text is laid out, so a long word is never laid out word by word.
  connect(document(), &QTextDocument::contentsChange, this, &RichTextBox::CheckWordLengths);
  connect(document(), &QTextDocument::contentsChanged, this, [this] { emit Change(); });
}

// Qt lays out the lines of a word too long for one line by measuring the rest of the word for
// every line, which takes time that grows with the square of the word's length: a page of one
// word of a million characters took a minute and a half to show, the program frozen. Breaking
// anywhere lays it out in time that follows its length; the other words of such a text may then
// break within them too.
void RichTextBox::CheckWordLengths(int position, int removed, int added) {
  const bool anywhere = wordWrapMode() == QTextOption::WrapAnywhere;
  bool longWord = false;
  if (anywhere) {
    // Text added keeps the long word; only what is taken away can end it.
    if (removed == 0) return;
    for (QTextBlock block = document()->begin(); block.isValid() && !longWord; block = block.next())
      longWord = HoldsLongWord(block.text(), kLongWord);
  } else {
    // A long word that the change made or touched lies in a paragraph the change touched (no
    // word crosses the end of a paragraph) and has more than kLongWord of its characters within
    // that many of the change.
    const int from = position - kLongWord - 1;
    const int to = position + added + kLongWord + 1;
    for (QTextBlock block = document()->findBlock(position);
         block.isValid() && block.position() <= position + added && !longWord; block = block.next()) {
      const int start = std::max(from, block.position());
      const int stop = std::min(to, block.position() + block.length() - 1);
      if (stop - start <= kLongWord) continue;
      QTextCursor part(document());
      part.setPosition(start);
      part.setPosition(stop, QTextCursor::KeepAnchor);
      longWord = HoldsLongWord(part.selectedText(), kLongWord);
    }
    if (!longWord) return;
  }
  setWordWrapMode(longWord ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

std::string RichTextBox::TextRTF() const { return WriteRtf(*document(), RtfScope::Document); }

RtfReadReport RichTextBox::SetTextRTF(std::string_view rtf) {
  if (!LooksLikeRtf(rtf)) throw RuntimeError(kErrInvalidFileFormat, "Invalid file format");
  document()->setUndoRedoEnabled(false);
  document()->clear();
  QTextCursor cursor(document());
  RtfReadReport report;
  try {
    report = ReadRtf(rtf, cursor, RtfScope::Document);
  } catch (...) {
    document()->setUndoRedoEnabled(true);
    throw;
  }
  document()->setUndoRedoEnabled(true);
  QTextCursor start(document());
  setTextCursor(start);
  return report;
}

RtfReadReport RichTextBox::LoadFile(const std::string& path) {
  const std::string bytes = ReadFileStart(path, kMaxRtfBytes + 1);
  if (bytes.size() > kMaxRtfBytes) throw RuntimeError(kErrInvalidFileFormat, "The file is too large to be read as rich text");
  return SetTextRTF(bytes);
}

void RichTextBox::SaveFile(const std::string& path) const { ReplaceFile(path, TextRTF()); }

int RichTextBox::SelStart() const { return textCursor().selectionStart(); }
int RichTextBox::SelLength() const { return textCursor().selectionEnd() - textCursor().selectionStart(); }

void RichTextBox::SetSelStart(int start) {
  QTextCursor c = textCursor();
  c.setPosition(std::clamp(start, 0, document()->characterCount() - 1));
  setTextCursor(c);
}

void RichTextBox::SetSelLength(int length) {
  QTextCursor c = textCursor();
  const int start = c.selectionStart();
  c.setPosition(start);
  c.setPosition(std::clamp(start + length, 0, document()->characterCount() - 1), QTextCursor::KeepAnchor);
  setTextCursor(c);
}

std::string RichTextBox::SelText() const {
  QString text = textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return text.toStdString();
}

void RichTextBox::SetSelText(const std::string& text) {
  QTextCursor c = textCursor();
  c.insertText(QString::fromStdString(text));
  setTextCursor(c);
}

std::string RichTextBox::SelRTF() const { return WriteRtfSelection(textCursor()); }

void RichTextBox::SetSelRTF(std::string_view text) {
  QTextCursor c = textCursor();
  if (LooksLikeRtf(text)) {
    ReadRtf(text, c, RtfScope::Fragment);
  } else {
    c.insertText(QString::fromStdString(std::string(text)));
  }
  setTextCursor(c);
}

std::vector<QTextCharFormat> RichTextBox::SelectionFormats() const {
  const QTextCursor c = textCursor();
  if (!c.hasSelection()) return {c.charFormat()};
  const int start = c.selectionStart();
  const int end = c.selectionEnd();
  std::vector<QTextCharFormat> formats;
  for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end; block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (f.position() + f.length() <= start || f.position() >= end) continue;
      formats.push_back(f.charFormat());
    }
  }
  if (formats.empty()) formats.push_back(c.charFormat());  // only paragraph marks are selected
  return formats;
}

std::vector<QTextBlockFormat> RichTextBox::SelectionBlockFormats() const {
  const QTextCursor c = textCursor();
  std::vector<QTextBlockFormat> formats;
  const QTextBlock last = document()->findBlock(c.selectionEnd());
  for (QTextBlock block = document()->findBlock(c.selectionStart()); block.isValid(); block = block.next()) {
    formats.push_back(block.blockFormat());
    if (block == last) break;
  }
  return formats;
}

std::optional<bool> RichTextBox::SelBold() const {
  return Common<bool>(SelectionFormats(), [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::DemiBold; });
}
std::optional<bool> RichTextBox::SelItalic() const {
  return Common<bool>(SelectionFormats(), [](const QTextCharFormat& f) { return f.fontItalic(); });
}
std::optional<bool> RichTextBox::SelUnderline() const {
  return Common<bool>(SelectionFormats(), [](const QTextCharFormat& f) { return f.fontUnderline(); });
}
std::optional<std::string> RichTextBox::SelFontName() const {
  const QFont defaultFont = document()->defaultFont();
  return Common<std::string>(SelectionFormats(), [&](const QTextCharFormat& f) { return FamilyOf(f, defaultFont); });
}
std::optional<double> RichTextBox::SelFontSize() const {
  const double defaultSize = document()->defaultFont().pointSizeF();
  return Common<double>(SelectionFormats(), [&](const QTextCharFormat& f) {
    return f.fontPointSize() > 0 ? f.fontPointSize() : defaultSize;
  });
}
std::optional<int32_t> RichTextBox::SelColor() const {
  return Common<int32_t>(SelectionFormats(), [](const QTextCharFormat& f) {
    if (!f.hasProperty(QTextFormat::ForegroundBrush) || f.foreground().style() == Qt::NoBrush) return vbBlack;
    const QColor c = f.foreground().color();
    return static_cast<int32_t>(RGB(c.red(), c.green(), c.blue()));
  });
}

void RichTextBox::MergeSelection(const QTextCharFormat& format) { mergeCurrentCharFormat(format); }

void RichTextBox::SetSelBold(bool on) {
  QTextCharFormat f;
  f.setFontWeight(on ? QFont::Bold : QFont::Normal);
  MergeSelection(f);
}
void RichTextBox::SetSelItalic(bool on) {
  QTextCharFormat f;
  f.setFontItalic(on);
  MergeSelection(f);
}
void RichTextBox::SetSelUnderline(bool on) {
  QTextCharFormat f;
  f.setFontUnderline(on);
  MergeSelection(f);
}
void RichTextBox::SetSelFontName(const std::string& name) {
  QTextCharFormat f;
  SetFontFamily(f, QString::fromStdString(name));
  MergeSelection(f);
}
void RichTextBox::SetSelFontSize(double points) {
  if (!(points > 0)) Raise(errInvalidProperty);
  QTextCharFormat f;
  f.setFontPointSize(points);
  MergeSelection(f);
}
void RichTextBox::SetSelColor(int32_t color) {
  const auto bgr = static_cast<uint32_t>(color);
  QTextCharFormat f;
  f.setForeground(QColor(RedOf(bgr), GreenOf(bgr), BlueOf(bgr)));
  MergeSelection(f);
}

void RichTextBox::MergeParagraphs(const QTextBlockFormat& format) {
  QTextCursor c = textCursor();
  c.mergeBlockFormat(format);
}

std::optional<int> RichTextBox::SelAlignment() const {
  return Common<int>(SelectionBlockFormats(), [](const QTextBlockFormat& f) {
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter) return static_cast<int>(rtfCenter);
    if (a & (Qt::AlignRight | Qt::AlignTrailing)) return static_cast<int>(rtfRight);
    return static_cast<int>(rtfLeft);
  });
}

void RichTextBox::SetSelAlignment(int alignment) {
  QTextBlockFormat f;
  f.setAlignment(alignment == rtfCenter ? Qt::AlignHCenter : alignment == rtfRight ? Qt::AlignRight : Qt::AlignLeft);
  MergeParagraphs(f);
}

std::optional<int> RichTextBox::SelIndent() const {
  return Common<int>(SelectionBlockFormats(), [](const QTextBlockFormat& f) { return DocumentTwips(f.leftMargin()); });
}

void RichTextBox::SetSelIndent(int twips) {
  if (twips < 0) Raise(errInvalidProperty);
  QTextBlockFormat f;
  f.setLeftMargin(twips / TwipsPerDocumentUnit());
  MergeParagraphs(f);
}

std::vector<int> RichTextBox::SelTabs() const {
  std::vector<int> tabs;
  const std::vector<QTextBlockFormat> formats = SelectionBlockFormats();
  if (formats.empty()) return tabs;
  for (const QTextOption::Tab& t : formats.front().tabPositions()) tabs.push_back(DocumentTwips(t.position));
  return tabs;
}

void RichTextBox::SetSelTabs(const std::vector<int>& twips) {
  QList<QTextOption::Tab> tabs;
  for (const int t : twips) tabs.append(QTextOption::Tab(t / TwipsPerDocumentUnit(), QTextOption::LeftTab));
  QTextBlockFormat f;
  f.setTabPositions(tabs);
  MergeParagraphs(f);
}

void RichTextBox::SetLocked(bool locked) {
  locked_ = locked;
  setReadOnly(locked);
  // Read-only still lets the user select and copy, with the keyboard as with the mouse.
  if (locked) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

int RichTextBox::WidthTwips() const {
  return static_cast<int>(std::lround(width() * TwipsPerDocumentUnit()));
}

void RichTextBox::SelPrint(QPrinter& printer) const {
  const QTextCursor c = textCursor();
  std::unique_ptr<QTextDocument> text(document()->clone());
  if (c.hasSelection()) {
    text->clear();
    QTextCursor(text.get()).insertFragment(c.selection());
  }
  // Laid out on pages of the printer's size in the text's own units, so that indents and tab
  // stops print as they show; a text in pages also prints without added page numbers.
  const double screenDpi = kTwipsPerInch / TwipsPerPixel();
  QTextFrameFormat page = text->rootFrame()->frameFormat();
  page.setMargin(screenDpi / 2);  // half an inch inside what the printer can print
  text->rootFrame()->setFrameFormat(page);
  text->setPageSize(QSizeF(printer.width() * screenDpi / printer.logicalDpiX(),
                           printer.height() * screenDpi / printer.logicalDpiY()));
  PrintWhole(printer, [&] { text->print(&printer); });
}

QMimeData* RichTextBox::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(SelRTF()));
  return data;
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const {
  return !locked_ && source && source->hasText();
}

void RichTextBox::insertFromMimeData(const QMimeData* source) {
  if (locked_ || !source || !source->hasText()) return;
  SetSelRTF(source->text().toStdString());
}

}  // namespace plat
