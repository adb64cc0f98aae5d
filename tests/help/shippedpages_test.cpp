// The help pages the program ships, as the build made them, read by the help page window: each
// loads without a message and shows its title and headings, bold and larger than its text.
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/pages/pagemarkup.h"
#include "tests/help/helpwindowfixture.h"

namespace bym::test {
namespace {

struct ShippedPage {
  const char* file;
  std::vector<std::string> headings;  // the title first
};

const ShippedPage kShippedPages[] = {
    {"Baymora-1.byq",
     {"Baymora: laying out a warehouse", "A first warehouse", "How Baymora lays out the racking", "The status bar",
      "The four views", "Zooming and moving the drawing", "Changing the layout with the mouse", "Reports",
      "Printing to scale", "Export and copy", "Files and folders", "Keys"}},
    {"Baymora-2.byq",
     {"Project Parameters", "OK, Apply and Cancel", "Units and typing lengths", "Limits and checks",
      "Project Information", "Layout Information", "Racking Information", "Load Information",
      "Colours, Grids and Fonts"}},
    {"Baymora-3.byq",
     {"The Options window", "The three equipment tables", "How Project Parameters uses the tables",
      "Editing a table", "The starting tables", "User Information"}},
    {"Baymora-Glossary.byq",
     {"Glossary", "The area", "The layout", "The racking", "The loads and the lift truck",
      "The drawings and reports"}},
    {"Baymora-Welcome.byq", {"Welcome to Baymora", "Your first layout in five steps", "Where to read more"}},
};

// The point size and boldness of a paragraph's first characters.
struct Look {
  double points = 0;
  bool bold = false;
};
Look LookOf(const QTextBlock& block) {
  const QTextCharFormat f = block.begin().fragment().charFormat();
  return {f.fontPointSize(), f.fontWeight() >= QFont::Bold};
}

TEST_F(HelpWindowTest, EveryShippedPageShowsItsTitleAndHeadings) {
  for (const ShippedPage& page : kShippedPages) {
    SCOPED_TRACE(page.file);
    frmCommonHelpScreen& w = Open(std::string(BYM_MADE_HELP_PAGES) + "/" + page.file, true);
    ASSERT_TRUE(loaded);
    std::vector<std::string> headings;
    std::vector<Look> looks;
    size_t items = 0;
    for (QTextBlock b = w.rtfText->document()->begin(); b.isValid(); b = b.next()) {
      const std::string text = b.text().toStdString();
      if (text.empty()) continue;
      if (text.starts_with("\u2022\t")) ++items;
      const Look look = LookOf(b);
      if (headings.empty() || (look.bold && look.points > 10)) {
        headings.push_back(text);
        looks.push_back(look);
      }
      EXPECT_EQ(text.find("**"), std::string::npos) << text;
    }
    EXPECT_EQ(headings, page.headings);
    ASSERT_FALSE(looks.empty());
    EXPECT_TRUE(looks[0].bold);
    EXPECT_EQ(looks[0].points, 16);
    for (size_t k = 1; k < looks.size(); ++k) EXPECT_EQ(looks[k].points, 12) << headings[k];
    EXPECT_GT(items, 0u);
    w.close();
  }
}

// The pages that name the defaults file say both places it may be: beside the program, or the
// user's data folder where the program's folder may not be written, read first once it is there.
TEST_F(HelpWindowTest, ThePagesNameBothPlacesOfTheDefaultsFile) {
  const struct {
    const char* file;
    const char* readFirst;
  } pages[] = {
      {"Baymora-1.byq", "once a copy is there, that copy is the one read"},
      {"Baymora-2.byq", "which is read first once a copy is there"},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.file);
    frmCommonHelpScreen& w = Open(std::string(BYM_MADE_HELP_PAGES) + "/" + page.file, true);
    ASSERT_TRUE(loaded);
    const std::string text = w.rtfText->document()->toPlainText().simplified().toStdString();
    for (const std::string said :
         {std::string("Defaults.BYM beside the program or, where the program's folder may not be written (an "
                      "installed program), in your data folder (usually ~/.local/share/Baymora)"),
          std::string(page.readFirst)}) {
      EXPECT_NE(text.find(said), std::string::npos) << said;
    }
    w.close();
  }
}

// A mistake in a page's text stops the build with its line.
TEST(PageMarkup, MistakesAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"# Title\n\nSome **bold\ntext that\ngoes on.\n", 3, "no \"**\" closes"},
      {"- An item\n  with **bold** and **more\n", 2, "no \"**\" closes"},
      {"% a note\n### Too deep\n", 2, "a heading is"},
      {"Text\n\n##\n", 3, "a heading"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      HelpPageRtf(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const PageMarkupError& e) {
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace bym::test
