// The comparison's 3-D view: its figures as vertex lists (scales, strips by symmetry class with
// their mirror copies and the closure at the origin, solid bands, markers), and the view on an
// off-screen canvas (what each control shows, the files beyond the comparison, the zoom, drag and
// tumble steps, the failure message of the build, still frames of three 1-degree webs against
// the pictures kept in tests/fixtures/frames, and such a frame on a larger canvas drawn in parts).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "CompareFixture.h"
#include "FrameImages.h"
#include "TestApp.h"
#include "platform/MsgBox.h"
#include "platform/Surface.h"
#include "tests/EventWait.h"
#include "tools/compare/CXXX.h"
#include "view3d/mMain.h"

namespace {

using namespace Compare;
using CXXXFigures::Figure;
using CXXXFigures::Primitive;
using CXXXFigures::Vertex;

double length(const Vertex& v) { return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z); }

// The horizontal angle a type C point shows: 0 toward -Z, 90 toward -X, 180 toward +Z.
int azimuth(const Vertex& v) {
  int a = int(std::lround(std::atan2(-double(v.x), -double(v.z)) * 180 / M_PI));
  return (a + 360) % 360;
}

class FiguresTest : public CompareTest {
 protected:
  // File f: the record, its class and its maximum (found the way the interior values find it).
  void file(int f, PhotometricRecord r, int cls) {
    CompareRecords(f) = r;
    SymmetryCodes(f) = cls;
    gsbFindMaxCandela(f);
  }
};

PhotometricRecord constant(int type, const std::vector<float>& hor, const std::vector<float>& vert, double cd) {
  return WebByIndex(type, hor, vert, [cd](int, int) { return cd; });
}

TEST_F(FiguresTest, FiguresShareTheLargestMaximumAndMarkersDoNot) {
  compared(3);
  const double maxima[] = {1000, 500, 250};
  for (int f = 1; f <= 3; ++f) file(f, constant(1, {0}, AngleSteps(0, 180, 10), maxima[f - 1]), 0);
  for (int f = 1; f <= 3; ++f) {
    SCOPED_TRACE(f);
    const CXXXFigures::FileInput in = CXXX::gfnFileInput(f);
    EXPECT_EQ(in.scale, 1000);
    for (const Figure& fig : {CXXXFigures::BuildLine(in, 1, 0, 0), CXXXFigures::BuildSolid(in, 1, 0, 0)})
      for (const Primitive& p : fig)
        for (const Vertex& v : p.vertices) ASSERT_NEAR(length(v), maxima[f - 1] / 1000, 1e-5);
    for (const Primitive& p : CXXXFigures::BuildMaxCD(in)) {
      EXPECT_EQ(p.kind, Primitive::Lines);
      EXPECT_EQ(p.red + p.blue - p.green, 2);  // magenta
      for (std::size_t k = 0; k < p.vertices.size(); ++k) EXPECT_NEAR(length(p.vertices[k]), k % 2 ? 1.4 : 1.0, 1e-5);
    }
  }
  // A comparison of one file scales by that file's maximum, whatever slot 2 still holds.
  CompareFileCount = 1;
  file(1, constant(1, {0}, AngleSteps(0, 180, 10), 40), 0);
  EXPECT_EQ(CXXX::gfnFileInput(1).scale, 40);
  // The point figure always takes the file's own maximum.
  CompareFileCount = 3;
  for (const Primitive& p : CXXXFigures::BuildPoint(CXXX::gfnFileInput(2), 0, 1, 0)) {
    EXPECT_EQ(p.kind, Primitive::Points);
    for (const Vertex& v : p.vertices) ASSERT_NEAR(length(v), 1, 1e-5);
  }
}

