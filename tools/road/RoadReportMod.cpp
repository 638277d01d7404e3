/*
 * Computes what the roadway report shows and keeps it in module globals that the pages, tabs and
 * graph read. CalcRoadReport takes the working record, fills gFigures, works out the decimals for
 * the tables and ends with gsbCalcIsolines, which lights a grid on the road and traces lines over
 * it. The isolines can be run again alone after a settings change, but they read the below-90
 * maximum from the record, so the figures must have been calculated first for that record.
 */
#include "tools/road/RoadReportMod.h"

#include <cmath>
#include <optional>

#include "photocalc/IsolineTracer.h"
#include "photocalc/PhotometricCalculator.h"
#include "reportkit/CandelaTables.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "tools/road/RoadReportSettings.h"

namespace RoadReportMod {

rt::Array1<std::string> gKeywordLines;
int gConvertTypeB = 0;
int gConvertedFromTypeB = 0;
int gHorAngleDecimals = 0, gVertAngleDecimals = 0, gCandelaDecimals = 0;
Roadway::Figures gFigures;
// These names are references bound once to fields of gFigures, so gFigures has to be defined above
// them. Assigning a whole new value to gFigures changes what they read without rebinding them.
std::string &gLateralClass = gFigures.LateralClass, &gLongitudinalClass = gFigures.LongitudinalClass,
            &gCutoffClass = gFigures.CutoffClass;
double &gMaxCd80To90 = gFigures.MaxCd80To90, &gMaxCdAt90 = gFigures.MaxCdAt90;
double& gLampLumens = gFigures.LampLumens;
float &gMaxCd80To90Pct = gFigures.MaxCd80To90Pct, &gMaxCdAt90Pct = gFigures.MaxCdAt90Pct;
bool& gLampPctAvailable = gFigures.LampPctAvailable;
rt::Array1<float> &gWidthRatios = gFigures.WidthRatios, &gCUHouseSide = gFigures.CUHouseSide,
                  &gCUStreetSide = gFigures.CUStreetSide;
float &gDownStreetLumens = gFigures.StreetDownLumens, &gUpStreetLumens = gFigures.StreetUpLumens,
      &gDownHouseLumens = gFigures.HouseDownLumens, &gUpHouseLumens = gFigures.HouseUpLumens;
float& gLuminaireLumens = gFigures.LuminaireLumens;
float &gDownwardEfficiency = gFigures.DownwardEfficiency, &gLuminaireEfficiency = gFigures.LuminaireEfficiency;
float& gUpwardWasteRatio = gFigures.UpwardWasteRatio;
// A second name for the flag behind gLampPctAvailable; a write through either shows in both.
bool& gEfficiencyAvailable = gFigures.LampPctAvailable;
bool& gULRAvailable = gFigures.ULRAvailable;
int gLCSAvailable = 0;
LCSRating::ZoneLumens& gLCSZoneLumens = gFigures.ZoneLumens;
float& gLCSZoneTotal = gFigures.ZoneTotal;
LCSRating::ZoneLumens &gLCSPctLamp = gFigures.PctLamp, &gLCSPctLuminaire = gFigures.PctLuminaire;
bool& gLCSPctLampAvailable = gFigures.PctLampAvailable;
std::string &gLCSRatingTitle = gFigures.RatingTitle, &gLCSRating = gFigures.Rating;
float& gLER = gFigures.LER;
bool& gLERAvailable = gFigures.LERAvailable;
LCSRating::LCSRatingTable gLCSTable;

rt::Array1<IsolineSegment> gIsoSegments(0);
rt::Array1<IsolineLabel> gIsoLabels(0);
rt::Array1<IsolineSegment> gHalfMaxSegments(0);
MaxCdPoint gMaxCdPoint;

namespace {

int cap3(int decimals) { return decimals > 3 ? 3 : decimals; }

void loadRecord(photocalc::PhotometricCalculator& calc, const PhotometricRecord& r, int convert) {
  calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r, convert));
}

// Turns the tracer's parallel 1-based arrays into one array of segments. More than 32767 segments
// raise the overflow error before out is resized.
void copySegments(const photocalc::IsolineTrace& t, rt::Array1<IsolineSegment>& out) {
  const int n = t.X1.Count();
  if (n > 32767) rt::raise(rt::errOverflow);
  out.ReDim(n);
  for (int i = 1; i <= n; ++i)
    out(i) = IsolineSegment{t.X1(i), t.Y1(i), t.Z1(i), t.X2(i), t.Y2(i), t.Z2(i), t.Color(i)};
}

}  // namespace

PhotometricRecord& gfnWorkingRecord() { return ReportSupport::WorkingRecords(1); }

float gfnLuminaireLumens(int recordIndex) {
  return photocalc::LuminaireLumens(ReportSupport::WorkingRecords(recordIndex).PhotometricType);
}

void CalcRoadReport() {
  PhotometricRecord& r = gfnWorkingRecord();
  gKeywordLines = r.Keywords;
  gConvertTypeB = r.PhotometricType == Photometric::TypeB ? -1 : 0;
  if (gConvertTypeB == -1) gConvertedFromTypeB = -1;

  // Every figure comes anew from the run, so that none of the last file's stays on show; the
  // roadway tool keeps the last of equal maxima.
  gFigures = Roadway::gfnCalcRoadwayFigures(r, gsbFindRoadMaxCandela, gLCSTable);
  gLCSAvailable = gFigures.LcsAvailable ? -1 : 0;

  // The decimals start again from 0 so that a finer file shown earlier does not widen this one's
  // tables. Each angle table then takes the most decimals that one of its angles needs: 0, 22.5
  // and 67.25 give 2.
  gHorAngleDecimals = gVertAngleDecimals = gCandelaDecimals = 0;
  for (int i = 1; i <= r.NumHorAngles; ++i)
    gHorAngleDecimals = std::max(gHorAngleDecimals, ReportSupport::gfnDecimals(rt::CStr(r.HorAngles(i))));
  for (int j = 1; j <= r.NumVertAngles; ++j)
    gVertAngleDecimals = std::max(gVertAngleDecimals, ReportSupport::gfnDecimals(rt::CStr(r.VertAngles(j))));
  gCandelaDecimals = ReportSupport::gfnCandelaTableDecimals(r);
  gHorAngleDecimals = cap3(gHorAngleDecimals);
  gVertAngleDecimals = cap3(gVertAngleDecimals);

  // Comes last because the half-maximum trace and the marked point use the record's maximum below
  // 90 degrees.
  gsbCalcIsolines();
}

