/*
 * Finds the mounting height at which one isoline encloses the largest piece. gfnOptimizeMH makes
 * one IsolineMeasure and passes it as a plain function to gfnSearchHeight, which knows nothing but
 * heights, measures and the best pair so far. The measure holds the record by reference, so the
 * record must outlive it, and its CandelaFactor is worked out once, when the measure is made, not
 * at every height.
 */
#include "tools/template/TemplateOptimize.h"

#include "photocalc/IsolineTracer.h"
#include "photocalc/PhotometricCalculator.h"
#include "tools/template/TemplateCalc.h"
#include "tools/template/TemplateSettings.h"

namespace TemplateMod {

float OptimizeIsoValue = 0;
float OptimizedMH = 0;

IsolineMeasure::IsolineMeasure(PhotometricRecord& record, float isoValue) : record_(record), isoValue_(isoValue) {
  const TemplateSettingsValues& s = TemplateSettings;
  record_.CandelaFactor = gfnCalcFactor(CurrentLumensPerLamp, record_.LumensPerLamp, s.LLF);
  photocalc::PhotometricCalculator calc;
  calc.SetUnits(s.InputUnits, s.OutputUnits, 0);
  calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(record_, 0, 0));
}

float IsolineMeasure::operator()(double h) {
  photocalc::PhotometricCalculator calc;
  // The span of 8h over a step of h/5 gives 40 steps a side at every height: at 30 the grid runs
  // from -120 to 120 in steps of 6.
  const float E = float(4 * h), step = float(h / 5);
  const photocalc::GridDefinition g = calc.DefineGrid(step, step, 0, {-E, -E, 0, E, -E, 0, E, E, 0});
  rt::Array2<float> values(g.NumX, g.NumY);
  gsbSumIlluminance(calc, record_, g, values, h);

  photocalc::TraceIsolinesArgs a = photocalc::GridTraceArgs(g, values, step);
  a.IsoValues.ReDim(1);
  a.IsoValues(1) = isoValue_;
  a.Colors.ReDim(1);
  a.Colors(1) = 0;
  a.Labels = -1;
  a.LabelIncrement = 10000;
  a.MinLabelledLength = 3.0f;
  const photocalc::IsolineTrace t = photocalc::IsolineTracer().TraceIsolines(a);

  // Pieces: a segment continues the piece when it starts exactly where the one before it ended.
  float largest = 0;
  rt::Array1<double> xs(0), ys(0);
  auto measure = [&] {
    const float m = float(calc.MeasureIsoline(xs, ys, 0));
    if (m > largest) largest = m;
    xs.ReDim(0);
    ys.ReDim(0);
  };
  for (int k = 1; k <= t.X1.Count(); ++k) {
    if (k > 1 && !(t.X1(k) == t.X2(k - 1) && t.Y1(k) == t.Y2(k - 1))) measure();
    const int n = xs.Count();
    xs.ReDimPreserve(n + 2);
    ys.ReDimPreserve(n + 2);
    xs(n + 1) = t.X1(k);
    ys(n + 1) = t.Y1(k);
    xs(n + 2) = t.X2(k);
    ys(n + 2) = t.Y2(k);
  }
  // A piece is measured when the next one starts, so the last is still open here.
  measure();
  return largest;
}

float gfnSearchHeight(int inputUnits, float increment, const std::function<float(double)>& measure) {
  double h = inputUnits == 0 ? 30 : 10;
  int direction = 1, improvements = 0;
  float best = 0, bestHeight = 0;
  for (;;) {
    const float largest = measure(h);
    if (largest > best) {
      ++improvements;
      best = largest;
      bestHeight = float(h);
      h += direction * increment;
    } else if (improvements >= 2) {
      break;
    } else {
      // With increment 1 from 30: 30 scores, 31 does not, so 29 is next. If 29 scores, 28 follows
      // and the first failure ends the search; if not, 27 and 25 are tried.
      direction = -1;
      h -= 2.0 * increment;
    }
    if (!(h > 0)) break;
  }
  return bestHeight;
}

float gfnOptimizeMH(PhotometricRecord& record, float isoValue, float increment,
                    const std::function<void(double height)>& trying) {
  IsolineMeasure measure(record, isoValue);
  return gfnSearchHeight(TemplateSettings.InputUnits, increment, [&](double h) {
    if (trying) trying(h);
    return measure(h);
  });
}

}  // namespace TemplateMod
