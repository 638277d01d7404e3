#include "photocalc/PhotometricCalculator.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "photocalc/HeldGeneration.h"
#include "photocalc/PointGridState.h"
#include "photocalc/WebLookup.h"
#include "runtime/RuntimeError.h"
#include "runtime/VectorState.h"

namespace photocalc {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
constexpr double kFeetToMetres = 0.3048;

// Type C sets of a web converted on load: 2.5-degree planes all round, 0 to 90 degrees vertical
// (a type B web has no data above the horizontal).
constexpr const char* kLoadConversionHor = "0,360,2.5";
constexpr const char* kLoadConversionVert = "0,90,2.5";
// The standard type B array: the hemisphere about the beam axis, -90 to 90 by 2.5 both ways.
constexpr const char* kStandardTypeB = "-90,90,2.5";

// What CalcZonalLumens gives at any room cavity ratio: worked out on the first call after a load
// and kept until the next load or conversion.
struct ZonalCache {
  ZonalLumensResult result;   // everything but the direct ratio
  double zone[9] = {};        // the nine downward zones, unrounded, for the direct ratio
  double down = 0;
};

// The largest tabulated candela of a web (the first of equal ones), unscaled, and where it lies.
struct Largest {
  double cd = 0;              // 0: a web without light
  std::size_t h = 0, v = 0;   // its indexes
  Vec3 dir{0, 0, -1};
};

Vec3 DirectionOf(const PhotometricWeb& src, std::size_t h, std::size_t v) {
  const double h0 = src.hor[h], v0 = src.vert[v];
  return src.type == TypeB ? DirectionB(h0, v0) : src.type == TypeA ? DirectionA(h0, v0) : DirectionC(h0, v0);
}

// Of every direction, or of those at or below the horizontal only (the hemisphere of a type A or
// B web).
Largest LargestOf(const PhotometricWeb& src, bool belowOnly = false) {
  Largest m;
  for (std::size_t i = 0; i < src.hor.size(); ++i)
    for (std::size_t j = 0; j < src.vert.size(); ++j)
      if (src.cd[i][j] > m.cd && (!belowOnly || DirectionOf(src, i, j)[2] <= 1e-12)) m.cd = src.cd[i][j], m.h = i, m.v = j;
  if (m.cd > 0) m.dir = DirectionOf(src, m.h, m.v);
  return m;
}

HeldMaximum ToHeld(const Largest& m, double scale) { return {scale * m.cd, m.dir, int(m.h), int(m.v)}; }

struct HeldState {
  int lengthUnits = 0;        // 0 feet, else metres
  int illuminanceUnits = 0;   // 0 footcandles, else lux
  bool loaded = false;
  PhotometricWeb web;         // as loaded (after any conversion), unscaled
  // The web as the caller handed it over when a conversion on load changed it (empty when the
  // held web is that web): the file whose flux and maximum every report prints, whatever angles a
  // tool works on.
  std::optional<PhotometricWeb> file;
  Largest fileMax;            // of the file's web
  Largest fileMaxBelow;       // of its directions at or below the horizontal
  CGrid grid;                 // the file's web as type C planes, for the flux integrals
  double scale = 1.0;
  int numLamps = 0;
  double lumensPerLamp = 0;
  double totalLumens = 0;
  std::optional<ZonalCache> zonal;  // of this web; empty until asked for
  std::optional<double> flux;       // grid.Flux(0, 180), unscaled; empty until asked for
};

HeldState& State() {
  static HeldState state;
  return state;
}

std::uint64_t& Generation() {
  static std::uint64_t generation = 1;
  return generation;
}

const HeldState& Loaded() {
  const HeldState& s = State();
  if (!s.loaded) rt::raise(rt::errInvalidProcedureCall, "No photometry loaded");
  return s;
}

void Fail(const std::string& what) { rt::raise(rt::errInvalidProcedureCall, what); }

// Works out anew what the held state keeps for its web and the file it was converted from.
void Rehold() {
  HeldState& s = State();
  const PhotometricWeb& own = s.file ? *s.file : s.web;
  s.grid = CGrid::FromWeb(own);
  s.fileMax = LargestOf(own);
  s.fileMaxBelow = LargestOf(own, true);
  s.loaded = true;
  s.zonal.reset();
  s.flux.reset();
  ++Generation();
}

// Holds `web`, converted on load from `file` when one is given.
void Hold(PhotometricWeb web, std::optional<PhotometricWeb> file = std::nullopt) {
  HeldState& s = State();
  s.web = std::move(web);
  s.file = std::move(file);
  Rehold();
}

// The held web's whole flux, unscaled.
double TotalFlux() {
  HeldState& s = State();
  if (!s.flux) s.flux = s.grid.Flux(0, 180);
  return *s.flux;
}

// Inserts angle a into the ascending set unless the set holds it already (within `near` degrees,
// so that no two angles of a table print alike).
void InsertAngle(std::vector<double>& set, double a, double near = 1e-9) {
  auto at = std::lower_bound(set.begin(), set.end(), a - near);
  if (at == set.end() || std::fabs(*at - a) > near) set.insert(at, a);
}

// The type C sets of a web converted on load, with the type C angles of the direction of the web's
// largest tabulated candela added (C and its mirror 360 - C, so that a laterally symmetric web
// stays symmetric, and gamma), as the record will hold them, so that the converted web keeps the
// file's maximum: every report prints the file's maximum candela, whatever web it works on.
void LoadConversionSets(const Largest& m, std::vector<double>& hor, std::vector<double>& vert) {
  hor = ParseAngleSet(kLoadConversionHor);
  vert = ParseAngleSet(kLoadConversionVert);
  if (!(m.cd > 0)) return;
  double c = 0, g = 0;
  AnglesC(m.dir, c, g);
  c = static_cast<float>(c);
  g = static_cast<float>(g);
  if (!(g <= 90)) return;
  constexpr double kNear = 1e-4;
  if (g > 0) {
    InsertAngle(hor, c, kNear);
    InsertAngle(hor, c > 0 ? 360 - c : 0, kNear);
  }
  InsertAngle(vert, g, kNear);
}

}  // namespace

