// ClassifyRoadway and CalcRoadwayUtilization: the IES roadway classification (lateral type,
// longitudinal class, cutoff class) and the street-side and house-side utilisation curves.
//
// Road frame in mounting heights: the luminaire at height 1 over the origin, its front (C 0)
// toward the street. In the luminaire's frame the street lies at +x (the half about C 0, the LCS
// front) and the house side at -x (the half about C 180); the road runs along y (the 90-270
// plane). A road point at distance a along the road and s toward the street is the direction
// (s, a, -1).
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "photocalc/HeldGeneration.h"
#include "photocalc/Parallel.h"
#include "photocalc/PhotometricCalculator.h"
#include "photocalc/WebLookup.h"
#include "runtime/RuntimeError.h"
#include "runtime/VectorState.h"

namespace photocalc {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

// Longitudinal zones (mounting heights along the road) of the point of maximum candela.
constexpr double kShortEnd = 2.25, kMediumEnd = 3.75, kLongEnd = 6.0, kShortStart = 1.0;
// Street-side limits of the lateral types I to III.
constexpr double kTypeILimit = 1.0, kTypeIILimit = 1.75, kTypeIIILimit = 2.75;
constexpr double kFarthest = 10.0;   // the trace is sought out to 10 mounting heights
constexpr double kRayStep = 0.005;   // mounting heights
constexpr double kRoundness = 0.9;   // smallest over largest radius of a circular or square trace

// The candela of the held photometry toward the ground points of rays, against one level.
struct RoadTrace {
  const PhotometricWeb& web = PhotometricCalculator::HeldWeb();
  double scale = PhotometricCalculator::HeldCandelaScale();
  double level;
  // A type C web's gamma from which on every tabulated candela that a ground point's lookup
  // interpolates between lies below the level, and so does every value interpolated: a point seen
  // there needs no lookup. Beyond any gamma when there is none (a web that reaches the level in
  // its last interval below the horizontal), and for types A and B, whose vertical angle is not
  // gamma.
  double darkFrom = std::numeric_limits<double>::infinity();
  // The squared ground distance (in mounting heights) from which a point surely lies past darkFrom,
  // told without its angles: the margin is far beyond the angles' rounding.
  double darkFromDistance2 = std::numeric_limits<double>::infinity();

  explicit RoadTrace(double atLeast) : level(atLeast) {
    if (!(web.type == TypeC && web.vert.size() >= 2 && level > 0)) return;
    std::vector<std::size_t> planes(web.cd.size());
    for (std::size_t k = 0; k < planes.size(); ++k) planes[k] = k;
    darkFrom = DarkFrom(planes);
    darkFromDistance2 = Distance2Past(darkFrom);
  }

  // darkFromDistance2 for the points of a ray from the origin along (cx, cy). All of them lie in
  // the direction of one C angle, to the rounding of their coordinates (some 1e-14 degrees): where
  // no two planes stand closer than 1e-6 degrees, such a point lies between the planes about the
  // angle 1e-7 degrees before it, at it or after it, and the ray lies dark from where their values do.
  double DarkFromDistance2Along(double cx, double cy) const {
    if (!(web.type == TypeC && level > 0 && web.vert.size() >= 2 && web.hor.size() >= 2)) return darkFromDistance2;
    for (std::size_t k = 1; k < web.hor.size(); ++k)
      if (!(web.hor[k] - web.hor[k - 1] >= 1e-6)) return darkFromDistance2;
    const CSymmetry symmetry = SymmetryOf(web.hor);
    const double c = Wrap360(std::atan2(cy, cx) / kRad);
    std::vector<std::size_t> planes;
    for (const double side : {c - 1e-7, c, c + 1e-7}) {
      const HorPlace p = PlaceHor(web, symmetry, side);
      planes.push_back(p.single ? 0 : p.a);
      if (!p.single) planes.push_back(p.b);
    }
    return std::min(darkFromDistance2, Distance2Past(DarkFrom(planes)));
  }

