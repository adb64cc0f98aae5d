#include "platform/rtf/rtfreader.h"

#include <QColor>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/drawing/screen.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/runtimeerror.h"

namespace plat {
namespace {

constexpr int kErrInvalidFileFormat = 321;

// Bounds on what a file can ask for, so a damaged number cannot make a font, an indent or a
// tab list unusable: 1 to 1638 points, 22 inches, 64 tab stops to a paragraph, a \u fallback of
// at most 16 characters.
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxTwips = 31680;
constexpr size_t kMaxTabStops = 64;
constexpr int kMaxUnicodeSkip = 16;
constexpr size_t kMaxFontNameLength = 256;
constexpr int kDefaultHalfPoints = 24;  // 12 points when a file names no size
// Entries of a font or colour table beyond this are no font or colour the page can use.
constexpr size_t kMaxTableEntries = 65536;
// Where a format keeps the number drawn from its font family's name (SetFontFamily).
constexpr int kFamilyKeyProperty = QTextFormat::UserProperty + 1;

// Character formatting: indices into the file's font and colour tables.
struct CharProps {
  int font = -1;  // none: the document's default font
  int halfPoints = kDefaultHalfPoints;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  int color = 0;  // 0: automatic
  bool operator==(const CharProps&) const = default;
};

struct TabStop {
  int twips = 0;
  QTextOption::TabType type = QTextOption::LeftTab;
  bool operator==(const TabStop&) const = default;
};

struct ParaProps {
  Qt::Alignment align = Qt::AlignLeft;
  int left = 0;
  int right = 0;
  int first = 0;
  std::vector<TabStop> tabs;
  QTextOption::TabType nextTabType = QTextOption::LeftTab;
  bool operator==(const ParaProps&) const = default;
};

enum class Destination { Text, Skip, FontTable, ColorTable };

struct GroupState {
  CharProps chars;
  ParaProps para;
  Destination destination = Destination::Text;
  int unicodeSkip = 1;  // \uc: characters that stand after each \u for readers without it
};

// Groups whose contents are never shown: tables of the file, document information, pictures,
// headers and footers, field instructions and embedded objects' data.
const std::unordered_set<std::string>& SkippedDestinations() {
  static const std::unordered_set<std::string> names = {
      "stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
      "footerf", "footnote", "fldinst", "objdata", "objclass", "objname", "listtable", "listoverridetable",
      "revtbl", "rsidtbl", "filetbl", "pn", "pntxta", "pntxtb", "xe", "tc", "template", "nonshppict",
      "ftnsep", "ftnsepc", "aftnsep", "aftnsepc", "annotation", "atnid", "atnauthor", "bkmkstart", "bkmkend",
      "shpinst", "themedata", "colorschememapping", "latentstyles", "datastore", "generator", "xmlnstbl",
      "pgdsctbl", "userprops", "author", "operator", "title", "subject", "keywords", "comment", "doccomm",
      "company", "category", "creatim", "revtim", "printim", "buptim", "leveltext", "levelnumbers", "listname"};
  return names;
}

// Control words that stand for one character.
char16_t SpecialCharacter(const std::string& word) {
  static const std::map<std::string, char16_t> characters = {
      {"tab", u'\t'},          {"line", 0x2028},       {"emdash", 0x2014},    {"endash", 0x2013},
      {"emspace", 0x2003},     {"enspace", 0x2002},    {"qmspace", 0x2005},   {"bullet", 0x2022},
      {"lquote", 0x2018},      {"rquote", 0x2019},     {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
      {"cell", u'\t'},         {"nestcell", u'\t'}};
  const auto it = characters.find(word);
  return it == characters.end() ? 0 : it->second;
}

// The code page's characters by byte.
const std::array<char16_t, 256>& AnsiTable() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const QString s = QString::fromStdString(AnsiToUtf8(std::string(1, static_cast<char>(b))));
      t[static_cast<size_t>(b)] = s.isEmpty() ? u'?' : s.at(0).unicode();
    }
    return t;
  }();
  return table;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Characters that are no text of a page: control characters but the tab, and the places of
// embedded objects; the writer leaves them out, and so does the reader, so what is read is
// what is written back.
bool Shown(char16_t c) { return (c >= 0x20 || c == u'\t') && c != 0xFFFC && c != 0x2029; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Reader {
public:
  Reader(std::string_view bytes, QTextCursor& cursor, RtfScope scope)
      : s_(bytes),
        cursor_(cursor),
        scope_(scope),
        pieceBudget_(kRtfBasePieces + bytes.size() / kRtfBytesPerPiece),
        formatBudget_(kRtfBaseFormats + bytes.size() / kRtfBytesPerFormat) {}

  RtfReadReport Run() {
    stack_.push_back(GroupState{});  // outside every group
    while (i_ < s_.size() && !finished_ && !stopped_) {
      const char c = s_[i_];
      if (c == '{') {
        ++i_;
        if (!OpenGroup()) break;
      } else if (c == '}') {
        ++i_;
        CloseGroup();
      } else if (c == '\\') {
        ++i_;
        ControlWord();
      } else {
        ++i_;
        if (c != '\r' && c != '\n') Character(AnsiTable()[static_cast<unsigned char>(c)]);
      }
    }
    if (!finished_ && report_.damage.empty()) report_.damage = "the file ends before the text is complete";
    Finish();
    return report_;
  }

private:
  GroupState& State() { return stack_.back(); }

  bool OpenGroup() {
    skipCount_ = 0;
    starred_ = false;
    if (static_cast<int>(stack_.size()) > kMaxRtfNesting) {
      report_.damage = "its groups are nested too deeply";
      return false;
    }
    stack_.push_back(State());
    return true;
  }

  void CloseGroup() {
    skipCount_ = 0;
    starred_ = false;
    if (stack_.size() <= 1) return;  // a stray brace before the document began
    if (State().destination == Destination::FontTable) CommitFontName();
    if (stack_.size() == 2) {
      // The document's own group is closed: its last paragraph ends with what it had set.
      finished_ = true;
      endState_ = State();
    }
    stack_.pop_back();
  }

  void ControlWord() {
    if (i_ >= s_.size()) return;
    const char c = s_[i_];
    if (IsLetter(c)) {
      std::string word;
      while (i_ < s_.size() && IsLetter(s_[i_])) {
        if (word.size() < 32) word.push_back(s_[i_]);
        ++i_;
      }
      bool hasParam = false;
      bool negative = false;
      int64_t param = 0;
      if (i_ + 1 < s_.size() && s_[i_] == '-' && IsDigit(s_[i_ + 1])) {
        negative = true;
        ++i_;
      }
      while (i_ < s_.size() && IsDigit(s_[i_])) {
        hasParam = true;
        // Saturates: a number too long to be meant is taken as the largest one.
        if (param < INT32_MAX) param = std::min<int64_t>(param * 10 + (s_[i_] - '0'), INT32_MAX);
        ++i_;
      }
      if (i_ < s_.size() && s_[i_] == ' ') ++i_;  // the delimiter belongs to the word
      if (word == "bin") {
        // Binary data of the given length follows; it is never read.
        const size_t length = hasParam && param > 0 ? static_cast<size_t>(param) : 0;
        i_ += std::min(length, s_.size() - i_);
        if (skipCount_ > 0) --skipCount_;
        return;
      }
      if (skipCount_ > 0) {
        --skipCount_;
        return;
      }
      Word(word, hasParam, static_cast<int>(negative ? -param : param));
      return;
    }
    ++i_;
    if (c == '\'') {
      // Two hex digits; a broken escape takes the digits it has and shows nothing.
      int value = 0;
      int digits = 0;
      while (digits < 2 && i_ < s_.size() && HexValue(s_[i_]) >= 0) {
        value = value * 16 + HexValue(s_[i_++]);
        ++digits;
      }
      if (digits == 2) Character(AnsiTable()[static_cast<size_t>(value)]);
      return;
    }
    if (skipCount_ > 0) {
      --skipCount_;
      return;
    }
    switch (c) {
      case '\\':
      case '{':
      case '}': Character(static_cast<char16_t>(c)); break;
      case '~': Character(0x00A0); break;
      case '_': Character(0x2011); break;
      case '*': starred_ = true; return;
      case '\r':
      case '\n': Paragraph(); break;
      default: break;  // \- optional hyphen, \: index entry, \| formula: nothing to show
    }
    starred_ = false;
  }

  void Word(const std::string& w, bool hasParam, int param) {
    GroupState& st = State();
    const bool starred = starred_;
    starred_ = false;
    if (st.destination == Destination::Skip) return;
    if (starred || SkippedDestinations().count(w)) {
      st.destination = Destination::Skip;
      return;
    }
    const bool on = !hasParam || param != 0;
    CharProps& ch = st.chars;
    ParaProps& pa = st.para;

    if (st.destination == Destination::FontTable) {
      if (w == "f") {
        CommitFontName();
        fontNumber_ = hasParam ? param : 0;
      } else if (w == "u") {
        Unicode(param);
      }
      return;
    }
    if (st.destination == Destination::ColorTable) {
      const int component = std::clamp(param, 0, 255);
      if (w == "red") color_.setRed(component), colorSet_ = true;
      else if (w == "green") color_.setGreen(component), colorSet_ = true;
      else if (w == "blue") color_.setBlue(component), colorSet_ = true;
      return;
    }

    if (w == "fonttbl") {
      st.destination = Destination::FontTable;
      fontNumber_ = -1;
      fontName_.clear();
    } else if (w == "colortbl") {
      st.destination = Destination::ColorTable;
      colors_.clear();
      ++tables_;
      color_ = QColor(0, 0, 0);
      colorSet_ = false;
    } else if (w == "deff") {
      defaultFont_ = param;
      if (ch.font < 0) ch.font = param;
    } else if (w == "plain") {
      ch = CharProps{};
      ch.font = defaultFont_;
    } else if (w == "pard") {
      pa = ParaProps{};
    } else if (w == "par" || w == "sect" || w == "row" || w == "nestrow") {
      Paragraph();
    } else if (w == "b") {
      ch.bold = on;
    } else if (w == "i") {
      ch.italic = on;
    } else if (w == "strike") {
      ch.strike = on;
    } else if (w == "ul") {
      ch.underline = on;
    } else if (w == "ulnone") {
      ch.underline = false;
    } else if (w.size() > 2 && w.compare(0, 2, "ul") == 0 && w != "ulc") {
      ch.underline = on;  // dotted, double, wave ... all show as underlined
    } else if (w == "f") {
      ch.font = param;
    } else if (w == "fs") {
      ch.halfPoints = param <= 0 ? kDefaultHalfPoints : std::min(std::max(param, 2), kMaxHalfPoints);
    } else if (w == "cf") {
      ch.color = std::max(param, 0);
    } else if (w == "ql") {
      pa.align = Qt::AlignLeft;
    } else if (w == "qc") {
      pa.align = Qt::AlignHCenter;
    } else if (w == "qr") {
      pa.align = Qt::AlignRight;
    } else if (w == "qj") {
      pa.align = Qt::AlignJustify;
    } else if (w == "li") {
      pa.left = std::clamp(param, -kMaxTwips, kMaxTwips);
    } else if (w == "ri") {
      pa.right = std::clamp(param, -kMaxTwips, kMaxTwips);
    } else if (w == "fi") {
      pa.first = std::clamp(param, -kMaxTwips, kMaxTwips);
    } else if (w == "tqr") {
      pa.nextTabType = QTextOption::RightTab;
    } else if (w == "tqc") {
      pa.nextTabType = QTextOption::CenterTab;
    } else if (w == "tqdec") {
      pa.nextTabType = QTextOption::DelimiterTab;
    } else if (w == "tx" || w == "tb") {
      if (pa.tabs.size() < kMaxTabStops) pa.tabs.push_back({std::clamp(param, 0, kMaxTwips), pa.nextTabType});
      pa.nextTabType = QTextOption::LeftTab;
    } else if (w == "uc") {
      st.unicodeSkip = std::clamp(param, 0, kMaxUnicodeSkip);
    } else if (w == "u") {
      Unicode(param);
    } else if (const char16_t special = SpecialCharacter(w)) {
      Character(special);
    }
    // Every other control word changes nothing that is shown.
  }

  // \uN: N is a signed 16-bit number; the characters after it are skipped.
  void Unicode(int param) {
    int value = std::clamp(param, -32768, 65535);
    if (value < 0) value += 65536;
    const auto unit = static_cast<char16_t>(value);
    if (QChar::isHighSurrogate(unit)) {
      highSurrogate_ = unit;
    } else if (QChar::isLowSurrogate(unit)) {
      if (highSurrogate_) {
        Character(highSurrogate_);
        Character(unit);
      }
      highSurrogate_ = 0;
    } else {
      highSurrogate_ = 0;
      Character(unit);
    }
    skipCount_ = State().unicodeSkip;
  }

  void Character(char16_t c) {
    if (skipCount_ > 0) {
      --skipCount_;
      return;
    }
    if (!QChar::isSurrogate(c)) highSurrogate_ = 0;  // a high surrogate pairs only with the next \u
    GroupState& st = State();
    switch (st.destination) {
      case Destination::Text:
        if (stack_.size() < 2 || !Shown(c)) return;  // outside the document's group, or no text
        if (run_.isEmpty() || !(runProps_ == st.chars)) {
          const CharProps next = Allowed(st.chars);
          if (run_.isEmpty() || !(next == runProps_)) {
            FlushRun();
            if (!Spend()) return;
            runProps_ = next;
          }
        }
        run_.append(QChar(c));
        break;
      case Destination::FontTable:
        if (c == u';') CommitFontName();
        else if (fontName_.size() < static_cast<qsizetype>(kMaxFontNameLength)) fontName_.append(QChar(c));
        break;
      case Destination::ColorTable:
        if (c == u';' && colors_.size() < kMaxTableEntries) {
          colors_.push_back(colorSet_ ? color_ : QColor());
          ++tables_;
          color_ = QColor(0, 0, 0);
          colorSet_ = false;
        }
        break;
      case Destination::Skip: break;
    }
  }

  void CommitFontName() {
    const QString name = fontName_.trimmed();
    if (fontNumber_ >= 0 && !name.isEmpty() && !fonts_.count(fontNumber_) && fonts_.size() < kMaxTableEntries) {
      fonts_[fontNumber_] = name;
      ++tables_;
    }
    fontName_.clear();
  }

  // The format of `p`; the last one made is kept, as runs and paragraphs mostly repeat it.
  const QTextCharFormat& CharFormatOf(const CharProps& p) {
    if (charCache_ && charCache_->props == p && charCache_->tables == tables_) return charCache_->format;
    charCache_ = CharCache{p, tables_, MakeCharFormat(p)};
    return charCache_->format;
  }
  const QTextBlockFormat& BlockFormatOf(const ParaProps& p) {
    if (!blockCache_ || !(blockCache_->props == p)) blockCache_ = BlockCache{p, MakeBlockFormat(p)};
    return blockCache_->format;
  }

  QTextCharFormat MakeCharFormat(const CharProps& p) const {
    QTextCharFormat f;
    if (const auto it = fonts_.find(p.font); it != fonts_.end()) SetFontFamily(f, it->second);
    f.setFontPointSize(p.halfPoints / 2.0);
    f.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(p.italic);
    f.setFontUnderline(p.underline);
    f.setFontStrikeOut(p.strike);
    if (p.color > 0 && static_cast<size_t>(p.color) < colors_.size() && colors_[static_cast<size_t>(p.color)].isValid())
      f.setForeground(colors_[static_cast<size_t>(p.color)]);
    return f;
  }

  static QTextBlockFormat MakeBlockFormat(const ParaProps& p) {
    const double unit = TwipsPerDocumentUnit();
    QTextBlockFormat f;
    f.setAlignment(p.align);
    f.setLeftMargin(p.left / unit);
    f.setRightMargin(p.right / unit);
    f.setTextIndent(p.first / unit);
    QList<QTextOption::Tab> tabs;
    for (const TabStop& t : p.tabs) tabs.append(QTextOption::Tab(t.twips / unit, t.type, t.type == QTextOption::DelimiterTab ? QChar('.') : QChar()));
    f.setTabPositions(tabs);
    return f;
  }

  void FlushRun() {
    if (run_.isEmpty()) return;
    cursor_.insertText(run_, CharFormatOf(runProps_));
    run_.clear();
  }

  // `p`, when its format is made already or the page may make one more; otherwise the format
  // used last, which the text then keeps. Every format costs the text document far more than
  // the few bytes of control words that ask for it.
  CharProps Allowed(const CharProps& p) {
    const uint64_t key = Key({p.font, p.halfPoints, p.color, p.bold, p.italic, p.underline, p.strike});
    if (Admit(key)) lastChar_ = p;
    return lastChar_;
  }
  ParaProps Allowed(const ParaProps& p) {
    std::vector<int64_t> fields = {-1, p.align.toInt(), p.left, p.right, p.first};
    for (const TabStop& t : p.tabs) {
      fields.push_back(t.twips);
      fields.push_back(t.type);
    }
    if (Admit(Key(fields))) {
      lastPara_ = p;
      lastPara_.nextTabType = QTextOption::LeftTab;
    }
    return lastPara_;
  }
  uint64_t Key(const std::vector<int64_t>& fields) const {
    uint64_t h = 1469598103934665603ull ^ tables_;
    for (const int64_t f : fields) h = (h ^ static_cast<uint64_t>(f)) * 1099511628211ull;
    return h;
  }
  bool Admit(uint64_t key) {
    if (formats_.count(key)) return true;
    if (formats_.size() < formatBudget_) {
      formats_.insert(key);
      return true;
    }
    if (report_.damage.empty()) {
      report_.damage = "it holds more formats than a page of its size can; the rest of its text keeps the last one";
    }
    return false;
  }

  // Counts one more paragraph or run; false, and the reading ends, once the page has made all
  // its size allows.
  bool Spend() {
    if (pieces_ < pieceBudget_) {
      ++pieces_;
      return true;
    }
    if (report_.damage.empty()) report_.damage = "it holds more paragraphs and changes of format than a page of its size can";
    stopped_ = true;
    return false;
  }

  void Paragraph() {
    if (stack_.size() < 2 || State().destination != Destination::Text) return;
    FlushRun();
    if (!Spend()) return;
    cursor_.setBlockFormat(BlockFormatOf(Allowed(State().para)));
    // An empty paragraph keeps the character formatting of its mark (its height, and what is
    // typed into it).
    if (cursor_.block().length() <= 1) cursor_.setBlockCharFormat(CharFormatOf(Allowed(State().chars)));
    cursor_.insertBlock();
    ++paragraphs_;
  }

  void Finish() {
    FlushRun();
    const bool emptyLast = cursor_.block().length() <= 1;
    if (scope_ == RtfScope::Document) {
      if (paragraphs_ > 0 && emptyLast) {
        cursor_.deletePreviousChar();  // the final paragraph mark only closed the last paragraph
      } else {
        cursor_.setBlockFormat(BlockFormatOf(Allowed(finished_ ? endState_.para : State().para)));
      }
    }
  }

  std::string_view s_;
  QTextCursor& cursor_;
  RtfScope scope_;
  size_t i_ = 0;
  bool finished_ = false;
  std::vector<GroupState> stack_;
  GroupState endState_;
  RtfReadReport report_;

  bool starred_ = false;
  int skipCount_ = 0;
  char16_t highSurrogate_ = 0;

  int defaultFont_ = -1;
  std::map<int, QString> fonts_;
  int fontNumber_ = -1;
  QString fontName_;
  std::vector<QColor> colors_;
  QColor color_{0, 0, 0};
  bool colorSet_ = false;

  QString run_;
  CharProps runProps_;
  int paragraphs_ = 0;

  size_t pieceBudget_;
  size_t pieces_ = 0;
  bool stopped_ = false;
  size_t formatBudget_;
  std::unordered_set<uint64_t> formats_;  // of the formats made, character and paragraph ones
  CharProps lastChar_;
  ParaProps lastPara_;

  // The formats made last; `tables` counts the changes of the font and colour tables, which
  // change what a character format's numbers stand for.
  struct CharCache {
    CharProps props;
    size_t tables;
    QTextCharFormat format;
  };
  struct BlockCache {
    ParaProps props;
    QTextBlockFormat format;
  };
  size_t tables_ = 0;
  std::optional<CharCache> charCache_;
  std::optional<BlockCache> blockCache_;
};

}  // namespace

bool LooksLikeRtf(std::string_view bytes) {
  size_t i = 0;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
  return bytes.substr(i, 5) == "{\\rtf";
}

RtfReadReport ReadRtf(std::string_view bytes, QTextCursor& cursor, RtfScope scope) {
  if (!LooksLikeRtf(bytes)) throw RuntimeError(kErrInvalidFileFormat, "Invalid file format");
  if (bytes.size() > kMaxRtfBytes) throw RuntimeError(kErrInvalidFileFormat, "The file is too large to be read as rich text");
  cursor.beginEditBlock();
  if (cursor.hasSelection()) cursor.removeSelectedText();
  Reader reader(bytes, cursor, scope);
  RtfReadReport report = reader.Run();
  cursor.endEditBlock();
  return report;
}

void SetFontFamily(QTextCharFormat& format, const QString& family) {
  format.setFontFamilies(QStringList{family});
  format.setProperty(kFamilyKeyProperty, static_cast<int>(qHash(family)));
}

double TwipsPerDocumentUnit() { return TwipsPerPixel(); }

}  // namespace plat
