// The comparison's roadway values of one compared file.
#include <cmath>
#include <optional>

#include "exchange/ToolFrame.h"
#include "photocalc/LcsZoneInput.h"
#include "photocalc/PhotometricCalculator.h"
#include "tools/compare/Compare.h"
#include "tools/compare/CompareReportMods.h"

namespace Compare::RoadReportMod {

bool RoadConvertFlag = false;
LCSRating::LCSRatingTable LCSRatingTable;
std::string LCSRatingText;

namespace {

// a / b, or 0 when there is nothing to divide by.
float share(double a, double b) { return b != 0 ? float(a / b) : 0.0f; }

}  // namespace

void gsbFindRoadMaxCandela() {
  gsbFindMaxCandela(CurrentFileIndex);
  gsbFindMaxBelow90(CompareRecords(CurrentFileIndex));
}

void CalcRoadReport() {
  PhotometricRecord& r = CompareRecords(CurrentFileIndex);
  RoadValue& v = RoadValues(CurrentFileIndex);
  RoadConvertFlag = r.PhotometricType == 2;
  const int convert = RoadConvertFlag ? -1 : 0;

  photocalc::PhotometricCalculator calc;
  calc.SetUnits(0, 0, 0);
  r.CandelaFactor = 1.0f;
  calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r, convert));
  if (RoadConvertFlag) {
    // The compared record holds the Type C web from here on: the interior values, the plots and
    // the 3-D view see it, and a later run finds nothing to convert.
    calc.GetPhotometricWeb().ApplyTo(r);
    gsbFindRoadMaxCandela();
    calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r, convert));
  } else {
    gsbFindRoadMaxCandela();
  }

  const photocalc::RoadwayClassification cls = calc.ClassifyRoadway();
  v.LateralClass = cls.LateralClass;
  v.LongitudinalClass = cls.LongitudinalClass;
  v.CutoffClass = cls.CutoffClass;
  v.MaxCd80To90 = cls.MaxCd80To90;
  v.MaxCdAt90 = cls.MaxCdAt90;

  v.TotalLampLumens = r.LumensPerLamp != -1 ? double(float(r.NumLamps) * r.LumensPerLamp) : double(r.TotalLumens);
  v.MaxCd80To90Pct = share(v.MaxCd80To90 * 100, v.TotalLampLumens);
  v.MaxCdAt90Pct = share(v.MaxCdAt90 * 100, v.TotalLampLumens);

  rt::Array1<float> ratios(20);
  for (int k = 1; k <= 20; ++k) ratios(k) = 0.25f * float(k);
  const photocalc::RoadwayUtilization cu = calc.CalcRoadwayUtilization(ratios);
  v.StreetDownLumens = cu.StreetDownLumens;
  v.StreetUpLumens = cu.StreetUpLumens;
  v.HouseDownLumens = cu.HouseDownLumens;
  v.HouseUpLumens = cu.HouseUpLumens;

  v.DownwardEfficiency = share(double(v.StreetDownLumens + v.HouseDownLumens) * 100, v.TotalLampLumens);
  v.LuminaireLumens = v.StreetDownLumens + v.StreetUpLumens + v.HouseDownLumens + v.HouseUpLumens;
  v.LuminaireEfficiency = share(double(v.LuminaireLumens) * 100, v.TotalLampLumens);
  v.UpwardWasteRatio = share(v.StreetUpLumens + v.HouseUpLumens, v.LuminaireLumens);

  // A web that ends at 90 degrees with light there has no measured uplight: no LCS zones.
  const std::optional<photocalc::LcsZones> lcs = photocalc::HeldLcsZones(calc, r);
  v.LcsAvailable = lcs.has_value();
  if (lcs) {
    const photocalc::LcsZones& z = *lcs;
    const float lumens[10] = {z.FL, z.FM, z.FH, z.FVH, z.BL, z.BM, z.BH, z.BVH, z.UL, z.UH};
    double total = 0;
    for (int k = 0; k < 10; ++k) {
      v.LcsZones[size_t(k)].Lumens = lumens[k];
      total += ToolFrame::gfnRound(lumens[k], 1);
    }
    v.LcsTotalLumens = float(total);
    const float lamps = float(r.NumLamps) * r.LumensPerLamp;
    for (LcsZone& zone : v.LcsZones) {
      if (lamps > 0) zone.PctLamp = zone.Lumens / lamps * 100;
      if (v.LcsTotalLumens > 0) zone.PctLuminaire = zone.Lumens / v.LcsTotalLumens * 100;
    }
  }
  gsbCalcLCSRating();
  v.LcsRating = LCSRatingText;
}

void gsbCalcLCSRating() {
  if (LCSRatingTable.Title.empty()) LCSRating::gsbReadLCSRating(LCSRatingTable, LCSRating::gfnLCSRatingPath());
  LCSRatingTitle = LCSRatingTable.Title;
  const RoadValue& v = RoadValues(CurrentFileIndex);
  LCSRating::ZoneLumens lumens{};
  for (int k = 0; k < LCSRating::ZoneCount; ++k) lumens[size_t(k)] = v.LcsZones[size_t(k)].Lumens;
  LCSRating::gsbCalcLCSRating(LCSRatingTable, lumens, LCSRating::gfnUsesTypeVTable(v.LateralClass));
  LCSRatingText = LCSRatingTable.RatingText;
}

}  // namespace Compare::RoadReportMod
