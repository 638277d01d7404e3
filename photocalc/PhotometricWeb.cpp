#include "photocalc/PhotometricWeb.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "photocalc/Parallel.h"
#include "photocalc/WebLookup.h"
#include "runtime/RuntimeError.h"

namespace photocalc {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
constexpr double kEps = 1e-9;

// From a guessed i to the last index with a[i] <= x, for x within (a.front(), a.back()): a few
// steps, or a binary search where the guess is far off.
void WalkToBracket(const std::vector<double>& a, double x, std::size_t& i) {
  for (int steps = 0;; ++steps) {
    if (steps == 8) {
      i = static_cast<std::size_t>(std::upper_bound(a.begin(), a.end(), x) - a.begin()) - 1;
      return;
    }
    if (a[i] > x) --i;               // i > 0, as a[0] < x
    else if (a[i + 1] <= x) ++i;     // i + 2 < a.size(), as a.back() > x
    else return;
  }
}

// Index i and weight t with x between a[i] and a[i+1] (x clamped to the range): i is the last
// index with a[i] <= x, as a binary search finds it. Angle sets are mostly evenly spaced, so the
// index is guessed from the spacing and walked a few steps; a set far from even is searched.
// near, when given, is an index to try first (the one of a nearby x), and is set to i.
void Bracket(const std::vector<double>& a, double x, std::size_t& i, double& t, std::size_t* near = nullptr) {
  if (a.size() == 1 || x <= a.front()) { i = 0; t = 0.0; return; }
  if (x >= a.back()) { i = a.size() - 2; t = 1.0; return; }
  const std::size_t last = a.size() - 2;  // x lies in (a.front(), a.back()): 0 <= i <= last
  if (near && *near <= last && a[*near] <= x && a[*near + 1] > x) {
    i = *near;  // the one index with a[i] <= x < a[i + 1], as the search below ends on
  } else {
    const double guess = (x - a.front()) / (a.back() - a.front()) * static_cast<double>(last + 1);
    i = guess >= 0 && guess < static_cast<double>(last) ? static_cast<std::size_t>(guess) : last;
    WalkToBracket(a, x, i);
    if (near) *near = i;
  }
  double span = a[i + 1] - a[i];
  t = span > 0 ? (x - a[i]) / span : 0.0;
}

bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }

}  // namespace

CSymmetry SymmetryOf(const std::vector<double>& hor) {
  if (hor.size() == 1) return CSymmetry::Rotational;
  double first = hor.front(), last = hor.back();
  if (Near(first, 0) && Near(last, 90)) return CSymmetry::Quadrant;
  if (Near(first, 0) && Near(last, 180)) return CSymmetry::Bilateral0180;
  if (Near(first, 90) && Near(last, 270)) return CSymmetry::Bilateral90270;
  if (Near(first, 0) && Near(last, 360)) return CSymmetry::Full;
  return CSymmetry::Periodic;
}

VertPlace PlaceVert(const PhotometricWeb& web, double v) {
  const auto& vert = web.vert;
  if (web.type != TypeC && Near(vert.front(), 0.0)) v = std::fabs(v);
  VertPlace p;
  if (v < vert.front() - kEps || v > vert.back() + kEps) {
    p.outside = true;
    return p;
  }
  Bracket(vert, v, p.i, p.t);
  return p;
}

HorPlace PlaceHor(const PhotometricWeb& web, double h) { return PlaceHor(web, SymmetryOf(web.hor), h); }

HorPlace PlaceHor(const PhotometricWeb& web, CSymmetry sym, double h) { return PlaceHor(web, sym, h, nullptr); }

HorPlace PlaceHor(const PhotometricWeb& web, CSymmetry sym, double h, std::size_t* near) {
  const auto& hor = web.hor;
  HorPlace p;
  if (hor.size() == 1) {
    p.single = true;
    return p;
  }
  if (web.type == TypeC) {
    double x = Wrap360(h);
    switch (sym) {
      case CSymmetry::Quadrant:
        if (x > 180) x = 360 - x;
        if (x > 90) x = 180 - x;
        break;
      case CSymmetry::Bilateral0180:
        if (x > 180) x = 360 - x;
        break;
      case CSymmetry::Bilateral90270:
        if (x < 90) x = 180 - x;
        else if (x > 270) x = 540 - x;
        break;
      case CSymmetry::Full:
        if (Near(h, 360.0)) x = 360.0;
        break;
      case CSymmetry::Periodic: {
        double first = hor.front();
        x = first + Wrap360(h - first);
        if (x > hor.back()) {  // between the last plane and the first one again
          double span = first + 360.0 - hor.back();
          p.a = hor.size() - 1;
          p.b = 0;
          p.t = span > 0 ? (x - hor.back()) / span : 0.0;
          return p;
        }
        break;
      }
      default: break;
    }
    h = x;
  } else if (Near(hor.front(), 0.0)) {
    h = std::fabs(h);  // laterally symmetric type A or B
  }
  Bracket(hor, h, p.a, p.t, near);
  p.b = p.a + 1;
  return p;
}

