#include "core/drawing/titleblock.h"

#include "core/drawing/drawprimitives.h"
#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "core/projectwindowapi.h"
#include "platform/runtime/codepage.h"
#include "platform/drawing/colors.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/settings.h"

namespace bym {
namespace {

constexpr int32_t kRoundCorner = 15;
constexpr const char* kDateFormat = "mmm d, yyyy";

std::string ActiveFileName() {
  if (!MainWindow) return {};
  const ProjectWindowApi* active = MainWindow->ActiveForm();
  return active ? active->State().FileName : std::string();
}

}  // namespace

std::string TitleBlockFileName(std::string_view fileName) {
  std::string name(fileName);
  // Each separator in turn: everything up to it becomes blanks, which the trimming removes.
  for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/')) {
    name = plat::Trim(std::string(slash + 1, ' ') + name.substr(slash + 1));
  }
  return name;
}

void DrawTitleBlock(plat::DrawingSurface& target, int16_t projectIndex, std::string_view scaleCaption,
                    std::string_view revisionDescription, std::optional<std::string_view> fileName) {
  StandardHandler handler("DrawTitleBlock");
  float titleSize = 0;
  float w = 0, h = 0, right = 0, bottom = 0, left = 0, top = 0, mid = 0, y = 0;
  float r[6] = {};

  auto centred = [&](const std::string& text) {
    const float x = left + (right - left) / 2 - target.TextWidth(text) / 2;
    target.CurrentX = x;
    target.CurrentY = y;
    DrawText(target, target.CurrentX, target.CurrentY, 0, text, plat::vbBlack);
  };
  auto at = [&](float x, const std::string& text) {
    target.CurrentX = x;
    target.CurrentY = y;
    DrawText(target, target.CurrentX, target.CurrentY, 0, text, plat::vbBlack);
  };

  handler.Step([&] {
    const ProjectRecord& record = ProjectRecordAt(projectIndex);
    titleSize = record.TitleFontSize;
    target.Font.Name = plat::Trim(record.TitleFontName);
    target.Font.Size = titleSize;
    target.Font.Bold = false;
  });
  handler.Step([&] {
    w = target.TextWidth("B");
    h = target.TextHeight("B");
    right = static_cast<float>(0.99 * target.ScaleWidth());
    bottom = static_cast<float>(0.99 * target.ScaleHeight());
    left = right - 44 * w;
    top = bottom - 9 * h;
    mid = right - (right - left) / 2;
    y = top;
    r[0] = top;
    r[5] = bottom;
  });
  handler.Step([&] {
    DrawBox(target, left, r[0], right, r[5], plat::vbWhite, plat::vbBlack, BoxStyle{.cornerRadius = kRoundCorner});
  });
  // Band 1: the company.
  handler.Step([&] {
    target.Font.Bold = true;
    centred(plat::GetSetting("Settings", "Company Name", "My Company Name Here"));
    y = y + target.TextHeight("X");
  });
  handler.Step([&] {
    target.Font.Size = titleSize;
    target.Font.Bold = false;
    centred(plat::GetSetting("Settings", "Company Address", "My Company Address Here"));
    y = y + target.TextHeight("X");
    r[1] = y;
  });
  // Band 2: the project.
  handler.Step([&] {
    target.Font.Size = titleSize * 1.5F;
    target.Font.Bold = true;
    centred(plat::Trim(ProjectRecordAt(projectIndex).ProjectName));
    y = y + target.TextHeight("X");
    r[2] = y;
  });
  // Band 3: dates, names, revision and scale in two columns.
  handler.Step([&] {
    target.Font.Size = titleSize;
    target.Font.Bold = false;
  });
  handler.Step([&] {
    const ProjectRecord& record = ProjectRecordAt(projectIndex);
    at(left + w, "Creation Date: " + plat::FormatDate(record.Params[ParamIndex::CreationDate], kDateFormat));
    at(mid + w, "Drawn By: " + plat::Trim(record.UserName));
    y = y + h;
  });
  handler.Step([&] {
    at(left + w, "Print Date: " + plat::FormatDate(plat::Now(), kDateFormat));
    at(mid + w, "Approved By: ________");
    y = y + h;
  });
  handler.Step([&] {
    at(left + w, "Revision: " + plat::Str(static_cast<long long>(ProjectRecordAt(projectIndex).SaveCount)));
    at(mid + w, "Scale:  " + std::string(scaleCaption));
    y = y + h;
    r[3] = y;
  });
  // Band 4: the file.
  handler.Step([&] {
    at(left + w, "File: " + TitleBlockFileName(fileName ? std::string(*fileName) : ActiveFileName()));
    y = y + h;
    r[4] = y;
  });
  // Band 5: the revision description.
  handler.Step([&] { at(left + w, "Rev. Desc: " + std::string(revisionDescription)); });
  handler.Step([&] {
    for (int k = 1; k <= 4; ++k) DrawLine(target, left, r[k], right, r[k], plat::vbBlack);
    DrawLine(target, mid, r[2], mid, r[3], plat::vbBlack);
  });
}

}  // namespace bym
