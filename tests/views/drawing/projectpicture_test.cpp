// The drawing side of the project window: the picture set-up with its scale fitting, dimension
// lines and the grid, checked through the export record they write and the surface they draw on.
#include "views/drawing/projectpicture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <tuple>

#include "core/modulestate.h"
#include "platform/drawing/colors.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"
#include "platform/drawing/printersurface.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/settings.h"
#include "tests/core/recordfixture.h"
#include "tests/support/fakewindows.h"
#include "tests/support/testsupport.h"
#include "views/drawing/plottersetup.h"

namespace bym {
namespace {

// ---- the scale fitting -----------------------------------------------------------------------

// The fitting exactly as written, without the skip ahead, to compare with.
PictureFit PlainFit(const PictureFitInput& in) {
  auto sng = [](double v) { return static_cast<float>(v); };
  PictureFit fit;
  double S = plat::Fix(sng((in.SW - in.R) / static_cast<double>(in.W)));
  if (sng(in.D * S + in.R + in.Lh) > in.SH) {
    if (sng(in.W * S + in.Tw + in.R) > in.SW) {
      S = plat::Fix(sng((in.SH - in.Th - in.R) / static_cast<double>(in.D)));
      fit.LogoPosition = 2;
      if (sng(in.W * S + in.Tw + in.R) > in.SW) {
        fit.OriginY = in.t / 2;
        fit.OriginX = sng((in.SW - in.W * S) / 2);
      } else {
        while (sng(in.W * S + in.Tw + in.R) < in.SW) {
          if (sng(in.D * S + in.R) > in.SH) break;
          S = S + 1;
        }
        S = S - 1;
        fit.OriginY = in.t / 2;
        fit.OriginX = sng((in.SW - in.Tw - in.R - in.W * S) / 2);
      }
    } else {
      S = plat::Fix(sng((in.SH - in.R - in.Lh) / static_cast<double>(in.D)));
      fit.OriginY = in.t / 2;
      fit.OriginX = sng((in.SW - in.Tw - in.R - in.W * S) / 2);
      fit.LogoPosition = 1;
    }
  } else {
    if (sng(in.D * S + in.Th + in.R + in.t) > in.SH) S = plat::Fix(sng((in.SH - in.Th - in.t - in.R) / static_cast<double>(in.D)));
    fit.OriginY = sng((in.SH - in.Th - in.R - in.D * S) / 2);
    fit.OriginX = in.t / 2;
  }
  if (in.t / 2 > fit.OriginY) fit.OriginY = in.t / 2;
  if (in.t / 2 > fit.OriginX) fit.OriginX = in.t / 2;
  fit.DrawScale = S;
  return fit;
}

PictureFitInput Input(float W, float D, float Th, float Tw, float Lh, float R, float SH = 12000) {
  PictureFitInput in;
  in.W = W;
  in.D = D;
  in.SW = 15000;
  in.SH = SH;
  in.Th = Th;
  in.Tw = Tw;
  in.Lw = Lh * 1.5F;
  in.Lh = Lh;
  in.t = 240;
  in.R = R;
  return in;
}

TEST(FitPicture, EdgeCases) {
  struct Case {
    const char* what;
    PictureFitInput in;
    double scale;
    float x, y;
    int16_t logo;
  };
  const Case cases[] = {
      {"depth fits at the width's scale", Input(100, 50, 0, 0, 0, 240), 147, 120, 2205, 1},
      {"depth exactly fills: no cut", Input(100, 80, 0, 0, 0, 240, 12240), 147, 120, 120, 1},
      {"depth fits but not with a letter more: cut", Input(100, 80, 0, 0, 0, 240), 144, 120, 120, 1},
      {"too deep, room beside: centred left of the reserve", Input(40, 100, 0, 0, 600, 960), 104, 4940, 120, 1},
      {"too deep, no room beside: refitted and grown", Input(40, 100, 2400, 5280, 0, 960), 110, 2180, 120, 2},
      {"too deep, still too wide when refitted", Input(100, 80, 2400, 5280, 0, 960), 108, 2100, 120, 2},
      {"the loop never runs and S still drops by one; origin raised to half a letter",
       Input(10, 10, 2400, 5280, 0, 960, 12120), 875, 120, 120, 2},
  };
  for (const Case& c : cases) {
    const PictureFit fit = FitPicture(c.in);
    EXPECT_EQ(fit.DrawScale, c.scale) << c.what;
    EXPECT_FLOAT_EQ(fit.OriginX, c.x) << c.what;
    EXPECT_FLOAT_EQ(fit.OriginY, c.y) << c.what;
    EXPECT_EQ(fit.LogoPosition, c.logo) << c.what;
    const PictureFit plain = PlainFit(c.in);
    EXPECT_EQ(fit.DrawScale, plain.DrawScale) << c.what;
    EXPECT_EQ(std::trunc(fit.DrawScale), fit.DrawScale) << "a fitted scale is a whole number";
  }
}

// A window zoomed far out: the picture (a tenth of a maximised window) is smaller than the room
// for the title block, which left a negative scale. The drawing alone fits the picture less the
// dimension room, at its top-left corner, at a scale of at least 1.
TEST(FitPicture, APictureTooSmallForItsRoomsStillShowsTheDrawing) {
  struct Case {
    const char* what;
    float SW, SH;
    double scale;
  };
  const Case cases[] = {
      // (1867 - 960) / 60.96 = 14.9 across, (1294 - 960) / 30.48 = 10.96 down
      {"room for the drawing beside the dimensions", 1867, 1294, 10},
      {"no room even for the dimensions", 600, 500, 1},
  };
  for (const Case& c : cases) {
    PictureFitInput in = Input(60.96F, 30.48F, 2400, 4400, 0, 960);
    in.SW = c.SW;
    in.SH = c.SH;
    const PictureFit fit = FitPicture(in);
    EXPECT_EQ(fit.DrawScale, c.scale) << c.what;
    EXPECT_FLOAT_EQ(fit.OriginX, 120) << c.what;
    EXPECT_FLOAT_EQ(fit.OriginY, 120) << c.what;
  }
}

TEST(FitPicture, SkippingAheadGivesThePlainLoopsResult) {
  // Drawings so small that the plain loop takes many thousand turns.
  const std::pair<float, float> sizes[] = {{0.01F, 0.01F}, {0.013F, 0.011F}, {0.5F, 0.45F},
                                           {0.02F, 0.025F}, {3, 2.9F},        {0.001F, 0.0009F}};
  for (const auto& [W, D] : sizes) {
    const PictureFitInput in = Input(W, D, 2400, 5280, 0, 960);
    const PictureFit fit = FitPicture(in);
    const PictureFit plain = PlainFit(in);
    EXPECT_EQ(fit.DrawScale, plain.DrawScale) << W << " x " << D;
    EXPECT_EQ(fit.OriginX, plain.OriginX) << W << " x " << D;
    EXPECT_EQ(fit.LogoPosition, plain.LogoPosition);
  }
  // One the plain loop would take hours over.
  const PictureFit tiny = FitPicture(Input(1e-7F, 1e-7F, 2400, 5280, 0, 960));
  EXPECT_GT(tiny.DrawScale, 8e10);
}

// Fonts of hundreds of points, or a logo taller than the picture, take more room than the picture
// has: the room is shrunk until the drawing keeps a tenth of the picture, and its scale stays
// positive.
TEST(FitPicture, LetteringTooLargeForThePictureLeavesTheDrawingItsRoom) {
  const auto with = [](PictureFitInput in, float t) {
    in.t = t;
    return in;
  };
  struct Case {
    const char* what;
    PictureFitInput in;
    double unbounded;  // the scale the fitting gives without the bound
    double bounded;    // worked by hand (0: only positive)
  };
  const Case cases[] = {
      // 300 points: title letters 7200 twips high and 4000 wide. Across, 176960 twips are shrunk
      // to 13500 (0.0763); then S = Fix((12000 - 5492.7 - 18.3 - 73.2) / 50) = 128.
      {"a title font of 300 points", Input(100, 50, 72000, 176000, 0, 960), -1224, 128},
      {"a dimension font of 1638 points", with(Input(100, 50, 0, 0, 0, 4 * 39312), 39312), -2905, 0},
      {"both", with(Input(100, 50, 393120, 44 * 21840, 0, 4 * 39312), 39312), -10767, 0},
      // The logo is cut to 10800 - 960 twips: S = Fix((12000 - 960 - 9840) / 50).
      {"a logo twice the picture's height", Input(100, 50, 0, 0, 24000, 960), -259, 24},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlainFit(c.in).DrawScale, c.unbounded) << c.what;
    const PictureFitInput in = WithRoomForTheDrawing(c.in);
    EXPECT_LE(in.Th + in.t + in.R, 0.9F * in.SH * 1.0001F) << c.what;
    EXPECT_LE(in.Tw + in.R, 0.9F * in.SW * 1.0001F) << c.what;
    EXPECT_LE(in.Lh + in.R, 0.9F * in.SH * 1.0001F) << c.what;
    const PictureFit fit = FitPicture(in);
    if (c.bounded != 0) { EXPECT_EQ(fit.DrawScale, c.bounded) << c.what; }
    EXPECT_GT(fit.DrawScale, 0) << c.what;
  }
  // Room within the bound is left as it is, and so is the fit.
  const PictureFitInput usual = Input(100, 80, 2400, 5280, 600, 960);
  const PictureFitInput kept = WithRoomForTheDrawing(usual);
  EXPECT_EQ(std::tie(kept.Th, kept.Tw, kept.t, kept.R, kept.Lh), std::tie(usual.Th, usual.Tw, usual.t, usual.R, usual.Lh));
  // A picture of no size leaves no room at all, and the least scale.
  PictureFitInput none = Input(100, 80, 2400, 5280, 600, 960);
  none.SW = none.SH = 0;
  EXPECT_EQ(FitPicture(WithRoomForTheDrawing(none)).DrawScale, 1);
}

TEST(FitPicture, AnEmptyOrNegativeDrawingIsRefused) {
  const std::pair<PictureFitInput, int> cases[] = {
      {Input(0, 50, 0, 0, 0, 240), plat::errDivisionByZero},
      {Input(100, 0, 0, 0, 0, 240), plat::errDivisionByZero},
      {Input(-100, 50, 0, 0, 0, 240), plat::errInvalidCall},
      {Input(100, -5, 2400, 5280, 0, 960), plat::errInvalidCall},
      {Input(std::nanf(""), 50, 0, 0, 0, 240), plat::errInvalidCall},
  };
  for (const auto& [in, error] : cases) {
    try {
      FitPicture(in);
      ADD_FAILURE() << in.W << " x " << in.D;
    } catch (const plat::RuntimeError& e) {
      EXPECT_EQ(e.number(), error);
    }
  }
}

// ---- the picture set-up -----------------------------------------------------------------------

// What the print output set-up was given.
struct SetUpInputs {
  std::string DrawnBy, ProjectName, RevisionDescription;
  float AreaWidth = 0, AreaDepth = 0, DimHeight = 0, Xoffset = 0, Yoffset = 0;
  double PrintScaleFactor = 0;
  int16_t LogoPosition = 0;
};

// The print output set-up as a test plays it.
class ScriptedPlotterSetup : public PlotterSetupApi {
public:
  explicit ScriptedPlotterSetup(std::function<void(PlotterSetupApi&)> play) : play_(std::move(play)) {}
  void Show() override {
    ++shown;
    seen = {DrawnBy,  ProjectName, RevisionDescription, AreaWidth,        AreaDepth,
            DimHeight, Xoffset,    Yoffset,             PrintScaleFactor, LogoPosition};
    play_(*this);
  }
  static inline int shown = 0;
  static inline SetUpInputs seen;

private:
  std::function<void(PlotterSetupApi&)> play_;
};

class PictureSetUp : public test::RecordingTest {
protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ProjectRecords.assign(2, ProjectRecord{});
    ProjectRecord& r = ProjectRecords[1];
    r.InUse = -1;
    r.TitleFontName = "Arial";
    r.TitleFontSize = 10;
    r.DimensionFontName = "  Arial  ";
    r.DimensionFontSize = 10;
    r.UserName = "  J. Smith" + std::string(20, ' ');
    r.ProjectName = "Hall A" + std::string(44, ' ');
    r.LogoPosition = 2;
    window.MDINumber = 1;
    options.CheckOnly({});
    MainWindow = &options;
    ActiveMetric = true;
    ScriptedPlotterSetup::shown = 0;
  }
  void TearDown() override {
    MainWindow = nullptr;
    SetPlotterSetupLoader({});
    plat::SetPrinter(nullptr);
    ProjectRecords.clear();
    RecordingTest::TearDown();
  }
  void Play(std::function<void(PlotterSetupApi&)> play) {
    SetPlotterSetupLoader([play] { return std::make_unique<ScriptedPlotterSetup>(play); });
  }
  std::string WriteLogo(int width, int height, const std::string& folder = test::ScratchFolder()) {
    const std::string path = folder + "/logo.png";
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(QString::fromStdString(path));
    plat::SaveSetting("Settings", "Company Logo File", path);
    return path;
  }

