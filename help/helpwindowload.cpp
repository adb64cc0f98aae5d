// The help page window's load: the page opened into it, its placement read and stored (section
// "HelpSettings"), and a read-only page's controls locked.
#include "help/frmcommonhelpscreen.h"

#include <QAction>
#include <QComboBox>
#include <QLayout>

#include <algorithm>

#include "core/errorhandler.h"
#include "core/mainwindowapi.h"
#include "core/modulestate.h"
#include "platform/controls/richtextbox.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/settings.h"

namespace bym {
namespace {

constexpr const char* kPlacementSection = "HelpSettings";
constexpr int kMinimumSize = 1500;  // twips: a damaged placement still gives a usable window

// The buttons and boxes that change the page.
bool EditsThePage(const QString& key) { return key != "Open" && key != "Print" && key != "Copy"; }

using plat::Pixels;
using plat::WholeTwips;

}  // namespace

bool frmCommonHelpScreen::Form_Load() {
  if (MainWindow && MainWindow->Window()) setWindowIcon(MainWindow->Window()->windowIcon());
  // A step that fails: a development run shows what it can; a user is told and the window
  // closes, with nothing the user wrote (closing must not offer to save).
  const StepFailure closeTheWindow = [this](std::exception_ptr failure) {
    if (DeveloperMode) return StepOutcome::Skip;
    plat::MsgBox("Error - " + AsRuntimeError(failure).description(), plat::vbOKOnly, "CONTACT TECHNICAL SUPPORT");
    rtfText->Tag.clear();
    ApplyReadOnly();
    close();
    return StepOutcome::Stop;
  };
  const bool loaded = RunSteps(
      {
          [this] {
            tbToolBar->setVisible(!ReadOnly);
            mnuViewToolbar->setChecked(!ReadOnly);
          },
          [this] { ReadPlacement(); },
          [this] { SetTabStops(); },
          [this] { FillBoxes(); },
          [this] {
            if (BOMSKU.empty()) {
              OpenHelpPage();
            } else {
              setWindowTitle(QString::fromStdString("BOM Comments Page for Sku " + plat::Trim(BOMSKU) + " Version " +
                                                    plat::Str(BOMVersion)));
            }
          },
          [this] { rtfText->Tag.clear(); },
          [this] { ApplyReadOnly(); },
      },
      closeTheWindow);
  if (!loaded) return false;
  SyncFormatControls();
  return true;
}

void frmCommonHelpScreen::ReadPlacement() {
  auto value = [](const char* key, const char* fallback) {
    return plat::Val(plat::GetSetting(kPlacementSection, key, fallback));
  };
  const double left = value("MainLeft", "1000");
  const double top = value("MainTop", "1000");
  const double width = std::max(value("MainWidth", "6500"), static_cast<double>(kMinimumSize));
  const double height = std::max(value("MainHeight", "6500"), static_cast<double>(kMinimumSize));
  move(Pixels(left), Pixels(top));
  resize(Pixels(width), Pixels(height));
  // The inner area gets its size now, so the text box can be measured before the window shows.
  if (layout()) layout()->activate();
  // An editable page's window is at least as wide as its toolbar, whose font, size and colour
  // boxes would otherwise lie out of sight: also when the width stored is that of a read-only
  // page, which has no toolbar (the Welcome page is opened read-only before any other).
  if (!tbToolBar->isHidden()) {
    const int toolbarWidth = tbToolBar->width() + (this->width() - inner_->width());
    if (this->width() < toolbarWidth) {
      resize(toolbarWidth, this->height());
      if (layout()) layout()->activate();
    }
  }
  LayoutControls();
}

void frmCommonHelpScreen::SavePlacement() {
  if (isMinimized()) return;  // the last normal placement stays
  plat::SaveSetting(kPlacementSection, "MainLeft", std::to_string(WholeTwips(x())));
  plat::SaveSetting(kPlacementSection, "MainTop", std::to_string(WholeTwips(y())));
  plat::SaveSetting(kPlacementSection, "MainWidth", std::to_string(WholeTwips(width())));
  plat::SaveSetting(kPlacementSection, "MainHeight", std::to_string(WholeTwips(height())));
}

void frmCommonHelpScreen::SetTabStops() {
  const int width = rtfText->WidthTwips();
  std::vector<int> tabs;
  for (int k = 0; k < 20; ++k) tabs.push_back(k * width / 20);
  rtfText->SetSelTabs(tabs);
}

void frmCommonHelpScreen::ApplyReadOnly() {
  rtfText->SetLocked(ReadOnly);
  for (QAction* a : {mnuFileSave, mnuFileSaveAs, mnuEditCut, mnuEditPaste}) a->setEnabled(!ReadOnly);
  for (QAction* a : buttons_) a->setEnabled(!ReadOnly || !EditsThePage(a->data().toString()));
  for (QComboBox* box : cmbFont) box->setEnabled(!ReadOnly);
}

}  // namespace bym
