#pragma once
// CalcLcsZoneLumens' arguments as the roadway calculations take them from a record.
#include "photocalc/PhotometricCalculator.h"

namespace photocalc {

// The record's lumens per lamp (in both places), lamps, candela multiplier, watts and ballast factor.
inline LcsZoneArgs LcsZoneArgsOf(const PhotometricRecord& r) {
  LcsZoneArgs a;
  a.LumensPerLamp = a.LumensPerLamp2 = r.LumensPerLamp;
  a.NumLamps = r.NumLamps;
  a.Multiplier = r.Multiplier;
  a.InputWatts = r.InputWatts;
  a.BallastFactor = r.BallastFactor;
  return a;
}

}  // namespace photocalc