void StandardTypeBAngles(const Vec3& d, double& h, double& v) {
  AnglesB(d, h, v);
  h = static_cast<float>(std::round(h * 100) / 100);
  v = static_cast<float>(std::round(v * 100) / 100);
}

namespace {

// The standard type B sets: -90 to 90 by 2.5, with the type B angles of the direction of the file's
// largest tabulated candela at or below the horizontal added (H and its mirror -H, so that the
// horizontal set stays mirror-symmetric), so that the resampled web keeps the largest candela of
// its hemisphere, the floodlight's beam axis.
void StandardTypeBSets(const Largest& m, std::vector<double>& hor, std::vector<double>& vert) {
  hor = ParseAngleSet(kStandardTypeB);
  vert = hor;
  if (!(m.cd > 0)) return;
  double h = 0, v = 0;
  StandardTypeBAngles(m.dir, h, v);
  if (!(std::fabs(h) <= 90 && std::fabs(v) <= 90)) return;
  InsertAngle(hor, h);
  InsertAngle(hor, -h);
  InsertAngle(vert, v);
}

// The web of `src` on new angle sets, as a luminaire turned by `rot` would be measured.
PhotometricWeb Resample(const PhotometricWeb& src, int targetType, const std::vector<double>& hor,
                        const std::vector<double>& vert, const Rotation& rot) {
  PhotometricWeb out;
  out.type = targetType;
  out.hor = hor;
  out.vert = vert;
  out.cd.assign(hor.size(), std::vector<double>(vert.size(), 0.0));
  // A direction on one of the web's angles comes out a rounding's width beside it, and takes a
  // share of order 1e-15 of the neighbouring candela where the web holds 0: such a residue is 0,
  // so that no table prints 6.8E-15 for a file's 0.
  const double residue = 1e-12 * LargestOf(src).cd;
  // Each target angle's sine and cosine, worked out once.
  std::vector<double> sinV(vert.size()), cosV(vert.size());
  for (std::size_t j = 0; j < vert.size(); ++j) {
    sinV[j] = SinDeg(vert[j]);
    cosV[j] = CosDeg(vert[j]);
  }
  for (std::size_t i = 0; i < hor.size(); ++i) {
    const double sinH = SinDeg(hor[i]), cosH = CosDeg(hor[i]);
    for (std::size_t j = 0; j < vert.size(); ++j) {
      const Vec3 d = targetType == TypeB ? DirectionBFrom(sinH, cosH, sinV[j], cosV[j])
                                         : DirectionCFrom(sinH, cosH, sinV[j], cosV[j]);
      const double cd = src.IntensityToward(rot.ApplyInverse(d));
      out.cd[i][j] = std::fabs(cd) <= residue ? 0.0 : cd;
    }
  }
  return out;
}

double LampLumens(const HeldState& s, double luminaireLumens) {
  if (s.lumensPerLamp > 0 && s.numLamps > 0) return s.numLamps * s.lumensPerLamp;
  if (s.totalLumens > 0) return s.totalLumens;
  return luminaireLumens;  // absolute photometry: the luminaire is its own lamp
}

// Zonal multipliers of the IES zonal cavity method, K = exp(-A * RCR^B), for the nine 10-degree
// zones from the nadir to the horizontal.
constexpr double kZonalA[9] = {0.0, 0.041, 0.070, 0.100, 0.136, 0.190, 0.315, 0.640, 2.10};
constexpr double kZonalB[9] = {0.0, 0.98, 1.05, 1.12, 1.16, 1.25, 1.25, 1.25, 0.80};

// Form factor between the ceiling cavity plane and the floor cavity plane of a room cavity, the
// approximation of the IES zonal cavity method (IES LM-57): 0.026 + 0.503 e^(-0.270 RCR) +
// 0.470 e^(-0.119 RCR).
double CavityFormFactor(double rcr) {
  return 0.026 + 0.503 * std::exp(-0.270 * rcr) + 0.470 * std::exp(-0.119 * rcr);
}

std::string CieType(double down, double total) {
  if (total <= 0) return "";
  double pct = down / total * 100.0;
  if (pct >= 90) return "Direct";
  if (pct >= 60) return "Semi-Direct";
  if (pct >= 40) return "General Diffuse";
  if (pct >= 10) return "Semi-Indirect";
  return "Indirect";
}

// The first spacing-to-mounting-height ratio s at which the illuminance at the point that the
// planes look at, from every luminaire of the array, (sum of I_p(t)) cos^3 t with tan t = s / reach,
// falls to the illuminance directly below one luminaire from it alone, I(0) (the planes' mean at
// the nadir): two luminaires s apart and their midpoint (reach 2), or a square of four of side s
// and its middle (reach sqrt 2). The planes hold candela at the ratios 0, kStep ... (SpacingData).
double SpacingRatio(std::initializer_list<const std::vector<double>*> planes, double reach) {
  const std::size_t count = (*planes.begin())->size();
  double nadir = 0;
  for (const std::vector<double>* p : planes) nadir += (*p)[0];
  const double below = nadir / static_cast<double>(planes.size());
  if (below <= 0) return 0.0;
  double prevRatio = 0.0, prevDiff = nadir - below;
  for (std::size_t i = 1; i < count; ++i) {
    double ratio = static_cast<double>(i) * SpacingData::kStep;
    double c = std::cos(std::atan(ratio / reach));
    double sum = 0;
    for (const std::vector<double>* p : planes) sum += (*p)[i];
    double diff = sum * c * c * c - below;
    if (diff < 0) return prevRatio + (ratio - prevRatio) * prevDiff / (prevDiff - diff);
    prevRatio = ratio;
    prevDiff = diff;
  }
  return 0.0;  // the point never falls below: no criterion within the tabulated ratios
}

double ProjectedArea(int shape, double w, double l, double h, double c, double g) {
  Vec3 d = DirectionC(c, g);
  double dx = std::fabs(d[0]), dy = std::fabs(d[1]), dz = std::fabs(d[2]);
  switch (shape) {
    case 2: return l * w * dz;
    case 3: return l * w * dz + w * h * dx + l * h * dy;
    case 4:
    case 11: return kPi / 4 * l * w * dz;
    case 5: return kPi / 4 * l * w * dz + h * std::sqrt(l * l * dy * dy + w * w * dx * dx);
    case 6:
    case 12: {
      double a = l / 2, b = w / 2, cc = h / 2;
      return kPi * std::sqrt(b * b * cc * cc * dx * dx + a * a * cc * cc * dy * dy + a * a * b * b * dz * dz);
    }
    case 7: return kPi / 4 * w * h * dx;
    case 8: return kPi / 4 * w * h * dx + l * std::sqrt(w * w * dz * dz + h * h * dy * dy);
    case 9: return w * h * dx;
    case 10: return kPi / 4 * l * h * dy + w * std::sqrt(l * l * dz * dz + h * h * dx * dx);
    default: return 0.0;
  }
}

}  // namespace

