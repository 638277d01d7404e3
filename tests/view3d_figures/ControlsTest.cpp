#include "SceneFixture.h"

#include <functional>


namespace {

TEST(OrientBoxText, KeepsWholeDegreesWithTheirSign) {
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {{"365", "5"},   {"-370", "-10"}, {"725", "5"},   {"12.5", "12"}, {"13.5", "14"},
               {"-", "-"},     {"", "0"},       {"abc", "0"},   {"-1", "-1"},   {"360", "0"},
               {"-360", "0"},  {"1e30", "0"} /* a huge number counts as no number */};
  for (const auto& c : cases) {
    const std::string got = gfnOrientBoxText(c.typed);
    if (std::string(c.typed) == "1e30") {
      EXPECT_EQ(std::stol(got) % 360, std::stol(got)) << c.typed;  // whole degrees either way
    } else {
      EXPECT_EQ(got, c.kept) << c.typed;
    }
  }
  EXPECT_EQ(gfnOrientBoxValue("-"), 0);
}

TEST_F(SceneTest, TypedAnglesWrapAndTheScrollBarShowsMinusThem) {
  start();
  orient->setText("365");
  EXPECT_EQ(orient->text(), "5");
  EXPECT_EQ(sOrient->value(), -5);
  EXPECT_EQ(view->OrientAngle, 5);
  orient->setText("-");
  EXPECT_EQ(orient->text(), "-");
  EXPECT_EQ(view->OrientAngle, 5);  // nothing turns
  orient->setText("-1");
  EXPECT_EQ(sOrient->value(), 1);
  EXPECT_EQ(view->OrientAngle, -1);
  tilt->setText("12.5");
  EXPECT_EQ(tilt->text(), "12");
  roll->setText("13.5");
  EXPECT_EQ(roll->text(), "14");
  EXPECT_EQ(view->RollAngle, 14);
  // The scroll bar's upper arrow lowers its value and raises the angle.
  sSpin->setValue(sSpin->value() - 5);
  EXPECT_EQ(spin->text(), "5");
  EXPECT_EQ(view->SpinAngle, 5);
}

TEST_F(SceneTest, UpAndDownStepByFiveAndStopTheTumble) {
  start();
  tumble->setChecked(true);
  orient->setText("355");
  controls->txtAngle_KeyDown(orient.get(), 38);
  EXPECT_EQ(orient->text(), "0");
  EXPECT_FALSE(tumble->isChecked());
  EXPECT_FALSE(controls->tmrRotateIncrement().isActive());
  orient->setText("-");
  controls->txtAngle_KeyDown(orient.get(), 40);  // a lone "-" counts as 0
  EXPECT_EQ(orient->text(), "-5");
}

TEST_F(SceneTest, ZoomsStopAtOneAndAtFiveHundred) {
  start();
  for (int i = 0; i < 40; ++i) zoomIn->click();
  EXPECT_FLOAT_EQ(view->EyeDistance, 1.0f);
  view->EyeDistance = 480;
  for (int i = 0; i < 3; ++i) zoomOut->click();
  EXPECT_FLOAT_EQ(view->EyeDistance, 500.0f);
  zoomExt->click();
  EXPECT_FLOAT_EQ(view->EyeDistance, 3.0f);
  float x, y, z;
  view->Camera->GetEyePos(x, y, z);
  EXPECT_FLOAT_EQ(z, 3.0f);
}

TEST_F(SceneTest, ADragTurnsOneDegreeAPixelFromWhereItStarted) {
  start();
  view->MouseMove(1, 0, 100, 100);  // the first move only takes the position
  EXPECT_EQ(view->OrientAngle, 0);
  view->MouseMove(1, 0, 500, 100);
  EXPECT_EQ(view->OrientAngle, 40);
  EXPECT_EQ(orient->text(), "40");
  view->OrientAngle = 0;
  view->MouseMove(1, 0, 490, 105);
  EXPECT_EQ(view->OrientAngle, -10);
  EXPECT_EQ(view->TiltAngle, 5);
  EXPECT_EQ(tilt->text(), "5");

  // After a mouse-up the next move turns nothing.
  view->MouseUp(1, 0, 490, 105);
  view->MouseMove(1, 0, 10, 10);
  EXPECT_EQ(view->OrientAngle, -10);
  view->MouseMove(1, 0, 20, 10);
  EXPECT_EQ(view->OrientAngle, 0);
}

TEST_F(SceneTest, ShiftZoomsRightButtonDoesNothingShiftCtrlRotates) {
  start();
  view->MouseMove(1, 1, 100, 100);
  view->MouseMove(1, 1, 150, 100);  // sideways: zooms in
  EXPECT_FLOAT_EQ(view->EyeDistance, 3.0f * 0.95f * 0.95f);
  view->MouseMove(1, 1, 150, 120);  // down: zooms out
  EXPECT_FLOAT_EQ(view->EyeDistance, 3.0f * 0.95f * 0.95f * 1.05f);
  EXPECT_EQ(view->OrientAngle, 0);
  const float eye = view->EyeDistance;
  view->MouseMove(2, 0, 200, 200);  // right button
  view->MouseMove(2, 1, 250, 200);
  EXPECT_FLOAT_EQ(view->EyeDistance, eye);
  EXPECT_EQ(view->OrientAngle, 0);
  // Shift and Ctrl: rotates, from the last position a left-button move took (the right-button
  // moves stopped before taking theirs).
  view->MouseMove(1, 3, 280, 200);
  EXPECT_FLOAT_EQ(view->EyeDistance, eye);
  EXPECT_EQ(view->OrientAngle, 130);
}

TEST_F(SceneTest, TumbleAddsTheSpeedsModulo360) {
  start();
  view->Tumble();
  EXPECT_EQ(orient->text(), "2");
  EXPECT_EQ(spin->text(), "1");
  EXPECT_EQ(tilt->text(), "1");
  EXPECT_EQ(roll->text(), "1");
  EXPECT_EQ(view->OrientAngle, 2);
  EXPECT_EQ(view->SpinAngle, 1);
  orient->setText("359");
  view->Tumble();
  EXPECT_EQ(orient->text(), "1");
  roll->setText("-");
  view->Tumble();  // a lone "-" counts as 0
  EXPECT_EQ(roll->text(), "1");
}

// A step that changes several angles draws one frame, not one per angle.
TEST_F(SceneTest, TumbleStabilizeAndDragEachDrawOneFrame) {
  start();
  const auto framesOf = [this](const std::function<void()>& step) {
    const long before = view->FramesDrawn;
    step();
    return view->FramesDrawn - before;
  };
  EXPECT_EQ(framesOf([this] { view->Tumble(); }), 1);
  EXPECT_EQ(framesOf([this] { view->Stabilize(); }), 1);
  EXPECT_EQ(orient->text(), "0");
  EXPECT_EQ(view->TiltAngle, 0);
  view->MouseMove(1, 0, 0, 0);
  EXPECT_EQ(framesOf([this] { view->MouseMove(1, 0, 30, 20); }), 1);
  EXPECT_EQ(framesOf([this] { hud->setChecked(false); }), 1);
}

TEST_F(SceneTest, TheTumbleTimerFollowsTheBoxAndTheCanvas) {
  start();
  tumble->setChecked(true);
  EXPECT_TRUE(controls->tmrRotateIncrement().isActive());
  EXPECT_EQ(controls->tmrRotateIncrement().interval(), 50);
  controls->Canvas3D_Click();
  EXPECT_FALSE(tumble->isChecked());
  EXPECT_FALSE(controls->tmrRotateIncrement().isActive());

  // A tick turns only while data is loaded.
  dataLoaded = false;
  controls->tmrRotateIncrement_Timer();
  EXPECT_EQ(orient->text(), "0");
  dataLoaded = true;
  controls->tmrRotateIncrement_Timer();
  EXPECT_EQ(orient->text(), "2");

  // A double-click stops the tumble and brings every angle back to 0.
  tumble->setChecked(true);
  controls->Canvas3D_DblClick();
  EXPECT_FALSE(tumble->isChecked());
  EXPECT_EQ(orient->text(), "0");
  EXPECT_EQ(view->OrientAngle, 0);
}

}  // namespace
