#pragma once
#include <string>

namespace bym {

// Replays the export record `recordFile` (the file open as DrawRecordFile) into a DXF drawing at
// `dxfFile`, in feet with the y axis pointing up, every shape on the layer "RACKING". Does
// nothing unless a recording is open. Recording is off afterwards whatever happens; a failure
// (the record cannot be read, the drawing file cannot be written) is raised to the caller as a
// run-time error.
void ExportRecordToDxf(const std::string& recordFile, const std::string& dxfFile);

}  // namespace bym
