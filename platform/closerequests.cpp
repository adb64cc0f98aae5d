#include "platform/closerequests.h"

#include <QApplication>
#include <QObject>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <memory>

namespace plat {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};

// The write end of the pipe the signal handler writes into; the handler may do nothing but that
// (a write is safe in a signal handler, the toolkit is not), and the program reads the pipe in
// its event loop.
int signalPipe[2] = {-1, -1};

void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a request: a byte lost here changes nothing.
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
  errno = saved;
}

// Reads away every request the pipe holds.
void DrainSignalPipe() {
  char bytes[64];
  while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
  }
}

class Watcher : public QObject {
public:
  Watcher(std::function<bool()> close, std::function<bool()> busy)
      : close_(std::move(close)), busy_(std::move(busy)) {
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
      DrainSignalPipe();
      pending_ = true;
      TryNow();
    });
    // Asked again shortly while the moment has not come, as a redraw for a new size is.
    later_.setSingleShot(true);
    later_.setInterval(100);
    QObject::connect(&later_, &QTimer::timeout, this, [this] { TryNow(); });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      QObject::connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
        Logout(session);
      });
    }
  }

  bool Pending() const { return pending_ || asking_; }
  bool Asking() const { return asking_; }

private:
  // True when the user could choose File > Exit now.
  bool Moment() const {
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget() && !(busy_ && busy_());
  }

  void TryNow() {
    if (!pending_ || asking_) return;
    if (!Moment()) {
      later_.start();
      return;
    }
    pending_ = false;
    asking_ = true;
    close_();
    asking_ = false;
    // A request that came while the questions were up was this one again: it is answered.
    pending_ = false;
  }

  // The session asks whether it may end. The questions are asked only while the session lets the
  // program talk to the user; a Cancel there, or a moment in which the program cannot be closed
  // (a window of its own is up), keeps the session and the program going.
  void Logout(QSessionManager& session) {
    if (!session.allowsInteraction()) return;
    bool ends = false;
    if (Moment() && !asking_) {
      asking_ = true;
      ends = close_();
      asking_ = false;
      pending_ = false;
    }
    session.release();
    if (!ends) session.cancel();
  }

  std::function<bool()> close_;
  std::function<bool()> busy_;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer later_;
  bool pending_ = false;
  bool asking_ = false;
};

std::unique_ptr<Watcher> watcher;

// What each signal did before: a program started under nohup ignores SIGHUP, and keeps doing so.
struct sigaction before[std::size(kSignals)];
bool handling[std::size(kSignals)] = {};

void HandleSignals() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t k = 0; k < std::size(kSignals); ++k) {
    if (::sigaction(kSignals[k], nullptr, &before[k]) != 0 || before[k].sa_handler == SIG_IGN) continue;
    handling[k] = ::sigaction(kSignals[k], &action, nullptr) == 0;
  }
}

void RestoreSignals() {
  for (size_t k = 0; k < std::size(kSignals); ++k) {
    if (handling[k]) ::sigaction(kSignals[k], &before[k], nullptr);
    handling[k] = false;
  }
}

}  // namespace

void WatchCloseRequests(std::function<bool()> close, std::function<bool()> busy) {
  StopWatchingCloseRequests();
  if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  watcher = std::make_unique<Watcher>(std::move(close), std::move(busy));
  HandleSignals();
}

void StopWatchingCloseRequests() {
  if (!watcher) return;
  RestoreSignals();
  // A request not read yet was for the watching that stopped (its window closed): the next
  // watching starts without it.
  DrainSignalPipe();
  // Stopped from within the closing it carries out (a window that goes with the program): it
  // goes once that has returned.
  Watcher* stopped = watcher.release();
  if (stopped->Asking()) stopped->deleteLater();
  else delete stopped;
}

bool CloseRequestPending() { return watcher && watcher->Pending(); }

}  // namespace plat
