// The comparison's interior values of one compared file.
#include "exchange/ToolFrame.h"
#include "photocalc/PhotometricCalculator.h"
#include "tools/compare/Compare.h"
#include "tools/compare/CompareReportMods.h"

namespace Compare::IndoorReportMod {

bool IndoorConvertFlag = false;

namespace {

// The vertical ranges of ZoneLumens, in its order.
constexpr float ZoneRanges[11][2] = {{90, 110}, {0, 20},  {0, 80},  {10, 90}, {20, 40},  {20, 50},
                                     {40, 70},  {60, 80}, {70, 80}, {80, 90}, {110, 180}};

}  // namespace

void gsbFindMaxCandela() { Compare::gsbFindMaxCandela(CurrentFileIndex); }

void CalcIndoorReport() {
  PhotometricRecord& r = CompareRecords(CurrentFileIndex);
  IndoorValue& v = IndoorValues(CurrentFileIndex);
  IndoorConvertFlag = r.PhotometricType == Photometric::TypeB;

  photocalc::PhotometricCalculator calc;
  calc.SetUnits(0, 0, 0);
  r.CandelaFactor = 1.0f;
  calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r, IndoorConvertFlag ? -1 : 0));
  if (IndoorConvertFlag) calc.GetPhotometricWeb().ApplyTo(r);
  gsbFindMaxCandela();

  const photocalc::ZonalLumensResult zonal = calc.CalcZonalLumens(10);
  v.CieType = zonal.CIEType;
  v.TotalEfficiency = zonal.DownwardEfficiency + zonal.UpwardEfficiency;
  v.TotalLampLumens = double(float(r.NumLamps) * r.LumensPerLamp);
  v.UnitsType = r.UnitsType;
  const photocalc::LuminousOpening opening = photocalc::OpeningOf(r.Width, r.Length, r.Height);
  v.Width = opening.Width;
  v.Length = opening.Length;
  v.Height = opening.Height;

  v.LuminaireLumens = zonal.LuminaireLumens;  // the file's one lumen figure
  // The sums start from nothing at every run: a recalculation after a normalisation gives the
  // new lumens, not the old ones added to them.
  v.ZoneSums = {};
  v.ZoneLumens = {};
  for (int z = 1; z <= 18; ++z) {
    const float lumens = zonal.ZonalLumens(z);
    v.TenDegreeZones[size_t(z)] = lumens;
    for (size_t s = 0; s < ZoneSumRanges.size(); ++s)
      if (z >= ZoneSumRanges[s][0] && z <= ZoneSumRanges[s][1]) v.ZoneSums[s] += lumens;
  }
  for (int k = 0; k < 11; ++k) v.ZoneLumens[size_t(k)] = calc.CalcZoneLumens(ZoneRanges[k][0], ZoneRanges[k][1]);

  const photocalc::SpacingCriteria sc = calc.CalcSpacingCriteria(zonal.Spacing);
  v.SpacingCriteria = {float(ToolFrame::gfnRound(sc.Along0_180, 2)), float(ToolFrame::gfnRound(sc.Along90_270, 2)),
                       float(ToolFrame::gfnRound(sc.Diagonal, 2))};

  const photocalc::LuminanceTableResult lum = calc.CalcLuminanceTable(r.UnitsType, r.Width, r.Length, r.Height);
  v.LuminousShape = lum.LuminousShape;
  for (int plane = 1; plane <= 3; ++plane)
    for (int angle = 1; angle <= 5; ++angle) v.LuminanceTable[size_t(plane)][size_t(angle)] = lum.Luminance(plane, angle);

  if (r.InputWatts > 0) v.Ler = v.TotalEfficiency * r.TotalLumens * r.BallastFactor / r.InputWatts;
}

}  // namespace Compare::IndoorReportMod
