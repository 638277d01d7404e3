#pragma once
// The photometric calculation component: zonal lumens, coefficients of utilisation, spacing
// criteria, luminance, LCS zone lumens, tilt factors and web conversion over one held photometry.
//
// Held state is one set per process, shared by every instance: the units of the last SetUnits and
// the photometry of the last LoadPhotometry (after any conversion). An instance is only a handle;
// a fresh one calculates on photometry loaded through another. Failures raise rt::RuntimeError.
// Methods and their public sources: docs/photometry.md.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "photocalc/PhotometricWeb.h"
#include "readers/PhotometricRecord.h"
#include "runtime/Array.h"

namespace photocalc {

// An array of LoadPhotometry's arguments: read where a record holds it (so that a load from a
// record copies no grid), or held here once it is assigned, dimensioned or written to. The record
// must outlive the arguments that read it.
template <class A>
class ArgArray {
 public:
  ArgArray() = default;
  ArgArray& operator=(const A& a) {
    own_ = a;
    from_ = nullptr;
    return *this;
  }
  void ReadFrom(const A& a) {
    from_ = &a;
    own_ = A{};
  }
  const A& get() const { return from_ ? *from_ : own_; }
  template <class... Upper>
  void ReDim(Upper... upper) {
    from_ = nullptr;
    own_.ReDim(upper...);
  }
  template <class... I>
  const auto& operator()(I... i) const { return get()(i...); }
  template <class... I>
  auto& operator()(I... i) { return own()(i...); }

 private:
  A& own() {
    if (from_) own_ = *std::exchange(from_, nullptr);
    return own_;
  }
  const A* from_ = nullptr;
  A own_;
};

// LoadPhotometry's arguments, in the order the callers pass them.
struct LoadPhotometryArgs {
  int NumLamps = 0;
  float LumensPerLamp = 0;        // -1: absolute photometry
  int PhotometricType = TypeC;    // 1 type C, 2 type B, 3 type A
  int NumVertAngles = 0;
  int NumHorAngles = 0;
  ArgArray<rt::Array1<float>> VertAngles;
  ArgArray<rt::Array1<float>> HorAngles;
  ArgArray<rt::Array2<double>> Candela;  // (h, v)
  float CandelaScale = 1;         // multiplies every candela value; 0 or less counts as 1
  float TotalLumens = 0;          // -1: unknown
  int ConvertTypeB = 0;           // -1: convert a type B web to type C
  int ConvertStandardTypeB = 0;   // not 0: hold the web as the standard type B array (floodlight)