TEST_F(FiguresTest, StripsAndBandsFollowTheSymmetryClass) {
  struct Row {
    int cls, type;
    std::vector<float> hor, vert;
    std::size_t strips, stripLength, bands, bandLength;
  };
  const auto low = AngleSteps(0, 90, 10), full = AngleSteps(0, 180, 10), signedV = AngleSteps(-90, 90, 10);
  const std::vector<Row> rows = {
      {0, 1, {0}, low, 24, 11, 24, 19},  // ending at 90: each strip closed at the origin
      {0, 1, {0}, full, 24, 19, 24, 37},
      {1, 1, {0, 45, 90}, low, 9, 11, 8, 20},  // 3 + 2 + 3 + 1 strips, 2 bands in each of 4 copies
      {2, 1, {0, 90, 180}, full, 5, 19, 4, 38},
      {3, 1, {0, 90, 180, 270, 360}, full, 5, 19, 5, 38},
      {4, 1, {90, 180, 270}, full, 5, 19, 4, 38},
      {5, 2, {0, 45, 90}, low, 6, 20, 4, 40},  // through 0 to the mirrored angles
      {6, 2, {0, 45, 90}, signedV, 6, 19, 4, 38},
      {7, 2, {-90, -45, 0, 45, 90}, low, 5, 20, 4, 40},
      {8, 3, {-90, -45, 0, 45, 90}, signedV, 5, 19, 4, 38},
  };
  compared(1);
  for (const Row& row : rows) {
    SCOPED_TRACE("class " + std::to_string(row.cls) + " last " + std::to_string(row.vert.back()));
    file(1, constant(row.type, row.hor, row.vert, 100), row.cls);
    const Figure line = CXXXFigures::BuildLine(CXXX::gfnFileInput(1), 0, 1, 0);
    ASSERT_EQ(line.size(), row.strips);
    for (const Primitive& p : line) {
      EXPECT_EQ(p.kind, Primitive::LineStrip);
      EXPECT_EQ(p.vertices.size(), row.stripLength);
      EXPECT_EQ(p.green, 1);
      EXPECT_EQ(p.alpha, 1);
      const bool closed = row.type == 1 && row.vert.back() == 90;
      EXPECT_EQ(p.vertices.back() == Vertex{}, closed);
    }
    const Figure solid = CXXXFigures::BuildSolid(CXXX::gfnFileInput(1), 0, 1, 0);
    ASSERT_EQ(solid.size(), row.bands);
    for (const Primitive& p : solid) {
      EXPECT_EQ(p.kind, Primitive::TriangleStrip);
      EXPECT_EQ(p.vertices.size(), row.bandLength);
      EXPECT_EQ(p.alpha, 0.25f);
    }
  }
}

TEST_F(FiguresTest, MirrorCopiesGiveTheWholeShape) {
  compared(1);
  // A quadrant gives the 8 planes 0, 45, ..., 315, the plane at 270 twice.
  file(1, constant(1, {0, 45, 90}, AngleSteps(10, 90, 10), 100), 1);
  std::map<int, int> planes;
  for (const Primitive& p : CXXXFigures::BuildLine(CXXX::gfnFileInput(1), 1, 0, 0)) ++planes[azimuth(p.vertices[0])];
  EXPECT_EQ(planes, (std::map<int, int>{{0, 1}, {45, 1}, {90, 1}, {135, 1}, {180, 1}, {225, 1}, {270, 2}, {315, 1}}));
  // A full web closes its solid with a band from its last plane to its first.
  file(1, WebByAngle(1, {0, 90, 180, 270, 360}, AngleSteps(10, 170, 10), [](float h, float) { return 100 + h / 10; }), 3);
  const Figure solid = CXXXFigures::BuildSolid(CXXX::gfnFileInput(1), 1, 0, 0);
  ASSERT_EQ(solid.size(), 5u);
  const Primitive& last = solid.back();
  const double r360 = length(last.vertices[0]), r0 = length(last.vertices[1]);
  EXPECT_NEAR(r360, 136.0 / 136, 1e-5);
  EXPECT_NEAR(r0, 100.0 / 136, 1e-5);
  std::set<int> covered;
  for (const Primitive& p : solid)
    for (const Vertex& v : p.vertices) covered.insert(azimuth(v));
  EXPECT_EQ(covered, (std::set<int>{0, 90, 180, 270}));
  // A type B quarter: each strip runs from vertical angle 90 through 0 to -90.
  file(1, constant(2, {0, 45, 90}, AngleSteps(0, 90, 10), 100), 5);
  const Figure b = CXXXFigures::BuildLine(CXXX::gfnFileInput(1), 1, 0, 0);
  const Primitive& first = b.front();
  EXPECT_NEAR(first.vertices.front().z, -1, 1e-5);  // B(0, 90) = -sin 90
  EXPECT_NEAR(first.vertices[9].y, -1, 1e-5);       // the beam axis
  EXPECT_NEAR(first.vertices.back().z, 1, 1e-5);
  // The first half mirrors the horizontal angles: B(-45, 0) lies toward -X.
  EXPECT_LT(b[1].vertices[9].x, -0.5f);
  EXPECT_GT(b[4].vertices[9].x, 0.5f);
}

