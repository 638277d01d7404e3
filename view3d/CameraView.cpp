#include "view3d/CameraView.h"

#include "platform/MsgBox.h"
#include "platform/QtText.h"
#include "runtime/RuntimeError.h"
#include "view3d/mMain.h"

#include "view3d/GlRoute.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace view3d {

namespace {

// Rounded to the nearest whole number, halves to even.
long roundEven(double value) { return static_cast<long>(std::nearbyint(value)); }

constexpr float kFarthest = 500.0f;

}  // namespace

bool CameraView::OpenContext(platform::PictureBox* canvas) {
  if (canvas && mMain::gfnInitGLContext(*canvas)) return true;
  Camera.reset();
  return false;
}

void CameraView::StartCamera() {
  Camera = std::make_unique<CCamera>();
  Camera->FarPlane(1000);
  Camera->NearPlane(0.1);
  Camera->FieldOfView(45);
  setEye();
  Camera->SetTargetPos(0, 0, 0);
}

void CameraView::setEye() { Camera->SetEyePos(0, 0, EyeDistance); }

void CameraView::ApplyTurns() const {
  glRotatef(OrientAngle, 0, 1, 0);
  glRotatef(TiltAngle, 0, 0, 1);
  glRotatef(RollAngle, 1, 0, 0);
  glRotatef(SpinAngle, 0, 1, 0);
  glRotatef(FixedTurnY, 0, 1, 0);
  glRotatef(FixedTurnX, 1, 0, 0);
}

float CameraView::Turned(float angle, double step) { return static_cast<float>(roundEven(step + angle) % 360); }

void CameraView::Reshape(long width, long height) {
  if (!Camera || !mMain::gfnMakeCurrent()) return;
  Camera->FieldOfView(ViewAngle(width, height));
  Camera->OnSize(width, height, true);
  mMain::ViewWidth = width;
  mMain::ViewHeight = height;
  mMain::gfnResizeDIB(width, height);
  if (!FrameWaits()) Draw();
}

void CameraView::ZoomExt() {
  if (!Camera) return;
  EyeDistance = 3.0f;
  setEye();
  Draw();
}

void CameraView::ZoomIn() {
  if (!Camera) return;
  EyeDistance = std::max(EyeDistance * 0.95f, zoomInFloor_);
  setEye();
  Draw();
}

void CameraView::ZoomOut() {
  if (!Camera) return;
  EyeDistance = std::min(EyeDistance * 1.05f, kFarthest);
  setEye();
  Draw();
}

void CameraView::MouseUp(int, int, float, float) {
  FirstMove = true;
  if (Drag.Released()) Draw();
}

void CameraView::MouseMove(int button, int shift, float x, float y) {
  if (!Camera) return;
  if (FirstMove) {
    LastMouseX = roundEven(x);
    LastMouseY = roundEven(y);
    FirstMove = false;
  }
  if (button != 1) return;
  Drag.Moved();
  if (shift == 1) {
    EyeDistance *= y - LastMouseY > 0 ? 1.05f : 0.95f;
    EyeDistance = std::clamp(EyeDistance, 1.0f, kFarthest);
    setEye();
  } else {
    OrientAngle = Turned(OrientAngle, x - LastMouseX);
    TiltAngle = Turned(TiltAngle, y - LastMouseY);
    AnglesDragged();
  }
  Draw();
  LastMouseX = roundEven(x);
  LastMouseY = roundEven(y);
}

void CameraView::orient(float angle) {
  OrientAngle = angle;
  if (!HoldRedraw) Draw();
}

void CameraView::tilt(float angle) {
  TiltAngle = angle;
  if (!HoldRedraw) Draw();
}

void CameraView::roll(float angle) {
  RollAngle = angle;
  if (!HoldRedraw) Draw();
}

void CameraView::spin(float angle) {
  SpinAngle = angle;
  if (!HoldRedraw) Draw();
}

void gsbBuildSteps(const std::function<void(std::string& step)>& steps) {
  std::string step = "start";
  try {
    steps(step);
  } catch (const rt::RuntimeError& e) {
    platform::MsgBox(platform::ToQString(step + " " + e.description() + std::to_string(e.number())));
  } catch (const std::exception& e) {
    platform::MsgBox(platform::ToQString(step + " " + e.what() + "0"));
  }
}

int gfnShiftOf(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

MouseArgs gfnMouseArgs(const QMouseEvent& event, bool held) {
  const Qt::MouseButtons b = held ? event.buttons() : Qt::MouseButtons(event.button());
  // Qt's left, right and middle buttons have the old values 1, 2 and 4.
  const int button = static_cast<int>(b & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton));
  return {button, gfnShiftOf(event.modifiers()), static_cast<float>(event.position().x()),
          static_cast<float>(event.position().y())};
}

}  // namespace view3d
