// bym-dump FILE.bym [--columns] [--save OUT] [--record VIEW OUT] [--export VIEW OUT]
// [--report TYPE [--pdf OUT | --sheet OUT]]:
// computes the layout of a project file and prints every result and every segment, one a line, so
// that two layouts can be compared with a text diff.
//   R<i>=<value>                               i = 0 to 100, six decimals
//   S<n>=<Kind>,<Start>,<End>,<RowFlag>,<RowKind>  n = 1 to SegmentCount
// --columns computes with "Display Building Columns" checked. --save OUT computes and prints
// nothing: it writes the project as loaded to OUT, as the project window saves it.
// --record VIEW OUT computes the layout (building columns shown) and prints nothing: it draws view
// VIEW (1 plan, 2 front, 3 end, 4 section) with every View option on, on an offscreen picture of
// 15000 by 10000 twips at 96 dots per inch, and writes the drawing's export record to OUT.
// --export VIEW OUT draws the view as --record does and replays its export record into OUT as the
// Export command does: a DXF drawing when OUT ends in ".dxf", a PDF document (not shown in a
// reader) when it ends in ".pdf".
// --report TYPE (STATS, COORD or BOM) computes the layout (building columns shown) of the file as
// the one open project, in its own unit system, builds that report's grid as the report window
// does and prints its cells instead: one grid row a line, header row first, cells separated by TAB.
// With --pdf OUT it writes that grid through grid printing's PDF target instead (upright pages,
// every row, the report's caption as title); with --sheet OUT it writes the spreadsheet file that
// the export opens in Calc.
// The file is read as the project window loads it, after a word on the copies that saves of it
// which did not finish left; its messages and trapped errors are written to standard error, one
// line for each line of the message, and answered with Ignore (or OK). Exit status: 0, 1 for a file that cannot be
// loaded, 2 for wrong arguments, 3 after trapped errors in the computation or the drawing, 4 when
// OUT was not saved, recorded or exported (with the reason on standard error), 5 for an error that no
// handler trapped (a fault of the program).
#include <QApplication>
#include <QGuiApplication>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/drawing/drawingstate.h"
#include "core/drawing/exportrecord.h"
#include "core/modulestate.h"
#include "output/exportrecordtodxf.h"
#include "output/exportrecordtopdf.h"
#include "platform/dialogs.h"
#include "platform/runtime/fileerrors.h"
#include "platform/drawing/picturesurface.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/toolusage.h"
#include "project/layoutengine.h"
#include "project/projectfile.h"
#include "records/projectrecord.h"
#include "records/projectwindowstate.h"
#include "platform/controls/flexgrid.h"
#include "reports/exportgrid.h"
#include "reports/printgrid.h"
#include "reports/content/reportbuild.h"
#include "tests/support/fakewindows.h"
#include "views/drawing/projectpicture.h"
#include "views/drawing/projectview.h"

