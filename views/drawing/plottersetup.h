#pragma once
// What the picture set-up uses of the print output set-up window (frmPlotterSetup): its public
// members, filled before it is shown modally and read afterwards. The window itself belongs to
// the output module, which registers how to load it; tests register a scripted one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace bym {

class PlotterSetupApi {
public:
  virtual ~PlotterSetupApi() = default;

  // In: the project's user name, trimmed. After Print: the text of the "Drawn By:" box.
  std::string DrawnBy;
  // In: the project name, trimmed. After Print: the text of the "Project Name" box.
  std::string ProjectName;
  // In: empty. After Print: the text of the "Revision Description" box.
  std::string RevisionDescription;
  // The drawing's width and depth in metres.
  float AreaWidth = 0;
  float AreaDepth = 0;
  // The room for dimension lines in printer units, added to the drawing's width and depth.
  float DimHeight = 0;
  // In: the drawing's left and top position on the page in printer units. After Print: where
  // the user left it.
  float Xoffset = 0;
  float Yoffset = 0;
  // In: the scale the caller fitted. After Print: the chosen scale in twips per metre.
  double PrintScaleFactor = 0;
  // The project's logo placement, 1 or 2.
  int16_t LogoPosition = 1;
  // True after Cancel, false after Print.
  bool Cancelled = true;

  // Shows the window modally; returns when the user pressed Print or Cancel.
  virtual void Show() = 0;
};

// How the print output set-up window is loaded (a new one for each use; the caller unloads it
// by dropping it). Without one, printing behaves as if the user had cancelled the set-up.
using PlotterSetupLoader = std::function<std::unique_ptr<PlotterSetupApi>()>;
void SetPlotterSetupLoader(PlotterSetupLoader loader);
// The window, or nullptr when no loader is registered.
std::unique_ptr<PlotterSetupApi> LoadPlotterSetup();

}  // namespace bym