 private:
  // The gamma from which on every value of the planes that a ground point's lookup interpolates
  // between lies below the level; infinity when there is none. A ground point lies below the
  // horizontal, so the rows past the first at 90 degrees or more never count.
  double DarkFrom(const std::vector<std::size_t>& planes) const {
    // The interpolation's rounding lifts a value by a few units in the last place at most.
    constexpr double kMargin = 1 + 1e-9;
    double from = std::numeric_limits<double>::infinity(), most = 0;
    std::size_t rows = 1;
    while (rows < web.vert.size() && web.vert[rows - 1] < 90.0) ++rows;
    for (std::size_t j = rows; j-- > 0;) {
      for (const std::size_t plane : planes) most = std::max(most, std::fabs(web.cd[plane][j]));
      if (!(scale * most * kMargin < level)) break;
      if (j + 1 < web.vert.size()) from = web.vert[j];  // a point at or past it lies in intervals from j up
    }
    return from;
  }
  // The squared ground distance from which a point surely lies past gamma, told without its angles.
  static double Distance2Past(double gamma) {
    if (!(gamma >= 1.0 && gamma < 89.0)) return std::numeric_limits<double>::infinity();
    const double t = std::tan(gamma * kRad);
    return t * t * (1 + 1e-6);
  }
};

// Farthest distance from (x0, y0) along the ground direction (cx, cy) at which the candela is
// still at least the trace's level; 0 when not even the start is. A ray whose reach can no longer
// exceed `atLeast` is given up: 0 in its place. The points are taken from kFarthest inward by
// kRayStep; a point that surely lies past the trace's darkFrom is passed over without its angles,
// and so is one from darkFromDistance2 out, when it is given (a ray's own, DarkFromDistance2Along).
double Reach(const RoadTrace& trace, double x0, double y0, double cx, double cy, double atLeast = 0,
             double darkFromDistance2 = -1) {
  const PhotometricWeb& web = trace.web;
  if (darkFromDistance2 < 0) darkFromDistance2 = trace.darkFromDistance2;
  auto point = [&](double r) { return Vec3{x0 + r * cx, y0 + r * cy, -1.0}; };
  auto candela = [&](const TypeAngles& a) { return trace.scale * IntensityAt(web, PlaceOf(web, a)); };
  // The candela toward the point at r into cd; false, with none looked up, where every value of
  // the web lies below the level.
  auto lit = [&](double r, double& cd) {
    const Vec3 p = point(r);
    if (p[0] * p[0] + p[1] * p[1] >= darkFromDistance2) return false;
    const TypeAngles a = AnglesOf(web.type, p);
    if (!(a.v < trace.darkFrom)) return false;
    cd = candela(a);
    return true;
  };
  const double level = trace.level;
  // The candela at the step before, looked up only when a crossing needs it.
  double prev = 0, prevR = kFarthest;
  bool prevKnown = lit(kFarthest, prev);
  if (prevKnown && prev >= level) return kFarthest;
  for (double r = kFarthest - kRayStep; r >= -1e-12; prevR = r, r -= kRayStep) {
    if (atLeast > 0 && r + kRayStep <= atLeast) return 0.0;  // a crossing from here lies below r + step
    double cur;
    if (!lit(r, cur)) {  // below the level
      prevKnown = false;
      continue;
    }
    if (cur >= level) {  // crossing between r and r + step
      if (!prevKnown) prev = candela(AnglesOf(web.type, point(prevR)));
      double t = prev == cur ? 0.0 : (cur - level) / (cur - prev);
      return std::max(0.0, r + t * kRayStep);
    }
    prev = cur;
    prevKnown = true;
  }
  return 0.0;
}

// Largest street-side reach (along +x) of the half-maximum trace over the band a <= |y| <= b
// along the road.
// Each thread keeps its own best, so that a ray given up by it could not have won overall either.
double StreetSideReach(const RoadTrace& trace, double a, double b) {
  std::vector<double> xs;
  for (int k = 0;; ++k) {
    double x = a + 0.05 * k;
    if (x > b + 1e-9) break;
    xs.push_back(x);
  }
  std::vector<double> best(Workers(xs.size()), 0.0);
  ParallelFor(xs.size(), [&](std::size_t w, std::size_t k) {
    double& most = best[w];
    most = std::max(most, Reach(trace, 0.0, xs[k], 1.0, 0.0, most));
    most = std::max(most, Reach(trace, 0.0, -xs[k], 1.0, 0.0, most));
  });
  return *std::max_element(best.begin(), best.end());
}

// Ratio of the smallest to the largest of r(phi) * shape(phi) around the luminaire.
double Roundness(const std::vector<double>& radius, double rotateDeg, bool square) {
  double lo = 1e300, hi = 0.0;
  for (std::size_t k = 0; k < radius.size(); ++k) {
    double phi = (5.0 * static_cast<double>(k) - rotateDeg) * kRad;
    double f = square ? std::max(std::fabs(std::cos(phi)), std::fabs(std::sin(phi))) : 1.0;
    lo = std::min(lo, radius[k] * f);
    hi = std::max(hi, radius[k] * f);
  }
  return hi > 0 ? lo / hi : 0.0;
}

struct TabulatedMaxima {
  double below90 = 0;       // strictly below the horizontal
  Vec3 below90Dir{0, 0, -1};
  double from80To90 = 0;    // 80 <= gamma < 90
  double at90 = 0;          // gamma = 90
  double from80Up = 0;      // gamma >= 80
  double from90Up = 0;      // gamma >= 90
};

TabulatedMaxima FindMaxima() {
  const PhotometricWeb& web = PhotometricCalculator::HeldWeb();
  const double scale = PhotometricCalculator::HeldCandelaScale();
  TabulatedMaxima m;
  bool first = true;
  for (std::size_t i = 0; i < web.hor.size(); ++i)
    for (std::size_t j = 0; j < web.vert.size(); ++j) {
      const double h = web.hor[i], v = web.vert[j], cd = scale * web.cd[i][j];
      auto direction = [&] {
        return web.type == TypeB ? DirectionB(h, v) : web.type == TypeA ? DirectionA(h, v) : DirectionC(h, v);
      };
      double g = v;  // of type C the tabulated angle itself, free of rounding
      if (web.type != TypeC) {
        double c;
        AnglesC(direction(), c, g);
      }
      if (g < 90.0 - 1e-9) {
        if (first || cd > m.below90) { m.below90 = cd; m.below90Dir = direction(); first = false; }
        if (g >= 80.0 - 1e-9) m.from80To90 = std::max(m.from80To90, cd);
      } else if (g <= 90.0 + 1e-9) {
        m.at90 = std::max(m.at90, cd);
      }
      if (g >= 80.0 - 1e-9) m.from80Up = std::max(m.from80Up, cd);
      if (g >= 90.0 - 1e-9) m.from90Up = std::max(m.from90Up, cd);
    }
  return m;
}

// Lumens of the held photometry in the wedges between the vertical plane along the road (x = 0)
// and the planes through the road axis turned by H from the nadir toward the street (H > 0) or the
// house (H < 0): cumulative from H = -180, tabulated every kWedgeStep degrees. In type A angles
// about the road axis (y) a wedge is a range of H, with the solid angle cos V dH dV.
constexpr double kWedgeStep = 0.5;
constexpr int kWedges = static_cast<int>(360.0 / kWedgeStep);

// Worked out once per held photometry: the classification and the utilisation both need it.
const std::vector<double>& CumulativeWedgeLumens() {
  static std::uint64_t keptFor = 0;
  static std::vector<double> cum;
  if (keptFor == HeldGeneration()) return cum;
  const PhotometricWeb& web = PhotometricCalculator::HeldWeb();
  const double scale = PhotometricCalculator::HeldCandelaScale();
  const double dv = 0.5, step = kWedgeStep * kRad * dv * kRad;
  std::vector<double> sinV, cosV;  // DirectionA's factors of each V, the same for every wedge
  for (double v = -90 + dv / 2; v < 90; v += dv) {
    sinV.push_back(std::sin(v * kRad));
    cosV.push_back(std::cos(v * kRad));
  }
  static FixedDirections wedges;  // the same directions for every web
  wedges.Reserve(kWedges, cosV.size());
  wedges.UseSetsOf(web);
  std::vector<double> sums(kWedges);
  ParallelFor(kWedges, [&](std::size_t, std::size_t k) {
    const double h = -180.0 + (static_cast<double>(k) + 0.5) * kWedgeStep;
    const double sh = std::sin(h * kRad), ch = std::cos(h * kRad);
    double sum = 0;
    for (std::size_t n = 0; n < cosV.size(); ++n)
      sum += wedges.Toward(web, k, n, [&] { return Vec3{cosV[n] * sh, sinV[n], -cosV[n] * ch}; }) * cosV[n];
    sums[k] = sum;
  });
  cum.assign(kWedges + 1, 0.0);
  for (int k = 0; k < kWedges; ++k) cum[k + 1] = cum[k] + scale * sums[k] * step;
  keptFor = HeldGeneration();
  return cum;
}

// The cumulative lumens at H degrees (linear between the tabulated wedges).
double LumensTo(const std::vector<double>& cum, double h) {
  double pos = (std::clamp(h, -180.0, 180.0) + 180.0) / kWedgeStep;
  int k = std::min(static_cast<int>(pos), kWedges - 1);
  return cum[k] + (cum[k + 1] - cum[k]) * (pos - k);
}

double Between(const std::vector<double>& cum, double h1, double h2) { return LumensTo(cum, h2) - LumensTo(cum, h1); }

// The lumens of each side, between two vertical angles: the street side the half about C 0, the
// house side the half about C 180. Exact integrals of the held web, so that the four sides of the
// road add up to its luminaire lumens, the figure every other report prints.
double StreetSide(double g1, double g2) {
  return PhotometricCalculator::HeldFluxBetween(g1, g2, 270, 360) + PhotometricCalculator::HeldFluxBetween(g1, g2, 0, 90);
}
double HouseSide(double g1, double g2) { return PhotometricCalculator::HeldFluxBetween(g1, g2, 90, 270); }

}  // namespace

