#include "tools/compare/CXXXFigures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/Convert.h"

namespace CXXXFigures {
namespace {

using view3d::kDegToRad;

struct Signs {
  float x = 1, z = 1;
};

Vertex mirrored(const Vertex& p, Signs s) { return {s.x * p.x, p.y, s.z * p.z}; }

// The record's points at distance c / S: type C P(H, V), type B B(H, V); at(h, v) from 1, in one
// block of rows of the planes.
struct Points {
  std::vector<Vertex> points;
  bool typeC;
  int nh, nv;
  const Vertex& at(int h, int v) const { return points[std::size_t(h - 1) * std::size_t(nv) + std::size_t(v - 1)]; }
  Points(const FileInput& in, bool ownScale) {
    const PhotometricRecord& r = in.record;
    typeC = r.PhotometricType == Photometric::TypeC;
    nh = r.NumHorAngles;
    nv = r.NumVertAngles;
    const double S = ownScale ? r.MaxCandela : in.scale;
    points.resize(std::size_t(std::max(nh, 0)) * std::size_t(std::max(nv, 0)));
    // The sines and cosines of each angle once, not once a point.
    std::vector<double> sinH(nh + 1), cosH(nh + 1), sinV(nv + 1), cosV(nv + 1);
    for (int i = 1; i <= nh; ++i) {
      const double H = r.HorAngles(i) * kDegToRad;
      sinH[i] = std::sin(H);
      cosH[i] = std::cos(H);
    }
    for (int j = 1; j <= nv; ++j) {
      const double V = r.VertAngles(j) * kDegToRad;
      sinV[j] = std::sin(V);
      cosV[j] = std::cos(V);
    }
    Vertex* out = points.data();
    for (int i = 1; i <= nh; ++i)
      for (int j = 1; j <= nv; ++j) {
        const double d = rt::Divide(r.Candela(i, j), S);
        *out++ = typeC ? Vertex{float(-sinV[j] * sinH[i] * d), float(-cosV[j] * d), float(sinV[j] * cosH[i] * d)}
                       : Vertex{float(cosV[j] * sinH[i] * d), float(-cosV[j] * cosH[i] * d), float(-sinV[j] * d)};
      }
  }
};

// The rotational figure's vertex of vertical angle j at azimuth a: the candela of the first
// horizontal angle.
Vertex around(const FileInput& in, int a, int j, double S) {
  const PhotometricRecord& r = in.record;
  const double d = rt::Divide(r.Candela(1, j), S);
  const double A = a * kDegToRad, V = r.VertAngles(j) * kDegToRad;
  return {float(std::sin(A) * std::sin(V) * d), float(-std::cos(V) * d), float(std::cos(A) * std::sin(V) * d)};
}

// A type C copy: the planes from..to in the sign copy s.
struct CopyC {
  Signs s;
  int from, to;  // to of 0: the last plane; -1: the one before it
};

std::vector<CopyC> copiesC(int cls) {
  switch (cls) {
    case 1: return {{{1, 1}, 1, 0}, {{-1, 1}, 2, 0}, {{-1, -1}, 1, 0}, {{1, -1}, 2, -1}};
    case 2: return {{{1, -1}, 1, 0}, {{-1, -1}, 2, 0}};
    case 3: return {{{1, -1}, 1, 0}};
    case 4: return {{{1, 1}, 1, 0}, {{1, -1}, 2, 0}};
    default: return {};
  }
}

// A type B copy: the horizontal sign, and whether the vertical angles are mirrored too (the
// strip then runs from the last vertical angle to the first and on through the mirrored ones).
struct CopyB {
  float h;
  bool mirrorV;
  bool descending;
};

std::vector<CopyB> copiesB(int cls) {
  switch (cls) {
    case 5: return {{-1, true, true}, {1, true, true}};
    case 6: return {{-1, false, false}, {1, false, false}};
    case 7: return {{1, true, true}};
    case 8: return {{1, false, true}};
    default: return {};
  }
}

// The profile of plane i in a type B copy: its points in the strip's order.
std::vector<Vertex> profileB(const Points& p, int i, const CopyB& c) {
  std::vector<Vertex> out;
  out.reserve(std::size_t(c.mirrorV ? 2 : 1) * std::size_t(p.nv));
  const Signs hs{c.h, 1};
  if (c.descending)
    for (int j = p.nv; j >= 1; --j) out.push_back(mirrored(p.at(i, j), hs));
  else
    for (int j = 1; j <= p.nv; ++j) out.push_back(mirrored(p.at(i, j), hs));
  if (c.mirrorV)
    for (int j = 1; j <= p.nv; ++j) out.push_back(mirrored(p.at(i, j), {c.h, -1}));
  return out;
}

// Every strip of the line figure, each as its vertex list.
std::vector<std::vector<Vertex>> lineStrips(const FileInput& in, bool ownScale) {
  const PhotometricRecord& r = in.record;
  const Points p(in, ownScale);
  const bool closes = p.typeC && p.nv >= 1 && r.VertAngles(p.nv) == 90;
  std::vector<std::vector<Vertex>> strips;
  if (in.symmetryClass == 0) {
    const double S = ownScale ? r.MaxCandela : in.scale;
    for (int a = 0; a < 360; a += 15) {
      std::vector<Vertex> s;
      for (int j = 1; j <= p.nv; ++j) s.push_back(around(in, a, j, S));
      if (closes) s.push_back({});
      strips.push_back(std::move(s));
    }
  }
  for (const CopyC& c : copiesC(in.symmetryClass)) {
    const int to = c.to == 0 ? p.nh : p.nh - 1;
    for (int i = c.from; i <= to; ++i) {
      std::vector<Vertex> s;
      s.reserve(std::size_t(p.nv) + 1);
      for (int j = 1; j <= p.nv; ++j) s.push_back(mirrored(p.at(i, j), c.s));
      if (closes) s.push_back({});
      strips.push_back(std::move(s));
    }
  }
  for (const CopyB& c : copiesB(in.symmetryClass))
    for (int i = 1; i <= p.nh; ++i) strips.push_back(profileB(p, i, c));
  return strips;
}

Primitive group(Primitive::Kind kind, float r, float g, float b, const char* part) {
  return {kind, r, g, b, part, {}};
}

// A band between two profiles of equal length: their points alternated.
Primitive band(const std::vector<Vertex>& a, const std::vector<Vertex>& b, float r, float g, float bl) {
  Primitive p = group(Primitive::TriangleStrip, r, g, bl, "band");
  p.alpha = 0.25f;
  p.vertices.resize(2 * a.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    p.vertices[2 * k] = a[k];
    p.vertices[2 * k + 1] = b[k];
  }
  return p;
}

// The band between planes i and k of a type C copy in the sign copy s, each plane's points in the
// order of the vertical angles.
Primitive bandC(const Points& p, int i, int k, Signs s, float r, float g, float bl) {
  Primitive out = group(Primitive::TriangleStrip, r, g, bl, "band");
  out.alpha = 0.25f;
  out.vertices.resize(2 * std::size_t(std::max(p.nv, 0)));
  Vertex* v = out.vertices.data();
  for (int j = 1; j <= p.nv; ++j) {
    *v++ = mirrored(p.at(i, j), s);
    *v++ = mirrored(p.at(k, j), s);
  }
  return out;
}

}  // namespace

Figure BuildLine(const FileInput& in, float r, float g, float b) {
  Figure fig;
  for (auto& s : lineStrips(in, false)) {
    fig.push_back(group(Primitive::LineStrip, r, g, b, "strip"));
    fig.back().vertices = std::move(s);
  }
  return fig;
}

Figure BuildPoint(const FileInput& in, float r, float g, float b) {
  Figure fig;
  for (auto& s : lineStrips(in, true)) {
    fig.push_back(group(Primitive::Points, r, g, b, "points"));
    fig.back().vertices = std::move(s);
  }
  return fig;
}

namespace {

// The solid's triangle strips, before their normals.
Figure solidBands(const FileInput& in, float r, float g, float b) {
  const Points p(in, false);
  Figure fig;
  const int cls = in.symmetryClass;
  if (cls == 0) {
    for (int a = 0; a < 360; a += 15) {
      Primitive s = group(Primitive::TriangleStrip, r, g, b, "band");
      s.alpha = 0.25f;
      for (int j = 1; j <= p.nv; ++j) {
        s.vertices.push_back(around(in, a, j, in.scale));
        if (j < p.nv) s.vertices.push_back(around(in, a + 15, j, in.scale));
      }
      fig.push_back(std::move(s));
    }
    return fig;
  }
  if (cls == 3) {
    // The last band joins the last plane to the first, which closes the figure.
    fig.reserve(std::size_t(std::max(p.nh, 0)));
    for (int i = 1; i <= p.nh; ++i) {
      int next = (i + 1) % p.nh;
      if (next == 0) next = 1;
      fig.push_back(bandC(p, i, next, {1, -1}, r, g, b));
    }
    return fig;
  }
  const std::vector<Signs> passes = cls == 1   ? std::vector<Signs>{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}
                                    : cls == 2 ? std::vector<Signs>{{1, -1}, {-1, -1}}
                                    : cls == 4 ? std::vector<Signs>{{1, 1}, {1, -1}}
                                               : std::vector<Signs>{};
  for (Signs s : passes)
    for (int i = 1; i < p.nh; ++i) fig.push_back(bandC(p, i, i + 1, s, r, g, b));
  for (const CopyB& c : copiesB(cls))
    for (int i = 1; i < p.nh; ++i) fig.push_back(band(profileB(p, i, c), profileB(p, i + 1, c), r, g, b));
  return fig;
}

}  // namespace

Figure BuildSolid(const FileInput& in, float r, float g, float b) {
  Figure fig = solidBands(in, r, g, b);
  view3d::gsbSmoothNormals(fig);
  return fig;
}

Figure BuildMaxCD(const FileInput& in) {
  const PhotometricRecord& rec = in.record;
  Primitive marks = group(Primitive::Lines, 1, 0, 1, "maximum candela");
  auto mark = [&](Vertex u) {
    marks.vertices.push_back(u);
    marks.vertices.push_back({1.4f * u.x, 1.4f * u.y, 1.4f * u.z});
  };
  const double H = rec.HorAngles(in.maxHorIndex) * kDegToRad, V = rec.VertAngles(in.maxVertIndex) * kDegToRad;
  const Vertex p{float(-std::sin(V) * std::sin(H)), float(-std::cos(V)), float(std::sin(V) * std::cos(H))};
  const Vertex q{float(std::cos(V) * std::sin(H)), float(-std::cos(V) * std::cos(H)), float(-std::sin(V))};
  switch (in.symmetryClass) {
    case 0:
      for (int a = 15; a <= 360; a += 15) {
        const double A = a * kDegToRad;
        mark({float(std::sin(A) * std::sin(V)), float(-std::cos(V)), float(std::cos(A) * std::sin(V))});
      }
      break;
    // M(H), M(-H), M(180 - H), M(180 + H) are the copies (x, y, -z), (-x, y, -z), (x, y, z), (-x, y, z).
    case 1:
      for (Signs s : {Signs{1, -1}, Signs{-1, -1}, Signs{1, 1}, Signs{-1, 1}}) mark(mirrored(p, s));
      break;
    case 2:
      for (Signs s : {Signs{1, -1}, Signs{-1, -1}}) mark(mirrored(p, s));
      break;
    case 3: mark(mirrored(p, {1, -1})); break;
    case 4:
      for (Signs s : {Signs{1, -1}, Signs{1, 1}}) mark(mirrored(p, s));
      break;
    // B(H, -V) negates the last component, B(-H, V) the first.
    case 5:
      for (Signs s : {Signs{1, 1}, Signs{1, -1}, Signs{-1, 1}, Signs{-1, -1}}) mark(mirrored(q, s));
      break;
    case 6:
      for (Signs s : {Signs{1, 1}, Signs{-1, 1}}) mark(mirrored(q, s));
      break;
    case 7:
      for (Signs s : {Signs{1, 1}, Signs{1, -1}}) mark(mirrored(q, s));
      break;
    case 8: mark(q); break;
    default: break;
  }
  return {marks};
}

Figure BuildWRS_C() { return view3d::BuildWRS_C({0, 0, 1, 0.5f}); }
Figure BuildWRS_B() { return view3d::BuildWRS_B(); }

}  // namespace CXXXFigures