namespace {

// A box's line break (a carriage return, or one with a line feed) as a line feed: a bare carriage
// return on a terminal would write the next line over the one before.
std::string AsLines(const std::string& prompt) {
  std::string lines;
  for (size_t i = 0; i < prompt.size(); ++i) {
    if (prompt[i] != '\r') lines += prompt[i];
    else if (i + 1 == prompt.size() || prompt[i + 1] != '\n') lines += '\n';
  }
  return lines;
}

// Nobody sits at a terminal to answer: every box is reported and answered with Ignore (or its
// most harmless button), so the computation runs to its end as it does after Ignore.
class ReportingUi : public plat::UiBackend {
public:
  int boxes = 0;
  int trapped = 0;  // boxes that offer Ignore: errors trapped by a standard handler
  int messageBox(const plat::MessageBoxCall& call) override {
    ++boxes;
    if ((call.style & 0xF) == plat::vbAbortRetryIgnore) ++trapped;
    std::fprintf(stderr, "%s: %s\n", call.title.c_str(), AsLines(call.prompt).c_str());
    const std::vector<int> buttons = plat::MessageBoxButtons(call.style);
    for (int harmless : {plat::vbIgnore, plat::vbCancel, plat::vbNo, plat::vbOK})
      for (int b : buttons)
        if (b == harmless) return b;
    return buttons.empty() ? plat::vbOK : buttons.back();
  }
  std::optional<std::string> inputBox(const plat::InputBoxCall&) override { return std::nullopt; }
  int showModal(const plat::ModalCall&) override { return 0; }
};

// Draws `view` of the project in slot 1 with its export record going to `out` (a record of its
// own when `out` is empty); false when the record could not be written. With `keepOpen` the
// recording stays open for a replay.
bool RecordView(int view, const std::string& out, bym::ProjectWindowState& window, bool keepOpen = false) {
  try {
    bym::DrawRecordFile = out.empty() ? bym::ExportRecordFile::OpenOwn() : bym::ExportRecordFile::Open(out);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bym-dump: %s: %s\n", out.empty() ? "the export record" : out.c_str(), error.what());
    return false;
  }
  plat::PictureSurface picture(15000, 10000, 96);
  bym::ProjectPicture drawing(picture, window);
  bym::ProjectView target{bym::ProjectRecords[1], window, drawing, bym::ViewOptions::All(true)};
  bool printit = false;
  bym::DrawProjectView(target, view, printit);
  if (keepOpen) return true;
  try {
    bym::DrawRecordFile->Close();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bym-dump: %s: %s\n", out.c_str(), error.what());
    bym::DrawRecordFile.reset();
    return false;
  }
  bym::DrawRecordFile.reset();
  return true;
}

bool EndsWith(std::string text, const std::string& ending) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// Draws `view` as RecordView does and replays the recording into `out`; false with the reason on
// standard error when it failed.
bool ExportView(int view, const std::string& out, bym::ProjectWindowState& window) {
  // A record of this export's own: exports running at the same time do not share one.
  if (!RecordView(view, "", window, true)) return false;
  const std::string record = bym::DrawRecordFile->Path();
  try {
    if (EndsWith(out, ".pdf")) {
      bym::ExportRecordToPdf(record, out, false, bym::PdfDocumentNamesOf(bym::ProjectRecords[1]));
    } else {
      bym::ExportRecordToDxf(record, out);
    }
  } catch (const plat::RuntimeError& error) {
    std::fprintf(stderr, "bym-dump: cannot export to %s: %s (error %d)\n", out.c_str(), error.description().c_str(),
                 error.number());
    return false;
  }
  return true;
}

bym::ActiveProjectInfo ActiveOf(bym::ProjectWindowApi& active) {
  return bym::ActiveProjectOf(active.State());
}

// Builds the report `formType` of the project in slot 1 as the report window does, after what the
// main window's report commands do before they show it, and prints its cells.
void PrintReport(const std::string& formType, bym::ProjectWindowApi& active) {
  int32_t maxRows = 0;
  if (formType != "STATS") {
    active.PostAreaInfo();
    maxRows = active.State().MaxRows;
  }
  plat::FlexGridData grid;
  bym::BuildReport(grid, bym::CurrentReportSources(formType, maxRows, ActiveOf(active)));
  std::fputs(bym::GridText(grid).c_str(), stdout);
}

// Builds the report into the report window's grid and writes it as a PDF (`pdf`) or as the
// spreadsheet file of the export. False, with the reason, when the file was not written.
bool WriteReport(const std::string& formType, bym::ProjectWindowApi& active, const std::string& out, bool pdf) {
  int32_t maxRows = 0;
  if (formType != "STATS") {
    active.PostAreaInfo();
    maxRows = active.State().MaxRows;
  }
  plat::FlexGrid grid;
  const std::optional<std::string> caption = bym::BuildReport(grid, bym::CurrentReportSources(formType, maxRows, ActiveOf(active)));
  try {
    // As the report window prints: upright, 10 point titles, 8 point text, its caption (the
    // statistics keep the caption the window opens with).
    if (pdf) bym::PrintGridToPdfFile(grid, out, 1, 10, 8, caption.value_or(bym::kStatisticsCaption), "");
    else bym::WriteGridSpreadsheet(grid, "", out);
  } catch (const plat::RuntimeError& error) {
    std::fprintf(stderr, "bym-dump: %s not written: %s\n", out.c_str(), error.description().c_str());
    return false;
  }
  return true;
}

void PrintNumber(const char* prefix, int index, double value) {
  std::printf("%s%d=%.6f\n", prefix, index, value + 0.0);  // + 0.0 writes -0 as 0
}

}  // namespace

constexpr const char* kUsage =
    "usage: bym-dump FILE.bym [--columns] [--save OUT | --record VIEW OUT | --export VIEW OUT.dxf|OUT.pdf | "
    "--report STATS|COORD|BOM [--pdf OUT | --sheet OUT]]";

