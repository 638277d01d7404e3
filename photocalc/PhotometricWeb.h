#pragma once
// The photometric web and the candela lookup that every calculation shares.
//
// Frame of the luminaire (right-handed): x along the 0-degree horizontal direction (the length
// axis of LM-63), y along 90 degrees, z up; the nadir is -z.
//  - Type C: vertical angle gamma from the nadir (0 down, 180 up), horizontal angle C from +x
//    toward +y.  direction = (sin g cos C, sin g sin C, -cos g).
//  - Type B: polar axis y.  direction = cos H (cos V n + sin V x) + sin H y, with n the nadir:
//    V turns the plane about the y axis (positive toward +x), H is the angle out of that plane
//    (positive toward +y).  H = V = 0 is the nadir; the web covers the lower hemisphere.
//  - Type A: polar axis x.  direction = cos V (cos H n + sin H y) + sin V x.
// Angles are degrees throughout.
#include <array>
#include <string>
#include <vector>

#include "readers/PhotometricRecord.h"

namespace photocalc {

// The record's photometric type codes (readers/PhotometricRecord.h).
using PhotometricTypeCode = Photometric::TypeCode;
using Photometric::TypeA;
using Photometric::TypeB;
using Photometric::TypeC;

using Vec3 = std::array<double, 3>;

struct PhotometricWeb {
  int type = TypeC;
  std::vector<double> vert;              // ascending
  std::vector<double> hor;               // ascending
  std::vector<std::vector<double>> cd;   // cd[h][v]

  bool empty() const { return vert.empty() || hor.empty(); }
  // Interpolated candela at the web's own angles, with the LM-63 symmetry conventions; 0 outside
  // the measured vertical range.
  double Intensity(double horAngle, double vertAngle) const;
  // Candela toward a direction of the luminaire frame (need not be normalised).
  double IntensityToward(const Vec3& dir) const;
  // Candela at type C angles, whatever the web's type.
  double IntensityC(double cAngle, double gamma) const;
};

// Direction of type B / type C angles in the luminaire frame, and back.
Vec3 DirectionC(double cAngle, double gamma);
Vec3 DirectionB(double h, double v);
Vec3 DirectionA(double h, double v);
void AnglesC(const Vec3& d, double& cAngle, double& gamma);  // C in [0, 360)
void AnglesB(const Vec3& d, double& h, double& v);           // V in (-180, 180]
void AnglesA(const Vec3& d, double& h, double& v);           // H in (-180, 180]

// Rotation of a luminaire by orient, tilt, roll and spin (degrees), one frame for every caller:
// spin about its own polar axis (C increases), then roll about its x axis (nadir toward +y, C 90),
// then tilt about its y axis (nadir toward +x, the front C 0, as a floodlight is aimed up), then
// orient about the vertical (counter-clockwise seen from above), so that the front points at the
// azimuth orient. The layout template turns its symbols by the same matrix.
struct Rotation {
  std::array<std::array<double, 3>, 3> m{};  // luminaire frame -> turned frame
  static Rotation FromAdders(double orient, double tilt, double roll, double spin);
  Vec3 Apply(const Vec3& d) const;
  Vec3 ApplyInverse(const Vec3& d) const;
};

// Angle-set text: comma-separated runs "first, last, step". Throws rt::RuntimeError 5 when the
// text is not a list of such runs or a step is not positive.
std::vector<double> ParseAngleSet(const std::string& text);

// The web resampled as type C planes 0..360 (the first and last the same direction) with the
// candela linear between neighbouring planes and between neighbouring vertical angles, so that
// the flux integrals below are exact for the interpolated web.
struct CGrid {
  std::vector<double> c;                 // 0 .. 360
  std::vector<double> g;                 // ascending, within 0..180
  std::vector<std::vector<double>> cd;   // cd[c][g]
  static CGrid FromWeb(const PhotometricWeb& web);
  // Flux (lm per cd) over gamma in [g1, g2] and C in [c1, c2] (0 <= c1 <= c2 <= 360).
  double Flux(double g1, double g2, double c1 = 0.0, double c2 = 360.0) const;
};

}  // namespace photocalc
