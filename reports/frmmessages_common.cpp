/*
 * Builds the single modeless progress box and the free functions that show, update and unload it.
 * A QPointer keeps the one instance; it reads null once the box is deleted, so the next
 * ShowProgressBox creates a fresh box owned by the main window. Showing under a modal window
 * raises error 401, which ShowProgressBox catches alone: it deletes the box and clears the
 * caller's flag, so the later calls do nothing. Each text change is followed by DoEvents so the
 * box can repaint while the caller keeps working.
 */
#include "reports/frmmessages_common.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>

#include <cmath>

#include "core/errorhandler.h"
#include "core/mainwindowapi.h"
#include "core/modulestate.h"
#include "core/toolsbinding.h"
#include "platform/drawing/screen.h"
#include "platform/runtime/events.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/windowhandle.h"

namespace bym {

namespace {

// Design places and sizes in twips.
constexpr int kBoxWidth = 7530, kBoxHeight = 1980;
constexpr int kLabelLeft = 840, kMessageTop = 600, kProgressTop = 1080, kLabelWidth = 6015, kLabelHeight = 375;
// The labels' pale yellow, &H00C0FFFF&.
constexpr const char* kLabelStyle = "QLabel { background-color: rgb(255, 255, 192); border: 1px solid black; }";

using plat::Pixels;

// QPointer turns null when the dialog is destroyed, so a test of box also covers a box deleted
// elsewhere.
QPointer<frmMessages_Common> box;

QLabel* MakeLabel(QWidget* parent, const char* name, int top) {
  // Parented to the dialog, so Qt deletes the label together with the box.
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setStyleSheet(kLabelStyle);
  label->setGeometry(Pixels(kLabelLeft), Pixels(top), Pixels(kLabelWidth), Pixels(kLabelHeight));
  return label;
}

// Without a main window the box has no owner and is a top-level window.
QWidget* Owner() { return MainWindow ? MainWindow->Window() : nullptr; }

}  // namespace

frmMessages_Common::frmMessages_Common(QWidget* parent) : QDialog(parent) {
  setObjectName("frmMessages_Common");
  // No control box: no Close, minimise or maximise on the title bar.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(Pixels(kBoxWidth), Pixels(kBoxHeight));
  lblMessage = MakeLabel(this, "lblMessage", kMessageTop);
  lblProgress = MakeLabel(this, "lblProgress", kProgressTop);

  // Each part of the load may fail on its own without stopping the others.
  IgnoreErrors([this] { DISABLECLOSEBUTTON(plat::HandleOf(this)); });
  IgnoreErrors([this] {
    if (QWidget* owner = Owner()) setWindowIcon(owner->windowIcon());
  });
  IgnoreErrors([this] { setWindowTitle(QString::fromStdString(plat::ProgramName())); });
}

void frmMessages_Common::ShowModeless() {
  if (QApplication::activeModalWidget())
    plat::Raise(errModelessUnderModal, "Can't show non-modal form when modal form is displayed");
  // Centres the box on its owner, e.g. an owner centre at (800, 500) and a 500 by 130 box put the
  // box's corner at (550, 435).
  if (QWidget* owner = parentWidget()) move(owner->mapToGlobal(owner->rect().center()) - rect().center());
  show();
}

void frmMessages_Common::closeEvent(QCloseEvent* event) { event->ignore(); }

frmMessages_Common* LoadedProgressBox() { return box.data(); }

void ShowProgressBox(bool& progress, const std::string& message) {
  if (!progress) return;
  try {
    if (!box) {
      box = new frmMessages_Common(Owner());
      // A close never frees the box; deleting stays with UnloadProgressBox and the error path
      // below.
      box->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    box->ShowModeless();
  } catch (const plat::RuntimeError& error) {
    // Any other error goes on to the caller with the box still loaded.
    if (error.number() != errModelessUnderModal) throw;
    // The QPointer becomes null, so SetProgressStep and UnloadProgressBox find no box.
    delete box.data();
    progress = false;
    return;
  }
  // Reached only when the box is showing.
  box->lblMessage->setText(QString::fromStdString(message));
  plat::DoEvents();
}

void SetProgressStep(bool progress, const std::string& step) {
  // Also a no-op after a failed show has deleted the box.
  if (!progress || !box) return;
  box->lblProgress->setText(QString::fromStdString(step));
  plat::DoEvents();
}

void UnloadProgressBox(bool progress) {
  if (!progress || !box) return;
  // The next operation loads the box afresh.
  box->hide();
  // Deleting rather than closing, since closeEvent refuses every close.
  delete box.data();
}

}  // namespace bym
