/*
 * Checks CCamera against a live GL context by driving it through its setters and then reading back
 * the matrices that GL holds. Expected values come from double-precision projection and look-at
 * matrices worked out here, independently of the camera, and are compared entry by entry. The
 * tests share one fixture that readies the context and leaves the modelview matrix current, which
 * the later identity resets depend on. Projection tests cover when a change reaches GL and how the
 * box follows the viewport; the rest cover the eye placement of the view modes and how panning
 * shifts it.
 */
#include "GLFixture.h"
#include "view3d/CCamera.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <string>

namespace {

using Matrix = std::array<double, 16>;  // column-major, as GL stores it

Matrix read(GLenum which) {
  GLdouble m[16];
  glGetDoublev(which, m);
  Matrix out;
  for (int i = 0; i < 16; ++i) out[i] = m[i];
  return out;
}

// fovy is the full vertical angle in degrees, so dividing by 360 rather than 180 gives the half
// angle in radians: 45 becomes 22.5 degrees and c is about 2.414. Only m[0] depends on the aspect.
Matrix perspective(double fovy, double aspect, double n, double f) {
  const double c = 1.0 / std::tan(fovy * M_PI / 360.0);
  Matrix m{};
  m[0] = c / aspect;
  m[5] = c;
  m[10] = (f + n) / (n - f);
  m[11] = -1;
  m[14] = 2 * f * n / (n - f);
  return m;
}

Matrix ortho(double l, double r, double b, double t, double n, double f) {
  Matrix m{};
  m[0] = 2 / (r - l);
  m[5] = 2 / (t - b);
  m[10] = -2 / (f - n);
  m[12] = -(r + l) / (r - l);
  m[13] = -(t + b) / (t - b);
  m[14] = -(f + n) / (f - n);
  m[15] = 1;
  return m;
}

using Vec = std::array<double, 3>;
Vec cross(Vec a, Vec b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(Vec a, Vec b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec unit(Vec a) {
  const double n = std::sqrt(dot(a, a));
  return {a[0] / n, a[1] / n, a[2] / n};
}

// up must not be parallel to the viewing direction: the cross product would be zero and unit would
// divide by zero. That is why the cases looking along y take a z axis as up. u needs no scaling
// because s and f are already perpendicular unit vectors.
Matrix lookAt(Vec eye, Vec centre, Vec up) {
  const Vec f = unit({centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]});
  const Vec s = unit(cross(f, up));
  const Vec u = cross(s, f);
  Matrix m{};
  for (int i = 0; i < 3; ++i) {
    m[4 * i + 0] = s[i];
    m[4 * i + 1] = u[i];
    m[4 * i + 2] = -f[i];
  }
  // Moves the eye to the origin after the rotation. The third term is positive because the third
  // row holds -f.
  m[12] = -dot(s, eye);
  m[13] = -dot(u, eye);
  m[14] = dot(f, eye);
  m[15] = 1;
  return m;
}

// The tolerance is about 1e-5 absolute for entries near zero and relative for large ones, so a
// wanted 0 can still match a rounded result.
void expectNear(const Matrix& got, const Matrix& want, const char* what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 1e-5 * (1 + std::fabs(want[i]))) << what << " [" << i << "]";
}

class CameraTest : public GLContextTest {
 protected:
  // A failed init() is fatal here, so the test body is skipped. The camera member is built with
  // the fixture, before any of this runs.
  void SetUp() override {
    GLContextTest::SetUp();
    ASSERT_TRUE(init());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  CCamera camera;
};

TEST_F(CameraTest, PerspectiveFollowsTheViewportAndAZeroHeightCountsAsOne) {
  // The 3-D view's set-up: planes first (nothing loaded), then the field of view loads it.
  camera.FarPlane(1000);
  camera.NearPlane(0.1);
  // SetUp resets only the modelview matrix, so this relies on the projection starting out as
  // identity.
  expectNear(read(GL_PROJECTION_MATRIX), Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "untouched");
  camera.FieldOfView(45);
  expectNear(read(GL_PROJECTION_MATRIX), perspective(45, 1.0, 0.1, 1000), "aspect 1");

  camera.OnSize(640, 0, true);
  EXPECT_EQ(camera.ViewportHeight(), 1);
  EXPECT_DOUBLE_EQ(camera.AspectRatio(), 640);
  expectNear(read(GL_PROJECTION_MATRIX), perspective(45, 640, 0.1, 1000), "640 x 0");
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 640);
  EXPECT_EQ(viewport[3], 1);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  // OnSize has to leave the modelview matrix current even though it reloaded the projection.
  EXPECT_EQ(mode, GL_MODELVIEW);