  // The record's fields in caller order, with its candela-scale field.
  static LoadPhotometryArgs FromRecord(const PhotometricRecord& r, int convertTypeB = 0,
                                       int convertStandardTypeB = 0);
  static LoadPhotometryArgs FromRecord(const PhotometricRecord&& r, int = 0, int = 0) = delete;
};

struct PhotometricWebOut {
  // Puts the web (type, counts, angles, candela) into the record in place of its own.
  void ApplyTo(PhotometricRecord& r) const;
  int PhotometricType = 0;
  int NumVertAngles = 0;
  int NumHorAngles = 0;
  rt::Array1<float> VertAngles;
  rt::Array1<float> HorAngles;
  rt::Array2<double> Candela;
};

// What CalcZonalLumens hands to CalcSpacingCriteria, for spacing-to-mounting-height ratios
// s = 0, kStep ... kMaxRatio: the candela in the planes 0, 90, 180 and 270 toward the point midway
// between two luminaires s apart (atan(s / 2) from the nadir), and in the planes 45, 135, 225 and
// 315 toward the middle of a square of four luminaires of side s (atan(s / sqrt 2)).
struct SpacingData {
  static constexpr double kStep = 0.005;
  static constexpr double kMaxRatio = 4.0;
  std::array<std::vector<double>, 4> Line;    // planes 0, 90, 180, 270
  std::array<std::vector<double>, 4> Square;  // planes 45, 135, 225, 315
};

struct ZonalLumensResult {
  float DownwardEfficiency = 0;  // 0-90 degree lumens / lamp lumens
  float UpwardEfficiency = 0;    // 90-180 degree lumens / lamp lumens
  SpacingData Spacing;
  float DirectRatio = 0;         // share of the downward lumens reaching the work plane directly
  rt::Array1<float> ZonalLumens; // 1..18: 0-10 ... 170-180 degrees
  std::string CIEType;
  float LuminaireLumens = 0;
};

struct SpacingCriteria {
  float Along0_180 = 0;
  float Along90_270 = 0;
  float Diagonal = 0;
};

struct CoefficientOfUtilizationArgs {
  float RoomCavityRatio = 0;
  float CeilingReflectance = 0;  // effective ceiling cavity reflectance, fraction
  float WallReflectance = 0;
  float FloorReflectance = 0;    // effective floor cavity reflectance
  float DirectRatio = 0;         // CalcZonalLumens' DirectRatio for the same ratio
  float DownwardEfficiency = 0;
  float UpwardEfficiency = 0;
};

struct LcsZones {
  float FL = 0, FM = 0, FH = 0, FVH = 0, BL = 0, BM = 0, BH = 0, BVH = 0, UL = 0, UH = 0;
};

struct TiltFactorArgs {
  int TiltCount = 0;
  rt::Array1<float> TiltAngles;
  rt::Array1<float> TiltFactors;
  float Tilt = 0, Roll = 0, Spin = 0;
};

// A luminance the table cannot give: the opening's projected area toward that direction is unknown
// or 0 (a point, an unknown shape). Shown "N.A." (JSON null), never as 0 cd/m2.
inline constexpr float kNoLuminance = -1.0f;

struct LuminanceTableResult {
  int LuminousShape = 0;          // 0 to 12
  rt::Array2<float> Luminance;    // (plane 1..3 = 0, 45, 90; angle 1..5 = 45 ... 85), cd/m2 or kNoLuminance
};

struct ConvertWebArgs {
  int TargetType = 0;             // 0 type C, 1 type B
  std::string HorAngleSet;
  std::string VertAngleSet;
  float Orient = 0, Tilt = 0, Roll = 0, Spin = 0;
};

// ClassifyRoadway's outputs, in argument order.
struct RoadwayClassification {
  std::string LateralClass;       // "Type I" ... "Type IV", "Type V", "Type VS"
  std::string LongitudinalClass;  // "Short", "Medium", "Long"
  std::string CutoffClass;        // "Full Cutoff", "Cutoff", "Semi-Cutoff", "Non-Cutoff"
  float StreetSideReach = 0;      // farthest street-side half-maximum trace, mounting heights
  double StreetSideLumens = 0;    // downward lumens on the street side
  double HouseSideLumens = 0;     // downward lumens on the house side
  double MaxCd80To90 = 0;         // largest candela from 80 to below 90 degrees from the nadir
  double MaxCdAt90 = 0;           // largest candela at 90 degrees
};

// CalcRoadwayUtilization's outputs: CU at each width-to-mounting-height ratio, same bounds as the
// ratio array, and the lumens of each side.
struct RoadwayUtilization {
  rt::Array1<float> HouseSideCU;
  rt::Array1<float> StreetSideCU;
  float StreetDownLumens = 0, StreetUpLumens = 0, HouseDownLumens = 0, HouseUpLumens = 0;
};

struct FloodlightClassification {
  // About the beam axis, the direction of the file's largest candela at or below the horizontal
  // (the hemisphere of the held type A or B web): the spreads at 50 % (beam) and 10 % (field) of
  // that candela on the file's own web, across H at the axis's V and across V at its H, from the
  // outermost angles at the level on either side within the hemisphere; the NEMA types of the
  // field spreads.
  std::string NemaTypeH, NemaTypeV;  // "1" ... "7"; empty without light
  float HorBeamAngle = 0, VertBeamAngle = 0;
  float HorFieldAngle = 0, VertFieldAngle = 0;
  // The axis's candela: the reference of the 50 % and 10 % levels (0 without light below the
  // horizontal). A standard type B array holds it at the axis's angles.
  double AxisCandela = 0;
  // The file's maximum candela and its direction in the held web's angles (a web converted on
  // load names it as the conversion names its angles; V beyond 90 lies above the horizontal).
  double MaxCandela = 0;
  float MaxHorAngle = 0, MaxVertAngle = 0;
};

// CalcLumenGrid's outputs. Zones (i, j): first index over the held web's horizontal zones from its
// middle outwards (1..U1-1, U1 = horizontal count - ZoneHorIndex + 1), second over its vertical
// zones (1..U2-1, U2 = vertical count); row 0, row U1, column 0 and column U2 are 0 (room for
// totals). Beam and field lumens and the inside-field marks are at 50 % and 10 % of the beam axis's
// candela (ClassifyFloodlight's AxisCandela); every lumen figure is of the file's own web.
struct LumenGridResult {
  float BeamLumens = 0, FieldLumens = 0;
  float LuminaireLumens = 0;        // the file's whole flux
  float OutsideLumens = 0;          // of it, the flux above the horizontal, outside the hemisphere
                                    // of a type A or B web (the zones' hemisphere)
  rt::Array2<float> ZoneLumens;     // average of the zone and its mirror across the beam axis
  rt::Array2<int> InsideField;      // 1: zone centre at or above 10 % of the axis's candela, else 0
  int BeamAxisHorIndex = 1, BeamAxisVertIndex = 1;  // the beam axis's angles in the held web (1-based)
  int ZoneHorIndex = 1;             // the angle nearest 0, where the zones start
};

// DefineGrid's inputs after the two steps.
struct GridCorners {
  double X1 = 0, Y1 = 0, Z1 = 0;  // first corner
  double X2 = 0, Y2 = 0, Z2 = 0;  // end of the first edge
  double X3 = 0, Y3 = 0, Z3 = 0;  // corner opposite the first
};

// DefineGrid's outputs. Point arrays are (1..NumX, 1..NumY): first index along the first edge.
struct GridDefinition {
  int NumY = 0;                      // points along the second edge
  int NumX = 0;                      // points along the first edge
  rt::Array2<double> X, Y, Z;
  rt::Array2<double> NormalTilt;     // the plane's normal: degrees from straight up
  rt::Array2<double> NormalAzimuth;  // and its azimuth, degrees counter-clockwise from +x
  int TraceNumX = 0, TraceNumY = 0;  // the extent TraceIsolines traces
};

// SetLuminaireLocation's arguments, for AddGridIlluminance.
struct LuminaireLocationArgs {
  double X = 0, Y = 0, MountingHeight = 0;
  float Orient = 0, Tilt = 0, Roll = 0, Spin = 0, Multiplier = 1;
};

struct PointIlluminance {
  double Candela = 0;      // toward the point, scale and multiplier applied
  float Illuminance = 0;   // in the held illuminance units
};

// SummarizeGrid's outputs over elements (1.., 1..) of a value grid.
struct GridSummary {
  float Minimum = 0;
  float Maximum = 0;       // the third argument
  float Average = 0;
  float MaxToMin = 0;      // 0 when the minimum is not above 0
  float AvgToMin = 0;
};

// The largest tabulated candela of a web (scale applied; the first of equal ones, horizontal
// angles outermost), its direction in the luminaire frame and its 0-based indexes into the web.
struct HeldMaximum {
  double Candela = 0;  // 0: a web without light
  Vec3 Direction{0, 0, -1};
  int HorIndex = 0, VertIndex = 0;
};

class PhotometricCalculator {
 public:
  // Operations in interface order (this part).
  ZonalLumensResult CalcZonalLumens(float roomCavityRatio);
  SpacingCriteria CalcSpacingCriteria(const SpacingData& data);
  LcsZones CalcLcsZoneLumens();
  float CalcTiltFactor(const TiltFactorArgs& args);
  void LoadPhotometry(const LoadPhotometryArgs& args);
  void SetUnits(int lengthUnits, int illuminanceUnits, int flag = 0);
  float CalcCoefficientOfUtilization(const CoefficientOfUtilizationArgs& args);
  LuminanceTableResult CalcLuminanceTable(int unitsType, float width, float length, float height);
  PhotometricWebOut GetPhotometricWeb();
  void ConvertWeb(const ConvertWebArgs& args);
  float CalcZoneLumens(float startVertAngle, float endVertAngle);