void PhotometricWebOut::ApplyTo(PhotometricRecord& r) const {
  r.PhotometricType = PhotometricType;
  r.NumVertAngles = NumVertAngles;
  r.NumHorAngles = NumHorAngles;
  r.VertAngles = VertAngles;
  r.HorAngles = HorAngles;
  r.Candela = Candela;
}

LoadPhotometryArgs LoadPhotometryArgs::FromRecord(const PhotometricRecord& r, int convertTypeB,
                                                  int convertStandardTypeB) {
  LoadPhotometryArgs a;
  a.NumLamps = r.NumLamps;
  a.LumensPerLamp = r.LumensPerLamp;
  a.PhotometricType = r.PhotometricType;
  a.NumVertAngles = r.NumVertAngles;
  a.NumHorAngles = r.NumHorAngles;
  a.VertAngles.ReadFrom(r.VertAngles);
  a.HorAngles.ReadFrom(r.HorAngles);
  a.Candela.ReadFrom(r.Candela);
  a.CandelaScale = r.CandelaFactor;
  a.TotalLumens = r.TotalLumens;
  a.ConvertTypeB = convertTypeB;
  a.ConvertStandardTypeB = convertStandardTypeB;
  return a;
}

void PhotometricCalculator::SetUnits(int lengthUnits, int illuminanceUnits, int) {
  State().lengthUnits = lengthUnits;
  State().illuminanceUnits = illuminanceUnits;
}

