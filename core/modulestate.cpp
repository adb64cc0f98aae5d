#include "core/modulestate.h"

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

ProgramVersion GetProgramVersion() {
  return {BAYMORA_VERSION_MAJOR, BAYMORA_VERSION_MINOR, BAYMORA_VERSION_REVISION};
}

std::string GetVersionString() {
  const ProgramVersion v = GetProgramVersion();
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
}

}  // namespace bym