  // Roadway, floodlight and point operations (Roadway.cpp, Floodlight.cpp, PointGrid.cpp).
  // The longitudinal class reads where the largest candela below the horizontal strikes the road:
  // of equal maxima the first one of the web, or the one at maxAt (horizontal and vertical angle in
  // the held web's own type), the one the caller's report names.
  RoadwayClassification ClassifyRoadway(const std::optional<std::pair<float, float>>& maxAt = std::nullopt);
  RoadwayUtilization CalcRoadwayUtilization(const rt::Array1<float>& widthRatios);
  FloodlightClassification ClassifyFloodlight();
  LumenGridResult CalcLumenGrid();
  rt::Array2<double> GetCandelaGrid();
  GridDefinition DefineGrid(float xStep, float yStep, int flag, const GridCorners& corners);
  void SetLuminaireLocation(double x, double y, double mountingHeight, float orient, float tilt,
                            float roll, float spin, float multiplier);
  PointIlluminance CalcPointIlluminance(double x, double y, double z, double normalTilt,
                                        double normalAzimuth, int flag1 = 0, int flag2 = 0);
  // Adds the illuminance of each luminaire in turn at every point (1..NumX, 1..NumY) of grid g to
  // values: to the bit what SetLuminaireLocation of each and CalcPointIlluminance at every point
  // give, summed in the luminaires' order. The last luminaire stays located; the rows are spread
  // over the cores. Luminaires turned about the vertical only, at one height and at places that
  // differ by whole steps of a level grid along x and y, share the work on their common offsets.
  void AddGridIlluminance(const GridDefinition& g, const std::vector<LuminaireLocationArgs>& luminaires,
                          rt::Array2<float>& values);
  GridSummary SummarizeGrid(const rt::Array2<float>& grid);
  double MeasureIsoline(const rt::Array1<double>& x, const rt::Array1<double>& y, int count = 0);