RoadwayClassification PhotometricCalculator::ClassifyRoadway(const std::optional<std::pair<float, float>>& maxAt) {
  rt::ClearVectorUpperState();
  const PhotometricWeb& web = HeldWeb();  // fails without photometry
  RoadwayClassification r;
  TabulatedMaxima m = FindMaxima();
  if (maxAt) {
    const auto [h, v] = *maxAt;
    m.below90Dir = web.type == TypeB ? DirectionB(h, v) : web.type == TypeA ? DirectionA(h, v) : DirectionC(h, v);
  }

  // Cutoff class (IES, candela per 1000 lamp lumens at and above 80 and 90 degrees).
  const double lamp = HeldLampLumens();
  const double per1000 = lamp > 0 ? 1000.0 / lamp : 0.0;
  const double at80 = m.from80Up * per1000, at90 = m.from90Up * per1000;
  if (lamp <= 0) r.CutoffClass = "Non-Cutoff";
  else if (m.from90Up == 0 && at80 <= 100) r.CutoffClass = "Full Cutoff";
  else if (at90 <= 25 && at80 <= 100) r.CutoffClass = "Cutoff";
  else if (at90 <= 50 && at80 <= 200) r.CutoffClass = "Semi-Cutoff";
  else r.CutoffClass = "Non-Cutoff";
  r.MaxCd80To90 = m.from80To90;
  r.MaxCdAt90 = m.at90;

  r.StreetSideLumens = StreetSide(0, 90);
  r.HouseSideLumens = HouseSide(0, 90);

  // Longitudinal class: where the maximum candela strikes the road, its distance along the road.
  const double along = m.below90Dir[2] < 0 ? std::fabs(m.below90Dir[1] / -m.below90Dir[2]) : kFarthest;
  double a, b;
  if (along < kShortEnd) { r.LongitudinalClass = "Short"; a = kShortStart; b = kShortEnd; }
  else if (along < kMediumEnd) { r.LongitudinalClass = "Medium"; a = kShortEnd; b = kMediumEnd; }
  else { r.LongitudinalClass = "Long"; a = kMediumEnd; b = kLongEnd; }

  // Lateral type from the half-maximum trace.
  const double half = m.below90 / 2.0;
  if (half <= 0) {
    r.LateralClass = "Type I";
    return r;
  }
  const RoadTrace trace(half);
  std::vector<double> radius(72);  // every 5 degrees
  ParallelFor(radius.size(), [&](std::size_t, std::size_t k) {
    const double phi = 5.0 * static_cast<double>(k) * kRad;
    const double cx = std::cos(phi), cy = std::sin(phi);
    radius[k] = Reach(trace, 0, 0, cx, cy, 0, trace.DarkFromDistance2Along(cx, cy));
  });
  double reach = StreetSideReach(trace, a, b);
  if (reach == 0) reach = StreetSideReach(trace, 0, kFarthest);  // the trace misses the band
  r.StreetSideReach = static_cast<float>(reach);
  if (Roundness(radius, 0, false) >= kRoundness) r.LateralClass = "Type V";
  else if (Roundness(radius, 0, true) >= kRoundness || Roundness(radius, 45, true) >= kRoundness)
    r.LateralClass = "Type VS";
  else if (reach <= kTypeILimit) r.LateralClass = "Type I";
  else if (reach <= kTypeIILimit) r.LateralClass = "Type II";
  else if (reach <= kTypeIIILimit) r.LateralClass = "Type III";
  else r.LateralClass = "Type IV";
  return r;
}