  test::FakeMainWindow options;
  ProjectWindowState window;
  plat::RecordingSurface picture{15000, 12000, 96};
  ProjectPicture pic{picture, window};
};

TEST_F(PictureSetUp, OnScreenFitsClearsAndWritesScaleAndSizeFirst) {
  options.CheckOnly({ViewOption::Dimensions});
  picture.Font.Name = "Courier";
  picture.Font.Bold = true;
  bool printit = false;
  std::string revision = "untouched";
  pic.InitializePictureBox(100, 50, printit, revision, options.CheckedViewOptions());
  // t = 240, R = 960: S = Fix(14040 / 100) = 140; 50 x 140 + 960 fits in 12000.
  EXPECT_EQ(pic.DrawScale, 140);
  EXPECT_FLOAT_EQ(pic.OriginX, 120);
  EXPECT_FLOAT_EQ(pic.OriginY, (12000 - 960 - 7000) / 2.0F);
  EXPECT_FLOAT_EQ(pic.DrawHeight, 7000);
  EXPECT_EQ(ProjectRecords[1].LogoPosition, 1);
  EXPECT_EQ(revision, "untouched");
  EXPECT_EQ(picture.Font.Name, "Arial") << "left in the dimension font";
  EXPECT_FALSE(picture.Font.Bold);
  ASSERT_EQ(picture.Ops().size(), 1u);
  EXPECT_EQ(picture.Ops()[0].kind, "Clear");
  EXPECT_EQ(RecordedLines(), (std::vector<std::string>{"SF\t 140 ", "WH\t 15000 \t 12000 "}));
}

