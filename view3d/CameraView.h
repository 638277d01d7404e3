#pragma once
// The camera and the hand on a 3-D view, as both views (the viewer's and the comparison tool's)
// have them: the eye on the +Z axis at EyeDistance, looking at the origin; the four user angles
// (orient, tilt, roll, spin) and the fixed turn after them; the zooms; the viewport's reshape; and
// the drag with the left button (orient and tilt turn by the pixels moved, with Shift the eye moves
// 5 % nearer or farther a move), whose frames DragFrames thins. Without a camera (the rendering
// context could not be made) the zooms, the reshape and the drag do nothing.
#include "view3d/CCamera.h"
#include "view3d/DragFrames.h"

#include <Qt>

#include <functional>
#include <memory>
#include <string>

class QMouseEvent;

namespace platform {
class PictureBox;
}

namespace view3d {

class CameraView {
 public:
  // zoomInFloor: the nearest eye distance ZoomIn gives (a Shift drag stops at 1 in every view).
  explicit CameraView(float zoomInFloor) : zoomInFloor_(zoomInFloor) {}
  virtual ~CameraView() = default;

  // One frame into the bitmap, then onto the canvas.
  virtual void Draw() = 0;

  void ZoomExt();  // the eye back to 3; one frame
  void ZoomIn();   // 5 % nearer, not below the floor; one frame
  void ZoomOut();  // 5 % farther, not beyond 500; one frame
  void Reshape(long width, long height);
  // button and shift as the old mouse events give them (1 left, 2 right, 4 middle; 1 Shift, 2 Ctrl,
  // 4 Alt); x and y in canvas pixels.
  void MouseMove(int button, int shift, float x, float y);
  void MouseUp(int button, int shift, float x, float y);
  // Each sets its angle and draws a frame unless HoldRedraw.
  void orient(float angle);
  void tilt(float angle);
  void roll(float angle);
  void spin(float angle);

  float EyeDistance = 3.0f;
  float OrientAngle = 0, TiltAngle = 0, RollAngle = 0, SpinAngle = 0;
  float FixedTurnY = -90, FixedTurnX = 0;
  bool HoldRedraw = false;
  bool FirstMove = true;
  long LastMouseX = 0, LastMouseY = 0;
  DragFrames Drag;
  std::unique_ptr<CCamera> Camera;

  // The user's angles, then the fixed turn, onto the current matrix.
  void ApplyTurns() const;

 protected:
  // The rendering context on the canvas; false (and no camera) where it cannot be made.
  bool OpenContext(platform::PictureBox* canvas);
  // A new camera: far plane 1000, near plane 0.1, 45 degrees, the eye at EyeDistance.
  void StartCamera();
  // The camera's vertical field of view in degrees on a canvas of the given size.
  virtual double ViewAngle(long width, long height) const { return 45; }
  // After a drag step has turned orient and tilt (the viewer shows them in its boxes).
  virtual void AnglesDragged() {}
  // A reshape draws no frame while this holds (a canvas on a hidden tab page, whose tab's click
  // draws it).
  virtual bool FrameWaits() const { return false; }
  // angle + step rounded (halves to even), modulo 360 with the sign of the sum: a drag to the
  // left from 0 gives -10, not 350.
  static float Turned(float angle, double step);

 private:
  void setEye();
  float zoomInFloor_;
};

// A view's build of its display lists: steps names each step as it starts ("start" before the
// first); an error ends the build with a message of that step, the error's description and its
// number (0 for an error without one).
void gsbBuildSteps(const std::function<void(std::string& step)>& steps);

// The old arguments of a mouse event on a canvas: held gives the buttons held during a move,
// else the button that changed.
struct MouseArgs {
  int button = 0, shift = 0;
  float x = 0, y = 0;
};
MouseArgs gfnMouseArgs(const QMouseEvent& event, bool held);
// The old shift argument of mouse and key events: 1 Shift, 2 Ctrl, 4 Alt.
int gfnShiftOf(Qt::KeyboardModifiers modifiers);

}  // namespace view3d
