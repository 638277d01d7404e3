#pragma once
// photodump --calc: the record's figures from the calculation component, as JSON.
#include <string>

#include "readers/PhotometricRecord.h"
#include "reportkit/RoadwayFigures.h"

namespace photocalc {
class PhotometricCalculator;
}

// Loads r into the component as the interior report does: candela times the file's candela
// multiplier (r keeps the scaled values), feet and footcandles, candela scale 1, a type B web
// converted to type C, absolute photometry completed with its luminaire lumens (r's TotalLumens).
void LoadAsInteriorReport(photocalc::PhotometricCalculator& calc, PhotometricRecord& r);
// The roadway figures of a record loaded so, as the roadway tool works them out (its maxima's tie
// rule) and rates them.
Roadway::Figures RoadwayFiguresOf(PhotometricRecord r);
// Loads the record so and writes the interior figures.
std::string CalcToJson(PhotometricRecord record);
