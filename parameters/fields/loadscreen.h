#pragma once
// The project record into the editor's controls, in the unit system of ActiveMetric.
#include "parameters/fields/parameterform.h"
#include "records/projectrecord.h"

namespace bym {

// Fills `form` from `record`: names, unit choice, option groups, colours, the vehicle's
// identifier and name (from the equipment table), fonts and the boxes 2 to 56 (boxes 25 to 28
// and the first-segment choice from the area's current orientation). Level heights under one
// inch are first raised to the default load height in the record itself. A column treatment
// other than 1 to 3 leaves that group as `form` had it. Carries the standard error handler.
void LoadScreen(ProjectRecord& record, ParameterForm& form);

}  // namespace bym