  // Held units: 0 feet / footcandles (the units before any SetUnits), any other value metres / lux.
  static int LengthUnits();
  static int IlluminanceUnits();
  // Candela of the held photometry (scale applied) at type C angles; for the later operations.
  static double HeldIntensityC(double cAngle, double gamma);
  // Total lumens of the held photometry, scale applied.
  static double HeldLuminaireLumens();
  // Lumens of the held photometry between two vertical angles (gamma) and two type C horizontal
  // angles (0 to 360, c1 below c2), scale applied: the same integral as HeldLuminaireLumens.
  static double HeldFluxBetween(double g1, double g2, double c1, double c2);
  // The held web (unscaled), its candela scale and its lamp lumens; for the later operations.
  static const PhotometricWeb& HeldWeb();
  // The file's web: the web as the caller handed it over, before any conversion on load (the held
  // web when nothing was converted), unscaled; it stays the file of a web that the conversion gave
  // and the caller loads again unchanged. The flux integrals (luminaire, zonal, LCS and side
  // lumens) and the floodlight's figures are of this web, so that every tool gives one file the
  // same lumens whatever angles it works on.
  static const PhotometricWeb& HeldFileWeb();
  // The file's web's largest tabulated candela; and of its directions at or below the horizontal
  // (the hemisphere of a type A or B web, the floodlight's beam axis).
  static HeldMaximum HeldFileMaximum();
  static HeldMaximum HeldFileMaximumBelow();
  static double HeldCandelaScale();
  static double HeldLampLumens();
  // Forgets the held photometry and units, as at process start.
  static void ClearHeldState();
};

// The luminaire lumens of the held photometry, rounded to whole lumens (halves up, 0 stays 0),
// through a fresh instance. For a type B record this is CalcLumenGrid's luminaire lumens; for
// every other type CalcZonalLumens(0)'s.
float LuminaireLumens(int photometricType);

// The share (0 to 1) of the held web's flux in directions that ConvertWeb with these arguments
// does not reach: outside the target angle sets (with their symmetry) once the luminaire is turned.
// What a conversion onto those sets would lose.
double HeldFluxShareOutside(const ConvertWebArgs& args);

// The type B angles by which the standard type B array names a direction: rounded to hundredths of
// a degree, as singles (the record's angles); V beyond 90 lies above the horizontal.
void StandardTypeBAngles(const Vec3& direction, double& h, double& v);

// The luminous opening that a file's signed width, length and height describe (LM-63: a negative
// dimension is round), the one reading of its shape and size for every program and writer: the
// shape code (0 Unknown to 12 Ellipsoidal) and the dimensions as that shape reads them, in the
// file's units with their signs. A width below 0 with length and height 0 is how LM-63-1995 files
// write a round opening: a circle (4) of that diameter, its width and length both the diameter.
struct LuminousOpening {
  int Shape = 0;
  float Width = 0, Length = 0, Height = 0;
};
LuminousOpening OpeningOf(float width, float length, float height);
// OpeningOf's shape code.
int LuminousShapeCode(float width, float length, float height);

}  // namespace photocalc
