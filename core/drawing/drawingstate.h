#pragma once
// The module-wide state of the drawing primitives: the open export record, where their shapes go
// (the surface, the record or both) and the rotated font that DrawText makes for each text.
#include <memory>

#include "core/drawing/clogfont.h"
#include "core/drawing/exportrecord.h"

namespace bym {

// The open export record, or none. While it is set and open, every drawing primitive (and the
// picture set-up, for its scale and size lines) appends its line. The export command opens it;
// the replay closes it, reads it back and sets it back to none. The file stays until the next
// export, for a look at what was drawn.
extern std::unique_ptr<ExportRecordFile> DrawRecordFile;

// The rotated-font object of DrawText: made and released by every call.
extern std::unique_ptr<CLogFont> TextFont;

// Where the primitives' shapes go. A surface cannot show shapes apart that are closer than one of
// its pixels (the loads of a large area on the screen), so a view paints one shape over them
// all; the export record, drawn at any size later, holds each of them all the same. The one shape
// then goes to the surface only, the many to the record only.
enum class ShapeOutput { PaintAndRecord, PaintOnly, RecordOnly };

// Sends the primitives' shapes to `output` while it lives, then back where they went before.
class ShapeOutputScope {
public:
  explicit ShapeOutputScope(ShapeOutput output);
  ~ShapeOutputScope();
  ShapeOutputScope(const ShapeOutputScope&) = delete;
  ShapeOutputScope& operator=(const ShapeOutputScope&) = delete;

private:
  ShapeOutput previous_;
};

// True unless the shapes go to the record only.
bool Painting();
// True while an export is being recorded, unless the shapes go to the surface only.
bool Recording();
// Appends `line` to the export record while one is being recorded; nothing otherwise.
void AppendDrawRecord(const ExportRecordLine& line);

}  // namespace bym