TEST_F(PictureSetUp, DimensionsOffLeaveOneLetterOfRoomAndTheTitleBlockItsReserve) {
  options.CheckOnly({ViewOption::TitleBlock});
  bool printit = false;
  std::string revision;
  pic.InitializePictureBox(100, 80, printit, revision, options.CheckedViewOptions());
  // R = t = 240; title reserve 2400 x 5280: 80 x 147 + 240 fits, but not with the reserve, so
  // S = Fix((12000 - 2400 - 240 - 240) / 80) = 114.
  EXPECT_EQ(pic.DrawScale, 114);
  EXPECT_FLOAT_EQ(pic.OriginY, (12000 - 2400 - 240 - 80 * 114) / 2.0F);
  RecordedLines();
}

TEST_F(PictureSetUp, TheLargestFontsAFileMayHoldLeaveAPositiveScale) {
  options.CheckOnly({ViewOption::TitleBlock, ViewOption::Dimensions});
  const std::pair<float, float> sizes[] = {{300, 10}, {10, 300}, {1638, 1638}};  // title, dimensions
  for (const auto& [title, dimensions] : sizes) {
    ProjectRecords[1].TitleFontSize = title;
    ProjectRecords[1].DimensionFontSize = dimensions;
    bool printit = false;
    std::string revision;
    pic.InitializePictureBox(100, 50, printit, revision, options.CheckedViewOptions());
    EXPECT_GT(pic.DrawScale, 0) << title << " and " << dimensions << " points";
    EXPECT_GT(pic.DrawHeight, 0) << title << " and " << dimensions << " points";
  }
  EXPECT_FALSE(RecordedLines()[0].starts_with("SF\t-"));
}

