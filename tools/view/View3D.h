#pragma once
// The seam between the viewer's window and its 3-D view: frmView creates one view object per
// "START" (and one at a stand-alone start) on its 3-D canvas and calls it at the steps of the
// host link, the plot choices and the settings; CXXX answers them (View3DSeam.cpp).
#include <memory>

class CXXX;
class QWidget;
class frmView;

namespace TView {

class View3D {
 public:
  virtual ~View3D() = default;
  // Makes the rendering context on the canvas (CXXX.InitGL).
  virtual void InitGL() {}
  // Compiles the display lists from ScratchRecords(1) (CXXX.InitWEB).
  virtual void InitWEB() {}
  // Draws the view (CXXX.Draw).
  virtual void Draw() {}
  // Releases the rendering context (mMain.gsbReleaseGL).
  virtual void ReleaseGL() {}
  // The 3-D view behind these calls, for the controls and tests.
  virtual CXXX* Scene() { return nullptr; }
};

// A new 3-D view on the canvas.
std::unique_ptr<View3D> gfnNew3DView(QWidget* canvas);
// Fills the window's orientation frame with the zoom buttons and the four orientation boxes with
// their scroll bars, and connects every 3-D control (those of the 3-D tab and the tumble timer)
// to the view made last. The window calls it once, when it is built.
void gsbBuild3DControls(frmView& form);

}  // namespace TView