int PhotometricCalculator::LengthUnits() { return State().lengthUnits; }
int PhotometricCalculator::IlluminanceUnits() { return State().illuminanceUnits; }

std::uint64_t HeldGeneration() { return Generation(); }

void PhotometricCalculator::ClearHeldState() {
  State() = HeldState{};
  ++Generation();
  ClearPointGridState();
}

const PhotometricWeb& PhotometricCalculator::HeldWeb() { return Loaded().web; }
const PhotometricWeb& PhotometricCalculator::HeldFileWeb() {
  const HeldState& s = Loaded();
  return s.file ? *s.file : s.web;
}
HeldMaximum PhotometricCalculator::HeldFileMaximum() {
  const HeldState& s = Loaded();
  return ToHeld(s.fileMax, s.scale);
}
HeldMaximum PhotometricCalculator::HeldFileMaximumBelow() {
  const HeldState& s = Loaded();
  return ToHeld(s.fileMaxBelow, s.scale);
}
double PhotometricCalculator::HeldCandelaScale() { return Loaded().scale; }
double PhotometricCalculator::HeldLampLumens() {
  const HeldState& s = Loaded();
  return LampLumens(s, s.scale * TotalFlux());
}

namespace {

void CheckAscending(const ArgArray<rt::Array1<float>>& a, int n, const char* what) {
  for (int i = 2; i <= n; ++i)
    if (a(i) < a(i - 1)) Fail(std::string(what) + " angles are not in ascending order");
}

// Whether the arguments' arrays hold their counts, and the held web has their shape.
bool FitsHeldShape(const PhotometricWeb& w, const LoadPhotometryArgs& a) {
  const rt::Array2<double>& cd = a.Candela.get();
  return a.VertAngles.get().Count() >= a.NumVertAngles && a.HorAngles.get().Count() >= a.NumHorAngles &&
         cd.IsAllocated() && cd.UBound(1) >= a.NumHorAngles && cd.UBound(2) >= a.NumVertAngles &&
         w.hor.size() == static_cast<std::size_t>(a.NumHorAngles) &&
         w.vert.size() == static_cast<std::size_t>(a.NumVertAngles);
}

// Puts the arguments' type, angles and candela into w, of their shape, writing only what differs;
// false when nothing did.
bool Refill(PhotometricWeb& w, const LoadPhotometryArgs& a) {
  bool changed = w.type != a.PhotometricType;
  w.type = a.PhotometricType;
  auto put = [&changed](double& to, double from) {
    // NaN never equals itself: it is written, and counts as a change, as a fresh web would.
    if (to == from) return;
    to = from;
    changed = true;
  };
  for (int v = 1; v <= a.NumVertAngles; ++v) put(w.vert[v - 1], a.VertAngles(v));
  for (int h = 1; h <= a.NumHorAngles; ++h) put(w.hor[h - 1], a.HorAngles(h));
  const rt::Array2<double>& cd = a.Candela.get();
  for (int h = 1; h <= a.NumHorAngles; ++h) {
    std::vector<double>& plane = w.cd[h - 1];
    for (int v = 1; v <= a.NumVertAngles; ++v) put(plane[v - 1], cd(h, v));
  }
  return changed;
}

}  // namespace