double PhotometricWeb::Intensity(double h, double v) const {
  if (empty()) return 0.0;
  const VertPlace place = PlaceVert(*this, v);
  if (place.outside) return 0.0;  // no horizontal place needed
  return IntensityAt(*this, PlaceHor(*this, h), place);
}

TypeAngles AnglesOf(int type, const Vec3& d) {
  TypeAngles a;
  switch (type) {
    case TypeB: AnglesB(d, a.h, a.v); break;
    case TypeA: AnglesA(d, a.h, a.v); break;
    default: AnglesC(d, a.h, a.v); break;
  }
  return a;
}

// A type A or B web covers the hemisphere in front of the luminaire only.
static bool BeyondTheWeb(int type, const TypeAngles& a) {
  return (type == TypeB && std::fabs(a.v) > 90.0 + kEps) || (type == TypeA && std::fabs(a.h) > 90.0 + kEps);
}

WebPlace PlaceOf(const PhotometricWeb& web, const TypeAngles& a) {
  WebPlace p;
  p.i = WebPlace::kNone;
  if (BeyondTheWeb(web.type, a) || web.empty()) return p;
  const VertPlace v = PlaceVert(web, a.v);
  if (v.outside) return p;  // no horizontal place needed
  const HorPlace h = PlaceHor(web, a.h);
  p.a = h.single ? WebPlace::kNone : static_cast<std::uint32_t>(h.a);
  p.th = h.t;
  p.i = static_cast<std::uint32_t>(v.i);
  p.tv = v.t;
  return p;
}

double PhotometricWeb::IntensityToward(const Vec3& d) const {
  const TypeAngles a = AnglesOf(type, d);
  return BeyondTheWeb(type, a) ? 0.0 : Intensity(a.h, a.v);
}

double PhotometricWeb::IntensityC(double c, double g) const {
  if (type == TypeC) return Intensity(c, g);
  return IntensityToward(DirectionC(c, g));
}

// Sine and cosine of degrees, exact at whole multiples of 90: cos(90 degrees) in radians leaves
// 6e-17, which tilts a horizontal direction a trace upward or downward, so that a web measured
// only below the horizon gave 1e-14 cd at the horizon of another type, and a web sent wholly
// upward passed for lit.
double SinDeg(double a) {
  const double quarter = a / 90.0;
  if (quarter == std::floor(quarter)) {
    const long long q = static_cast<long long>(quarter) % 4;
    return (q == 1 || q == -3) ? 1.0 : (q == 3 || q == -1) ? -1.0 : 0.0;
  }
  return std::sin(a * kRad);
}
double CosDeg(double a) { return SinDeg(a + 90.0); }

Vec3 DirectionC(double c, double g) { return DirectionCFrom(SinDeg(c), CosDeg(c), SinDeg(g), CosDeg(g)); }

Vec3 DirectionB(double h, double v) { return DirectionBFrom(SinDeg(h), CosDeg(h), SinDeg(v), CosDeg(v)); }

Vec3 DirectionA(double h, double v) {
  double cv = CosDeg(v);
  return {SinDeg(v), cv * SinDeg(h), -cv * CosDeg(h)};
}

static Vec3 Normalised(const Vec3& d) {
  double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (n == 0) return {0, 0, -1};
  return {d[0] / n, d[1] / n, d[2] / n};
}

void AnglesC(const Vec3& dir, double& c, double& g) {
  Vec3 d = Normalised(dir);
  g = std::acos(std::clamp(-d[2], -1.0, 1.0)) / kRad;
  // hypot is at least either side, so a side of 1e-12 or more settles it without the root.
  const bool axial = std::fabs(d[0]) < 1e-12 && std::fabs(d[1]) < 1e-12 && std::hypot(d[0], d[1]) < 1e-12;
  c = axial ? 0.0 : Wrap360(std::atan2(d[1], d[0]) / kRad);
}

void AnglesB(const Vec3& dir, double& h, double& v) {
  Vec3 d = Normalised(dir);
  h = std::asin(std::clamp(d[1], -1.0, 1.0)) / kRad;
  v = (std::fabs(d[0]) < 1e-12 && std::fabs(d[2]) < 1e-12) ? 0.0 : std::atan2(d[0], -d[2]) / kRad;
}

