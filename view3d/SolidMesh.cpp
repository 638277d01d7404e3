#include "view3d/SolidMesh.h"

#include "view3d/mMain.h"

#include "view3d/GlRoute.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace view3d {
namespace {

// How far a triangle's bounding box is widened before it is asked for a pixel centre, in pixels.
constexpr double kMargin = 1.0 / 64;

// Whole numbers of a window coordinate, without the library's rounding calls.
int floorOf(double v) {
  const int i = static_cast<int>(v);
  return i - (v < i);
}
int ceilOf(double v) { return -floorOf(-v); }

constexpr float kUnknown = __builtin_nanf("");
// A corner is known where its clip w is at least kLeastW (in front of the eye's plane) and its
// window coordinates lie within kKnownReach pixels of the origin.
constexpr float kLeastW = 1e-6f;
constexpr float kKnownReach = 1e8f;
// The first and last column and row of an unknown corner: beyond every known corner's, and a
// box's sides between them stay within an int.
constexpr int kFar = 1 << 29;
static_assert(kFar > kKnownReach + 1 && 2.0 * kFar < 2147483647.0);
// The draw buffer that is the bitmap: the front of the single-buffered context.
constexpr GLint kBitmapBuffer = GL_FRONT;

}  // namespace

void SolidMesh::Clear() {
  if (buffer_) gl::DeleteBuffer(buffer_);
  buffer_ = 0;
  xyz_.clear();
  normals_.clear();
  corners_.clear();
  shaded_ = false;
  scratch_ = Scratch{};
}

void SolidMesh::Load(const Figure& fig) {
  Clear();
  if (fig.empty()) return;
  const Primitive& first = fig.front();
  for (const Primitive& p : fig)
    if (p.kind != Primitive::TriangleStrip || p.red != first.red || p.green != first.green ||
        p.blue != first.blue || p.alpha != first.alpha || p.Shaded() != first.Shaded())
      return;
  shaded_ = first.Shaded();
  red_ = first.red;
  green_ = first.green;
  blue_ = first.blue;
  alpha_ = first.alpha;
  std::size_t vertices = 0, triangles = 0;
  for (const Primitive& p : fig) {
    vertices += p.vertices.size();
    triangles += p.vertices.size() > 2 ? p.vertices.size() - 2 : 0;
  }
  // Neighbouring strips of a web share the points of the plane between them, in the same order
  // one place apart: a vertex with the point and normal (the same bits) of the previous strip's
  // vertex one place after or before it is held once, so that a frame projects it once. The
  // renderer lights the same numbers either way.
  std::vector<float> points(3 * vertices), normals(shaded_ ? 3 * vertices : 0);
  std::uint32_t held = 0;
  corners_.resize(3 * triangles);
  std::uint32_t* corner = corners_.data();
  std::vector<std::uint32_t> strip, previous;
  const Primitive* before = nullptr;
  auto same = [&](const Primitive& p, std::size_t k, std::size_t j) {
    return j < before->vertices.size() && std::memcmp(&p.vertices[k], &before->vertices[j], sizeof(Vertex)) == 0 &&
           (!shaded_ || std::memcmp(&p.normals[k], &before->normals[j], sizeof(Vertex)) == 0);
  };
  for (const Primitive& p : fig) {
    strip.resize(p.vertices.size());
    for (std::size_t k = 0; k < strip.size(); ++k) {
      if (before && same(p, k, k + 1)) {
        strip[k] = previous[k + 1];
      } else if (before && k > 0 && same(p, k, k - 1)) {
        strip[k] = previous[k - 1];
      } else {
        std::memcpy(&points[3 * held], &p.vertices[k], sizeof(Vertex));
        if (shaded_) std::memcpy(&normals[3 * held], &p.normals[k], sizeof(Vertex));
        strip[k] = held++;
      }
    }
    // Triangle k of a strip has the corners k, k + 1 and k + 2, every second one with its first
    // two swapped, as GL takes them.
    for (std::size_t k = 0; k + 2 < strip.size(); ++k) {
      const std::size_t odd = k % 2;
      *corner++ = strip[k + odd];
      *corner++ = strip[k + 1 - odd];
      *corner++ = strip[k + 2];
    }
    before = &p;
    std::swap(strip, previous);
  }
  points.resize(3 * held);
  xyz_ = points;
  if (shaded_) normals_.assign(normals.begin(), normals.begin() + std::ptrdiff_t(3 * held));
  if (corners_.empty()) return;
  // The vertex buffer holds the points, then the normals of a shaded mesh.
  points.insert(points.end(), normals.begin(), normals.begin() + std::ptrdiff_t(shaded_ ? 3 * held : 0));
  buffer_ = gl::GenBuffer();
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(float)), points.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

