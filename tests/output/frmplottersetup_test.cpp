// The print output set-up driven as a user would: the list built at the first activation on the
// current printer's page, choosing a row, typing a scale (refused below the minimum, at 0 or
// less, or without a number), turning the page, dragging the drawing to the page's edges, and
// the three ways out. The drawing is 60 m by 30 m with offsets of 90 twips and 720 twips of
// dimension room; on the office printer's letter page, upright, the fit-to-page scale is 1:317.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "core/drawing/dimensions.h"
#include "output/frmplottersetup.h"
#include "output/scalelist.h"
#include "output/showprintersetup.h"
#include "platform/drawing/colors.h"
#include "platform/controls/picturebox.h"
#include "platform/drawing/screen.h"
#include "platform/printer.h"
#include "tests/output/outputtesting.h"
#include "views/drawing/plottersetup.h"

namespace bym::test {
namespace {

class PlotterSetup : public PrintWindowTest {
protected:
  void Fill(frmPlotterSetup& w) {
    w.DrawnBy = "J. Smith";
    w.ProjectName = "Hall A";
    w.RevisionDescription = "";
    w.AreaWidth = 60;
    w.AreaDepth = 30;
    w.Xoffset = 90;
    w.Yoffset = 90;
    w.DimHeight = 720;
    w.PrintScaleFactor = 123;  // the caller's own scale, replaced
    w.LogoPosition = 1;
  }
  std::unique_ptr<frmPlotterSetup> Activated() {
    auto w = std::make_unique<frmPlotterSetup>();
    Fill(*w);
    w->Form_Activate();
    return w;
  }
  static std::string Text(QLabel* label) { return label->text().toStdString(); }
  static std::string Text(QLineEdit* box) { return box->text().toStdString(); }
};

TEST_F(PlotterSetup, TheFirstActivationOffersTheScalesThatFitThePage) {
  auto w = Activated();
  EXPECT_EQ(w->windowTitle().toStdString(), "Printer Output Setup for Office Laser");
  EXPECT_EQ(Text(w->lblPrn[0]), "Office Laser");
  EXPECT_EQ(Text(w->lblPrn[1]), " 215.9 x 279.4");
  EXPECT_TRUE(w->optOrientation[0]->isChecked());
  EXPECT_EQ(Text(w->txtInfo[0]), "J. Smith");
  EXPECT_EQ(Text(w->txtInfo[1]), "Hall A");
  EXPECT_FALSE(OutputBusy);

  // 6855 by 3615 preview twips for 11520 by 15120 printer twips.
  EXPECT_FLOAT_EQ(w->PreviewRatio, 3615.0f / 15120.0f);
  ASSERT_EQ(w->lvScale->topLevelItemCount(), 15);
  EXPECT_EQ(w->MinimumScale, "317");
  EXPECT_EQ(w->lvScale->topLevelItem(1)->text(0).toStdString(), "1 mm = 350 mm");
  EXPECT_EQ(w->lvScale->topLevelItem(1)->text(1).toStdString(), "185.72");
  EXPECT_EQ(w->lvScale->topLevelItem(14)->text(0).toStdString(), "1 mm = 1000 mm");
  // The default scale is the first row, shown in the label, the box and the outline.
  EXPECT_EQ(w->ScaleFactor, w->lvScale->topLevelItem(0)->data(0, Qt::UserRole).toDouble());
  EXPECT_EQ(w->PrintScaleFactor, w->ScaleFactor);
  EXPECT_EQ(Text(w->lblPrn[2]), w->lvScale->topLevelItem(0)->text(0).toStdString());
  EXPECT_EQ(Text(w->txtScale), "317");
  EXPECT_FLOAT_EQ(w->DrawLeft, 90 * w->PreviewRatio);
  EXPECT_FLOAT_EQ(w->DrawWidth, static_cast<float>((60 * w->ScaleFactor + 720) * w->PreviewRatio));
  EXPECT_TRUE(w->cmdPrint->isEnabled());

  // A later activation of the same showing changes nothing.
  w->lvScale_Click(3);
  w->Form_Activate();
  EXPECT_EQ(w->ScaleFactor, StandardScaleFactor(450));
}

TEST_F(PlotterSetup, ARowChoosesItsScaleAndPutsTheDrawingBack) {
  auto w = Activated();
  w->picDraw_MouseDown(1, 0, 0);
  w->picDraw_MouseMove(1, -300, -300);
  w->picDraw_MouseUp();
  ASSERT_NE(w->DrawLeft, 90 * w->PreviewRatio);
  w->lvScale_Click(1);
  EXPECT_EQ(w->ScaleFactor, StandardScaleFactor(350));
  EXPECT_EQ(Text(w->lblPrn[2]), "1 mm = 350 mm");
  EXPECT_EQ(Text(w->txtScale), "350");
  EXPECT_FLOAT_EQ(w->DrawLeft, 90 * w->PreviewRatio);
  EXPECT_FLOAT_EQ(w->DrawTop, 90 * w->PreviewRatio);
}

TEST_F(PlotterSetup, ATypedScaleIsTakenAtOrAboveTheMinimumOnly) {
  auto w = Activated();
  struct Typed {
    const char* text;
    bool refused;
    const char* boxAfter;
    float scale;  // 1 : scale when taken
  };
  const Typed cases[] = {
      {"317", false, "317", 317},  {"400.4", false, "400", 400.4f}, {"316", true, "317", 0},
      {"abc", true, "317", 0},     {"0", true, "317", 0},           {"-20", true, "317", 0},
      {"500 m", false, "500", 500},
  };
  for (const Typed& c : cases) {
    w->lvScale_Click(0);
    w->txtScale->setText(c.text);
    if (c.refused) dialogs_.ExpectMessageBox(plat::vbOK, "The minimum scale for this page size is 1 : 317");
    const double before = w->ScaleFactor;
    w->txtScale_LostFocus();
    EXPECT_EQ(Text(w->txtScale), c.boxAfter) << c.text;
    if (c.refused) {
      EXPECT_EQ(w->ScaleFactor, before) << c.text;
    } else {
      EXPECT_DOUBLE_EQ(w->ScaleFactor, CustomScaleFactor(c.scale)) << c.text;
      EXPECT_EQ(Text(w->lblPrn[2]), GetScaleCaption(w->ScaleFactor)) << c.text;
    }
  }
  EXPECT_EQ(dialogs_.messageBoxes().size(), 4u);
  EXPECT_EQ(dialogs_.messageBoxes()[0].title, "Baymora");
}

TEST_F(PlotterSetup, TheMinimumOfANarrowerPageAndAFractionalScale) {
  auto w = std::make_unique<frmPlotterSetup>();
  Fill(*w);
  w->AreaWidth = 16.5f;  // 7.45 in of paper across: 1:87 fits the page
  w->AreaDepth = 5;
  w->Form_Activate();
  ASSERT_EQ(w->MinimumScale, "87");
  w->txtScale->setText("87.6");
  w->txtScale_LostFocus();
  EXPECT_DOUBLE_EQ(w->ScaleFactor, 1440 / (87.6f / 39.3700788));
  EXPECT_EQ(Text(w->txtScale), "88");
}

TEST_F(PlotterSetup, TurningThePageRebuildsTheListForTheNewOrientation) {
  auto w = Activated();
  w->lvScale_Click(2);
  w->optOrientation[1]->click();
  EXPECT_EQ(plat::Printer().Orientation(), plat::vbPRORLandscape);
  EXPECT_EQ(Text(w->lblPrn[1]), " 279.4 x 215.9");
  EXPECT_EQ(w->lvScale->topLevelItemCount(), 17);
  EXPECT_EQ(w->MinimumScale, "238");
  EXPECT_EQ(w->ScaleFactor, w->PrintScaleFactor) << "back to the default scale";
  EXPECT_FALSE(OutputBusy);
  w->optOrientation[0]->click();
  EXPECT_EQ(plat::Printer().Orientation(), plat::vbPRORPortrait);
  EXPECT_EQ(w->MinimumScale, "317");

  // While a rebuilding or a drag step runs, a click on an option does nothing.
  OutputBusy = true;
  w->optOrientation_Click(1);
  EXPECT_EQ(plat::Printer().Orientation(), plat::vbPRORPortrait);
  OutputBusy = false;
}

// The PDF file printer on letter paper and on A0 chosen in the printer set-up, both lying on
// their side, for the largest plan the editor takes (1524 m square). Qt's PDF pages keep 10
// points on each side, so the printable height at 1200 dots per inch is 9866 pixels of letter
// (11839.2 twips) and 39399 pixels of A0 (47278.8 twips; 841 mm less 20 points). The height
// sets the scale: (11839.2 - 90 - 720) / 1524 = 7.2370 twips per metre, 1 : 1440 x 39.37 /
// 7.2370 = 1 : 7833.8, and on A0 (47278.8 - 810) / 1524 = 30.4913, 1 : 1859.3.
TEST_F(PlotterSetup, TheLargestPlanOnAnA0SheetChosenInThePrinterSetUp) {
  printers_.Clear();
  struct Sheet {
    int16_t paperSize;
    plat::PaperSheet sheet;
    const char* shown;
    const char* minimum;
  };
  const Sheet sheets[] = {
      {plat::vbPRPSLetter, {}, " 279.4 x 215.9", "7834"},
      {plat::vbPRPSUser, {841, 1189, plat::PaperSheet::Millimetre, "A0"}, " 1189 x 841", "1859"},
  };
  for (const Sheet& s : sheets) {
    SCOPED_TRACE(s.shown);
    plat::PrinterChoice choice{plat::kPdfFilePrinterName, plat::Printer().Setup(), {}};
    choice.setup.Orientation = plat::vbPRORLandscape;
    choice.setup.PaperSize = s.paperSize;
    choice.setup.Sheet = s.sheet;
    dialogs_.ExpectPrinterDialog(choice);
    ASSERT_TRUE(ShowPrinterSetup(nullptr, plat::vbPRORLandscape, PD_PRINTSETUP));
    ASSERT_EQ(plat::Printer().DeviceName(), plat::kPdfFilePrinterName);
    auto w = std::make_unique<frmPlotterSetup>();
    Fill(*w);
    w->AreaWidth = 1524;
    w->AreaDepth = 1524;
    w->Form_Activate();
    EXPECT_EQ(Text(w->lblPrn[1]), s.shown);
    EXPECT_EQ(w->MinimumScale, s.minimum);
    ASSERT_EQ(w->lvScale->topLevelItemCount(), 1) << "no standard scale fits";
    EXPECT_EQ(Text(w->txtScale), s.minimum);
    EXPECT_TRUE(w->cmdPrint->isEnabled());
  }
}

TEST_F(PlotterSetup, DraggingStopsAtEveryEdgeOfThePage) {
  auto w = Activated();
  w->lvScale_Click(14);  // 1:1000, room to move
  const float pageWidth = w->picPaper->surface().ScaleWidth();
  const float pageHeight = w->picPaper->surface().ScaleHeight();
  w->picDraw_MouseDown(1, 100, 100);
  w->picDraw_MouseMove(1, 100 + 30000, 100 + 30000);
  EXPECT_FLOAT_EQ(w->DrawLeft, pageWidth - w->DrawWidth);
  EXPECT_FLOAT_EQ(w->DrawTop, pageHeight - w->DrawHeight);
  w->picDraw_MouseMove(1, 100 - 60000, 100 - 60000);
  EXPECT_EQ(w->DrawLeft, 0);
  EXPECT_EQ(w->DrawTop, 0);
  // Only the left button drags, and only while pressed on the outline.
  w->picDraw_MouseMove(2, 50, 50);
  EXPECT_EQ(w->DrawLeft, 0);
  w->picDraw_MouseUp();
  w->picDraw_MouseMove(1, 0, 0);
  EXPECT_EQ(w->DrawLeft, 0);
  // A small step moves by the pointer's travel, the grab point staying under it.
  w->picDraw_MouseDown(1, 100, 100);
  w->picDraw_MouseMove(1, 130, 145);
  EXPECT_FLOAT_EQ(w->DrawLeft, 30);
  EXPECT_FLOAT_EQ(w->DrawTop, 45);
}

TEST_F(PlotterSetup, PrintHandsBackScalePlaceAndTexts) {
  auto w = Activated();
  w->lvScale_Click(1);
  w->picDraw_MouseDown(1, 0, 0);
  w->picDraw_MouseMove(1, 40, 60);
  w->picDraw_MouseUp();
  w->txtInfo[0]->setText("A. Jones");
  w->txtInfo[1]->setText("Hall B");
  w->txtInfo[2]->setText("Rev C");
  w->cmdPrint->click();
  EXPECT_FALSE(w->Cancelled);
  EXPECT_EQ(w->PrintScaleFactor, StandardScaleFactor(350));
  EXPECT_FLOAT_EQ(w->Xoffset, (90 * w->PreviewRatio + 40) / w->PreviewRatio);
  EXPECT_FLOAT_EQ(w->Yoffset, (90 * w->PreviewRatio + 60) / w->PreviewRatio);
  EXPECT_EQ(w->DrawnBy, "A. Jones");
  EXPECT_EQ(w->ProjectName, "Hall B");
  EXPECT_EQ(w->RevisionDescription, "Rev C");
  EXPECT_FALSE(w->Activated) << "the next showing starts afresh";
}

TEST_F(PlotterSetup, CancelAndTheCloseBoxGiveNothingBackAndKeepThePageTurned) {
  for (const bool closeBox : {false, true}) {
    plat::Printer().SetOrientation(plat::vbPRORPortrait);
    auto w = Activated();
    w->optOrientation[1]->click();
    w->txtInfo[0]->setText("A. Jones");
    if (closeBox) {
      w->show();
      w->close();
    } else {
      w->cmdCancel->click();
    }
    EXPECT_TRUE(w->Cancelled);
    EXPECT_EQ(w->DrawnBy, "J. Smith");
    EXPECT_EQ(plat::Printer().Orientation(), plat::vbPRORLandscape) << "the new orientation stays in force";
    EXPECT_FALSE(w->Activated);
  }
}

// The window on show and active, its first activation done, as the user finds it; `user` plays
// the user with the mouse and the keyboard and the window's result comes back.
int ShownTo(frmPlotterSetup& w, plat::ScriptedUi& dialogs, const std::function<void(frmPlotterSetup&)>& user) {
  dialogs.ExpectModal(
      [&](QWidget& window) {
        auto& shown = static_cast<frmPlotterSetup&>(window);
        shown.show();
        shown.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&shown));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.Activated; }));
        user(shown);
        return shown.result();
      },
      "frmPlotterSetup");
  w.Show();
  return w.result();
}

