#pragma once
// CXXX, the viewer's 3-D view: the candela solid of record 1 with its reference system, the
// outline of the luminous opening and the maximum-candela marks, turned by four user angles and
// zoomed by the eye distance. It owns the process's rendering context (mMain), the camera and five
// display lists compiled from the figures of View3DGeometry, and draws one frame on request into
// the off-screen bitmap, which it then copies onto the canvas.
//
// A still frame draws every plane of the web. While the mouse drags the solid, a dense or large
// web is drawn from its drag list (view3d::DragFrames); the button's release draws the full frame.
//
// Without a rendering context (creation failed) the camera does not exist, and Draw, Reshape, the
// zooms and the drag do nothing. The camera, the zooms and the drag are view3d::CameraView's.
#include "tools/view/View3DGeometry.h"
#include "view3d/CameraView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace platform {
class PictureBox;
}

class CXXX : public view3d::CameraView {
 public:
  // What the view reads of its window and of the viewer's module values. The controls belong to
  // the window; the view reads the check boxes while drawing and writes the orientation boxes
  // (which run their change handlers) during a tumble step, a stabilize and a drag.
  struct Links {
    platform::PictureBox* Canvas3D = nullptr;
    QCheckBox* chkHUD = nullptr;
    QCheckBox* chkFixture = nullptr;
    QCheckBox* chkMaxx = nullptr;
    QLineEdit* txtOrient = nullptr;
    QLineEdit* txtTilt = nullptr;
    QLineEdit* txtRoll = nullptr;
    QLineEdit* txtSpin = nullptr;
    // Record 1 as prepared for display (its maximum fields filled), or none.
    std::function<const PhotometricRecord*()> record;
    std::function<int()> symmetryClass;  // WebSymmetryClass
    std::function<bool()> dataLoaded;    // DataLoaded
    std::function<long()> backColor;     // BackColor, &HBBGGRR
    // Tumble speeds in the order orient, tilt, roll, spin.
    std::function<void(int& orient, int& tilt, int& roll, int& spin)> tumbleSpeeds;
  };

  // Starts at the angles the orientation boxes show.
  explicit CXXX(Links links);
  ~CXXX() override;  // releases the rendering context
  CXXX(const CXXX&) = delete;
  CXXX& operator=(const CXXX&) = delete;

  // The rendering context on the canvas and a new camera (eye at EyeDistance); no lists yet.
  void InitGL();
  // Deletes the view's earlier lists, then compiles the reference system, the web, the fixture,
  // the maximum marks and the room from record 1. An error stops the sequence with a message of the
  // step, the error's description and its number.
  void InitWEB();
  void InitRoom();
  void Draw() override;
  void MouseDown(int button, int shift, float x, float y);
  void KeyDown(int keyCode, int shift);
  void KeyPress(int keyAscii);
  // One tumble step: each box + its speed, modulo 360; one frame.
  void Tumble();
  // All four angles back to 0; one frame.
  void Stabilize();

  // Each compiles one list into its field (the context must be current); CreateWeb also the
  // drag list.
  void CreateWRS_C();
  void CreateWRS_B();
  void CreateWeb();
  void CreateMaxCD();
  void CreateFixture();

  // --- state -----------------------------------------------------------------------------------
  long WebList = 0, ReferenceList = 0, FixtureList = 0, MaxCdList = 0, RoomList = 0;
  // The web of the drag frames; 0 where the web is coarse and small enough to draw whole while
  // dragging.
  long WebDragList = 0;
  // Frames drawn since the view was made.
  long FramesDrawn = 0;

 private:
  bool checked(QCheckBox* box) const;
  // At least 45 degrees, and wide enough that the whole reference system, however turned, lies
  // inside the canvas's shorter side at the zoom extents' eye distance.
  double ViewAngle(long width, long height) const override;
  // The dragged orient and tilt into their boxes (whose change handlers set the angles again).
  void AnglesDragged() override;
  void deleteLists();
  View3DGeometry::WebInput webInput() const;
  Links links_;
};
