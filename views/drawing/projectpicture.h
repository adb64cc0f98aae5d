#pragma once
// The drawing side of a project window: its picture `picWhse` as a drawing surface, the drawing
// state every view reads (DrawScale, OriginX, OriginY, DrawHeight), and the window's procedures
// that every view calls: the picture set-up, dimension lines and the grid. The project window
// owns one; it holds no widget, so the views can be drawn and tested on any surface.
#include <cstdint>
#include <string>

#include "core/drawing/drawingstate.h"
#include "core/viewoptions.h"
#include "platform/drawing/drawingsurface.h"
#include "records/projectwindowstate.h"

namespace bym {

// What the picture set-up fits a drawing into, in picture units (twips) unless said otherwise.
struct PictureFitInput {
  float W = 0, D = 0;    // the drawing's width and depth, metres
  float SW = 0, SH = 0;  // the picture's scale width and height
  float Th = 0, Tw = 0;  // room kept for the title block (0 when it is not shown)
  float Lw = 0, Lh = 0;  // the logo's width and height (0 without a logo)
  float t = 0;           // the height of a letter of the dimension font
  float R = 0;           // the room for dimension lines
};

struct PictureFit {
  double DrawScale = 0;  // picture units per metre, a whole number
  float OriginX = 0;
  float OriginY = 0;
  int16_t LogoPosition = 1;  // 1 bottom left, 2 bottom right above the title block
};

// The scale and origin that fit the drawing, the dimension room, the title block and the logo
// into the picture. The scale is a whole number of at least 1: in a picture too small for the
// title block and the dimension room the drawing alone is fitted, from the top-left corner. A
// width or depth of 0 raises run-time error 11, a negative or unknown one error 5.
PictureFit FitPicture(const PictureFitInput& in);

// The room that the lettering (title block, dimension lines and letter height, from the
// project's fonts) and the logo take, bounded so that the drawing keeps at least a tenth of the
// picture's height and width: fonts or a logo too large for the picture would otherwise leave the
// drawing less than no room, and its scale would turn negative. Room within the bound is kept as
// it is; lettering beyond it is shrunk in proportion, the logo's height cut to what is left.
PictureFitInput WithRoomForTheDrawing(PictureFitInput in);

// The closest repetition that the export record holds shape by shape, metres at full size.
// Nothing the parameters editor accepts repeats closer than a quarter of an inch (a bay is its
// beam and a frame of a quarter of an inch at least; loads are a foot wide and more, grid lines
// an inch apart and more, lines of columns 1.5 m), so every layout it accepts is recorded shape
// by shape. Closer shapes come only from a file made otherwise (loads of a tenth of a millimetre,
// thousands on every beam): they are recorded as one, as the screen shows them, so that such a
// record stays the size of the screen's drawing instead of growing by billions of lines.
inline constexpr double kFinestRecordedPitch = 0.001;

// The directions of a picture: x to the right, y downwards.
enum class Axis { X, Y };

class ProjectPicture {
public:
  // `picture` is the window's picWhse; `window` gives its MDINumber and is marked changed when a
  // print stores other names into the project.
  ProjectPicture(plat::DrawingSurface& picture, ProjectWindowState& window);

  plat::DrawingSurface& picWhse;

  // The surface the view draws on: picWhse, or from a confirmed print output set-up to the end
  // of the print the printer's page itself, so that a printout is drawn at the printer's own
  // resolution, shapes and texts as they are, at the scale the set-up chose.
  plat::DrawingSurface& Surface() const { return target_ ? *target_ : picWhse; }
  // The print is over: the view draws on picWhse again.
  void EndPrint() { target_ = nullptr; }

  // The drawing state, rewritten by every InitializePictureBox.
  double DrawScale = 0;  // picture units per metre
  float OriginX = 0;     // picture x of the drawn extent's left edge
  float OriginY = 0;     // picture y of its top edge
  float DrawHeight = 0;  // the extent's height in picture units (DrawingDepth x DrawScale)

  // Prepares the picture for a view of DrawingWidth by DrawingDepth metres: fits the scale and
  // origin, and when printing sizes the picture to the printer page and shows the print output
  // set-up (a cancel clears Printit; a confirmed print returns the revision description, stores
  // the drawn-by and project names into the project and makes the printer the surface drawn on);
  // then clears the surface, writes the "SF" and "WH" lines of the export record and paints
  // the company logo. The title block, the dimension lines and the logo take room as `options`
  // say. Leaves the surface's font set to the project's dimension font.
  void InitializePictureBox(float DrawingWidth, float DrawingDepth, bool& Printit, std::string& RevisionDescription,
                            const ViewOptions& options);

  // A dimension line of Length metres between FromPos and ToPos, Level letter heights away from
  // the measured edge at BasePos: horizontal (Vertical 0, FromPos and ToPos are x) or vertical
  // (FromPos the lower y, ToPos the upper), with its label, ticks and extension lines.
  void DrawDimensionLine(float FromPos, float ToPos, float BasePos, double Length, int16_t Vertical, int16_t Level);

  // The background grid over GridWidth by GridHeight picture units from (OriginX, OriginY):
  // vertical lines every StepX metres, horizontal ones every StepY metres, none on the edges. A
  // step of 0 or less draws no lines in its direction.
  void DrawGrid(float GridWidth, float GridHeight, double StepX, double StepY);

  // Shapes repeated every `pitch` picture units along `axis`: loads along a beam, the bays of a
  // run, lines of columns, grid lines. `each` draws them one by one, `together` what stands for
  // them all (one block over them, or nothing). The surface gets them one by one unless they are
  // closer than one of its device pixels, where they would only be drawn one on another (the
  // loads of a large area on the screen; a printer shows them apart as far as its own
  // resolution does); the export record gets them one by one unless they are closer than
  // kFinestRecordedPitch. Where the two differ, the surface's way is painted only and then the
  // record's way recorded only, so the record keeps the order of drawing.
  template <class Each, class Together>
  void DrawRepeated(double pitch, Axis axis, const Each& each, const Together& together) {
    switch (WaysOfRepeated(pitch, axis)) {
      case Repeated::OneByOne: return each();
      case Repeated::Together: return together();
      case Repeated::PaintedTogether: {
        {
          ShapeOutputScope painted(ShapeOutput::PaintOnly);
          together();
        }
        ShapeOutputScope recorded(ShapeOutput::RecordOnly);
        return each();
      }
      case Repeated::RecordedTogether: {
        {
          ShapeOutputScope painted(ShapeOutput::PaintOnly);
          each();
        }
        ShapeOutputScope recorded(ShapeOutput::RecordOnly);
        return together();
      }
    }
  }

private:
  // How DrawRepeated draws: the same way on the surface and in the record (or only one of them
  // is drawn on), or the shapes painted together and recorded one by one, or the other way round.
  enum class Repeated { OneByOne, Together, PaintedTogether, RecordedTogether };
  Repeated WaysOfRepeated(double pitch, Axis axis) const;
  void SetFont(const std::string& name, float size);

  ProjectWindowState& window_;
  plat::DrawingSurface* target_ = nullptr;
};

}  // namespace bym