void PhotometricCalculator::LoadPhotometry(const LoadPhotometryArgs& a) {
  rt::ClearVectorUpperState();
  if (a.PhotometricType != TypeC && a.PhotometricType != TypeB && a.PhotometricType != TypeA)
    Fail("Invalid photometric type " + std::to_string(a.PhotometricType));
  if (a.NumVertAngles < 1 || a.NumHorAngles < 1) Fail("No angles in the photometric web");
  HeldState& s = State();
  const double scale = a.CandelaScale > 0 ? a.CandelaScale : 1.0;
  const bool convert = a.ConvertStandardTypeB != 0 || (a.ConvertTypeB != 0 && a.PhotometricType == TypeB);
  // The web held already with the same scale (the comparison's drivers load one record in turn,
  // and a tool loads the web a conversion gave it as its record now holds it) keeps its grid, the
  // file it was converted from and what was worked out for it; other lamps only change the
  // efficiencies. A conversion is held already only from the same file: two files alike below the
  // horizontal give one standard type B web.
  bool held = false;
  PhotometricWeb web;
  std::optional<PhotometricWeb> file;  // the web as handed over, when a conversion changes it
  const bool inPlace = !convert && s.loaded && FitsHeldShape(s.web, a);
  if (inPlace) {
    // A web of the held shape goes into the held web's memory, only what differs written.
    CheckAscending(a.VertAngles, a.NumVertAngles, "Vertical");
    CheckAscending(a.HorAngles, a.NumHorAngles, "Horizontal");
    held = !Refill(s.web, a) && s.scale == scale;
  } else {
    web.type = a.PhotometricType;
    for (int v = 1; v <= a.NumVertAngles; ++v) web.vert.push_back(a.VertAngles(v));
    for (int h = 1; h <= a.NumHorAngles; ++h) web.hor.push_back(a.HorAngles(h));
    CheckAscending(a.VertAngles, a.NumVertAngles, "Vertical");
    CheckAscending(a.HorAngles, a.NumHorAngles, "Horizontal");
    web.cd.assign(web.hor.size(), std::vector<double>(web.vert.size(), 0.0));
    for (int h = 1; h <= a.NumHorAngles; ++h)
      for (int v = 1; v <= a.NumVertAngles; ++v) web.cd[h - 1][v - 1] = a.Candela(h, v);
    if (convert) {
      const bool standard = a.ConvertStandardTypeB != 0;
      const Largest m = LargestOf(web, standard);
      std::vector<double> hor, vert;
      if (standard) StandardTypeBSets(m, hor, vert);
      else LoadConversionSets(m, hor, vert);
      PhotometricWeb converted = Resample(web, standard ? TypeB : TypeC, hor, vert, Rotation::FromAdders(0, 0, 0, 0));
      if (standard && m.cd > 0) {
        // The cell at that maximum's angles holds the file's value itself, not one interpolated a
        // hundredth of a degree beside it.
        double h = 0, v = 0;
        StandardTypeBAngles(m.dir, h, v);
        const auto at = [](const std::vector<double>& set, double x) { return std::find(set.begin(), set.end(), x) - set.begin(); };
        const auto i = at(converted.hor, h), j = at(converted.vert, v);
        if (i < std::ptrdiff_t(converted.hor.size()) && j < std::ptrdiff_t(converted.vert.size()))
          converted.cd[std::size_t(i)][std::size_t(j)] = m.cd;
      }
      file = std::move(web);
      web = std::move(converted);
    }
    const auto same = [](const PhotometricWeb& x, const PhotometricWeb& y) {
      return x.type == y.type && x.hor == y.hor && x.vert == y.vert && x.cd == y.cd;
    };
    held = s.loaded && s.scale == scale && same(s.web, web) && (!file || (s.file && same(*s.file, *file)));
  }
  if (held && !(s.numLamps == a.NumLamps && s.lumensPerLamp == a.LumensPerLamp && s.totalLumens == a.TotalLumens))
    s.zonal.reset();
  s.scale = scale;
  s.numLamps = a.NumLamps;
  s.lumensPerLamp = a.LumensPerLamp;
  s.totalLumens = a.TotalLumens;
  if (held) return;
  if (inPlace) {
    s.file.reset();
    Rehold();
  } else {
    Hold(std::move(web), std::move(file));
  }
}

PhotometricWebOut PhotometricCalculator::GetPhotometricWeb() {
  const HeldState& s = Loaded();
  PhotometricWebOut o;
  o.PhotometricType = s.web.type;
  o.NumVertAngles = static_cast<int>(s.web.vert.size());
  o.NumHorAngles = static_cast<int>(s.web.hor.size());
  o.VertAngles.ReDim(o.NumVertAngles);
  o.HorAngles.ReDim(o.NumHorAngles);
  o.Candela.ReDim(o.NumHorAngles, o.NumVertAngles);
  for (int v = 1; v <= o.NumVertAngles; ++v) o.VertAngles(v) = static_cast<float>(s.web.vert[v - 1]);
  for (int h = 1; h <= o.NumHorAngles; ++h) {
    o.HorAngles(h) = static_cast<float>(s.web.hor[h - 1]);
    for (int v = 1; v <= o.NumVertAngles; ++v) o.Candela(h, v) = s.web.cd[h - 1][v - 1];
  }
  return o;
}

void PhotometricCalculator::ConvertWeb(const ConvertWebArgs& a) {
  const HeldState& s = Loaded();
  if (a.TargetType != 0 && a.TargetType != 1) Fail("Invalid target type " + std::to_string(a.TargetType));
  int target = a.TargetType == 0 ? TypeC : TypeB;
  std::vector<double> hor = ParseAngleSet(a.HorAngleSet);
  std::vector<double> vert = ParseAngleSet(a.VertAngleSet);
  Hold(Resample(s.web, target, hor, vert, Rotation::FromAdders(a.Orient, a.Tilt, a.Roll, a.Spin)));
}

