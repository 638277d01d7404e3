#include "view3d/CCamera.h"

#include "view3d/GlRoute.h"

#include <GL/glu.h>

void CCamera::OnSize(long width, long height, bool reload) {
  if (height == 0) height = 1;
  aspectRatio_ = static_cast<double>(width) / static_cast<double>(height);
  glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
  viewportWidth_ = width;
  viewportHeight_ = height;
  if (reload) reloadProjection();
}

void CCamera::GetOrtho(double& left, double& right, double& bottom, double& top) const {
  left = orthoLeft_;
  right = orthoRight_;
  bottom = orthoBottom_;
  top = orthoTop_;
}

void CCamera::SetOrtho(double left, double right, double bottom, double top) {
  orthoLeft_ = left;
  orthoRight_ = right;
  orthoBottom_ = bottom;
  orthoTop_ = top;
  reloadProjection();
}

void CCamera::FieldOfView(double value) {
  fieldOfView_ = value;
  reloadProjection();
}

void CCamera::View(long value) {
  view_ = value;
  reloadProjection();
}

void CCamera::reloadProjection() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  applyProjection();
  glMatrixMode(GL_MODELVIEW);
}

void CCamera::applyProjection() {
  if (view_ == 0) {
    gluPerspective(fieldOfView_, aspectRatio_, nearPlane_, farPlane_);
    return;
  }
  const double w = viewportWidth_ == 0 ? 1.0 : static_cast<double>(viewportWidth_);
  const double h = viewportHeight_ == 0 ? 1.0 : static_cast<double>(viewportHeight_);
  if (w >= h) {
    glOrtho(orthoLeft_ * w / h, orthoRight_ * w / h, orthoBottom_, orthoTop_, nearPlane_, farPlane_);
  } else {
    glOrtho(orthoLeft_, orthoRight_, orthoBottom_ * h / w, orthoTop_ * h / w, nearPlane_, farPlane_);
  }
}

void CCamera::Update() {
  const float* t = target_;
  const float* o = orthoEye_;
  switch (view_) {
    case 0:
      gluLookAt(eye_[0], eye_[1], eye_[2], t[0], t[1], t[2], 0, 1, 0);
      break;
    case 2:
      gluLookAt(t[0], t[1] + o[1], t[2], t[0], t[1], t[2], 0, 0, -1);
      break;
    case 3:
      gluLookAt(t[0], t[1], t[2] + o[2], t[0], t[1], t[2], 0, 1, 0);
      break;
    case 4:
      gluLookAt(t[0], t[1] - o[1], t[2], t[0], t[1], t[2], 0, 0, 1);
      break;
    case 5:
      gluLookAt(t[0] - o[0], t[1], t[2], t[0], t[1], t[2], 0, 1, 0);
      break;
    case 6:
      gluLookAt(t[0], t[1], t[2] - o[2], t[0], t[1], t[2], 0, 1, 0);
      break;
    case 7:
      gluLookAt(t[0] + o[0], t[1], t[2], t[0], t[1], t[2], 0, 1, 0);
      break;
    default:  // 1 and every value outside 0 to 7: no look-at
      break;
  }
}

void CCamera::GetEyePos(float& x, float& y, float& z) const {
  x = eye_[0];
  y = eye_[1];
  z = eye_[2];
}

void CCamera::SetEyePos(float x, float y, float z) {
  eye_[0] = x;
  eye_[1] = y;
  eye_[2] = z;
}

void CCamera::GetTargetPos(float& x, float& y, float& z) const {
  x = target_[0];
  y = target_[1];
  z = target_[2];
}

void CCamera::SetTargetPos(float x, float y, float z) {
  target_[0] = x;
  target_[1] = y;
  target_[2] = z;
}

void CCamera::GetOrthoEyePos(float& x, float& y, float& z) const {
  x = orthoEye_[0];
  y = orthoEye_[1];
  z = orthoEye_[2];
}

void CCamera::SetOrthoEyePos(float x, float y, float z) {
  orthoEye_[0] = x;
  orthoEye_[1] = y;
  orthoEye_[2] = z;
}

void CCamera::Pan(float dx, float dy) {
  float d[3] = {0, 0, 0};
  switch (view_) {
    case 2:
    case 4:
      d[0] = dx;
      d[2] = -dy;
      break;
    case 3:
      d[0] = dx;
      d[1] = dy;
      break;
    case 5:
      d[1] = dy;
      d[2] = -dx;
      break;
    case 6:
      d[0] = -dx;
      d[1] = dy;
      break;
    case 7:
      d[1] = dy;
      d[2] = dx;
      break;
    default:
      break;
  }
  for (int i = 0; i < 3; ++i) {
    target_[i] += d[i];
    orthoEye_[i] += d[i];
  }
  Update();
}
