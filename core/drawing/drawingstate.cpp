/*
 * Defines the drawing primitives' shared state: the export record, the text font, and an output
 * mode that ShapeOutputScope sets and restores and that Painting, Recording and AppendDrawRecord
 * read.
 */
#include "core/drawing/drawingstate.h"

namespace bym {

std::unique_ptr<ExportRecordFile> DrawRecordFile;
std::unique_ptr<CLogFont> TextFont;

namespace {
ShapeOutput shapeOutput = ShapeOutput::PaintAndRecord;
}  // namespace

// Each scope restores the mode it found, so nested scopes must end in reverse order.
ShapeOutputScope::ShapeOutputScope(ShapeOutput output) : previous_(shapeOutput) { shapeOutput = output; }
ShapeOutputScope::~ShapeOutputScope() { shapeOutput = previous_; }

bool Painting() { return shapeOutput != ShapeOutput::RecordOnly; }

bool Recording() { return shapeOutput != ShapeOutput::PaintOnly && DrawRecordFile && DrawRecordFile->IsOpen(); }

void AppendDrawRecord(const ExportRecordLine& line) {
  if (Recording()) DrawRecordFile->AppendLine(line);
}

}  // namespace bym
