/*
 * Checks the RTF reader and writer against hand-written pages, a sample document and conversions
 * by soffice in both directions. Read sets Liberation Sans at 10 points as the document default
 * before each whole-document read, so runs that name no font describe as that font and size.
 * Describe turns a document into lines of paragraph and run formatting, which are compared whole.
 * The tests cover skipped groups, Unicode escapes, write-then-read round trips, pasting a
 * fragment, escaping for the code page, and damaged or oversized pages, where a page is either
 * refused with RuntimeError 321 or read with a damage report.
 */
#include <QTextCursor>
#include <QTextDocument>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"
#include "platform/runtime/process.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/platform/rtf/samplepage.h"
#include "tests/platform/rtf/textdescription.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

using test::BuildSample;
using test::Describe;

// Every reading test goes through here, so the expected descriptions rely on this default font and
// size whenever a page sets neither; an empty damage text means the page was read without trouble.
RtfReadReport Read(const std::string& rtf, QTextDocument& doc) {
  QFont font("Liberation Sans");
  font.setPointSizeF(10);
  doc.setDefaultFont(font);
  QTextCursor cursor(&doc);
  return ReadRtf(rtf, cursor, RtfScope::Document);
}

// The format of the first run whose text is `text`.
QTextCharFormat RunFormat(const QTextDocument& doc, const QString& text) {
  // Blocks and then their fragments are walked in document order, so the first match wins; a miss
  // adds a failure and returns an empty format, and the caller's checks still run.
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().text() == text) return it.fragment().charFormat();
  ADD_FAILURE() << "no run \"" << text.toStdString() << "\"";
  return {};
}

// A page as a word processor writes one, with the tables and groups a reader must pass over.
const char* const kPage =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\r\n"
    "{\\fonttbl{\\f0\\fswiss\\fcharset0 Liberation Sans;}{\\f1\\froman\\fprq2 Liberation Serif{\\*\\falt Times};}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
    "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Not shown}}{\\*\\generator Some Writer;}\r\n"
    "\\pard\\qc\\f1\\fs32\\b Heading\\b0\\par\r\n"
    "\\pard\\li720\\fi-360\\tx1440\\tqr\\tx4320\\f0\\fs20 Plain \\b bold\\b0 , \\i italic\\i0 , \\ul under\\ulnone , "
    "{\\cf1 red} and \\cf2 blue\\cf0 .\\tab caf\\'e9 \\'80 \\u8364? \\u916?\\par\r\n"
    "{\\pard\\qr right {\\*\\unknown hidden} \\foo shown\\par}\r\n"
    "\\pard last}";

TEST(RtfReader, APageKeepsItsFormattingAndSkipsWhatIsNotShown) {
  QTextDocument doc;
  const RtfReadReport report = Read(kPage, doc);
  EXPECT_EQ(report.damage, "");
  // Worked from the page above: \fs32 is 16 points, \fs20 10; the second paragraph's tab stops
  // are a left one at 1440 and a right one at 4320 twips; the third paragraph is right-aligned
  // inside its group, after which \pard leaves the last one plain.
  const std::vector<std::string> expected = {
      "P center li=0 ri=0 fi=0 tabs=",
      "  'Heading' Liberation Serif 16 b - - - auto",
      "P left li=720 ri=0 fi=-360 tabs=1440,4320R",
      "  'Plain ' Liberation Sans 10 - - - - auto",
      "  'bold' Liberation Sans 10 b - - - auto",
      "  ', ' Liberation Sans 10 - - - - auto",
      "  'italic' Liberation Sans 10 - i - - auto",
      "  ', ' Liberation Sans 10 - - - - auto",
      "  'under' Liberation Sans 10 - - u - auto",
      "  ', ' Liberation Sans 10 - - - - auto",
      "  'red' Liberation Sans 10 - - - - #ff0000",
      "  ' and ' Liberation Sans 10 - - - - auto",
      "  'blue' Liberation Sans 10 - - - - #0000ff",
      "  '.\tcaf\xC3\xA9 \xE2\x82\xAC \xE2\x82\xAC \xCE\x94' Liberation Sans 10 - - - - auto",
      "P right li=0 ri=0 fi=0 tabs=",
      "  'right  shown' Liberation Sans 10 - - - - auto",
      "P left li=0 ri=0 fi=0 tabs=",
      "  'last' Liberation Sans 10 - - - - auto",
  };
  EXPECT_EQ(Describe(doc), expected);
}

