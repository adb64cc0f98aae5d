#pragma once
// The program's module-wide state: everything several windows share for the whole run.
#include <cstdint>
#include <string>
#include <vector>

#include "core/drawing/drawingstate.h"
#include "core/mainwindowapi.h"
#include "records/projectrecord.h"
#include "records/projectwindowstate.h"

namespace bym {

// One slot per project window opened in this run, indexed by the window's MDINumber. Slot 0
// exists from start-up and never holds a project; slots are only appended.
extern std::vector<ProjectRecord> ProjectRecords;
// The record of the project window whose MDINumber is `slot`; none for slot 0 and for a number
// no window was given.
ProjectRecord* ProjectSlot(int32_t slot);
// Element `index` of ProjectRecords, slot 0 included, as a step under the standard handler reads
// it: an index outside the array raises run-time error 9 "Subscript out of range".
ProjectRecord& ProjectRecordAt(int32_t index);

// The one main window, alive for the whole run.
extern MainWindowApi* MainWindow;

// True only in a development build: keeps errors visible, leaves the wheel hook off, makes the
// welcome help page editable, ignores the command line and reads the PDF font metrics from
// DataRootOverride.
extern bool DeveloperMode;
// The development data folder in a development run, else empty.
extern std::string DataRootOverride;

// The file number under which the start-up temporary file is held open.
extern int16_t TempFileNumber;

// An export or print redraw, or a step of the print output set-up, is in progress.
extern bool OutputBusy;

// The unit system of the project shown or edited: true metres, false feet and inches.
extern bool ActiveMetric;

// ActiveMetric set to a project's own unit system for as long as the object lives, and then
// back to what it was: for lengths written for a project other than the one shown.
class UnitsOfTheProject {
public:
  explicit UnitsOfTheProject(bool metric) : saved_(ActiveMetric) { ActiveMetric = metric; }
  ~UnitsOfTheProject() { ActiveMetric = saved_; }
  UnitsOfTheProject(const UnitsOfTheProject&) = delete;
  UnitsOfTheProject& operator=(const UnitsOfTheProject&) = delete;

private:
  bool saved_;
};

// The location of the last trapped error: "frmProject - LoadFile", or "DrawText" for the
// drawing procedures of the core.
extern std::string ErrorSource;

// The active project window's segments, copied for the reports by PostAreaInfo.
extern std::vector<LayoutSegment> AreaSegments;

// The program's version: major, minor and revision joined by "." without padding ("1.2.15").
std::string GetVersionString();
struct ProgramVersion {
  int16_t major, minor, revision;
};
ProgramVersion GetProgramVersion();

}  // namespace bym
