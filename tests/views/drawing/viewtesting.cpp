/*
 * SetUp gives each view test the same project: slot 1 filled from the built-in defaults, with a
 * fixed name, user, font sizes and creation date. It also puts the fake main window in the global
 * MainWindow and places a ProjectPicture over a recording surface of fixed size. Compute runs the
 * layout engine on that record and window state; Draw and Paint both go through DrawProjectView
 * and depend on that layout. Draw opens a fresh export file, closes it after the drawing and reads
 * its lines back, while Paint opens no export file and returns the painted operations. The free
 * helpers count export lines or painted rectangles.
 */
#include "tests/views/drawing/viewtesting.h"

#include <QImage>

#include "core/drawing/drawingstate.h"
#include "core/modulestate.h"
#include "platform/runtime/datetime.h"
#include "project/layoutengine.h"
#include "records/builtindefaults.h"
#include "tests/support/testsupport.h"
#include "views/drawing/projectview.h"

namespace bym::test {

void ViewTest::SetUp() {
  // Slot 0 is left empty; Record() and window_.MDINumber both refer to slot 1.
  ProjectRecords.assign(2, ProjectRecord{});
  ProjectRecord& record = ProjectRecords[1];
  ApplyBuiltInDefaultFields(record);
  ApplyBuiltInDefaultParams(record);
  record.ProjectName = "View Test";
  record.UserName = "Tester";
  record.DimensionFontSize = 8;
  record.TitleFontSize = 8;
  // A fixed creation date keeps the title block the same whatever day the tests run.
  record.Params[ParamIndex::CreationDate] = plat::DateSerial(2026, 1, 15);
  ActiveMetric = record.Metric != 0;
  window_.MDINumber = 1;
  window_.ResetCustomLists();
  main_.active = &active_;
  MainWindow = &main_;
  picture_ = std::make_unique<plat::RecordingSurface>(kPictureWidth, kPictureHeight, 96);
  // frame_ keeps references to *picture_ and window_, so picture_ has to exist first; it is
  // declared before frame_ and is therefore destroyed after it.
  frame_ = std::make_unique<ProjectPicture>(*picture_, window_);
}

void ViewTest::TearDown() {
  // Drops any export file still open so the next test starts without one, and clears the global
  // pointer before main_ is destroyed.
  DrawRecordFile.reset();
  MainWindow = nullptr;
}

ProjectRecord& ViewTest::Record() { return ProjectRecords[1]; }

void ViewTest::Compute() { Recalculate(Record(), window_, OptionOn(ViewOption::BuildingColumns)); }

std::vector<ExportRecordLine> ViewTest::Draw(int view) {
  bool printit = false;
  return Draw(view, printit);
}

std::vector<ExportRecordLine> ViewTest::Draw(int view, bool& printit) {
  // The counter lives for the whole test run, so each drawing writes its own file: EXPORT-1.TMP,
  // then EXPORT-2.TMP, and so on.
  static int drawings = 0;
  const std::string path = ScratchFolder() + "/EXPORT-" + std::to_string(++drawings) + ".TMP";
  // Clearing the operations first makes Painted() report only this drawing.
  picture_->ClearOps();
  DrawRecordFile = ExportRecordFile::Open(path);
  ProjectView target{Record(), window_, *frame_, main_.CheckedViewOptions()};
  DrawProjectView(target, view, printit);
  // The file is closed before it is read back, and reset so that a later Paint draws with no
  // export file open.
  DrawRecordFile->Close();
  DrawRecordFile.reset();
  return ExportRecordReader::ReadAll(path);
}

std::vector<plat::RecordedOp> ViewTest::Paint(int view) {
  picture_->ClearOps();
  bool printit = false;
  ProjectView target{Record(), window_, *frame_, main_.CheckedViewOptions()};
  DrawProjectView(target, view, printit);
  return picture_->Ops();
}

void RackingPastTheArea(ProjectRecord& record) {
  using namespace ParamIndex;
  record.Params[AreaWidth] = 20;
  record.Params[AreaDepth] = 10;
  // Both end cross aisles are set to 0 in one chained assignment.
  record.Params[FirstCrossAisle(0)] = record.Params[LastCrossAisle(0)] = 0;
  record.Params[CrossAisleCount(0)] = 5;
  record.Params[CrossAisleWidth(0)] = 3;
}

std::vector<std::string> Kinds(const std::vector<ExportRecordLine>& lines) {
  std::vector<std::string> kinds;
  for (const ExportRecordLine& line : lines) kinds.push_back(line.Kind());
  return kinds;
}

int CountKind(const std::vector<ExportRecordLine>& lines, const std::string& kind) {
  int count = 0;
  for (const ExportRecordLine& line : lines) count += line.Kind() == kind;
  return count;
}

int CountBoxes(const std::vector<ExportRecordLine>& lines, int32_t fill) {
  int count = 0;
  // On an "R" line, field 6 is compared as the fill colour.
  for (const ExportRecordLine& line : lines) count += line.Kind() == "R" && line.Number(6) == fill;
  return count;
}

int CountRectangles(const std::vector<plat::RecordedOp>& ops) {
  int count = 0;
  for (const plat::RecordedOp& op : ops) count += op.kind == "Rectangle";
  return count;
}

int CountRectangles(const std::vector<plat::RecordedOp>& ops, uint32_t fill) {
  int count = 0;
  for (const plat::RecordedOp& op : ops) count += op.kind == "Rectangle" && op.brush.color == fill;
  return count;
}

}  // namespace bym::test
