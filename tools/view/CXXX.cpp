#include "tools/view/CXXX.h"

#include "platform/QtText.h"
#include "tools/view/View3DControls.h"
#include "view3d/mMain.h"

#include "view3d/GlRoute.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <cmath>


namespace {

long compileList(const std::function<View3DGeometry::Figure()>& build, bool saveMatrix) {
  return view3d::gfnCompileFigure(build, saveMatrix);
}

// &HBBGGRR into GL's clear colour.
void clearColorOf(long color) {
  glClearColor(static_cast<float>(color & 255) / 255.0f, static_cast<float>((color / 256) & 255) / 255.0f,
               static_cast<float>((color / 65536) & 255) / 255.0f, 1.0f);
}

// The whole number a box holds; a lone "-" or a text that is no number counts as 0.
long boxValue(const QLineEdit* box) { return gfnOrientBoxValue(platform::FromQString(box->text())); }

}  // namespace

CXXX::CXXX(Links links) : CameraView(1.0f), links_(std::move(links)) {
  // A new view starts at the angles its boxes show: they may have been turned while it was not
  // made yet.
  for (auto [box, angle] : {std::pair{links_.txtOrient, &OrientAngle}, {links_.txtTilt, &TiltAngle},
                            {links_.txtRoll, &RollAngle}, {links_.txtSpin, &SpinAngle}})
    if (box) *angle = static_cast<float>(boxValue(box));
}

CXXX::~CXXX() { mMain::gsbReleaseGL(); }

bool CXXX::checked(QCheckBox* box) const { return box && box->isChecked(); }

View3DGeometry::WebInput CXXX::webInput() const {
  const PhotometricRecord* r = links_.record();
  return {*r, r->MaxCandela, r->MaxCandelaVertIndices, r->MaxCandelaHorIndices, links_.symmetryClass(),
          links_.backColor()};
}

void CXXX::InitGL() {
  if (!OpenContext(links_.Canvas3D)) return;
  // The lists of an earlier context died with it.
  WebList = ReferenceList = FixtureList = MaxCdList = RoomList = WebDragList = 0;
  clearColorOf(links_.backColor());
  // Every primitive has one colour, so flat shading shows the same pixels and spares the renderer
  // the colour's interpolation.
  glShadeModel(GL_FLAT);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  StartCamera();
}

void CXXX::deleteLists() {
  for (long* list : {&WebList, &ReferenceList, &FixtureList, &MaxCdList, &RoomList, &WebDragList}) {
    if (*list) view3d::gl::DeleteList(static_cast<GLuint>(*list));
    *list = 0;
  }
}

double CXXX::ViewAngle(long width, long height) const {
  constexpr double kExtentsEye = 3.0, kRadToDeg = 57.29578;
  const double aspect = height > 0 ? static_cast<double>(width) / static_cast<double>(height) : 1.0;
  // The cone from the eye that just holds a sphere of the system's reach, taken on the shorter side.
  const double half = std::atan(std::tan(std::asin(view3d::kReferenceReach / kExtentsEye)) / std::min(1.0, aspect));
  return std::max(45.0, 2 * half * kRadToDeg);
}

void CXXX::InitWEB() {
  if (!Camera || !mMain::gfnMakeCurrent() || !links_.record || !links_.record()) return;
  // Lists of an earlier build are deleted first, so that every settings OK does not grow the context.
  deleteLists();
  view3d::gsbBuildSteps([this](std::string& step) {
    if (links_.record()->PhotometricType == Photometric::TypeC) {
      step = "Type C";
      CreateWRS_C();
    } else {
      step = "Type B";
      CreateWRS_B();
    }
    step = "Create Web:";
    CreateWeb();
    step = "Create Luminaire:";
    CreateFixture();
    step = "Create MaxCD";
    CreateMaxCD();
    step = "Create Room";
    InitRoom();
  });
}

// The whole system, its labels included, is one list, drawn whole whichever way it is turned.
void CXXX::CreateWRS_C() { ReferenceList = compileList(View3DGeometry::BuildWRS_C, true); }

void CXXX::CreateWRS_B() { ReferenceList = compileList(View3DGeometry::BuildWRS_B, true); }

