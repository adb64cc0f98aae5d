#pragma once
// The window of one open project: a child window of the main window with the drawing picture
// `picWhse`, its hidden twin `picBackup` and two scroll bars. The project itself stays in its
// slot of ProjectRecords; the window holds its link to that slot, its file name, the layout of
// the last computation and the user's custom widths and deleted rows.
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/projectwindowapi.h"
#include "core/ui/wheelhook.h"
#include "platform/controls/picturebox.h"
#include "records/projectwindowstate.h"
#include "views/layoutediting.h"
#include "views/drawing/projectpicture.h"

class QScrollBar;
class QTimer;

namespace bym {

class frmProject : public QWidget, public ProjectWindowApi, public MouseWheelReceiver {
  Q_OBJECT
public:
  // The window's load: the slot and the file (empty for a new project) are known before it.
  frmProject(int32_t mdiNumber, const std::string& fileName, QWidget* parent = nullptr);
  ~frmProject() override;

  // ProjectWindowApi
  ProjectWindowState& State() override { return state_; }
  QWidget* Window() override { return this; }
  std::string Caption() const override;
  void SetCaption(const std::string& caption) override;
  bool CloseWindow() override;
  bool LoadFile() override;
  bool SaveFile() override;
  // Saves the project to `fileName`, which becomes its file name once it is written
  // (bym::SaveFileAs).
  bool SaveFileAs(const std::string& fileName);
  void PostAreaInfo() override;
  void RedrawProjectView(int32_t viewType, bool printit) override;
  void MouseWheel(int32_t& MouseKeys, int32_t& Rotation, int32_t& Xpos, int32_t& Ypos) override;
  QImage PictureImage() const override;

  // The main window's status bar for this project.
  void PostStatusBar();

  // Window events, run by the main window as its active child changes.
  void Form_Activate();
  void Form_Deactivate();
  void Form_Resize();
  // The key handler: true when the key was consumed.
  bool Form_KeyDown(int keyCode, int shift);

  // The size cascaded windows take.
  QSize sizeHint() const override;

  // Client width and height in twips.
  float ScaleWidth() const;
  float ScaleHeight() const;

  // A scroll bar step: a value outside Min..Max is refused and nothing moves (the bar does not
  // clamp it). False when refused.
  static bool SetScrollValue(QScrollBar* bar, int value);

  // The drawing picture and its hidden twin; their surfaces are in twips of this window.
  plat::PictureBox* picWhse = nullptr;
  plat::PictureBox* picBackup = nullptr;
  plat::PictureSurface& Picture() { return picWhse->surface(); }
  QScrollBar* HScroll1 = nullptr;
  QScrollBar* VScroll1 = nullptr;
  float PendingLeft = 0;
  float PendingTop = 0;

  // The drawing side of picWhse: the picture set-up, grid and dimension lines, and the drawing
  // state of the last view drawn (DrawScale, OriginX, OriginY, DrawHeight).
  ProjectPicture& Drawing() { return *drawing_; }

  // Tests put in their own drawer of view 1 to 4; without one the window draws its views.
  using ViewDrawer = std::function<void(frmProject& window, int32_t view, bool& printit)>;
  static void SetViewDrawer(ViewDrawer drawer);

  // Shows the parameters editor on this project (F4 and the double click).
  void ShowProjectParameters();

  // True once the window's closing went ahead.
  bool Closed() const { return closed_; }

  // The mouse on picWhse (frmprojectmouse.cpp). Button: 1 left, 2 right, 4 middle (in a move
  // the buttons held); Shift: the shift bits; X, Y: the pointer in picture twips.
  void picWhse_MouseDown(int Button, int Shift, float X, float Y);
  void picWhse_MouseMove(int Button, int Shift, float X, float Y);
  void picWhse_MouseUp(int Button, int Shift, float X, float Y);

  // What the mouse handlers keep from a press to the next.
  struct MouseState {
    bool IsDraggingRow = false;  // a rack row dragged with Shift and the left button
    int16_t SelectedSegment = 0;  // the segment found by the last hit test; 0 none
    char SelectedKind = 0;        // its Kind; 0 none
    float DownX = 0, DownY = 0;   // the last left press
    PictureRect DragRect;         // the dragged row at the press
    PictureRect BandRect;         // the rubber band as last drawn
  };
  MouseState Mouse;
  // DrawScale, OriginX, OriginY and DrawHeight of the last view drawn.
  FrameValues Frame() const;

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The parts of the mouse handling (frmprojectmouse.cpp).
  bool PictureMouseEvent(QEvent* event);
  void AdjustPopup(float X, float Y);
  void StartRubberBand(const LayoutSegment& row);
  void CopyViewBackup(bool save);
  void Pan(float X, float Y);
  // After an edit: recalculate, redraw the current view, mark the project changed.
  void EditDone();

  void Recalculate();
  // True while the main window's active project window is another one.
  bool AnotherProjectActive() const;
  void HScroll1_Change();
  void VScroll1_Change();
  void TrapScrollErrors(const std::function<void()>& body);
  // The redraw that follows a change of the window's size, once the event loop is free again.
  void AskRedrawForSize(int afterMilliseconds);
  void RedrawForSize();

  ProjectWindowState state_;
  std::unique_ptr<ProjectPicture> drawing_;
  bool closed_ = false;
  // Its closing (the question, a save) is under way.
  bool closing_ = false;
  // The last press in the picture was taken (the window was not busy); its release ends it.
  bool mouseDownTaken_ = false;
  // The window's size changed since its drawing was fitted to it.
  bool resized_ = false;
  QTimer* sizeRedraw_ = nullptr;
};

}  // namespace bym