TEST_F(PictureSetUp, TheLogoGoesBottomLeftOrAboveTheTitleBlock) {
  WriteLogo(60, 30);  // 900 x 450 twips at 96 dots per inch
  options.CheckOnly({ViewOption::CompanyLogo});
  bool printit = false;
  std::string revision;
  pic.InitializePictureBox(100, 50, printit, revision, options.CheckedViewOptions());
  EXPECT_EQ(ProjectRecords[1].LogoPosition, 1);
  auto pictures = picture.OpsOf("Picture");
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].args, (std::vector<int>{16, 770, 60, 30})) << "x = t, y = SH - Lh";

  picture.ClearOps();
  options.CheckOnly({ViewOption::CompanyLogo, ViewOption::TitleBlock, ViewOption::Dimensions});
  pic.InitializePictureBox(40, 100, printit, revision, options.CheckedViewOptions());
  EXPECT_EQ(ProjectRecords[1].LogoPosition, 2);
  pictures = picture.OpsOf("Picture");
  ASSERT_EQ(pictures.size(), 1u);
  // Centred over the reserve of 5280: x = 15000 - 2640 - 450; y = 12000 - 450 - 2400.
  EXPECT_EQ(pictures[0].args, (std::vector<int>{794, 610, 60, 30}));
  RecordedLines();
}

