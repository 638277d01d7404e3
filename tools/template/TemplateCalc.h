#pragma once
// The template calculation: the horizontal illuminance of every luminaire of LuminaireList summed
// over a square grid at height 0 covering the printed template (half extent H = half the paper side
// times the scale), its largest value, and the isolines of up to nine values with their labels, all
// through photocalc (DefineGrid, LoadPhotometry, CalcTiltFactor, SetLuminaireLocation,
// AddGridIlluminance, SummarizeGrid, TraceIsolines). Method: docs/photometry.md, "Template
// isoilluminance grid".
#include <string>

#include "photocalc/IsolineTracer.h"
#include "photocalc/PhotometricCalculator.h"
#include "readers/PhotometricRecord.h"
#include "runtime/Array.h"

namespace TemplateMod {

struct IsolineSegment {
  double X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;  // input length units, origin at the centre
  long Color = 0;
};
struct IsolineLabel {
  double X = 0, Y = 0;
  long Color = 0;
  std::string Text;
};

// Results of the last calculation (emptied when the grid has no step).
extern rt::Array1<IsolineSegment> IsolineSegments;  // 1..n
extern rt::Array1<IsolineLabel> IsolineLabels;      // 1..n
extern float MaxCalculatedValue;                    // output units
// The last calculation had a grid on the paper (false before the first one, and when not one grid
// step fits: nothing was calculated then).
extern bool TemplateCalculated;
// The lamp lumens typed in the window: 0 or less takes the file's, -1 marks absolute photometry.
extern float CurrentLumensPerLamp;
// The window's descriptive line (txtTemplateDesc).
extern std::string TemplateDescText;

// The smallest Z of LuminaireList (9999999 for an empty list).
double gfnLowestMH();

// The grid of a calculation: half extent H and the step that divides it into n whole steps (0 when
// not one step fits; also for a template size outside 0..2, whose half extent is 0).
struct TemplateGrid {
  double HalfExtent = 0;
  double Step = 0;
  int Steps = 0;
};
TemplateGrid gfnTemplateGrid(int inputUnits, float scale, int plotSize, int gridRes, double lowestMH);

// The calculation multiplier: the lamp-lumen ratio (1 unless both lumens are above 0) times the
// light loss factor (1 unless above 0).
float gfnCalcFactor(float currentLumensPerLamp, float fileLumensPerLamp, float llf);

// The record's total lumens where it has none: lamps x lumens per lamp, or for absolute photometry
// the luminaire lumens of its photometry (photocalc::LuminaireLumens).
void gsbCompleteTotalLumens(PhotometricRecord& record);

// Adds the illuminance of every luminaire of LuminaireList to each point of grid g in values (the
// photometry and units are loaded into calc already); each luminaire's TiltFactor is set. A
// trialHeight above 0 stands in for every luminaire's Z (the mounting-height search).
void gsbSumIlluminance(photocalc::PhotometricCalculator& calc, const PhotometricRecord& record,
                       const photocalc::GridDefinition& g, rt::Array2<float>& values, double trialHeight);

// Calculates the template of record (WorkingRecords(1)): sets its CandelaFactor and each
// luminaire's TiltFactor, and replaces the three results.
void gsbCalcTemplate(PhotometricRecord& record);

}  // namespace TemplateMod
