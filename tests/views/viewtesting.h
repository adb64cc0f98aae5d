#pragma once
// What the view tests share: a project in slot 1 made from the built-in defaults, its window
// state with the layout computed by the engine, a main window whose View options a test sets,
// a recording picture of a fixed size, and the export record of one drawing read back.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/exportrecord.h"
#include "core/mainwindowapi.h"
#include "core/projectwindowapi.h"
#include "platform/drawing/recordingsurface.h"
#include "project/record/projectrecord.h"
#include "project/record/projectwindowstate.h"
#include "views/projectpicture.h"

namespace bym::test {

// The active project window, as far as the title block asks it (its file name).
class ActiveProjectWindow : public ProjectWindowApi {
public:
  explicit ActiveProjectWindow(ProjectWindowState& state) : state_(state) {}
  ProjectWindowState& State() override { return state_; }
  QWidget* Window() override { return nullptr; }
  std::string Caption() const override { return {}; }
  void SetCaption(const std::string&) override {}
  bool CloseWindow() override { return false; }
  bool LoadFile() override { return false; }
  bool SaveFile() override { return false; }
  void PostAreaInfo() override {}
  void RedrawProjectView(int32_t, bool) override {}
  void MouseWheel(int32_t&, int32_t&, int32_t&, int32_t&) override {}
  QImage PictureImage() const override;

private:
  ProjectWindowState& state_;
};

// A main window that answers the View options from a table (all on unless a test turns one
// off, 3D mode and the logo off).
class OptionsMainWindow : public MainWindowApi {
public:
  OptionsMainWindow();
  std::map<ViewOption, bool> options;
  ProjectWindowApi* active = nullptr;

  QWidget* Window() override { return nullptr; }
  void SetFileName(const std::string&) override {}
  std::string FileName() const override { return {}; }
  bool ViewOptionChecked(ViewOption option) const override { return options.at(option); }
  void SetStatusPanel(int, const std::string&) override {}
  void SetWhatIsIt(const std::string&) override {}
  void SetCoordinates(const std::string&) override {}
  void mnuFileSave_Click() override {}
  ProjectWindowApi* ActiveForm() override { return active; }
};

// The picture every view test draws on: 15000 by 10000 twips at 96 dots per inch.
inline constexpr float kPictureWidth = 15000;
inline constexpr float kPictureHeight = 10000;

class ViewTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  ProjectRecord& Record();
  // Runs the layout engine on the project (building columns as the option is set).
  void Compute();
  // Draws view 1 to 4 on the recording picture with the export record open and returns its lines.
  std::vector<ExportRecordLine> Draw(int view);
  // The same for a print: `printit` comes back cleared when the print output set-up was cancelled.
  std::vector<ExportRecordLine> Draw(int view, bool& printit);
  // Turns one View option on or off.
  void Option(ViewOption option, bool on) { main_.options[option] = on; }
  bool OptionOn(ViewOption option) const { return main_.options.at(option); }

  OptionsMainWindow main_;
  ProjectWindowState window_;
  ActiveProjectWindow active_{window_};
  std::unique_ptr<plat::RecordingSurface> picture_;
  std::unique_ptr<ProjectPicture> frame_;
};

// The kinds of the lines, in order: "SF", "WH", "R", ...
std::vector<std::string> Kinds(const std::vector<ExportRecordLine>& lines);
// How many lines of a kind; of "R" lines, how many have a given fill colour.
int CountKind(const std::vector<ExportRecordLine>& lines, const std::string& kind);
int CountBoxes(const std::vector<ExportRecordLine>& lines, int32_t fill);

}  // namespace bym::test
