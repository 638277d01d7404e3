#include "view3d/Figures.h"

#include "view3d/GlRoute.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace view3d {
namespace {

// Sine and cosine of the whole degrees 0 to 360 as Singles.
struct SinCos {
  std::array<float, 361> s{}, c{};
  SinCos() {
    for (int d = 0; d <= 360; ++d) {
      s[d] = static_cast<float>(std::sin(d * kDegToRad));
      c[d] = static_cast<float>(std::cos(d * kDegToRad));
    }
  }
};
const SinCos& table() {
  static const SinCos t;
  return t;
}

Primitive group(Primitive::Kind kind, float r, float g, float b, std::string part) {
  return {kind, r, g, b, std::move(part), {}};
}

// --- stroked labels ---------------------------------------------------------------------------
// A label stands in the plane x = c or z = c and reads correctly from one side; the reader's
// coordinates (u to the right, y up) become model points by that side.
enum class ReadsFrom { PlusX, MinusX, PlusZ, MinusZ };
struct Plane {
  ReadsFrom side;
  float c;
  Vertex at(float u, float y) const {
    switch (side) {
      case ReadsFrom::PlusX: return {c, y, -u};   // right is -Z
      case ReadsFrom::MinusX: return {c, y, u};   // right is +Z
      case ReadsFrom::PlusZ: return {u, y, c};    // right is +X
      case ReadsFrom::MinusZ: return {-u, y, c};  // right is -X
    }
    return {};
  }
};

// The strokes of a glyph in its cell, (0, 0) lower left to (1, 1) upper right as the reader sees it.
using Stroke = std::array<float, 4>;
std::vector<Stroke> strokes(char glyph) {
  const Stroke top{0, 1, 1, 1}, bottom{0, 0, 1, 0}, left{0, 0, 0, 1}, right{1, 0, 1, 1}, middle{0, .5f, 1, .5f};
  switch (glyph) {
    case '0': return {bottom, right, top, left, {0, 0, 1, 1}};
    case '1': return {{0, 0, 0, 1}};
    case '2': return {top, {1, 1, 1, .5f}, middle, {0, .5f, 0, 0}, bottom};
    case '7': return {top, {1, 1, 0, 0}};
    case '8': return {bottom, right, top, left, middle};
    case '9': return {top, right, bottom, {0, 1, 0, .5f}, middle};
    case 'H': return {left, right, middle};
    case 'V': return {{0, 1, .5f, 0}, {1, 1, .5f, 0}};
    case '-': return {middle};
  }
  return {};
}

struct Cell {
  char glyph;
  float u0, u1;  // the glyph 1 stands at u0 = u1
};

void addLabel(Figure& fig, const std::string& name, float r, float g, float b, Plane plane,
              std::initializer_list<Cell> cells, float y0, float y1) {
  Primitive p = group(Primitive::Lines, r, g, b, "label " + name);
  // The reader's right along u crossed with up along y points back at the reader.
  const Vertex o = plane.at(0, 0), right = plane.at(1, 0), up = plane.at(0, 1);
  const float rx = right.x - o.x, ry = right.y - o.y, rz = right.z - o.z;
  const float ux = up.x - o.x, uy = up.y - o.y, uz = up.z - o.z;
  p.facing = {ry * uz - rz * uy, rz * ux - rx * uz, rx * uy - ry * ux};
  for (const Cell& cell : cells) {
    for (const Stroke& st : strokes(cell.glyph)) {
      for (int e = 0; e < 2; ++e) {
        const float u = cell.u0 + st[2 * e] * (cell.u1 - cell.u0);
        const float y = y0 + st[2 * e + 1] * (y1 - y0);
        p.vertices.push_back(plane.at(u, y));
      }
    }
  }
  fig.push_back(std::move(p));
}

constexpr float kYellow[3] = {1, 1, 0}, kRed[3] = {1, 0, 0}, kGreen[3] = {0, 1, 0}, kWhite[3] = {1, 1, 1};

Primitive colored(Primitive::Kind kind, const float (&rgb)[3], std::string part) {
  return group(kind, rgb[0], rgb[1], rgb[2], std::move(part));
}

void addNadir(Figure& fig) {
  Primitive p = colored(Primitive::Lines, kGreen, "nadir");
  p.vertices = {{0, 0, 0}, {0, -1.1f, 0}};
  fig.push_back(std::move(p));
}

}  // namespace

