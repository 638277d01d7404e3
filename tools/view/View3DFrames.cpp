// The reference systems and the luminous-opening outline of the viewer's 3-D view.
#include "tools/view/View3DGeometry.h"

#include "runtime/Text.h"

#include <array>
#include <cmath>
#include <utility>

namespace View3DGeometry {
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

Figure BuildWRS_C() {
  const SinCos& t = table();
  Figure fig;
  Primitive circle = colored(Primitive::LineStrip, kYellow, "horizontal circle");
  for (int a = 0; a <= 360; ++a) circle.vertices.push_back({1.1f * t.s[a], 0, 1.1f * t.c[a]});
  fig.push_back(std::move(circle));
  Primitive ticks = colored(Primitive::Lines, kYellow, "horizontal ticks");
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
  addLabel(fig, "0", kYellow[0], kYellow[1], kYellow[2], {ReadsFrom::MinusZ, -1.15f}, {{'0', -0.025f, 0.025f}}, y0, y1);
  addLabel(fig, "90", kYellow[0], kYellow[1], kYellow[2], {ReadsFrom::MinusX, -1.15f},
           {{'9', -0.055f, -0.005f}, {'0', 0.005f, 0.055f}}, y0, y1);
  addLabel(fig, "180", kYellow[0], kYellow[1], kYellow[2], {ReadsFrom::PlusZ, 1.15f},
           {{'1', -0.04f, -0.04f}, {'8', -0.025f, 0.025f}, {'0', 0.04f, 0.09f}}, y0, y1);
  addLabel(fig, "270", kYellow[0], kYellow[1], kYellow[2], {ReadsFrom::PlusX, 1.15f},
           {{'2', -0.09f, -0.04f}, {'7', -0.025f, 0.025f}, {'0', 0.04f, 0.09f}}, y0, y1);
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

// --- the luminous opening ---------------------------------------------------------------------

namespace {

constexpr float kS = 0.15f;

enum class In { Y0, Z0, X0 };  // the plane a curve lies in

// A circle or ellipse through the 361 points (a sin t, b cos t) of its plane: in y = c the pair is
// (x, z), in z = c (x, y), in x = c (y, z).
Primitive curve(In plane, float a, float b, float c, const char* part) {
  const SinCos& t = table();
  Primitive p = group(Primitive::LineStrip, 0, 0, 1, part);
  for (int d = 0; d <= 360; ++d) {
    const float first = a * t.s[d], second = b * t.c[d];
    switch (plane) {
      case In::Y0: p.vertices.push_back({first, c, second}); break;
      case In::Z0: p.vertices.push_back({first, second, c}); break;
      case In::X0: p.vertices.push_back({c, first, second}); break;
    }
  }
  return p;
}

Primitive segments(std::vector<Vertex> v, const char* part) {
  Primitive p = group(Primitive::Lines, 0, 0, 1, part);
  p.vertices = std::move(v);
  return p;
}

Primitive loop(std::vector<Vertex> v, const char* part) {
  Primitive p = group(Primitive::LineLoop, 0, 0, 1, part);
  p.vertices = std::move(v);
  return p;
}

Primitive rectangle(float X, float Y, float Z, const char* part) {
  return loop({{X, Y, Z}, {-X, Y, Z}, {-X, Y, -Z}, {X, Y, -Z}}, part);
}

// The flat half sizes of codes 1, 2, 4 and 8: the longer of width and length is s.
std::pair<float, float> flatXZ(float W, float L) {
  if (W > L) return {kS, kS * L / W};
  return {kS * W / L, kS};
}

}  // namespace

Figure BuildFixture(int code, float W, float L, float H) {
  Figure fig;
  switch (code) {
    case 0:
      fig.push_back(curve(In::Y0, 0.01f, 0.01f, 0, "point marker"));
      fig.push_back(curve(In::Z0, 0.01f, 0.01f, 0, "point marker"));
      fig.push_back(curve(In::X0, 0.01f, 0.01f, 0, "point marker"));
      break;
    case 1: {
      const auto [X, Z] = flatXZ(W, L);
      fig.push_back(rectangle(X, 0, Z, "rectangle"));
      break;
    }
    case 2: {
      const auto [X, Z] = flatXZ(W, L);
      const float Y = W > L ? kS * H / W : kS * H / L;
      fig.push_back(rectangle(X, Y, Z, "top"));
      fig.push_back(rectangle(X, -Y, Z, "bottom"));
      fig.push_back(segments({{X, Y, Z}, {X, -Y, Z}, {-X, Y, Z}, {-X, -Y, Z}, {-X, Y, -Z}, {-X, -Y, -Z},
                              {X, Y, -Z}, {X, -Y, -Z}},
                             "edges"));
      break;
    }
    case 3:
      fig.push_back(curve(In::Y0, kS, kS, 0, "circle"));
      break;
    case 4: {
      const auto [X, Z] = flatXZ(W, L);
      fig.push_back(curve(In::Y0, X, Z, 0, "ellipse"));
      break;
    }
    case 5: {
      const float Y = kS * H / (-W);
      fig.push_back(curve(In::Y0, kS, kS, Y, "top"));
      fig.push_back(curve(In::Y0, kS, kS, -Y, "bottom"));
      fig.push_back(segments({{kS, -Y, 0}, {kS, Y, 0}, {-kS, -Y, 0}, {-kS, Y, 0}, {0, -Y, kS}, {0, Y, kS},
                              {0, -Y, -kS}, {0, Y, -kS}},
                             "sides"));
      break;
    }
    case 6: {
      const float Y = kS * H / (-W);
      float X, Z;
      if (W > L) {
        X = kS;
        Z = kS * L / (-W);
      } else {
        Z = kS;
        X = kS * (-W) / L;
      }
      fig.push_back(curve(In::Y0, X, Z, Y, "top"));
      fig.push_back(curve(In::Y0, X, Z, -Y, "bottom"));
      fig.push_back(segments({{X, -Y, 0}, {X, Y, 0}, {-X, -Y, 0}, {-X, Y, 0}, {0, -Y, Z}, {0, Y, Z},
                              {0, -Y, -Z}, {0, Y, -Z}},
                             "sides"));
      break;
    }
    case 7:
      fig.push_back(curve(In::Y0, kS, kS, 0, "sphere"));
      fig.push_back(curve(In::Z0, kS, kS, 0, "sphere"));
      fig.push_back(curve(In::X0, kS, kS, 0, "sphere"));
      break;
    case 8: {
      const auto [X, Z] = flatXZ(W, L);
      const float Y = kS * H / (-W);
      fig.push_back(curve(In::Y0, X, Z, 0, "ellipsoid"));
      fig.push_back(curve(In::Z0, X, Y, 0, "ellipsoid"));
      fig.push_back(curve(In::X0, Y, Z, 0, "ellipsoid"));
      break;
    }
    case 9:
    case 10: {
      const float C = 0.35f;
      fig.push_back(curve(In::Z0, kS, kS, C, "end"));
      fig.push_back(curve(In::Z0, kS, kS, -C, "end"));
      fig.push_back(segments({{kS, 0, -C}, {kS, 0, C}, {-kS, 0, -C}, {-kS, 0, C}, {0, kS, -C}, {0, kS, C},
                              {0, -kS, -C}, {0, -kS, C}},
                             "sides"));
      break;
    }
    case 11: {
      const float C = kS * W / (-H);
      fig.push_back(curve(In::X0, kS, kS, C, "end"));
      fig.push_back(curve(In::X0, kS, kS, -C, "end"));
      fig.push_back(segments({{-C, kS, 0}, {C, kS, 0}, {-C, -kS, 0}, {C, -kS, 0}, {-C, 0, kS}, {C, 0, kS},
                              {-C, 0, -kS}, {C, 0, -kS}},
                             "sides"));
      break;
    }
    case 12: {
      float Y, Z, C;
      if (-H < W) {
        Z = kS;
        Y = kS * (-H) / W;
        C = kS * L / (-H);
      } else {
        Y = kS;
        Z = kS * W / (-H);
        C = kS * L / (-W);
      }
      fig.push_back(curve(In::X0, Y, Z, C, "end"));
      fig.push_back(curve(In::X0, Y, Z, -C, "end"));
      fig.push_back(segments({{-C, Y, 0}, {C, Y, 0}, {-C, -Y, 0}, {C, -Y, 0}, {-C, 0, Z}, {C, 0, Z},
                              {-C, 0, -Z}, {C, 0, -Z}},
                             "sides"));
      break;
    }
    case 13:
      fig.push_back(curve(In::Z0, kS, kS, 0, "circle"));
      break;
    case 14: {
      float X, Y;
      if (-H >= -W) {
        Y = kS;
        X = kS * W / H;
      } else {
        X = kS;
        Y = kS * H / W;
      }
      fig.push_back(curve(In::Z0, X, Y, 0, "ellipse"));
      break;
    }
    default:
      break;
  }
  return fig;
}

Figure BuildFixture(const PhotometricRecord& record) {
  const bool rules2002 = record.Keywords.Count() >= 1 && rt::InStr(record.Keywords(1), "2002") > 0;
  const int code = rules2002 ? TView::luminaireDimension::gfnShapeCode2002(record)
                             : TView::luminaireDimension::gfnShapeCode1995(record);
  return BuildFixture(code, record.Width, record.Length, record.Height);
}

}  // namespace View3DGeometry

namespace TView::luminaireDimension {

int gfnShapeCode2002(const PhotometricRecord& r) {
  const float W = r.Width, L = r.Length, H = r.Height;
  if (W == 0 && L == 0 && H == 0) return 0;
  if (W > 0 && L > 0 && H == 0) return 1;
  if (W > 0 && L > 0 && H > 0) return 2;
  if (W == L && H == 0) return 3;
  if (W < 0 && L < 0 && H == 0) return 4;
  if (W < 0 && L == W && H > 0) return 5;
  if (W < 0 && L < 0 && H > 0) return 6;
  if (W < 0 && L == W && H == W) return 7;
  if (W < 0 && L < 0 && H < 0) return 8;
  if (W < 0 && L > 0 && H == W) return 9;
  if (W < 0 && L > 0 && H < 0) return 10;
  if (W > 0 && L < 0 && H == L) return 11;
  if (W > 0 && L < 0 && H < 0) return 12;
  if (W < 0 && L == 0 && H == W) return 13;
  if (W < 0 && L == 0 && H < 0) return 14;
  return 0;
}

int gfnShapeCode1995(const PhotometricRecord& r) {
  const float W = r.Width, L = r.Length, H = r.Height;
  if (W == 0) {
    if (L > 0 && H < 0) return 9;
    return 0;
  }
  if (W > 0) {
    if (L > 0) return H >= 0 ? 2 : 8;
    if (L < 0) return 6;
    return H >= 0 ? 8 : 11;
  }
  // W < 0
  if (L == 0) {
    if (H == W) return 7;
    if (H == 0) return 3;
    return 5;
  }
  if (L > 0) return H >= 0 ? 6 : 8;
  return 0;
}

}  // namespace TView::luminaireDimension
