#include "core/ui/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

#include "core/ui/frmsplash.h"
#include "core/modulestate.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/process.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/settings.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/events.h"
#include "platform/runtime/mail.h"

namespace bym {
namespace {

MainWindowFactory mainWindowFactory;
int startupTempFd = -1;

// The splash is up for the program's first second: counted from the process's start, not from
// the splash's first picture, so that the loading of the program and the toolkit's own start-up
// are not added to it.
void WaitUntilOneSecondAfterStart(std::chrono::steady_clock::time_point programStart) {
  const auto end = programStart + std::chrono::seconds(1);
  for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
    plat::DoEvents();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    QThread::msleep(static_cast<unsigned long>(std::clamp<long long>(left, 1, 10)));
  }
}

constexpr int16_t kTempFileNumber = 250;

// Opens (creating when missing, never emptying) the start-up file without following a link,
// and keeps it open for the rest of the run.
void OpenStartupTempFile() {
  const std::string path = StartupTempFilePath();
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int error = errno;
    const int number = error == ENOENT ? plat::errPathNotFound : plat::errPathFileAccess;
    plat::Raise(number, plat::ErrorDescription(number) + ": the start-up file " + path + " could not be opened (" +
                            std::strerror(error) + ")");
  }
  startupTempFd = fd;
}

void ShowRunTimeError(const plat::RuntimeError& e) {
  plat::MsgBox("Run-time error '" + plat::NumberText(e.number()) + "':\r\r" + e.description(), plat::vbCritical);
}

}  // namespace

void SetMainWindowFactory(MainWindowFactory factory) { mainWindowFactory = std::move(factory); }

bool IsRunningInIde() { return BAYMORA_DEVELOPER_MODE != 0; }

std::string StartupTempFilePath() { return plat::JoinPath(plat::UserTempFolder(), plat::ProgramName() + ".TMP"); }

bool StartupTempFileOpen() { return startupTempFd >= 0; }

void CloseStartupTempFile() {
  if (startupTempFd >= 0) close(startupTempFd);
  startupTempFd = -1;
}

bool ScreenTooSmall(int widthPixels, int heightPixels) {
  // 780 by 580, a little below the 800 by 600 the message names.
  return static_cast<float>(widthPixels) < 780.0f || static_cast<float>(heightPixels) < 580.0f;
}

bool Main(const std::string& commandLineText) {
  const auto programStart = std::chrono::steady_clock::now() - plat::TimeSinceProcessStart();
  std::string commandLine = commandLineText;

  // A temporary folder that cannot be used stops the start, before any window, as the start-up
  // file's own failure would; a second copy is told first.
  bool secondCopy = false;
  try {
    secondCopy = plat::PrevInstance();
    if (!secondCopy) plat::UserTempFolder();
  } catch (const plat::RuntimeError& e) {
    ShowRunTimeError(e);
    return false;
  }
  if (secondCopy) {
    plat::MsgBox("Second Copy", plat::vbOKOnly, plat::kAppTitle);
    return false;
  }

  const plat::ScreenSize screen = plat::ScreenPixels();
  if (ScreenTooSmall(screen.width, screen.height)) {
    const int answer = plat::MsgBox(
        "The minimum screen resolution for this program is 800 by 600.\r"
        "If you continue you may encounter unpredictable results.\r"
        "There is no technical support from ZOR when running in this resolution",
        plat::vbOKCancel | plat::vbDefaultButton2, "UNSUPPORTED SCREEN RESOLUTION");
    if (answer == plat::vbCancel) return false;
  }

  // Copies of files handed to the mail program by an earlier run, old enough to be done with.
  plat::RemoveMailCopies(plat::kMailCopyLifetime);

  // Settings that cannot be stored would make every start look like the first, without a word.
  if (const std::string problem = plat::SettingsStoreProblem(); !problem.empty()) {
    plat::MsgBox("The settings cannot be stored in the file\r" + plat::SettingsFilePath() + "\r(" + problem +
                     ").\r\rWhat is changed in this run (window places, folders, view options, recent files) is "
                     "not kept.",
                 plat::vbOKOnly | plat::vbExclamation, plat::kAppTitle);
  }

  // The named indices are constants of the record's module; nothing to set here.
  ProjectRecords.assign(1, ProjectRecord{});

  DeveloperMode = IsRunningInIde();
  if (DeveloperMode) {
    DataRootOverride = BAYMORA_DEV_DATA_ROOT;
    commandLine.clear();
  }

  auto splash = std::make_unique<frmSplash>();
  splash->show();
  // A new window paints only once the window system has put it on screen; give it that moment
  // so the splash is really painted before the main window is built.
  QElapsedTimer exposing;
  exposing.start();
  while (!(splash->windowHandle() && splash->windowHandle()->isExposed()) && exposing.elapsed() < 2000) {
    plat::DoEvents();
    QThread::msleep(5);
  }
  splash->repaint();

  TempFileNumber = kTempFileNumber;
  try {
    OpenStartupTempFile();
  } catch (const plat::RuntimeError& e) {
    splash.reset();
    ShowRunTimeError(e);
    return false;
  }

  if (!mainWindowFactory) return false;
  // The main window is built hidden while the splash is up, and shown at the end of the
  // program's first second.
  MainWindow = mainWindowFactory();
  MainWindow->SetFileName(commandLine);
  // Its window is made now, so that showing it only puts it on the screen.
  MainWindow->Window()->ensurePolished();
  MainWindow->Window()->winId();
  WaitUntilOneSecondAfterStart(programStart);

  splash.reset();
  MainWindow->Window()->show();
  return true;
}

}  // namespace bym
