#pragma once
// The polar candela plot's families (the vertical planes and horizontal cones of type C, the two
// curves and the form of type B) as the report tools and the library preview choose them, and
// the settings keys they are stored under. Display-free (veldra_reportkit_core).
#include <array>
#include <string>
#include <variant>

namespace ReportSupport {

// The plot families and their settings; a flag counts only when it holds -1.
struct PolarFamilies {
  int VertPlaneMaxCd = 0;
  int VertPlaneRange1 = 0, VertPlaneRange2 = 0, VertPlaneRange3 = 0;
  long VertPlaneMaxCdColor = 0;
  float VertPlaneRange1Angle = 0;
  long VertPlaneRange1Color = 0;
  float VertPlaneRange2Angle = 0;
  long VertPlaneRange2Color = 0;
  float VertPlaneRange3Angle = 0;
  long VertPlaneRange3Color = 0;
  int HorPlaneMaxCd = 0;
  int HorPlaneRange1 = 0, HorPlaneRange2 = 0, HorPlaneRange3 = 0;
  long HorPlaneMaxCdColor = 0;
  float HorPlaneRange1Angle = 0;
  long HorPlaneRange1Color = 0;
  float HorPlaneRange2Angle = 0;
  long HorPlaneRange2Color = 0;
  float HorPlaneRange3Angle = 0;
  long HorPlaneRange3Color = 0;
  int HorTypeB = 0;
  int VertTypeB = 0;
  int PolarTypeB = 0;
  long HorTypeBColor = 0;
  long VertTypeBColor = 0;
};

// The settings key of each field of PolarFamilies, in the order of its fields. The field's kind
// is its key's: a flag (int; stored "True"/"False", or a number: 0 false, anything else true), a
// colour (long; &HBBGGRR as a whole number) or an angle (float; single precision).
struct PolarFamilyKey {
  const char* Key;
  std::variant<int PolarFamilies::*, long PolarFamilies::*, float PolarFamilies::*> Field;
};
const std::array<PolarFamilyKey, 27>& gfnPolarFamilyKeys();

// The 27 keys read from section of application app into families; a missing key, or a stored
// text that does not read as its kind, gives the field's value in defaults. Flags end as -1 or 0.
void gsbLoadPolarFamilies(const std::string& app, const std::string& section,
                          const PolarFamilies& defaults, PolarFamilies& families);

// A stored setting's text as a flag (-1 or 0), a colour or an angle; false when it reads as none.
bool gfnSettingFlag(const std::string& text, int& flag);
bool gfnSettingWhole(const std::string& text, long& value);
bool gfnSettingSingle(const std::string& text, float& value);

}  // namespace ReportSupport
