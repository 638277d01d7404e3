#include "tools/compare/CXXX.h"

#include <QCheckBox>
#include <QComboBox>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/MsgBox.h"
#include "platform/QtText.h"
#include "platform/Surface.h"
#include "runtime/RuntimeError.h"
#include "tools/compare/Compare.h"
#include "tools/compare/frmCmp.h"
#include "view3d/mMain.h"

#include "view3d/GlRoute.h"

namespace {

// &HBBGGRR into GL's clear colour.
void clearColorOf(long c) {
  glClearColor(float(c & 255) / 255.0f, float((c / 256) & 255) / 255.0f, float((c / 65536) & 255) / 255.0f, 1.0f);
}

// Each file's colour: file 1 red, file 2 green, file 3 blue.
constexpr float kFileColours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

void callList(long id) {
  if (id) view3d::gl::CallList(static_cast<GLuint>(id));
}

// Runs a frame's work; an error shows "Died in Draw", its number and description, and gives false.
template <typename Draw>
bool drawing(Draw draw) {
  try {
    draw();
    return true;
  } catch (const rt::RuntimeError& e) {
    platform::MsgBox(platform::ToQString("Died in Draw " + std::to_string(e.number()) + " " + e.description()));
  } catch (const std::exception& e) {
    platform::MsgBox(platform::ToQString(std::string("Died in Draw 0 ") + e.what()));
  }
  return false;
}

}  // namespace

CXXX::CXXX(Links links) : CameraView(0.1f), links_(std::move(links)) {
  parts_.setSingleShot(true);
  parts_.setInterval(0);
  QObject::connect(&parts_, &QTimer::timeout, &parts_, [this] { nextPart(); });
}

CXXX::~CXXX() {
  dropFrame();
  mMain::gsbReleaseGL();
}

bool CXXX::checked(QCheckBox* box) const { return box && box->isChecked(); }

double CXXX::gfnCommonScale() {
  // Only the slots of this comparison count: a slot beyond the file count may still hold a file of
  // an earlier, larger comparison.
  double s = 0;
  for (int f = 1; f <= Compare::CompareFileCount && f <= Compare::CompareRecords.Count(); ++f)
    s = std::max(s, Compare::CompareRecords(f).MaxCandela);
  return s;
}

CXXXFigures::FileInput CXXX::gfnFileInput(int f) {
  auto index = [f](const rt::Array1<int>& a) { return f <= a.Count() && a(f) >= 1 ? a(f) : 1; };
  return {Compare::CompareRecords(f), f <= Compare::SymmetryCodes.Count() ? Compare::SymmetryCodes(f) : 0,
          gfnCommonScale(), index(Compare::MaxHorIndex), index(Compare::MaxVertIndex)};
}

int CXXX::gfnDragStep(int f) {
  const PhotometricRecord& r = Compare::CompareRecords(f);
  return view3d::gfnDragStep(r.NumHorAngles, r.NumVertAngles);
}

int CXXX::gfnLineDragStep(int f) {
  const PhotometricRecord lines = view3d::gfnLineRecord(Compare::CompareRecords(f));
  return view3d::gfnDragStep(lines.NumHorAngles, lines.NumVertAngles);
}

void CXXX::InitGL() {
  if (!OpenContext(links_.Canvas3D)) return;
  // Every line and label has one colour, so flat shading shows the same pixels and spares the
  // renderer the colour's interpolation; the solids shade smoothly in their own state.
  glShadeModel(GL_FLAT);
  clearColorOf(links_.backColor ? links_.backColor() : 0xFFFFFF);
  glClearDepth(1.0);
  // Translucent solids blend over what was drawn before them; depth testing stays off. Light 0
  // shines from the eye (its default place, (0, 0, 1) in eye coordinates), so a solid's surface is
  // the brighter the more it faces the eye: with the ambient light's 0.2, its 0.8 gives a surface
  // facing the eye the file's colour, and its far side and rim a fifth of it, with no part
  // clipped to one flat colour.
  glEnable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_LIGHT0);
  const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  StartCamera();
}

