#pragma once
// The roadway tool's graph font record, handed to every plot for its printed texts. Its face is
// never chosen by the user: every plot prints in "Arial" (a metric-compatible face is installed).
#include "reportkit/ReportSupport.h"

namespace RoadReportMod {

inline ReportSupport::ReportFont gGraphFont{"Arial"};

}  // namespace RoadReportMod
