#include "reportkit/RoadwayFigures.h"

#include <cmath>
#include <optional>

#include "photocalc/LcsZoneInput.h"
#include "reportkit/MaxCandela.h"
#include "reportkit/ReportNumbers.h"
#include "runtime/Convert.h"

namespace Roadway {

namespace {

void load(photocalc::PhotometricCalculator& calc, const PhotometricRecord& r, int convert) {
  calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r, convert));
}

void lcsFigures(photocalc::PhotometricCalculator& calc, const PhotometricRecord& r, LCSRating::LCSRatingTable& table,
                Figures& f) {
  const std::optional<photocalc::LcsZones> lcs = photocalc::HeldLcsZones(calc);
  f.LcsAvailable = lcs.has_value();
  f.RatingTitle = table.Title;
  if (!lcs) return;
  const photocalc::LcsZones& z = *lcs;
  f.ZoneLumens = {z.FL, z.FM, z.FH, z.FVH, z.BL, z.BM, z.BH, z.BVH, z.UL, z.UH};
  double total = 0;
  for (float v : f.ZoneLumens) total += gfnLcsRound(v);
  f.ZoneTotal = float(total);
  f.PctLampAvailable = gfnHasLampShares(r.LumensPerLamp, f.LampLumens);
  for (size_t k = 0; k < f.ZoneLumens.size(); ++k) {
    if (f.PctLampAvailable) f.PctLamp[k] = float(f.ZoneLumens[k] / f.LampLumens * 100);
    if (f.ZoneTotal > 0) f.PctLuminaire[k] = f.ZoneLumens[k] / f.ZoneTotal * 100;
  }
  // The table is read at the first rating, so that a missing file is told once and only where a
  // rating is made.
  if (table.Title.empty()) LCSRating::gsbReadLCSRating(table, LCSRating::gfnLCSRatingPath());
  LCSRating::gsbCalcLCSRating(table, f.ZoneLumens, LCSRating::gfnUsesTypeVTable(f.LateralClass));
  f.RatingTitle = table.Title;
  f.Rating = table.RatingText;
}

}  // namespace