void CXXX::makeDragLists() {
  if (!dragListsDue_) return;
  dragListsDue_ = false;
  for (int f = 1; f <= std::min(Compare::CompareFileCount, 3); ++f) {
    const float* c = kFileColours[f - 1];
    // Only beside a file's built figure; a copy that fails leaves the drag frame the whole figure.
    try {
      if ((SolidLists[f] || !SolidMeshes[f].Empty()) && gfnDragStep(f) > 1)
        CreateSolid(SolidDragLists[f], f, c[0], c[1], c[2], true);
      if (LineLists[f] && gfnLineDragStep(f) > 1) CreateLine(LineDragLists[f], f, c[0], c[1], c[2], true);
    } catch (const std::exception&) {
    }
  }
}

void CXXX::deleteLists() {
  dragListsDue_ = false;
  std::vector<long*> lists = {&ReferenceListC, &ReferenceListB, &RoomList};
  for (int f = 1; f <= 3; ++f)
    for (long* l : {&LineLists[f], &SolidLists[f], &MaxCDLists[f], &LineDragLists[f], &SolidDragLists[f]})
      lists.push_back(l);
  for (long* l : lists) {
    if (*l) view3d::gl::DeleteList(static_cast<GLuint>(*l));
    *l = 0;
  }
  for (view3d::SolidMesh& m : SolidMeshes) m.Clear();
}

void CXXX::InitWEB() {
  dropFrame();
  if (!Camera || !mMain::gfnMakeCurrent()) return;
  // A second build on the same view replaces its lists rather than adding to them.
  deleteLists();
  view3d::gsbBuildSteps([this](std::string& step) {
    CreateWRS_C();
    CreateWRS_B();
    step = "CreateSikud";
    const int files = std::min(Compare::CompareFileCount, 3);
    for (int f = 1; f <= files; ++f) {
      if (BuildStep) BuildStep(f, files);
      const float* c = kFileColours[f - 1];
      CreateSolid(SolidLists[f], f, c[0], c[1], c[2]);
      CreateLine(LineLists[f], f, c[0], c[1], c[2]);
    }
    // The drag copies wait for the first frame that draws them.
    dragListsDue_ = true;
    step = "create MaxCD";
    CreateMaxCD();
    step = "create Room";
    InitRoom();
  });
}

void CXXX::CreateWRS_C() {
  ReferenceListC = view3d::gfnCompileFigure([] { return CXXXFigures::BuildWRS_C(); }, true);
}

void CXXX::CreateWRS_B() {
  ReferenceListB = view3d::gfnCompileFigure([] { return CXXXFigures::BuildWRS_B(); }, true);
}

namespace {

// A figure of file f, or of its drag copy.
CXXXFigures::Figure fileFigure(int f, bool drag,
                               CXXXFigures::Figure (*build)(const CXXXFigures::FileInput&, float, float, float),
                               float r, float g, float b) {
  const CXXXFigures::FileInput in = CXXX::gfnFileInput(f);
  if (!drag) return build(in, r, g, b);
  const PhotometricRecord copy = view3d::gfnDragRecord(in.record, CXXX::gfnDragStep(f));
  return build({copy, in.symmetryClass, in.scale, in.maxHorIndex, in.maxVertIndex}, r, g, b);
}

}  // namespace

void CXXX::CreateLine(long& listId, int f, float r, float g, float b, bool drag) {
  listId = view3d::gfnCompileFigure(
      [&] {
        // A dense web draws fewer planes (view3d::gfnLineRecord), and drags from a copy of those.
        const CXXXFigures::FileInput in = gfnFileInput(f);
        const PhotometricRecord lines = view3d::gfnLineRecord(in.record);
        const PhotometricRecord shown = drag ? view3d::gfnDragRecord(lines, gfnLineDragStep(f)) : lines;
        return CXXXFigures::BuildLine({shown, in.symmetryClass, in.scale, in.maxHorIndex, in.maxVertIndex}, r, g, b);
      },
      false);
}

void CXXX::CreatePoint(long& listId, int f, float r, float g, float b) {
  listId = view3d::gfnCompileFigure([&] { return CXXXFigures::BuildPoint(gfnFileInput(f), r, g, b); }, false);
}

void CXXX::CreateSolid(long& listId, int f, float r, float g, float b, bool drag) {
  // A failure ends the solid without a message; the other figures are still built.
  try {
    const CXXXFigures::Figure fig = fileFigure(f, drag, CXXXFigures::BuildSolid, r, g, b);
    if (!drag && f >= 1 && f <= 3) {
      SolidMeshes[f].Load(fig);
      // The mesh draws every still frame of the solid: its list would never be called.
      if (!SolidMeshes[f].Empty()) return;
    }
    listId = view3d::gfnCompileFigure([&] { return fig; }, false);
  } catch (const std::exception&) {
  }
}