// A logo path may be as long as the system allows (here over 300 characters): it is drawn at
// every redraw, as a short one is, with no box.
TEST_F(PictureSetUp, ALogoOfALongPathIsDrawnAtEveryRedraw) {
  std::string folder = test::ScratchFolder();
  for (const char c : {'p', 'q', 'r'}) folder += "/" + std::string(100, c);
  std::filesystem::create_directories(folder);
  ASSERT_GT(WriteLogo(60, 30, folder).size(), 300u);
  options.CheckOnly({ViewOption::CompanyLogo});
  bool printit = false;
  std::string revision;
  for (int redraw = 0; redraw < 2; ++redraw) {
    picture.ClearOps();
    pic.InitializePictureBox(100, 50, printit, revision, options.CheckedViewOptions());
    const auto pictures = picture.OpsOf("Picture");
    ASSERT_EQ(pictures.size(), 1u) << redraw;
    EXPECT_EQ(pictures[0].args, (std::vector<int>{16, 770, 60, 30})) << "as in the test above";
  }
  EXPECT_TRUE(test::Dialogs().messageBoxes().empty());
  RecordedLines();
}

TEST_F(PictureSetUp, AMissingOrUnreadableLogoIsLeftOutWithoutAWord) {
  options.CheckOnly({ViewOption::CompanyLogo});
  bool printit = false;
  std::string revision;
  for (const std::string& setting : {std::string(), test::ScratchFolder() + "/none.png", test::ScratchFolder() + "/bad.png"}) {
    test::WriteFile(test::ScratchFolder() + "/bad.png", "not a picture");
    plat::SaveSetting("Settings", "Company Logo File", setting);
    picture.ClearOps();
    pic.InitializePictureBox(100, 50, printit, revision, options.CheckedViewOptions());
    EXPECT_TRUE(picture.OpsOf("Picture").empty()) << setting;
    EXPECT_EQ(pic.DrawScale, 147) << "fitted without a logo";
  }
  EXPECT_TRUE(test::Dialogs().messageBoxes().empty());
  RecordedLines();
}

