// The luminous-opening outline of the viewer's 3-D view.
#include "tools/view/View3DGeometry.h"

#include "runtime/Text.h"

#include <utility>

namespace View3DGeometry {
namespace {

// The vertex list starts empty; the helpers below fill it.
Primitive group(Primitive::Kind kind, float r, float g, float b, std::string part) {
  return {kind, r, g, b, std::move(part), {}};
}

}  // namespace

// --- the luminous opening ---------------------------------------------------------------------

namespace {

// Half the size of the outline's leading dimension in model units: 0.3 across, beside a candela
// solid that reaches 1.
constexpr float kS = 0.15f;

enum class In { Y0, Z0, X0 };  // the plane a curve lies in

// A circle or ellipse through the 361 points (a sin t, b cos t) of its plane: in y = c the pair is
// (x, z), in z = c (x, y), in x = c (y, z).
Primitive curve(In plane, float a, float b, float c, const char* part) {
  Primitive p = group(Primitive::LineStrip, 0, 0, 1, part);
  // A line strip does not close itself, so the point at 360 degrees repeats the one at 0. With a =
  // b = 0.15 in the plane y = c, 0 degrees gives (0, c, 0.15) and 90 degrees gives (0.15, c, 0).
  for (int d = 0; d <= 360; ++d) {
    const float first = a * view3d::SinDeg(d), second = b * view3d::CosDeg(d);
    switch (plane) {
      case In::Y0: p.vertices.push_back({first, c, second}); break;
      case In::Z0: p.vertices.push_back({first, second, c}); break;
      case In::X0: p.vertices.push_back({c, first, second}); break;
    }
  }
  return p;
}

// Every two vertices form one separate line, so the list must hold an even number in start and end
// order.
Primitive segments(std::vector<Vertex> v, const char* part) {
  Primitive p = group(Primitive::Lines, 0, 0, 1, part);
  p.vertices = std::move(v);
  return p;
}

// The loop draws the edge from the last vertex back to the first, so the first is not repeated.
Primitive loop(std::vector<Vertex> v, const char* part) {
  Primitive p = group(Primitive::LineLoop, 0, 0, 1, part);
  p.vertices = std::move(v);
  return p;
}

// The corners must go round the outline; another order would draw the diagonals.
Primitive rectangle(float X, float Y, float Z, const char* part) {
  return loop({{X, Y, Z}, {-X, Y, Z}, {-X, Y, -Z}, {X, Y, -Z}}, part);
}

// The flat half sizes of codes 1, 2, 4 and 8: the longer of width and length is s.
std::pair<float, float> flatXZ(float W, float L) {
  // Width runs along x and length along z. A width of 2 and a length of 1 give (0.15, 0.075), and
  // equal positive sides give 0.15 for both.
  if (W > L) return {kS, kS * L / W};
  return {kS * W / L, kS};
}

}  // namespace

// Sizes keep their signs from the record, where the shape rules use a negative one for a curved
// dimension. The formulas below negate or divide by such values, so passing absolute sizes would
// change the result.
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
      // The height is scaled by the same longer side as flatXZ uses, which keeps the proportions:
      // 2 wide, 1 long and 1 high gives Y = 0.075. A height of 0 puts top and bottom in one plane.
      const float Y = W > L ? kS * H / W : kS * H / L;
      fig.push_back(rectangle(X, Y, Z, "top"));
      fig.push_back(rectangle(X, -Y, Z, "bottom"));
      fig.push_back(segments({{X, Y, Z}, {X, -Y, Z}, {-X, Y, Z}, {-X, -Y, Z}, {-X, Y, -Z}, {-X, -Y, -Z},
                              {X, Y, -Z}, {X, -Y, -Z}},
                             "edges"));
      break;
    }
    case 3:
      // The circle has a fixed radius; the record's sizes do not change it.
      fig.push_back(curve(In::Y0, kS, kS, 0, "circle"));
      break;
    case 4: {
      const auto [X, Z] = flatXZ(W, L);
      fig.push_back(curve(In::Y0, X, Z, 0, "ellipse"));
      break;
    }
    case 5: {
      // Width is negative for this code, so -W is the diameter: W = -2 and H = 1 give Y = 0.075
      // beside a radius of 0.15. A negative height only swaps top and bottom.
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
      // Three circles at right angles stand for the sphere, one in each coordinate plane.
      fig.push_back(curve(In::Y0, kS, kS, 0, "sphere"));
      fig.push_back(curve(In::Z0, kS, kS, 0, "sphere"));
      fig.push_back(curve(In::X0, kS, kS, 0, "sphere"));
      break;
    case 8: {
      const auto [X, Z] = flatXZ(W, L);
      const float Y = kS * H / (-W);
      // Each curve takes the two half axes of its own plane, in the order curve expects: (x, z),
      // (x, y), then (y, z). A negative half axis only reverses the way the curve is traced.
      fig.push_back(curve(In::Y0, X, Z, 0, "ellipsoid"));
      fig.push_back(curve(In::Z0, X, Y, 0, "ellipsoid"));
      fig.push_back(curve(In::X0, Y, Z, 0, "ellipsoid"));
      break;
    }
    case 9:
    case 10: {
      // A fixed half length along z. No size is read for these codes, so the zero width that the
      // 1995 rules allow for code 9 causes no division.
      const float C = 0.35f;
      fig.push_back(curve(In::Z0, kS, kS, C, "end"));
      fig.push_back(curve(In::Z0, kS, kS, -C, "end"));
      fig.push_back(segments({{kS, 0, -C}, {kS, 0, C}, {-kS, 0, -C}, {-kS, 0, C}, {0, kS, -C}, {0, kS, C},
                              {0, -kS, -C}, {0, -kS, C}},
                             "sides"));
      break;
    }
    case 11: {
      // The axis lies along x and -H is the diameter: W = 4 and H = -2 give C = 0.3, twice the
      // radius.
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
      // Upright circle in the plane z = 0, unlike the flat one of code 3.
      fig.push_back(curve(In::Z0, kS, kS, 0, "circle"));
      break;
    case 14: {
      float X, Y;
      // Both sizes are negative here, so the larger magnitude gets 0.15 and the quotient is
      // positive: W = -1 and H = -2 give X = 0.075 and Y = 0.15.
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
      // An unknown code gives an empty figure, not an error.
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

// The first matching rule wins, so the narrower equality tests must stay ahead of the sign tests
// that also cover them. Equality is exact on the float values.
int gfnShapeCode2002(const PhotometricRecord& r) {
  const float W = r.Width, L = r.Length, H = r.Height;
  if (W == 0 && L == 0 && H == 0) return 0;
  if (W > 0 && L > 0 && H == 0) return 1;
  if (W > 0 && L > 0 && H > 0) return 2;
  // Only equal negative sizes get this far, since the rules above took the zero and positive
  // pairs: -1, -1, 0 gives 3, while -1, -2, 0 goes on to 4.
  if (W == L && H == 0) return 3;
  if (W < 0 && L < 0 && H == 0) return 4;
  if (W < 0 && L == W && H > 0) return 5;
  if (W < 0 && L < 0 && H > 0) return 6;
  // Must precede the next rule, which also matches three equal negative sizes.
  if (W < 0 && L == W && H == W) return 7;
  if (W < 0 && L < 0 && H < 0) return 8;
  // Sizes -1, 2, -1 give 9 and -1, 2, -2 give 10; BuildFixture draws both alike.
  if (W < 0 && L > 0 && H == W) return 9;
  if (W < 0 && L > 0 && H < 0) return 10;
  if (W > 0 && L < 0 && H == L) return 11;
  if (W > 0 && L < 0 && H < 0) return 12;
  if (W < 0 && L == 0 && H == W) return 13;
  if (W < 0 && L == 0 && H < 0) return 14;
  // Combinations without a rule, such as 1, 0, 0, share code 0 with the point and show its marker.
  return 0;
}

// Branches on the sign of the width, then of the length, and last on the height, so each set of
// sizes reaches exactly one return.
int gfnShapeCode1995(const PhotometricRecord& r) {
  const float W = r.Width, L = r.Length, H = r.Height;
  if (W == 0) {
    if (L > 0 && H < 0) return 9;
    return 0;
  }
  if (W > 0) {
    // A height of 0 counts as a box here, whereas the 2002 rules give the flat rectangle, code 1.
    if (L > 0) return H >= 0 ? 2 : 8;
    if (L < 0) return 6;
    return H >= 0 ? 8 : 11;
  }
  // W < 0
  if (L == 0) {
    // With W = -2 and L = 0, a height of -2 gives 7, a height of 0 gives 3 and any other height
    // gives 5.
    if (H == W) return 7;
    if (H == 0) return 3;
    return 5;
  }
  if (L > 0) return H >= 0 ? 6 : 8;
  // Width and length both negative have no rule here and give the point marker.
  return 0;
}

}  // namespace TView::luminaireDimension