int Dump(int argc, char** argv) {
  if (const std::optional<int> status =
          plat::UsageAsked(argc, argv, kUsage,
                           {{"--columns"}, {"--save", 1}, {"--record", 2}, {"--export", 2}, {"--report", 1}, {"--pdf", 1}, {"--sheet", 1}}))
    return *status;
  std::string file;
  std::optional<std::string> saveTo;
  std::optional<std::string> recordTo;
  bool exporting = false;
  int recordView = 0;
  std::optional<std::string> report;
  std::optional<std::string> reportPdf, reportSheet;
  bool columns = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--columns") {
      columns = true;
    } else if (arg == "--save" && i + 1 < argc && !saveTo) {
      saveTo = argv[++i];
    } else if ((arg == "--record" || arg == "--export") && i + 2 < argc && !recordTo) {
      exporting = arg == "--export";
      const std::string view = argv[++i];
      recordView = view.size() == 1 && view[0] >= '1' && view[0] <= '4' ? view[0] - '0' : 0;
      recordTo = argv[++i];
    } else if (arg == "--report" && i + 1 < argc && !report) {
      report = argv[++i];
    } else if (arg == "--pdf" && i + 1 < argc && !reportPdf && !reportSheet) {
      reportPdf = argv[++i];
    } else if (arg == "--sheet" && i + 1 < argc && !reportPdf && !reportSheet) {
      reportSheet = argv[++i];
    } else if (file.empty() && !arg.starts_with("--")) {
      file = arg;
    } else {
      file.clear();
      break;
    }
  }
  if (file.empty() || (saveTo && saveTo->empty()) || (recordTo && (recordTo->empty() || recordView == 0)) ||
      (report && *report != "STATS" && *report != "COORD" && *report != "BOM") ||
      (saveTo ? 1 : 0) + (recordTo ? 1 : 0) + (report ? 1 : 0) > 1 ||
      (exporting && !EndsWith(*recordTo, ".dxf") && !EndsWith(*recordTo, ".pdf")) ||
      ((reportPdf || reportSheet) && !report) || (reportPdf && reportPdf->empty()) ||
      (reportSheet && reportSheet->empty())) {
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
  }

  ReportingUi ui;
  plat::SetUiBackend(&ui);
  bym::ProjectRecord record;
  bym::ProjectWindowState window;
  window.FileName = file;
  std::string caption;
  bym::TellLeftBackups(file);
  if (!bym::LoadFile(record, window, caption)) {
    std::fprintf(stderr, "bym-dump: cannot open %s\n", file.c_str());
    return 1;
  }
  // What the load said (stray bytes ignored) is no error of the computation.
  ui.boxes = 0;
  if (saveTo) {
    window.FileName = *saveTo;
    const bool saved = bym::SaveFile(record, window);
    plat::SetUiBackend(nullptr);
    return saved ? 0 : 4;
  }

  ui.boxes = 0;
  if (recordTo || report) {
    // The drawing measures its texts in real fonts; no screen is needed for that.
    std::optional<QGuiApplication> app;
    std::optional<QApplication> widgets;  // the report window's grid is a widget
    if (recordTo || reportPdf || reportSheet) {
      if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
      if (recordTo) app.emplace(argc, argv);
      else widgets.emplace(argc, argv);
    }
    bym::ProjectRecords.assign(2, bym::ProjectRecord{});
    bym::ProjectRecords[1] = record;
    window.MDINumber = 1;
    // The project's window, as far as the reports ask it (its segments posted for them); the
    // views are drawn with every View option checked.
    bym::test::PostingProjectWindow active(window);
    bym::ActiveMetric = record.Metric != 0;
    bym::Recalculate(bym::ProjectRecords[1], window, true);
    bool written = true;
    if (recordTo && exporting) written = ExportView(recordView, *recordTo, window);
    else if (recordTo) written = RecordView(recordView, *recordTo, window);
    else if (reportPdf) written = WriteReport(*report, active, *reportPdf, true);
    else if (reportSheet) written = WriteReport(*report, active, *reportSheet, false);
    else PrintReport(*report, active);
    plat::SetUiBackend(nullptr);
    if (!written) return 4;
    // The export's own notices (where the file went) are no errors.
    return (exporting ? ui.trapped : ui.boxes) > 0 ? 3 : 0;
  }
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

int main(int argc, char** argv) {
  plat::IgnoreFileSizeSignal();
  try {
    return Dump(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bym-dump: untrapped error: %s\n", error.what());
    return 5;
  }
}
