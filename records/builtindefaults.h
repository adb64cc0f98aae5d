#pragma once
// The built-in defaults of a new project, used when there is no defaults file beside the
// program. Only what is fixed data lives here; the version numbers, the user name, the project
// name, the font size the screen reports and the creation date come from the running program
// and are set by its caller.
#include "records/projectrecord.h"

namespace bym {

// InUse -1, unguided, never saved, shown in feet and inches, single deep, the reserved text
// blank, "Arial" as the dimension and the title font.
void ApplyBuiltInDefaultFields(ProjectRecord& record);

// The parameters of a new project: every length of the program's table (kept in inches) in
// metres, the cross aisles of both orientations, the colours and codes. Leaves Params 0, 1,
// 57 to 60, 65 (AreaRotated), 66 to 91, 92 (CreationDate, stamped by the caller) and 94
// (EquipmentId) as they are.
void ApplyBuiltInDefaultParams(ProjectRecord& record);

}  // namespace bym
