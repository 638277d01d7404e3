#pragma once
// Inside the component: PhotometricWeb::Intensity in two halves, for loops that hold one angle
// while the other runs. Placing an angle among the web's angles is most of a lookup; a place
// found once serves every lookup along it, with the very numbers Intensity gives. Likewise
// IntensityToward in two halves, for directions that are the same for every web: their angles
// are worked out once and serve every web of that type.
#include <cstddef>
#include <vector>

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

// A direction's horizontal and vertical angles in the frame of one web type.
struct TypeAngles {
  double h = 0, v = 0;
};

// web.IntensityToward(d) is IntensityToward(web, AnglesOf(web.type, d)).
TypeAngles AnglesOf(int type, const Vec3& dir);
double IntensityToward(const PhotometricWeb& web, const TypeAngles& a);

// Directions that are the same for every web (a calculation's fixed rays and cells), in rows, with
// their angles in each web type worked out on first use and kept: turning a direction into angles
// costs more than the rest of a lookup. Rows are made by the calling thread (Reserve); the passes
// of one loop may then each extend their own rows, in order from direction 0.
class FixedDirections {
 public:
  void Reserve(std::size_t rows) {
    for (auto& byType : rows_)
      if (byType.size() < rows) byType.resize(rows);
  }
  // The angles in `type` of direction k of the row; direction() gives the direction when the row
  // does not reach k yet.
  template <class Direction>
  TypeAngles At(int type, std::size_t row, std::size_t k, Direction&& direction) {
    std::vector<TypeAngles>& known = rows_[type == TypeB ? 1 : type == TypeA ? 2 : 0][row];
    if (k < known.size()) return known[k];
    const TypeAngles a = AnglesOf(type, direction());
    if (k == known.size()) known.push_back(a);
    return a;
  }

 private:
  std::vector<std::vector<TypeAngles>> rows_[3];  // type C, B, A
};

}  // namespace photocalc
