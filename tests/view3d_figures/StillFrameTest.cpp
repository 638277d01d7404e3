// What a frame of the viewer's 3-D view shows, against pictures of the view kept in
// tests/fixtures/frames, on a web of planes 1 degree and vertical angles 0.25 degrees apart (361 x
// 721 angles, whose line figure of planes 5 degrees apart is still large enough for a drag list):
// still frames at several orientations, and a drag with the mouse, whose frames are drawn from the
// drag list and whose release leaves the still frame of where it ended; and the solid's form in the
// lines of a dense web and of a coarse one.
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

// The share of the background among the pixels inside the solid's outline (from the first to the
// last pixel of the lines' colour on each row): 0 where the lines cover the solid in one flat shape.
double BackgroundInsideOutline(const QImage& frame, QRgb lines) {
  long inside = 0, background = 0;
  const QRgb back = frame.pixel(0, 0);
  for (int y = 0; y < frame.height(); ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < frame.width(); ++x)
      if ((frame.pixel(x, y) & 0xFFFFFF) == (lines & 0xFFFFFF)) {
        if (first < 0) first = x;
        last = x;
      }
    for (int x = first; first >= 0 && x <= last; ++x, ++inside) background += frame.pixel(x, y) == back;
  }
  return inside ? double(background) / double(inside) : 0;
}

// A web of planes 1 degree apart shows its solid as lines with the background between them, as a
// web of planes 5 degrees apart does, seen from the side and from below.
TEST_F(StillFrameTest, TheLinesOfADenseWebLeaveTheSolidsFormToRead) {
  for (QCheckBox* b : {hud.get(), fixture.get(), maxx.get()}) b->setChecked(false);
  struct Row {
    const char* name;
    float planeStep;
  };
  start();
  std::vector<double> shares;
  for (const Row& row : {Row{"1 degree", 1}, Row{"5 degrees", 5}}) {
    record = web(row.planeStep, 1);
    view->InitWEB();
    for (auto [orient, tilt] : {std::pair{0.0f, 0.0f}, {30.0f, -70.0f}}) {
      SCOPED_TRACE(std::string(row.name) + " at tilt " + std::to_string(tilt));
      turn(orient, tilt, 0, 0);
      shares.push_back(BackgroundInsideOutline(frame(), qRgb(255, 255, 255)));
      // Lines on every pixel leave a few gaps only (below 0.2 for planes 1 degree apart).
      EXPECT_GT(shares.back(), 0.4);
    }
  }
  EXPECT_NEAR(shares[0], shares[2], 0.1);
  EXPECT_NEAR(shares[1], shares[3], 0.1);
}

}  // namespace
