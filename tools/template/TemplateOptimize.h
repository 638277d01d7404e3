#pragma once
// The mounting-height search: the height at which one isoline of the luminaires of LuminaireList,
// all hung at that height, encloses the largest area. Each trial height h calculates a square grid
// of +-4h with the step h/5, traces the isoline, joins its segments into pieces where one ends
// exactly where the next starts, and measures every piece with photocalc; the search climbs from
// the start height (30 ft or 10 m) by the increment while the largest measure grows, and when the
// start (or its first step up) brings no growth it jumps down by twice the increment until a height
// beats the best, then walks down while the measure grows. No height at or below 0 is tried.
#include <functional>

#include "readers/PhotometricRecord.h"

namespace TemplateMod {

// Values the optimiser dialog offers and hands back; they live for the process.
extern float OptimizeIsoValue;
extern float OptimizedMH;

// The largest isoline piece at a trial height: the photometry and units are loaded once when made.
class IsolineMeasure {
 public:
  IsolineMeasure(PhotometricRecord& record, float isoValue);
  float operator()(double height);

 private:
  PhotometricRecord& record_;
  float isoValue_;
};

// The search over heights with measure as the judge: the best height, 0 when no height gave a
// measure above 0. Feet (inputUnits 0) start at 30, metres at 10.
float gfnSearchHeight(int inputUnits, float increment, const std::function<float(double)>& measure);

// The search on the template's record (WorkingRecords(1)) with the settings' units and light loss factor and the window's
// lamp lumens (the record's CandelaFactor is set as the template calculation sets it). trying, when
// given, hears of each height before it is measured.
float gfnOptimizeMH(PhotometricRecord& record, float isoValue, float increment,
                    const std::function<void(double height)>& trying = {});

}  // namespace TemplateMod
