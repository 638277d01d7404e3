// The candela solid and the maximum-candela marks of the viewer's 3-D view.
#include "tools/view/View3DGeometry.h"

#include <cmath>
#include <vector>

namespace View3DGeometry {
namespace {

// Each factor is 1 or -1: {-1, 1} mirrors a point to the other side of x = 0, {1, -1} to the other
// side of z = 0.
struct Signs {
  float x, z;  // y is never mirrored
};

Vertex signed_(const Vertex& p, Signs s) { return {s.x * p.x, p.y, s.z * p.z}; }

// The base point of record 1's formula for distance r, from the sines and cosines of the angles.
Vertex pointOf(int photometricType, double sinH, double cosH, double sinV, double cosV, double r) {
  // With r = 1, the type C formula puts V = 0 at (0, -1, 0) and H = 0, V = 90 at (0, 0, 1). The
  // other formula also puts H = 0, V = 0 at (0, -1, 0), but V = 90 at (0, 0, -1) and H = 90, V = 0
  // at (1, 0, 0).
  if (photometricType == Photometric::TypeC)
    return {static_cast<float>(-r * sinV * sinH), static_cast<float>(-r * cosV), static_cast<float>(r * sinV * cosH)};
  return {static_cast<float>(r * cosV * sinH), static_cast<float>(-r * cosV * cosH), static_cast<float>(-r * sinV)};
}

// The same for angles in degrees.
Vertex basePoint(int photometricType, double hDeg, double vDeg, double r) {
  const double H = hDeg * kDegToRad, V = vDeg * kDegToRad;
  return pointOf(photometricType, std::sin(H), std::cos(H), std::sin(V), std::cos(V), r);
}

}  // namespace

// Works out the record's points once, then draws them as line strips, mirrored by the symmetry
// class so that the part held in the record fills the whole solid. A class outside 0 to 8 gives an
// empty figure.
Figure BuildWeb(const WebInput& in) {
  const PhotometricRecord& rec = in.record;
  const int n = rec.NumHorAngles, m = rec.NumVertAngles;
  // Distances are candela / M, so a value equal to M lies at distance 1, and 500 with M = 1000 at
  // 0.5.
  const double M = in.maxCandela;
  // WebPoints(h, v): every point stays at the origin while the maximum is zero or below.
  std::vector<std::vector<Vertex>> points(static_cast<size_t>(n) + 1, std::vector<Vertex>(static_cast<size_t>(m) + 1));
  if (M > 0) {
    // Each angle's sine and cosine once, not once a point.
    std::vector<double> sinH(n + 1), cosH(n + 1), sinV(m + 1), cosV(m + 1);
    for (int h = 1; h <= n; ++h) {
      const double H = double(rec.HorAngles(h)) * kDegToRad;
      sinH[h] = std::sin(H);
      cosH[h] = std::cos(H);
    }
    for (int v = 1; v <= m; ++v) {
      const double V = double(rec.VertAngles(v)) * kDegToRad;
      sinV[v] = std::sin(V);
      cosV[v] = std::cos(V);
    }
    for (int h = 1; h <= n; ++h)
      for (int v = 1; v <= m; ++v)
        points[h][v] = pointOf(rec.PhotometricType, sinH[h], cosH[h], sinV[v], cosV[v], rec.Candela(h, v) / M);
  }
  const float shade = in.backColor == 0xFFFFFF ? 0.0f : 1.0f;
  const bool closes = m >= 1 && rec.VertAngles(m) == 90.0f;
  Figure fig;
  // The reference points into fig and may dangle after the next push_back, so a strip must be
  // filled before the next one is started.
  auto strip = [&]() -> Primitive& {
    fig.push_back({Primitive::LineStrip, shade, shade, shade, "web strip", {}});
    return fig.back();
  };
  // Classes 1 to 4: one strip of plane h, v ascending, back to the origin after a last angle of 90.
  auto planes = [&](Signs s, int from) {
    // A from of 2 leaves out the first plane where its mirror image is already drawn: at H = 0 the
    // type C formula gives x = 0, so flipping x would repeat the same strip. In class 1 with 3
    // planes this makes 3 + 2 + 3 + 2 = 10 strips.
    for (int h = from; h <= n; ++h) {
      Primitive& p = strip();
      for (int v = 1; v <= m; ++v) p.vertices.push_back(signed_(points[h][v], s));
      if (closes) p.vertices.push_back({0, 0, 0});
    }
  };
  auto falling = [&](Primitive& p, int h, Signs s) {
    // Run before rising on the same strip, this draws one unbroken curve: in from the last angle
    // to the first on one side, then out again on the mirrored side.
    for (int v = m; v >= 1; --v) p.vertices.push_back(signed_(points[h][v], s));
  };
  auto rising = [&](Primitive& p, int h, Signs s) {
    for (int v = 1; v <= m; ++v) p.vertices.push_back(signed_(points[h][v], s));
  };
  switch (in.symmetryClass) {
    case 0:
      // Plane 1 alone is turned about the y axis in steps of 15 degrees, from 0 to 345, which
      // makes 24 strips.
      for (int a = 0; a < 360; a += 15) {
        Primitive& p = strip();
        const double A = a * kDegToRad;
        for (int v = 1; v <= m; ++v) {
          const double r = M > 0 ? rec.Candela(1, v) / M : 0.0;
          const double V = rec.VertAngles(v) * kDegToRad;
          p.vertices.push_back({static_cast<float>(r * std::sin(V) * std::sin(A)), static_cast<float>(-r * std::cos(V)),
                                static_cast<float>(r * std::sin(V) * std::cos(A))});
        }
        if (closes) p.vertices.push_back({0, 0, 0});
      }
      break;
    case 1:
      planes({1, 1}, 1);
      planes({-1, 1}, 2);
      planes({-1, -1}, 1);
      planes({1, -1}, 2);
      break;
    case 2:
      planes({1, -1}, 1);
      planes({-1, -1}, 2);
      break;
    case 3:
      planes({1, -1}, 1);
      break;
    case 4:
      planes({1, 1}, 1);
      planes({1, -1}, 2);
      break;
    case 5:
      for (int h = 1; h <= n; ++h) {
        // The two halves differ in the sign of z alone, so they join where the first vertical
        // angle is 0, as z is 0 there.
        Primitive& p = strip();
        falling(p, h, {-1, 1});
        rising(p, h, {-1, -1});
      }
      for (int h = 1; h <= n; ++h) {
        Primitive& p = strip();
        falling(p, h, {1, 1});
        rising(p, h, {1, -1});
      }
      break;
    case 6:
      for (int h = 1; h <= n; ++h) rising(strip(), h, {-1, 1});
      for (int h = 1; h <= n; ++h) rising(strip(), h, {1, 1});
      break;
    case 7:
      for (int h = 1; h <= n; ++h) {
        Primitive& p = strip();
        falling(p, h, {1, 1});
        rising(p, h, {1, -1});
      }
      break;
    case 8:
      for (int h = 1; h <= n; ++h) falling(strip(), h, {1, 1});
      break;
    default:
      break;
  }
  return fig;
}

Figure BuildMaxCD(const WebInput& in) {
  const PhotometricRecord& rec = in.record;
  Primitive marks{Primitive::Lines, 1, 0, 1, "maximum candela", {}};
  auto mark = [&](Vertex u) {
    // Two vertices make one line, from the unit direction outwards: (0, -1, 0) to (0, -1.4, 0). It
    // starts at distance 1, where BuildWeb puts a value equal to the maximum, so the mark sticks
    // out of the solid.
    marks.vertices.push_back(u);
    marks.vertices.push_back({1.4f * u.x, 1.4f * u.y, 1.4f * u.z});
  };
  // The two index lists are read in step, so maxVertIndex needs an entry for every one of
  // maxHorIndex. With no entries the result is one primitive without vertices.
  const int count = in.maxHorIndex.UBound();
  for (int k = 1; k <= count; ++k) {
    const double vDeg = rec.VertAngles(in.maxVertIndex(k));
    const double hDeg = rec.HorAngles(in.maxHorIndex(k));
    // The unit directions of both formulas: classes 1 to 4 mark along p, classes 5 to 8 along q.
    const Vertex p = basePoint(1, hDeg, vDeg, 1.0);
    const Vertex q = basePoint(2, hDeg, vDeg, 1.0);
    switch (in.symmetryClass) {
      case 0: {
        const double V = vDeg * kDegToRad;
        // Here 360 takes the place of 0, so these are the same 24 directions as the strips of
        // class 0.
        for (int a = 15; a <= 360; a += 15) {
          const double A = a * kDegToRad;
          mark({static_cast<float>(std::sin(V) * std::sin(A)), static_cast<float>(-std::cos(V)),
                static_cast<float>(std::sin(V) * std::cos(A))});
        }
        break;
      }
      case 1:
        for (Signs s : {Signs{-1, 1}, Signs{-1, -1}, Signs{1, 1}, Signs{1, -1}}) mark(signed_(p, s));
        break;
      case 2:
        for (Signs s : {Signs{-1, -1}, Signs{1, -1}}) mark(signed_(p, s));
        break;
      case 3:
        mark(signed_(p, {1, -1}));
        break;
      case 4:
        for (Signs s : {Signs{1, -1}, Signs{1, 1}}) mark(signed_(p, s));
        break;
      case 5:
        for (Signs s : {Signs{1, -1}, Signs{1, 1}, Signs{-1, 1}, Signs{-1, -1}}) mark(signed_(q, s));
        break;
      case 6:
        for (Signs s : {Signs{1, 1}, Signs{-1, 1}}) mark(signed_(q, s));
        break;
      case 7:
        for (Signs s : {Signs{1, -1}, Signs{1, 1}}) mark(signed_(q, s));
        break;
      case 8:
        mark(q);
        break;
      default:
        break;
    }
  }
  return {marks};
}

}  // namespace View3DGeometry
