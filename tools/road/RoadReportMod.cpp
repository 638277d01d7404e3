#include "tools/road/RoadReportMod.h"

#include <cmath>
#include <optional>

#include "photocalc/IsolineTracer.h"
#include "photocalc/LcsZoneInput.h"
#include "photocalc/PhotometricCalculator.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "tools/road/RoadReportSettings.h"

namespace RoadReportMod {

rt::Array1<std::string> gKeywordLines;
int gConvertTypeB = 0;
int gConvertedFromTypeB = 0;
int gHorAngleDecimals = 0, gVertAngleDecimals = 0, gCandelaDecimals = 0;
std::string gLateralClass, gLongitudinalClass, gCutoffClass;
double gMaxCd80To90 = 0, gMaxCdAt90 = 0;
double gLampLumens = 0;
float gMaxCd80To90Pct = 0, gMaxCdAt90Pct = 0;
bool gLampPctAvailable = false;
rt::Array1<float> gWidthRatios, gCUHouseSide, gCUStreetSide;
float gDownStreetLumens = 0, gUpStreetLumens = 0, gDownHouseLumens = 0, gUpHouseLumens = 0;
float gLuminaireLumens = 0;
float gDownwardEfficiency = 0, gLuminaireEfficiency = 0;
float gUpwardWasteRatio = 0;
bool gEfficiencyAvailable = false;
bool gULRAvailable = false;
int gLCSAvailable = 0;
LCSRating::ZoneLumens gLCSZoneLumens{};
float gLCSZoneTotal = 0;
LCSRating::ZoneLumens gLCSPctLamp{}, gLCSPctLuminaire{};
bool gLCSPctLampAvailable = false;
std::string gLCSRatingTitle, gLCSRating;
float gLER = 0;
bool gLERAvailable = false;
LCSRating::LCSRatingTable gLCSTable;

rt::Array1<IsolineSegment> gIsoSegments(0);
rt::Array1<IsolineLabel> gIsoLabels(0);
rt::Array1<IsolineSegment> gHalfMaxSegments(0);
MaxCdPoint gMaxCdPoint;

namespace {

// Int(x * 10 + 0.5) / 10; 0 stays 0.
double round1(double x) { return x == 0 ? 0 : std::floor(x * 10 + 0.5) / 10; }

int cap3(int decimals) { return decimals > 3 ? 3 : decimals; }

void loadRecord(photocalc::PhotometricCalculator& calc, const PhotometricRecord& r, int convert) {
  calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r, convert));
}

void copySegments(const photocalc::IsolineTrace& t, rt::Array1<IsolineSegment>& out) {
  const int n = t.X1.Count();
  if (n > 32767) rt::raise(rt::errOverflow);
  out.ReDim(n);
  for (int i = 1; i <= n; ++i)
    out(i) = IsolineSegment{t.X1(i), t.Y1(i), t.Z1(i), t.X2(i), t.Y2(i), t.Z2(i), t.Color(i)};
}

}  // namespace

PhotometricRecord& gfnWorkingRecord() { return ReportSupport::WorkingRecords(1); }

void gsbFindRoadMaxCandela(PhotometricRecord& r) {
  ReportSupport::gsbFindMaxCandela(r, ReportSupport::MaxTie::Last);
  r.MaxCandelaBelow90 = 0;
  for (int i = 1; i <= r.NumHorAngles; ++i)
    for (int j = 1; j <= r.NumVertAngles; ++j) {
      const double c = r.Candela(i, j);
      if (r.VertAngles(j) < 90 && c >= r.MaxCandelaBelow90) {
        r.MaxCandelaBelow90 = c;
        r.MaxCandelaBelow90VertAngle = r.VertAngles(j);
        r.MaxCandelaBelow90HorAngle = r.HorAngles(i);
      }
    }
}

float gfnLuminaireLumens(int recordIndex) {
  return photocalc::LuminaireLumens(ReportSupport::WorkingRecords(recordIndex).PhotometricType);
}