TEST_F(FiguresTest, MarkersFollowTheSymmetryClass) {
  struct Row {
    int cls, type;
    std::vector<float> hor, vert;
    std::size_t marks;
  };
  const std::vector<Row> rows = {
      {0, 1, {0}, {0, 45, 90}, 24},          {1, 1, {0, 45, 90}, {0, 45, 90}, 4},
      {2, 1, {0, 90, 180}, {0, 45, 90}, 2},  {3, 1, {0, 180, 360}, {0, 45, 90}, 1},
      {4, 1, {90, 180, 270}, {0, 45, 90}, 2}, {5, 2, {0, 45}, {0, 45}, 4},
      {6, 2, {0, 45}, {-45, 0, 45}, 2},      {7, 2, {-45, 0, 45}, {0, 45}, 2},
      {8, 2, {-45, 0, 45}, {-45, 0, 45}, 1},
  };
  compared(1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cls);
    // The maximum at the second horizontal (or the only) and the second vertical angle.
    file(1, WebByIndex(row.type, row.hor, row.vert, [&](int h, int v) { return h == std::min<int>(2, row.hor.size()) && v == 2 ? 500.0 : 100.0; }), row.cls);
    const Figure m = CXXXFigures::BuildMaxCD(CXXX::gfnFileInput(1));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].vertices.size(), 2 * row.marks);
    std::set<std::tuple<long, long, long>> distinct;
    for (std::size_t k = 0; k < m[0].vertices.size(); k += 2) {
      const Vertex& u = m[0].vertices[k];
      distinct.insert({std::lround(u.x * 1000), std::lround(u.y * 1000), std::lround(u.z * 1000)});
    }
    EXPECT_EQ(distinct.size(), row.marks);
  }
}

// ---- the view on an off-screen canvas -------------------------------------------------------------

