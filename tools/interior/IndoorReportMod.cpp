/*
 * Calculates the figures of the interior report from the working record and turns them into the
 * texts of its tables. CalcIndoorReport is the entry point: it loads the record into a photometric
 * calculator, converting Type B data to Type C, and leaves its results in the variables of this
 * namespace. The row and text functions read those variables and the same record, so they are
 * meaningful only after a calculation. Results are kept unrounded where shares or sums are built
 * on them, and rounding is mostly left to the text functions.
 */
#include "tools/interior/IndoorReportMod.h"

#include <algorithm>

#include "exchange/ToolFrame.h"
#include "photocalc/PhotometricCalculator.h"
#include "reportkit/CandelaTables.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"

namespace IndoorReportMod {

rt::Array1<std::string> DescriptionLines(0);
int ConvertedFromTypeB = 0;
// Set afresh by each calculation: -1 stands for yes and 0 for no, and the tests compare with -1
// exactly.
int ConvertToTypeC = 0;
int HorAngleDecimals = 0, VertAngleDecimals = 0, CandelaDecimals = 0;
rt::Array1<CURow> CUTable(0);
std::string CIEType;
float LuminaireEfficiency = 0;
double LampLumens = 0;
float LuminousWidth = 0, LuminousLength = 0, LuminousHeight = 0;
rt::Array1<float> TenDegreeZoneLumens(18);
ZonalLumenSummaryType ZonalLumenSummary;
float SpacingCriterion0_180 = 0, SpacingCriterion90_270 = 0, SpacingCriterionDiagonal = 0;
int LuminousShape = 0;
rt::Array2<float> LuminanceTable(3, 5);
float LER = 0;

using Z = ZonalLumenSummaryType;
// The order here is the order of the lines from gfnZoneLines. The two numbers are the first and
// last ten-degree zones to add up, where zone k runs from 10(k - 1) to 10k degrees: 10 and 12
// cover 90 to 120. A row without them gets its lumens from CalcZoneLumens instead, so it also
// needs an entry in the zones list of CalcIndoorReport.
const ZoneRow ZoneRows[20] = {
    {"0-20", &Z::Zone0_20},           {"0-30", &Z::Zone0_30, 1, 3},       {"0-40", &Z::Zone0_40, 1, 4},
    {"0-60", &Z::Zone0_60, 1, 6},     {"0-80", &Z::Zone0_80},             {"0-90", &Z::Zone0_90, 1, 9},
    {"10-90", &Z::Zone10_90},         {"20-40", &Z::Zone20_40},           {"20-50", &Z::Zone20_50},
    {"40-70", &Z::Zone40_70},         {"60-80", &Z::Zone60_80},           {"70-80", &Z::Zone70_80},
    {"80-90", &Z::Zone80_90},         {"90-110", &Z::Zone90_110},         {"90-120", &Z::Zone90_120, 10, 12},
    {"90-130", &Z::Zone90_130, 10, 13}, {"90-150", &Z::Zone90_150, 10, 15}, {"90-180", &Z::Zone90_180, 10, 18},
    {"110-180", &Z::Zone110_180},     {"0-180", &Z::Zone0_180, 1, 18}};

namespace {

// Ceiling reflectances and their walls, in column order.
struct CeilingLayout {
  float Ceiling;
  std::vector<float> Walls;
};
// Built once, on first use. The walls add up to 4 + 4 + 3 + 3 + 3 + 1 = 18 columns, and the
// ceiling of 0 has a single wall, also of 0.
const std::vector<CeilingLayout>& layout() {
  static const std::vector<CeilingLayout> l = {{0.8f, {0.7f, 0.5f, 0.3f, 0.1f}}, {0.7f, {0.7f, 0.5f, 0.3f, 0.1f}},
                                               {0.5f, {0.5f, 0.3f, 0.1f}},       {0.3f, {0.5f, 0.3f, 0.1f}},
                                               {0.1f, {0.5f, 0.3f, 0.1f}},       {0.0f, {0.0f}}};
  return l;
}

}  // namespace

// Returns a reference to the shared record, so what CalcIndoorReport writes through it is seen by
// every other user of working record 1.
PhotometricRecord& gfnWorkingRecord() { return ReportSupport::WorkingRecords(1); }

void gsbFindMaxCandela() { ReportSupport::gsbFindMaxCandela(gfnWorkingRecord(), ReportSupport::MaxTie::First); }

// Lays out the table without calculating it: 11 rows for room cavity ratios 0 to 10, each with the
// same ceilings and walls and one default floor per wall. CalcIndoorReport fills in the
// coefficients afterwards.
void gsbSetupCUTable() {
  CUTable.ReDim(11);
  for (int row = 1; row <= 11; ++row) {
    CURow& r = CUTable(row);
    r.RoomCavityRatio = float(row - 1);
    r.Ceilings.ReDim(int(layout().size()));
    for (int c = 1; c <= r.Ceilings.Count(); ++c) {
      // The rt arrays count from 1 and the layout vectors from 0, hence the shift by one here and
      // for the walls.
      const CeilingLayout& l = layout()[size_t(c - 1)];
      CUCeiling& ceiling = r.Ceilings(c);
      ceiling.Reflectance = l.Ceiling;
      ceiling.Walls.ReDim(int(l.Walls.size()));
      for (int w = 1; w <= ceiling.Walls.Count(); ++w) {
        ceiling.Walls(w).Reflectance = l.Walls[size_t(w - 1)];
        ceiling.Walls(w).Floors.ReDim(1);
        ceiling.Walls(w).Floors(1) = CUFloor{};
      }
    }
  }
}

// The order of the steps matters: the photometry is loaded before anything is calculated, a
// conversion is written back before angles and candelas are examined, and the ten-degree zones are
// stored before the combined zones are summed from them. The working record itself is changed on
// the way.
void CalcIndoorReport() {
  PhotometricRecord& r = gfnWorkingRecord();
  DescriptionLines = r.Keywords;
  if (r.PhotometricType == Photometric::TypeB) {
    ConvertToTypeC = -1;
    ConvertedFromTypeB = -1;
  } else {
    ConvertToTypeC = 0;
  }

  photocalc::PhotometricCalculator calc;
  calc.SetUnits(0, 0, 0);
  // Set before the record is handed to the calculator, and left at 1 in the working record
  // afterwards.
  r.CandelaFactor = 1.0f;
  calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r, ConvertToTypeC));
  if (ConvertToTypeC == -1) {
    // The converted web replaces the record's own data, so the maximum has to be found again and
    // the decimals below are taken from the converted angles.
    calc.GetPhotometricWeb().ApplyTo(r);
    gsbFindMaxCandela();
  }

  HorAngleDecimals = VertAngleDecimals = CandelaDecimals = 0;
  // Each angle list ends up with the largest number of decimals found for one of its angles, so
  // that a column can be shown evenly: counts of 0, 1 and 0 give 1. The result is then capped at
  // 3.
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v) {
      HorAngleDecimals = std::max(HorAngleDecimals, ReportSupport::gfnDecimals(rt::CStr(r.HorAngles(h))));
      VertAngleDecimals = std::max(VertAngleDecimals, ReportSupport::gfnDecimals(rt::CStr(r.VertAngles(v))));
    }
  HorAngleDecimals = std::min(HorAngleDecimals, 3);
  VertAngleDecimals = std::min(VertAngleDecimals, 3);
  CandelaDecimals = ReportSupport::gfnCandelaTableDecimals(r);

  gsbSetupCUTable();
  // Declared outside the loop because it is needed after it: the CIE type, the efficiency, the
  // ten-degree zones and the spacing data below come from the last row, room cavity ratio 10.
  photocalc::ZonalLumensResult zonal;
  for (int row = 1; row <= CUTable.Count(); ++row) {
    CURow& cuRow = CUTable(row);
    // Depends on the room cavity ratio alone, so one result per row serves all 18 ceiling and wall
    // pairs.
    zonal = calc.CalcZonalLumens(cuRow.RoomCavityRatio);
    for (int c = 1; c <= cuRow.Ceilings.Count(); ++c) {
      CUCeiling& ceiling = cuRow.Ceilings(c);
      for (int w = 1; w <= ceiling.Walls.Count(); ++w) {
        CUWall& wall = ceiling.Walls(w);
        for (int f = 1; f <= wall.Floors.Count(); ++f) {
          photocalc::CoefficientOfUtilizationArgs a;
          a.RoomCavityRatio = cuRow.RoomCavityRatio;
          a.CeilingReflectance = ceiling.Reflectance;
          a.WallReflectance = wall.Reflectance;
          a.FloorReflectance = wall.Floors(f).Reflectance;
          a.DirectRatio = zonal.DirectRatio;
          a.DownwardEfficiency = zonal.DownwardEfficiency;
          a.UpwardEfficiency = zonal.UpwardEfficiency;
          wall.Floors(f).CU = calc.CalcCoefficientOfUtilization(a);
        }
      }
    }
  }
  CIEType = zonal.CIEType;
  LuminaireEfficiency = zonal.DownwardEfficiency + zonal.UpwardEfficiency;
  // A LumensPerLamp of -1 marks absolute photometry, which has no lamp rating to multiply, so the
  // record's total is used. Otherwise 2 lamps of 2850 give 5700.
  LampLumens = r.LumensPerLamp != -1 ? double(float(r.NumLamps) * r.LumensPerLamp) : double(r.TotalLumens);
  // The opening as every program reads it (a 1995 file's round opening: its width and length are
  // the diameter).
  const photocalc::LuminousOpening opening = photocalc::OpeningOf(r.Width, r.Length, r.Height);
  LuminousWidth = opening.Width;
  LuminousLength = opening.Length;
  LuminousHeight = opening.Height;

  // Cleared first because the sums below add to the fields; without this a second calculation
  // would pile onto the first.
  ZonalLumenSummary = ZonalLumenSummaryType{};
  Z& z = ZonalLumenSummary;
  TenDegreeZoneLumens.ReDim(18);
  for (int k = 1; k <= 18; ++k) TenDegreeZoneLumens(k) = zonal.ZonalLumens(k);
  for (const ZoneRow& row : ZoneRows)
    for (int k = row.FirstTenDegreeZone; k >= 1 && k <= row.LastTenDegreeZone; ++k)
      z.*row.Field += TenDegreeZoneLumens(k);
  // These are the eleven rows of ZoneRows without ten-degree numbers. Their fields are assigned
  // from the angle range, not added up.
  const std::pair<double Z::*, std::pair<float, float>> zones[] = {
      {&Z::Zone90_110, {90, 110}}, {&Z::Zone0_20, {0, 20}},   {&Z::Zone0_80, {0, 80}},   {&Z::Zone10_90, {10, 90}},
      {&Z::Zone20_40, {20, 40}},   {&Z::Zone20_50, {20, 50}}, {&Z::Zone40_70, {40, 70}}, {&Z::Zone60_80, {60, 80}},
      {&Z::Zone70_80, {70, 80}},   {&Z::Zone80_90, {80, 90}}, {&Z::Zone110_180, {110, 180}}};
  for (const auto& [field, range] : zones) z.*field = calc.CalcZoneLumens(range.first, range.second);

  const photocalc::SpacingCriteria sc = calc.CalcSpacingCriteria(zonal.Spacing);
  // Rounded already here, so a criterion that rounds to 0 is shown as "N.A." by
  // gfnCharacteristicRows.
  SpacingCriterion0_180 = float(ToolFrame::gfnRound(sc.Along0_180, 2));
  SpacingCriterion90_270 = float(ToolFrame::gfnRound(sc.Along90_270, 2));
  SpacingCriterionDiagonal = float(ToolFrame::gfnRound(sc.Diagonal, 2));

  const photocalc::LuminanceTableResult lum = calc.CalcLuminanceTable(r.UnitsType, r.Width, r.Length, r.Height);
  LuminousShape = lum.LuminousShape;
  LuminanceTable.ReDim(3, 5);
  for (int plane = 1; plane <= 3; ++plane)
    for (int angle = 1; angle <= 5; ++angle) LuminanceTable(plane, angle) = lum.Luminance(plane, angle);

  // The test keeps the division away from 0 watts. An efficiency of 0.8 with 3000 lumens, a
  // ballast factor of 1 and 60 watts gives 40.
  if (r.InputWatts > 0 && r.BallastFactor > 0 && r.TotalLumens > 0)
    LER = LuminaireEfficiency * r.TotalLumens * r.BallastFactor / r.InputWatts;
}