Figures gfnCalcRoadwayFigures(PhotometricRecord& r, const std::function<void(PhotometricRecord&)>& findMaxima,
                              LCSRating::LCSRatingTable& table) {
  Figures f;
  photocalc::PhotometricCalculator calc;
  calc.SetUnits(0, 0, 0);
  r.CandelaFactor = 1.0f;
  const bool typeB = r.PhotometricType == Photometric::TypeB;
  load(calc, r, typeB ? -1 : 0);
  if (typeB) {
    // The record holds the Type C web from here on, so that a later run finds nothing to convert.
    calc.GetPhotometricWeb().ApplyTo(r);
    findMaxima(r);
    load(calc, r, 0);
  }

  // The classes read the maximum the report prints: of equal maxima the one the caller's tie rule
  // kept in the record.
  std::optional<std::pair<float, float>> maxAt;
  if (r.MaxCandelaBelow90 > 0) maxAt = std::pair{r.MaxCandelaBelow90HorAngle, r.MaxCandelaBelow90VertAngle};
  const photocalc::RoadwayClassification cls = calc.ClassifyRoadway(maxAt);
  f.LateralClass = cls.LateralClass;
  f.LongitudinalClass = cls.LongitudinalClass;
  f.CutoffClass = cls.CutoffClass;
  f.MaxCd80To90 = cls.MaxCd80To90;
  f.MaxCdAt90 = cls.MaxCdAt90;

  f.LampLumens = r.LumensPerLamp != -1 ? double(r.NumLamps) * r.LumensPerLamp : r.TotalLumens;
  // No lamp lumens gives no percentages (shown "N.A.") rather than a division by 0.
  f.LampPctAvailable = f.LampLumens > 0;
  if (f.LampPctAvailable) {
    f.MaxCd80To90Pct = float(f.MaxCd80To90 / f.LampLumens * 100);
    f.MaxCdAt90Pct = float(f.MaxCdAt90 / f.LampLumens * 100);
  }

  rt::Array1<float> ratios(RatioCount);
  float ratio = 0;
  for (int k = 1; k <= RatioCount; ++k) {
    ratio += 0.25f;
    ratios(k) = ratio;
  }
  const photocalc::RoadwayUtilization cu = calc.CalcRoadwayUtilization(ratios);
  f.StreetDownLumens = cu.StreetDownLumens;
  f.StreetUpLumens = cu.StreetUpLumens;
  f.HouseDownLumens = cu.HouseDownLumens;
  f.HouseUpLumens = cu.HouseUpLumens;
  // The file's one lumen figure, as every report prints it (the four sides add up to it).
  f.LuminaireLumens = float(photocalc::PhotometricCalculator::HeldLuminaireLumens());
  if (f.LampPctAvailable) {
    f.DownwardEfficiency = float((f.StreetDownLumens + f.HouseDownLumens) / f.LampLumens * 100);
    f.LuminaireEfficiency = float(f.LuminaireLumens / f.LampLumens * 100);
  }
  f.ULRAvailable = f.LuminaireLumens > 0;
  if (f.ULRAvailable) f.UpwardWasteRatio = (f.StreetUpLumens + f.HouseUpLumens) / f.LuminaireLumens;
  f.WidthRatios = ratios;
  f.CUHouseSide = cu.HouseSideCU;
  f.CUStreetSide = cu.StreetSideCU;

  lcsFigures(calc, r, table, f);

  f.LERAvailable = r.InputWatts > 0 && r.BallastFactor > 0 && r.TotalLumens > 0;
  if (f.LERAvailable) f.LER = f.LuminaireEfficiency / 100 * r.TotalLumens * r.BallastFactor / r.InputWatts;
  return f;
}

bool gfnHasLampShares(float lumensPerLamp, double lampLumens) { return lumensPerLamp != -1 && lampLumens > 0; }

void gsbFindRoadMaxCandela(PhotometricRecord& r) {
  const ReportSupport::MaxCandelaScan s = ReportSupport::gfnScanMaxCandela(r, ReportSupport::MaxTie::Last);
  r.MaxCandela = s.Max;
  if (s.HorIndex != 0) {
    r.MaxCandelaVertAngle = s.VertAngle;
    r.MaxCandelaHorAngle = s.HorAngle;
  }
  r.MaxCandelaBelow90 = s.MaxBelow90;
  // The last rule takes every value at a vertical angle below 90, a web of zeros its last one.
  if (r.NumVertAngles > 0 && r.VertAngles(1) < 90) {
    r.MaxCandelaBelow90VertAngle = s.Below90VertAngle;
    r.MaxCandelaBelow90HorAngle = s.Below90HorAngle;
  }
}

double gfnLcsRound(float value) {
  if (value == 0) return 0;
  return std::floor(rt::Val(rt::CStr(value)) * 10 + 0.5) / 10;
}

std::string gfnLcsText(float value) { return ReportSupport::gfnFormatDecimals(gfnLcsRound(value), 1); }

std::string gfnZoneLumensText(float lumens) {
  return lumens > 0 && gfnLcsRound(lumens) == 0 ? "< 0.05" : gfnLcsText(lumens);
}

std::string gfnLcsTotalText(double total) { return ReportSupport::gfnFormatDecimals(total, 1); }

std::string gfnPctLampText(const Figures& f, int k) {
  return f.PctLampAvailable ? gfnLcsText(f.PctLamp[size_t(k)]) : "N.A.";
}

std::string gfnPctLampTotalText(const Figures& f) {
  if (!f.PctLampAvailable) return "N.A.";
  double total = 0;
  for (float v : f.PctLamp) total += gfnLcsRound(v);
  return gfnLcsTotalText(total);
}

}  // namespace Roadway
