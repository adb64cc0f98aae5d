// The shell helpers: standard folders, text handed back by the shell, the folder picker and the
// selected text box.
#include <QLineEdit>

#include <gtest/gtest.h>

#include "platform/runtime/shellfolders.h"
#include "platform/shellhelpers.h"
#include "tests/support/testsupport.h"

namespace plat {
namespace {

namespace test = bym::test;

// TrimAtNul keeps the text before the first NUL: a five-character view that starts with NUL gives
// "", and a path padded with three NULs gives the path alone. Special folders resolve under the
// test scratch folder, and a folder number not checked here gives an empty path.
TEST(ShellHelpers, TrimAtNulAndSpecialFolders) {
  EXPECT_EQ(TrimAtNul("plain"), "plain");
  EXPECT_EQ(TrimAtNul(std::string_view("\0rest", 5)), "");
  EXPECT_EQ(TrimAtNul(std::string_view("C:\\x\0\0\0", 7)), "C:\\x");
  EXPECT_EQ(GetSpecialFolderPath(Csidl::Personal), test::ScratchFolder() + "/Documents");
  EXPECT_EQ(GetSpecialFolderPath(Csidl::Profile), test::ScratchFolder());
  EXPECT_EQ(GetSpecialFolderPath(12345), "");
}

TEST(ShellHelpers, BrowseForFolderAndSelectAllText) {
  // The two folder dialogs are answered in the order they are queued: the first with a path, the
  // second with no choice, which BrowseForFolder returns as an empty string.
  test::Dialogs().ExpectFolderDialog(std::string("/srv/projects"), "Choose");
  test::Dialogs().ExpectFolderDialog(std::nullopt);
  EXPECT_EQ(BrowseForFolder(nullptr, "Choose the project folder"), "/srv/projects");
  EXPECT_EQ(BrowseForFolder(nullptr, "Again"), "");
  QLineEdit box("12.5");
  // Besides selecting the whole text, SelectAllText paints the box's base colour yellow, RGB 255,
  // 255, 0.
  SelectAllText(&box);
  EXPECT_EQ(box.selectedText(), "12.5");
  EXPECT_EQ(box.palette().color(QPalette::Base), QColor(255, 255, 0));
}

}  // namespace
}  // namespace plat