std::size_t SolidMesh::Cull() const {
  scratch_.kept = 0;
  scratch_.drawnBeside = 0;
  scratch_.culled = true;
  if (corners_.empty()) return 0;
  std::array<GLint, 4> viewport{};
  std::array<GLfloat, 16> projection{}, modelView{};
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
  // Column-major projection x model view, as GL applies them, with the viewport's scale and
  // offset taken into its x and y rows; the offset puts the pixel centres on whole numbers.
  std::array<double, 16> pm{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) pm[c * 4 + r] += double(projection[k * 4 + r]) * modelView[c * 4 + k];
  const double halfWidth = viewport[2] / 2.0, halfHeight = viewport[3] / 2.0;
  const double offsetX = viewport[0] + halfWidth - 0.5, offsetY = viewport[1] + halfHeight - 0.5;
  // The normals turn by the inverse of the model view's turn, transposed: its cofactors over its
  // determinant.
  auto a = [&](int r, int c) { return double(modelView[c * 4 + r]); };
  std::array<double, 9>& n = scratch_.normalTurn;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
      n[r * 3 + c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
    }
  const double det = a(0, 0) * n[0] + a(0, 1) * n[1] + a(0, 2) * n[2];
  for (double& v : n) v = det != 0 ? v / det : 0;
  scratch_.softLit = false;
  const std::array<float, 4> zRow = {float(pm[2]), float(pm[6]), float(pm[10]), float(pm[14])};
  std::array<float, 12> m{};
  for (int c = 0; c < 4; ++c) {
    m[c * 3] = float(pm[c * 4] * halfWidth + pm[c * 4 + 3] * offsetX);
    m[c * 3 + 1] = float(pm[c * 4 + 1] * halfHeight + pm[c * 4 + 3] * offsetY);
    m[c * 3 + 2] = float(pm[c * 4 + 3]);
  }
  // The frame's scratch rows, kept from frame to frame: made anew, their pages would be faulted in
  // and cleared in every frame.
  std::vector<Corner>& at = scratch_.corners;
  at.resize(xyz_.size() / 3);
  const float* p = xyz_.data();
  scratch_.overW.resize(at.size());
  float* overW = scratch_.overW.data();
  for (Corner& corner : at) {
    const float w = m[2] * p[0] + m[5] * p[1] + m[8] * p[2] + m[11], over = 1 / w;
    const float x = (m[0] * p[0] + m[3] * p[1] + m[6] * p[2] + m[9]) * over;
    const float y = (m[1] * p[0] + m[4] * p[1] + m[7] * p[2] + m[10]) * over;
    // A corner far outside the window (or not a number) stays unknown, and its triangles are drawn.
    const bool known = w > kLeastW && std::abs(x) < kKnownReach && std::abs(y) < kKnownReach;
    // Between the near and the far plane (where the renderer clips nothing off its triangles) a
    // corner keeps one over its w; elsewhere that is not a number.
    const float z = zRow[0] * p[0] + zRow[1] * p[1] + zRow[2] * p[2] + zRow[3];
    *overW++ = (z >= -w && z <= w) ? over : kUnknown;
    if (known)
      corner = {x, y, ceilOf(x - kMargin), floorOf(x + kMargin), ceilOf(y - kMargin), floorOf(y + kMargin)};
    else
      corner = {kUnknown, y, -kFar, kFar, -kFar, kFar};
    p += 3;
  }
  // Sized once to every triangle, so that no frame fills it anew; the drawn ones come first.
  std::vector<std::uint32_t>& drawn = scratch_.drawn;
  drawn.resize(corners_.size());
  std::uint32_t* out = drawn.data();
  // Each triangle is written at the end of those kept, and kept by moving the end past it: a
  // branch on whether it covers a pixel would be taken as often as not.
  for (std::size_t t = 0; t < corners_.size(); t += 3) {
    const std::uint32_t* k = &corners_[t];
    out[0] = k[0];
    out[1] = k[1];
    out[2] = k[2];
    out += 3 * std::size_t(mayCover(at[k[0]], at[k[1]], at[k[2]]));
  }
  scratch_.kept = static_cast<std::size_t>(out - drawn.data()) / 3;
  return scratch_.kept;
}

