#pragma once
// IndoorReportMod, the interior report tool's module: the interior calculation of a luminaire
// through photocalc (coefficients of utilisation by the IES zonal cavity method for room cavity
// ratios 0 to 10 and eighteen ceiling and wall reflectances over an effective floor cavity
// reflectance of 0.20, the lumens of the ten-degree and combined vertical zones, efficiency and
// efficacy rating, the IES spacing criteria, the CIE type, the average luminance table and the
// luminous shape), the decimals the file's angles and candela values are shown with, the tool's
// settings (IndoorReportSettings.cpp) and its printed pages (IndoorReportPages.cpp).
// Display-free apart from the pages: the report window reads the results.
#include <string>
#include <vector>

#include "readers/PhotometricRecord.h"
#include "runtime/Array.h"

namespace IndoorReportMod {

// ---- CUTable: rows for room cavity ratios 0..10, six ceiling groups per row --------------------
struct CUFloor {
  float Reflectance = 0.2f;
  float CU = 0;  // coefficient of utilisation, a fraction
};
struct CUWall {
  float Reflectance = 0;
  rt::Array1<CUFloor> Floors;  // 1..1
};
struct CUCeiling {
  float Reflectance = 0;
  rt::Array1<CUWall> Walls;  // 1..4, 1..3 or 1..1
};
struct CURow {
  float RoomCavityRatio = 0;
  rt::Array1<CUCeiling> Ceilings;  // 1..6: 0.8, 0.7, 0.5, 0.3, 0.1, 0
};

// ---- ZonalLumenSummary, in the order of the zonal lumen page -----------------------------------
struct ZonalLumenSummaryType {
  double Zone0_20 = 0, Zone0_30 = 0, Zone0_40 = 0, Zone0_60 = 0, Zone0_80 = 0, Zone0_90 = 0, Zone10_90 = 0,
         Zone20_40 = 0, Zone20_50 = 0, Zone40_70 = 0, Zone60_80 = 0, Zone70_80 = 0, Zone80_90 = 0,
         Zone90_110 = 0, Zone90_120 = 0, Zone90_130 = 0, Zone90_150 = 0, Zone90_180 = 0, Zone110_180 = 0,
         Zone0_180 = 0;
};
// The twenty zones with their labels ("0-20" ... "0-180") in page order, and the ten-degree zones
// (1..18, 0-10 ... 170-180) that a zone sums; 0 and 0 for a zone the component integrates itself.
struct ZoneRow {
  const char* Label;
  double ZonalLumenSummaryType::*Field;
  int FirstTenDegreeZone = 0, LastTenDegreeZone = 0;
};
extern const ZoneRow ZoneRows[20];

// ---- results of CalcIndoorReport ---------------------------------------------------------------
extern rt::Array1<std::string> DescriptionLines;
extern int ConvertedFromTypeB;  // -1 once a Type B record was converted; cleared by new data
extern int ConvertToTypeC;      // -1 when the record is Type B at the start of a run
extern int HorAngleDecimals, VertAngleDecimals, CandelaDecimals;  // 0..3
extern rt::Array1<CURow> CUTable;                                   // 1..11
extern std::string CIEType;
extern float LuminaireEfficiency;  // fraction of lamp lumens
extern double LampLumens;          // lamps x lumens per lamp; absolute photometry: TotalLumens
extern float LuminousWidth, LuminousLength, LuminousHeight;
extern rt::Array1<float> TenDegreeZoneLumens;  // 1..18: 0-10 ... 170-180
extern ZonalLumenSummaryType ZonalLumenSummary;
extern float SpacingCriterion0_180, SpacingCriterion90_270, SpacingCriterionDiagonal;  // 2 decimals
extern int LuminousShape;                 // 0..12
extern rt::Array2<float> LuminanceTable;  // (plane 1..3 = 0, 45, 90; angle 1..5 = 45 ... 85), cd/m2
extern float LER;                         // lm/W; kept from an earlier run when an input is not positive

// ---- the routines -------------------------------------------------------------------------------
// The record the report shows: ReportSupport::WorkingRecords(1).
PhotometricRecord& gfnWorkingRecord();
// The record's maximum candela with its angles; among equal maxima the first in scan order
// (horizontal outer, vertical inner) wins.
void gsbFindMaxCandela();
// CUTable with its layout and every coefficient 0.
void gsbSetupCUTable();
// The whole interior calculation of the working record.
void CalcIndoorReport();
// The name of a luminous shape code ("Unknown" for a code outside 0..12).
std::string gfnShapeName(int code);
// "1.50 ft (Diameter)": the magnitude with 2 decimals, the unit, the diameter mark when negative.
std::string gfnDimensionText(float value, int unitsType);
// A cell of the luminance table: its whole-number text, or "N.A." where the opening gives no
// projected area (photocalc::kNoLuminance).
std::string gfnLuminanceText(float value);


// ---- texts the screen and the printed report share ---------------------------------------------
struct TextRow {
  std::string Label, Value;
};
// The fifteen characteristic rows. The efficacy rating shows when watts, ballast factor and the
// third input are all positive: TotalLumens on the screen, LampLumens on paper (printed).
std::vector<TextRow> gfnCharacteristicRows(bool printed);
// One zone row of the zonal lumen summary: the lumens rounded to 2 places with 2 decimals (a zone
// that sums ten-degree zones: the sum of them as gfnTenDegreeZoneText shows them), and the shares
// of the lamp and luminaire lumens rounded to 1 place shown with 2 decimals. Absolute photometry
// has no lamp share ("N.A."), and a share whose total is 0 reads "N.A." too.
struct ZoneLine {
  std::string Label, Lumens, PctLamp, PctFixt;
};
std::vector<ZoneLine> gfnZoneLines();
// "0-10" ... "170-180", and ten-degree zone k's lumens as the screen and the paper show them:
// rounded to 2 places, with 2 decimals.
std::string gfnTenDegreeLabel(int k);
double gfnTenDegreeZoneShown(int k);
std::string gfnTenDegreeZoneText(int k);
// A coefficient as the tables show it: x 100 in single precision, rounded to a whole number.
std::string gfnCUText(float cu);

}  // namespace IndoorReportMod
