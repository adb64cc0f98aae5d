#pragma once
// The progress box: a small box without a Close command that a long grid operation (printing a
// grid, exporting it to a spreadsheet) shows while it runs. One line says what is being done,
// the other the current step. Callers that asked for the box follow one protocol:
//
//   bool progress = true;                                   // the caller's own flag
//   ShowProgressBox(progress, "Printing To PDF File");      // clears the flag under a modal window
//   SetProgressStep(progress, "Writing PDF PAGE 1");        // repaints the box
//   UnloadProgressBox(progress);                            // also after an error
//
// A modeless box cannot be shown while a modal window is up (the report window is modal): the
// showing then raises error 401, which ShowProgressBox answers by clearing the caller's flag,
// so the operation goes on without the box.
#include <QDialog>

#include <string>

class QLabel;

namespace bym {

inline constexpr int errModelessUnderModal = 401;

class frmMessages_Common : public QDialog {
  Q_OBJECT
public:
  // The load: the Close command removed, the main window's icon, the program's name as caption.
  explicit frmMessages_Common(QWidget* parent = nullptr);

  // Shows the box modeless, centred on its owner; raises error 401 while a modal window is up.
  void ShowModeless();

  QLabel* lblMessage = nullptr;
  QLabel* lblProgress = nullptr;

public slots:
  // Escape does not close the box.
  void reject() override {}

protected:
  // Neither the title bar nor the window system closes the box; only its caller unloads it.
  void closeEvent(QCloseEvent* event) override;
};

// The one box, loaded on first use; nullptr while it is not loaded.
frmMessages_Common* LoadedProgressBox();

// The protocol above. Each does nothing while `progress` is clear.
void ShowProgressBox(bool& progress, const std::string& message);
void SetProgressStep(bool progress, const std::string& step);
void UnloadProgressBox(bool progress);

}  // namespace bym
