// The tools library loaded by a program that is not Baymora (tests/toolslib/caller): where that
// program runs a Qt widgets application, the library's box and its dialog show there as they do
// in Baymora; where it runs none (or only a Qt core application), the messages go to standard
// error and the boxes and dialogs are answered with their least harmful button.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/testsupport.h"

namespace bym {
namespace {

TEST(ToolsLibraryInAnotherProgram, ShowsItsBoxesWhereThatProgramRunsAQtWidgetsApplication) {
  const struct {
    const char* mode;
    bool shown;
  } cases[] = {{"widgets", true}, {"core", false}, {"none", false}};
  for (const auto& c : cases) {
    const test::ToolRun run =
        test::RunTool({BYM_TOOLS_CALLER, BYM_TOOLS_LIBRARY, c.mode}, {.environment = {{"QT_QPA_PLATFORM", "offscreen"}}});
    const std::string& out = run.out;
    const std::string& err = run.err;
    EXPECT_EQ(run.exitCode, 0) << c.mode << "\n" << err;
    if (c.shown) {
      // Each window as the program shows it, closed with Escape: the box's OK, the dialog's Cancel.
      EXPECT_EQ(out, "shown: ZorYltTools01 | Bit too large\n"
                     "returned: 0\n"
                     "shown: Supervisor's Override | USER ID / PASSWORD\n"
                     "returned: 0\n")
          << c.mode;
      EXPECT_EQ(err.find("Bit too large"), std::string::npos) << c.mode << "\n" << err;
      EXPECT_EQ(err.find("cannot be shown"), std::string::npos) << c.mode << "\n" << err;
    } else {
      EXPECT_EQ(out, "returned: 0\nreturned: 0\n") << c.mode;
      EXPECT_NE(err.find("ZorYltTools01: Bit too large\n"), std::string::npos) << c.mode << "\n" << err;
      EXPECT_NE(err.find("Supervisor's Override: a dialog that cannot be shown here\n"), std::string::npos)
          << c.mode << "\n" << err;
    }
  }
}

}  // namespace
}  // namespace bym
