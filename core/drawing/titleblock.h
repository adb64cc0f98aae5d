#pragma once
// The title block of a drawing: a white box with rounded corners in the bottom-right corner of
// the surface, 44 letter widths wide and 9 letter heights high ("B" in the project's title
// font), holding the company name and address, the project name, the creation and print dates,
// who drew it, a blank for the approval, the revision (the save count), the scale, the project
// file's name and the revision description. Drawn through DrawBox, DrawText and DrawLine only,
// so a title block drawn while an export is recorded is recorded with the drawing. The cells keep
// their layout whatever was typed: a text too wide for its cell is written smaller (and its
// record line carries that size, so the PDF and DXF exports draw it smaller too), down to a
// quarter of its size; one too wide even then is cut to what fits, ending in "...".
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/drawing/drawingsurface.h"

namespace bym {

// `projectIndex` is the project window's MDINumber. The "File: " line names `fileName`, the file
// of the window drawing (a window drawn behind the active one names its own). Carries the standard error handler ("DrawTitleBlock").
// Afterwards the surface's font is the title font at its own size, not bold.
void DrawTitleBlock(plat::DrawingSurface& target, int16_t projectIndex, std::string_view scaleCaption,
                    std::string_view revisionDescription, std::string_view fileName);

// The name shown on the "File: " line: what follows the last path separator, with the blanks
// around it removed; a name without a separator as it stands.
std::string TitleBlockFileName(std::string_view fileName);

}  // namespace bym