float SinDeg(int degrees) { return table().s[degrees]; }
float CosDeg(int degrees) { return table().c[degrees]; }

Figure BuildWRS_C(const Rgba& h) {
  const SinCos& t = table();
  Figure fig;
  auto horizontal = [&](Primitive::Kind kind, std::string part) {
    Primitive p = group(kind, h.red, h.green, h.blue, std::move(part));
    p.alpha = h.alpha;
    return p;
  };
  Primitive circle = horizontal(Primitive::LineStrip, "horizontal circle");
  for (int a = 0; a <= 360; ++a) circle.vertices.push_back({1.1f * t.s[a], 0, 1.1f * t.c[a]});
  fig.push_back(std::move(circle));
  Primitive ticks = horizontal(Primitive::Lines, "horizontal ticks");
  for (int a = 0; a <= 360; a += 30) {
    ticks.vertices.push_back({1.1f * t.s[a], 0, 1.1f * t.c[a]});
    ticks.vertices.push_back({t.s[a], 0, t.c[a]});
  }
  fig.push_back(std::move(ticks));
  Primitive half = colored(Primitive::LineStrip, kRed, "vertical half circle");
  for (int d = 0; d <= 180; ++d) half.vertices.push_back({0, 1.1f * t.c[d], -1.1f * t.s[d]});
  fig.push_back(std::move(half));
  const Plane x0{ReadsFrom::PlusX, 0};
  addLabel(fig, "V0", kRed[0], kRed[1], kRed[2], x0, {{'V', -0.055f, -0.005f}, {'0', 0.005f, 0.055f}}, -1.25f, -1.15f);
  addLabel(fig, "180", kRed[0], kRed[1], kRed[2], x0,
           {{'1', -0.08f, -0.08f}, {'8', -0.055f, -0.005f}, {'0', 0.005f, 0.055f}}, 1.15f, 1.25f);
  Primitive vticks = colored(Primitive::Lines, kRed, "vertical ticks");
  for (int d = 0; d <= 150; d += 30) {
    vticks.vertices.push_back({0, 1.1f * t.c[d], -1.1f * t.s[d]});
    vticks.vertices.push_back({0, t.c[d], -t.s[d]});
  }
  fig.push_back(std::move(vticks));
  addNadir(fig);
  const float y0 = 0.05f, y1 = 0.15f;
  const std::size_t first = fig.size();
  addLabel(fig, "0", h.red, h.green, h.blue, {ReadsFrom::MinusZ, -1.15f}, {{'0', -0.025f, 0.025f}}, y0, y1);
  addLabel(fig, "90", h.red, h.green, h.blue, {ReadsFrom::MinusX, -1.15f},
           {{'9', -0.055f, -0.005f}, {'0', 0.005f, 0.055f}}, y0, y1);
  addLabel(fig, "180", h.red, h.green, h.blue, {ReadsFrom::PlusZ, 1.15f},
           {{'1', -0.04f, -0.04f}, {'8', -0.025f, 0.025f}, {'0', 0.04f, 0.09f}}, y0, y1);
  addLabel(fig, "270", h.red, h.green, h.blue, {ReadsFrom::PlusX, 1.15f},
           {{'2', -0.09f, -0.04f}, {'7', -0.025f, 0.025f}, {'0', 0.04f, 0.09f}}, y0, y1);
  for (std::size_t k = first; k < fig.size(); ++k) fig[k].alpha = h.alpha;
  return fig;
}