TEST(RtfReader, ObjectsAndFieldsKeepOnlyTheirShownText) {
  QTextDocument doc;
  Read("{\\rtf1 A{\\field{\\*\\fldinst HYPERLINK \"http://example.invalid/run.exe\"}{\\fldrslt link}}B"
       "{\\object\\objemb{\\*\\objclass Package}{\\objdata 01050000}{\\result shown}}C"
       "{\\pict\\wmetafile8 0102ff}{\\*\\shppict{\\pict 00}}{\\nonshppict{\\pict 00}}D"
       "\\bin4 {}\\}E}",
       doc);
  // Field instructions, object data and pictures are dropped while \fldrslt and \result text
  // stays; \bin4 takes the four bytes {}\} after its space as data, so only E follows D.
  EXPECT_EQ(doc.toPlainText().toStdString(), "AlinkBshownCDE");
}

TEST(RtfReader, UnicodeEscapesSkipTheirFallbackAndJoinSurrogatePairs) {
  QTextDocument doc;
  Read("{\\rtf1 \\uc1\\u233\\'e9|\\uc2\\u8364 xx|\\u-10179 ??\\u-8704 ??|\\u-10179 ??x|{\\uc0\\u916}\\u916?}", doc);
  EXPECT_EQ(doc.toPlainText().toStdString(), "\xC3\xA9|\xE2\x82\xAC|\xF0\x9F\x98\x80|x|\xCE\x94\xCE\x94");
}

TEST(RtfRoundTrip, WriteThenReadGivesTheSameFormattingAndTheSameFile) {
  QTextDocument original;
  BuildSample(original);
  const std::string written = WriteRtf(original);
  QTextDocument reread;
  EXPECT_EQ(Read(written, reread).damage, "");
  EXPECT_EQ(Describe(reread), Describe(original));
  // The rewritten text must equal the first written text byte for byte, so writing is stable after
  // one round.
  EXPECT_EQ(WriteRtf(reread), written);
}

TEST(RtfRoundTrip, AFragmentPastesIntoTheParagraphItLandsIn) {
  QTextDocument source;
  BuildSample(source);
  QTextCursor selection(&source);
  selection.setPosition(2);                                  // inside "Title"
  selection.setPosition(source.findBlock(10).position() + 3, QTextCursor::KeepAnchor);  // into "a\tb"
  // The selection runs from inside the first paragraph into a later one, so the fragment carries a
  // paragraph break.
  const std::string fragment = WriteRtfSelection(selection);

  QTextDocument target;
  target.setDefaultFont(source.defaultFont());
  QTextCursor c(&target);
  c.insertText("[]");
  c.setPosition(1);
  // Read as a fragment at position 1, between the brackets, its first piece joins the paragraph
  // holding [ and its last joins the one holding ], so there are exactly two blocks.
  ReadRtf(fragment, c, RtfScope::Fragment);
  EXPECT_EQ(target.toPlainText().toStdString(), "[tle\na\tb]");
  EXPECT_EQ(target.blockCount(), 2);
}

TEST(RtfWriter, TextIsEscapedForTheCodePage) {
  QTextDocument doc;
  QTextCursor(&doc).insertText(QString::fromUtf8("{a}\\ \xC3\xA9\xE2\x82\xAC\xCE\x94\t"));
  const std::string rtf = WriteRtf(doc);
  EXPECT_THAT(rtf, ::testing::StartsWith("{\\rtf1\\ansi\\ansicpg1252"));
  EXPECT_THAT(rtf, ::testing::HasSubstr(" \\{a\\}\\\\ \\'e9\\'80\\u916?\\tab \\par"));
}

