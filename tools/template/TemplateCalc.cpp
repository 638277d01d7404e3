#include "tools/template/TemplateCalc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "photocalc/IsolineTracer.h"
#include "photocalc/PhotometricCalculator.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/template/TemplateArrangements.h"
#include "tools/template/TemplateSettings.h"

namespace TemplateMod {

rt::Array1<IsolineSegment> IsolineSegments(0);
rt::Array1<IsolineLabel> IsolineLabels(0);
float MaxCalculatedValue = 0;
bool TemplateCalculated = false;
float CurrentLumensPerLamp = 0;
std::string TemplateDescText;

double gfnLowestMH() {
  double lowest = 9999999;
  for (int i = 1; i <= LuminaireList.Count(); ++i)
    if (LuminaireList(i).Z < lowest) lowest = LuminaireList(i).Z;
  return lowest;
}

TemplateGrid gfnTemplateGrid(int inputUnits, float scale, int plotSize, int gridRes, double lowestMH) {
  const bool metres = inputUnits != 0;
  const double u = metres ? scale / 100.0 : scale;
  const double halfPaper[2][3] = {{3.5, 4.5, 7.5}, {9, 11.5, 19}};
  const double paper = plotSize >= 0 && plotSize <= 2 ? halfPaper[metres][plotSize] : 0;
  double h = lowestMH;
  if (!(h > 0)) h = metres ? 3 : 10;
  const double high = metres ? 3 : 10, middle = metres ? 1.5 : 5;
  double s = h > high ? h / 5 : h > middle ? h / 3 : h / 2;
  if (gridRes != 0) s /= 2;
  TemplateGrid g;
  g.HalfExtent = paper * u;
  const double n = rt::Int(g.HalfExtent / s);
  if (n >= 1 && n <= 1e6) {
    g.Steps = int(n);
    g.Step = g.HalfExtent / n;
  }
  return g;
}

float gfnCalcFactor(float currentLumensPerLamp, float fileLumensPerLamp, float llf) {
  const float factor = llf > 0 ? llf : 1;
  // A file without lamp lumens (0, or absolute photometry) scales to nothing: the ratio is 1.
  const float ratio = currentLumensPerLamp > 0 && fileLumensPerLamp > 0 ? currentLumensPerLamp / fileLumensPerLamp : 1;
  return ratio * factor;
}

void gsbCompleteTotalLumens(PhotometricRecord& r) {
  if (r.LumensPerLamp > 0 && r.TotalLumens == 0) {
    r.TotalLumens = float(r.NumLamps) * r.LumensPerLamp;
  } else if (r.LumensPerLamp == -1 && r.TotalLumens == 0) {
    r.TotalLumens = -1;
    photocalc::PhotometricCalculator calc;
    calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r, 0, 0));
    r.TotalLumens = photocalc::LuminaireLumens(r.PhotometricType);
  }
}

void gsbSumIlluminance(photocalc::PhotometricCalculator& calc, const PhotometricRecord& r,
                       const photocalc::GridDefinition& g, rt::Array2<float>& values, double trialHeight) {
  std::vector<photocalc::LuminaireLocationArgs> placed;
  placed.reserve(size_t(std::max(0, LuminaireList.Count())));
  for (int n = 1; n <= LuminaireList.Count(); ++n) {
    LuminaireLocation& l = LuminaireList(n);
    float factor = 1;
    // The file's tilt table holds for a luminaire tilted about one axis only.
    if (l.Tilt != 0 && r.TiltCount > 0 && l.Roll == 0 && l.Spin == 0) {
      photocalc::TiltFactorArgs t;
      t.TiltCount = r.TiltCount;
      t.TiltAngles = r.TiltAngles;
      t.TiltFactors = r.TiltFactors;
      t.Tilt = l.Tilt;
      t.Roll = l.Roll;
      t.Spin = l.Spin;
      factor = calc.CalcTiltFactor(t);
    }
    l.TiltFactor = factor;
    placed.push_back({l.X, l.Y, trialHeight > 0 ? trialHeight : l.Z, l.Orient, l.Tilt, l.Roll, l.Spin, factor});
  }
  calc.AddGridIlluminance(g, placed, values);
}

void gsbCalcTemplate(PhotometricRecord& r) {
  const TemplateSettingsValues& s = TemplateSettings;
  rt::Array1<float> values(0);
  rt::Array1<int> colors(0);
  for (int k = 1; k <= 9; ++k) {
    if (!s.IsoOn[size_t(k)] || !(s.IsoVal[size_t(k)] > 0)) continue;
    values.ReDimPreserve(values.Count() + 1);
    colors.ReDimPreserve(colors.Count() + 1);
    values(values.Count()) = s.IsoVal[size_t(k)];
    colors(colors.Count()) = int(s.IsoColor[size_t(k)]);
  }
  const TemplateGrid grid = gfnTemplateGrid(s.InputUnits, s.Scale, s.PlotSize, s.GridRes, gfnLowestMH());
  r.CandelaFactor = gfnCalcFactor(CurrentLumensPerLamp, r.LumensPerLamp, s.LLF);

  photocalc::PhotometricCalculator calc;
  calc.SetUnits(s.InputUnits, s.OutputUnits, 0);
  TemplateCalculated = false;
  if (!(grid.Step > 0)) {
    // No template fits the paper at this scale: nothing of an earlier scale stays on show.
    IsolineSegments.ReDim(0);
    IsolineLabels.ReDim(0);
    MaxCalculatedValue = 0;
    return;
  }
  const double H = grid.HalfExtent;
  const float step = float(grid.Step);
  const photocalc::GridDefinition g = calc.DefineGrid(step, step, 0, {-H, -H, 0, H, -H, 0, H, H, 0});
  calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r, 0, 0));

  rt::Array2<float> illuminance(g.NumX, g.NumY);
  gsbSumIlluminance(calc, r, g, illuminance, 0);
  MaxCalculatedValue = calc.SummarizeGrid(illuminance).Maximum;
  TemplateCalculated = true;
  IsolineSegments.ReDim(0);
  IsolineLabels.ReDim(0);
  if (values.Count() == 0) return;

  photocalc::TraceIsolinesArgs a = photocalc::GridTraceArgs(g, illuminance, step);
  a.IsoValues = values;
  a.Colors = colors;
  a.Labels = s.IsoLabels ? -1 : 0;
  a.LabelIncrement = s.IsoLabelIncr;
  a.MinLabelledLength = 3.0f;
  const photocalc::IsolineTrace t = photocalc::IsolineTracer().TraceIsolines(a);
  IsolineSegments.ReDim(t.X1.Count());
  for (int k = 1; k <= t.X1.Count(); ++k)
    IsolineSegments(k) = IsolineSegment{t.X1(k), t.Y1(k), t.Z1(k), t.X2(k), t.Y2(k), t.Z2(k), t.Color(k)};
  IsolineLabels.ReDim(t.LabelX.Count());
  for (int k = 1; k <= t.LabelX.Count(); ++k)
    IsolineLabels(k) = IsolineLabel{t.LabelX(k), t.LabelY(k), t.LabelColor(k), t.LabelText(k)};
  if (s.TemplateDesc && !rt::Trim(TemplateDescText).empty()) {
    IsolineLabels.ReDimPreserve(IsolineLabels.Count() + 1);
    IsolineLabels(IsolineLabels.Count()) = IsolineLabel{0, 0, 0, TemplateDescText};
  }
}

}  // namespace TemplateMod