Figure BuildWRS_B() {
  const SinCos& t = table();
  Figure fig;
  Primitive half = colored(Primitive::LineStrip, kYellow, "horizontal half circle");
  for (int i = 90; i <= 270; ++i) half.vertices.push_back({-1.1f * t.s[i], 1.1f * t.c[i], 0});
  fig.push_back(std::move(half));
  Primitive ticks = colored(Primitive::Lines, kYellow, "horizontal ticks");
  for (int i = 90; i <= 270; i += 30) {
    ticks.vertices.push_back({-1.1f * t.s[i], 1.1f * t.c[i], 0});
    ticks.vertices.push_back({-t.s[i], t.c[i], 0});
  }
  fig.push_back(std::move(ticks));
  Primitive vhalf = colored(Primitive::LineStrip, kRed, "vertical half circle");
  for (int i = 0; i <= 180; ++i) vhalf.vertices.push_back({0, -1.1f * t.s[i], -1.1f * t.c[i]});
  fig.push_back(std::move(vhalf));
  addLabel(fig, "0", kWhite[0], kWhite[1], kWhite[2], {ReadsFrom::PlusX, 0}, {{'0', -0.025f, 0.025f}}, -1.25f, -1.15f);
  Primitive vticks = colored(Primitive::Lines, kRed, "vertical ticks");
  for (int i = 0; i <= 150; i += 30) {
    vticks.vertices.push_back({0, -1.1f * t.s[i], -1.1f * t.c[i]});
    vticks.vertices.push_back({0, -t.s[i], -t.c[i]});
  }
  fig.push_back(std::move(vticks));
  addNadir(fig);
  const float y0 = 0.05f, y1 = 0.15f;
  const Cell c9{'9', -0.025f, 0.025f}, c0{'0', 0.04f, 0.09f};
  addLabel(fig, "V90", kRed[0], kRed[1], kRed[2], {ReadsFrom::MinusZ, -1.15f}, {{'V', -0.09f, -0.04f}, c9, c0}, y0, y1);
  addLabel(fig, "-90", kRed[0], kRed[1], kRed[2], {ReadsFrom::PlusZ, 1.15f}, {{'-', -0.09f, -0.04f}, c9, c0}, y0, y1);
  addLabel(fig, "H90", kYellow[0], kYellow[1], kYellow[2], {ReadsFrom::PlusX, 1.15f}, {{'H', -0.09f, -0.04f}, c9, c0}, y0, y1);
  addLabel(fig, "-90", kYellow[0], kYellow[1], kYellow[2], {ReadsFrom::MinusX, -1.15f}, {{'-', -0.09f, -0.04f}, c9, c0}, y0, y1);
  return fig;
}


namespace {

// A point's place as a key: its coordinates in steps of 1/65536, rounded half away from zero. The
// points of two strips that meet lie there alike, though a mirror copy gives -0 for 0, and a plane
// at 360 degrees or at a mirrored 180 lies off the plane at 0 or 180 by the sine's rounding (below
// 1e-6).
struct PointKey {
  long long x, y, z;
  bool operator==(const PointKey&) const = default;
};
long long stepsOf(float c) {
  // A Single times 65536 is exact in double, and so is adding the half step below 2^52.
  const double d = double(c) * 65536;
  return static_cast<long long>(d < 0 ? d - 0.5 : d + 0.5);
}
PointKey keyOf(const Vertex& v) { return {stepsOf(v.x), stepsOf(v.y), stepsOf(v.z)}; }

// The points of a figure's strips, numbered as they first come: an open-addressed table, at most
// half full, of numbers each with 32 bits of its key's hash (so that a search rarely looks at a key
// it does not find), the keys beside it in the order of their numbers.
class PointTable {
 public:
  explicit PointTable(std::size_t points) {
    keys_.reserve(points);
    Make(points);
  }
  // Room for more keys: the table grows before it would be more than half full (which moves
  // every key's search start).
  void Expect(std::size_t more) {
    if (2 * (keys_.size() + more) > slots_.size()) Make(keys_.size() + more);
  }
  // A key's hash; its top bits are where its search starts, its low 32 (even) are kept in its slot.
  static std::uint64_t Hash(const PointKey& k) {
    std::uint64_t h = std::uint64_t(k.x) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(k.y) * 0xC2B2AE3D27D4EB4Full ^
                      std::uint64_t(k.z) * 0x165667B19E3779F9ull;
    h ^= h >> 31;
    return (h * 0xD6E8FEB86659FD93ull) & ~std::uint64_t(1);
  }
  // Asks for a key's first slot ahead of its search: the table is far larger than a cache.
  void Prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[hash >> shift_]); }
  // The number of the key's point, a new one if the key is new.
  std::uint32_t Find(const PointKey& k, std::uint64_t hash) {
    const std::size_t mask = slots_.size() - 1;
    const auto tag = std::uint32_t(hash);
    for (std::size_t at = hash >> shift_;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.point == kEmpty) {
        slot = {std::uint32_t(keys_.size()), tag};
        keys_.push_back(k);
        return slot.point;
      }
      if (slot.tag == tag && keys_[slot.point] == k) return slot.point;
    }
  }

 private:
  struct Slot {
    std::uint32_t point, tag;
  };
  void Make(std::size_t points) {
    std::size_t size = 16;
    shift_ = 60;
    while (size < 2 * points) size *= 2, --shift_;
    slots_.assign(size, {kEmpty, 0});
    for (std::size_t k = 0; k < keys_.size(); ++k) {
      const std::uint64_t hash = Hash(keys_[k]);
      std::size_t at = hash >> shift_;
      while (slots_[at].point != kEmpty) at = (at + 1) & (size - 1);
      slots_[at] = {std::uint32_t(k), std::uint32_t(hash)};
    }
  }
  static constexpr std::uint32_t kEmpty = ~std::uint32_t(0);
  std::vector<Slot> slots_;
  std::vector<PointKey> keys_;
  int shift_;
};