bool SolidMesh::mayCover(const Corner& a, const Corner& b, const Corner& c) {
  // The columns and rows of the pixel centres within the margin of the triangle's box (an unknown
  // corner's reach past the window, so that its box is taken as holding many).
  const int fromX = std::min({a.fromX, b.fromX, c.fromX}), toX = std::max({a.toX, b.toX, c.toX});
  const int fromY = std::min({a.fromY, b.fromY, c.fromY}), toY = std::max({a.toY, b.toY, c.toY});
  if ((fromX > toX) | (fromY > toY)) return false;
  // The box's sides first: a box far larger than the window would overflow the count.
  if (toX - fromX >= kCentresAsked || toY - fromY >= kCentresAsked ||
      (toX - fromX + 1) * (toY - fromY + 1) > kCentresAsked)
    return true;
  // Each centre of the box against the three edges, for either winding (so that a triangle of no
  // area keeps the centres on it): a centre within the margin of an edge's line gives a side of at
  // least minus the margin times the edge's length, which |dx| + |dy| bounds from above. The sides
  // step along a row by -dy and down the rows by dx.
  const float ax = b.x - a.x, ay = b.y - a.y, bx = c.x - b.x, by = c.y - b.y, cx = a.x - c.x, cy = a.y - c.y;
  constexpr float m = float(kMargin);
  const float ra = m * (std::abs(ax) + std::abs(ay)), rb = m * (std::abs(bx) + std::abs(by)),
              rc = m * (std::abs(cx) + std::abs(cy));
  const float x0 = float(fromX), y0 = float(fromY);
  float rowA = ax * (y0 - a.y) - ay * (x0 - a.x), rowB = bx * (y0 - b.y) - by * (x0 - b.x),
        rowC = cx * (y0 - c.y) - cy * (x0 - c.x);
  // Every centre of the few is asked, without a branch on each answer.
  bool covered = false;
  for (int y = fromY; y <= toY; ++y, rowA += ax, rowB += bx, rowC += cx) {
    float sa = rowA, sb = rowB, sc = rowC;
    for (int x = fromX; x <= toX; ++x, sa -= ay, sb -= by, sc -= cy)
      covered |= ((sa >= -ra) & (sb >= -rb) & (sc >= -rc)) | ((sa <= ra) & (sb <= rb) & (sc <= rc));
  }
  return covered;
}

struct SolidMesh::Lights {
  std::array<GLfloat, 4> emission{}, sceneAmbient{}, ambient{}, diffuse{}, position{};
  bool light0 = false;
};

// Whether any texture unit has a texture on.
static bool anyTexture() {
  GLint units = 1, active = GL_TEXTURE0;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  bool on = false;
  for (GLint u = 0; u < units && !on; ++u) {
    glActiveTexture(GLenum(GL_TEXTURE0 + u));
    for (GLenum cap : {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_RECTANGLE})
      on = on || glIsEnabled(cap);
  }
  glActiveTexture(GLenum(active));
  return on;
}

