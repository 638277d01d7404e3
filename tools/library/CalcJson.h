#pragma once
// photodump --calc: the record's figures from the calculation component, as JSON.
#include <string>

#include "readers/PhotometricRecord.h"

namespace photocalc {
class PhotometricCalculator;
}

// Loads r into the component as the interior report does: candela times the file's candela
// multiplier (r keeps the scaled values), feet and footcandles, candela scale 1, a type B web
// converted to type C, absolute photometry completed with its luminaire lumens (r's TotalLumens).
void LoadAsInteriorReport(photocalc::PhotometricCalculator& calc, PhotometricRecord& r);
// Loads the record so and writes the interior figures.
std::string CalcToJson(PhotometricRecord record);
