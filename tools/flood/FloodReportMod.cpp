/*
 * Computes the floodlight report's figures from the working record and turns them into the texts
 * and tables of the page and the clipboard. CalcFloodReport does the computing: it converts the
 * web where needed, classifies the beam, integrates the lumens, lays out the lumen grid and traces
 * the isocandela lines, leaving its results in the namespace's variables. The text functions only
 * read those variables and the record, so CalcFloodReport has to run before them. BeamAxisCandela
 * is the shared reference: the isocandela levels, the edge lines and the "* " marks are all shares
 * of it.
 */
#include "tools/flood/FloodReportMod.h"

#include <algorithm>
#include <cmath>

#include "exchange/ToolFrame.h"
#include "photocalc/IsolineTracer.h"
#include "photocalc/PhotometricCalculator.h"
#include "reportkit/CandelaTables.h"
#include "reportkit/PolarSettings.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "tools/flood/FloodReportSettings.h"

namespace FloodReportMod {

rt::Array1<std::string> DescriptionLines(0);
bool ConvertedFromTypeC = false;
bool ConvertedToStandardArray = false;
bool TotallyIndirect = false;
int HorAngleDecimals = 0, VertAngleDecimals = 0, CandelaDecimals = 0;
std::string NemaTypeH, NemaTypeV;
float HorBeamAngle = 0, VertBeamAngle = 0, HorFieldAngle = 0, VertFieldAngle = 0;
float BeamLumens = 0, FieldLumens = 0, LuminaireLumens = 0, SpillLumens = 0, TotalLampLumens = 0;
float OutsideLumens = 0;
float BeamEfficiency = 0, FieldEfficiency = 0, TotalEfficiency = 0;
bool EfficienciesKnown = true;
// First index horizontal zone, second index vertical zone counted from the highest down; the last
// index of each holds the totals. InsideFieldMarks has the same shape, with -1 for a zone inside
// the field and 0 otherwise.
rt::Array2<float> LumenGrid(0, 0);
rt::Array2<int> InsideFieldMarks(0, 0);
int BeamAxisHorIndex = 1, BeamAxisVertIndex = 1;
double BeamAxisCandela = 0;
// True when the file's maximum exceeds BeamAxisCandela; the texts then name the front hemisphere's
// maximum as the reference.
bool MaximumAbove = false;
int LumenGridHorIndex = 1;
rt::Array1<IsoSegment> IsoSegments(0);
rt::Array1<IsoLabel> IsoLabels(0);
bool IsoBothSides = false;

const char* const kIndirectWarning =
    "The selected luminaire has a totally indirect distribution. This type of distribution will yield "
    "'undesirable' flood report results (i.e. - 0% efficiency). It is strongly suggested that you select a "
    "different luminaire (or different report type for this luminaire).";

namespace {

constexpr const char* kCrLf = "\r\n";

std::string plain(double v) { return rt::StrSingle(v); }
std::string trimmed(double v) { return rt::CStrSingle(v); }
std::string dec(double v, int n) { return ReportSupport::gfnFormatDecimals(v, n); }

}  // namespace

// The functions here all reach the record through this reference, so what CalcFloodReport changes
// in it is what the tables print.
PhotometricRecord& gfnWorkingRecord() { return ReportSupport::WorkingRecords(1); }

void gsbFindMaxCandela() { ReportSupport::gsbFindMaxCandela(gfnWorkingRecord(), ReportSupport::MaxTie::First); }

// Tells whether the horizontal angles pair up about 0, by comparing absolute values from both
// ends. For -90, -40, 0, 45, 90 the second step compares 45 with 40 and returns false, which makes
// CalcFloodReport ask for the standard array.
bool gfnHorAnglesSymmetric() {
  const PhotometricRecord& r = gfnWorkingRecord();
  const int n = r.NumHorAngles;
  // An empty list, or one that does not start at -90, counts as symmetric and causes no
  // conversion. The count is tested first so that HorAngles(1) is not read from an empty list.
  if (n < 1 || r.HorAngles(1) != -90) return true;
  for (int i = 1; i <= n - 1; ++i)
    if (std::fabs(float(r.HorAngles(n + 1 - i))) != std::fabs(float(r.HorAngles(i)))) return false;
  return true;
}

// Copies the zones with the vertical order turned round and fills the last row and column with
// totals. The incoming arrays must already have room for these: their upper bounds are taken over
// unchanged.
void gsbLayOutLumenGrid(const rt::Array2<float>& zones, const rt::Array2<int>& marks) {
  const int u1 = zones.UBound(1), u2 = zones.UBound(2);
  LumenGrid.ReDim(u1, u2);
  InsideFieldMarks.ReDim(u1, u2);
  std::vector<double> columnSums(size_t(u2) + 1, 0.0);
  // The totals add the unrounded zones (in double precision); only the page rounds them, so a
  // shown total may differ from the sum of its shown zones by a rounding.
  for (int i = 1; i <= u1 - 1; ++i) {
    double rowSum = 0;
    for (int j = 1; j <= u2; ++j) {
      // With u2 = 4, j = 1, 2, 3 go to 3, 2, 1, so the highest zone comes first as on the page. j
      // = 4 goes to index 0, which the tables do not show, and index 4 stays free for the row's
      // total.
      const int c = u2 - j;
      LumenGrid(i, c) = zones(i, j);
      InsideFieldMarks(i, c) = marks(i, j) != 0 ? -1 : 0;
      rowSum += zones(i, j);
      columnSums[size_t(c)] += zones(i, j);
    }
    LumenGrid(i, u2) = float(rowSum);
  }
  double total = 0;
  for (int c = 1; c <= u2 - 1; ++c) {
    // The totals row has to wait until the loop above has finished, since each column's sum
    // collects one value from every horizontal zone.
    LumenGrid(u1, c) = float(columnSums[size_t(c)]);
    total += columnSums[size_t(c)];
  }
  // The corner holds the grand total, which gfnLumenLabels prints as the luminaire's lumens. The
  // test skips the write when an array has no elements at all.
  if (u1 >= 0 && u2 >= 0) LumenGrid(u1, u2) = float(total);
}

// Fills the variables above from the working record, which it also changes: the candela factor
// becomes 1, a converted web replaces the file's, and the maximum is set from the classification.
// The steps depend on each other: the classification and the lumens need the final web, and the
// isocandela lines need BeamAxisCandela.
void CalcFloodReport() {
  PhotometricRecord& r = gfnWorkingRecord();
  DescriptionLines = r.Keywords;

  // -1 asks the component to convert the web, 0 leaves it. Type C is tested first, so one run sets
  // at most one of the two flags, and the symmetry test applies to the other types only.
  int convert = 0;
  if (r.PhotometricType == Photometric::TypeC) {
    convert = -1;
    ConvertedFromTypeC = true;
  } else if (!gfnHorAnglesSymmetric()) {
    convert = -1;
    ConvertedToStandardArray = true;
  }

  photocalc::PhotometricCalculator calc;
  calc.SetUnits(0, 0, 0);
  r.CandelaFactor = 1.0f;
  calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r, 0, convert));
  // Read before ApplyTo puts the converted angles into the record: a first vertical angle of 90 is
  // meaningful only in the file's own list, where it says that nothing is listed below the
  // horizontal.
  TotallyIndirect = r.NumVertAngles >= 1 && r.VertAngles(1) == 90;
  if (convert != 0) {
    // Record and component must hold the same web from here on, because the tables index the
    // record with positions that the component returns.
    calc.GetPhotometricWeb().ApplyTo(r);
    // The component holds the converted web as the file's: the reload keeps the file's flux and
    // maximum.
    calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r, 0, 0));
  }

  HorAngleDecimals = VertAngleDecimals = CandelaDecimals = 0;
  for (int h = 1; h <= r.NumHorAngles; ++h) {
    // The decimals are the most that one angle's text needs, so a column prints alike: 0, 22.5 and
    // 67.25 give 2. The vertical angles are scanned within the horizontal loop, so without
    // horizontal angles both counts stay 0.
    HorAngleDecimals = std::max(HorAngleDecimals, ReportSupport::gfnDecimals(rt::CStr(r.HorAngles(h))));
    for (int v = 1; v <= r.NumVertAngles; ++v) {
      VertAngleDecimals = std::max(VertAngleDecimals, ReportSupport::gfnDecimals(rt::CStr(r.VertAngles(v))));
    }
  }
  // Angles with more than three decimals are shown with three, which keeps the columns narrow.
  HorAngleDecimals = std::min(HorAngleDecimals, 3);
  VertAngleDecimals = std::min(VertAngleDecimals, 3);
  CandelaDecimals = ReportSupport::gfnCandelaTableDecimals(r);

  const photocalc::FloodlightClassification nema = calc.ClassifyFloodlight();
  // The file's maximum, also where the web the report tabulates cannot hold it (above the
  // horizontal), named in that web's angles.
  if (nema.MaxCandela > 0) {
    // When the classification finds no maximum above 0, the record keeps the maximum it had.
    r.MaxCandela = nema.MaxCandela;
    r.MaxCandelaHorAngle = nema.MaxHorAngle;
    r.MaxCandelaVertAngle = nema.MaxVertAngle;
  }
  BeamAxisCandela = nema.AxisCandela;
  // A file maximum of 12000 against 10000 on the beam axis sets this, and the 50 % level is then
  // 5000, not 6000.
  MaximumAbove = nema.MaxCandela > nema.AxisCandela;
  NemaTypeH = nema.NemaTypeH;
  NemaTypeV = nema.NemaTypeV;
  HorBeamAngle = nema.HorBeamAngle;
  VertBeamAngle = nema.VertBeamAngle;
  HorFieldAngle = nema.HorFieldAngle;
  VertFieldAngle = nema.VertFieldAngle;

  const photocalc::LumenGridResult grid = calc.CalcLumenGrid();
  TotalLampLumens = float(r.NumLamps) * r.LumensPerLamp;
  // The whole luminaire's lumens, also the light outside the hemisphere that the arrays show.
  LuminaireLumens = grid.LuminaireLumens;
  OutsideLumens = grid.OutsideLumens;
  BeamLumens = grid.BeamLumens;
  FieldLumens = grid.FieldLumens;
  // Taken from the whole luminaire's lumens, so light above the horizontal counts as spill.
  SpillLumens = grid.LuminaireLumens - grid.FieldLumens;
  // Lamp lumens of 0 (no lamps, or none per lamp) have no efficiencies: the divisions are skipped
  // so that the lumen grid and the isocandela lines are still made.
  EfficienciesKnown = TotalLampLumens != 0;
  // In percent: 6000 beam lumens from 10000 lamp lumens give 60.
  BeamEfficiency = EfficienciesKnown ? BeamLumens / TotalLampLumens * 100 : 0;
  FieldEfficiency = EfficienciesKnown ? FieldLumens / TotalLampLumens * 100 : 0;
  TotalEfficiency = EfficienciesKnown ? LuminaireLumens / TotalLampLumens * 100 : 0;
  BeamAxisHorIndex = grid.BeamAxisHorIndex;
  BeamAxisVertIndex = grid.BeamAxisVertIndex;
  LumenGridHorIndex = grid.ZoneHorIndex;
  // Needs the zone arrays only; the index where the shown half begins, LumenGridHorIndex, is
  // applied later to the captions.
  gsbLayOutLumenGrid(grid.ZoneLumens, grid.InsideField);

  gsbCalcIsocandela();
}