void AnglesA(const Vec3& dir, double& h, double& v) {
  Vec3 d = Normalised(dir);
  v = std::asin(std::clamp(d[0], -1.0, 1.0)) / kRad;
  h = (std::fabs(d[1]) < 1e-12 && std::fabs(d[2]) < 1e-12) ? 0.0 : std::atan2(d[1], -d[2]) / kRad;
}

namespace {
using Mat = std::array<std::array<double, 3>, 3>;
Mat Mul(const Mat& a, const Mat& b) {
  Mat r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
  return r;
}
Mat Rx(double a) {
  double c = std::cos(a * kRad), s = std::sin(a * kRad);
  return Mat{{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}
Mat Ry(double a) {
  double c = std::cos(a * kRad), s = std::sin(a * kRad);
  return Mat{{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}
Mat Rz(double a) {
  double c = std::cos(a * kRad), s = std::sin(a * kRad);
  return Mat{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}
}  // namespace

Rotation Rotation::FromAdders(double orient, double tilt, double roll, double spin) {
  Rotation r;
  r.m = Mul(Rz(orient), Mul(Ry(-tilt), Mul(Rx(roll), Rz(spin))));
  return r;
}

Vec3 Rotation::Apply(const Vec3& d) const {
  Vec3 r{};
  for (int i = 0; i < 3; ++i) r[i] = m[i][0] * d[0] + m[i][1] * d[1] + m[i][2] * d[2];
  return r;
}

Vec3 Rotation::ApplyInverse(const Vec3& d) const {
  Vec3 r{};
  for (int i = 0; i < 3; ++i) r[i] = m[0][i] * d[0] + m[1][i] * d[1] + m[2][i] * d[2];
  return r;
}

std::vector<double> ParseAngleSet(const std::string& text) {
  std::vector<double> nums;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t comma = text.find(',', pos);
    if (comma == std::string::npos) comma = text.size();
    std::string tok = text.substr(pos, comma - pos);
    auto b = tok.find_first_not_of(" \t");
    auto e = tok.find_last_not_of(" \t");
    if (b == std::string::npos) rt::raise(rt::errInvalidProcedureCall, "Invalid angle set: " + text);
    tok = tok.substr(b, e - b + 1);
    if (!tok.empty() && tok[0] == '+') tok.erase(0, 1);
    double x = 0;
    auto res = std::from_chars(tok.data(), tok.data() + tok.size(), x);
    if (res.ec != std::errc() || res.ptr != tok.data() + tok.size())
      rt::raise(rt::errInvalidProcedureCall, "Invalid angle set: " + text);
    nums.push_back(x);
    pos = comma + 1;
  }
  if (nums.empty() || nums.size() % 3 != 0)
    rt::raise(rt::errInvalidProcedureCall, "Invalid angle set: " + text);
  std::vector<double> out;
  for (std::size_t r = 0; r < nums.size(); r += 3) {
    double first = nums[r], last = nums[r + 1], step = nums[r + 2];
    if (Near(first, last)) { out.push_back(first); continue; }
    if (!(step > 0) || last < first)
      rt::raise(rt::errInvalidProcedureCall, "Invalid angle set: " + text);
    long k = 0;
    for (;; ++k) {
      double a = first + static_cast<double>(k) * step;
      if (a > last + 1e-6) break;
      if (std::fabs(a - last) < 1e-6) a = last;
      out.push_back(a);
    }
    // A run ends at its own last angle: a step rounded to thousandths (0, 180, 25.714) stops short
    // of it (at 179.998), which would lose the zenith. Within what that rounding can add up to over
    // the run's steps the last angle takes the short one's place; farther off it follows as one
    // more angle.
    if (out.back() != last) {
      const double drift = 0.0005 * static_cast<double>(k - 1) + 1e-6;
      if (k > 1 && last - out.back() <= drift)
        out.back() = last;
      else
        out.push_back(last);
    }
  }
  std::vector<double> clean;
  for (double a : out) {
    if (!clean.empty() && Near(a, clean.back())) continue;
    if (!clean.empty() && a < clean.back())
      rt::raise(rt::errInvalidProcedureCall, "Angles not ascending in angle set: " + text);
    clean.push_back(a);
  }
  return clean;
}

CGrid CGrid::FromWeb(const PhotometricWeb& web) {
  CGrid g;
  if (web.empty()) return g;
  if (web.type == TypeC) {
    std::vector<double> c{0.0, 360.0};
    const auto& hor = web.hor;
    switch (SymmetryOf(hor)) {
      case CSymmetry::Rotational: break;
      case CSymmetry::Quadrant:
        for (double a : hor) { c.push_back(a); c.push_back(180 - a); c.push_back(180 + a); c.push_back(360 - a); }
        break;
      case CSymmetry::Bilateral0180:
        for (double a : hor) { c.push_back(a); c.push_back(360 - a); }
        break;
      case CSymmetry::Bilateral90270:
        for (double a : hor) { c.push_back(a); c.push_back(a <= 180 ? 180 - a : 540 - a); }
        break;
      default:
        for (double a : hor) c.push_back(Wrap360(a));
        break;
    }
    std::sort(c.begin(), c.end());
    for (double a : c)
      if (a >= -kEps && a <= 360 + kEps && (g.c.empty() || !Near(a, g.c.back()))) g.c.push_back(a);
    g.g = web.vert;
  } else {
    // Type A and B webs cover the lower hemisphere only: nothing is resampled above 90 degrees,
    // so no ramp to zero beyond the horizontal adds flux.
    for (int i = 0; i <= 360; ++i) g.c.push_back(i);
    for (int i = 0; i <= 180; ++i) g.g.push_back(i * 0.5);
  }
  g.cd.assign(g.c.size(), std::vector<double>(g.g.size(), 0.0));
  if (web.type == TypeC) {  // each angle placed once, not once per lookup
    std::vector<VertPlace> at(g.g.size());
    for (std::size_t j = 0; j < g.g.size(); ++j) at[j] = PlaceVert(web, g.g[j]);
    for (std::size_t i = 0; i < g.c.size(); ++i) {
      const HorPlace plane = PlaceHor(web, g.c[i]);
      for (std::size_t j = 0; j < g.g.size(); ++j) g.cd[i][j] = IntensityAt(web, plane, at[j]);
    }
    return g;
  }
  // Type A or B: DirectionC's sines and cosines of each angle, worked out once.
  std::vector<double> sinG(g.g.size()), cosG(g.g.size());
  for (std::size_t j = 0; j < g.g.size(); ++j) {
    sinG[j] = std::sin(g.g[j] * kRad);
    cosG[j] = std::cos(g.g[j] * kRad);
  }
  // Each plane on its own (the planes are independent), toward the same directions for every web.
  static FixedDirections planes;
  planes.Reserve(g.c.size(), g.g.size());
  planes.UseSetsOf(web);
  ParallelFor(g.c.size(), [&](std::size_t, std::size_t i) {
    const double cc = std::cos(g.c[i] * kRad), sc = std::sin(g.c[i] * kRad);
    for (std::size_t j = 0; j < g.g.size(); ++j)
      g.cd[i][j] = planes.Toward(web, i, j, [&] { return Vec3{sinG[j] * cc, sinG[j] * sc, -cosG[j]}; });
  });
  return g;
}

double CGrid::Flux(double g1, double g2, double c1, double c2) const {
  if (c.size() < 2 || g.empty() || g2 <= g1 || c2 <= c1) return 0.0;
  double total = 0.0;
  // A single vertical angle carries no solid angle.
  if (g.size() < 2) return 0.0;
  // Weights of the two vertical angles of each interval within [g1, g2] (integrals of sin over the
  // interval): the same for every plane, so worked out once.
  struct Band {
    std::size_t j;
    double uA, uB;
  };
  std::vector<Band> bands;
  for (std::size_t j = 0; j + 1 < g.size(); ++j) {
    double ga = g[j], gb = g[j + 1];
    double y0 = std::max(ga, g1), y1 = std::min(gb, g2);
    if (y1 <= y0 || gb <= ga) continue;
    double r0 = y0 * kRad, r1 = y1 * kRad, ra = ga * kRad, rb = gb * kRad;
    double s0 = std::cos(r0) - std::cos(r1);
    double s1 = (std::sin(r1) - r1 * std::cos(r1)) - (std::sin(r0) - r0 * std::cos(r0));
    double uB = (s1 - ra * s0) / (rb - ra);
    bands.push_back({j, s0 - uB, uB});
  }
  for (std::size_t i = 0; i + 1 < c.size(); ++i) {
    double ca = c[i], cb = c[i + 1];
    double x0 = std::max(ca, c1), x1 = std::min(cb, c2);
    if (x1 <= x0 || cb <= ca) continue;
    double span = cb - ca;
    // Weights of the two planes, integrated over [x0, x1] (radians).
    double wB = ((x1 - ca) * (x1 - ca) - (x0 - ca) * (x0 - ca)) / (2 * span) * kRad;
    double wA = (x1 - x0) * kRad - wB;
    const std::vector<double>& a = cd[i];
    const std::vector<double>& b = cd[i + 1];
    for (const Band& v : bands)
      total += wA * (v.uA * a[v.j] + v.uB * a[v.j + 1]) + wB * (v.uA * b[v.j] + v.uB * b[v.j + 1]);
  }
  return total;
}

}  // namespace photocalc