// The code is the position in the list, so a name may be added only at the end, together with the
// upper limit in the test. Codes outside 0 to 12 read "Unknown".
std::string gfnShapeName(int code) {
  static const char* const names[13] = {"Unknown",
                                        "Point",
                                        "Rectangular",
                                        "Rectangular w/Sides",
                                        "Circular",
                                        "Circular w/ Sides",
                                        "Sphere",
                                        "Vertical Circle",
                                        "Hor. Cylinder Along Length",
                                        "Vertical Rectangle",
                                        "Hor. Cylinder Along Width",
                                        "Ellipse",
                                        "Ellipsoidal"};
  return code >= 0 && code <= 12 ? names[code] : names[0];
}

// A negative value marks a diameter: the sign is dropped from the number and told in words, so
// -0.5 in feet reads "0.50 ft (Diameter)". Any units other than feet are labelled as metres.
std::string gfnDimensionText(float value, int unitsType) {
  const std::string unit = unitsType == Photometric::Feet ? "ft" : "m";
  const float magnitude = value < 0 ? -value : value;
  return ReportSupport::gfnFormatDecimals(magnitude, 2) + " " + unit + (value < 0 ? " (Diameter)" : "");
}

// The marker for no luminance is compared exactly, so the value must arrive as it stands in the
// table, without rounding or scaling.
std::string gfnLuminanceText(float value) {
  return value == photocalc::kNoLuminance ? std::string("N.A.") : rt::CStr(value);
}