void gsbCalcIsolines() {
  const RoadReportSettingsValues& s = RoadReportSettings;
  rt::Array1<float> values(0);
  rt::Array1<int> colors(0);
  // Values and colours grow together, so index k means the same line in both. With only IsoOn1 and
  // IsoOn3 set, the arrays hold two entries, from IsoVal1 and IsoVal3.
  for (int n = 1; n <= 9; ++n) {
    if (!s.Bool("IsoOn" + std::to_string(n))) continue;
    values.ReDimPreserve(values.Count() + 1);
    colors.ReDimPreserve(colors.Count() + 1);
    values(values.Count()) = float(s.Num("IsoVal" + std::to_string(n)));
    colors(colors.Count()) = int(s.Color("IsoColor" + std::to_string(n)));
  }
  // A basis of 0 or less would give a grid without extent: it is computed as 10, as Replot does.
  double mh = s.Num("MHBasis");
  // Written as a negated test so that a value that is not a number also becomes 10.
  if (!(mh > 0)) mh = 10;
  const float step = float(mh / 6);

  const PhotometricRecord& r = gfnWorkingRecord();
  photocalc::PhotometricCalculator calc;
  calc.SetUnits(int(s.Num("MHBasisUnits")), int(s.Num("IsoValueUnits")), 0);
  // Three corners span the grid, from 0 to 7 mounting heights in x and from -5 to 3 in y. At a
  // height of 10 that is 70 by 80 in steps of 1.667, or 42 by 48 steps.
  const photocalc::GridDefinition g =
      calc.DefineGrid(step, step, 0, {0, -5 * mh, 0, 7 * mh, -5 * mh, 0, 7 * mh, 3 * mh, 0});
  loadRecord(calc, r, 0);
  calc.SetLuminaireLocation(0, 0, mh, 270, 0, 0, 0, 1);

  rt::Array2<float> lux(g.NumX, g.NumY), candela(g.NumX, g.NumY);
  for (int i = 1; i <= g.NumX; ++i)
    for (int j = 1; j <= g.NumY; ++j) {
      const photocalc::PointIlluminance p =
          calc.CalcPointIlluminance(g.X(i, j), g.Y(i, j), g.Z(i, j), g.NormalTilt(i, j), g.NormalAzimuth(i, j));
      lux(i, j) += p.Illuminance;
      candela(i, j) = float(p.Candela);
    }

  photocalc::IsolineTracer tracer;
  photocalc::TraceIsolinesArgs a = photocalc::GridTraceArgs(g, lux, step);

  // Emptied before the test, so that switching off every isoline also removes the lines and labels
  // of the run before.
  gIsoSegments.ReDim(0);
  gIsoLabels.ReDim(0);
  if (values.Count() > 0) {
    a.IsoValues = values;
    a.Colors = colors;
    a.Labels = -1;
    a.LabelIncrement = 10000.0f;
    const photocalc::IsolineTrace t = tracer.TraceIsolines(a);
    copySegments(t, gIsoSegments);
    const int n = t.LabelX.Count();
    if (n > 32767) rt::raise(rt::errOverflow);
    gIsoLabels.ReDim(n);
    for (int i = 1; i <= n; ++i) gIsoLabels(i) = IsolineLabel{t.LabelX(i), t.LabelY(i), t.LabelColor(i), t.LabelText(i)};
  }

  gHalfMaxSegments.ReDim(0);
  // The argument set is used again for the candela grid, so the values, colours and label switches
  // of the first trace must all be replaced. A maximum of 5000 traces the line where the candela
  // is 2500.
  a.Grid = &candela;
  a.IsoValues = rt::Array1<float>(1);
  a.IsoValues(1) = float(r.MaxCandelaBelow90 / 2);
  a.Colors = rt::Array1<int>(1);
  a.Colors(1) = int(s.Color("HalfMaxCDColor"));
  a.Labels = 0;
  a.LabelIncrement = 0;
  copySegments(tracer.TraceIsolines(a), gHalfMaxSegments);

  // The plot shows the road on one side of the luminaire (the half of H 0 to 180): a maximum on the
  // other side (315H) is marked where it strikes at its distance along the road on the side shown,
  // as the longitudinal class reads it, rather than off the plot where no cross is drawn.
  const double v = r.MaxCandelaBelow90VertAngle * 0.01745329, h = r.MaxCandelaBelow90HorAngle * 0.01745329;
  // The tangent of the vertical angle times the height is the distance from the luminaire. At
  // height 10, 45V on 90H falls at (10, 0), on 0H at (0, -10), and on 315H at about (7.07, -7.07),
  // where the absolute sine keeps x on the side shown.
  gMaxCdPoint = MaxCdPoint{std::fabs(std::sin(h)) * std::tan(v) * mh, -std::cos(h) * std::tan(v) * mh,
                           s.Color("MaxCdPtColor")};
}

}  // namespace RoadReportMod
