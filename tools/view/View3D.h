#pragma once
// The seam between the viewer's window and its 3-D view: frmView creates one view object per
// "START" (and one at a stand-alone start) on its 3-D canvas and calls it at the steps of the
// host link, the plot choices and the settings. The viewer's CXXX fills these calls; until then
// gfnNew3DView gives a view that leaves the black canvas as it is.
#include <memory>

class QWidget;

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
};

// A new 3-D view on the canvas.
std::unique_ptr<View3D> gfnNew3DView(QWidget* canvas);

}  // namespace TView