void CXXX::CreateMaxCD() {
  for (int f = 1; f <= Compare::CompareFileCount && f <= 3; ++f)
    MaxCDLists[f] = view3d::gfnCompileFigure([f] { return CXXXFigures::BuildMaxCD(gfnFileInput(f)); }, false);
}

void CXXX::InitRoom() {
  try {
    RoomList = view3d::gfnCompileFigure(
        [] {
          view3d::Figure room;
          for (auto [z, r, g] : {std::tuple{-20.0f, 1.0f, 0.0f}, std::tuple{-10.0f, 0.0f, 1.0f}}) {
            view3d::Primitive p{view3d::Primitive::TriangleStrip, r, g, 0, "room", {}};
            p.alpha = 0.45f;
            p.vertices = {{-10, -10, z}, {10, -10, z}, {-10, 10, z}, {10, 10, z}};
            room.push_back(std::move(p));
          }
          return room;
        },
        true);
  } catch (const std::exception&) {
  }
}

void CXXX::Draw() { startFrame(releasing_); }

void CXXX::MouseUp(int button, int shift, float x, float y) {
  // The release draws its frame (through Draw) only where the canvas shows the drag frame: that
  // frame's parts start without drawing the drag frame again.
  releasing_ = true;
  CameraView::MouseUp(button, shift, x, y);
  releasing_ = false;
}

void CXXX::Reshape(int width, int height) {
  dropFrame();
  CameraView::Reshape(width, height);
}

void CXXX::startFrame(bool afterDrag) {
  dropFrame();
  if (!Camera || !mMain::gfnMakeCurrent()) return;
  drawing([&] {
    ++FramesDrawn;
    const bool reduced = Drag.Reduced();
    const bool large = !reduced && largeFrame();
    if (reduced || (large && !afterDrag)) makeDragLists();
    if (!large) {
      Frame frame = frameOf(reduced);
      drawPart(frame, SIZE_MAX);
      return;
    }
    // The drag frame at once; the whole frame's meshes are culled by its first part.
    if (!afterDrag) {
      Frame quick = frameOf(true);
      drawPart(quick, SIZE_MAX);
    }
    pending_.open = true;
    parts_.start();
  });
}

bool CXXX::largeFrame() const {
  if (!links_.ready || !links_.ready() || !links_.cmbDisplay || links_.cmbDisplay->currentText() != QLatin1String("Solid"))
    return false;
  // A frame that no file thins would show its drag frame as slowly as itself.
  std::size_t triangles = 0;
  bool thinned = false;
  for (int f = 1; f <= Compare::CompareFileCount && f <= 3; ++f) {
    if (!checked(links_.chkFile[f - 1]) || SolidMeshes[f].Empty()) continue;
    triangles += SolidMeshes[f].Kept();
    thinned = thinned || gfnDragStep(f) > 1;
  }
  return thinned && triangles > PartedFrom;
}

CXXX::Frame CXXX::frameOf(bool reduced) {
  Frame frame;
  frame.reduced = reduced;
  frame.culled = true;
  if (checked(links_.chkHUD)) {
    const bool typeC = links_.cmbPho && links_.cmbPho->currentText() == QLatin1String("Type C");
    frame.steps.push_back({typeC ? ReferenceListC : ReferenceListB});
  }
  if (!links_.ready || !links_.ready()) return frame;
  // The meshes cull under the frame's matrices.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  Camera->Update();
  glPushMatrix();
  ApplyTurns();
  const bool solid = links_.cmbDisplay && links_.cmbDisplay->currentText() == QLatin1String("Solid");
  for (int f = 1; f <= Compare::CompareFileCount && f <= 3; ++f) {
    if (!checked(links_.chkFile[f - 1])) continue;
    Step figure{solid ? SolidLists[f] : LineLists[f], solid ? SolidDragLists[f] : LineDragLists[f]};
    if (solid && !SolidMeshes[f].Empty() && !(reduced && figure.dragged)) {
      figure.mesh = &SolidMeshes[f];
      figure.triangles = figure.mesh->Cull();
    }
    frame.steps.push_back(figure);
    if (checked(links_.chkMaxx)) frame.steps.push_back({MaxCDLists[f]});
  }
  glPopMatrix();
  return frame;
}

