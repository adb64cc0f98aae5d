#pragma once
// The module-wide state of the drawing primitives: the open export record and the rotated font
// that DrawText makes for each text.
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

// True while an export is being recorded.
bool Recording();
// Appends `line` to the export record while one is being recorded; nothing otherwise.
void AppendDrawRecord(const ExportRecordLine& line);

}  // namespace bym
