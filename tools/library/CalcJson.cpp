#include "tools/library/CalcJson.h"

#include <cmath>
#include <cstdio>

#include "photocalc/PhotometricCalculator.h"

using namespace photocalc;

namespace {

std::string Num(double v) {
  if (!std::isfinite(v)) return "null";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// Ceiling, wall and floor reflectances of the interior report's eighteen CU columns.
constexpr float kCuColumns[18][3] = {
    {0.8f, 0.7f, 0.2f}, {0.8f, 0.5f, 0.2f}, {0.8f, 0.3f, 0.2f}, {0.8f, 0.1f, 0.2f},
    {0.7f, 0.7f, 0.2f}, {0.7f, 0.5f, 0.2f}, {0.7f, 0.3f, 0.2f}, {0.7f, 0.1f, 0.2f},
    {0.5f, 0.5f, 0.2f}, {0.5f, 0.3f, 0.2f}, {0.5f, 0.1f, 0.2f}, {0.3f, 0.5f, 0.2f},
    {0.3f, 0.3f, 0.2f}, {0.3f, 0.1f, 0.2f}, {0.1f, 0.5f, 0.2f}, {0.1f, 0.3f, 0.2f},
    {0.1f, 0.1f, 0.2f}, {0.0f, 0.0f, 0.2f}};

// The report tools work on the host's record copied with the candela multiplier applied: every
// candela value times the multiplier, rounded to 3 decimals with halves up; the multiplier itself
// stays as it was.
void ApplyCandelaMultiplier(PhotometricRecord& r) {
  if (!r.Candela.IsAllocated()) return;
  for (int h = 1; h <= r.Candela.UBound(1); ++h)
    for (int v = 1; v <= r.Candela.UBound(2); ++v) {
      const double x = r.Candela(h, v) * static_cast<double>(r.Multiplier);
      r.Candela(h, v) = x == 0 ? 0.0 : std::floor(x * 1000.0 + 0.5) / 1000.0;
    }
}

}  // namespace

void LoadAsInteriorReport(PhotometricCalculator& calc, PhotometricRecord& r) {
  ApplyCandelaMultiplier(r);
  if (r.LumensPerLamp == -1 && r.TotalLumens == 0) {
    r.TotalLumens = -1;
    calc.LoadPhotometry(LoadPhotometryArgs::FromRecord(r, 0, 0));
    r.TotalLumens = LuminaireLumens(r.PhotometricType);
  }
  calc.SetUnits(0, 0, 0);
  r.CandelaFactor = 1.0f;
  const int convert = r.PhotometricType == TypeB ? -1 : 0;
  calc.LoadPhotometry(LoadPhotometryArgs::FromRecord(r, convert, 0));
}

Roadway::Figures RoadwayFiguresOf(PhotometricRecord r) {
  // One table for the run: it is read at the first rating.
  static LCSRating::LCSRatingTable table;
  return Roadway::gfnCalcRoadwayFigures(r, Roadway::gsbFindRoadMaxCandela, table);
}

std::string CalcToJson(PhotometricRecord r) {
  PhotometricCalculator calc;
  LoadAsInteriorReport(calc, r);

  std::string cu = "[";
  ZonalLumensResult z;
  for (int rcr = 0; rcr <= 10; ++rcr) {
    z = calc.CalcZonalLumens(static_cast<float>(rcr));
    cu += rcr ? ",\n    [" : "\n    [";
    for (int col = 0; col < 18; ++col) {
      const float* f = kCuColumns[col];
      float value = calc.CalcCoefficientOfUtilization(
          {static_cast<float>(rcr), f[0], f[1], f[2], z.DirectRatio, z.DownwardEfficiency, z.UpwardEfficiency});
      cu += (col ? ", " : "") + Num(value);
    }
    cu += "]";
  }
  cu += "]";

  std::string out = "{\n";
  out += "  \"LuminaireLumens\": " + Num(z.LuminaireLumens) + ",\n";
  out += "  \"DownwardEfficiency\": " + Num(z.DownwardEfficiency) + ",\n";
  out += "  \"UpwardEfficiency\": " + Num(z.UpwardEfficiency) + ",\n";
  out += "  \"CIEType\": \"" + z.CIEType + "\",\n";
  out += "  \"ZonalLumens\": [";
  for (int k = 1; k <= 18; ++k)
    out += (k > 1 ? ", " : "") + std::string("[") + std::to_string(10 * (k - 1)) + ", " +
           std::to_string(10 * k) + ", " + Num(z.ZonalLumens(k)) + "]";
  out += "],\n";
  // The roadway tool's figures: null when the web gives no LCS zones.
  const Roadway::Figures figures = RoadwayFiguresOf(r);
  if (figures.LcsAvailable) {
    out += "  \"LcsZones\": {";
    for (int k = 0; k < LCSRating::ZoneCount; ++k)
      out += std::string(k ? ", \"" : "\"") + LCSRating::ZoneNames[size_t(k)] + "\": " + Num(figures.ZoneLumens[size_t(k)]);
    out += "},\n";
  } else {
    out += "  \"LcsZones\": null,\n";
  }
  out += "  \"CU\": " + cu + ",\n";
  SpacingCriteria sc = calc.CalcSpacingCriteria(z.Spacing);
  out += "  \"SpacingCriteria\": [" + Num(sc.Along0_180) + ", " + Num(sc.Along90_270) + ", " +
         Num(sc.Diagonal) + "],\n";
  LuminanceTableResult t = calc.CalcLuminanceTable(r.UnitsType, r.Width, r.Length, r.Height);
  out += "  \"LuminousShape\": " + std::to_string(t.LuminousShape) + ",\n";
  out += "  \"LuminanceTable\": [";
  for (int p = 1; p <= 3; ++p) {
    out += p > 1 ? ", [" : "[";
    for (int i = 1; i <= 5; ++i)
      out += (i > 1 ? ", " : "") + (t.Luminance(p, i) == kNoLuminance ? std::string("null") : Num(t.Luminance(p, i)));
    out += "]";
  }
  out += "],\n";

  // As the roadway tool calls it: the type B web converted to type C on load.
  RoadwayClassification road = calc.ClassifyRoadway();
  out += "  \"Roadway\": {\"Lateral\": \"" + road.LateralClass + "\", \"Longitudinal\": \"" +
         road.LongitudinalClass + "\", \"Cutoff\": \"" + road.CutoffClass +
         "\", \"StreetSideLumens\": " + Num(road.StreetSideLumens) +
         ", \"HouseSideLumens\": " + Num(road.HouseSideLumens) + "},\n";

  // As the floodlight tool calls it: a type C web, or a type A or B web whose horizontal angles
  // start at -90 without mirror symmetry, is held as the standard type B array.
  bool symmetric = true;
  if (r.NumHorAngles >= 1 && r.HorAngles(1) == -90.0f)
    for (int i = 1; i <= r.NumHorAngles - 1; ++i)
      if (std::fabs(r.HorAngles(r.NumHorAngles + 1 - i)) != std::fabs(r.HorAngles(i))) { symmetric = false; break; }
  const int standard = (r.PhotometricType == TypeC || !symmetric) ? -1 : 0;
  calc.LoadPhotometry(LoadPhotometryArgs::FromRecord(r, 0, standard));
  FloodlightClassification flood = calc.ClassifyFloodlight();
  out += "  \"Floodlight\": {\"BeamH\": " + Num(flood.HorBeamAngle) + ", \"BeamV\": " +
         Num(flood.VertBeamAngle) + ", \"FieldH\": " + Num(flood.HorFieldAngle) + ", \"FieldV\": " +
         Num(flood.VertFieldAngle) + ", \"NemaH\": \"" + flood.NemaTypeH + "\", \"NemaV\": \"" +
         flood.NemaTypeV + "\"}\n}\n";
  return out;
}
