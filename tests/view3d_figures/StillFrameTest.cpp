// What a frame of the viewer's 3-D view shows, against pictures of the view kept in
// tests/fixtures/frames, on a web of planes 1 degree and vertical angles 0.25 degrees apart (361 x
// 721 angles, whose line figure of planes 5 degrees apart is still large enough for a drag list):
// still frames at several orientations, and a drag with the mouse, whose frames are drawn from the
// drag list and whose release leaves the still frame of where it ended; and every plane of a dense
// web in the still frame, a thinned copy in the drag frames.
#include "FrameImages.h"
#include "SceneFixture.h"
#include "tests/WebRecord.h"

#include <QTest>

namespace {

class StillFrameTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    record = web(1, 0.25f);
    symmetryClass = 3;
    backColor = 0x402010;
    for (QCheckBox* b : {hud.get(), fixture.get(), maxx.get()}) b->setChecked(true);
  }
  // The solid of the tests, its planes `planeStep` and its vertical angles `vertStep` degrees apart.
  // With its maximum found, as the viewer's display preparation finds it.
  static PhotometricRecord web(float planeStep, float vertStep) {
    PhotometricRecord r = WebByAngle(1, AngleSteps(0, 360, planeStep), AngleSteps(0, 180, vertStep), [](float h, float v) {
      const double H = h * M_PI / 180, V = v * M_PI / 180;
      return 400 + 600 * std::sin(V) * (0.6 + 0.4 * std::cos(2 * H)) + 300 * std::cos(V);
    });
    r.MaxCandela = 0;
    for (int h = 1; h <= r.NumHorAngles; ++h)
      for (int v = 1; v <= r.NumVertAngles; ++v)
        if (r.Candela(h, v) > r.MaxCandela) {
          r.MaxCandela = r.Candela(h, v);
          r.MaxCandelaHorIndices.ReDim(1);
          r.MaxCandelaVertIndices.ReDim(1);
          r.MaxCandelaHorIndices(1) = h;
          r.MaxCandelaVertIndices(1) = v;
        }
    return r;
  }
  void turn(float orient, float tilt, float roll, float spin) {
    view->OrientAngle = orient;
    view->TiltAngle = tilt;
    view->RollAngle = roll;
    view->SpinAngle = spin;
    view->Draw();
  }
};

TEST_F(StillFrameTest, StillFramesShowWhatTheyShowed) {
  start();
  struct Row {
    const char* picture;
    float orient, tilt, roll, spin;
    bool hud;
  };
  for (const Row& row : {Row{"glimpser-still-front", 0, 0, 0, 0, true}, Row{"glimpser-still-turned", 35, 10, 0, 0, true},
                         Row{"glimpser-still-below", 200, -60, 10, 40, false}}) {
    SCOPED_TRACE(row.picture);
    hud->setChecked(row.hud);
    turn(row.orient, row.tilt, row.roll, row.spin);
    EXPECT_EQ(DifferingPixels(frame(), row.picture), 0);
  }
}

TEST_F(StillFrameTest, ADragDrawsTheDragListAndItsReleaseTheStillFrame) {
  start();
  ASSERT_NE(view->WebDragList, 0);
  turn(0, 0, 0, 0);
  QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseMove(canvas.get(), QPoint(120, 110));  // the first move takes the position
  QTest::mouseMove(canvas.get(), QPoint(155, 120));
  ASSERT_EQ(view->OrientAngle, 35);
  ASSERT_EQ(view->TiltAngle, 10);
  const QImage dragged = frame();
  QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(155, 120));
  const QImage released = frame();
  // The release leaves the still frame of the angles where the drag ended.
  EXPECT_EQ(DifferingPixels(released, "glimpser-still-turned"), 0);
  // The drag frame shows the solid in fewer lines: a frame of its own, of the same solid, whose
  // outline lies where the still frame's does.
  long differing = 0;
  for (int y = 0; y < released.height(); ++y)
    for (int x = 0; x < released.width(); ++x) differing += dragged.pixel(x, y) != released.pixel(x, y);
  EXPECT_GT(differing, 0);
  auto outline = [](const QImage& f) {
    QRect box;
    for (int y = 0; y < f.height(); ++y)
      for (int x = 0; x < f.width(); ++x)
        if ((f.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) box |= QRect(x, y, 1, 1);
    return box;
  };
  const QRect still = outline(released), drag = outline(dragged);
  ASSERT_FALSE(still.isEmpty());
  for (auto [a, b] : {std::pair{still.left(), drag.left()}, {still.right(), drag.right()}, {still.top(), drag.top()},
                      {still.bottom(), drag.bottom()}})
    EXPECT_LE(std::abs(a - b), 3) << "still " << a << ", dragged " << b;
  // A click without a move draws no further frame.
  const long frames = view->FramesDrawn;
  QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(view->FramesDrawn, frames);
}

// The pixels of a frame in the web's line colour.
long LinePixels(const QImage& frame, QRgb lines) {
  long n = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) n += (frame.pixel(x, y) & 0xFFFFFF) == (lines & 0xFFFFFF);
  return n;
}

// A web of planes 1 degree apart at a quarter of the scale, but for the plane at 3 degrees, which
// reaches the full scale: the still frame draws that plane, a half circle far outside the rest,
// while a drag frame draws from the copy of planes 5 degrees apart, which leaves it out and so
// shows what the web without the far plane shows. A web of planes 5 degrees apart draws every
// plane in its drag frames too.
TEST_F(StillFrameTest, TheStillFrameDrawsEveryPlaneAndADragFrameAThinnedCopy) {
  for (QCheckBox* b : {hud.get(), fixture.get(), maxx.get()}) b->setChecked(false);
  auto webWith = [](float planeStep, double farPlane) {
    PhotometricRecord r = WebByAngle(1, AngleSteps(0, 360, planeStep), AngleSteps(0, 180, 5),
                                     [&](float h, float) { return std::fabs(h - 3) < 0.01f ? farPlane : 250.0; });
    r.MaxCandela = 1000;
    r.MaxCandelaHorIndices.ReDim(1);
    r.MaxCandelaVertIndices.ReDim(1);
    r.MaxCandelaHorIndices(1) = r.MaxCandelaVertIndices(1) = 1;
    return r;
  };
  const QRgb white = qRgb(255, 255, 255);
  start();
  struct Frames {
    long still, dragged;
  };
  auto framesOf = [&](const PhotometricRecord& r) {
    record = r;
    view->InitWEB();
    EXPECT_NE(view->WebDragList, 0);
    turn(0, 0, 0, 0);
    Frames f{LinePixels(frame(), white), 0};
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(canvas.get(), QPoint(120, 110));  // the first move takes the position
    QTest::mouseMove(canvas.get(), QPoint(155, 120));
    f.dragged = LinePixels(frame(), white);
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(155, 120));
    return f;
  };
  const Frames far = framesOf(webWith(1, 1000)), near = framesOf(webWith(1, 250));
  // The far plane's half circle of radius 1 is some hundred pixels long.
  EXPECT_GT(far.still, near.still + 200);
  EXPECT_EQ(far.dragged, near.dragged);

  record = webWith(5, 1000);
  view->InitWEB();
  EXPECT_EQ(view->WebDragList, 0) << "a coarse web drags whole";
}

}  // namespace