// Decides whether tracing one side is enough. The angles must match exactly, as -45 and 45 do, and
// the candela values of each mirrored pair must match at each vertical angle.
bool gfnMirroredAboutH0(const photocalc::PhotometricWeb& web) {
  if (web.hor.empty() || web.hor.front() >= 0) return true;  // one side, the other its mirror
  const size_t n = web.hor.size();
  for (size_t i = 0; i < n; ++i) {
    if (web.hor[i] != -web.hor[n - 1 - i]) return false;
    for (size_t j = 0; j < web.vert.size(); ++j) {
      const double a = web.cd[i][j], b = web.cd[n - 1 - i][j];
      // The tolerance is relative: 10000 and 10000.005 pass, 10000 and 10000.02 do not. Two zeros
      // pass because the comparison is strict.
      if (std::fabs(a - b) > 1e-6 * std::max(std::fabs(a), std::fabs(b))) return false;
    }
  }
  return true;
}

// Traces the chosen candela levels over the web held by the calculator and stores the lines and
// labels for the chart. It needs BeamAxisCandela and a loaded web, so it comes last in
// CalcFloodReport.
void gsbCalcIsocandela() {
  const ReportFrame::ReportSettingsValues& s = FloodReportSettings;
  // Every level is a share of the beam axis's candela, the reference of the beam and field.
  const double maxCd = BeamAxisCandela;
  std::vector<float> values;
  std::vector<int> colors;
  // Without light below the horizontal every level would be 0, which no line marks.
  const auto add = [&](double share, long colour) {
    // Value and colour are added together, so that equal positions in the two lists belong to the
    // same line.
    if (maxCd > 0) values.push_back(float(share * maxCd)), colors.push_back(int(colour));
  };
  if (s.Bool("10PMaxCd")) add(0.1, s.Color("10PMaxCdColor"));
  if (s.Bool("50PMaxCd")) add(0.5, s.Color("50PMaxCdColor"));
  for (int n = 1; n <= 8; ++n) {
    const std::string k = std::to_string(n);
    // IsoVal is a share of the reference, not candela: 0.25 with a beam axis of 10000 traces 2500.
    // A level needs both a value above 0 and its switch on.
    if (s.Num("IsoVal" + k) > 0 && s.Bool("IsoOn" + k)) add(s.Num("IsoVal" + k), s.Color("IsoColor" + k));
  }

  // A web that differs either side of H 0 is traced over both sides, so that no line is cut at 0.
  IsoBothSides = !gfnMirroredAboutH0(photocalc::PhotometricCalculator::HeldWeb());
  // This object is given no photometry of its own; it works on the web held since the last load.
  photocalc::PhotometricCalculator calc;
  const photocalc::GridDefinition g =
      calc.DefineGrid(2.5f, 2.5f, 0, {IsoBothSides ? -90.0 : 0.0, -90, 0, 90, -90, 0, 90, 90, 0});
  const rt::Array2<double> cd = calc.GetCandelaGrid();

  // Emptied before the return below, so that a run without levels does not leave the previous
  // run's lines on the chart.
  IsoSegments.ReDim(0);
  IsoLabels.ReDim(0);
  if (values.empty()) return;

  rt::Array2<float> grid(g.NumX, g.NumY);
  for (int i = 1; i <= g.NumX; ++i)
    for (int j = 1; j <= g.NumY; ++j) grid(i, j) = float(cd(i, j));
  photocalc::TraceIsolinesArgs a = photocalc::GridTraceArgs(g, grid, 2.5f);
  a.IsoValues.ReDim(int(values.size()));
  a.Colors.ReDim(int(values.size()));
  // The vectors count from 0 and the tracer's arrays from 1, hence k - 1.
  for (int k = 1; k <= int(values.size()); ++k) a.IsoValues(k) = values[size_t(k - 1)], a.Colors(k) = colors[size_t(k - 1)];
  a.Labels = -1;
  a.LabelIncrement = 10000.0f;
  const photocalc::IsolineTrace t = photocalc::IsolineTracer().TraceIsolines(a);
  const int m = t.X1.Count();
  IsoSegments.ReDim(m);
  for (int i = 1; i <= m; ++i) IsoSegments(i) = {t.X1(i), t.Y1(i), t.Z1(i), t.X2(i), t.Y2(i), t.Z2(i), t.Color(i)};
  const int p = t.LabelX.Count();
  IsoLabels.ReDim(p);
  for (int i = 1; i <= p; ++i) IsoLabels(i) = {t.LabelX(i), t.LabelY(i), 0, t.LabelColor(i), t.LabelText(i)};
}

