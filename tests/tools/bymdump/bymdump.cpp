// bym-dump FILE.bym [--columns] [--save OUT]: computes the layout of a project file and prints
// every result and every segment, one a line, so that two layouts can be compared with a text diff.
//   R<i>=<value>                               i = 0 to 100, six decimals
//   S<n>=<Kind>,<Start>,<End>,<RowFlag>,<RowKind>  n = 1 to SegmentCount
// --columns computes with "Display Building Columns" checked. --save OUT computes and prints
// nothing: it writes the project as loaded to OUT, as the project window saves it.
// The file is read as the project window loads it; its messages and trapped errors are written to
// standard error and answered with Ignore (or OK). Exit status: 0, 1 for a file that cannot be
// loaded, 2 for wrong arguments, 3 after trapped errors in the computation, 4 when OUT was not
// saved.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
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

void PrintNumber(const char* prefix, int index, double value) {
  std::printf("%s%d=%.6f\n", prefix, index, value + 0.0);  // + 0.0 writes -0 as 0
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  std::optional<std::string> saveTo;
  bool columns = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--columns") {
      columns = true;
    } else if (arg == "--save" && i + 1 < argc && !saveTo) {
      saveTo = argv[++i];
    } else if (file.empty() && !arg.starts_with("--")) {
      file = arg;
    } else {
      file.clear();
      break;
    }
  }
  if (file.empty() || (saveTo && saveTo->empty())) {
    std::fprintf(stderr, "usage: bym-dump FILE.bym [--columns] [--save OUT]\n");
    return 2;
  }

  ReportingUi ui;
  plat::SetUiBackend(&ui);
  bym::ProjectRecord record;
  bym::ProjectWindowState window;
  window.FileName = file;
  std::string caption;
  if (!bym::LoadFile(record, window, caption)) {
    std::fprintf(stderr, "bym-dump: cannot open %s\n", file.c_str());
    return 1;
  }
  if (saveTo) {
    window.FileName = *saveTo;
    const bool saved = bym::SaveFile(record, window);
    plat::SetUiBackend(nullptr);
    return saved ? 0 : 4;
  }

  ui.boxes = 0;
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
