#include "core/drawing/drawingstate.h"

namespace bym {

std::unique_ptr<ExportRecordFile> DrawRecordFile;
std::unique_ptr<CLogFont> TextFont;

bool Recording() { return DrawRecordFile && DrawRecordFile->IsOpen(); }

void AppendDrawRecord(const ExportRecordLine& line) {
  if (Recording()) DrawRecordFile->AppendLine(line);
}

}  // namespace bym