// A click into a box gives it the focus, its whole text selected once the click is handled.
void ClickInto(QLineEdit* box) {
  QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
  ASSERT_TRUE(box->hasFocus());
  QTest::qWait(0);
}

// The outline dragged with the mouse, the scale box holding the focus: the outline takes the
// focus when it is pressed, so the box's LostFocus runs before the drag (putting the outline back
// at the caller's offsets, as leaving the box does), and Print hands back the place dragged to.
TEST_F(PlotterSetup, ADragMadeWhileTheScaleBoxHasTheFocusIsPrintedWhereItWasDragged) {
  frmPlotterSetup w;
  Fill(w);
  ASSERT_EQ(plat::Twips(60), 900) << "15 twips a pixel";
  float ratio = 0;
  ShownTo(w, dialogs_, [&](frmPlotterSetup& s) {
    ratio = s.PreviewRatio;
    // 1:1000 chosen in the list: room to move the outline 900 twips right, 750 down.
    QTreeWidgetItem* row = s.lvScale->topLevelItem(14);
    ASSERT_NE(row, nullptr);
    s.lvScale->scrollToItem(row);
    QTest::mouseClick(s.lvScale->viewport(), Qt::LeftButton, {}, s.lvScale->visualItemRect(row).center());
    ASSERT_EQ(s.ScaleFactor, StandardScaleFactor(1000));
    ClickInto(s.txtScale);
    // The pointer's way on the page, told within the outline, which moves under it.
    const QPoint grab = s.picDraw->geometry().center();
    auto within = [&](QPoint onPage) { return onPage - s.picDraw->pos(); };
    QTest::mousePress(s.picDraw, Qt::LeftButton, {}, within(grab));
    EXPECT_TRUE(s.picDraw->hasFocus());
    EXPECT_FLOAT_EQ(s.DrawLeft, 90 * ratio) << "the box's LostFocus put the outline at the caller's place";
    QTest::mouseMove(s.picDraw, within(grab + QPoint(30, 25)));
    QTest::mouseMove(s.picDraw, within(grab + QPoint(60, 50)));
    QTest::mouseRelease(s.picDraw, Qt::LeftButton, {}, within(grab + QPoint(60, 50)));
    QTest::mouseClick(s.cmdPrint, Qt::LeftButton);
  });
  EXPECT_FALSE(w.Cancelled);
  // 60 by 50 pixels are 900 by 750 twips of the preview.
  EXPECT_FLOAT_EQ(w.Xoffset, (90 * ratio + 900) / ratio);
  EXPECT_FLOAT_EQ(w.Yoffset, (90 * ratio + 750) / ratio);
  EXPECT_DOUBLE_EQ(w.PrintScaleFactor, CustomScaleFactor(1000)) << "the box's scale, taken as it was left";
}

