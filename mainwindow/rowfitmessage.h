#pragma once
// A project whose rack rows do not fit its area's width (RowFitOf, the rule the parameters editor
// holds its input to) would be drawn with its last runs beyond the wall: it is told so when it
// opens and when Rotate Area turns it into one. A project that fits is told nothing.
#include <string>

#include "records/projectrecord.h"

namespace bym {

// What the user is told of `record`, with the widths in the project's own unit system; empty
// when its rows fit.
std::string RowMisfitMessage(const ProjectRecord& record);

// Tells RowMisfitMessage in a message box; nothing when the rows fit.
void TellRowMisfit(const ProjectRecord& record);

}  // namespace bym
