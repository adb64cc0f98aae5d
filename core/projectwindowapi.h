#pragma once
// What other windows use of a project window: its public members and operations. The main
// window reaches the active project window through this interface; the project window
// implements it.
#include <cstdint>
#include <string>

#include "records/projectwindowstate.h"

class QImage;
class QWidget;

namespace bym {

class ProjectWindowApi {
public:
  virtual ~ProjectWindowApi() = default;

  // The public members: SaveChangesRequired, ClearCustomValues, GoHome, RecalculateRequired,
  // MDINumber, MaxRows, CustomMeasurement, ZoomFactor, FileName (and the window's lists).
  virtual ProjectWindowState& State() = 0;
  const ProjectWindowState& State() const { return const_cast<ProjectWindowApi*>(this)->State(); }

  // The window itself, its caption and its closing (which may ask to save and be cancelled).
  virtual QWidget* Window() = 0;
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // Closes the window as File Close does; false when the user kept it open.
  virtual bool CloseWindow() = 0;

  // Reads FileName into the project's slot and the custom lists; false when it was refused.
  virtual bool LoadFile() = 0;
  // Writes the project to FileName; false when it was not written.
  virtual bool SaveFile() = 0;
  virtual void PostAreaInfo() = 0;
  // ViewType 0 keeps the current view, 1 plan, 2 front, 3 end, 4 section.
  virtual void RedrawProjectView(int32_t viewType, bool printit) = 0;
  virtual void MouseWheel(int32_t& MouseKeys, int32_t& Rotation, int32_t& Xpos, int32_t& Ypos) = 0;

  // The drawing as last drawn (Edit Copy).
  virtual QImage PictureImage() const = 0;
};

}  // namespace bym
