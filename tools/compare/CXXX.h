#pragma once
// CXXX, the comparison tool's 3-D view: the candela figures of up to three compared files at one
// common scale (the largest maximum of the files), each file in its colour, as translucent solids
// shaded by light 0 (which shines from the eye) or as line figures, with the type C or type B
// reference system and the maximum-candela markers when the window asks for them. It owns the
// process's rendering context (mMain) while it lives, looks through a CCamera, and draws one frame
// on request into the off-screen bitmap, which it then copies onto the canvas. The figures come
// from CXXXFigures and are compiled once per preparation.
//
// While the mouse drags the figures, a large web is drawn from its drag lists
// (view3d::DragFrames); the button's release draws the full frame. A still frame draws each solid
// from its mesh (view3d::SolidMesh), which leaves out the triangles that cover no pixel. A still
// frame whose meshes keep more than PartedFrom triangles (and of which some file has a drag copy)
// shows the drag frame at once, then draws the full frame in parts of PartTriangles triangles
// over the next turns of the event loop, with the same GL commands in the same order, and copies
// it onto the canvas when it is whole. Any new frame, a reshape, a build and the view's end drop
// a frame in parts; the release after a drag, whose drag frame the canvas shows, goes straight to
// the parts.
//
// Without a rendering context (its creation failed) there is no camera, and Draw, Reshape, the
// zooms and the drag do nothing. The camera, the zooms and the drag are view3d::CameraView's.
#include <QTimer>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "tools/compare/CompareView3D.h"
#include "tools/compare/CXXXFigures.h"
#include "view3d/CameraView.h"
#include "view3d/SolidMesh.h"

class QCheckBox;
class QComboBox;

namespace platform {
class PictureBox;
}

class CXXX : public Compare::CompareView3D, public view3d::CameraView {
 public:
  // What the view reads of its window: the controls are the window's; the view reads them while
  // drawing.
  struct Links {
    platform::PictureBox* Canvas3D = nullptr;
    QCheckBox* chkHUD = nullptr;
    QCheckBox* chkMaxx = nullptr;
    std::array<QCheckBox*, 3> chkFile{};
    QComboBox* cmbPho = nullptr;      // "Type C" shows the type C reference system, else type B
    QComboBox* cmbDisplay = nullptr;  // "Solid" shows the solids, else the line figures
    std::function<bool()> ready;      // View3DReady: the files' figures are drawn
    std::function<long()> backColor;  // View3DBackColor, &HBBGGRR
  };

  explicit CXXX(Links links);
  ~CXXX() override;  // releases the rendering context
  CXXX(const CXXX&) = delete;
  CXXX& operator=(const CXXX&) = delete;

  void InitGL() override;
  // Compiles the reference systems, each compared file's solid and line figure, the markers and
  // the room; a failure ends the sequence with a message of the step, the error's description and
  // its number, and the lists after it stay unbuilt.
  void InitWEB() override;
  void InitRoom();
  void Draw() override;
  void Reshape(int width, int height) override;
  // Draws what is left of a frame in parts at once, onto the canvas.
  void FinishFrame() override;
  // A frame is being drawn in parts.
  bool FramePending() const { return pending_.open; }
  void ZoomExt() override { CameraView::ZoomExt(); }
  // The eye comes to 0.1 by the zoom button, to 1 by a Shift drag.
  void ZoomIn() override { CameraView::ZoomIn(); }
  void ZoomOut() override { CameraView::ZoomOut(); }
  void MouseDown(int button, int shift, float x, float y) override;
  void MouseMove(int button, int shift, float x, float y) override { CameraView::MouseMove(button, shift, x, y); }
  void MouseUp(int button, int shift, float x, float y) override;
  void KeyDown(int keyCode, int shift) override;
  void KeyPress(int keyAscii) override;
  // One tumble step: each angle plus its step from the settings, modulo 360; one frame.
  void Tumble() override;
  // The four angles back to 0 (the zoom kept); one frame.
  void Stabilize() override;

