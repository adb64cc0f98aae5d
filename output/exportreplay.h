#pragma once
// What the DXF and the PDF replay of the export record share: the recording is ended and its
// file read back line by line under the hourglass, each line handed to the replay's own handler
// by its kind, and the window kept responsive meanwhile. Whatever happens, the record file is
// closed and recording is off (DrawRecordFile none) when the replay ends, so a failed export
// never leaves the drawing primitives writing into a file nobody reads.
//
// A damaged line (a field missing, a number that does not read) and a line the drawing file
// cannot hold (the writer raises a run-time error for it) are left out and counted; the count is
// told once, after the drawing file was written. A file error (plat::IsFileError: the drawing
// file or the writer's own temporary file cannot be made or written) is no damaged line: it ends
// the replay at once and goes to the caller as it was raised.
#include <cstddef>
#include <functional>
#include <string>

#include "core/drawing/exportrecord.h"

namespace bym {

class ExportReplay {
public:
  // Handles one line by its kind (compared exactly; field 1). Returns false when the line is
  // damaged, and raises a run-time error when the writer cannot draw it; either way nothing of
  // the line may have been drawn. Lines of kinds the replay does not draw are simply passed over
  // by the handler.
  using LineHandler = std::function<bool(const ExportRecordLine& line)>;

  // Replays `recordFile`, which names the file open as DrawRecordFile: closes the recording,
  // reads the file back through `handle` and, after the last line, runs `finish` (which writes
  // the drawing file) with recording already off. Does nothing at all and returns false when no
  // recording is open. `handle` may call Stop() to end the replay early without `finish`.
  bool Run(const std::string& recordFile, const LineHandler& handle, const std::function<void()>& finish);

  // Ends the replay after the current line; `finish` is not run.
  void Stop() { stopped_ = true; }

  // Lines left out so far.
  size_t DamagedLines() const { return damaged_; }

private:
  bool stopped_ = false;
  size_t damaged_ = 0;
};

// Reading the fields of a record line for a replay. Each returns false when the field is
// missing or does not hold a whole, finite number (blanks around it allowed).
namespace record {
bool Number(const ExportRecordLine& line, size_t field, double& value);
// A number that fits a single-precision float once divided by `divisor` (and, for a y with
// `height`, taken from it: (height - value) / divisor).
bool Scaled(const ExportRecordLine& line, size_t field, double divisor, float& value);
bool ScaledFromTop(const ExportRecordLine& line, size_t field, double height, double divisor, float& value);
// A whole number in the 16-bit range, halves to even.
bool Integer(const ExportRecordLine& line, size_t field, int16_t& value);
// A value that fits a single-precision float.
bool Single(double value, float& out);
}  // namespace record

// The message that tells how many damaged lines an export left out ("" for none).
std::string DamagedLinesMessage(size_t count);

}  // namespace bym
