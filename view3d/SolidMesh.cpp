#include "view3d/SolidMesh.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>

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

}  // namespace

void SolidMesh::Clear() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
  buffer_ = 0;
  xyz_.clear();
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
  xyz_.reserve(3 * vertices);
  corners_.reserve(3 * triangles);
  std::vector<float> normals;
  if (shaded_) normals.reserve(3 * vertices);
  for (const Primitive& p : fig) {
    const auto base = static_cast<std::uint32_t>(xyz_.size() / 3);
    // One float at a time: the room is reserved, and a range insert a vertex costs a call.
    for (const Vertex& v : p.vertices) xyz_.push_back(v.x), xyz_.push_back(v.y), xyz_.push_back(v.z);
    if (shaded_)
      for (const Vertex& n : p.normals) normals.push_back(n.x), normals.push_back(n.y), normals.push_back(n.z);
    // Triangle k of a strip has the corners k, k + 1 and k + 2, every second one with its first
    // two swapped, as GL takes them.
    for (std::uint32_t k = 0; k + 2 < p.vertices.size(); ++k) {
      const std::uint32_t odd = k % 2;
      corners_.insert(corners_.end(), {base + k + odd, base + k + 1 - odd, base + k + 2});
    }
  }
  if (corners_.empty()) return;
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // The points, then the normals of a shaded mesh.
  const auto bytes = static_cast<GLsizeiptr>(xyz_.size() * sizeof(float));
  glBufferData(GL_ARRAY_BUFFER, bytes + (shaded_ ? bytes : 0), nullptr, GL_STATIC_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, xyz_.data());
  if (shaded_) glBufferSubData(GL_ARRAY_BUFFER, bytes, bytes, normals.data());
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

std::size_t SolidMesh::Cull() const {
  scratch_.kept = 0;
  scratch_.culled = true;
  if (corners_.empty()) return 0;
  std::array<GLint, 4> viewport{};
  std::array<GLfloat, 16> projection{}, modelView{};
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
  // Column-major projection x model view, as GL applies them.
  std::array<double, 16> m{};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) m[c * 4 + r] += double(projection[k * 4 + r]) * modelView[c * 4 + k];
  const double halfWidth = viewport[2] / 2.0, halfHeight = viewport[3] / 2.0;
  // The frame's scratch rows, kept from frame to frame: made anew, their pages would be faulted in
  // and cleared in every frame.
  std::vector<Corner>& at = scratch_.corners;
  at.resize(xyz_.size() / 3);
  for (std::size_t i = 0; i < at.size(); ++i) {
    const float* p = &xyz_[3 * i];
    const double w = m[3] * p[0] + m[7] * p[1] + m[11] * p[2] + m[15];
    at[i].known = false;
    if (!(w > 1e-6)) continue;
    const double x = viewport[0] + ((m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12]) / w + 1) * halfWidth;
    const double y = viewport[1] + ((m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13]) / w + 1) * halfHeight;
    // The centres of the columns and rows within the margin of the corner run from `from` to
    // `to` (the centre of pixel i is at i + 0.5), so that a triangle's box holds a centre in x
    // exactly when the least `from` of its corners is at most the largest `to`. A corner far
    // outside the window (or not a number) stays unknown, and its triangles are drawn.
    if (std::abs(x) < 1e8 && std::abs(y) < 1e8)
      at[i] = {ceilOf(x - 0.5 - kMargin), floorOf(x - 0.5 + kMargin), ceilOf(y - 0.5 - kMargin),
               floorOf(y - 0.5 + kMargin), true};
  }
  // Sized once to every triangle, so that no frame fills it anew; the drawn ones come first.
  std::vector<std::uint32_t>& drawn = scratch_.drawn;
  drawn.resize(corners_.size());
  std::uint32_t* out = drawn.data();
  for (std::size_t t = 0; t < corners_.size(); t += 3) {
    const Corner &a = at[corners_[t]], &b = at[corners_[t + 1]], &c = at[corners_[t + 2]];
    if (a.known && b.known && c.known &&
        (std::min({a.fromX, b.fromX, c.fromX}) > std::max({a.toX, b.toX, c.toX}) ||
         std::min({a.fromY, b.fromY, c.fromY}) > std::max({a.toY, b.toY, c.toY})))
      continue;
    out[0] = corners_[t];
    out[1] = corners_[t + 1];
    out[2] = corners_[t + 2];
    out += 3;
  }
  scratch_.kept = static_cast<std::size_t>(out - drawn.data()) / 3;
  return scratch_.kept;
}

std::size_t SolidMesh::DrawKept(std::size_t from, std::size_t to) const {
  to = std::min(to, scratch_.kept);
  if (from >= to) return 0;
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
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(3 * (to - from)), GL_UNSIGNED_INT, scratch_.drawn.data() + 3 * from);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glPopClientAttrib();
  glPopAttrib();
  return to - from;
}

}  // namespace view3d
