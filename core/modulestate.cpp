/*
 * Defines the module-wide variables with their start values, and the two ways into ProjectRecords.
 * ProjectSlot answers null for slot 0 and for any number past the end, while ProjectRecordAt
 * raises the run-time error instead. The version comes from three build-time macros.
 */
#include "core/modulestate.h"

#include "platform/runtime/runtimeerror.h"

namespace bym {

std::vector<ProjectRecord> ProjectRecords;
MainWindowApi* MainWindow = nullptr;
bool DeveloperMode = false;
std::string DataRootOverride;
int16_t TempFileNumber = 0;
bool OutputBusy = false;
bool ActiveMetric = false;
std::string ErrorSource;
std::vector<LayoutSegment> AreaSegments;

namespace {
// Negatives are rejected before the size_t cast, so -1 cannot wrap to a huge value that would pass
// the size check.
bool InArray(int32_t index) { return index >= 0 && static_cast<size_t>(index) < ProjectRecords.size(); }
}  // namespace

ProjectRecord* ProjectSlot(int32_t slot) {
  return slot > 0 && InArray(slot) ? &ProjectRecords[static_cast<size_t>(slot)] : nullptr;
}

ProjectRecord& ProjectRecordAt(int32_t index) {
  if (!InArray(index)) plat::Raise(plat::errSubscriptOutOfRange);
  return ProjectRecords[static_cast<size_t>(index)];
}

ProgramVersion GetProgramVersion() {
  return {BAYMORA_VERSION_MAJOR, BAYMORA_VERSION_MINOR, BAYMORA_VERSION_REVISION};
}

std::string GetVersionString() {
  const ProgramVersion v = GetProgramVersion();
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
}

}  // namespace bym