void CXXX::CreateWeb() {
  // The still frame draws every plane of the web. A drag frame draws from a copy with fewer
  // planes (view3d::gfnLineRecord) and, for a large web, fewer angles still (gfnDragRecord).
  const PhotometricRecord& record = *links_.record();
  const View3DGeometry::WebInput in = webInput();
  auto webOf = [&in](const PhotometricRecord& r) {
    return View3DGeometry::BuildWeb({r, in.maxCandela, in.maxVertIndex, in.maxHorIndex, in.symmetryClass, in.backColor});
  };
  WebList = compileList([&] { return webOf(record); }, false);
  const PhotometricRecord lines = view3d::gfnLineRecord(record);
  const int step = view3d::gfnDragStep(lines.NumHorAngles, lines.NumVertAngles);
  if (view3d::gfnLineStep(record) > 1 || step > 1)
    WebDragList = compileList([&] { return webOf(view3d::gfnDragRecord(lines, step)); }, false);
}

void CXXX::CreateMaxCD() {
  MaxCdList = compileList([this] { return View3DGeometry::BuildMaxCD(webInput()); }, false);
}

void CXXX::CreateFixture() {
  // An error while the outline is built ends the step without a message; the list stays empty.
  try {
    FixtureList = compileList([this] { return View3DGeometry::BuildFixture(*links_.record()); }, true);
  } catch (const std::exception&) {
  }
}

void CXXX::InitRoom() {
  try {
    glPushMatrix();
    RoomList = static_cast<long>(view3d::gl::GenList());
    glNewList(static_cast<GLuint>(RoomList), GL_COMPILE);
    glPushAttrib(GL_LIGHTING_BIT);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glPopAttrib();
    glEndList();
    glPopMatrix();
  } catch (...) {
  }
}

void CXXX::Draw() {
  if (!Camera || !mMain::gfnMakeCurrent()) return;
  ++FramesDrawn;
  clearColorOf(links_.backColor());
  view3d::gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  Camera->Update();
  glPushMatrix();
  if (RoomList) view3d::gl::CallList(static_cast<GLuint>(RoomList));
  ApplyTurns();
  if (checked(links_.chkHUD) && ReferenceList) view3d::gl::CallList(static_cast<GLuint>(ReferenceList));
  if (links_.dataLoaded && links_.dataLoaded()) {
    const long web = Drag.Reduced() && WebDragList ? WebDragList : WebList;
    if (web) view3d::gl::CallList(static_cast<GLuint>(web));
    if (checked(links_.chkFixture) && FixtureList) view3d::gl::CallList(static_cast<GLuint>(FixtureList));
    if (checked(links_.chkMaxx) && MaxCdList) view3d::gl::CallList(static_cast<GLuint>(MaxCdList));
  }
  glPopMatrix();
  // The software renderer finishes the frame before the bitmap is copied.
  glFinish();
  mMain::gsbCopyFrame();
  (void)glGetError();
}

void CXXX::MouseDown(int, int, float, float) {}
void CXXX::KeyDown(int, int) {}
void CXXX::KeyPress(int) {}

void CXXX::AnglesDragged() {
  HoldRedraw = true;
  if (links_.txtOrient) links_.txtOrient->setText(QString::number(static_cast<long>(OrientAngle)));
  if (links_.txtTilt) links_.txtTilt->setText(QString::number(static_cast<long>(TiltAngle)));
  HoldRedraw = false;
}

void CXXX::Tumble() {
  int so = 0, st = 0, sr = 0, ss = 0;
  if (links_.tumbleSpeeds) links_.tumbleSpeeds(so, st, sr, ss);
  HoldRedraw = true;
  for (auto [box, speed] : {std::pair{links_.txtOrient, so}, {links_.txtSpin, ss}, {links_.txtTilt, st},
                            {links_.txtRoll, sr}}) {
    if (box) box->setText(QString::number((boxValue(box) + speed) % 360));
  }
  HoldRedraw = false;
  Draw();
}

void CXXX::Stabilize() {
  HoldRedraw = true;
  for (QLineEdit* box : {links_.txtOrient, links_.txtSpin, links_.txtTilt, links_.txtRoll}) {
    if (box) box->setText(QStringLiteral("0"));
  }
  HoldRedraw = false;
  Draw();
}
