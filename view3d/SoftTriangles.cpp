#include "view3d/SoftTriangles.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE__)
#include <immintrin.h>
#endif

namespace view3d {
namespace {

constexpr int kSubpixelBits = 8;
constexpr std::int64_t kOne = 1 << kSubpixelBits;

// a * b / 255 rounded, for a and b of 0 to 255.
inline unsigned mul8(unsigned a, unsigned b) {
  const unsigned t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// A colour 0 to 1 as 8 bits, rounded.
inline unsigned unorm8(float c) {
  const float v = c * 255.0f + 0.5f;
  return v <= 0 ? 0u : v >= 255 ? 255u : static_cast<unsigned>(v);
}

// A coordinate in 256ths of a pixel, rounded to the nearest (an even one at a half), as the
// renderer snaps a corner. Corners lie within kSoftReach, so the result fits 32 bits.
inline std::int64_t snapped(float v) {
#if defined(__SSE__)
  return _mm_cvtss_si32(_mm_set_ss(v * float(kOne)));
#else
  return std::lrintf(v * float(kOne));
#endif
}

// Whether a corner lies within the reach (false for one that is not a number).
inline bool withinReach(const SoftCorner& c) { return std::abs(c.x) <= kSoftReach && std::abs(c.y) <= kSoftReach; }

// Where one over w changes across a triangle by less than this part of its largest, the colours
// are interpolated without the perspective's division.
constexpr float kFlatW = 1.0f / 1024;

// Whether a pixel centre on the edge from a to b of a triangle wound counter-clockwise (y up) is
// drawn: on the edges that face the left or the bottom.
inline bool takesItsLine(std::int64_t dx, std::int64_t dy) { return dy < 0 || (dy == 0 && dx > 0); }

// An edge's side of the pixel centres: at a row's first, and its steps along the row and down
// the rows.
struct Edge {
  std::int64_t stepX, stepY, atRow;
};

// The colours' planes (over w under a perspective) and one over w: at a row's first centre, and
// their steps along the row and down the rows.
struct Planes {
  float q, qX, qY, r, rX, rY, g, gX, gY, b, bX, bY;
};

struct Pen {
  unsigned alpha, notAlpha;
  bool blend, writeAlpha;
};

// Blends (or writes) the colour into the pixel.
inline void put(std::uint8_t* px, float r, float g, float b, const Pen& pen) {
  const unsigned sb = unorm8(b), sg = unorm8(g), sr = unorm8(r);
  if (pen.blend) {
    px[0] = std::uint8_t(std::min(255u, mul8(sb, pen.alpha) + mul8(px[0], pen.notAlpha)));
    px[1] = std::uint8_t(std::min(255u, mul8(sg, pen.alpha) + mul8(px[1], pen.notAlpha)));
    px[2] = std::uint8_t(std::min(255u, mul8(sr, pen.alpha) + mul8(px[2], pen.notAlpha)));
    if (pen.writeAlpha) px[3] = std::uint8_t(std::min(255u, mul8(pen.alpha, pen.alpha) + mul8(px[3], pen.notAlpha)));
  } else {
    px[0] = std::uint8_t(sb);
    px[1] = std::uint8_t(sg);
    px[2] = std::uint8_t(sr);
    if (pen.writeAlpha) px[3] = std::uint8_t(pen.alpha);
  }
}

// Draws a row of `count` pixels from px where the centres lie inside the three edges; gives
// whether it drew any.
template <bool kPerspective>
bool row(std::uint8_t* px, int count, const Edge& e0, const Edge& e1, const Edge& e2, const Planes& p, const Pen& pen) {
  std::int64_t s0 = e0.atRow, s1 = e1.atRow, s2 = e2.atRow;
  float q = p.q, r = p.r, g = p.g, b = p.b;
  bool entered = false;
  for (int x = 0; x < count; ++x, px += 4, s0 += e0.stepX, s1 += e1.stepX, s2 += e2.stepX, q += p.qX, r += p.rX,
           g += p.gX, b += p.bX) {
    if ((s0 | s1 | s2) < 0) {
      // The triangle is convex: a row leaves it once.
      if (entered) break;
      continue;
    }
    entered = true;
    const float w = kPerspective ? 1 / q : 1.0f;
    put(px, r * w, g * w, b * w, pen);
  }
  return entered;
}

}  // namespace

SoftBox gfnSoftTriangles(const SoftTarget& target, const SoftCorner* corners, const std::uint32_t* triangles,
                         std::size_t count, float alpha) {
  SoftBox drawn;
  const unsigned a = unorm8(alpha);
  const Pen pen{a, 255 - a, target.blend, target.writeAlpha};
  const std::size_t stride = std::size_t(target.width) * 4;
  for (std::size_t t = 0; t < count; ++t, triangles += 3) {
    const SoftCorner* v0 = &corners[triangles[0]];
    const SoftCorner* v1 = &corners[triangles[1]];
    const SoftCorner* v2 = &corners[triangles[2]];
    if (!withinReach(*v0) || !withinReach(*v1) || !withinReach(*v2)) continue;
    std::int64_t x0 = snapped(v0->x), y0 = snapped(v0->y), x1 = snapped(v1->x), y1 = snapped(v1->y),
                 x2 = snapped(v2->x), y2 = snapped(v2->y);
    std::int64_t area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    if (area == 0) continue;
    if (area < 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      std::swap(v1, v2);
    }
    // The pixel centres within the box of the corners, inside the window's pixels.
    const int fromX = std::max<int>(target.fromX, int((std::min({x0, x1, x2}) + kOne - 1) >> kSubpixelBits));
    const int toX = std::min<int>(target.toX, int(std::max({x0, x1, x2}) >> kSubpixelBits));
    const int fromY = std::max<int>(target.fromY, int((std::min({y0, y1, y2}) + kOne - 1) >> kSubpixelBits));
    const int toY = std::min<int>(target.toY, int(std::max({y0, y1, y2}) >> kSubpixelBits));
    if (fromX > toX || fromY > toY) continue;
    // The edges' sides at the box's first centre: positive inside; a centre on an edge that does
    // not take its line counts as outside (one less).
    auto edge = [&](std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
      const std::int64_t dx = bx - ax, dy = by - ay;
      const std::int64_t px = std::int64_t(fromX) * kOne, py = std::int64_t(fromY) * kOne;
      return Edge{-dy * kOne, dx * kOne, dx * (py - ay) - dy * (px - ax) - (takesItsLine(dx, dy) ? 0 : 1)};
    };
    Edge e0 = edge(x1, y1, x2, y2), e1 = edge(x2, y2, x0, y0), e2 = edge(x0, y0, x1, y1);
    // Under a perspective the colours over w and one over w are linear in the window, and their
    // quotient is the colour. Where w hardly changes across the triangle (a fine web's small
    // triangles) the colours themselves are, within a thousandth of their change across it.
    const float qLeast = std::min({v0->overW, v1->overW, v2->overW});
    const float qMost = std::max({v0->overW, v1->overW, v2->overW});
    const bool perspective = qMost - qLeast > qMost * kFlatW;
    const float q0 = perspective ? v0->overW : 1, q1 = perspective ? v1->overW : 1, q2 = perspective ? v2->overW : 1;
    // The colours' planes through the corners, in the corners' own coordinates.
    const float ax = v1->x - v0->x, ay = v1->y - v0->y, bx = v2->x - v0->x, by = v2->y - v0->y;
    // A sliver too thin for a single's plane takes its first corner's colour.
    const float det = ax * by - bx * ay;
    const float overDet = det != 0 ? 1 / det : 0;
    auto plane = [&](float c0, float c1, float c2, float& perX, float& perY) {
      perX = ((c1 - c0) * by - (c2 - c0) * ay) * overDet;
      perY = ((c2 - c0) * ax - (c1 - c0) * bx) * overDet;
      return c0 + perX * (float(fromX) - v0->x) + perY * (float(fromY) - v0->y);
    };
    Planes p;
    p.q = plane(q0, q1, q2, p.qX, p.qY);
    p.r = plane(v0->red * q0, v1->red * q1, v2->red * q2, p.rX, p.rY);
    p.g = plane(v0->green * q0, v1->green * q1, v2->green * q2, p.gX, p.gY);
    p.b = plane(v0->blue * q0, v1->blue * q1, v2->blue * q2, p.bX, p.bY);
    bool any = false;
    for (int y = fromY; y <= toY; ++y) {
      std::uint8_t* px = target.bits + std::size_t(target.height - 1 - y) * stride + std::size_t(fromX) * 4;
      const int count = toX - fromX + 1;
      any |= perspective ? row<true>(px, count, e0, e1, e2, p, pen) : row<false>(px, count, e0, e1, e2, p, pen);
      e0.atRow += e0.stepY;
      e1.atRow += e1.stepY;
      e2.atRow += e2.stepY;
      p.q += p.qY;
      p.r += p.rY;
      p.g += p.gY;
      p.b += p.bY;
    }
    if (any) drawn.Add({fromX, fromY, toX, toY});
  }
  return drawn;
}

}  // namespace view3d