// A scale typed below the smallest offered (1:317) is checked when the focus moves on to another
// control of the window, and only then: not when the window closes by Esc or its close box, nor
// when another window takes the focus and gives it back.
TEST_F(PlotterSetup, TheTypedScaleIsCheckedOnlyWhenTheFocusMovesToAnotherControl) {
  enum class Way { Escape, CloseBox, AnotherWindow };
  const struct {
    const char* what;
    Way way;
  } cases[] = {
      {"Esc", Way::Escape},
      {"the close box", Way::CloseBox},
      {"another window taking the focus and giving it back", Way::AnotherWindow},
  };
  for (const auto& c : cases) {
    frmPlotterSetup w;
    Fill(w);
    const int result = ShownTo(w, dialogs_, [&](frmPlotterSetup& s) {
      ClickInto(s.txtScale);
      QTest::keyClicks(s.txtScale, "100");
      ASSERT_EQ(s.txtScale->text(), "100") << c.what;
      switch (c.way) {
        case Way::Escape:
          QTest::keyClick(s.txtScale, Qt::Key_Escape);
          break;
        case Way::CloseBox:
          s.close();
          break;
        case Way::AnotherWindow: {
          QWidget other;
          other.show();
          other.activateWindow();
          ASSERT_TRUE(QTest::qWaitForWindowActive(&other)) << c.what;
          s.activateWindow();
          ASSERT_TRUE(QTest::qWaitForWindowActive(&s)) << c.what;
          EXPECT_EQ(s.txtScale->text(), "100") << c.what;
          EXPECT_TRUE(s.txtScale->hasFocus()) << c.what;
          // Tab moves on within the window: now the scale is checked.
          dialogs_.ExpectMessageBox(plat::vbOK, "The minimum scale for this page size is 1 : 317");
          QTest::keyClick(s.txtScale, Qt::Key_Tab);
          EXPECT_EQ(s.txtScale->text(), "317") << c.what;
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
          break;
        }
      }
      EXPECT_FALSE(s.isVisible()) << c.what << ": the window closed";
    });
    EXPECT_EQ(result, QDialog::Rejected) << c.what;
    EXPECT_TRUE(w.Cancelled) << c.what;
  }
  EXPECT_EQ(dialogs_.messageBoxes().size(), 1u) << "the one after Tab";
}

