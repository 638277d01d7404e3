#pragma once
// The one maximum-candela scan of the suite's reports: horizontal angles outer, vertical angles
// inner, over a record's current candela values. Each caller gives its tie rule: of equal values
// the first found stays, or the last found wins.
#include "readers/PhotometricRecord.h"

namespace ReportSupport {

// First keeps the first value above the maximum so far (from 0), so that a web without a value
// above 0 takes none; Last takes every value not below it (a web of zeros takes its last point).
enum class MaxTie { First, Last };

struct MaxCandelaScan {
  double Max = 0;            // the largest value, 0 when none is above 0
  float VertAngle = 0, HorAngle = 0;
  int VertIndex = 0, HorIndex = 0;  // 1-based indexes of those angles; 0 when none was taken
  double MaxBelow90 = 0;     // the largest value at vertical angles below 90, by the same rule
  float Below90VertAngle = 0, Below90HorAngle = 0;
};

MaxCandelaScan gfnScanMaxCandela(const PhotometricRecord& r, MaxTie tie);

// MaxCandela of r with MaxCandelaVertAngle and MaxCandelaHorAngle; where no value was taken the
// angles stay as r held them.
void gsbFindMaxCandela(PhotometricRecord& r, MaxTie tie);

}  // namespace ReportSupport