TEST_F(PictureSetUp, APrintFillsThePageAndTakesTheSetUpsAnswers) {
  plat::SetPrinter(std::make_unique<plat::RecordingPrinter>(12240, 15840, 600));
  options.CheckOnly({ViewOption::Dimensions});
  Play([](PlotterSetupApi& w) {
    w.PrintScaleFactor = 56.692913;
    w.Xoffset = 500;
    w.Yoffset = 700;
    w.RevisionDescription = "Rev B";
    w.DrawnBy = "Ann";
    w.ProjectName = std::string(60, 'P');
    w.Cancelled = false;
  });
  bool printit = true;
  std::string revision;
  pic.InitializePictureBox(100, 50, printit, revision, options.CheckedViewOptions());
  EXPECT_TRUE(printit);
  EXPECT_FLOAT_EQ(picture.ScaleWidth(), 12240);
  EXPECT_FLOAT_EQ(picture.ScaleHeight(), 15840);
  ASSERT_EQ(ScriptedPlotterSetup::shown, 1);
  const auto& in = ScriptedPlotterSetup::seen;
  EXPECT_EQ(in.DrawnBy, "J. Smith");
  EXPECT_EQ(in.ProjectName, "Hall A");
  EXPECT_EQ(in.RevisionDescription, "");
  EXPECT_FLOAT_EQ(in.AreaWidth, 100);
  EXPECT_FLOAT_EQ(in.AreaDepth, 50);
  EXPECT_FLOAT_EQ(in.DimHeight, 960);
  EXPECT_EQ(in.PrintScaleFactor, 112) << "Fix((12240 - 960) / 100)";
  EXPECT_FLOAT_EQ(in.Xoffset, 120);
  EXPECT_EQ(in.LogoPosition, 1);
  EXPECT_EQ(pic.DrawScale, 56.692913);
  EXPECT_FLOAT_EQ(pic.OriginX, 500);
  EXPECT_FLOAT_EQ(pic.OriginY, 700);
  EXPECT_FLOAT_EQ(pic.DrawHeight, static_cast<float>(50 * 56.692913));
  EXPECT_EQ(revision, "Rev B");
  EXPECT_EQ(ProjectRecords[1].UserName, "Ann" + std::string(27, ' '));
  EXPECT_EQ(ProjectRecords[1].ProjectName, std::string(50, 'P'));
  EXPECT_EQ(RecordedLines(), (std::vector<std::string>{"SF\t 56.692913 ", "WH\t 12240 \t 15840 "}));
}

