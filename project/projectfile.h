#pragma once
// The project file: the packed project record, then one 5-byte item per entry of the project
// window's custom lists (a tag "A", "F" or "R" and a single-precision value), to the end of the
// file. No magic number, version or count.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/inplacewrite.h"
#include "records/projectrecord.h"
#include "records/projectwindowstate.h"

namespace bym {

namespace ProjectFileLayout {
inline constexpr size_t ItemSize = 5;
inline constexpr uint8_t AisleWidthTag = 'A';
inline constexpr uint8_t FlueWidthTag = 'F';
inline constexpr uint8_t RowDeletedTag = 'R';
// Segments are numbered with 16-bit integers, so no layout has more aisles, flues or rows.
inline constexpr size_t MaxListEntries = 32767;
// The longest file a layout can need: every list full.
inline constexpr size_t MaxFileSize = PackedRecord::Size + 3 * MaxListEntries * ItemSize;
}  // namespace ProjectFileLayout

// What a project file holds: the record and the three custom lists, each with its unused
// element 0.
struct ProjectFileContents {
  ProjectRecord Record;
  std::vector<float> AisleWidths{0};
  std::vector<float> FlueWidths{0};
  std::vector<bool> RowDeleted{false};
};

// The file's bytes: the record, then all "A" items, all "F" items, all "R" items (-1 for a
// deleted row, 0 for a kept one). Item values are converted by the tools library (ZORMKS), so
// this raises the binding's run-time error when the library is missing.
std::string PackProjectFile(const ProjectRecord& record, const std::vector<float>& aisleWidths,
                            const std::vector<float>& flueWidths, const std::vector<bool>& rowDeleted);

// Why the bytes cannot be loaded as a project, in words for the user ("it is not a project
// file"); empty when they can. Refused: too short for the record, InUse other than -1, longer
// than any layout needs, a number that is NaN or infinite, an orientation other than 0 or 1, a
// field outside its physical range (records/recordranges.h), a custom width over the
// longest length, a list longer than any layout.
std::string ProjectFileProblem(std::span<const uint8_t> bytes);

// The bytes after the last whole item of a file of `fileSize` bytes (0 to 4); they are ignored.
size_t StrayBytes(size_t fileSize);

// The record and the lists as the bytes hold them, items in any order, unknown tags skipped; an
// "R" value other than 0 marks the row deleted. Assumes ProjectFileProblem found nothing. Item
// values are converted by the tools library (ZORCVS).
ProjectFileContents UnpackProjectFile(std::span<const uint8_t> bytes);

// Load levels stored below one inch (0.0254 m) take the default load height.
void FixLevelLoadHeights(ProjectRecord& record);

// The project window's LoadFile: reads window.FileName into `record` (its slot of
// ProjectRecords) and the window's custom lists, sets `caption` to the project's name (the file's
// path for a project without one), clears SaveChangesRequired and asks for a recalculation; stray
// bytes after the last whole item are ignored and the user is told so. A file that cannot be read
// goes to the standard error handler ("<windowName> - LoadFile"); a file that is not a usable
// project is refused with a message naming it. Either way nothing has changed and the result is
// false.
bool LoadFile(ProjectRecord& record, ProjectWindowState& window, std::string& caption,
              const std::string& windowName = "frmProject");

// Where saves of the project file `path` did not finish (killed while it was written in place,
// or its old contents not put back), a message (LeftBackupsMessage) names the copies of its
// contents from before them that they left (plat::FindLeftBackups), newest first; nothing else.
// Every opening of a project file (File > Open, the recent files, the command line, bym-dump)
// calls it once, before the file is looked at: a torn file may not even look like a project file.
void TellLeftBackups(const std::string& path);

// The entry of the project dialogs' filter (kProjectFilter) that shows every file, a copy of a
// project file among them, whose name does not end in ".bym"; the Open dialog shows it as
// plat::FilterEntriesAsShown gives it.
inline constexpr std::string_view kAllFilesChoice = "All Files (*.*)|*.*";

// What TellLeftBackups says of the copies `backups` (at least one, newest first) of the project
// file `path`: that the file may be incomplete; where its contents from before are; how to go back
// to them (open a copy, choosing kAllFilesChoice as the Open dialog shows it, and save it under
// the file's name); and that the next finished save removes the copies that the program made,
// while one that nothing proves the program's may be removed by hand once it is no longer needed.
std::string LeftBackupsMessage(const std::string& path, const std::vector<plat::LeftBackup>& backups);

// The project window's SaveFile: writes `record`, with SaveCount one higher (it stops at 32767),
// and the window's custom lists to window.FileName, in place of the old file only once the new
// one is complete, then clears SaveChangesRequired. A failure goes to the standard error handler
// ("<windowName> - SaveFile"), then a message says that the project could not be saved and why
// (and that the old file has not been changed, when there was one; or, when even its old contents
// could not be put back, that it may be incomplete and where they are); the record (SaveCount
// included) and the window stay as they were and the result is false.
bool SaveFile(ProjectRecord& record, ProjectWindowState& window, const std::string& windowName = "frmProject");
// The same, to the file `path` (Save As, and the first save of a new project): window.FileName
// becomes `path` once the file is written, and stays the name the project had while the save is
// under way and after one that failed. So a question about the project's unsaved changes asked
// meanwhile (the program's end after an Abort in this save) saves it where it was saved before,
// not into the place that just refused it.
bool SaveFileAs(ProjectRecord& record, ProjectWindowState& window, std::string path,
                const std::string& windowName = "frmProject");

}  // namespace bym
