#pragma once
// The comparison's three calculation drivers, each on the compared record that CurrentFileIndex
// names and its entry of RoadValues, IndoorValues or FloodValues, all through photocalc:
//   RoadReportMod    lumens split by street and house side, IES classes, maxima near the
//                    horizontal, LCS zone lumens with their shares and the BUG rating; a Type B
//                    file is converted to Type C in its compared record, for everything after it;
//   IndoorReportMod  ten-degree and wider zonal lumens, CIE type, spacing criteria, luminance
//                    table, LER, and the maximum with its angle indexes;
//   FloodReportMod   (on the copy at i + 3) the web as a standard Type B array, NEMA types, beam and
//                    field angles, beam, field and spill lumens with their efficiencies.
// The roadway and interior drivers pass every failure to their caller; the floodlight driver shows
// it in a box and returns. A share whose divisor (lamp or luminaire lumens) is 0 is left 0, so that
// a file without lumens gets its other values rather than ending the load.
#include <string>

#include "reportkit/LCSRating.h"

namespace Compare {

namespace RoadReportMod {
// The request to convert the web to Type C (a Type B file).
extern bool RoadConvertFlag;
// The rating table, read from the program folder at the first rating of the run.
extern LCSRating::LCSRatingTable LCSRatingTable;
void CalcRoadReport();
// MaxCandela and MaxCandelaBelow90 with their angles; of equal values the first in scan order.
void gsbFindRoadMaxCandela();
}  // namespace RoadReportMod

namespace IndoorReportMod {
extern bool IndoorConvertFlag;
void CalcIndoorReport();
// MaxCandela with its angles and the indexes MaxVertIndex, MaxHorIndex of the slot; first wins.
void gsbFindMaxCandela();
}  // namespace IndoorReportMod

namespace FloodReportMod {
extern bool FloodConvertFlag;
void CalcFloodReport();
// True when the horizontal angles can be used unchanged: they do not start at -90, or they are
// mirrored (|h(i)| = |h(n + 1 - i)| throughout).
bool gfnHorAnglesSymmetric();
void gsbFindMaxCandela();
}  // namespace FloodReportMod

}  // namespace Compare
