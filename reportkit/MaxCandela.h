#pragma once
// The maximum-candela scan that the report tools' calculations share: horizontal angles outer,
// vertical angles inner, over a record's current candela values. Each caller gives its tie rule:
// of equal values the first found stays, or the last found wins.
#include "readers/PhotometricRecord.h"

namespace ReportSupport {

struct MaxCandelaScan {
  double Max = 0;            // the largest value, 0 when none is above 0
  float VertAngle = 0, HorAngle = 0;
  int VertIndex = 0, HorIndex = 0;  // 1-based indexes of those angles; 0 when none was taken
  double MaxBelow90 = 0;     // the largest value at vertical angles below 90
  float Below90VertAngle = 0, Below90HorAngle = 0;
};

enum class MaxTie { FirstStays, LastWins };

MaxCandelaScan gfnScanMaxCandela(const PhotometricRecord& r, MaxTie tie);

}  // namespace ReportSupport