RoadwayUtilization PhotometricCalculator::CalcRoadwayUtilization(const rt::Array1<float>& ratios) {
  HeldWeb();  // fails without photometry
  RoadwayUtilization u;
  const std::vector<double>& cum = CumulativeWedgeLumens();
  const double lamp = HeldLampLumens();
  const int n = ratios.Count();
  u.HouseSideCU.ReDim(n);
  u.StreetSideCU.ReDim(n);
  for (int k = 1; k <= n; ++k) {
    // A strip from the luminaire line to w mounting heights away: H from 0 to atan(w).
    const double edge = std::atan(std::max(0.0, static_cast<double>(ratios(k)))) / kRad;
    u.StreetSideCU(k) = lamp > 0 ? static_cast<float>(Between(cum, 0, edge) / lamp) : 0.0f;
    u.HouseSideCU(k) = lamp > 0 ? static_cast<float>(Between(cum, -edge, 0) / lamp) : 0.0f;
  }
  u.StreetDownLumens = static_cast<float>(StreetSide(0, 90));
  u.StreetUpLumens = static_cast<float>(StreetSide(90, 180));
  u.HouseDownLumens = static_cast<float>(HouseSide(0, 90));
  u.HouseUpLumens = static_cast<float>(HouseSide(90, 180));
  return u;
}

}  // namespace photocalc