  // A plane written alone changes nothing loaded until a reload.
  camera.NearPlane(1);
  expectNear(read(GL_PROJECTION_MATRIX), perspective(45, 640, 0.1, 1000), "near written");
  camera.OnSize(400, 400, false);
  expectNear(read(GL_PROJECTION_MATRIX), perspective(45, 640, 0.1, 1000), "no reload");
  camera.OnSize(400, 400, true);
  expectNear(read(GL_PROJECTION_MATRIX), perspective(45, 1, 1, 1000), "reloaded");
}

struct OrthoCase {
  const char* name;
  long width, height;  // 0 x 0: no OnSize before the projection
  double left, right, bottom, top;
};

class OrthoBoxTest : public CameraTest, public ::testing::WithParamInterface<OrthoCase> {};

TEST_P(OrthoBoxTest, TheBoxWidensToTheViewportShape) {
  const OrthoCase& c = GetParam();
  // Passing false leaves the loading to View. The shorter side keeps -10 to 10 and the longer one
  // grows: 400 x 200 has aspect 2, so the width becomes -20 to 20.
  if (c.width) camera.OnSize(c.width, c.height, false);
  camera.View(2);
  expectNear(read(GL_PROJECTION_MATRIX), ortho(c.left, c.right, c.bottom, c.top, 0.01, 1000), c.name);
}

INSTANTIATE_TEST_SUITE_P(Viewports, OrthoBoxTest,
                         ::testing::Values(OrthoCase{"Wide", 400, 200, -20, 20, -10, 10},
                                           OrthoCase{"Tall", 200, 400, -10, 10, -20, 20},
                                           OrthoCase{"Square", 300, 300, -10, 10, -10, 10},
                                           OrthoCase{"BeforeAnySize", 0, 0, -10, 10, -10, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, SetOrthoReloadsTheBox) {
  camera.OnSize(100, 100, false);
  camera.View(5);
  // The bounds are loaded as given, 4 wide by 6 high, without being widened to fit the square
  // viewport.
  camera.SetOrtho(-1, 3, -2, 4);
  expectNear(read(GL_PROJECTION_MATRIX), ortho(-1, 3, -2, 4, 0.01, 1000), "box");
  double l, r, b, t;
  camera.GetOrtho(l, r, b, t);
  EXPECT_EQ(l, -1);
  EXPECT_EQ(t, 4);
}

struct LookCase {
  long view;
  Vec eye, up;  // with target (1, 2, 3), eye (0.5, 0, 6), OrthoEyePos (4, 5, 7)
};

class LookAtTest : public CameraTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookAtTest, EachViewModeLoadsItsLookAt) {
  const LookCase& c = GetParam();
  camera.SetTargetPos(1, 2, 3);
  camera.SetEyePos(0.5f, 0, 6);
  camera.SetOrthoEyePos(4, 5, 7);
  camera.View(c.view);
  camera.Update();
  expectNear(read(GL_MODELVIEW_MATRIX), lookAt(c.eye, {1, 2, 3}, c.up), "look-at");
}

// In views 2 to 7 the eye sits on one axis through the target, at the distance given by that
// component of OrthoEyePos. View 2 gives y = 2 + 5 = 7 and view 5 gives x = 1 - 4 = -3. View 0
// uses the eye position unchanged.
INSTANTIATE_TEST_SUITE_P(Modes, LookAtTest,
                         ::testing::Values(LookCase{0, {0.5, 0, 6}, {0, 1, 0}},
                                           LookCase{2, {1, 7, 3}, {0, 0, -1}},
                                           LookCase{3, {1, 2, 10}, {0, 1, 0}},
                                           LookCase{4, {1, -3, 3}, {0, 0, 1}},
                                           LookCase{5, {-3, 2, 3}, {0, 1, 0}},
                                           LookCase{6, {1, 2, -4}, {0, 1, 0}},
                                           LookCase{7, {5, 2, 3}, {0, 1, 0}}),
                         [](const auto& info) { return "View" + std::to_string(info.param.view); });

TEST_F(CameraTest, ViewsWithoutALookAtLeaveTheMatrix) {
  for (long view : {1L, 8L, -1L}) {
    // Identity serves as the marker: any look-at loaded by Update would replace or alter it.
    glLoadIdentity();
    camera.View(view);
    camera.Update();
    expectNear(read(GL_MODELVIEW_MATRIX), Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "identity");
  }
}

TEST_F(CameraTest, PanMovesTargetAndEyeOffsetsAlikeInTheViewPlane) {
  const struct {
    long view;
    Vec moved;  // for dx 1, dy 2
  } cases[] = {{0, {0, 0, 0}}, {1, {0, 0, 0}}, {2, {1, 0, -2}}, {4, {1, 0, -2}},
               {3, {1, 2, 0}}, {5, {0, 2, -1}}, {6, {-1, 2, 0}}, {7, {0, 2, 1}}};
  for (const auto& c : cases) {
    // Pan accumulates in the target and the offsets, so a fresh camera per case keeps one case's
    // shift out of the next. The exact comparisons hold because these small whole numbers are
    // exact in float.
    CCamera cam;
    cam.SetEyePos(0, 0, 3);
    cam.SetOrthoEyePos(10, 10, 10);
    cam.View(c.view);
    glLoadIdentity();
    cam.Pan(1, 2);
    float x, y, z;
    cam.GetTargetPos(x, y, z);
    EXPECT_EQ((Vec{x, y, z}), c.moved) << "view " << c.view;
    cam.GetOrthoEyePos(x, y, z);
    EXPECT_EQ((Vec{x - 10, y - 10, z - 10}), c.moved) << "view " << c.view;
    if (c.view == 0) {  // nothing moves, but the look-at is loaded
      expectNear(read(GL_MODELVIEW_MATRIX), lookAt({0, 0, 3}, {0, 0, 0}, {0, 1, 0}), "view 0");
    }
  }
  // A pan's shifted offsets carry over into another orthographic mode.
  CCamera cam;
  cam.SetOrthoEyePos(0, 5, 5);
  cam.View(2);
  // Moves the target to (1, 0, -1) and the offsets to (1, 5, 4). View 3 then puts the eye at z =
  // -1 + 4 = 3; with the unshifted offset of 5 it would be 4.
  cam.Pan(1, 1);
  cam.View(3);
  glLoadIdentity();
  cam.Update();
  expectNear(read(GL_MODELVIEW_MATRIX), lookAt({1, 0, 3}, {1, 0, -1}, {0, 1, 0}), "after pan");
}

}  // namespace
