// The Tools menu of the main window and its answer to the Adjust pop-up.
#include "mainwindow/toolscommands.h"

#include <QAction>
#include <QMenu>

#include "core/drawing/dimensions.h"
#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "equipment/frmoptions.h"
#include "mainwindow/adjustanswer.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/rowfitmessage.h"
#include "platform/runtime/boxes.h"

namespace bym {

namespace {

constexpr int kClearCustomWidths = 0;
constexpr int kToggleFirstSegment = 1;
constexpr int kRotateArea = 2;
constexpr int kCustomize = 4;

bool AnyCustom(const std::vector<float>& widths) {
  for (size_t k = 1; k < widths.size(); ++k) {
    if (widths[k] >= 0) return true;
  }
  return false;
}

}  // namespace

void ToggleFirstSegment(ProjectRecord& record) {
  double& first = record.Params[ParamIndex::FirstSegment(record.Orientation())];
  first = first == kAisleFirst ? kRackFirst : kAisleFirst;
}

void RotateArea(ProjectRecord& record) {
  using namespace ParamIndex;
  const ProjectRecord copy = record;
  auto& p = record.Params;
  p[AreaWidth] = copy.Params[AreaDepth];
  p[AreaDepth] = copy.Params[AreaWidth];
  p[ColumnSizeX] = copy.Params[ColumnSizeY];
  p[ColumnSizeY] = copy.Params[ColumnSizeX];
  p[FirstColumnX] = copy.Params[FirstColumnY];
  p[FirstColumnY] = copy.Params[FirstColumnX];
  p[ColumnSpacingX] = copy.Params[ColumnSpacingY];
  p[ColumnSpacingY] = copy.Params[ColumnSpacingX];
  p[AreaRotated] = copy.Params[AreaRotated] == 0 ? 1 : 0;
}

bool HasCustomValues(const ProjectWindowState& window) {
  if (AnyCustom(window.AisleWidths) || AnyCustom(window.FlueWidths)) return true;
  for (size_t k = 1; k < window.RowDeleted.size(); ++k) {
    if (window.RowDeleted[k]) return true;
  }
  return false;
}

void frmMain::mnuToolsSub_Click(int index) {
  if (index == kCustomize) {
    ShowOptionsWindow();
    return;
  }
  ProjectWindowApi* form = ActiveForm();
  if (!form) return;
  ProjectWindowState& window = form->State();
  ProjectRecord* const slot = ProjectSlot(window.MDINumber);
  if (!slot) return;
  ProjectRecord& record = *slot;
  int32_t view = 0;
  // The Tools commands go on with their next step when one fails, without a message.
  switch (index) {
    case kClearCustomWidths:
      // The custom lists go into the project file: dropping them is a change to save.
      IgnoreErrors([&] {
        if (HasCustomValues(window)) window.SaveChangesRequired = true;
      });
      view = 1;  // the plan view, where the custom widths are seen
      break;
    case kToggleFirstSegment:
      IgnoreErrors([&] { ToggleFirstSegment(record); });
      IgnoreErrors([&] { window.SaveChangesRequired = true; });
      break;
    case kRotateArea:
      IgnoreErrors([&] { RotateArea(record); });
      // The rotated record is what the file will hold.
      IgnoreErrors([&] { window.SaveChangesRequired = true; });
      break;
    default:
      return;
  }
  IgnoreErrors([&] {
    window.ClearCustomValues = true;
    window.RecalculateRequired = kRecalculate;
  });
  IgnoreErrors([&] { form->RedrawProjectView(view, false); });
  // Each orientation keeps its own cross aisles, and the editor checks only the one on show: the
  // area turned may hold racking that does not fit.
  if (index == kRotateArea) IgnoreErrors([&] { TellRowMisfit(record); });
}

QAction* frmMain::AdjustItem(int index) const {
  if (!mnuAdjust_) return nullptr;
  for (QAction* item : mnuAdjust_->actions()) {
    if (item->property("Index").isValid() && item->property("Index").toInt() == index) return item;
  }
  return nullptr;
}

void frmMain::mnuAdjustSub_Click(int index) {
  ProjectWindowApi* form = ActiveForm();
  if (!form) return;
  StandardHandler handler("frmMain - mnuAdjustSub_Click");
  QAction* first = AdjustItem(0);
  QAction* clicked = AdjustItem(index);
  if (!first || !clicked) return;
  ProjectWindowState& window = form->State();
  const std::string title = first->text().toStdString();
  const std::string kind = first->property("Tag").toString().toStdString();
  if (kind == "RACK") {
    handler.Step([&] { window.CustomMeasurement = RackRowAnswer(index, clicked->property("Tag").toString().toStdString()); });
    return;
  }
  std::string proposed;
  handler.Step([&] { proposed = FormatDimension(window.CustomMeasurement, false, false); });
  // A refused answer is asked for again with the text as typed, so the designer mends it instead
  // of going back to the drawing; Cancel or an empty answer still changes nothing.
  WidthAnswer answer;
  for (;;) {
    std::string typed;
    handler.Step([&] { typed = plat::InputBox("Enter the new depth", title, proposed); });
    answer = WidthAnswer{};
    handler.Step([&] { answer = ReadWidthAnswer(typed, kind); });
    if (answer.refusal.empty()) break;
    plat::MsgBox(answer.refusal, plat::vbExclamation, title);
    proposed = typed;
  }
  window.CustomMeasurement = answer.measurement;
}

}  // namespace bym
