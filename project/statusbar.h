#pragma once
// The status bar read-out of a project: the texts of the main window's six panels, built from
// the project's record (lengths in the unit system of ActiveMetric).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "records/projectrecord.h"

namespace bym {

// The description of the equipment record with identifier `id`, trimmed; nullopt when the
// table has no such record. May raise a run-time error (a table that cannot be read).
using EquipmentDescriptionLookup = std::function<std::optional<std::string>(int32_t id)>;

// The lookup in the equipment table file (FindEquipmentRecord).
std::optional<std::string> EquipmentDescription(int32_t id);

// Panels 1 to 6 (elements 0 to 5), lengths in the unit system of the record (ActiveMetric is
// the same afterwards). An element is nullopt when its text could not be built, so
// the panel keeps what it shows. Panel 6 is nullopt too when the project has no equipment type
// or its type is not (or can no longer be) found: the panel goes on showing the type of the
// project shown before, or its first text "Equipment Type".
std::array<std::optional<std::string>, 6> StatusBarTexts(const ProjectRecord& record,
                                                         const EquipmentDescriptionLookup& findEquipment);

}  // namespace bym