// ---- texts ------------------------------------------------------------------------------------

std::string gfnConversionNote() {
  // The type C note goes first, so a file gets one conversion note at most.
  if (ConvertedFromTypeC) return "Note: Candela values converted from Type-C to Type-B";
  if (ConvertedToStandardArray) return "Note: Candela values converted from original array to standard array";
  return "";
}

std::string gfnOutsideNote() {
  // A share that prints as 0.0 % is the rounding of a value at the horizontal, not light above it.
  const double share = LuminaireLumens > 0 ? double(OutsideLumens) / LuminaireLumens * 100 : 0;
  // A share of 0.04 gives no note. The negated test also turns away a share that is not a number.
  if (!(share >= 0.05)) return "";
  const std::string note = "Note: " + dec(share, 1) + " % of the luminaire lumens (" + dec(OutsideLumens, 0) +
                           " lm) lie above the horizontal." + kCrLf;
  if (!MaximumAbove) return note + "The arrays and charts show the front hemisphere only.";
  return note + "The maximum candela lies there too; the arrays and charts show the front hemisphere only." + kCrLf +
         "Their 50 % and 10 % levels are those of its own largest candela, " + trimmed(BeamAxisCandela) + " cd.";
}

double gfnAxialExtent() { return ReportSupport::gfnPolarExtent(FloodReportSettings, BeamAxisCandela); }

