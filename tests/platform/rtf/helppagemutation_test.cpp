// Damaged and absurd help pages, made by mutating real ones with a fixed seed: cut short, bytes
// flipped, control words and braces put in anywhere, pieces repeated, tables far too long. Each
// is loaded into the rich-text box as the help page window loads a page, saved as the window
// saves it and loaded again. Nothing may crash or run away; a page is refused or read; the text
// read is never longer than the file; and what the box saves reads back whole with the same
// text, and after one round saves the same again. The amount of work is fixed by the number of
// mutants.
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

#include <string>
#include <vector>

#include "platform/controls/richtextbox.h"
#include "platform/rtf/rtfwriter.h"
#include "platform/runtime/runtimeerror.h"
#include "tests/platform/rtf/samplepage.h"
#include "tests/support/mutants.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

// A page as the box itself writes one.
std::string WrittenByTheBox() {
  QTextDocument doc;
  test::BuildSample(doc);
  return WriteRtf(doc);
}

// A page as a word processor writes one, with the groups a reader passes over.
const char* const kWordProcessorPage =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\r\n"
    "{\\fonttbl{\\f0\\fswiss\\fcharset0 Liberation Sans;}{\\f1\\froman Liberation Serif{\\*\\falt Times};}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
    "{\\stylesheet{\\s0 Normal;}}{\\info{\\title Not shown}}{\\*\\generator Some Writer;}\r\n"
    "{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a}{\\*\\bkmkstart top}\r\n"
    "\\pard\\qc\\f1\\fs32\\b Heading\\b0\\par\r\n"
    "\\pard\\li720\\fi-360\\tx1440\\tqr\\tx4320\\f0\\fs20 Plain \\b bold\\b0 , {\\cf1 red} \\cf2 blue\\cf0 ."
    "\\tab caf\\'e9 \\u8364? {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt shown}} a\\bin3 xyzb\\par\r\n"
    "{\\pard\\qr right {\\*\\unknown hidden} \\foo shown\\line next\\par}\r\n"
    "\\pard\\uc2\\u916 ab last}";

// Tables longer than any page needs: 300 fonts and 300 colours, each used once.
std::string ManyFontsAndColours() {
  std::string fonts = "{\\fonttbl", colours = "{\\colortbl ;", text;
  for (int k = 0; k < 300; ++k) {
    fonts += "{\\f" + std::to_string(k) + " Font" + std::to_string(k) + ";}";
    colours += "\\red" + std::to_string(k % 256) + "\\green1\\blue2;";
    text += "\\f" + std::to_string(k) + "\\cf" + std::to_string(k + 1) + " w" + std::to_string(k);
  }
  return "{\\rtf1\\ansi" + fonts + "}" + colours + "}" + text + "\\par}";
}

const char* const kPieces[] = {"{", "}", "\\", "\\'", "\\'ff", "\\u", "\\u-1?", "\\u55357?\\u56832?", "\\u56832 ",
                               "\\bin", "\\bin5 ", "9999999999", "\\*", ";", "\\par", "\\pard", "\\plain", "\\uc9",
                               "\\uc0", "\\f123456", "\\cf99", "\\fs0", "\\fs99999", "\\li-99999", "\\tx99999",
                               "{\\fonttbl{\\f7 X;}}", "{\\colortbl;\\red1;}", "{\\*\\pict ", "\\tab", "\\line",
                               "\r\n", "\\'00"};

class HelpPageMutation : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string folder = bym::test::MakeTempFolder("pages");
    page_ = folder + "/page.byq";
    saved_ = folder + "/saved.byq";
  }

  // Loads, saves and reloads one page; false when the box refused it.
  bool Run(const std::string& bytes, const std::string& what) {
    bym::test::WriteFile(page_, bytes);
    RichTextBox box;
    try {
      box.LoadFile(page_);
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), 321) << what;
      return false;
    }
    EXPECT_LE(box.document()->characterCount(), static_cast<int>(bytes.size()) + 1) << what;
    // Formats the file tells apart only by what no page holds (a font named or taken by
    // default, say) are written the same and read back as one: after one round the page is
    // what it saves.
    const QString text = box.toPlainText();
    std::vector<std::string> saves;
    for (int round = 0; round < 3; ++round) {
      if (round > 0) {
        EXPECT_EQ(box.SetTextRTF(saves.back()).damage, "") << what << ", round " << round;
        EXPECT_EQ(box.toPlainText(), text) << what << ", round " << round;
      }
      if (round == 0) {
        box.SaveFile(saved_);
        saves.push_back(bym::test::ReadFile(saved_));
        EXPECT_EQ(saves.back(), box.TextRTF()) << what;
      } else {
        saves.push_back(box.TextRTF());
      }
    }
    EXPECT_EQ(saves[2], saves[1]) << what;
    return true;
  }

  std::string page_, saved_;
};

TEST_F(HelpPageMutation, DamagedPagesNeitherCrashNorHangAndWhatIsSavedReadsBack) {
  bym::test::Mutants damage(10120);
  const auto below = [&](size_t n) { return damage.Below(n); };
  int mutants = 0, accepted = 0;
  const auto run = [&](const std::string& bytes, const std::string& what) {
    accepted += Run(bytes, what);
    ++mutants;
  };
  for (const std::string& unmutated : {WrittenByTheBox(), std::string(kWordProcessorPage), ManyFontsAndColours()}) {
    ASSERT_TRUE(Run(unmutated, "the unmutated page"));
    for (int n = 0; n < 20; ++n) {
      size_t cut;
      const std::string b = damage.Cut(unmutated, cut);
      run(b, "cut at " + std::to_string(cut));
    }
    for (int n = 0; n < 60; ++n) run(damage.Flipped(unmutated), "bytes flipped, mutant " + std::to_string(n));
    for (int n = 0; n < 60; ++n) {
      std::string b = unmutated;
      const size_t edits = 1 + below(6);
      for (size_t e = 0; e < edits; ++e) b.insert(below(b.size() + 1), kPieces[below(std::size(kPieces))]);
      run(b, "pieces put in, mutant " + std::to_string(n));
    }
    // A piece of the page repeated many times over.
    for (int n = 0; n < 3; ++n) {
      std::string b = unmutated;
      const size_t at = below(b.size()), length = 1 + below(40);
      const std::string piece = b.substr(at, length);
      std::string repeated;
      for (int k = 0; k < 2000; ++k) repeated += piece;
      b.insert(at, repeated);
      run(b, "a piece repeated, mutant " + std::to_string(n));
    }
  }
  EXPECT_GT(mutants, 400);
  EXPECT_GT(accepted, mutants / 2);  // only a damaged header is refused
  EXPECT_LT(accepted, mutants);
}

}  // namespace
}  // namespace plat
