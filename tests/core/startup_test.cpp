#include "core/ui/startup.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/modulestate.h"
#include "core/ui/frmsplash.h"
#include "platform/dialogs.h"
#include "platform/runtime/paths.h"
#include "platform/drawing/screen.h"
#include "tests/support/fakewindows.h"
#include "tests/support/testsupport.h"

namespace bym {
namespace {

// A main window with a widget of its own to show.
class ShownMainWindow : public test::FakeMainWindow {
public:
  ShownMainWindow() {
    window = &widget;
    fileName = "unset";
  }
  QWidget widget;
};

class StartupTest : public ::testing::Test {
protected:
  void SetUp() override {
    plat::SetScreenOverride(plat::ScreenSize{1024, 768});
    SetMainWindowFactory([this] {
      created = std::make_unique<ShownMainWindow>();
      return created.get();
    });
  }
  void TearDown() override {
    plat::SetScreenOverride(std::nullopt);
    MainWindow = nullptr;
  }
  std::unique_ptr<ShownMainWindow> created;
};

TEST(ScreenCheck, Thresholds) {
  struct Case {
    int width, height;
    bool warn;
  };
  const Case cases[] = {{800, 600, false}, {780, 580, false}, {779, 600, true},
                        {800, 579, true},  {1024, 576, true}, {1920, 1080, false}};
  for (const Case& c : cases) EXPECT_EQ(ScreenTooSmall(c.width, c.height), c.warn) << c.width << "x" << c.height;
}

TEST_F(StartupTest, ShowsTheMainWindowWithTheCommandLine) {
  ASSERT_TRUE(Main("\"/home/user/My Project.bym\""));
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(MainWindow, created.get());
  EXPECT_TRUE(created->widget.isVisible());
  EXPECT_EQ(created->fileName, IsRunningInIde() ? "" : "\"/home/user/My Project.bym\"");
  ASSERT_EQ(ProjectRecords.size(), 1u);
  EXPECT_EQ(ProjectRecords[0].InUse, 0);
  EXPECT_EQ(TempFileNumber, 250);
  EXPECT_TRUE(StartupTempFileOpen());
  const std::string temp = StartupTempFilePath();
  EXPECT_EQ(temp, plat::UserTempFolder() + "/" + plat::ProgramName() + ".TMP");
  struct stat st {};
  ASSERT_EQ(lstat(temp.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u);
  EXPECT_EQ(DeveloperMode, IsRunningInIde());
}

TEST_F(StartupTest, AnExistingTemporaryFileIsOpenedNotEmptied) {
  const std::string temp = StartupTempFilePath();
  test::WriteFile(temp, "kept");
  chmod(temp.c_str(), 0600);
  ASSERT_TRUE(Main(""));
  EXPECT_EQ(test::ReadFile(temp), "kept");
}

TEST_F(StartupTest, ALinkInPlaceOfTheTemporaryFileStopsTheStart) {
  const std::string temp = StartupTempFilePath();
  std::filesystem::remove(temp);
  std::filesystem::create_symlink(test::ScratchFolder() + "/elsewhere", temp);
  test::Dialogs().ExpectMessageBox(plat::vbOK, "Run-time error '75'");
  EXPECT_FALSE(Main(""));
  EXPECT_EQ(created, nullptr);
  EXPECT_FALSE(std::filesystem::exists(test::ScratchFolder() + "/elsewhere"));
}

TEST_F(StartupTest, SmallScreenWarnsAndCancelEnds) {
  plat::SetScreenOverride(plat::ScreenSize{1024, 576});
  test::Dialogs().ExpectMessageBox(plat::vbCancel, "The minimum screen resolution for this program is 800 by 600.\r");
  EXPECT_FALSE(Main(""));
  EXPECT_EQ(created, nullptr);
  const plat::MessageBoxCall& box = test::Dialogs().messageBoxes().back();
  EXPECT_EQ(box.title, "UNSUPPORTED SCREEN RESOLUTION");
  EXPECT_EQ(box.style, plat::vbOKCancel | plat::vbDefaultButton2);
  EXPECT_EQ(box.prompt,
            "The minimum screen resolution for this program is 800 by 600.\r"
            "If you continue you may encounter unpredictable results.\r"
            "There is no technical support from ZOR when running in this resolution");
}

TEST_F(StartupTest, SmallScreenOkGoesOn) {
  plat::SetScreenOverride(plat::ScreenSize{779, 600});
  test::Dialogs().ExpectMessageBox(plat::vbOK, "minimum screen resolution");
  EXPECT_TRUE(Main(""));
  EXPECT_NE(created, nullptr);
}

TEST_F(StartupTest, ASecondCopyIsRefusedBeforeAnythingElse) {
  ASSERT_FALSE(plat::PrevInstance());  // this process is the first copy
  EXPECT_EQ(test::RunInChild([&] {
              test::Dialogs().onUnexpected = [](const std::string&) { _exit(10); };
              test::Dialogs().ExpectMessageBox(plat::vbOK, "Second Copy");
              const bool started = Main("");
              const bool asked =
                  test::Dialogs().messageBoxes().size() == 1 && test::Dialogs().messageBoxes()[0].title == "Baymora";
              return !started && asked && !created && !StartupTempFileOpen() ? 0 : 1;
            }),
            0);
}

// Settings that cannot be stored (here: a file where the settings folder should be) are told
// once, naming the file; the program starts all the same.
TEST_F(StartupTest, SettingsThatCannotBeStoredAreToldOnce) {
  const std::string root = test::MakeTempFolder("config");
  test::WriteFile(root + "/Baymora", "not a folder");
  const std::string saved = std::getenv("XDG_CONFIG_HOME");
  setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  test::Dialogs().ExpectMessageBox(plat::vbOK, "The settings cannot be stored in the file\r" + root + "/Baymora/Baymora.ini\r(" +
                                                   root + "/Baymora is a file, not a folder).\r");
  const bool started = Main("");
  setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  EXPECT_TRUE(started);
  EXPECT_NE(created, nullptr);
  ASSERT_EQ(test::Dialogs().messageBoxes().size(), 1u);
  EXPECT_EQ(test::Dialogs().messageBoxes()[0].title, "Baymora");
}

// A temporary folder that cannot be used stops the start with the run-time error's box, which
// names the folder and the cause, before any window; one that can be used (made first when
// missing, or made anew beside one taken first) holds the start-up file, and the lock of the
// single copy lies in the user's data folder. Each case starts in a process of its own, as the
// program does, with a data folder of its own: the lock is taken once per process.
TEST_F(StartupTest, EachTemporaryFolderStartsTheProgramOrStopsItWithTheCause) {
  for (const test::TemporaryFolderCase& c : test::TemporaryFolderCases(test::MakeTempFolder("cases"))) {
    SCOPED_TRACE(c.name);
    const std::string data = test::MakeTempFolder("data");
    const std::string takenBefore = test::FolderState(c.taken);
    test::WithTemporaryFolderOf(c, [&] {
      EXPECT_EQ(test::RunInChild([&] {
                  setenv("XDG_DATA_HOME", data.c_str(), 1);
                  test::Dialogs().Clear();
                  test::Dialogs().onUnexpected = [](const std::string&) { _exit(10); };
                  if (!c.refusal.empty()) test::Dialogs().ExpectMessageBox(plat::vbOK, "Run-time error '75':\r\r" + c.refusal);
                  const bool started = Main("");
                  if (!c.refusal.empty()) {
                    const auto& boxes = test::Dialogs().messageBoxes();
                    const bool told = boxes.size() == 1 && boxes[0].prompt == "Run-time error '75':\r\r" + c.refusal;
                    return !started && told && !created && !StartupTempFileOpen() ? 0 : 1;
                  }
                  const std::string folder = plat::UserTempFolder();
                  const bool inFolder = test::IsFolderOf(c, folder) &&
                                        StartupTempFilePath() == folder + "/" + plat::ProgramName() + ".TMP" &&
                                        std::filesystem::exists(StartupTempFilePath());
                  const bool locked = std::filesystem::exists(data + "/Baymora/" + plat::ProgramName() + ".lock");
                  return started && created && StartupTempFileOpen() && inFolder && locked ? 0 : 2;
                }),
                0);
    });
    EXPECT_EQ(test::FolderState(c.taken), takenBefore);
    if (!c.runtime.empty()) EXPECT_TRUE(std::filesystem::is_empty(c.runtime));
  }
}

// With TMPDIR on a read-only disk that holds the program's folder already, the start stops with
// the folder and the cause named, not with the bare run-time error.
TEST_F(StartupTest, AReadOnlyTemporaryFolderIsNamedWithItsCause) {
  const std::string base = test::MakeTempFolder("read-only");
  const std::string folder = base + "/baymora-" + std::to_string(getuid());
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string data = test::MakeTempFolder("data");
  const std::string box = "Run-time error '75':\r\rPath/File access error: the temporary folder " + folder +
                          " may not be written (Permission denied), and no new one could be made in " + base +
                          " (Permission denied)";
  const test::TemporaryFolderCase c{"read-only", base, "", "", ""};
  test::WithTemporaryFolderOf(c, [&] {
    test::WithReadOnlyFolder(base, [&] {
      test::WithModeHeeded(folder, 0500, [&] {
        EXPECT_EQ(test::RunInChild([&] {
                    setenv("XDG_DATA_HOME", data.c_str(), 1);
                    test::Dialogs().Clear();
                    test::Dialogs().onUnexpected = [](const std::string&) { _exit(10); };
                    test::Dialogs().ExpectMessageBox(plat::vbOK, box);
                    const bool started = Main("");
                    const auto& boxes = test::Dialogs().messageBoxes();
                    return !started && boxes.size() == 1 && boxes[0].prompt == box && !created ? 0 : 1;
                  }),
                  0);
      });
    });
  });
}

// A copy started outside the session (su, ssh: no runtime folder) while one started in it runs
// is a second copy, and the other way round.
TEST_F(StartupTest, CopiesStartedInAndOutsideTheSessionSeeEachOther) {
  const std::string base = test::MakeTempFolder("sessions");
  ASSERT_EQ(mkdir((base + "/run").c_str(), 0700), 0);
  const test::Session inSession{"in the session", base + "/run", base + "/tmp"};
  const test::Session outside{"outside it", "", base + "/tmp"};
  for (const auto& [first, second] : {std::pair{inSession, outside}, std::pair{outside, inSession}}) {
    SCOPED_TRACE(first.name + ", then " + second.name);
    const int status = test::WhileAFirstCopyRuns(first, second, test::MakeTempFolder("data"), [&] {
      test::Dialogs().Clear();
      test::Dialogs().onUnexpected = [](const std::string&) { _exit(10); };
      test::Dialogs().ExpectMessageBox(plat::vbOK, "Second Copy");
      const bool started = Main("");
      const auto& boxes = test::Dialogs().messageBoxes();
      return !started && boxes.size() == 1 && boxes[0].prompt == "Second Copy" && !created && !StartupTempFileOpen() ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
  }
}

// The pixels of a rectangle of a picture that are far from the background colour.
int InkIn(const QImage& image, const QRect& rect, QColor background) {
  int ink = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
              std::abs(c.blue() - background.blue()) > 150)
        ++ink;
    }
  return ink;
}

int PixelsOf(const QImage& image, const QRect& rect, QColor colour) {
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (image.pixelColor(x, y) == colour) ++count;
  return count;
}

// The splash window paints its logo, the product's name and its version, each whole within the
// window (the screen test only sees the window come and go: it is up for a second).
TEST(Splash, PaintsItsLogoNameAndVersion) {
  frmSplash splash;
  const QImage image = splash.grab().toImage();
  ASSERT_EQ(image.size(), splash.size());
  const QColor background = splash.palette().color(QPalette::Window);
  const auto rectOf = [&](QWidget* w) { return QRect(w->mapTo(&splash, QPoint(0, 0)), w->size()); };

  const QRect logo = rectOf(splash.picLogo);
  ASSERT_TRUE(splash.rect().contains(logo));
  EXPECT_GT(PixelsOf(image, logo, QColor(0x1F, 0x4E, 0x9A)), 500) << "the logo's uprights";
  EXPECT_GT(PixelsOf(image, logo, QColor(0xE0, 0x7B, 0x00)), 500) << "the logo's beams";

  EXPECT_EQ(splash.lblVersion->text().toStdString(), "Version " + GetVersionString());
  EXPECT_EQ(splash.lblProductName->text().toStdString(), "Baymora");
  for (QLabel* label : {splash.lblCompanyProduct, splash.lblProductName, splash.lblVersion}) {
    SCOPED_TRACE(label->objectName().toStdString());
    const QRect text = rectOf(label);
    EXPECT_TRUE(splash.rect().contains(text));
    EXPECT_FALSE(text.intersects(logo));
    EXPECT_GT(InkIn(image, text, background), 20) << "text drawn";
  }
}

TEST(Version, NoBlanksOrLeadingZeros) {
  const std::string v = GetVersionString();
  EXPECT_EQ(v.find(' '), std::string::npos);
  const ProgramVersion p = GetProgramVersion();
  EXPECT_EQ(v, std::to_string(p.major) + "." + std::to_string(p.minor) + "." + std::to_string(p.revision));
}

}  // namespace
}  // namespace bym
