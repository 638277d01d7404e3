#include "SceneFixture.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

const QColor kRed(255, 0, 0), kWhite(255, 255, 255), kGreen(0, 255, 0), kMagenta(255, 0, 255);

// The row (top-down) at which a point at height y in the plane z = 0 appears: the camera's field
// of view in degrees, the eye at distance 3 on the z axis, a square 400 x 400 viewport.
double rowOf(double y, double fov) {
  const double f = 1.0 / std::tan(fov / 2 * M_PI / 180.0);
  const double ndc = f * y / 3.0;
  return (1.0 - ndc) / 2.0 * 400.0;
}

// The lowest row of the solid's picture: its strip that faces the eye (A = 90, which the fixed turn
// of -90 about y brings towards +z) projects lowest; the vertices are cos V (sin V, -cos V) there.
double lowestRow(double fov) {
  const double f = 1.0 / std::tan(fov / 2 * M_PI / 180.0);
  double lowest = 0;
  for (int v = 0; v <= 90; v += 5) {
    const double V = v * 0.01745329, r = std::cos(v * M_PI / 180);
    const double y = -r * std::cos(V), towardsEye = r * std::sin(V);
    lowest = std::max(lowest, (1.0 + f * -y / (3.0 - towardsEye)) / 2.0 * 400.0);
  }
  return lowest;
}

// The middle of the run of pixels of a colour on one row.
double middleOf(const QImage& img, int row, const QColor& color) {
  int first = -1, last = -1;
  for (int x = 0; x < img.width(); ++x)
    if (img.pixelColor(x, row) == color) {
      if (first < 0) first = x;
      last = x;
    }
  return (first + last) / 2.0;
}

struct Found {
  int count = 0, top = 1 << 20, bottom = -1, bottomColumn = -1;
};

Found find(const QImage& img, const QColor& color, int column = -1) {
  Found f;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      if (column >= 0 && x != column) continue;
      if (img.pixelColor(x, y) != color) continue;
      ++f.count;
      f.top = std::min(f.top, y);
      if (y > f.bottom) {
        f.bottom = y;
        f.bottomColumn = x;
      }
    }
  return f;
}

TEST_F(SceneTest, BeforeTheListsAFrameHoldsOnlyTheBackground) {
  view->InitGL();
  view->Reshape(400, 400);
  const QImage img = frame();
  EXPECT_EQ(find(img, kRed).count, 400 * 400);
}

TEST_F(SceneTest, TheSolidHangsBelowTheCentreWithItsLowestPointOnTheCentreColumn) {
  hud->setChecked(false);
  start();
  const QImage img = frame();
  for (const QPoint corner : {QPoint(0, 0), QPoint(399, 0), QPoint(0, 399), QPoint(399, 399)})
    EXPECT_EQ(img.pixelColor(corner), kRed);
  const Found white = find(img, kWhite);
  ASSERT_GT(white.count, 500);
  EXPECT_GE(white.top, 199);  // at or below the centre row
  EXPECT_NEAR(white.bottom, lowestRow(view->Camera->FieldOfView()), 1.5);
  EXPECT_NEAR(middleOf(img, white.bottom, kWhite), 199.5, 1);
  EXPECT_EQ(find(img, kMagenta).count, 0);
  EXPECT_EQ(find(img, kGreen).count, 0);
}

TEST_F(SceneTest, HeadsUpDisplayDrawsTheNadirLineDownTheCentreColumn) {
  maxx->setChecked(true);
  start();  // HUD checked
  frame().save(testOutputDir() + "/Glimpser-3d.png");  // for a person to look at
  const Found green = find(frame(), kGreen);
  ASSERT_GT(green.count, 0);
  // Below the solid's lowest point only the nadir line (to 1.1) is drawn.
  const int below = static_cast<int>(lowestRow(view->Camera->FieldOfView())) + 2;
  const int end = static_cast<int>(rowOf(-1.1, view->Camera->FieldOfView())) - 1;
  const QImage img = frame();
  int onCentre = 0;
  for (int y = below; y <= end; ++y) onCentre += img.pixelColor(199, y) == kGreen || img.pixelColor(200, y) == kGreen;
  EXPECT_EQ(onCentre, end - below + 1);
}

