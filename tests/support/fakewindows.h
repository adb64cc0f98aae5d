#pragma once
// Stand-ins for the main window and a project window, for tests of code that reaches them
// through MainWindowApi and ProjectWindowApi. Each answers from public members a test sets and
// records what it was told; a test that needs more overrides the one call it watches.
#include <QImage>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/mainwindowapi.h"
#include "core/modulestate.h"
#include "core/projectwindowapi.h"

namespace bym::test {

// Every option of the View menu, each on or off.
inline std::map<ViewOption, bool> AllViewOptions(bool on) {
  std::map<ViewOption, bool> options;
  for (ViewOption option : kAllViewOptions) options[option] = on;
  return options;
}

class FakeProjectWindow : public ProjectWindowApi {
public:
  FakeProjectWindow() : state_(&own_) {}
  // A window over a state the test keeps elsewhere (a real window's, or a fixture's).
  explicit FakeProjectWindow(ProjectWindowState& state) : state_(&state) {}
  FakeProjectWindow(const FakeProjectWindow&) = delete;
  FakeProjectWindow& operator=(const FakeProjectWindow&) = delete;

  ProjectWindowState& State() override { return *state_; }
  QWidget* Window() override { return window; }
  std::string Caption() const override { return caption; }
  void SetCaption(const std::string& text) override { caption = text; }
  bool CloseWindow() override { return closes; }
  bool LoadFile() override { return loads; }
  bool SaveFile() override { return saves; }
  void PostAreaInfo() override {}
  void RedrawProjectView(int32_t viewType, bool printit) override {
    redraws.push_back(viewType);
    if (printit) ++printedRedraws;
  }
  void MouseWheel(int32_t&, int32_t&, int32_t&, int32_t&) override {}
  QImage PictureImage() const override { return {}; }

  QWidget* window = nullptr;
  std::string caption;
  // What CloseWindow, LoadFile and SaveFile answer.
  bool closes = true;
  bool loads = true;
  bool saves = true;
  // The view of every redraw asked for, and how many of them were for printing.
  std::vector<int32_t> redraws;
  int printedRedraws = 0;

private:
  ProjectWindowState own_;
  ProjectWindowState* state_;
};

// A project window whose PostAreaInfo posts its segments to the program, as the real one does.
class PostingProjectWindow : public FakeProjectWindow {
public:
  using FakeProjectWindow::FakeProjectWindow;
  void PostAreaInfo() override {
    AreaSegments = State().SegmentTable;
    State().MaxRows = State().SegmentCount;
  }
};

class FakeMainWindow : public MainWindowApi {
public:
  QWidget* Window() override { return window; }
  void SetFileName(const std::string& name) override { fileName = name; }
  std::string FileName() const override { return fileName; }
  bool ViewOptionChecked(ViewOption option) const override { return options.at(option); }
  void SetStatusPanel(int panel, const std::string& text) override {
    panels.at(static_cast<size_t>(panel - 1)) = text;
  }
  void SetWhatIsIt(const std::string& text) override { whatIsIt = text; }
  void SetCoordinates(const std::string& text) override { coordinates = text; }
  // File Save: counted; when `saveSucceeds`, the active project no longer needs saving.
  void mnuFileSave_Click() override {
    ++saves;
    if (saveSucceeds && active) active->State().SaveChangesRequired = false;
  }
  ProjectWindowApi* ActiveForm() override { return active; }
  void ShowProjectParameters(int32_t mdiNumber) override { editorShownFor.push_back(mdiNumber); }
  plat::CommonDialog* CommonDialog1() override { return dialog; }

  QWidget* window = nullptr;
  ProjectWindowApi* active = nullptr;
  plat::CommonDialog* dialog = nullptr;
  std::string fileName;
  // The View options: all on unless a test changes them.
  std::map<ViewOption, bool> options = AllViewOptions(true);
  // Only the given options on.
  void CheckOnly(const std::set<ViewOption>& on) {
    options = AllViewOptions(false);
    for (ViewOption option : on) options[option] = true;
  }
  // Status bar panels 1 to 6 and the toolbar's read-outs, as last set.
  std::array<std::string, 6> panels;
  std::string whatIsIt;
  std::string coordinates;
  int saves = 0;
  bool saveSucceeds = false;
  // The slots the parameters editor was shown for.
  std::vector<int32_t> editorShownFor;
};

}  // namespace bym::test
