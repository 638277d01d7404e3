// The comparison's roadway values of one compared file.
#include "reportkit/RoadwayFigures.h"
#include "tools/compare/Compare.h"
#include "tools/compare/CompareReportMods.h"

namespace Compare::RoadReportMod {

bool RoadConvertFlag = false;
LCSRating::LCSRatingTable LCSRatingTable;
std::string LCSRatingText;

void gsbFindRoadMaxCandela() {
  gsbFindMaxCandela(CurrentFileIndex);
  gsbFindMaxBelow90(CompareRecords(CurrentFileIndex));
}

void CalcRoadReport() {
  PhotometricRecord& r = CompareRecords(CurrentFileIndex);
  RoadValue& v = RoadValues(CurrentFileIndex);
  RoadConvertFlag = r.PhotometricType == 2;
  // The comparison finds the maxima of every file, of a Type B file once its web is Type C (the
  // compared record holds it from here on: the interior values, the plots and the 3-D view see it).
  if (!RoadConvertFlag) gsbFindRoadMaxCandela();
  const Roadway::Figures f = Roadway::gfnCalcRoadwayFigures(
      r, [](PhotometricRecord&) { gsbFindRoadMaxCandela(); }, LCSRatingTable, Roadway::RatingTable::ByLateralClass);

  v.LateralClass = f.LateralClass;
  v.LongitudinalClass = f.LongitudinalClass;
  v.CutoffClass = f.CutoffClass;
  v.MaxCd80To90 = f.MaxCd80To90;
  v.MaxCdAt90 = f.MaxCdAt90;
  v.TotalLampLumens = f.LampLumens;
  v.MaxCd80To90Pct = f.MaxCd80To90Pct;
  v.MaxCdAt90Pct = f.MaxCdAt90Pct;
  v.StreetDownLumens = f.StreetDownLumens;
  v.StreetUpLumens = f.StreetUpLumens;
  v.HouseDownLumens = f.HouseDownLumens;
  v.HouseUpLumens = f.HouseUpLumens;
  v.DownwardEfficiency = f.DownwardEfficiency;
  v.LuminaireLumens = f.LuminaireLumens;
  v.LuminaireEfficiency = f.LuminaireEfficiency;
  v.UpwardWasteRatio = f.UpwardWasteRatio;

  // A file without LCS zones keeps the slot's earlier zone values; the report shows none of them.
  v.LcsAvailable = f.LcsAvailable;
  if (f.LcsAvailable) {
    for (size_t k = 0; k < v.LcsZones.size(); ++k) {
      LcsZone& zone = v.LcsZones[k];
      zone.Lumens = f.ZoneLumens[k];
      if (f.PctLampAvailable) zone.PctLamp = f.PctLamp[k];
      if (f.ZoneTotal > 0) zone.PctLuminaire = f.PctLuminaire[k];
    }
    v.LcsTotalLumens = f.ZoneTotal;
  }
  // The table's title labels the rating row of every file, with zones or without.
  if (LCSRatingTable.Title.empty()) LCSRating::gsbReadLCSRating(LCSRatingTable, LCSRating::gfnLCSRatingPath());
  LCSRatingTitle = LCSRatingTable.Title;
  LCSRatingText = f.Rating;
  v.LcsRating = f.Rating;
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
