#pragma once
// RoadReportMod, the roadway report tool's module: the roadway calculation of a luminaire (IES RP-8
// lateral, longitudinal and cutoff classes, maxima near the horizontal, street- and house-side
// coefficients of utilisation, the flux split, efficiencies, the upward waste light ratio, the LCS
// zone lumens of IES TM-15-11 with their BUG rating, the luminaire efficacy rating) and the
// iso-illuminance lines of one luminaire over the road, all through photocalc, and the tool's 82
// settings (RoadReportSettings.cpp). Display-free: the report window reads the results.
//
// Numbers that cannot be formed because a divisor is 0 (no lamp lumens, no luminaire lumens, no
// watts) are marked unavailable by their flags and shown as "N.A."; a run clears every result it
// may skip, so that no value of an earlier file stays on show.
#include <array>
#include <string>

#include "readers/PhotometricRecord.h"
#include "reportkit/LCSRating.h"
#include "reportkit/RoadwayFigures.h"
#include "runtime/Array.h"

namespace RoadReportMod {

// ---- results of CalcRoadReport ----------------------------------------------------------------
extern rt::Array1<std::string> gKeywordLines;
extern int gConvertTypeB;        // -1 when the record is Type B
extern int gConvertedFromTypeB;  // -1 once a Type B record was converted here
extern int gHorAngleDecimals, gVertAngleDecimals, gCandelaDecimals;  // 0..3
// The roadway figures of the working record (reportkit's Roadway::gfnCalcRoadwayFigures); the
// report's pages, tabs and graph read them by the names below, which name its fields.
extern Roadway::Figures gFigures;
extern std::string &gLateralClass, &gLongitudinalClass, &gCutoffClass;
extern double &gMaxCd80To90, &gMaxCdAt90;
extern double& gLampLumens;             // lamps x lumens per lamp; absolute photometry: TotalLumens
extern float &gMaxCd80To90Pct, &gMaxCdAt90Pct;
extern bool& gLampPctAvailable;         // gLampLumens > 0: the two percentages exist
inline constexpr int RatioCount = Roadway::RatioCount;
extern rt::Array1<float> &gWidthRatios, &gCUHouseSide, &gCUStreetSide;  // 1..20
extern float &gDownStreetLumens, &gUpStreetLumens, &gDownHouseLumens, &gUpHouseLumens;
extern float& gLuminaireLumens;
extern float &gDownwardEfficiency, &gLuminaireEfficiency;  // % of gLampLumens
extern float& gUpwardWasteRatio;                           // fraction of gLuminaireLumens
extern bool& gEfficiencyAvailable;  // gLampLumens > 0
extern bool& gULRAvailable;         // gLuminaireLumens > 0
extern int gLCSAvailable;           // -1 computed, 0 the photometry cannot give them
extern LCSRating::ZoneLumens& gLCSZoneLumens;  // FL FM FH FVH BL BM BH BVH UL UH
extern float& gLCSZoneTotal;
extern LCSRating::ZoneLumens &gLCSPctLamp, &gLCSPctLuminaire;
extern bool& gLCSPctLampAvailable;  // lamps x lumens per lamp > 0
extern std::string &gLCSRatingTitle, &gLCSRating;
extern float& gLER;
extern bool& gLERAvailable;         // watts, ballast factor and total lumens > 0
// The rating table, read at the first rating of the run.
extern LCSRating::LCSRatingTable gLCSTable;

// ---- results of gsbCalcIsolines -----------------------------------------------------------------
struct IsolineSegment {
  double X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;  // road coordinates, MHBasisUnits
  long Color = 0;
};
struct IsolineLabel {
  double X = 0, Y = 0;
  long Color = 0;
  std::string Text;
};
struct MaxCdPoint {
  double X = 0, Y = 0;
  long Color = 0;
};
extern rt::Array1<IsolineSegment> gIsoSegments;      // 1..n
extern rt::Array1<IsolineLabel> gIsoLabels;          // 1..n
extern rt::Array1<IsolineSegment> gHalfMaxSegments;  // 1..n
extern MaxCdPoint gMaxCdPoint;

// ---- the routines -------------------------------------------------------------------------------
// The record the report shows: ReportSupport::WorkingRecords(1).
PhotometricRecord& gfnWorkingRecord();

// The record's maximum candela and the maximum below 90 degrees with their angles; among equal
// values the last in scan order wins (Roadway::gsbFindRoadMaxCandela).
using Roadway::gsbFindRoadMaxCandela;
// The luminaire lumens of the photometry the calculator holds (photocalc::LuminaireLumens).
float gfnLuminaireLumens(int recordIndex);
// The whole roadway calculation of the working record, ending with the isolines.
void CalcRoadReport();
// The isolines, the half-maximum trace and the maximum candela point on the road grid.
void gsbCalcIsolines();

}  // namespace RoadReportMod
