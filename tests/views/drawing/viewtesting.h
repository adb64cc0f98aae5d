#pragma once
// What the view tests share: a project in slot 1 made from the built-in defaults, its window
// state with the layout computed by the engine, a main window whose View options a test sets,
// a recording picture of a fixed size, and the export record of one drawing read back.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/drawing/exportrecord.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/runtime/boxes.h"
#include "records/projectrecord.h"
#include "records/projectwindowstate.h"
#include "tests/support/fakewindows.h"
#include "views/drawing/projectpicture.h"

namespace bym::test {

// A main window whose View options are all on but 3D mode and the company logo.
class OptionsMainWindow : public FakeMainWindow {
public:
  OptionsMainWindow() {
    options[ViewOption::ThreeDMode] = false;
    options[ViewOption::CompanyLogo] = false;
  }
};

// Every box answered with Ignore or its most harmless button, and counted.
class IgnoringBoxes : public plat::BoxBackend {
public:
  int boxes = 0;
  int messageBox(const plat::MessageBoxCall& call) override {
    ++boxes;
    return plat::HarmlessAnswer(call.style);
  }
  std::optional<std::string> inputBox(const plat::InputBoxCall&) override { return std::nullopt; }
  int runDialog(const plat::DialogForm&, const plat::DialogHandler&) override { return 0; }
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
  // Draws view 1 to 4 on the recording picture as the screen does, without an export record, and
  // returns what was painted.
  std::vector<plat::RecordedOp> Paint(int view);
  // What the picture was painted with by the last drawing.
  const std::vector<plat::RecordedOp>& Painted() const { return picture_->Ops(); }
  // Turns one View option on or off.
  void Option(ViewOption option, bool on) { main_.options[option] = on; }
  bool OptionOn(ViewOption option) const { return main_.options.at(option); }

  OptionsMainWindow main_;
  ProjectWindowState window_;
  FakeProjectWindow active_{window_};
  std::unique_ptr<plat::RecordingSurface> picture_;
  std::unique_ptr<ProjectPicture> frame_;
};

// An area of 20 by 10 m without end cross aisles and with five intermediate ones of 3 m: the
// engine counts one bay in each of its six runs, 3.8 m long each, which reach 38 m along the
// width, past the area and past the picture's right edge.
void RackingPastTheArea(ProjectRecord& record);

// The kinds of the lines, in order: "SF", "WH", "R", ...
std::vector<std::string> Kinds(const std::vector<ExportRecordLine>& lines);
// How many lines of a kind; of "R" lines, how many have a given fill colour.
int CountKind(const std::vector<ExportRecordLine>& lines, const std::string& kind);
int CountBoxes(const std::vector<ExportRecordLine>& lines, int32_t fill);
// How many rectangles were painted, and of them how many filled with a colour (their fill
// colour also when painted transparent).
int CountRectangles(const std::vector<plat::RecordedOp>& ops);
int CountRectangles(const std::vector<plat::RecordedOp>& ops, uint32_t fill);

}  // namespace bym::test