// What a damaged page gives: refused, or read as far as it goes, never a hang or a crash.
TEST(RtfReader, DamagedPages) {
  struct Case {
    const char* name;
    std::string bytes;
    bool refused;
    std::string text;  // when read
    bool damaged;
  };
  // 100,000 opening braces after the text: nesting stops with a damage report, "start" is kept and
  // "lost" is not.
  const std::string deep = "{\\rtf1 start" + std::string(100000, '{') + "lost";
  const std::vector<Case> cases = {
      {"empty file", "", true, "", false},
      {"plain text", "Just some words", true, "", false},
      {"another format", "\x89PNG\r\n\x1a\n", true, "", false},
      {"only the header", "{\\rtf", false, "", true},
      {"truncated in the text", "{\\rtf1 Hello {\\b world", false, "Hello world", true},
      {"truncated in a control word", "{\\rtf1 abc\\", false, "abc", true},
      {"truncated in a hex escape", "{\\rtf1 abc\\'e", false, "abc", true},
      {"truncated in the font table", "{\\rtf1{\\fonttbl{\\f0 Liberation", false, "", true},
      {"closed too often", "{\\rtf1 Hello}}}}} after the end", false, "Hello", false},
      {"nested too deeply", deep, false, "start", true},
      {"huge numbers", "{\\rtf1\\fs99999999999999999999\\li-99999999999\\cf4294967296 a\\u99999999999 b}", false,
       "a\xEF\xBF\xBF", false},
      {"huge fallback count", "{\\rtf1\\uc99999999999\\u233 abcdefghijklmnopqrstuvwxyz}", false,
       "\xC3\xA9qrstuvwxyz", false},
      {"binary data longer than the file", "{\\rtf1 a\\bin99999999999 xyz}", false, "a", true},
      {"unknown font and colour", "{\\rtf1{\\colortbl;\\red1;}\\f42\\cf99 x}", false, "x", false},
      {"stray closing brace first", "{\\rtf1}{\\b more}", false, "", false},
      {"control word without letters", "{\\rtf1 a\\9b\\ c}", false, "abc", false},
  };
  // Either branch can pass: a refusal must be an expected one with number 321; otherwise the text,
  // and whether any damage was reported, must match.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTextDocument doc;
    try {
      const RtfReadReport report = Read(c.bytes, doc);
      EXPECT_FALSE(c.refused);
      EXPECT_EQ(doc.toPlainText().toStdString(), c.text);
      EXPECT_EQ(!report.damage.empty(), c.damaged) << report.damage;
    } catch (const RuntimeError& e) {
      EXPECT_TRUE(c.refused);
      EXPECT_EQ(e.number(), 321);
    }
  }
}

TEST(RtfReader, HugeSizesAndIndentsAreClamped) {
  QTextDocument doc;
  Read("{\\rtf1\\li-99999999999\\fs99999999999 x\\par\\pard\\li99999\\tx99999\\fs-5 y}", doc);
  // Indents are clamped to plus or minus 31,680 twips and tab stops to 31,680; a huge \fs is held
  // at 1,638 points, and \fs-5 gives 12 points, not Read's default of 10.
  EXPECT_EQ(Describe(doc), (std::vector<std::string>{
                               "P left li=-31680 ri=0 fi=0 tabs=",
                               "  'x' Liberation Sans 1638 - - - - auto",
                               "P left li=31680 ri=0 fi=0 tabs=31680",
                               "  'y' Liberation Sans 12 - - - - auto",
                           }));
}

