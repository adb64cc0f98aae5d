// What the parameters editor refuses as typed, asking for it again: a length followed by a unit
// word or another text the box does not read, and a name with characters the project file
// cannot store or longer than its field. Either is told when the focus leaves the box and again
// by OK; the box keeps what was typed and the record stays as it was.
#include <QApplication>
#include <QTest>

#include <cctype>
#include <string>

#include "core/modulestate.h"
#include "platform/controls/tabcontrol.h"
#include "records/projectrecord.h"
#include "tests/parameters/editorfixture.h"

namespace bym::test {
namespace {

constexpr const char* kTypeFeet = "Please enter the length in feet and inches, for example 10' 6\".";
constexpr const char* kTypeMetres = "Please enter the length in metres, for example 3.100.";

struct RefusedCase {
  const char* name;
  bool metric;
  int box;
  const char* typed;
  const char* message;
  const char* title;
  const char* accepted;  // typed after the refusal: the focus moves on
};

const RefusedCase kRefusedCases[] = {
    {"feet written out", false, 2, "60 ft", kTypeFeet, "Area width", "60'"},
    {"millimetres in feet and inches", false, 22, "1200 mm", kTypeFeet, "Default load height", "4'"},
    {"millimetres with a blank in the number", true, 29, "3 500 mm", kTypeMetres, "Racking aisle width (rack to rack)",
     "3.5"},
    {"millimetres in metres", true, 9, "4 mm", kTypeMetres, "Column size (width)", "0.4"},
    {"a project name beyond the code page", false, 0, "M\u00FCller \u5009\u5EAB \u00C7a\u011F",
     "The project file cannot store the characters \"\u5009\" (U+5009), \"\u5EAB\" (U+5EAB) and \"\u011F\" "
     "(U+011F) of this name; they would be saved as \"?\". Please write the name without them.",
     "Project Name", "M\u00FCller Lager \u00C7ag"},
    {"a user name with one such character", false, 1, "\u015Eahin",
     "The project file cannot store the character \"\u015E\" (U+015E) of this name; it would be saved as \"?\". "
     "Please write the name without it.",
     "User Name", "Sahin"},
    {"a user name longer than the file keeps", true, 1, "Designed by J. Smith-Worthington",
     "The project file keeps names of at most 30 characters; this one has 32. Please shorten it.", "User Name",
     "J. Smith-Worthington"},
};

class EditorRefusalTest : public EditorTest, public ::testing::WithParamInterface<RefusedCase> {
protected:
  // Puts `text` over the box's text as typing (or an input method, for letters beyond ASCII) does.
  static void Enter(QLineEdit* box, const char* text) {
    box->selectAll();
    box->insert(QString::fromUtf8(text));
  }
};

TEST_P(EditorRefusalTest, TypedTextTheBoxCannotTakeKeepsTheFocusAndIsAskedForAgain) {
  const RefusedCase& c = GetParam();
  Record().Metric = c.metric ? -1 : 0;
  ActiveMetric = c.metric;
  Show([&](frmProjectParameters& e) {
    QLineEdit* box = FocusBox(e, c.box);
    Enter(box, c.typed);
    Dialogs().ExpectMessageBox(plat::vbOK, c.message);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(Dialogs().messageBoxes().size(), 1u);
    EXPECT_EQ(Dialogs().messageBoxes().back().title, c.title);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->text().toStdString(), c.typed);
    // What was typed is mended: the focus moves on without a word.
    Enter(box, c.accepted);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(Dialogs().messageBoxes().size(), 1u);
    e.cmdExit_Click(1);
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorRefusalTest, ::testing::ValuesIn(kRefusedCases), [](const auto& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

TEST_F(EditorTest, OKWithTextTheBoxCannotTakeStoresNothing) {
  const PackedProjectRecord before = PackRecord(Record());
  Show([&](frmProjectParameters& e) {
    e.txtData[21]->setText("48 in");
    Dialogs().ExpectMessageBox(plat::vbOK, kTypeFeet);
    e.cmdExit_Click(0);
    EXPECT_EQ(Dialogs().messageBoxes().back().title, "Load depth (stringer)");
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.txtData[21]->text(), "48 in");
    EXPECT_EQ(PackRecord(Record()), before);
    e.txtData[21]->setText("48\"");
    e.txtData[0]->setText("Lager \u5009\u5EAB");
    Dialogs().ExpectMessageBox(plat::vbOK, "The project file cannot store the characters");
    e.cmdExit_Click(2);  // Apply
    EXPECT_EQ(Dialogs().messageBoxes().back().title, "Project Name");
    EXPECT_EQ(PackRecord(Record()), before);
    e.txtData[0]->setText("M\u00FCller Lager");
    e.cmdExit_Click(0);
    EXPECT_FALSE(e.isVisible());
  });
  EXPECT_EQ(Record().ProjectName.substr(0, 13), "M\u00FCller Lager");
  EXPECT_FLOAT_EQ(Record().Params[21], 48 * 0.0254f);
}

}  // namespace
}  // namespace bym::test
