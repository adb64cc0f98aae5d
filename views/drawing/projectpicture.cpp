#include "views/drawing/projectpicture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "core/drawing/dimensions.h"
#include "core/drawing/drawprimitives.h"
#include "core/errorhandler.h"
#include "core/modulestate.h"
#include "core/toolsbinding.h"
#include "platform/runtime/codepage.h"
#include "records/storednames.h"
#include "platform/drawing/colors.h"
#include "platform/runtime/numbers.h"
#include "platform/drawing/picture.h"
#include "platform/drawing/printersurface.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/settings.h"
#include "views/drawing/plottersetup.h"

namespace bym {
namespace {

float Sng(double value) { return static_cast<float>(value); }

// A whole number of picture units per metre that fits `room` picture units into `length`
// metres: the single-precision quotient cut toward zero.
double ScaleFor(float room, float length) { return plat::Fix(Sng(plat::Divide(room, length))); }

void CheckExtent(float length) {
  if (length == 0) plat::Raise(plat::errDivisionByZero);
  if (!(length > 0) || !std::isfinite(length)) plat::Raise(plat::errInvalidCall);
}

}  // namespace

PictureFit FitPicture(const PictureFitInput& in) {
  CheckExtent(in.W);
  CheckExtent(in.D);
  const float W = in.W, D = in.D, SW = in.SW, SH = in.SH;
  const float Th = in.Th, Tw = in.Tw, Lh = in.Lh, t = in.t, R = in.R;
  PictureFit fit;
  double S = ScaleFor(SW - R, W);
  if (Sng(D * S + R + Lh) > SH) {
    if (Sng(W * S + Tw + R) > SW) {
      S = ScaleFor(SH - Th - R, D);
      fit.LogoPosition = 2;
      if (Sng(W * S + Tw + R) > SW) {
        fit.OriginY = t / 2;
        fit.OriginX = Sng((SW - W * S) / 2);
      } else {
        // Both tests only ever turn true as S grows, so a scale far below where either turns
        // can be skipped to at once: the loop then ends in a few steps however small the
        // drawing is, with the same result.
        const double widthLimit = (static_cast<double>(SW) - Tw - R) / W;
        const double depthLimit = (static_cast<double>(SH) - R) / D;
        const double skipTo = std::floor(std::min(widthLimit, depthLimit) * (1 - 1e-6)) - 2;
        if (skipTo > S + 2) S = skipTo;
        while (Sng(W * S + Tw + R) < SW) {
          if (Sng(D * S + R) > SH) break;
          S = S + 1;
        }
        S = S - 1;
        fit.OriginY = t / 2;
        fit.OriginX = Sng((SW - Tw - R - W * S) / 2);
      }
    } else {
      S = ScaleFor(SH - R - Lh, D);
      fit.OriginY = t / 2;
      fit.OriginX = Sng((SW - Tw - R - W * S) / 2);
      fit.LogoPosition = 1;
    }
  } else {
    if (Sng(D * S + Th + R + t) > SH) S = ScaleFor(SH - Th - t - R, D);
    fit.OriginY = Sng((SH - Th - R - D * S) / 2);
    fit.OriginX = t / 2;
  }
  if (S < 1) {
    // A picture smaller than the room kept for the title block and the dimensions (a window
    // zoomed far out) left no scale, or a negative one that turns the drawing out of sight: the
    // drawing alone is fitted into the picture less the dimension room, from its top-left
    // corner, with the title block over it, never at less than a picture unit per metre.
    S = std::max(1.0, std::min(ScaleFor(SW - R, W), ScaleFor(SH - R, D)));
    fit.OriginX = 0;
    fit.OriginY = 0;
  }
  if (t / 2 > fit.OriginY) fit.OriginY = t / 2;
  if (t / 2 > fit.OriginX) fit.OriginX = t / 2;
  // A picture with less room than the drawing has metres would give no scale, and the scale's
  // caption divides by it: one picture unit per metre is the least.
  fit.DrawScale = std::max(S, 1.0);
  return fit;
}

PictureFitInput WithRoomForTheDrawing(PictureFitInput in) {
  constexpr float kLetteringShare = 0.9F;  // of the picture, at most
  const float down = in.Th + in.t + in.R, across = in.Tw + in.R;
  float shrink = 1;
  if (down > kLetteringShare * in.SH) shrink = std::min(shrink, kLetteringShare * in.SH / down);
  if (across > kLetteringShare * in.SW) shrink = std::min(shrink, kLetteringShare * in.SW / across);
  shrink = std::max(shrink, 0.0F);  // a picture of no size leaves no room at all
  if (shrink < 1) {
    in.Th *= shrink;
    in.Tw *= shrink;
    in.t *= shrink;
    in.R *= shrink;
  }
  in.Lh = std::clamp(in.Lh, 0.0F, std::max(kLetteringShare * in.SH - in.R, 0.0F));
  return in;
}

ProjectPicture::ProjectPicture(plat::DrawingSurface& picture, ProjectWindowState& window)
    : picWhse(picture), window_(window) {}

void ProjectPicture::SetFont(const std::string& name, float size) {
  plat::DrawingSurface& surface = Surface();
  surface.Font.Name = plat::Trim(name);
  surface.Font.Size = size;
  surface.Font.Bold = false;
}

void ProjectPicture::InitializePictureBox(float DrawingWidth, float DrawingDepth, bool& Printit,
                                          std::string& RevisionDescription, const ViewOptions& options) {
  StandardHandler handler("frmProject - InitializePictureBox");
  // A drawing starts on the window's picture; only a confirmed print moves it to the printer.
  target_ = nullptr;
  const float W = DrawingWidth, D = DrawingDepth;
  float Th = 0, Tw = 0, Lw = 0, Lh = 0, t = 0, R = 0;
  std::optional<plat::Picture> logo;

  // 1. Room for the title block.
  handler.Step([&] {
    if (options[ViewOption::TitleBlock]) {
      const ProjectRecord& record = ProjectRecordAt(window_.MDINumber);
      SetFont(record.TitleFontName, record.TitleFontSize);
      Th = picWhse.TextHeight("X") * 10;
      Tw = picWhse.TextWidth("X") * 44;
    } else {
      Th = 0;
      Tw = 0;
    }
  });
  // 2. The logo's size; a logo that cannot be loaded is left out without a word.
  handler.Step([&] {
    Lw = 0;
    Lh = 0;
    if (!options[ViewOption::CompanyLogo]) return;
    const std::string file = plat::GetSetting("Settings", "Company Logo File", "");
    if (file.empty() || EXIST(file) != -1) return;
    try {
      plat::Picture picture = plat::Picture::Load(file);
      const float width = Sng(picWhse.ScaleX(picture.WidthHimetric(), plat::vbHimetric, picWhse.ScaleMode()));
      const float height = Sng(picWhse.ScaleY(picture.HeightHimetric(), plat::vbHimetric, picWhse.ScaleMode()));
      logo = std::move(picture);
      Lw = width;
      Lh = height;
    } catch (const std::exception&) {
      logo.reset();
      Lw = 0;
      Lh = 0;
    }
  });
  handler.Step([&] { ProjectRecordAt(window_.MDINumber).LogoPosition = 1; });
  // 4. The dimension font, in which the views and the dimension lines write.
  handler.Step([&] {
    const ProjectRecord& record = ProjectRecordAt(window_.MDINumber);
    SetFont(record.DimensionFontName, record.DimensionFontSize);
    t = picWhse.TextHeight("X");
  });
  handler.Step([&] { R = options[ViewOption::Dimensions] ? t * 4 : t; });
  // 6. A print fills the printer's page, as the picture takes its size. The picture takes it
  // only once the print output set-up has closed: until then it shows the drawing behind the
  // set-up as it was.
  std::optional<std::pair<float, float>> page;
  handler.Step([&] {
    if (!Printit) return;
    plat::PrinterSurface& printer = plat::Printer();
    page.emplace(picWhse.ResizedWidth(printer.ScaleWidth()), picWhse.ResizedHeight(printer.ScaleHeight()));
  });
  // 7. The scale and the origin.
  handler.Step([&] {
    PictureFitInput in;
    in.W = W;
    in.D = D;
    in.SW = page ? page->first : picWhse.ScaleWidth();
    in.SH = page ? page->second : picWhse.ScaleHeight();
    in.Th = Th;
    in.Tw = Tw;
    in.Lw = Lw;
    in.Lh = Lh;
    in.t = t;
    in.R = R;
    const PictureFit fit = FitPicture(WithRoomForTheDrawing(in));
    ProjectRecordAt(window_.MDINumber).LogoPosition = fit.LogoPosition;
    OriginX = fit.OriginX;
    OriginY = fit.OriginY;
    DrawScale = fit.DrawScale;
  });
  // 8. The print output set-up confirms scale, placement and the title-block texts.
  handler.Step([&] {
    if (!Printit) return;
    ProjectRecord& record = ProjectRecordAt(window_.MDINumber);
    std::unique_ptr<PlotterSetupApi> setup = LoadPlotterSetup();
    if (!setup) {
      Printit = false;
      return;
    }
    setup->DrawnBy = plat::Trim(record.UserName);
    setup->ProjectName = plat::Trim(record.ProjectName);
    setup->AreaDepth = D;
    setup->AreaWidth = W;
    setup->PrintScaleFactor = DrawScale;
    setup->Xoffset = OriginX;
    setup->Yoffset = OriginY;
    setup->DimHeight = R;
    setup->RevisionDescription.clear();
    setup->LogoPosition = record.LogoPosition;
    setup->Show();
    if (setup->Cancelled) {
      Printit = false;
    } else {
      DrawScale = setup->PrintScaleFactor;
      OriginX = setup->Xoffset;
      OriginY = setup->Yoffset;
      RevisionDescription = setup->RevisionDescription;
      target_ = &plat::Printer();
      // The names are the project's own, saved with it: names other than those it holds (as
      // its file holds them) change the project, so that closing it asks whether to save.
      const std::string userName = PaddedName(setup->DrawnBy, PackedRecord::UserNameWidth);
      const std::string projectName = PaddedName(setup->ProjectName, PackedRecord::ProjectNameWidth);
      if (userName != PaddedName(record.UserName, PackedRecord::UserNameWidth) ||
          projectName != PaddedName(record.ProjectName, PackedRecord::ProjectNameWidth)) {
        window_.SaveChangesRequired = true;
      }
      record.UserName = userName;
      record.ProjectName = projectName;
    }
  });
  handler.Step([&] {
    if (page) picWhse.Resize(page->first, page->second);
  });
  // The surface drawn on starts empty (a printer's page is empty already); its font is the
  // dimension font the view measured in.
  handler.Step([&] {
    Surface().Cls();
    const ProjectRecord& record = ProjectRecordAt(window_.MDINumber);
    SetFont(record.DimensionFontName, record.DimensionFontSize);
  });
  handler.Step([&] { DrawHeight = Sng(D * DrawScale); });
  // 11. The export record starts with the drawing's scale and size.
  handler.Step([&] {
    AppendDrawRecord(ExportRecordLine("SF").Double(DrawScale));
    AppendDrawRecord(ExportRecordLine("WH").Single(Surface().ScaleWidth()).Single(Surface().ScaleHeight()));
  });
  // 12. The logo, under everything the view draws.
  handler.Step([&] {
    if (!options[ViewOption::CompanyLogo] || !(Lh > 0) || !logo) return;
    const float SW = Surface().ScaleWidth(), SH = Surface().ScaleHeight();
    float x = 0;
    float y = SH - Lh;
    if (ProjectRecordAt(window_.MDINumber).LogoPosition == 2) {
      x = Lw < Tw ? SW - Tw / 2 - Lw / 2 : SW - Lw;
      y = y - Th;
    } else {
      x = t;
    }
    Surface().PaintPicture(*logo, x, y);
    logo.reset();
  });
}

void ProjectPicture::DrawDimensionLine(float FromPos, float ToPos, float BasePos, double Length, int16_t Vertical,
                                       int16_t Level) {
  StandardHandler handler("frmProject - DrawDimensionLine");
  float t = 0, u = 0, L = 0, off = 0;
  std::string label;
  handler.Step([&] {
    const ProjectRecord& record = ProjectRecordAt(window_.MDINumber);
    SetFont(record.DimensionFontName, record.DimensionFontSize);
  });
  handler.Step([&] {
    t = Surface().TextHeight("X");
    u = Surface().TextWidth("X");
    label = " " + FormatDimension(Length, false, false) + " ";
    L = Surface().TextWidth(label);
    off = t * Level;
  });
  constexpr int32_t black = plat::vbBlack;
  if (Vertical == 0) {
    const float y0 = BasePos + off;
    handler.Step([&] {
      if (ToPos - FromPos <= L) {
        DrawLine(Surface(), FromPos, y0, ToPos, y0, black);
      } else {
        const float m = FromPos + (ToPos - FromPos) / 2;
        DrawLine(Surface(), FromPos, y0, m - L / 2, y0, black);
        DrawLine(Surface(), m + L / 2, y0, ToPos, y0, black);
        DrawText(Surface(), m - L / 2, y0 - t / 2, 0, label, black);
      }
    });
    handler.Step([&] {
      for (const float e : {FromPos, ToPos}) DrawLine(Surface(), e - t / 3, y0 + t / 3, e + t / 3, y0 - t / 3, black);
    });
    handler.Step([&] {
      for (const float e : {FromPos, ToPos}) DrawLine(Surface(), e, BasePos + t / 2, e, BasePos + t / 2 + off, black);
    });
  } else {
    const float x0 = BasePos + off;
    handler.Step([&] {
      if (FromPos - ToPos <= L) {
        DrawLine(Surface(), x0, FromPos, x0, ToPos, black);
      } else {
        const float m = FromPos - (FromPos - ToPos) / 2;
        DrawLine(Surface(), x0, FromPos, x0, m + L / 2, black);
        DrawLine(Surface(), x0, m - L / 2, x0, ToPos, black);
        DrawText(Surface(), x0 - t / 2, m + L / 2, 90, label, black);
      }
    });
    handler.Step([&] {
      for (const float e : {FromPos, ToPos}) DrawLine(Surface(), x0 - t / 3, e - u / 3, x0 + t / 3, e + u / 3, black);
    });
    handler.Step([&] {
      for (const float e : {FromPos, ToPos}) DrawLine(Surface(), BasePos + t / 3, e, x0 + t / 3, e, black);
    });
  }
}

ProjectPicture::Repeated ProjectPicture::WaysOfRepeated(double pitch, Axis axis) const {
  const double pixel = axis == Axis::X ? Surface().TwipsPerPixelX() : Surface().TwipsPerPixelY();
  const bool paintedApart = !(pitch < pixel);
  const bool recordedApart = !(pitch < kFinestRecordedPitch * DrawScale);
  // Only one of the two drawn on, or both the same way: that way.
  if (!Recording() || !Painting() || paintedApart == recordedApart) {
    const bool apart = Recording() ? recordedApart : paintedApart;
    return apart ? Repeated::OneByOne : Repeated::Together;
  }
  return paintedApart ? Repeated::RecordedTogether : Repeated::PaintedTogether;
}

void ProjectPicture::DrawGrid(float GridWidth, float GridHeight, double StepX, double StepY) {
  StandardHandler handler("frmProject - DrawGrid");
  // A step of 0 or less would never reach the far edge; so would one too small to move a
  // single-precision position any further.
  // Lines closer than a pixel would be drawn one on another, millions of them for a grid of a
  // micrometre: such a grid is left out of the picture (the record keeps a grid the editor takes).
  auto lines = [&](float origin, float extent, double step, Axis axis, const std::function<void(float)>& line) {
    const double advance = step * DrawScale;
    if (!(advance > 0)) return;
    const float end = Sng(static_cast<double>(origin) + extent);
    const float first = Sng(origin + advance);
    if (!(first > origin)) return;
    DrawRepeated(
        advance, axis,
        [&] {
          for (float p = first; end > p;) {
            line(p);
            const float next = Sng(p + advance);
            if (!(next > p)) break;
            p = next;
          }
        },
        [] {});
  };
  handler.Step([&] {
    lines(OriginY, GridHeight, StepY, Axis::Y,
          [&](float p) { DrawLine(Surface(), OriginX, p, OriginX + GridWidth, p, plat::vbGrayText); });
  });
  handler.Step([&] {
    lines(OriginX, GridWidth, StepX, Axis::X,
          [&](float p) { DrawLine(Surface(), p, OriginY, p, OriginY + GridHeight, plat::vbGrayText); });
  });
}

}  // namespace bym
