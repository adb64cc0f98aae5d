#pragma once
// The rich-text box: a text box holding formatted text that it loads from and saves to RTF
// files. Its selection properties read as the classic control's do: a value shared by the whole
// selection, or none (nullopt) when the selection mixes several; with nothing selected they are
// the formatting at the caret, and setting one changes what is typed next. Lengths (indents,
// tab stops) are in twips.
//
// The clipboard carries a selection as its RTF source, in plain text; what is pasted is read as
// RTF when it is RTF and inserted as it stands otherwise. A locked box can be read, selected
// and copied from, but nothing the user does changes its text.
//
// Lines break between words. A text that holds a word longer than any line can take (kLongWord
// characters without a place to break) breaks its lines anywhere instead, so that it is laid out
// in time that follows its length.
#include <QTextEdit>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtf/rtfreader.h"

class QPrinter;

namespace plat {

// Paragraph alignment, numbered as the classic control numbers it.
enum RichTextAlignment : int { rtfLeft = 0, rtfRight = 1, rtfCenter = 2 };

class RichTextBox : public QTextEdit {
  Q_OBJECT
public:
  // More characters than this without a place to break make a word no line of the box can take.
  static constexpr int kLongWord = 1000;

  explicit RichTextBox(QWidget* parent = nullptr);

  // The whole text as RTF. Setting it replaces everything; text that is not RTF raises
  // run-time error 321 "Invalid file format" and changes nothing.
  std::string TextRTF() const;
  RtfReadReport SetTextRTF(std::string_view rtf);

  // Reads a file as RTF in place of the whole text. Raises the file errors of ReadWholeFile,
  // and 321 when the file is not RTF or too large to be read (then the text is unchanged).
  RtfReadReport LoadFile(const std::string& path);
  // Writes the whole text as RTF. The file is replaced only once the new one is complete;
  // raises the errors of ReplaceFile.
  void SaveFile(const std::string& path) const;

  // The selection, in characters from the start of the text.
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int start);  // also empties the selection
  void SetSelLength(int length);
  std::string SelText() const;
  void SetSelText(const std::string& text);
  std::string SelRTF() const;
  // Replaces the selection: RTF is read as rich text, anything else is inserted unchanged.
  void SetSelRTF(std::string_view text);

  std::optional<bool> SelBold() const;
  std::optional<bool> SelItalic() const;
  std::optional<bool> SelUnderline() const;
  std::optional<std::string> SelFontName() const;
  std::optional<double> SelFontSize() const;  // points
  std::optional<int32_t> SelColor() const;    // &HBBGGRR; automatic text counts as black
  void SetSelBold(bool on);
  void SetSelItalic(bool on);
  void SetSelUnderline(bool on);
  void SetSelFontName(const std::string& name);
  void SetSelFontSize(double points);  // raises 380 for a size that is not above 0
  void SetSelColor(int32_t color);

  // Of the paragraphs the selection touches.
  std::optional<int> SelAlignment() const;
  void SetSelAlignment(int alignment);
  std::optional<int> SelIndent() const;
  void SetSelIndent(int twips);  // raises 380 for an indent below 0, which the box refuses
  std::vector<int> SelTabs() const;
  void SetSelTabs(const std::vector<int>& twips);

  bool Locked() const { return locked_; }
  void SetLocked(bool locked);

  // The width of the box (what the tab stops of a new page and an indent step are measured
  // against).
  int WidthTwips() const;

  // Prints the selection, or the whole text when nothing is selected. Into a PDF file, raises
  // what kept it from being written whole (PrintWhole), and the old file stays.
  void SelPrint(QPrinter& printer) const;

  // Free text for the owner (the help page window keeps its changed mark here).
  std::string Tag;

signals:
  // The text or its formatting changed.
  void Change();

protected:
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

private:
  std::vector<QTextCharFormat> SelectionFormats() const;
  std::vector<QTextBlockFormat> SelectionBlockFormats() const;
  void MergeSelection(const QTextCharFormat& format);
  void MergeParagraphs(const QTextBlockFormat& format);
  // Looks for a long word about the change of the text at `position`, or in the whole text, and
  // chooses where lines break.
  void CheckWordLengths(int position, int removed, int added);

  bool locked_ = false;
};

// The font of a character format as the text shows it: its own family, or the default's.
std::string FamilyOf(const QTextCharFormat& format, const QFont& defaultFont);

}  // namespace plat