// Blending by the source's alpha (or none) and nothing else between a fragment and the bitmap
// (no clip plane, program, texture, framebuffer object or other draw buffer, and drawing rather
// than selection or feedback), the colour mask open but for alpha, and, for a shaded mesh, lights
// it can follow (light 0 from far at most, one side, no highlight).
bool SolidMesh::softState(bool shaded, SoftTarget& target, Lights& lights) {
  for (GLenum cap : {GL_DEPTH_TEST, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_CULL_FACE, GL_COLOR_LOGIC_OP,
                     GL_FOG, GL_POLYGON_STIPPLE, GL_POLYGON_SMOOTH, GL_VERTEX_PROGRAM_ARB, GL_FRAGMENT_PROGRAM_ARB})
    if (glIsEnabled(cap)) return false;
  GLint planes = 0;
  glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
  for (GLint i = 0; i < planes; ++i)
    if (glIsEnabled(GLenum(GL_CLIP_PLANE0 + i))) return false;
  GLint program = 0, framebuffer = 0, drawBuffer = 0, renderMode = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
  glGetIntegerv(GL_RENDER_MODE, &renderMode);
  if (program != 0 || framebuffer != 0 || drawBuffer != kBitmapBuffer || renderMode != GL_RENDER ||
      anyTexture())
    return false;
  GLint polygonModes[2] = {0, 0};
  glGetIntegerv(GL_POLYGON_MODE, polygonModes);
  GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  if (polygonModes[0] != GL_FILL || polygonModes[1] != GL_FILL || !mask[0] || !mask[1] || !mask[2]) return false;
  target.writeAlpha = mask[3];
  target.blend = glIsEnabled(GL_BLEND);
  if (target.blend) {
    GLint f[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
      glGetIntegerv(std::array<GLenum, 6>{GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA, GL_BLEND_DST_ALPHA,
                                          GL_BLEND_EQUATION_RGB, GL_BLEND_EQUATION_ALPHA}[i],
                    &f[i]);
    if (f[0] != GL_SRC_ALPHA || f[1] != GL_ONE_MINUS_SRC_ALPHA || f[2] != GL_SRC_ALPHA ||
        f[3] != GL_ONE_MINUS_SRC_ALPHA || f[4] != GL_FUNC_ADD || f[5] != GL_FUNC_ADD)
      return false;
  }
  if (!shaded) return true;
  for (int i = 1; i < 8; ++i)
    if (glIsEnabled(GLenum(GL_LIGHT0 + i))) return false;
  GLboolean twoSide = GL_FALSE;
  glGetBooleanv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
  if (twoSide || glIsEnabled(GL_NORMALIZE) || glIsEnabled(GL_RESCALE_NORMAL)) return false;
  glGetMaterialfv(GL_FRONT, GL_EMISSION, lights.emission.data());
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, lights.sceneAmbient.data());
  lights.light0 = glIsEnabled(GL_LIGHT0);
  if (!lights.light0) return true;
  std::array<GLfloat, 4> shine{}, specular{};
  glGetMaterialfv(GL_FRONT, GL_SPECULAR, shine.data());
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, lights.ambient.data());
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, lights.diffuse.data());
  glGetLightfv(GL_LIGHT0, GL_SPECULAR, specular.data());
  glGetLightfv(GL_LIGHT0, GL_POSITION, lights.position.data());
  for (int c = 0; c < 3; ++c)
    if (shine[c] * specular[c] != 0) return false;
  return lights.position[3] == 0;
}

