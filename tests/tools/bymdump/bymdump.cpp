// bym-dump FILE.bym [--columns]: computes the layout of a project file and prints every result
// and every segment, one a line, so that two layouts can be compared with a text diff.
//   R<i>=<value>                               i = 0 to 100, six decimals
//   S<n>=<Kind>,<Start>,<End>,<RowFlag>,<RowKind>  n = 1 to SegmentCount
// --columns computes with "Display Building Columns" checked. Trapped errors are written to
// standard error and ignored; the exit status is then 3 (1 for a file that cannot be read,
// 2 for wrong arguments).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs.h"
#include "project/layoutengine.h"
#include "project/projectfile.h"
#include "project/record/projectrecord.h"
#include "project/record/projectwindowstate.h"

namespace {

// Nobody sits at a terminal to answer: every box is reported and answered with Ignore (or its
// most harmless button), so the computation runs to its end as it does after Ignore.
class ReportingUi : public plat::UiBackend {
public:
  int boxes = 0;
  int messageBox(const plat::MessageBoxCall& call) override {
    ++boxes;
    std::fprintf(stderr, "%s: %s\n", call.title.c_str(), call.prompt.c_str());
    const std::vector<int> buttons = plat::MessageBoxButtons(call.style);
    for (int harmless : {plat::vbIgnore, plat::vbCancel, plat::vbNo, plat::vbOK})
      for (int b : buttons)
        if (b == harmless) return b;
    return buttons.empty() ? plat::vbOK : buttons.back();
  }
  std::optional<std::string> inputBox(const plat::InputBoxCall&) override { return std::nullopt; }
  int showModal(const plat::ModalCall&) override { return 0; }
};

// The record and the custom lists as the project window loads them; a file that is not a
// usable project is refused with the reason.
bool ReadProject(const std::string& path, bym::ProjectRecord& record, bym::ProjectWindowState& window) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "bym-dump: cannot open %s\n", path.c_str());
    return false;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (const std::string problem = bym::ProjectFileProblem(bytes); !problem.empty()) {
    std::fprintf(stderr, "bym-dump: %s: %s\n", path.c_str(), problem.c_str());
    return false;
  }
  bym::ProjectFileContents contents = bym::UnpackProjectFile(bytes);
  bym::FixLevelLoadHeights(contents.Record);
  record = std::move(contents.Record);
  window.AisleWidths = std::move(contents.AisleWidths);
  window.FlueWidths = std::move(contents.FlueWidths);
  window.RowDeleted = std::move(contents.RowDeleted);
  return true;
}

void PrintNumber(const char* prefix, int index, double value) {
  std::printf("%s%d=%.6f\n", prefix, index, value + 0.0);  // + 0.0 writes -0 as 0
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  bool columns = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--columns") {
      columns = true;
    } else if (file.empty() && !arg.starts_with("--")) {
      file = arg;
    } else {
      file.clear();
      break;
    }
  }
  if (file.empty()) {
    std::fprintf(stderr, "usage: bym-dump FILE.bym [--columns]\n");
    return 2;
  }

  bym::ProjectRecord record;
  bym::ProjectWindowState window;
  if (!ReadProject(file, record, window)) return 1;

  ReportingUi ui;
  plat::SetUiBackend(&ui);
  bym::Recalculate(record, window, columns);
  plat::SetUiBackend(nullptr);

  for (int i = 0; i <= 100; ++i) PrintNumber("R", i, record.Results[i]);
  for (int n = 1; n <= window.SegmentCount; ++n) {
    const bym::LayoutSegment& s = window.SegmentTable[n];
    std::printf("S%d=%c,%.6f,%.6f,%d,%d\n", n, s.Kind, static_cast<double>(s.Start) + 0.0,
                static_cast<double>(s.End) + 0.0, s.RowFlag, s.RowKind);
  }
  return ui.boxes > 0 ? 3 : 0;
}
