#pragma once
// Inside the component: PhotometricWeb::Intensity in two halves, for loops that hold one angle
// while the other runs. Placing an angle among the web's angles is most of a lookup; a place
// found once serves every lookup along it, with the very numbers Intensity gives.
#include <cstddef>

#include "photocalc/PhotometricWeb.h"

namespace photocalc {

// A horizontal angle's place: the candela there is plane a's times (1 - t) plus plane b's times t.
struct HorPlace {
  bool single = false;  // one plane: that plane's candela
  std::size_t a = 0, b = 0;
  double t = 0;
};

// A vertical angle's place: between the web's angles i and i + 1, at t.
struct VertPlace {
  bool outside = false;  // beyond the measured vertical range: no light
  std::size_t i = 0;
  double t = 0;
};

HorPlace PlaceHor(const PhotometricWeb& web, double horAngle);
VertPlace PlaceVert(const PhotometricWeb& web, double vertAngle);
// The candela at two places of a web that is not empty (0 outside the vertical range):
// web.Intensity(h, v) is IntensityAt(web, PlaceHor(web, h), PlaceVert(web, v)).
double IntensityAt(const PhotometricWeb& web, const HorPlace& h, const VertPlace& v);

}  // namespace photocalc