double HeldFluxShareOutside(const ConvertWebArgs& a) {
  const HeldState& s = Loaded();
  const PhotometricWeb& web = s.web;
  if (web.empty()) return 0.0;
  PhotometricWeb cover;  // 1 wherever the target sets reach, 0 elsewhere
  cover.type = a.TargetType == 0 ? TypeC : TypeB;
  cover.hor = ParseAngleSet(a.HorAngleSet);
  cover.vert = ParseAngleSet(a.VertAngleSet);
  cover.cd.assign(cover.hor.size(), std::vector<double>(cover.vert.size(), 1.0));
  // Type C sets from the nadir to the zenith reach every direction, however the luminaire is turned:
  // every plane is found by symmetry or between two planes.
  const bool reachesAll = cover.type == TypeC && cover.vert.front() <= 0.0 && cover.vert.back() >= 180.0;
  const Rotation rot = Rotation::FromAdders(a.Orient, a.Tilt, a.Roll, a.Spin);
  constexpr double kStepC = 1.0, kStepG = 0.5;
  // The sample planes (DirectionC's sines and cosines, and their places in a type C web) are the
  // same on every row: worked out once.
  struct Plane {
    double cosC, sinC;
    HorPlace at;
  };
  std::vector<Plane> planes;
  const CSymmetry symmetry = SymmetryOf(web.hor);
  for (double c = kStepC / 2; c < 360; c += kStepC)
    planes.push_back({CosDeg(c), SinDeg(c), web.type == TypeC ? PlaceHor(web, symmetry, c) : HorPlace{}});
  double all = 0, outside = 0;
  for (double g = kStepG / 2; g < 180; g += kStepG) {
    const double w = std::sin(g * kRad);
    const double sinG = SinDeg(g), cosG = CosDeg(g);
    const VertPlace at = web.type == TypeC ? PlaceVert(web, g) : VertPlace{};
    if (at.outside) continue;  // no light on this row
    for (const Plane& p : planes) {
      const Vec3 d = DirectionCFrom(p.sinC, p.cosC, sinG, cosG);
      const double flux = (web.type == TypeC ? IntensityAt(web, p.at, at) : web.IntensityToward(d)) * w;
      if (!(flux > 0)) continue;
      all += flux;
      if (!reachesAll && !(cover.IntensityToward(rot.Apply(d)) > 0.5)) outside += flux;
    }
  }
  return all > 0 ? outside / all : 0.0;
}

double PhotometricCalculator::HeldIntensityC(double c, double g) {
  const HeldState& s = Loaded();
  return s.scale * s.web.IntensityC(c, g);
}

double PhotometricCalculator::HeldLuminaireLumens() {
  const HeldState& s = Loaded();
  return s.scale * TotalFlux();
}

double PhotometricCalculator::HeldFluxBetween(double g1, double g2, double c1, double c2) {
  const HeldState& s = Loaded();
  return s.scale * s.grid.Flux(g1, g2, c1, c2);
}

namespace {

const ZonalCache& Zonal() {
  HeldState& s = State();
  if (s.zonal) return *s.zonal;
  ZonalCache cache;
  ZonalLumensResult& r = cache.result;
  r.ZonalLumens.ReDim(18);
  double down = 0, up = 0;
  for (int k = 0; k < 18; ++k) {
    double zone = s.scale * s.grid.Flux(10.0 * k, 10.0 * (k + 1));
    r.ZonalLumens(k + 1) = static_cast<float>(zone);
    (k < 9 ? down : up) += zone;
    if (k < 9) cache.zone[k] = zone;
  }
  cache.down = down;
  double total = down + up;
  double lamp = LampLumens(s, total);
  r.DownwardEfficiency = lamp > 0 ? static_cast<float>(down / lamp) : 0.0f;
  r.UpwardEfficiency = lamp > 0 ? static_cast<float>(up / lamp) : 0.0f;
  int n = static_cast<int>(SpacingData::kMaxRatio / SpacingData::kStep + 0.5);
  // The line's planes 0, 90 ... look at the midpoint of two luminaires, the square's 45, 135 ... at
  // the middle of four.
  std::array<std::vector<double>, 4>* const sets[2] = {&r.Spacing.Line, &r.Spacing.Square};
  const double firstPlane[2] = {0.0, 45.0}, reach[2] = {2.0, std::sqrt(2.0)};
  for (auto* set : sets)
    for (auto& plane : *set) plane.resize(n + 1);
  HorPlace planes[2][4];
  if (s.web.type == TypeC)
    for (int k = 0; k < 2; ++k)
      for (int p = 0; p < 4; ++p) planes[k][p] = PlaceHor(s.web, firstPlane[k] + 90.0 * p);
  for (int i = 0; i <= n; ++i)
    for (int k = 0; k < 2; ++k) {
      const double theta = std::atan(i * SpacingData::kStep / reach[k]) / kRad;
      std::array<std::vector<double>, 4>& set = *sets[k];
      if (s.web.type == TypeC) {  // the lookup's two places found once, not once per plane and angle
        const VertPlace at = PlaceVert(s.web, theta);
        for (int p = 0; p < 4; ++p) set[p][i] = s.scale * IntensityAt(s.web, planes[k][p], at);
      } else {
        for (int p = 0; p < 4; ++p) set[p][i] = s.scale * s.web.IntensityC(firstPlane[k] + 90.0 * p, theta);
      }
    }
  r.CIEType = CieType(down, total);
  // The file's one lumen figure, the one every report prints (HeldLuminaireLumens), not the sum of
  // the zones' singles.
  r.LuminaireLumens = static_cast<float>(s.scale * TotalFlux());
  s.zonal = std::move(cache);
  return *s.zonal;
}

}  // namespace