TEST_F(SceneTest, MaximumCandelaMarksStartJustBelowTheLowestPoint) {
  hud->setChecked(false);
  maxx->setChecked(true);
  start();
  const QImage img = frame();
  const Found magenta = find(img, kMagenta);
  ASSERT_GT(magenta.count, 0);
  EXPECT_GE(magenta.top, rowOf(-1.0, view->Camera->FieldOfView()) - 1);  // the mark starts at the maximum, hidden where the
  EXPECT_LE(magenta.top, lowestRow(view->Camera->FieldOfView()) + 2);    // solid's nearer lines cover it
  EXPECT_EQ(magenta.bottom, 399);  // 1.4 lies past the frame's edge
  EXPECT_NEAR(magenta.bottomColumn, 199.5, 1);
}

// The rotation order and the frame's orientation: a tilt of 180 about z stands the solid on its
// head, above the centre.
TEST_F(SceneTest, Tilt180PutsTheSolidAboveTheCentre) {
  hud->setChecked(false);
  start();
  tilt->setText("180");
  const Found white = find(frame(), kWhite);
  ASSERT_GT(white.count, 500);
  EXPECT_LE(white.bottom, 201);
  EXPECT_NEAR(white.top, 400 - lowestRow(view->Camera->FieldOfView()), 1.5);
}

TEST_F(SceneTest, BackgroundColourBytesAreRedGreenBlue) {
  backColor = 0xFF0000;
  start();
  EXPECT_EQ(frame().pixelColor(0, 0), QColor(0, 0, 255));
}

TEST_F(SceneTest, FixtureAndWebOnlyWhileDataIsLoaded) {
  hud->setChecked(false);
  dataLoaded = false;
  start();
  EXPECT_EQ(find(frame(), kRed).count, 400 * 400);
}

// Every settings OK builds the lists again: the earlier ones are deleted, not left to grow the
// context.
TEST_F(SceneTest, ANewBuildDeletesTheListsOfTheOldOne) {
  start();
  const std::vector<long> old = {view->WebList, view->ReferenceList, view->FixtureList, view->MaxCdList,
                                 view->RoomList};
  view->InitWEB();
  const std::vector<long> now = {view->WebList, view->ReferenceList, view->FixtureList, view->MaxCdList,
                                 view->RoomList};
  ASSERT_TRUE(mMain::gfnMakeCurrent());
  for (long id : old) {
    EXPECT_NE(id, 0);
    const bool reused = std::find(now.begin(), now.end(), id) != now.end();
    EXPECT_TRUE(reused || !glIsList(static_cast<GLuint>(id))) << id;
  }
  for (long id : now) EXPECT_TRUE(glIsList(static_cast<GLuint>(id))) << id;
}

TEST_F(SceneTest, ABuildErrorNamesItsStepAndStopsTheLaterLists) {
  start();
  record.NumVertAngles = 40;  // past the angle array
  view->InitWEB();
  const auto& log = platform::MsgBoxScript::Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].prompt, QStringLiteral("Create Web: Subscript out of range9"));
  EXPECT_EQ(view->MaxCdList, 0);  // deleted with the old build, not built again
}

TEST_F(SceneTest, WithoutAContextNothingIsDrawnOrMoved) {
  mMain::ForceFailure(mMain::Step::CreateContext);
  view->InitGL();
  EXPECT_FALSE(view->Camera);
  view->InitWEB();
  view->Reshape(300, 300);
  view->ZoomIn();
  view->MouseMove(1, 0, 10, 10);
  view->MouseMove(1, 0, 50, 10);
  view->Draw();
  EXPECT_EQ(view->FramesDrawn, 0);
  EXPECT_FLOAT_EQ(view->EyeDistance, 3.0f);
  EXPECT_EQ(view->OrientAngle, 0);
}

// Changed data: the context is made again on the same view; zoom and angles stay.
TEST_F(SceneTest, AFreshContextKeepsZoomAndAngles) {
  start();
  view->ZoomOut();
  orient->setText("30");
  mMain::gsbReleaseGL();
  view->InitGL();
  view->InitWEB();
  view->Reshape(400, 400);
  float x, y, z;
  view->Camera->GetEyePos(x, y, z);
  EXPECT_FLOAT_EQ(z, 3.0f * 1.05f);
  EXPECT_EQ(view->OrientAngle, 30);
  EXPECT_GT(find(frame(), kWhite).count, 500);
}

}  // namespace
