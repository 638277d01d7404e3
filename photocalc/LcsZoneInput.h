#pragma once
// The LCS zones of the held photometry as every caller takes them: the roadway and comparison tools and the
// library builder follow this one rule.
#include <optional>

#include "photocalc/PhotometricCalculator.h"

namespace photocalc {

// Whether the held web gives LCS zones: not when it ends at exactly 90 degrees with light there
// (nothing was measured above the horizontal, so the uplight zones are unknown). The web is the one
// the roadway calculation holds: a type B web converted to type C on load.
inline bool HeldWebGivesLcsZones() {
  const PhotometricWeb& web = PhotometricCalculator::HeldWeb();
  if (web.vert.empty() || static_cast<float>(web.vert.back()) != 90.0f) return true;
  for (const std::vector<double>& plane : web.cd)
    if (plane.back() > 0) return false;
  return true;
}

// The LCS zone lumens of the held photometry, or nothing when the web gives none.
inline std::optional<LcsZones> HeldLcsZones(PhotometricCalculator& calc) {
  if (!HeldWebGivesLcsZones()) return std::nullopt;
  return calc.CalcLcsZoneLumens();
}

}  // namespace photocalc