ZonalLumensResult PhotometricCalculator::CalcZonalLumens(float rcr) {
  Loaded();  // fails without photometry
  const ZonalCache& cache = Zonal();
  ZonalLumensResult r = cache.result;
  if (cache.down > 0) {
    double direct = 0;
    for (int k = 0; k < 9; ++k) {
      double mult = rcr > 0 && kZonalA[k] > 0 ? std::exp(-kZonalA[k] * std::pow(rcr, kZonalB[k])) : 1.0;
      direct += mult * cache.zone[k];
    }
    r.DirectRatio = static_cast<float>(direct / cache.down);
  }
  return r;
}

float PhotometricCalculator::CalcZoneLumens(float start, float end) {
  const HeldState& s = Loaded();
  double a = std::clamp<double>(std::min(start, end), 0.0, 180.0);
  double b = std::clamp<double>(std::max(start, end), 0.0, 180.0);
  return static_cast<float>(s.scale * s.grid.Flux(a, b));
}

SpacingCriteria PhotometricCalculator::CalcSpacingCriteria(const SpacingData& d) {
  for (const auto* set : {&d.Line, &d.Square})
    for (const auto& p : *set)
      if (p.empty() || p.size() != d.Line[0].size()) Fail("Invalid spacing data");
  const auto& l = d.Line;
  const auto& q = d.Square;
  SpacingCriteria sc;
  sc.Along0_180 = static_cast<float>(SpacingRatio({&l[0], &l[2]}, 2.0));
  sc.Along90_270 = static_cast<float>(SpacingRatio({&l[1], &l[3]}, 2.0));
  sc.Diagonal = static_cast<float>(SpacingRatio({&q[0], &q[1], &q[2], &q[3]}, std::sqrt(2.0)));
  return sc;
}

float PhotometricCalculator::CalcCoefficientOfUtilization(const CoefficientOfUtilizationArgs& a) {
  double rc = a.CeilingReflectance, rw = a.WallReflectance, rf = a.FloorReflectance;
  double dg = a.DirectRatio, down = a.DownwardEfficiency, up = a.UpwardEfficiency;
  for (double x : {rc, rw, rf, dg})
    if (x < 0 || x > 1) Fail("Reflectance or direct ratio outside 0 to 1");
  if (a.RoomCavityRatio < 0) Fail("Negative room cavity ratio");
  if (a.RoomCavityRatio == 0) return static_cast<float>((down + rc * up) / (1.0 - rc * rf));
  // Flux transfer between the ceiling cavity plane (1), the walls (2) and the floor cavity
  // plane (3): incident flux on each surface, per lamp lumen.
  double rcr = a.RoomCavityRatio;
  double f = CavityFormFactor(rcr);                      // form factor plane to plane
  double wallPerPlane = 0.4 * rcr;                       // wall area over floor area
  double f21 = (1.0 - f) / wallPerPlane;                 // wall to one plane
  double f22 = 1.0 - 2.0 * f21;                          // wall to wall
  // Rows: E1 - rw f21 E2 - rf f E3 = up;  -rc(1-f) E1 + (1 - rw f22) E2 - rf(1-f) E3 = (1-dg) down;
  //       -rc f E1 - rw f21 E2 + E3 = dg down.
  double m[3][4] = {{1.0, -rw * f21, -rf * f, up},
                    {-rc * (1.0 - f), 1.0 - rw * f22, -rf * (1.0 - f), (1.0 - dg) * down},
                    {-rc * f, -rw * f21, 1.0, dg * down}};
  for (int col = 0; col < 3; ++col) {
    int piv = col;
    for (int row = col + 1; row < 3; ++row)
      if (std::fabs(m[row][col]) > std::fabs(m[piv][col])) piv = row;
    std::swap(m[col], m[piv]);
    if (std::fabs(m[col][col]) < 1e-15) Fail("Singular cavity system");
    for (int row = 0; row < 3; ++row) {
      if (row == col) continue;
      double k = m[row][col] / m[col][col];
      for (int c = col; c < 4; ++c) m[row][c] -= k * m[col][c];
    }
  }
  return static_cast<float>(m[2][3] / m[2][2]);
}