class ViewTest : public FiguresTest {
 protected:
  void SetUp() override {
    testApp();
    FiguresTest::SetUp();
    platform::MsgBoxScript::Reset();
    platform::MsgBoxScript::SetScripted(true);
    canvas = std::make_unique<platform::PictureBox>();
    canvas->resize(200, 200);
    for (auto& c : boxes) {
      c = std::make_unique<QCheckBox>();
      c->setChecked(true);
    }
    hudBox = std::make_unique<QCheckBox>();
    maxxBox = std::make_unique<QCheckBox>();
    phoBox = std::make_unique<QComboBox>();
    displayBox = std::make_unique<QComboBox>();
    pho().addItems({"Type C", "Type B"});
    display().addItems({"Solid", "Lines"});
    CXXX::Links l;
    l.Canvas3D = canvas.get();
    l.chkHUD = hudBox.get();
    l.chkMaxx = maxxBox.get();
    for (int i = 0; i < 3; ++i) l.chkFile[i] = boxes[i].get();
    l.cmbPho = phoBox.get();
    l.cmbDisplay = displayBox.get();
    l.ready = [] { return true; };
    l.backColor = [] { return 0xFFFFFFL; };
    view = std::make_unique<CXXX>(l);
    // File 1: a ring of candela largest at 90 degrees (a horizontal disc), file 2 the same in green.
    compared(2);
    for (int f = 1; f <= 2; ++f)
      file(f, WebByAngle(1, {0}, AngleSteps(0, 180, 10), [](float, float v) { return 200 + 800 * std::sin(v * M_PI / 180); }), 0);
  }
  void TearDown() override {
    view.reset();
    mMain::ViewWidth = mMain::ViewHeight = 0;
    platform::MsgBoxScript::Reset();
  }
  void start() {
    view->RollAngle = 30;  // the horizontal figures seen from above, not edge-on
    view->InitGL();
    ASSERT_TRUE(view->Camera);
    view->InitWEB();
    view->Reshape(200, 200);
  }
  // Three 1-degree webs (361 x 181 angles, class 3), with the reference system and the markers.
  void oneDegreeWebs() {
    compared(3);
    for (int f = 1; f <= 3; ++f)
      file(f, WebByAngle(1, AngleSteps(0, 360, 1), AngleSteps(0, 180, 1), [f](float h, float v) {
             return 1000.0 * f * (1.2 + std::sin(v * M_PI / 180) * std::cos((h - 40 * f) * M_PI / 180));
           }), 3);
    start();
    hud().setChecked(true);
    maxx().setChecked(true);
  }
  // Parts as small as a web of several times the triangles takes: the 1-degree webs' frames at
  // 600 x 600 are then drawn in several parts.
  void inSmallParts() {
    view->PartedFrom = 60000;
    view->PartTriangles = 30000;
  }
  // Waits, with events flowing, for a frame drawn in parts.
  static bool waitForFrame(CXXX& v) {
    return waitFor([&] { return !v.FramePending(); });
  }
  // The frame of the view's angles drawn at once.
  QImage wholeFrame() {
    const std::size_t parted = view->PartedFrom;
    view->PartedFrom = SIZE_MAX;
    view->Draw();
    view->PartedFrom = parted;
    return canvas->Picture();
  }
  // Pixels of the frame that pass a test of their colour.
  template <typename Test>
  int count(Test test) {
    view->Draw();
    const QImage img = canvas->Picture();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += test(img.pixelColor(x, y));
    return n;
  }
  static bool magenta(QColor c) { return c.red() > 200 && c.blue() > 200 && c.green() < 60; }
  static bool yellow(QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() < 60; }
  static bool pureRed(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
  // The red and the green file's translucent solid over white, lit or on its far side.
  static bool pink(QColor c) { return c.red() > c.green() + 30 && c.green() > 100 && c.blue() > 100; }
  static bool greenish(QColor c) { return c.green() > c.red() + 30 && c.red() > 100 && c.blue() > 100; }

  std::unique_ptr<platform::PictureBox> canvas;
  std::array<std::unique_ptr<QCheckBox>, 3> boxes;
  // Made in SetUp, once the application exists.
  std::unique_ptr<QCheckBox> hudBox, maxxBox;
  std::unique_ptr<QComboBox> phoBox, displayBox;
  QCheckBox& hud() { return *hudBox; }
  QCheckBox& maxx() { return *maxxBox; }
  QComboBox& pho() { return *phoBox; }
  QComboBox& display() { return *displayBox; }
  std::unique_ptr<CXXX> view;
};

TEST_F(ViewTest, EachControlShowsItsFigure) {
  CompareFileCount = 1;  // slot 2 holds a file, but this comparison has one
  start();
  boxes[1]->setChecked(true);
  EXPECT_EQ(count(greenish), 0);
  EXPECT_EQ(view->LineLists[2], 0);
  // Markers only with "Max. Candela".
  EXPECT_EQ(count(magenta), 0);
  maxx().setChecked(true);
  EXPECT_GT(count(magenta), 20);
  maxx().setChecked(false);
  // The translucent solid on "Solid", the opaque lines on "Lines".
  EXPECT_GT(count(pink), 100);
  EXPECT_EQ(count(pureRed), 0);
  display().setCurrentIndex(1);
  EXPECT_GT(count(pureRed), 20);
  // Unticking the file hides its figure and its markers.
  maxx().setChecked(true);
  boxes[0]->setChecked(false);
  EXPECT_EQ(count(pureRed), 0);
  EXPECT_EQ(count(magenta), 0);
  // The yellow type B arc only with "Type B" chosen, whatever the files' type.
  hud().setChecked(true);
  EXPECT_EQ(count(yellow), 0);
  pho().setCurrentIndex(1);
  EXPECT_GT(count(yellow), 20);
  hud().setChecked(false);
  EXPECT_EQ(count(yellow), 0);
}

TEST_F(ViewTest, ZoomDragAndTumbleMoveTheCamera) {
  start();
  auto eye = [&] {
    float x, y, z;
    view->Camera->GetEyePos(x, y, z);
    return z;
  };
  struct Row {
    const char* name;
    std::function<void()> act;
    int times;
    float eyeAfter;
  };
  const std::vector<Row> rows = {
      {"zoom in stops at 0.1", [&] { view->ZoomIn(); }, 120, 0.1f},
      {"zoom out stops at 500", [&] { view->ZoomOut(); }, 200, 500},
      {"zoom to the start", [&] { view->ZoomExt(); }, 1, 3},
      {"key Up zooms in", [&] { view->KeyDown(38, 0); }, 1, 3 * 0.95f},
      {"key minus zooms out", [&] { view->KeyDown(109, 0); }, 1, 3 * 0.95f * 1.05f},
      {"keys Left and Right do nothing", [&] { view->KeyDown(37, 0), view->KeyDown(39, 0); }, 1, 3 * 0.95f * 1.05f},
      {"Shift-drags upward stop at 1", [&] { view->MouseMove(1, 1, 10, 10); }, 100, 1},
      {"a sideways Shift-drag zooms in", [&] { view->ZoomExt(), view->MouseMove(1, 1, 50, 10); }, 1, 3 * 0.95f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (int i = 0; i < row.times; ++i) row.act();
    EXPECT_NEAR(view->EyeDistance, row.eyeAfter, 1e-4);
    EXPECT_NEAR(eye(), row.eyeAfter, 1e-4);
  }
  // The first move after a release only anchors; a drag of 400 pixels turns by 400 modulo 360.
  const QImage before = canvas->Picture();
  view->MouseUp(1, 0, 0, 0);
  view->MouseMove(1, 0, 100, 100);
  EXPECT_EQ(view->OrientAngle, 0);
  view->MouseMove(1, 0, 500, 130);
  EXPECT_EQ(view->OrientAngle, 40);
  EXPECT_EQ(view->TiltAngle, 30);
  view->MouseMove(1, 0, 100, 130);
  EXPECT_EQ(view->OrientAngle, 0);
  view->MouseMove(1, 0, -300, 130);
  EXPECT_EQ(view->OrientAngle, -40);
  // The right button turns nothing.
  view->MouseMove(2, 0, 0, 0);
  EXPECT_EQ(view->OrientAngle, -40);
  EXPECT_NE(canvas->Picture(), before);
  // A double click levels the view and keeps the zoom.
  view->Stabilize();
  EXPECT_EQ(view->OrientAngle, 0);
  EXPECT_EQ(view->TiltAngle, 0);
  EXPECT_NEAR(view->EyeDistance, 3 * 0.95f, 1e-4);
  // Tumble steps 5, 1, 0, 0: after 72 ticks the orient angle is back at 0.
  TumbleOrient = 5, TumbleTilt = 1, TumbleRoll = 0, TumbleSpin = 0;
  const long frames = view->FramesDrawn;
  for (int i = 0; i < 72; ++i) view->Tumble();
  EXPECT_EQ(view->FramesDrawn - frames, 72);
  EXPECT_EQ(view->OrientAngle, 0);
  EXPECT_EQ(view->TiltAngle, 72);
  EXPECT_EQ(view->RollAngle, 0);
}

TEST_F(ViewTest, ABuildThatFailsNamesItsStep) {
  // No file with a maximum above 0: the line figure divides by a scale of 0. The solid before it
  // drops its failure silently; the line figure's ends the build with its step.
  for (int f = 1; f <= 2; ++f) CompareRecords(f).MaxCandela = 0;
  start();
  ASSERT_EQ(platform::MsgBoxScript::Log().size(), 1u);
  EXPECT_EQ(platform::MsgBoxScript::Log()[0].prompt.toStdString(), "CreateSikud Division by zero11");
  EXPECT_NE(view->ReferenceListC, 0);
  EXPECT_EQ(view->SolidLists[1], 0);
  EXPECT_EQ(view->MaxCDLists[1], 0);
  // The view still draws its reference system.
  hud().setChecked(true);
  EXPECT_GT(count(pureRed), 10);
}

// Three 1-degree webs (361 x 181 angles, class 3) as solids and as lines, with the reference
// system and the markers: each still frame equals the picture kept of it, pixel for pixel.
TEST_F(ViewTest, StillFramesOfThreeOneDegreeWebsShowWhatTheyShowed) {
  oneDegreeWebs();
  struct Row {
    const char* picture;
    int display;  // 0 Solid, 1 Lines
    float orient, tilt;
  };
  for (const Row& row : {Row{"matchwell-still-solid", 0, 0, 0}, Row{"matchwell-still-solid-turned", 0, 40, 25},
                         Row{"matchwell-still-lines", 1, 40, 25}}) {
    SCOPED_TRACE(row.picture);
    display().setCurrentIndex(row.display);
    view->OrientAngle = row.orient;
    view->TiltAngle = row.tilt;
    view->Draw();
    ASSERT_TRUE(waitForFrame(*view));
    EXPECT_EQ(DifferingPixels(canvas->Picture(), row.picture), 0);
  }
}

// On a canvas of 600 x 600 the meshes of three 1-degree webs keep far more triangles than a frame
// draws at once. A still frame first shows the drag frame of its view, then, after the turns of
// the event loop that draw it, the frame drawn at once, pixel for pixel; FinishFrame gives it
// at once. The release after a drag keeps the drag frame until the whole frame replaces it.
TEST_F(ViewTest, ALargeStillFrameShowsTheDragFrameFirstThenTheWholeFrame) {
  oneDegreeWebs();
  inSmallParts();
  canvas->resize(600, 600);
  view->Reshape(600, 600);
  view->OrientAngle = 40;
  view->TiltAngle = 25;
  const QImage whole = wholeFrame();
  // A drag frame of the same view: the first move of a drag only takes the position.
  view->MouseMove(1, 0, 50, 50);
  ASSERT_FALSE(view->FramePending());
  const QImage dragged = canvas->Picture();
  ASSERT_NE(dragged, whole);
  const long frames = view->FramesDrawn;
  view->MouseUp(1, 0, 50, 50);
  ASSERT_TRUE(view->FramePending());
  EXPECT_EQ(canvas->Picture(), dragged);
  int turns = 0;
  bool keptDragFrame = true;
  ASSERT_TRUE(waitFor([&] {
    if (!view->FramePending()) return true;
    ++turns;
    keptDragFrame = keptDragFrame && canvas->Picture() == dragged;
    return false;
  }));
  EXPECT_TRUE(keptDragFrame);
  EXPECT_GT(turns, 2);
  EXPECT_EQ(canvas->Picture(), whole);
  // A still request shows the drag frame at once.
  view->Draw();
  ASSERT_TRUE(view->FramePending());
  EXPECT_EQ(canvas->Picture(), dragged);
  ASSERT_TRUE(waitForFrame(*view));
  EXPECT_EQ(canvas->Picture(), whole);
  view->Draw();
  view->FinishFrame();
  EXPECT_FALSE(view->FramePending());
  EXPECT_EQ(canvas->Picture(), whole);
  EXPECT_EQ(view->FramesDrawn, frames + 3) << "a frame in parts counts once";
  // "Lines" sends the renderer no mesh: drawn at once.
  display().setCurrentIndex(1);
  view->Draw();
  EXPECT_FALSE(view->FramePending());
}

// Whatever asks for a frame while one is drawn in parts drops it: the canvas shows the newer
// view's frame, and nothing of the older frame reaches the canvas after it.
TEST_F(ViewTest, ARequestWhileAFrameIsDrawnInPartsDropsIt) {
  oneDegreeWebs();
  inSmallParts();
  canvas->resize(600, 600);
  view->Reshape(600, 600);
  ASSERT_TRUE(waitForFrame(*view));
  struct Row {
    const char* what;
    std::function<void()> request;
    bool whole;  // the request's own still frame follows; else the canvas keeps what it shows
  };
  const std::vector<Row> rows = {
      {"another frame", [&] { view->OrientAngle += 30, view->Draw(); }, true},
      {"a zoom", [&] { view->ZoomIn(); }, true},
      {"a reshape", [&] { view->Reshape(500, 400); }, true},
      {"a drag move", [&] { view->MouseMove(1, 0, 50, 50); }, false},
      {"a build", [&] { view->InitWEB(); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    view->TiltAngle += 10;
    view->Draw();
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->FramePending());
    row.request();
    if (row.whole) {
      ASSERT_TRUE(waitForFrame(*view));
      const QImage shown = canvas->Picture();
      EXPECT_EQ(shown, wholeFrame());
    } else {
      EXPECT_FALSE(view->FramePending());
      const QImage shown = canvas->Picture();
      for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
      EXPECT_EQ(canvas->Picture(), shown);
    }
    view->MouseUp(1, 0, 50, 50);
    view->FinishFrame();
  }
  // The view's end drops its frame too.
  view->Draw();
  ASSERT_TRUE(view->FramePending());
  view.reset();
  QCoreApplication::processEvents();
}

// A ball lit from the eye, worked out for each pixel of a 200 x 200 frame from the eye at 3 (field
// of view 45 degrees) by the ray through it: light 0 shines along +Z of the eye, a surface's red is
// the red file's 1 times 0.2 (the ambient light) plus 0.8 times the cosine of its normal to +Z
// (nothing where it faces away), and each of the two layers a ray crosses blends at alpha 0.25 over what
// lies behind it, in either order.
struct LitBall {
  double centreY, radius;  // in model units, the centre on the vertical axis
  struct Ray {
    double miss;                // the least distance of the ray from the centre, in radii
    double low = 0, high = 0;  // the red channel's bounds where it crosses the ball
  };
  Ray at(int px, int py) const {
    const double t = std::tan(22.5 * M_PI / 180);
    double d[3] = {((px + 0.5) / 100 - 1) * t, (1 - (py + 0.5) / 100) * t, -1};
    const double norm = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& c : d) c /= norm;
    const double cy = centreY, cz = -3;  // the centre in eye coordinates
    const double along = d[1] * cy + d[2] * cz;
    const double miss2 = cy * cy + cz * cz - along * along;
    Ray ray{std::sqrt(miss2) / radius};
    if (ray.miss >= 1) return ray;
    const double half = std::sqrt(radius * radius - miss2);
    auto lit = [&](double s) { return 0.2 + 0.8 * std::max(0.0, (s * d[2] - cz) / radius); };
    const double front = lit(along - half), back = lit(along + half);
    const double a = 0.25, behind = (1 - a) * (1 - a);
    const double v1 = behind + a * (1 - a) * back + a * front, v2 = behind + a * (1 - a) * front + a * back;
    ray.low = 255 * std::min(v1, v2);
    ray.high = 255 * std::max(v1, v2);
    return ray;
  }
};

// "Solid" shades each file's solid by its orientation to the light: a uniform web (a ball about the
// luminaire) and a cosine web (a ball below it, touching it) show, pixel for pixel, the shades of a
// lit ball, whichever symmetry class gives their planes (mirror copies wind their strips the other
// way), as still frames and while the mouse drags a 1-degree web; its middle is clearly brighter
// than its rim, and it has no hole (both layers everywhere, the green and blue of the red file's
// two layers over white).
TEST_F(ViewTest, SolidsShadeAsLitBalls) {
  struct Row {
    const char* what;
    int type, cls;
    std::vector<float> hor, vert;
    bool cosine, drag;
  };
  const std::vector<Row> rows = {
      {"uniform, one plane turned", 1, 0, {0}, AngleSteps(0, 180, 5), false, false},
      {"uniform, a quadrant", 1, 1, AngleSteps(0, 90, 10), AngleSteps(0, 180, 10), false, false},
      {"uniform, every plane", 1, 3, AngleSteps(0, 360, 10), AngleSteps(0, 180, 10), false, false},
      {"uniform, type B quarter", 2, 5, AngleSteps(0, 180, 10), AngleSteps(0, 90, 10), false, false},
      {"cosine, every plane", 1, 3, AngleSteps(0, 360, 10), AngleSteps(0, 180, 5), true, false},
      {"cosine, 1 degree, dragged", 1, 3, AngleSteps(0, 360, 1), AngleSteps(0, 180, 1), true, true},
  };
  compared(1);
  start();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    file(1, WebByAngle(row.type, row.hor, row.vert, [&](float, float v) {
           return row.cosine ? 1000 * std::max(0.0, std::cos(v * M_PI / 180)) : 1000.0;
         }), row.cls);
    view->InitWEB();
    view->OrientAngle = view->TiltAngle = view->RollAngle = 0;
    if (row.drag) {
      // Sideways only: the ball turns about its own axis.
      view->MouseMove(1, 0, 50, 50);
      view->MouseMove(1, 0, 60, 50);
      ASSERT_NE(view->SolidDragLists[1], 0);
    } else {
      view->Draw();
    }
    const QImage img = canvas->Picture();
    const LitBall ball = row.cosine ? LitBall{-0.5, 0.5} : LitBall{0, 1};
    int checked = 0, wrong = 0, stray = 0, middles = 0, rims = 0;
    double middle = 0, rim = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        const QColor c = img.pixelColor(x, y);
        const LitBall::Ray ray = ball.at(x, y);
        // Near the outline the web's polygon and the ball part.
        if (ray.miss > 1.05) stray += c != QColor(Qt::white);
        if (ray.miss > 0.95) continue;
        ++checked;
        // The two blends round, and a drag frame's display list lights by a level or two otherwise;
        // the drag copy of a 1-degree web (every third angle) is a coarser polygon, whose facets
        // near its outline stand a level or two further off the ball.
        const int margin = row.drag ? 6 : 4;
        const bool ok = c.red() >= ray.low - margin && c.red() <= ray.high + margin && std::abs(c.green() - 143) <= 2 &&
                        std::abs(c.blue() - 143) <= 2;
        if (!ok && ++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << ", " << y << ": " << c.red() << " " << c.green() << " " << c.blue()
                        << ", red from " << ray.low << " to " << ray.high;
        if (ray.miss < 0.2) middle += c.red(), ++middles;
        if (ray.miss > 0.9) rim += c.red(), ++rims;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(stray, 0);
    EXPECT_GT(checked, 4000);
    ASSERT_GT(middles, 20);
    ASSERT_GT(rims, 20);
    EXPECT_GT(middle / middles - rim / rims, 10);
    view->MouseUp(1, 0, 60, 50);
  }
}

}  // namespace
