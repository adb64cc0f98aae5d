#pragma once
// What the rest of the program uses of the main window. The main window implements it; the
// project window, the views and the status bar read-out reach it through `MainWindow`.
#include <cstdint>
#include <string>

#include "core/viewoptions.h"

class QMenu;
class QWidget;

namespace plat {
class CommonDialog;
}

namespace bym {

class ProjectWindowApi;

class MainWindowApi {
public:
  virtual ~MainWindowApi() = default;

  virtual QWidget* Window() = 0;
  // The project file named on the command line, opened at the first activation.
  virtual void SetFileName(const std::string& fileName) = 0;
  virtual std::string FileName() const = 0;

  virtual bool ViewOptionChecked(ViewOption option) const = 0;
  // Every View option's check mark, as a drawing is handed them at its start.
  ViewOptions CheckedViewOptions() const {
    ViewOptions options;
    for (ViewOption option : kAllViewOptions) options.Set(option, ViewOptionChecked(option));
    return options;
  }
  // Status bar panels 1 to 6.
  virtual void SetStatusPanel(int panel, const std::string& text) = 0;
  // The read-out boxes on the toolbar.
  virtual void SetWhatIsIt(const std::string& text) = 0;
  virtual void SetCoordinates(const std::string& text) = 0;
  // File Save on the active project window.
  virtual void mnuFileSave_Click() = 0;

  // The active project window (the main window's active child), or none.
  virtual ProjectWindowApi* ActiveForm() { return nullptr; }
  // Shows the parameters editor modally on the project in slot `mdiNumber`.
  virtual void ShowProjectParameters(int32_t /*mdiNumber*/) {}
  // The project in slot `mdiNumber` has closed: the parameters editor on show over it closes too.
  virtual void ProjectClosed(int32_t /*mdiNumber*/) {}
  // The hidden Adjust pop-up menu `mnuAdjust`, whose items `mnuAdjustSub` the project window
  // fills before it pops the menu up; none while the main window has none.
  virtual QMenu* mnuAdjust() { return nullptr; }
  // The main window's common dialog, shared with the parameters editor and grid printing.
  virtual plat::CommonDialog* CommonDialog1() { return nullptr; }
};

}  // namespace bym