// Two doubles, worked on at once (each operation on both lanes, as on one double).
using Pair = double __attribute__((vector_size(16)));

// atan(u) for |u| <= tan(pi/8), within 3e-12 of it: u + u^3 p(u^2), p interpolating
// (atan(u) - u) / u^3 at the Chebyshev points of [0, tan(pi/8)^2]; p in Estrin's order, whose
// products do not wait on each other. (A solid's normals are weighted by the angles, and move by
// far less than a Single's step.)
Pair atanSmall(Pair u) {
  static constexpr double c[] = {-0.33333333331440734, 0.19999998917289016,  -0.14285612511407533, 0.11107495136204854,
                                 -0.09028983506302134, 0.07135325156335098, -0.04043224898103971};
  const Pair s = u * u, s2 = s * s, s4 = s2 * s2;
  const Pair p = (c[0] + c[1] * s) + (c[2] + c[3] * s) * s2 + ((c[4] + c[5] * s) + c[6] * s2) * s4;
  return u + u * s * p;
}

// The angles between two pairs of vectors from the lengths of their cross products (y > 0) and
// their dot products (x), atan2(y, x) to within 1e-11, at one division. The smaller of y and |x|
// over the larger is atan's argument, brought below tan(pi/8) about 1 where it lies above.
Pair anglesOf(Pair y, Pair x) {
  constexpr double kTanEighth = 0.41421356237309503, kQuarter = M_PI / 4, kHalf = M_PI / 2;
  const Pair zero = {0, 0}, a = x < 0 ? -x : x, low = a < y ? a : y, high = a < y ? y : a;
  const auto middle = low > kTanEighth * high;
  const Pair atanLow = (middle ? zero + kQuarter : zero) +
                       atanSmall((middle ? low - high : low) / (middle ? low + high : high));  // atan(low / high)
  const Pair t = y > a ? kHalf - atanLow : atanLow;                                           // atan(y / |x|)
  return x < 0 ? M_PI - t : t;
}

}  // namespace

