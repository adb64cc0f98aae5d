#pragma once
// The editor's input into the project record: every box checked against its limits, the boxes
// checked against each other, and only then every control written back.
#include "core/errorhandler.h"
#include "parameters/fields/limitstable.h"
#include "parameters/fields/parameterform.h"
#include "records/projectrecord.h"

namespace bym {

// Writes `form` into `record` in the write-back's order: names (cut or padded to their widths),
// Metric from ActiveMetric, column treatment, the first segment and the boxes 25 to 28 of the
// area's current orientation, double deep, boxes 2 to 56, the vehicle's identifier, colours,
// fonts, guidance. A box whose text is the one the editor shows for the record's value (the
// user did not change it) keeps that value, however finely the record holds it; the others store
// what they read. An option group with none selected leaves its field alone. Each field is a
// step of `handler`, so an ignored failure keeps that field's old value.
void WriteBack(const ParameterForm& form, ProjectRecord& record, StandardHandler& handler);

// The names in boxes 0 and 1 are checked for characters the project file cannot store, then
// boxes 2 to 56 in order (CheckLimits rewrites their texts in `form`; the first one refused or
// out of range stops everything), then the cross-field rules on the values the write-back will
// store; when all pass, `form` is written into `record` and `undo` becomes a copy of it. True
// when the input was refused: the user has been told, and neither record has changed. Carries
// the standard error handler.
bool SaveChanges(ParameterForm& form, const LimitsTable& limits, ProjectRecord& record, ProjectRecord& undo);

}  // namespace bym