// What a text document holds costs it far more than the few bytes that ask for it: a page makes
// no more paragraphs, runs and formats than its size allows, and tables no longer than any page
// uses. The text read keeps to what the page asked for up to there.
TEST(RtfReader, PagesAskingForMoreThanTheirSizeCanMake) {
  // Three pages, each past a different limit: paragraph marks, fonts used in distinct formats, and
  // the length of the colour table.
  const auto repeated = [](const std::string& piece, size_t times) {
    std::string out;
    for (size_t k = 0; k < times; ++k) out += piece;
    return out;
  };
  std::string fonts = "{\\fonttbl", runs;
  for (int k = 0; k < 5000; ++k) {
    fonts += "{\\f" + std::to_string(k) + " F" + std::to_string(k) + ";}";
    runs += "\\f" + std::to_string(k) + " w";
  }
  const std::string manyFonts = "{\\rtf1" + fonts + "}" + runs + "}";
  const std::string manyMarks = "{\\rtf1 " + repeated("\\par", 130000) + "}";
  const std::string longTable = "{\\rtf1{\\colortbl;" + repeated("\\red255;", 70000) + "}{\\cf65535 a}{\\cf65536 b}}";

  QTextDocument doc;
  // 130,000 paragraph marks in 520,008 bytes: 100,000 paragraphs and one for every 32 bytes, the
  // last mark closing the last of them.
  const size_t budget = kRtfBasePieces + manyMarks.size() / kRtfBytesPerPiece;
  // The damage report names the limit reached, and the block count equals the budget exactly, so
  // reading stops at the limit and not before it.
  EXPECT_THAT(Read(manyMarks, doc).damage, ::testing::HasSubstr("more paragraphs"));
  EXPECT_EQ(static_cast<size_t>(doc.blockCount()), budget);

  // 5,000 fonts in about 100 kilobytes: 4,096 formats and one for every kilobyte; the text goes
  // on in the last of them.
  QTextDocument fontsDoc;
  EXPECT_THAT(Read(manyFonts, fontsDoc).damage, ::testing::HasSubstr("more formats"));
  EXPECT_EQ(fontsDoc.toPlainText().toStdString(), repeated("w", 5000));
  std::set<QString> families;
  // Only the first block is walked, because the page has no \par; one family is taken from each
  // run.
  for (auto it = fontsDoc.begin().begin(); !it.atEnd(); ++it) families.insert(it.fragment().charFormat().fontFamilies().toStringList().value(0));
  // The number of distinct families equals the formats budget, kRtfBaseFormats plus one for every
  // kRtfBytesPerFormat bytes.
  EXPECT_EQ(families.size(), kRtfBaseFormats + manyFonts.size() / kRtfBytesPerFormat);
  // The first run of w carries F0, so fonts are applied in page order up to the limit.
  EXPECT_EQ(RunFormat(fontsDoc, "w").fontFamilies().toStringList().value(0), "F0");

  // A colour table of 70,000 entries keeps 65,536: the entry after them is automatic.
  QTextDocument coloursDoc;
  EXPECT_EQ(Read(longTable, coloursDoc).damage, "");
  EXPECT_EQ(RunFormat(coloursDoc, "a").foreground().color(), QColor(255, 0, 0));
  // Entry 65,535 is still red; 65,536 lies past the entries kept, so b has no foreground at all,
  // and the cut table causes no damage report.
  EXPECT_FALSE(RunFormat(coloursDoc, "b").hasProperty(QTextFormat::ForegroundBrush));
}

// Random damage to a good page: every variant is read or refused, and none grows the text
// beyond the size of the file.
TEST(RtfReader, RandomlyDamagedPagesNeverHangOrCrash) {
  // A fixed seed makes every run try the same 3,000 variants, so a failure can be reproduced.
  std::mt19937 random(21);
  const std::string page = kPage;
  const std::string pieces[] = {"{", "}", "\\", "\\'", "\\u", "\\bin", "9999999999", "\\*", ";", "\\par", "\\uc9"};
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = page;
    // From one to eight edits, each an erase of up to 11 bytes, an inserted piece, a cut at the
    // position or one byte replaced; a replacement at the very end changes nothing.
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
      const size_t at = random() % (bytes.size() + 1);
      switch (random() % 4) {
        case 0: bytes.erase(at, random() % 12); break;
        case 1: bytes.insert(at, pieces[random() % std::size(pieces)]); break;
        case 2: bytes.resize(at); break;
        default:
          if (at < bytes.size()) bytes[at] = static_cast<char>(random() % 256);
      }
    }
    QTextDocument doc;
    try {
      Read(bytes, doc);
      // characterCount includes the final paragraph separator, hence the +1; ASSERT stops at the
      // first failing variant and prints its bytes.
      ASSERT_LE(doc.characterCount(), static_cast<int>(bytes.size()) + 1) << bytes;
    } catch (const RuntimeError& e) {
      ASSERT_EQ(e.number(), 321) << bytes;
    }
  }
}