void gsbSmoothNormals(Figure& fig) {
  using Vec = std::array<double, 3>;
  auto cross = [](const Vec& u, const Vec& w) {
    return Vec{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  };
  auto dot = [](const Vec& u, const Vec& w) { return u[0] * w[0] + u[1] * w[1] + u[2] * w[2]; };
  std::size_t corners = 0;
  for (const Primitive& p : fig)
    if (p.kind == Primitive::TriangleStrip) corners += p.vertices.size();
  // Each vertex's point; the normal sums of the points. Most points of a solid lie on two strips.
  PointTable points(corners / 2);
  std::vector<std::uint32_t> pointOf;
  pointOf.reserve(corners);
  std::vector<Vec> sums;
  sums.reserve(corners / 2);
  // The keys of the strip at hand and of the one before; the hash of each key at hand (even), or
  // kShared for a point the strip before holds.
  std::vector<PointKey> keys, keysBefore;
  std::vector<std::uint64_t> hashes;
  constexpr std::uint64_t kShared = 1;
  // The strip's points in double, and its triangles with two empty ones at either end: each its
  // unit normal by GL's winding (every second one with its first two corners swapped), zero
  // without area, and its angles at its three corners.
  std::vector<Vec> at;
  struct Face {
    Vec normal;
    double angle[3];
  };
  std::vector<Face> faces;
  std::size_t before = 0;  // where the strip before starts in pointOf
  for (const Primitive& p : fig) {
    if (p.kind != Primitive::TriangleStrip) continue;
    const std::size_t first = pointOf.size(), n = p.vertices.size();
    // A strip beside the one before shares the points of their common edge with it, each at the
    // other place of its pair of vertices there; those are known without the table. The others'
    // first slots are all asked for before the first search, so the searches wait on memory once.
    keys.resize(n);
    hashes.resize(n);
    points.Expect(n);
    for (std::size_t k = 0; k < n; ++k) {
      keys[k] = keyOf(p.vertices[k]);
      const std::size_t mate = k ^ 1;
      if (mate < keysBefore.size() && keysBefore[mate] == keys[k]) {
        hashes[k] = kShared;
      } else {
        hashes[k] = PointTable::Hash(keys[k]);
        points.Prefetch(hashes[k]);
      }
    }
    for (std::size_t k = 0; k < n; ++k) {
      if (hashes[k] == kShared) {
        pointOf.push_back(pointOf[before + (k ^ 1)]);
        continue;
      }
      const std::uint32_t point = points.Find(keys[k], hashes[k]);
      if (point == sums.size()) sums.push_back({0, 0, 0});
      pointOf.push_back(point);
    }
    // Each triangle adds its unit normal times its angle at each corner: the sum then leans to no
    // side by the way the strip cuts its cells into triangles. The strip's outside is the side its
    // winding gives if that is away from the origin for most of its area.
    at.resize(n);
    for (std::size_t k = 0; k < n; ++k) at[k] = {p.vertices[k].x, p.vertices[k].y, p.vertices[k].z};
    faces.assign(n + 2, Face{});
    double outward = 0;
    for (std::size_t k = 0; k + 2 < n; ++k) {
      const Vec &a = at[k], &b = at[k + 1], &c = at[k + 2];
      const Vec u = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      Vec normal = cross(u, w);
      if (k % 2) normal = {-normal[0], -normal[1], -normal[2]};
      outward += dot(normal, {a[0] + b[0] + c[0], a[1] + b[1] + c[1], a[2] + b[2] + c[2]});
      const double twiceArea = std::sqrt(dot(normal, normal));
      // A triangle without area adds nothing.
      if (!(twiceArea > 0)) continue;
      // Until its angles are known, a triangle's angles hold the dot products of its sides at its
      // first two corners and twice its area: the arc tangents then follow one another without a
      // wait.
      Face& f = faces[k + 2];
      const double inverse = 1 / twiceArea;
      f.normal = {normal[0] * inverse, normal[1] * inverse, normal[2] * inverse};
      f.angle[0] = dot(u, w);
      f.angle[1] = (b[0] - c[0]) * u[0] + (b[1] - c[1]) * u[1] + (b[2] - c[2]) * u[2];
      f.angle[2] = twiceArea;
    }
    // The third angle is what the first two leave of pi.
    for (Face& f : faces) {
      if (!(f.angle[2] > 0)) continue;
      const Pair angles = anglesOf(Pair{f.angle[2], f.angle[2]}, Pair{f.angle[0], f.angle[1]});
      f.angle[0] = angles[0];
      f.angle[1] = angles[1];
      f.angle[2] = M_PI - angles[0] - angles[1];
    }
    // A vertex is the third corner of the triangle two before it, the second of the one before and
    // the first of its own.
    const double side = outward < 0 ? -1 : 1;
    for (std::size_t k = 0; k < n; ++k) {
      const Face &f2 = faces[k], &f1 = faces[k + 1], &f0 = faces[k + 2];
      Vec& sum = sums[pointOf[first + k]];
      for (int i = 0; i < 3; ++i)
        sum[i] += side * (f2.angle[2] * f2.normal[i] + f1.angle[1] * f1.normal[i] + f0.angle[0] * f0.normal[i]);
    }
    keys.swap(keysBefore);
    before = first;
  }
  // Each point's unit normal, once.
  for (Vec& s : sums) {
    const double length = std::sqrt(dot(s, s));
    s = length > 0 ? Vec{s[0] / length, s[1] / length, s[2] / length} : Vec{0, 0, 0};
  }
  std::size_t next = 0;
  for (Primitive& p : fig) {
    if (p.kind != Primitive::TriangleStrip) continue;
    p.normals.resize(p.vertices.size());
    for (Vertex& normal : p.normals) {
      const Vec& s = sums[pointOf[next++]];
      normal = {float(s[0]), float(s[1]), float(s[2])};
    }
  }
}

void gsbShadedMaterial(float red, float green, float blue, float alpha) {
  glEnable(GL_LIGHTING);
  glShadeModel(GL_SMOOTH);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glColor4f(red, green, blue, alpha);
}

void gsbEmitFigure(const Figure& fig) {
  // Each primitive goes to GL as arrays in one call (a list compiles their values), not as a call
  // for each vertex and normal.
  static_assert(sizeof(Vertex) == 3 * sizeof(float), "a vertex list is an array of x, y, z");
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glEnableClientState(GL_VERTEX_ARRAY);
  for (const Primitive& p : fig) {
    const bool shaded = p.Shaded();
    if (shaded) {
      glPushAttrib(GL_LIGHTING_BIT);
      gsbShadedMaterial(p.red, p.green, p.blue, p.alpha);
    } else if (p.alpha < 1) {
      glColor4f(p.red, p.green, p.blue, p.alpha);
    } else {
      glColor3f(p.red, p.green, p.blue);
    }
    GLenum mode = GL_LINE_STRIP;
    switch (p.kind) {
      case Primitive::Lines: mode = GL_LINES; break;
      case Primitive::LineLoop: mode = GL_LINE_LOOP; break;
      case Primitive::TriangleStrip: mode = GL_TRIANGLE_STRIP; break;
      case Primitive::Points: mode = GL_POINTS; break;
      case Primitive::LineStrip: break;
    }
    glVertexPointer(3, GL_FLOAT, 0, p.vertices.data());
    if (shaded) {
      glEnableClientState(GL_NORMAL_ARRAY);
      glNormalPointer(GL_FLOAT, 0, p.normals.data());
    }
    if (!p.vertices.empty()) gl::DrawArrays(mode, 0, static_cast<GLsizei>(p.vertices.size()));
    if (shaded) {
      glDisableClientState(GL_NORMAL_ARRAY);
      glPopAttrib();
    }
  }
  glPopClientAttrib();
}

bool gfnLabelFacesEye(const Primitive& label, const float (&m)[16]) {
  if (label.vertices.empty()) return false;
  float cx = 0, cy = 0, cz = 0;
  for (const Vertex& v : label.vertices) cx += v.x, cy += v.y, cz += v.z;
  const float n = static_cast<float>(label.vertices.size());
  cx /= n, cy /= n, cz /= n;
  // Eye coordinates: the eye at the origin; the label faces it where its reading direction points
  // back towards the eye from the label's centre.
  const float px = m[0] * cx + m[4] * cy + m[8] * cz + m[12];
  const float py = m[1] * cx + m[5] * cy + m[9] * cz + m[13];
  const float pz = m[2] * cx + m[6] * cy + m[10] * cz + m[14];
  const Vertex& f = label.facing;
  const float fx = m[0] * f.x + m[4] * f.y + m[8] * f.z;
  const float fy = m[1] * f.x + m[5] * f.y + m[9] * f.z;
  const float fz = m[2] * f.x + m[6] * f.y + m[10] * f.z;
  const float towardsEye = -(px * fx + py * fy + pz * fz);
  const float distance = std::sqrt(px * px + py * py + pz * pz);
  // Nearly edge-on (within about 6 degrees) counts as turned away: the strokes crowd into a line.
  return towardsEye > 0.1f * distance;
}

long gfnCompileFigure(const std::function<Figure()>& build, bool saveMatrix) {
  if (saveMatrix) glPushMatrix();
  const long id = static_cast<long>(gl::GenList());
  glNewList(static_cast<GLuint>(id), GL_COMPILE);
  glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT);
  glDisable(GL_LIGHTING);
  try {
    gsbEmitFigure(build());
  } catch (...) {
    glPopAttrib();
    glEndList();
    if (saveMatrix) glPopMatrix();
    throw;
  }
  glPopAttrib();
  glEndList();
  if (saveMatrix) glPopMatrix();
  return id;
}

}  // namespace view3d