LuminanceTableResult PhotometricCalculator::CalcLuminanceTable(int unitsType, float width, float length,
                                                               float height) {
  const HeldState& s = Loaded();
  LuminanceTableResult r;
  const LuminousOpening o = OpeningOf(width, length, height);
  r.LuminousShape = o.Shape;
  r.Luminance.ReDim(3, 5);
  double k = unitsType == Photometric::Feet ? kFeetToMetres : 1.0;
  double w = std::fabs(o.Width) * k, l = std::fabs(o.Length) * k, h = std::fabs(o.Height) * k;
  for (int p = 1; p <= 3; ++p)
    for (int i = 1; i <= 5; ++i) {
      double c = 45.0 * (p - 1), g = 35.0 + 10.0 * i;
      double area = ProjectedArea(r.LuminousShape, w, l, h, c, g);
      r.Luminance(p, i) = area > 0 ? static_cast<float>(s.scale * s.web.IntensityC(c, g) / area) : kNoLuminance;
    }
  return r;
}

// Lamp lumens, watts and the file's multiplier do not enter: the candela handed over already carry
// the multiplier (the tools receive the record with it applied), so it is not applied a second time.
LcsZones PhotometricCalculator::CalcLcsZoneLumens() {
  const HeldState& s = Loaded();
  const double k = s.scale;
  // The front is the half about C 0 (toward the street), the back the half about C 180.
  auto front = [&](double g1, double g2) {
    return static_cast<float>(k * (s.grid.Flux(g1, g2, 270, 360) + s.grid.Flux(g1, g2, 0, 90)));
  };
  auto back = [&](double g1, double g2) { return static_cast<float>(k * s.grid.Flux(g1, g2, 90, 270)); };
  LcsZones z;
  z.FL = front(0, 30); z.FM = front(30, 60); z.FH = front(60, 80); z.FVH = front(80, 90);
  z.BL = back(0, 30); z.BM = back(30, 60); z.BH = back(60, 80); z.BVH = back(80, 90);
  z.UL = static_cast<float>(k * s.grid.Flux(90, 100));
  z.UH = static_cast<float>(k * s.grid.Flux(100, 180));
  return z;
}

float PhotometricCalculator::CalcTiltFactor(const TiltFactorArgs& a) {
  int n = std::min({a.TiltCount, a.TiltAngles.Count(), a.TiltFactors.Count()});
  if (a.TiltCount <= 0) return 1.0f;
  if (n < a.TiltCount) rt::raise(rt::errSubscriptOutOfRange);
  double x = a.Tilt;
  if (x < a.TiltAngles(1) && a.TiltAngles(1) >= 0) x = std::fabs(x);  // a table of tilts from 0 up
  if (x <= a.TiltAngles(1)) return a.TiltFactors(1);
  if (x >= a.TiltAngles(n)) return a.TiltFactors(n);
  for (int i = 1; i < n; ++i) {
    double a0 = a.TiltAngles(i), a1 = a.TiltAngles(i + 1);
    if (x >= a0 && x <= a1) {
      if (a1 <= a0) return a.TiltFactors(i + 1);
      double t = (x - a0) / (a1 - a0);
      return static_cast<float>(a.TiltFactors(i) + t * (a.TiltFactors(i + 1) - a.TiltFactors(i)));
    }
  }
  return a.TiltFactors(n);
}

namespace {
// The shapes of the LM-63-2002 table of signs.
int ShapeBySigns(float w, float l, float h) {
  auto eq = [](float a, float b) { return std::fabs(a - b) <= 1e-6f * std::max(std::fabs(a), std::fabs(b)); };
  if (w == 0 && l == 0 && h == 0) return 1;
  if (w > 0 && l > 0 && h == 0) return 2;
  if (w > 0 && l > 0 && h > 0) return 3;
  if (w < 0 && l < 0 && h == 0) return eq(w, l) ? 4 : 11;
  if (w < 0 && l < 0 && h > 0) return 5;
  if (w < 0 && l < 0 && h < 0) return eq(w, l) && eq(l, h) ? 6 : 12;
  if (w < 0 && l == 0 && h < 0) return 7;
  if (w < 0 && l > 0 && h < 0) return 8;
  if (w > 0 && l == 0 && h > 0) return 9;
  if (w > 0 && l < 0 && h < 0) return 10;
  return 0;
}
}  // namespace

LuminousOpening OpeningOf(float w, float l, float h) {
  if (w < 0 && l == 0 && h == 0) return {4, w, w, 0};
  return {ShapeBySigns(w, l, h), w, l, h};
}

int LuminousShapeCode(float w, float l, float h) { return OpeningOf(w, l, h).Shape; }

float LuminaireLumens(int photometricType) {
  PhotometricCalculator calc;
  // CalcLumenGrid's luminaire lumens are the held web's whole flux: taken without its grid.
  float lumens = photometricType == TypeB ? static_cast<float>(PhotometricCalculator::HeldLuminaireLumens())
                                          : calc.CalcZonalLumens(0).LuminaireLumens;
  if (lumens == 0) return 0.0f;
  return static_cast<float>(std::floor(static_cast<double>(lumens) + 0.5));
}

}  // namespace photocalc