std::string gfnMaximumPlace() { return MaximumAbove ? " (above the horizontal)" : ""; }

// Joins the two notes, with a line break only when both exist; with one of them empty the plain
// concatenation is already the other.
std::string gfnNotes() {
  const std::string conversion = gfnConversionNote(), outside = gfnOutsideNote();
  if (conversion.empty() || outside.empty()) return conversion + outside;
  return conversion + kCrLf + outside;
}

std::vector<TextRow> gfnCharacteristicRows() {
  const PhotometricRecord& r = gfnWorkingRecord();
  const bool absolute = r.LumensPerLamp == -1;
  // An absolute file has -1 lumens per lamp, so its lamp total is not 0 and EfficienciesKnown is
  // true. The test for absolute is what keeps that meaningless ratio off the page.
  auto efficiency = [&](float v) { return absolute || !EfficienciesKnown ? std::string("N.A.") : dec(v, 0) + " %"; };
  std::string perLamp = "N.A. (absolute)";
  if (!absolute)
    perLamp = trimmed(r.LumensPerLamp) + (r.NumLamps < 2 ? std::string(" (1 lamp)") : " (" + rt::CStr(r.NumLamps) + " lamps)");
  return {{"NEMA Type", NemaTypeH + " H x " + NemaTypeV + " V"},
          {"Maximum Candela", trimmed(r.MaxCandela) + gfnMaximumPlace()},
          {"Maximum Candela Angle", trimmed(r.MaxCandelaHorAngle) + " H " + plain(r.MaxCandelaVertAngle) + " V"},
          {"Horizontal Beam Angle (50%)", dec(HorBeamAngle, 1)},
          {"Vertical Beam Angle (50%)", dec(VertBeamAngle, 1)},
          {"Horizontal Field Angle (10%)", dec(HorFieldAngle, 1)},
          {"Vertical Field Angle (10%)", dec(VertFieldAngle, 1)},
          {"Lumens Per Lamp", perLamp},
          {"Total Lamp Lumens", absolute ? "N.A. (absolute)" : trimmed(float(r.NumLamps) * r.LumensPerLamp)},
          {"Beam Lumens", dec(BeamLumens, 0)},
          {"Beam Efficiency", efficiency(BeamEfficiency)},
          {"Field Lumens", dec(FieldLumens, 0)},
          {"Field Efficiency", efficiency(FieldEfficiency)},
          {"Spill Lumens", dec(SpillLumens, 0)},
          {"Luminaire Lumens", dec(LuminaireLumens, 0)},
          {"Total Efficiency", efficiency(TotalEfficiency)},
          {"Total Luminaire Watts", ReportSupport::gfnRegionalNumberText(r.InputWatts, true)},
          {"Ballast Factor", dec(r.BallastFactor, 2)}};
}