// Builds label and text pairs in display order from the record and the calculated variables. The
// printed flag affects only the efficacy row: it decides whether LampLumens or the record's
// TotalLumens must be above 0 for a rating to appear.
std::vector<TextRow> gfnCharacteristicRows(bool printed) {
  const PhotometricRecord& r = gfnWorkingRecord();
  const bool absolute = r.LumensPerLamp == -1;
  auto dec = [](double v, int n) { return ReportSupport::gfnFormatDecimals(v, n); };
  auto criterion = [&](float v) { return v == 0 ? std::string("N.A.") : dec(v, 2); };
  std::vector<TextRow> rows;
  std::string perLamp = "N.A. (absolute)";
  if (!absolute)
    perLamp = rt::CStr(r.LumensPerLamp) + (r.NumLamps < 2 ? std::string(" (1 lamp)") : " (" + rt::CStr(r.NumLamps) + " lamps)");
  rows.push_back({"Lumens Per Lamp", perLamp});
  rows.push_back({"Total Lamp Lumens", absolute ? "N.A. (absolute)" : rt::CStr(float(r.NumLamps) * r.LumensPerLamp)});
  rows.push_back({"Luminaire Lumens", dec(ZonalLumenSummary.Zone0_180, 0)});
  // The efficiency is held as a fraction: 0.7253 becomes 72.53 and is shown as "73 %". Absolute
  // photometry has no lamp lumens to relate it to.
  rows.push_back({"Total Luminaire Efficiency",
                  absolute ? "N.A." : rt::CStr(ToolFrame::gfnRound(float(LuminaireEfficiency * 100.0f), 0)) + " %"});
  const bool ler = r.InputWatts > 0 && r.BallastFactor > 0 && (printed ? LampLumens > 0 : r.TotalLumens > 0);
  rows.push_back({"Luminaire Efficacy Rating (LER)", ler ? rt::CStr(ToolFrame::gfnRound(LER, 0)) : "N.A."});
  rows.push_back({"Total Luminaire Watts", ReportSupport::gfnRegionalNumberText(r.InputWatts, true)});
  rows.push_back({"Ballast Factor", dec(r.BallastFactor, 2)});
  rows.push_back({"CIE Type", CIEType});
  rows.push_back({"Spacing Criterion (0-180)", criterion(SpacingCriterion0_180)});
  rows.push_back({"Spacing Criterion (90-270)", criterion(SpacingCriterion90_270)});
  rows.push_back({"Spacing Criterion (Diagonal)", criterion(SpacingCriterionDiagonal)});
  rows.push_back({"Basic Luminous Shape", gfnShapeName(LuminousShape)});
  rows.push_back({"Luminous Length (0-180)", gfnDimensionText(LuminousLength, r.UnitsType)});
  rows.push_back({"Luminous Width (90-270)", gfnDimensionText(LuminousWidth, r.UnitsType)});
  rows.push_back({"Luminous Height", gfnDimensionText(LuminousHeight, r.UnitsType)});
  return rows;
}