void SolidMesh::lightCorners(const Lights& lights) const {
  std::vector<SoftCorner>& soft = scratch_.soft;
  soft.resize(scratch_.corners.size());
  const std::array<double, 9>& n = scratch_.normalTurn;
  // The light's direction in the model's space (the normal turn's transpose applied to it), and
  // each colour's sum of what does not depend on the normal; the colour is the material's ambient
  // and diffuse colour, as the mesh's GL state has it.
  const std::array<GLfloat, 4>& at = lights.position;
  const double length = std::sqrt(double(at[0]) * at[0] + double(at[1]) * at[1] + double(at[2]) * at[2]);
  const double lx = length > 0 ? at[0] / length : 0, ly = length > 0 ? at[1] / length : 0,
               lz = length > 0 ? at[2] / length : 0;
  const float toLight[3] = {float(n[0] * lx + n[3] * ly + n[6] * lz), float(n[1] * lx + n[4] * ly + n[7] * lz),
                            float(n[2] * lx + n[5] * ly + n[8] * lz)};
  const float colour[3] = {red_, green_, blue_};
  float base[3], facing[3];
  for (int c = 0; c < 3; ++c) {
    base[c] = lights.emission[c] + lights.sceneAmbient[c] * colour[c] + lights.ambient[c] * colour[c];
    facing[c] = lights.diffuse[c] * colour[c];
  }
  auto clamped = [](float v) { return v < 0 ? 0.0f : v > 1 ? 1.0f : v; };
  for (std::size_t i = 0; i < soft.size(); ++i) {
    SoftCorner& s = soft[i];
    s.x = scratch_.corners[i].x;
    s.y = scratch_.corners[i].y;
    s.overW = scratch_.overW[i];
    if (!shaded_) {
      s.red = red_, s.green = green_, s.blue = blue_;
      continue;
    }
    const float* v = &normals_[3 * i];
    const float lit = lights.light0 ? std::max(0.0f, toLight[0] * v[0] + toLight[1] * v[1] + toLight[2] * v[2]) : 0.0f;
    s.red = clamped(base[0] + lit * facing[0]);
    s.green = clamped(base[1] + lit * facing[1]);
    s.blue = clamped(base[2] + lit * facing[2]);
  }
}

bool SolidMesh::drawSoft(std::size_t from, std::size_t to) const {
  SoftTarget target;
  target.bits = mMain::gfnBitmapBits(target.width, target.height);
  Lights lights;
  if (!target.bits || !softState(shaded_, target, lights)) return false;
  std::array<GLint, 4> viewport{};
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  target.fromX = std::max(0, viewport[0]);
  target.fromY = std::max(0, viewport[1]);
  target.toX = std::min(target.width - 1, viewport[0] + viewport[2] - 1);
  target.toY = std::min(target.height - 1, viewport[1] + viewport[3] - 1);
  // Every corner between the near and the far plane and within the pixels that may be drawn (the
  // centres lie on whole numbers, a pixel reaches half a pixel about its centre): the renderer
  // clips a triangle that crosses the viewport's edge, which gives other pixels there, and draws
  // it itself.
  const float leftX = float(target.fromX) - 0.5f, rightX = std::min(float(target.toX) + 0.5f, kSoftReach);
  const float lowY = float(target.fromY) - 0.5f, highY = std::min(float(target.toY) + 0.5f, kSoftReach);
  const std::uint32_t* k = scratch_.drawn.data() + 3 * from;
  for (std::size_t i = 0; i < 3 * (to - from); ++i) {
    const Corner& c = scratch_.corners[k[i]];
    if (!(c.x >= leftX && c.x <= rightX && c.y >= lowY && c.y <= highY && scratch_.overW[k[i]] > 0)) return false;
  }
  if (!scratch_.softLit) {
    scratch_.softLit = true;
    lightCorners(lights);
  }
  // What the renderer drew before reaches the bitmap first.
  glFinish();
  const SoftBox box = gfnSoftTriangles(target, scratch_.soft.data(), k, to - from, alpha_);
  mMain::gsbDrewBesideGL(box.fromX, box.fromY, box.toX, box.toY);
  scratch_.drawnBeside += to - from;
  return true;
}

std::size_t SolidMesh::DrawKept(std::size_t from, std::size_t to) const {
  to = std::min(to, scratch_.kept);
  if (from >= to) return 0;
  if (drawSoft(from, to)) return to - from;
  glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  if (shaded_) {
    gsbShadedMaterial(red_, green_, blue_, alpha_);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, reinterpret_cast<const void*>(xyz_.size() * sizeof(float)));
  } else {
    glDisable(GL_LIGHTING);
    if (alpha_ < 1) glColor4f(red_, green_, blue_, alpha_);
    else glColor3f(red_, green_, blue_);
  }
  gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(3 * (to - from)), GL_UNSIGNED_INT, scratch_.drawn.data() + 3 * from);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glPopClientAttrib();
  glPopAttrib();
  return to - from;
}

}  // namespace view3d