  // Each compiles into its member (the context must be current); with drag, the figure of the
  // file's drag copy (view3d::gfnDragRecord). The line figure of a dense web draws fewer planes
  // (view3d::gfnLineRecord).
  void CreateWRS_C();
  void CreateWRS_B();
  void CreateLine(long& listId, int file, float r, float g, float b, bool drag = false);
  void CreatePoint(long& listId, int file, float r, float g, float b);
  void CreateSolid(long& listId, int file, float r, float g, float b, bool drag = false);
  void CreateMaxCD();
  // The scale of the line and solid figures and a file's figure input.
  static double gfnCommonScale();
  static CXXXFigures::FileInput gfnFileInput(int file);
  // The drag step of a file's web, and of its line figure's planes (1: drawn whole while dragging).
  static int gfnDragStep(int file);
  static int gfnLineDragStep(int file);

  // --- state -----------------------------------------------------------------------------------
  long ReferenceListC = 0, ReferenceListB = 0, RoomList = 0;
  // 1..3; a solid's list is 0 where its mesh draws it.
  std::array<long, 4> LineLists{}, SolidLists{}, MaxCDLists{};
  // The figures of the drag frames, 1..3, compiled at the first frame that draws them; 0 where a
  // file's web is drawn whole while dragging.
  std::array<long, 4> LineDragLists{}, SolidDragLists{};
  // Each file's solid as a still frame draws it, 1..3 (empty where its list is drawn).
  std::array<view3d::SolidMesh, 4> SolidMeshes;
  long FramesDrawn = 0;  // the frames asked for (a frame in parts counts once)
  // The triangles a still frame's meshes keep, summed over the shown files, above which the frame
  // is drawn in parts (a frame of more takes over 40 ms on one core); and the triangles of a part
  // (10 to 15 ms on one core).
  std::size_t PartedFrom = 400000;
  std::size_t PartTriangles = 120000;

 private:
  // The canvas stands on a page that is hidden, below its window (another tab's page).
  bool FrameWaits() const override;
  bool checked(QCheckBox* box) const;
  void deleteLists();
  // Compiles the drag copies of the files' figures, once after a build (the first drag frame, or
  // the first large still frame, shows them).
  void makeDragLists();
  bool dragListsDue_ = false;
  // What a frame draws, in order: a display list, or the triangles a mesh kept; `dragged` is the
  // list a drag frame draws in its place.
  struct Step {
    long list = 0, dragged = 0;
    const view3d::SolidMesh* mesh = nullptr;
    std::size_t triangles = 0;
  };
  struct Frame {
    std::vector<Step> steps;
    bool reduced = false;  // from the drag lists
    bool open = false;     // a frame in parts, not yet whole
    bool culled = false;   // its steps are made, its meshes culled (a frame in parts: by its first part)
    bool cleared = false;  // its first part has cleared the bitmap
    // Where the next part starts: its step and the triangles of that step drawn.
    std::size_t next = 0, drawnOfNext = 0;
  };
  // A frame's request: a drag frame or a small still frame is drawn at once; a large still frame
  // shows the drag frame at once (unless afterDrag: the canvas shows it) and is drawn in parts.
  void startFrame(bool afterDrag);
  // A still frame to draw in parts: its shown meshes kept more than PartedFrom triangles at their
  // last cull (all of theirs before the first), and a file has a drag list.
  bool largeFrame() const;
  // The frame's steps under the view's matrices (each mesh a full frame draws culled).
  Frame frameOf(bool reduced);
  // The frame in parts, its steps made and its meshes culled at its first part.
  Frame& pendingFrame();
  // Draws the frame on from where it stopped, at most `budget` triangles of its meshes; when it is
  // whole, copies it onto the canvas and gives true.
  bool drawPart(Frame& frame, std::size_t budget);
  void nextPart();
  void dropFrame();
  Links links_;
  Frame pending_;
  QTimer parts_;
  bool releasing_ = false;
};

class frmCmp;
namespace Compare {
// The view on frmCmp's 3-D canvas, reading the window's 3-D controls.
std::unique_ptr<CompareView3D> gfnNewCXXX(platform::PictureBox* canvas);
}  // namespace Compare