bool CXXX::drawPart(Frame& frame, std::size_t budget) {
  if (!frame.cleared) {
    frame.cleared = true;
    // The clear makes the bitmap's fourth byte opaque, and the translucent solids leave it so: the
    // canvas's image takes the bitmap's bytes as they are.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    view3d::gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    clearColorOf(links_.backColor ? links_.backColor() : 0xFFFFFF);
  }
  // Each part sets the same matrices again.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  Camera->Update();
  glPushMatrix();
  ApplyTurns();
  for (; frame.next < frame.steps.size(); ++frame.next, frame.drawnOfNext = 0) {
    const Step& s = frame.steps[frame.next];
    if (frame.reduced && s.dragged) {
      callList(s.dragged);
    } else if (s.mesh) {
      const std::size_t n = std::min(budget, s.triangles - frame.drawnOfNext);
      s.mesh->DrawKept(frame.drawnOfNext, frame.drawnOfNext + n);
      frame.drawnOfNext += n;
      budget -= n;
      if (frame.drawnOfNext < s.triangles) break;
    } else {
      callList(s.list);
    }
  }
  glPopMatrix();
  // The software renderer finishes the frame (or the part) before the bitmap is copied.
  glFinish();
  if (frame.next < frame.steps.size()) return false;
  mMain::gsbCopyFrame();
  (void)glGetError();
  return true;
}

CXXX::Frame& CXXX::pendingFrame() {
  if (!pending_.culled) {
    pending_ = frameOf(false);
    pending_.open = true;
  }
  return pending_;
}

void CXXX::nextPart() {
  if (!FramePending() || !mMain::gfnMakeCurrent()) return dropFrame();
  bool whole = true;
  if (!drawing([&] { whole = drawPart(pendingFrame(), PartTriangles); }) || whole) return dropFrame();
  parts_.start();
}

void CXXX::FinishFrame() {
  if (!FramePending() || !mMain::gfnMakeCurrent()) return dropFrame();
  drawing([&] { drawPart(pendingFrame(), SIZE_MAX); });
  dropFrame();
}

void CXXX::dropFrame() {
  parts_.stop();
  pending_ = Frame{};
}

bool CXXX::FrameWaits() const {
  for (const QWidget* w = links_.Canvas3D; w && !w->isWindow(); w = w->parentWidget())
    if (w->isHidden()) return true;
  return false;
}

void CXXX::KeyDown(int keyCode, int) {
  if (keyCode == 38 || keyCode == 107) ZoomIn();
  else if (keyCode == 40 || keyCode == 109) ZoomOut();
}

void CXXX::KeyPress(int) {}
void CXXX::MouseDown(int, int, float, float) {}

// The angles step themselves here; the viewer's tumble steps its orientation boxes.
void CXXX::Tumble() {
  HoldRedraw = true;
  OrientAngle = Turned(OrientAngle, Compare::TumbleOrient);
  SpinAngle = Turned(SpinAngle, Compare::TumbleSpin);
  TiltAngle = Turned(TiltAngle, Compare::TumbleTilt);
  RollAngle = Turned(RollAngle, Compare::TumbleRoll);
  HoldRedraw = false;
  Draw();
}

void CXXX::Stabilize() {
  HoldRedraw = true;
  OrientAngle = TiltAngle = RollAngle = SpinAngle = 0;
  HoldRedraw = false;
  Draw();
}

namespace Compare {

std::unique_ptr<CompareView3D> gfnNewCXXX(platform::PictureBox* canvas) {
  frmCmp* form = nullptr;
  for (QObject* o = canvas; o && !form; o = o->parent()) form = qobject_cast<frmCmp*>(o);
  CXXX::Links l;
  l.Canvas3D = canvas;
  if (form) {
    l.chkHUD = form->chkHUD;
    l.chkMaxx = form->chkMaxx;
    l.chkFile = form->chkFile;
    l.cmbPho = form->cmbPho;
    l.cmbDisplay = form->cmbDisplay;
    l.ready = [form] { return form->View3DReady; };
    l.backColor = [form] { return form->View3DBackColor; };
  }
  return std::make_unique<CXXX>(l);
}

}  // namespace Compare
