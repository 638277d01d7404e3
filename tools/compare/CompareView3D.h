#pragma once
// The operations of the comparison tool's 3-D view that its window calls: the view class builds
// the compared files' candela solids on the off-screen rendering context and copies its picture
// onto the canvas. The window holds one through this interface; Compare::gNew3DView makes it.
#include <functional>
#include <memory>

namespace platform {
class PictureBox;
}

namespace Compare {

class CompareView3D {
 public:
  virtual ~CompareView3D() = default;
  virtual void InitGL() = 0;
  virtual void InitWEB() = 0;
  virtual void Reshape(int width, int height) = 0;
  virtual void Draw() = 0;
  // A frame that Draw left to draw in parts, drawn at once.
  virtual void FinishFrame() = 0;
  virtual void Tumble() = 0;
  virtual void Stabilize() = 0;
  virtual void ZoomIn() = 0;
  virtual void ZoomOut() = 0;
  virtual void ZoomExt() = 0;
  virtual void KeyDown(int keyCode, int shift) = 0;
  virtual void KeyPress(int keyAscii) = 0;
  virtual void MouseDown(int button, int shift, float x, float y) = 0;
  virtual void MouseMove(int button, int shift, float x, float y) = 0;
  virtual void MouseUp(int button, int shift, float x, float y) = 0;

  // Called by InitWEB before it builds each file's figures, with the file and the number of files.
  std::function<void(int file, int count)> BuildStep;
};

// Makes the view on the canvas; until the view class is given it makes none, and the 3-D tab
// shows its white canvas.
extern std::function<std::unique_ptr<CompareView3D>(platform::PictureBox* canvas)> gNew3DView;

}  // namespace Compare
