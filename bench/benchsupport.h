#pragma once
// What the benchmarks share: an application object for text and widgets, no window shown; the
// default project, changed and computed; runs of a writer each in a fresh process.
#include <QApplication>
#include <QProcess>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/modulestate.h"
#include "platform/runtime/boxes.h"
#include "project/layoutengine.h"
#include "records/builtindefaults.h"

namespace bench {

// Answers every box at once with its harmless answer (OK for a notice) while it lives, so a
// benchmark never waits on a window.
class SilentBoxes : public plat::BoxBackend {
public:
  SilentBoxes() { plat::SetBoxBackend(this); }
  ~SilentBoxes() { plat::SetBoxBackend(nullptr); }
  SilentBoxes(const SilentBoxes&) = delete;
  SilentBoxes& operator=(const SilentBoxes&) = delete;
  int messageBox(const plat::MessageBoxCall& call) override { return plat::HarmlessAnswer(call.style); }
  std::optional<std::string> inputBox(const plat::InputBoxCall&) override { return std::nullopt; }
  int runDialog(const plat::DialogForm&, const plat::DialogHandler&) override { return 0; }
};

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(argc, argv);
  }
}

// The built-in defaults as project 1 (its fonts at 8 pt), changed by `change`, computed; the
// project's window state is returned.
inline bym::ProjectWindowState ComputedProject(const std::function<void(bym::ProjectRecord&)>& change) {
  bym::ProjectRecords.assign(2, bym::ProjectRecord{});
  bym::ProjectRecord& record = bym::ProjectRecords[1];
  bym::ApplyBuiltInDefaultFields(record);
  bym::ApplyBuiltInDefaultParams(record);
  record.DimensionFontSize = 8;
  record.TitleFontSize = 8;
  change(record);
  bym::ProjectWindowState window;
  window.MDINumber = 1;
  window.ResetCustomLists();
  bym::Recalculate(record, window, true);
  return window;
}

// ---- runs in a fresh process ----
// A writer compared with another program is run in a process of its own for every file, as the
// other program is: both start cold (no warm caches, no memory left from an earlier file). The
// benchmark program runs itself with `--one-run NAME FILE`; that run writes FILE once and
// prints the seconds the writing took, measured by itself.

// Seconds of `run`, printed on standard output; `run` writes one file.
inline int ReportOneRun(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.9f\n", seconds);
  return 0;
}

// The seconds a program printed as its last line; nullopt when it could not be run or failed.
inline std::optional<double> SecondsPrintedBy(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  QProcess process;
  process.start(QString::fromStdString(program), list);
  if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return std::nullopt;
  const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
  bool ok = false;
  const double seconds = lines.back().trimmed().toDouble(&ok);
  return ok ? std::optional<double>(seconds) : std::nullopt;
}

// This benchmark program run once for `name`, writing `file`.
inline std::optional<double> FreshProcessSeconds(const std::string& name, const std::string& file) {
  static const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  return SecondsPrintedBy(self, {"--one-run", name, file});
}

// A new folder of its own under /tmp for a benchmark's files: "/tmp/bym-bench-<kind>-XXXXXX"
// (/tmp itself when none can be made).
inline std::string MakeScratchFolder(const std::string& kind) {
  std::string pattern = "/tmp/bym-bench-" + kind + "-XXXXXX";
  const char* made = mkdtemp(pattern.data());
  return made ? std::string(made) : std::string("/tmp");
}

}  // namespace bench
