// What a frame of the viewer's 3-D view shows, against pictures of the view kept in
// tests/fixtures/frames, on a 1-degree web of 361 x 181 angles (large enough for a drag list):
// still frames at several orientations, and a drag with the mouse, whose frames are drawn from the
// drag list and whose release leaves the still frame of where it ended.
#include "FrameImages.h"
#include "SceneFixture.h"
#include "tests/WebRecord.h"

#include <QTest>

namespace {

class StillFrameTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    record = WebByAngle(1, AngleSteps(0, 360, 1), AngleSteps(0, 180, 1), [](float h, float v) {
      const double H = h * M_PI / 180, V = v * M_PI / 180;
      return 400 + 600 * std::sin(V) * (0.6 + 0.4 * std::cos(2 * H)) + 300 * std::cos(V);
    });
    record.MaxCandela = 0;
    for (int h = 1; h <= record.NumHorAngles; ++h)
      for (int v = 1; v <= record.NumVertAngles; ++v)
        if (record.Candela(h, v) > record.MaxCandela) {
          record.MaxCandela = record.Candela(h, v);
          record.MaxCandelaHorIndices.ReDim(1);
          record.MaxCandelaVertIndices.ReDim(1);
          record.MaxCandelaHorIndices(1) = h;
          record.MaxCandelaVertIndices(1) = v;
        }
    symmetryClass = 3;
    backColor = 0x402010;
    for (QCheckBox* b : {hud.get(), fixture.get(), maxx.get()}) b->setChecked(true);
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
  // The drag frame shows the solid in fewer lines: a frame of its own, close to the still one.
  long differing = 0;
  for (int y = 0; y < released.height(); ++y)
    for (int x = 0; x < released.width(); ++x) differing += dragged.pixel(x, y) != released.pixel(x, y);
  EXPECT_GT(differing, 0);
  EXPECT_LT(differing, released.width() * released.height() / 10);
  // A click without a move draws no further frame.
  const long frames = view->FramesDrawn;
  QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(view->FramesDrawn, frames);
}

}  // namespace
