#include "core/drawing/titleblock.h"

#include <algorithm>
#include <cmath>

#include "core/drawing/drawprimitives.h"
#include "core/drawing/exportrecord.h"
#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "platform/runtime/codepage.h"
#include "platform/drawing/colors.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/units.h"

namespace bym {
namespace {

constexpr int32_t kRoundCorner = 15;
constexpr const char* kDateFormat = "mmm d, yyyy";

// What a text ends with when it is cut to fit.
constexpr const char* kCutMark = "...";
// Proportional guesses find a fitting size in a few; this bounds them.
constexpr int kFitTries = 64;
// The smallest a text is made to fit its place, as a part of its size.
constexpr float kSmallestPart = 0.25F;

// Where a text may stand: from `left` to `right`, left-aligned at `left`, or centred on `centre`
// (the middle of the two).
struct Place {
  float left = 0;
  float right = 0;
  std::optional<float> centre = std::nullopt;
};

// The width a text needs of its place in the surface's current font. It is measured twice: as
// drawn here, and at the size a replay of its record line (PDF, DXF) draws it, the size its
// recorded line height stands for, which the device's whole-pixel fonts make somewhat larger
// than the one drawn here. A centred text stands where its drawn width centres it, so a larger
// replay reaches further to the right only and needs twice the difference.
float NeededWidth(plat::DrawingSurface& target, std::string_view text, bool centred) {
  const float drawn = target.TextWidth(text);
  const float size = target.Font.Size;
  target.Font.Size = static_cast<float>(target.TextHeight("M") / kTextLinePerSize / plat::kTwipsPerPoint);
  const float replayed = target.TextWidth(text);
  target.Font.Size = size;
  return std::max(drawn, centred ? 2 * replayed - drawn : replayed);
}

// The longest beginning of `text` that, followed by the cut mark, fits `room`; whole characters.
std::string CutToFit(plat::DrawingSurface& target, const std::string& text, float room, bool centred) {
  auto boundary = [&](size_t n) {
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
  };
  size_t fits = 0, tooLong = text.size();
  while (tooLong - fits > 1) {
    const size_t middle = boundary(fits + (tooLong - fits) / 2);
    if (middle <= fits) break;
    if (NeededWidth(target, text.substr(0, middle) + kCutMark, centred) <= room) fits = middle;
    else tooLong = middle;
  }
  return text.substr(0, fits) + kCutMark;
}

// The largest font, in whole device pixels, smaller than the surface's current one and no
// smaller than `smallest`, in which `text` fits `room`: proportional guesses downwards until one
// fits, then up again pixel by pixel while the next one fits. 0 when not even the smallest does.
// The surface's font is left at the size found (or the smallest).
int FittingPixels(plat::DrawingSurface& target, std::string_view text, float room, bool centred, float pixel,
                  int smallest, float needed) {
  auto fits = [&](int pixels) {
    target.Font.Size = static_cast<float>(pixels) * pixel;
    needed = NeededWidth(target, text, centred);
    return needed <= room;
  };
  int tooLarge = static_cast<int>(std::lround(target.Font.Size / pixel));
  int found = 0;
  for (int tries = 0; tries < kFitTries && tooLarge > smallest; ++tries) {
    const int guess =
        std::clamp(static_cast<int>(static_cast<float>(tooLarge) * room / needed), smallest, tooLarge - 1);
    if (fits(guess)) {
      found = guess;
      break;
    }
    tooLarge = guess;
  }
  if (found == 0) {
    target.Font.Size = static_cast<float>(smallest) * pixel;
    return 0;
  }
  while (found + 1 < tooLarge && fits(found + 1)) ++found;
  target.Font.Size = static_cast<float>(found) * pixel;
  return found;
}

// Writes `text` in its place in the surface's current font, at the line whose top is `y`. A text
// too wide for its place is written in a smaller size of the font, its middle where the full
// size's would be. Smaller than a quarter of its size a text no longer reads as part of the
// block (and the device's whole pixels measure it ever less truly): a text too wide even then (a
// name without a set length) is cut to what fits there, ending in "...". The font's size is set
// back afterwards.
void WriteFitted(plat::DrawingSurface& target, std::string text, Place place, float y) {
  const float room = place.right - place.left;
  const float fullSize = target.Font.Size;
  const float fullHeight = target.TextHeight("X");
  const bool centred = place.centre.has_value();
  const float needed = NeededWidth(target, text, centred);
  if (needed > room) {
    const float pixel = static_cast<float>(target.ScaleY(1, plat::vbPixels, plat::vbPoints));
    const int smallest = std::max(1, static_cast<int>(std::lround(fullSize * kSmallestPart / pixel)));
    if (FittingPixels(target, text, room, centred, pixel, smallest, needed) == 0) {
      text = CutToFit(target, text, room, centred);
    }
    y += (fullHeight - target.TextHeight("X")) / 2;
  }
  target.CurrentX = centred ? *place.centre - target.TextWidth(text) / 2 : place.left;
  target.CurrentY = y;
  DrawText(target, target.CurrentX, target.CurrentY, 0, text, plat::vbBlack);
  target.Font.Size = fullSize;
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
                    std::string_view revisionDescription, std::string_view fileName) {
  StandardHandler handler("DrawTitleBlock");
  float titleSize = 0;
  float w = 0, h = 0, right = 0, bottom = 0, left = 0, top = 0, mid = 0, y = 0;
  float r[6] = {};

  // Each text keeps half a letter clear of its cell's borders; a column's texts start a letter in.
  auto centred = [&](const std::string& text) {
    WriteFitted(target, text, {left + w / 2, right - w / 2, left + (right - left) / 2}, y);
  };
  auto leftColumn = [&](const std::string& text) { WriteFitted(target, text, {left + w, mid - w / 2}, y); };
  auto rightColumn = [&](const std::string& text) { WriteFitted(target, text, {mid + w, right - w / 2}, y); };
  auto fullRow = [&](const std::string& text) { WriteFitted(target, text, {left + w, right - w / 2}, y); };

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
    leftColumn("Creation Date: " + plat::FormatDate(record.Params[ParamIndex::CreationDate], kDateFormat));
    rightColumn("Drawn By: " + plat::Trim(record.UserName));
    y = y + h;
  });
  handler.Step([&] {
    leftColumn("Print Date: " + plat::FormatDate(plat::Now(), kDateFormat));
    rightColumn("Approved By: ________");
    y = y + h;
  });
  handler.Step([&] {
    leftColumn("Revision: " + plat::Str(static_cast<long long>(ProjectRecordAt(projectIndex).SaveCount)));
    rightColumn("Scale:  " + std::string(scaleCaption));
    y = y + h;
    r[3] = y;
  });
  // Band 4: the file.
  handler.Step([&] {
    fullRow("File: " + TitleBlockFileName(fileName));
    y = y + h;
    r[4] = y;
  });
  // Band 5: the revision description.
  handler.Step([&] { fullRow("Rev. Desc: " + std::string(revisionDescription)); });
  handler.Step([&] {
    for (int k = 1; k <= 4; ++k) DrawLine(target, left, r[k], right, r[k], plat::vbBlack);
    DrawLine(target, mid, r[2], mid, r[3], plat::vbBlack);
  });
}

}  // namespace bym