TEST_F(PlotterSetup, NoScaleFitsAndPrintIsDisabled) {
  auto w = std::make_unique<frmPlotterSetup>();
  Fill(*w);
  w->Xoffset = 20000;  // beyond the page
  w->Form_Activate();
  EXPECT_EQ(w->lvScale->topLevelItemCount(), 0);
  EXPECT_EQ(w->MinimumScale, "");
  EXPECT_FALSE(w->cmdPrint->isEnabled());
  EXPECT_FALSE(w->txtScale->isEnabled());
  w->txtScale->setText("100");
  w->cmdPrint_Click();
  EXPECT_TRUE(w->Cancelled) << "nothing to print";
}

int InkOn(const QImage& image) {
  const QRgb background = image.pixel(image.width() / 2, 2);
  int ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y) != background ? 1 : 0;
  }
  return ink;
}

TEST_F(PlotterSetup, ThePreviewShowsTheTitleBlockOutlineOnlyWhenItsOptionIsChecked) {
  auto plain = Activated();
  EXPECT_EQ(InkOn(plain->picPaper->surface().image()), 0) << "only the drawing outline";
  main_.CheckOnly({ViewOption::TitleBlock});
  auto titled = Activated();
  const QImage image = titled->picPaper->surface().image();
  EXPECT_GT(InkOn(image), 100);
  // In the bottom-right corner.
  EXPECT_NE(image.pixel(image.width() - 6, image.height() - 6), image.pixel(image.width() / 2, 2));
}

TEST_F(PlotterSetup, ThePictureSetUpPrintsThroughTheRegisteredWindow) {
  RegisterPlotterSetup();
  std::unique_ptr<PlotterSetupApi> setup = LoadPlotterSetup();
  ASSERT_NE(setup, nullptr);
  Fill(static_cast<frmPlotterSetup&>(*setup));
  dialogs_.ExpectModal(
      [](QWidget& window) {
        auto& w = static_cast<frmPlotterSetup&>(window);
        w.Form_Activate();
        w.lvScale_Click(1);
        w.cmdPrint->click();
        return w.result();
      },
      "frmPlotterSetup");
  setup->Show();
  EXPECT_FALSE(setup->Cancelled);
  EXPECT_EQ(setup->PrintScaleFactor, StandardScaleFactor(350));
  SetPlotterSetupLoader({});
}

}  // namespace
}  // namespace bym::test