// Two lists side by side, each from its last angle to its first: the horizontal run through the
// beam axis's vertical index, and the vertical run through its horizontal index.
std::vector<std::vector<std::string>> gfnAxialRows() {
  const PhotometricRecord& r = gfnWorkingRecord();
  std::vector<std::vector<std::string>> rows;
  const int count = std::max(r.NumVertAngles, r.NumHorAngles);
  for (int k = 1; k <= count; ++k) {
    const int h = r.NumHorAngles + 1 - k, v = r.NumVertAngles + 1 - k;
    std::vector<std::string> row(4, " ");
    // The shorter list runs out first and leaves blanks: with 3 horizontal and 5 vertical angles,
    // row 4 has h = 0 and v = 2, so only its right half is filled.
    if (h >= 1) row[0] = trimmed(r.HorAngles(h)), row[1] = trimmed(r.Candela(h, BeamAxisVertIndex));
    if (v >= 1) row[2] = trimmed(r.VertAngles(v)), row[3] = trimmed(r.Candela(BeamAxisHorIndex, v));
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> gfnLumenLabels() {
  const PhotometricRecord& r = gfnWorkingRecord();
  // A vertical list that starts at 0 covers only half of the beam's height, and with one
  // horizontal side shown that makes a quarter.
  const bool quarter = r.NumVertAngles >= 1 && r.VertAngles(1) == 0;
  // Light above the horizontal is in the luminaire's lumens but in no zone of the table.
  const std::string part = std::string(quarter ? "(one quarter of beam" : "(one side of beam") +
                           (gfnOutsideNote().empty() ? "" : ", front hemisphere") + " only) = ";
  // FieldLumens is for the whole beam and has to be cut down to the part shown: 8000 prints as
  // 2000 for a quarter and as 4000 for one side.
  const float divisor = quarter ? 4.0f : 2.0f;
  // The luminaire's line is the total the table shows.
  const int u1 = LumenGrid.UBound(1), u2 = LumenGrid.UBound(2);
  const float shown = u1 >= 0 && u2 >= 0 ? LumenGrid(u1, u2) : 0.0f;
  return {"Total Luminaire Lumens " + part + dec(shown, 2), "Total Field Lumens " + part + dec(FieldLumens / divisor, 2)};
}

// Builds the staggered lumen table: angles stand on the grid lines and lumens between them. Rows
// and columns therefore alternate, with vertical angles in even rows and zone values in odd rows,
// counted from 0.
LumenCells gfnLumenCells() {
  const PhotometricRecord& r = gfnWorkingRecord();
  LumenCells t;
  // Counts the horizontal angles from LumenGridHorIndex to the last: 7 angles from index 4 give n
  // = 4 and 9 columns. The lower limit of 0 leaves the column of vertical angles alone.
  const int n = std::max(0, r.NumHorAngles - LumenGridHorIndex + 1);
  t.Columns = 2 * n + 1;
  t.Rows = 2 * r.NumVertAngles;
  t.Cells.assign(size_t(t.Rows), std::vector<std::string>(size_t(t.Columns)));
  for (int j = 1; j <= r.NumVertAngles; ++j) t.Cells[size_t(2 * (j - 1))][0] = rt::CStr(r.VertAngles(r.NumVertAngles + 1 - j));
  // The last row is an odd one, so it overwrites no vertical angle, and it takes the values of the
  // last vertical index, the totals.
  if (t.Rows > 0) t.Cells[size_t(t.Rows - 1)][0] = "Totals";
  const int u1 = LumenGrid.UBound(1), u2 = LumenGrid.UBound(2);
  // The shown indexes are 1..U1-1 and then the totals U1, whatever the beam axis's index: so the
  // values stand under their angle captions, and a grid wider than the table writes no cell
  // outside it.
  for (int k = 1; k <= u1; ++k) {
    const int i = k;
    // Zone 1 goes to column 2, between the captions in columns 1 and 3; in the same way e = 1 goes
    // to row 1, between the angles in rows 0 and 2.
    const int column = 2 * k;
    if (column >= t.Columns) break;
    for (int e = 1; e <= u2; ++e) {
      const int row = 2 * e - 1;
      if (row >= t.Rows) break;
      t.Cells[size_t(row)][size_t(column)] = (InsideFieldMarks(i, e) ? "* " : "") + dec(LumenGrid(i, e), 2);
    }
  }
  t.Captions.assign(size_t(t.Columns), "");
  // Captions fill the odd columns, n of them, so h ends at the last horizontal angle. The final
  // column is even and is left for the totals caption.
  for (int c = 1, h = LumenGridHorIndex; c < t.Columns; c += 2, ++h) t.Captions[size_t(c)] = rt::CStr(r.HorAngles(h));
  if (t.Columns > 1) t.Captions[size_t(t.Columns - 1)] = "Totals";
  return t;
}

std::vector<std::vector<std::string>> gfnCandelaGridCells() {
  const PhotometricRecord& r = gfnWorkingRecord();
  // The rows run down from the last vertical angle.
  std::vector<std::vector<std::string>> cells = ReportSupport::gfnCandelaCells(r, VertAngleDecimals, CandelaDecimals);
  // Each row keeps its own angle in column 0 when the order is turned, so only the way back to the
  // record's index changes: row 0 is v = NumVertAngles.
  std::reverse(cells.begin(), cells.end());
  for (int row = 0; row < int(cells.size()); ++row) {
    const int v = r.NumVertAngles - row;
    // Starts at 1 because column 0 holds the vertical angle, which is never marked. The second
    // limit keeps h within the row.
    for (int h = 1; h <= r.NumHorAngles && h < int(cells[size_t(row)].size()); ++h)
      if (gfnInsideFieldEdge(r.Candela(h, v))) cells[size_t(row)][size_t(h)] = "* " + cells[size_t(row)][size_t(h)];
  }
  return cells;
}

// Strictly above 10 % of the beam axis: with 10000 on the axis, 1001 is marked and 1000 is not.
// The table and the copied text share this test, so their marks agree.
bool gfnInsideFieldEdge(double candela) { return candela > BeamAxisCandela * 0.1; }

std::string gfnReferenceLine() {
  // A maximum above the horizontal is not the reference: the line names the one the levels take.
  if (MaximumAbove) return "Front Hemisphere Maximum =" + plain(BeamAxisCandela);
  return "Maximum Candela =" + plain(gfnWorkingRecord().MaxCandela);
}

std::vector<std::string> gfnCandelaEdgeLines() {
  const double m = BeamAxisCandela;
  return {gfnReferenceLine(), "Beam Edge =" + plain(m * 0.5) + " Cd (50% of Max.)",
          "Field Edge =" + plain(m * 0.1) + " Cd (10% of Max.)"};
}

std::vector<std::string> gfnIsoLevelLines() {
  // These captions must use the same reference and shares as the levels in gsbCalcIsocandela, or
  // the chart's lines would be named with other values.
  const double m = BeamAxisCandela;
  const std::string of = MaximumAbove ? " Front Hemisphere Maximum =" : " Maximum Candela =";
  return {"50%" + of + plain(m * 0.5), "10%" + of + plain(m * 0.1)};
}

// Builds the candela table for the clipboard, with tabs between cells and the vertical angles from
// the last to the first. Here the mark follows the value, while the grid on the page puts it in
// front.
std::string gfnCandelaCopyText() {
  const PhotometricRecord& r = gfnWorkingRecord();
  std::string t = std::string("Candela Tabulation") + kCrLf;
  if (r.Multiplier != 1) t += ReportSupport::gfnMultiplierNote(r.Multiplier) + kCrLf;
  for (const std::string& line : gfnCandelaEdgeLines()) t += line + kCrLf;
  t += std::string("* Indicates Values Inside Field Edge") + kCrLf;
  t += " \t";
  for (int h = 1; h <= r.NumHorAngles; ++h) t += plain(r.HorAngles(h)) + "\t";
  t += kCrLf;
  for (int v = r.NumVertAngles; v >= 1; --v) {
    t += plain(r.VertAngles(v)) + "\t";
    for (int h = 1; h <= r.NumHorAngles; ++h) t += plain(r.Candela(h, v)) + (gfnInsideFieldEdge(r.Candela(h, v)) ? " *" : "") + "\t";
    t += kCrLf;
  }
  return t;
}

// Builds the lumen table for the clipboard in the staggered form of gfnLumenCells: each vertical
// angle has a line of its own and the zone values follow on the next.
std::string gfnLumenCopyText() {
  const PhotometricRecord& r = gfnWorkingRecord();
  std::string t = std::string("Lumen Tabulation") + kCrLf + "Average Of Right And Left Sides" + kCrLf;
  for (const std::string& line : gfnLumenLabels()) t += line + kCrLf;
  t += std::string("* Indicates Values Inside Field Edge") + kCrLf;
  // The blank first cell stands above the column of vertical angles, so that the horizontal angles
  // line up with their values.
  t += " \t";
  // Two tabs leave an empty cell after each angle, for the values that stand between two angles;
  // after the last angle one tab leads to the totals column.
  for (int h = LumenGridHorIndex; h <= r.NumHorAngles; ++h) t += plain(r.HorAngles(h)) + (h < r.NumHorAngles ? "\t\t" : "\tTotal");
  t += kCrLf;
  const int u1 = LumenGrid.UBound(1), u2 = LumenGrid.UBound(2);
  for (int j = 1; j <= u2; ++j) {
    // Walks the angles from the last down. When the grid has more vertical entries than the record
    // has angles, o reaches 0 and the line stays empty.
    const int o = r.NumVertAngles - j + 1;
    t += (o >= 1 ? plain(r.VertAngles(o)) : std::string()) + kCrLf;
    t += std::string(j == u2 ? "Total" : "") + "\t\t";
    // The line opens with two tabs, so the first value falls one cell to the right of the first
    // angle, and the last k is the row's total.
    for (int k = 1; k <= u1; ++k) t += dec(LumenGrid(k, j), 2) + (InsideFieldMarks(k, j) ? " *" : "") + "\t\t";
    t += kCrLf;
  }
  return t;
}

}  // namespace FloodReportMod
