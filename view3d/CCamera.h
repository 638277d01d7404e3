#pragma once
// CCamera: the viewing parameters of a 3-D view and their loading into OpenGL. The projection
// (perspective in View 0, an orthographic box widened to the viewport's shape in every other
// View) goes into the projection matrix, the look-at of the view mode into the model-view matrix.
// Every call that loads something assumes that the view's GL context (mMain) is current.
//
// View modes: 0 perspective from EyePos; 1 orthographic without a look-at; 2 from above
// (TargetPos + (0, oy, 0), up -Z); 3 from +Z (TargetPos + (0, 0, oz)); 4 from below (TargetPos -
// (0, oy, 0), up +Z); 5 from -X (TargetPos - (ox, 0, 0)); 6 from -Z (TargetPos - (0, 0, oz)); 7
// from +X (TargetPos + (ox, 0, 0)); up +Y where not said; any other value as 1. (ox, oy, oz) is
// OrthoEyePos.
class CCamera {
 public:
  // The viewport in pixels (a height of 0 counts as 1); with reload the projection is loaded again.
  void OnSize(long width, long height, bool reload);
  void GetOrtho(double& left, double& right, double& bottom, double& top) const;
  // Sets the box and reloads the projection.
  void SetOrtho(double left, double right, double bottom, double top);
  double AspectRatio() const { return aspectRatio_; }
  // The clipping planes: writing them loads nothing until the next reload.
  void FarPlane(double value) { farPlane_ = value; }
  double FarPlane() const { return farPlane_; }
  void NearPlane(double value) { nearPlane_ = value; }
  double NearPlane() const { return nearPlane_; }
  // Vertical field of view in degrees; writing it reloads the projection.
  void FieldOfView(double value);
  double FieldOfView() const { return fieldOfView_; }
  long View() const { return view_; }
  // Writing the view mode reloads the projection.
  void View(long value);
  // Multiplies the look-at of the current view mode onto the current matrix (the caller loads the
  // identity first); nothing in View 1 and outside 0 to 7.
  void Update();
  void GetEyePos(float& x, float& y, float& z) const;
  void SetEyePos(float x, float y, float z);
  void GetTargetPos(float& x, float& y, float& z) const;
  void SetTargetPos(float x, float y, float z);
  void GetOrthoEyePos(float& x, float& y, float& z) const;
  void SetOrthoEyePos(float x, float y, float z);
  // Moves the orthographic view in its own plane (target and eye offsets alike), then Update.
  void Pan(float dx, float dy);

  long ViewportWidth() const { return viewportWidth_; }
  long ViewportHeight() const { return viewportHeight_; }

 private:
  void reloadProjection();
  void applyProjection();

  double fieldOfView_ = 45;
  double nearPlane_ = 0.01;
  double farPlane_ = 1000;
  double aspectRatio_ = 1.0;
  float eye_[3] = {0, 0, 0};
  float orthoEye_[3] = {0, 0, 0};
  float target_[3] = {0, 0, 0};
  double orthoLeft_ = -10, orthoRight_ = 10, orthoTop_ = 10, orthoBottom_ = -10;
  long view_ = 0;
  long viewportWidth_ = 0, viewportHeight_ = 0;
};
