#include "output/exportreplay.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "core/drawing/drawingstate.h"
#include "platform/cursor.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/events.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"

namespace bym {
namespace {

// Ends the replay's hold on the record and the hourglass however the replay leaves.
class ReplayEnd {
public:
  ~ReplayEnd() {
    reader.reset();
    DrawRecordFile.reset();
    plat::SetScreenMousePointer(plat::MousePointer::Default);
  }
  std::unique_ptr<ExportRecordReader> reader;
};

}  // namespace

bool ExportReplay::Run(const std::string& recordFile, const LineHandler& handle, const std::function<void()>& finish) {
  if (!DrawRecordFile) return false;
  stopped_ = false;
  damaged_ = 0;
  ReplayEnd end;
  plat::SetScreenMousePointer(plat::MousePointer::Hourglass);
  plat::DoEvents();
  DrawRecordFile->Close();
  end.reader = std::make_unique<ExportRecordReader>(recordFile);

  ExportRecordLine line("");
  while (!stopped_ && end.reader->ReadLine(line)) {
    // The window stays responsive while a long record is replayed.
    plat::DoEventsNowAndThen();
    // A line the drawing file cannot hold (a colour or a point beyond the writer's numbers) is
    // left out like a damaged one: one bad shape does not cost the whole drawing. A file that
    // cannot be written (a full disk, a folder that may not be written to) is no fault of the
    // line: it ends the replay there and is raised as itself, and the writer drops what it began.
    try {
      if (!handle(line)) ++damaged_;
    } catch (const plat::RuntimeError& error) {
      if (plat::IsFileError(error.number())) throw;
      ++damaged_;
    }
  }
  end.reader.reset();
  DrawRecordFile.reset();
  if (stopped_) return true;
  finish();
  plat::SetScreenMousePointer(plat::MousePointer::Default);
  plat::DoEvents();
  if (damaged_ > 0) plat::MsgBox(DamagedLinesMessage(damaged_), plat::vbExclamation);
  return true;
}

std::string DamagedLinesMessage(size_t count) {
  if (count == 0) return {};
  if (count == 1) return "One line of the export record was damaged and has been left out of the drawing.";
  return plat::NumberText(static_cast<long long>(count)) +
         " lines of the export record were damaged and have been left out of the drawing.";
}

namespace record {

bool Number(const ExportRecordLine& line, size_t field, double& value) {
  if (field < 2) return false;
  const std::string_view text = line.FieldView(field);  // empty when the line has no such field
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const size_t last = text.find_last_not_of(' ');
  const char* begin = text.data() + first;
  const char* stop = text.data() + last + 1;
  // The record writes numbers as the program does: no zero before the point, no "+" in front.
  double parsed = 0;
  const auto [ptr, error] = std::from_chars(begin, stop, parsed);
  if (error != std::errc() || ptr != stop || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool Single(double value, float& out) {
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(value);
  return true;
}

bool Scaled(const ExportRecordLine& line, size_t field, double divisor, float& value) {
  double v = 0;
  return Number(line, field, v) && Single(v / divisor, value);
}

bool ScaledFromTop(const ExportRecordLine& line, size_t field, double height, double divisor, float& value) {
  double v = 0;
  return Number(line, field, v) && Single((height - v) / divisor, value);
}

bool Integer(const ExportRecordLine& line, size_t field, int16_t& value) {
  double v = 0;
  if (!Number(line, field, v)) return false;
  const double whole = plat::RoundHalfEven(v);
  if (whole < -32768 || whole > 32767) return false;
  value = static_cast<int16_t>(whole);
  return true;
}

}  // namespace record
}  // namespace bym
