// The comparison's roadway values of one compared file.
#include "reportkit/RoadwayFigures.h"
#include "tools/compare/Compare.h"
#include "tools/compare/CompareReportMods.h"

namespace Compare::RoadReportMod {

bool RoadConvertFlag = false;
LCSRating::LCSRatingTable LCSRatingTable;

void gsbFindRoadMaxCandela() { gsbFindMaxCandelaAndBelow90(CurrentFileIndex); }

void CalcRoadReport() {
  PhotometricRecord& r = CompareRecords(CurrentFileIndex);
  RoadConvertFlag = r.PhotometricType == Photometric::TypeB;
  // The comparison finds the maxima of every file, of a Type B file once its web is Type C (the
  // compared record holds it from here on: the interior values, the plots and the 3-D view see it).
  if (!RoadConvertFlag) gsbFindRoadMaxCandela();
  RoadValues(CurrentFileIndex) = Roadway::gfnCalcRoadwayFigures(
      r, [](PhotometricRecord&) { gsbFindRoadMaxCandela(); }, LCSRatingTable);
  // The table's title labels the rating row of every file, with zones or without.
  if (LCSRatingTable.Title.empty()) LCSRating::gsbReadLCSRating(LCSRatingTable, LCSRating::gfnLCSRatingPath());
  LCSRatingTitle = LCSRatingTable.Title;
}

}  // namespace Compare::RoadReportMod
