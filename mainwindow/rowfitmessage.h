#pragma once
// A project whose rack rows do not fit its area's width (RowFitOf, the rule the parameters editor
// holds its input to) is drawn with its racks in the last cross aisle, or past it beyond the
// wall: it is told so, as the plan shows it, when it opens and when Rotate Area turns it into
// one. A project that fits is told nothing.
#include <string>

#include "records/projectrecord.h"

namespace bym {

// What the user is told of `record`, with the widths in the project's own unit system; empty
// when its rows fit. The area width it names as needed is one the editor then takes and that
// holds the racking.
std::string RowMisfitMessage(const ProjectRecord& record);

// Tells RowMisfitMessage in a message box; nothing when the rows fit.
void TellRowMisfit(const ProjectRecord& record);

}  // namespace bym