void CalcRoadReport() {
  PhotometricRecord& r = gfnWorkingRecord();
  // Values a run may skip start from nothing, so that none of the last file's stays on show.
  gLCSAvailable = 0;
  gLCSZoneLumens = {};
  gLCSPctLamp = {};
  gLCSPctLuminaire = {};
  gLCSZoneTotal = 0;
  gLCSPctLampAvailable = false;
  gLCSRatingTitle.clear();
  gLCSRating.clear();
  gLER = 0;
  gLERAvailable = false;

  gKeywordLines = r.Keywords;
  gConvertTypeB = r.PhotometricType == 2 ? -1 : 0;
  if (gConvertTypeB == -1) gConvertedFromTypeB = -1;

  photocalc::PhotometricCalculator calc;
  calc.SetUnits(0, 0, 0);
  r.CandelaFactor = 1.0f;
  loadRecord(calc, r, gConvertTypeB);
  if (gConvertTypeB == -1) {
    calc.GetPhotometricWeb().ApplyTo(r);
    gsbFindRoadMaxCandela(r);
    loadRecord(calc, r, 0);
  }

  gHorAngleDecimals = gVertAngleDecimals = gCandelaDecimals = 0;
  for (int i = 1; i <= r.NumHorAngles; ++i)
    gHorAngleDecimals = std::max(gHorAngleDecimals, ReportSupport::gfnDecimals(rt::CStr(r.HorAngles(i))));
  for (int j = 1; j <= r.NumVertAngles; ++j)
    gVertAngleDecimals = std::max(gVertAngleDecimals, ReportSupport::gfnDecimals(rt::CStr(r.VertAngles(j))));
  for (int i = 1; i <= r.NumHorAngles; ++i)
    for (int j = 1; j <= r.NumVertAngles; ++j)
      gCandelaDecimals = std::max(gCandelaDecimals, ReportSupport::gfnDecimals(r.Candela(i, j)));
  gHorAngleDecimals = cap3(gHorAngleDecimals);
  gVertAngleDecimals = cap3(gVertAngleDecimals);
  gCandelaDecimals = cap3(gCandelaDecimals);

  const photocalc::RoadwayClassification cls = calc.ClassifyRoadway();
  gLateralClass = cls.LateralClass;
  gLongitudinalClass = cls.LongitudinalClass;
  gCutoffClass = cls.CutoffClass;
  gMaxCd80To90 = cls.MaxCd80To90;
  gMaxCdAt90 = cls.MaxCdAt90;

  gLampLumens = r.LumensPerLamp != -1 ? double(r.NumLamps) * r.LumensPerLamp : r.TotalLumens;
  // No lamp lumens gives no percentages (shown "N.A.") rather than ending the run by a division.
  gLampPctAvailable = gLampLumens > 0;
  gMaxCd80To90Pct = gLampPctAvailable ? float(gMaxCd80To90 / gLampLumens * 100) : 0;
  gMaxCdAt90Pct = gLampPctAvailable ? float(gMaxCdAt90 / gLampLumens * 100) : 0;

  rt::Array1<float> ratios(RatioCount);
  float ratio = 0;
  for (int k = 1; k <= RatioCount; ++k) {
    ratio += 0.25f;
    ratios(k) = ratio;
  }
  const photocalc::RoadwayUtilization cu = calc.CalcRoadwayUtilization(ratios);
  gDownStreetLumens = cu.StreetDownLumens;
  gUpStreetLumens = cu.StreetUpLumens;
  gDownHouseLumens = cu.HouseDownLumens;
  gUpHouseLumens = cu.HouseUpLumens;
  gLuminaireLumens = gDownStreetLumens + gUpStreetLumens + gDownHouseLumens + gUpHouseLumens;
  gEfficiencyAvailable = gLampLumens > 0;
  gDownwardEfficiency = gEfficiencyAvailable ? float((gDownStreetLumens + gDownHouseLumens) / gLampLumens * 100) : 0;
  gLuminaireEfficiency = gEfficiencyAvailable ? float(gLuminaireLumens / gLampLumens * 100) : 0;
  gULRAvailable = gLuminaireLumens > 0;
  gUpwardWasteRatio = gULRAvailable ? (gUpStreetLumens + gUpHouseLumens) / gLuminaireLumens : 0;
  gWidthRatios = ratios;
  gCUHouseSide = cu.HouseSideCU;
  gCUStreetSide = cu.StreetSideCU;

  const std::optional<photocalc::LcsZones> lcs = photocalc::HeldLcsZones(calc, r);
  gLCSAvailable = lcs ? -1 : 0;
  if (lcs) {
    const photocalc::LcsZones& z = *lcs;
    gLCSZoneLumens = {z.FL, z.FM, z.FH, z.FVH, z.BL, z.BM, z.BH, z.BVH, z.UL, z.UH};
    double total = 0;
    for (float v : gLCSZoneLumens) total += round1(v);
    gLCSZoneTotal = float(total);
    const double lamps = double(r.NumLamps) * r.LumensPerLamp;
    gLCSPctLampAvailable = lamps > 0;
    for (size_t k = 0; k < gLCSZoneLumens.size(); ++k) {
      if (gLCSPctLampAvailable) gLCSPctLamp[k] = float(gLCSZoneLumens[k] / lamps * 100);
      if (gLCSZoneTotal > 0) gLCSPctLuminaire[k] = gLCSZoneLumens[k] / gLCSZoneTotal * 100;
    }
    gsbCalcLCSRating();
    gLCSRatingTitle = gLCSTable.Title;
    gLCSRating = gLCSTable.RatingText;
  }

  gLERAvailable = r.InputWatts > 0 && r.BallastFactor > 0 && r.TotalLumens > 0;
  if (gLERAvailable) gLER = gLuminaireEfficiency / 100 * r.TotalLumens * r.BallastFactor / r.InputWatts;

  gsbCalcIsolines();
}