// LibreOffice, converting a document it wrote from its own format, writes its RTF with style
// sheets, associated fonts and \u with hex fallbacks: the page must load with its formatting.
TEST(RtfReader, APageWrittenByLibreOfficeLoadsWithItsFormatting) {
  BYM_END_TO_END_TEST();  // LibreOffice reads what was written
  const std::string soffice = FindProgram("soffice");
  // The test is skipped, not failed, when soffice is not found.
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice is not installed";
  const std::string folder = bym::test::MakeTempFolder("libreoffice");
  bym::test::WriteFile(folder + "/page.fodt", R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="I" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
  <style:style style:name="R" style:family="text"><style:text-properties fo:color="#ff0000"/></style:style>
  <style:style style:name="C" style:family="paragraph"><style:paragraph-properties fo:text-align="center"/></style:style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:p>Plain <text:span text:style-name="B">bold</text:span> <text:span text:style-name="I">italic</text:span> <text:span text:style-name="R">red</text:span><text:tab/>after é€</text:p>
  <text:p text:style-name="C">Centred</text:p>
 </office:text></office:body>
</office:document>
)");
  // The user installation under the temporary folder keeps the conversion away from any existing
  // profile; the rtf file is written into folder with the input's base name.
  const ProcessRun run = RunProgram({soffice, "-env:UserInstallation=file://" + folder + "/profile", "--headless",
                                     "--norestore", "--convert-to", "rtf", "--outdir", folder, folder + "/page.fodt"},
                                    bym::test::kProgramWait);
  ASSERT_TRUE(run.finished && run.exitCode == 0) << run.error;
  const std::string rtf = bym::test::ReadFile(folder + "/page.rtf");
  ASSERT_THAT(rtf, ::testing::StartsWith("{\\rtf1"));

  QTextDocument doc;
  EXPECT_EQ(Read(rtf, doc).damage, "");
  // The two text:p elements become two paragraphs joined by a newline, and the tab is kept as \t.
  EXPECT_EQ(doc.toPlainText().toStdString(), "Plain bold italic red\tafter \xC3\xA9\xE2\x82\xAC\nCentred");
  // Weights are compared with thresholds, so any weight at or above Bold counts as bold and any
  // below DemiBold counts as not bold.
  EXPECT_GE(RunFormat(doc, "bold").fontWeight(), QFont::Bold);
  EXPECT_FALSE(RunFormat(doc, "bold").fontItalic());
  EXPECT_TRUE(RunFormat(doc, "italic").fontItalic());
  EXPECT_LT(RunFormat(doc, "italic").fontWeight(), QFont::DemiBold);
  EXPECT_EQ(RunFormat(doc, "red").foreground().color(), QColor(255, 0, 0));
  // 12 points is not Read's default of 10, so this size must come from the page itself.
  EXPECT_EQ(RunFormat(doc, "Plain ").fontPointSize(), 12);
  // Only the horizontal bits are compared, since the alignment value can carry other flags too.
  EXPECT_EQ(doc.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(doc.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// The other way round: LibreOffice reads what the writer wrote, and its HTML shows the
// formatting of the sample.
TEST(RtfWriter, LibreOfficeReadsTheFormattingWritten) {
  BYM_END_TO_END_TEST();  // LibreOffice reads what was written
  const std::string soffice = FindProgram("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice is not installed";
  const std::string folder = bym::test::MakeTempFolder("libreoffice");
  QTextDocument doc;
  BuildSample(doc);
  bym::test::WriteFile(folder + "/sample.rtf", WriteRtf(doc));
  const ProcessRun run = RunProgram({soffice, "-env:UserInstallation=file://" + folder + "/profile", "--headless",
                                     "--norestore", "--convert-to", "html", "--outdir", folder, folder + "/sample.rtf"},
                                    bym::test::kProgramWait);
  ASSERT_TRUE(run.finished && run.exitCode == 0) << run.error;
  std::string html = bym::test::ReadFile(folder + "/sample.html");
  // Only the body is searched, so matches in the head's style rules don't count.
  html = html.substr(html.find("<body"));
  using ::testing::HasSubstr;
  EXPECT_THAT(html, HasSubstr("<p align=\"center\""));
  EXPECT_THAT(html, HasSubstr("<font color=\"#008000\"><font face=\"Liberation Serif"));
  EXPECT_THAT(html, HasSubstr("font-size: 18pt\"><b>Title</b>"));
  EXPECT_THAT(html, HasSubstr("margin-left: 0.5in; margin-right: 0.25in; text-indent: -0.25in"));
  EXPECT_THAT(html, HasSubstr("<i><u>a\tb"));
  EXPECT_THAT(html, HasSubstr("<font color=\"#ff0000\"><strike>"));
  EXPECT_THAT(html, HasSubstr("\xC3\xA9\xE2\x82\xAC\n\xCE\x94 \xF0\x9F\x98\x80 {braces} \\back&nbsp;nb"));
  EXPECT_THAT(html, HasSubstr("<p align=\"right\""));
  EXPECT_THAT(html, HasSubstr("x<br/>\ny"));
  size_t paragraphs = 0;
  for (size_t at = html.find("<p "); at != std::string::npos; at = html.find("<p ", at + 1)) ++paragraphs;
  // "<p " with its trailing space counts only paragraph tags; the converted sample must give
  // exactly five.
  EXPECT_EQ(paragraphs, 5u);
}

}  // namespace
}  // namespace plat