// The names a print stores are compared as the project file holds them (30 and 50 characters
// of the file's code page, blank-padded): other names make the project changed, the same names
// leave it as it was, whether the record held them padded or not.
TEST_F(PictureSetUp, APrintWithOtherNamesChangesTheProject) {
  plat::SetPrinter(std::make_unique<plat::RecordingPrinter>(12240, 15840, 600));
  struct Case {
    const char* what;
    std::string heldUser, heldProject;  // in the record before the print
    std::string drawnBy, projectName;   // confirmed in the print output set-up
    bool alreadyChanged;
    bool changed;
  };
  const std::string longName(30, 'L');
  const Case cases[] = {
      {"the same names", "Tester", "Hall A" + std::string(44, ' '), "Tester", "Hall A", false, false},
      {"the same names, held padded", "Tester" + std::string(24, ' '), "Hall A", "Tester", "Hall A", false, false},
      {"a name beyond what the file holds", longName, "Hall A", longName + "MORE", "Hall A", false, false},
      {"another drafter", "J. Smith", "Hall A", "Tester", "Hall A", false, true},
      {"another project name", "Tester", "Hall A", "Tester", "Hall B", false, true},
      {"a drafter's name emptied", "Tester", "Hall A", "", "Hall A", false, true},
      {"a letter's case", "tester", "Hall A", "Tester", "Hall A", false, true},
      {"a project changed before", "Tester", "Hall A", "Tester", "Hall A", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProjectRecords[1].UserName = c.heldUser;
    ProjectRecords[1].ProjectName = c.heldProject;
    window.SaveChangesRequired = c.alreadyChanged;
    Play([&](PlotterSetupApi& w) {
      w.DrawnBy = c.drawnBy;
      w.ProjectName = c.projectName;
      w.Cancelled = false;
    });
    bool printit = true;
    std::string revision;
    pic.InitializePictureBox(100, 50, printit, revision, options.CheckedViewOptions());
    pic.EndPrint();
    EXPECT_TRUE(printit);
    EXPECT_EQ(window.SaveChangesRequired, c.changed);
    EXPECT_EQ(plat::Trim(ProjectRecords[1].UserName), c.drawnBy.substr(0, 30));
  }
  // A cancelled print stores nothing and changes nothing.
  window.SaveChangesRequired = false;
  Play([](PlotterSetupApi& w) {
    w.DrawnBy = "Someone Else";
    w.Cancelled = true;
  });
  bool printit = true;
  std::string revision;
  pic.InitializePictureBox(100, 50, printit, revision, options.CheckedViewOptions());
  EXPECT_FALSE(printit);
  EXPECT_FALSE(window.SaveChangesRequired);
  RecordedLines();
}

TEST_F(PictureSetUp, ACancelledPrintIsDrawnOnScreenAndChangesNoTexts) {
  plat::SetPrinter(std::make_unique<plat::RecordingPrinter>(12240, 15840, 600));
  Play([](PlotterSetupApi& w) {
    w.RevisionDescription = "typed, then cancelled";
    w.PrintScaleFactor = 1;
    w.Cancelled = true;
  });
  const ProjectRecord before = ProjectRecords[1];
  bool printit = true;
  std::string revision = "kept";
  pic.InitializePictureBox(100, 50, printit, revision, options.CheckedViewOptions());
  EXPECT_FALSE(printit);
  EXPECT_EQ(revision, "kept");
  EXPECT_EQ(ProjectRecords[1].UserName, before.UserName);
  EXPECT_EQ(ProjectRecords[1].ProjectName, before.ProjectName);
  EXPECT_EQ(pic.DrawScale, 120) << "the fitted scale, Fix((12240 - 240) / 100), on the page-sized picture";
  EXPECT_FLOAT_EQ(picture.ScaleWidth(), 12240) << "the picture stays page-sized";

  SetPlotterSetupLoader({});
  printit = true;
  pic.InitializePictureBox(100, 50, printit, revision, options.CheckedViewOptions());
  EXPECT_FALSE(printit) << "without a print output set-up nothing is printed";
  RecordedLines();
}

TEST_F(PictureSetUp, AnEmptyDrawingGoesToTheStandardHandler) {
  bool printit = false;
  std::string revision;
  test::Dialogs().ExpectMessageBox(plat::vbIgnore, "Division by zero");
  pic.InitializePictureBox(0, 50, printit, revision, options.CheckedViewOptions());
  EXPECT_EQ(ErrorSource, "frmProject - InitializePictureBox");
  RecordedLines();
}

// ---- dimension lines and the grid --------------------------------------------------------------

class DimensionLines : public PictureSetUp {
protected:
  void SetUp() override {
    PictureSetUp::SetUp();
    picture.Font.Name = "Courier";
    picture.Font.Size = 20;
  }
};

// The dimension font of 10 points: t = 240, u = 120, the label " 12.500 " 960 wide.
TEST_F(DimensionLines, HorizontalAndVerticalLines) {
  pic.DrawDimensionLine(1000, 5000, 6000, 12.5, 0, 1);
  pic.DrawDimensionLine(5000, 1000, 8000, 12.5, -1, 2);
  const std::vector<std::string> expected = {
      // horizontal, one letter below 6000
      "L\t 1000 \t 6240 \t 2520 \t 6240 ",
      "L\t 3480 \t 6240 \t 5000 \t 6240 ",
      "T\t 2520 \t 6120 \t 0 \t 240 \t 12.500 ",
      "L\t 920 \t 6320 \t 1080 \t 6160 ",
      "L\t 4920 \t 6320 \t 5080 \t 6160 ",
      "L\t 1000 \t 6120 \t 1000 \t 6360 ",
      "L\t 5000 \t 6120 \t 5000 \t 6360 ",
      // vertical, two letters right of 8000, label reading upwards
      "L\t 8480 \t 5000 \t 8480 \t 3480 ",
      "L\t 8480 \t 2520 \t 8480 \t 1000 ",
      "T\t 8360 \t 3480 \t 90 \t 240 \t 12.500 ",
      "L\t 8400 \t 4960 \t 8560 \t 5040 ",
      "L\t 8400 \t 960 \t 8560 \t 1040 ",
      "L\t 8080 \t 5000 \t 8560 \t 5000 ",
      "L\t 8080 \t 1000 \t 8560 \t 1000 ",
  };
  EXPECT_EQ(RecordedLines(), expected);
  EXPECT_EQ(picture.Font.Name, "Arial") << "left in the dimension font";
  EXPECT_EQ(picture.Font.Size, 10);
  const auto texts = picture.OpsOf("Text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].angle, 0);
  EXPECT_EQ(texts[1].angle, 90);
}

TEST_F(DimensionLines, ASpanNoLongerThanItsLabelHasNoLabelAndLevelZeroNoExtension) {
  ActiveMetric = false;  // 0.3048 m reads 1' : label " 1' " is 4 letters, 480 wide
  pic.DrawDimensionLine(1000, 1480, 6000, 0.3048, 0, 0);
  pic.DrawDimensionLine(3000, 2600, 8000, 0.3048, -1, 1);
  const std::vector<std::string> expected = {
      "L\t 1000 \t 6000 \t 1480 \t 6000 ",
      "L\t 920 \t 6080 \t 1080 \t 5920 ",
      "L\t 1400 \t 6080 \t 1560 \t 5920 ",
      "L\t 1000 \t 6120 \t 1000 \t 6120 ",
      "L\t 1480 \t 6120 \t 1480 \t 6120 ",
      "L\t 8240 \t 3000 \t 8240 \t 2600 ",
      "L\t 8160 \t 2960 \t 8320 \t 3040 ",
      "L\t 8160 \t 2560 \t 8320 \t 2640 ",
      "L\t 8080 \t 3000 \t 8320 \t 3000 ",
      "L\t 8080 \t 2600 \t 8320 \t 2600 ",
  };
  EXPECT_EQ(RecordedLines(), expected);
  EXPECT_TRUE(picture.OpsOf("Text").empty());
}

class Grid : public PictureSetUp {
protected:
  void SetUp() override {
    PictureSetUp::SetUp();
    pic.OriginX = 1000;
    pic.OriginY = 2000;
    pic.DrawScale = 100;
  }
};

TEST_F(Grid, LinesStandInsideTheRectangleOnly) {
  pic.DrawGrid(1000, 250, 2.5, 1);
  const std::vector<std::string> expected = {
      "L\t 1000 \t 2100 \t 2000 \t 2100 ",
      "L\t 1000 \t 2200 \t 2000 \t 2200 ",
      "L\t 1250 \t 2000 \t 1250 \t 2250 ",
      "L\t 1500 \t 2000 \t 1500 \t 2250 ",
      "L\t 1750 \t 2000 \t 1750 \t 2250 ",  // none at 2000: that is the far edge
  };
  EXPECT_EQ(RecordedLines(), expected);
  for (const auto& op : picture.Ops()) EXPECT_EQ(op.pen.color, plat::ResolveColor(plat::vbGrayText));
}

TEST_F(Grid, CountsOfLinesByStepAndSize) {
  struct Case {
    float width, height;
    double stepX, stepY;
    size_t lines;
  };
  const Case cases[] = {
      {1000, 99, 100, 1, 0},            // less than one step high, narrower than one step wide
      {1000, 101, 100, 1, 1},           // a little more than one step: exactly one line
      {1001, 50, 10, 100, 1},           // one vertical line
      {1000, 1000, 0, 1, 9},            // no vertical lines for a step of 0
      {1000, 1000, 1, -2, 9},           // nor horizontal ones for a negative step
      {1000, 1000, 0, 0, 0},            // no grid at all
      {1000, 1000, std::nan(""), 1, 9}, // a step that is no number
      {1000, 1000, 1e-9, 1e-12, 0},     // steps too small to move a position
  };
  for (const Case& c : cases) {
    picture.ClearOps();
    pic.DrawGrid(c.width, c.height, c.stepX, c.stepY);
    EXPECT_EQ(picture.Ops().size(), c.lines) << c.width << " x " << c.height << " by " << c.stepX << ", " << c.stepY;
  }
  RecordedLines();
}

}  // namespace
}  // namespace bym