std::vector<ZoneLine> gfnZoneLines() {
  const bool absolute = gfnWorkingRecord().LumensPerLamp == -1;
  // A share of a total of 0 (lumens per lamp without lamps, a web without light) reads "N.A."
  // rather than ending the report or the print run by a division by zero.
  auto share = [](double lumens, double total) {
    if (total == 0) return std::string("N.A.");
    // Rounded to one decimal but written with two: 1000 of 3000 lumens gives 33.3 and reads
    // "33.30".
    return ReportSupport::gfnFormatDecimals(ToolFrame::gfnRound(lumens / total * 100, 1), 2);
  };
  std::vector<ZoneLine> lines;
  for (const ZoneRow& row : ZoneRows) {
    // A combined zone is the sum of its unrounded ten-degree zones, and its shares are of those
    // lumens: each is rounded only for the page (so 0-180 is 100 % of itself, however small).
    const double lumens = ZonalLumenSummary.*row.Field;
    // With absolute photometry only the share of the lamp lumens is left out; the share of the
    // luminaire's own 0-180 lumens still applies.
    lines.push_back({row.Label, ReportSupport::gfnFormatDecimals(ToolFrame::gfnRound(lumens, 2), 2),
                     absolute ? std::string("N.A.") : share(lumens, LampLumens), share(lumens, ZonalLumenSummary.Zone0_180)});
  }
  return lines;
}

// Counts from 1: k = 1 gives "0-10" and k = 18 gives "170-180".
std::string gfnTenDegreeLabel(int k) { return rt::CStr(10 * (k - 1)) + "-" + rt::CStr(10 * k); }

// The stored zone keeps its full precision for the sums; k must be 1 to 18.
double gfnTenDegreeZoneShown(int k) { return ToolFrame::gfnRound(TenDegreeZoneLumens(k), 2); }

// Goes through gfnTenDegreeZoneShown so that the text and the rounded number agree.
std::string gfnTenDegreeZoneText(int k) { return ReportSupport::gfnFormatDecimals(gfnTenDegreeZoneShown(k), 2); }

// Coefficients are shown as whole hundredths without a decimal point: 0.754 reads "75".
std::string gfnCUText(float cu) { return rt::CStr(ToolFrame::gfnRound(float(cu * 100.0f), 0)); }

}  // namespace IndoorReportMod