void gsbCalcLCSRating() {
  if (gLCSTable.Title.empty()) LCSRating::gsbReadLCSRating(gLCSTable, LCSRating::gfnLCSRatingPath());
  LCSRating::gsbCalcLCSRating(gLCSTable, gLCSZoneLumens, LCSRating::gfnUsesTypeVTable(gLateralClass));
}

void gsbCalcIsolines() {
  const RoadReportSettingsValues& s = RoadReportSettings;
  rt::Array1<float> values(0);
  rt::Array1<int> colors(0);
  for (int n = 1; n <= 9; ++n) {
    if (!s.Bool("IsoOn" + std::to_string(n))) continue;
    values.ReDimPreserve(values.Count() + 1);
    colors.ReDimPreserve(colors.Count() + 1);
    values(values.Count()) = float(s.Num("IsoVal" + std::to_string(n)));
    colors(colors.Count()) = int(s.Color("IsoColor" + std::to_string(n)));
  }
  // A basis of 0 or less would give a grid without extent: it is computed as 10, as Replot does.
  double mh = s.Num("MHBasis");
  if (!(mh > 0)) mh = 10;
  const float step = float(mh / 6);

  const PhotometricRecord& r = gfnWorkingRecord();
  photocalc::PhotometricCalculator calc;
  calc.SetUnits(int(s.Num("MHBasisUnits")), int(s.Num("IsoValueUnits")), 0);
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
  a.Grid = &candela;
  a.IsoValues = rt::Array1<float>(1);
  a.IsoValues(1) = float(r.MaxCandelaBelow90 / 2);
  a.Colors = rt::Array1<int>(1);
  a.Colors(1) = int(s.Color("HalfMaxCDColor"));
  a.Labels = 0;
  a.LabelIncrement = 0;
  copySegments(tracer.TraceIsolines(a), gHalfMaxSegments);

  const double v = r.MaxCandelaBelow90VertAngle * 0.01745329, h = r.MaxCandelaBelow90HorAngle * 0.01745329;
  gMaxCdPoint = MaxCdPoint{std::sin(h) * std::tan(v) * mh, -std::cos(h) * std::tan(v) * mh, s.Color("MaxCdPtColor")};
}

}  // namespace RoadReportMod
