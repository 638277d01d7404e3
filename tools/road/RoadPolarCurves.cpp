/*
 * Forwards each polar curve request to reportkit's shared routines, adding the roadway settings
 * and, where a call needs them, the working record or the graph font. It keeps no state of its
 * own.
 */
#include "tools/road/RoadPolarCurves.h"

#include "reportkit/PolarSettings.h"
#include "tools/road/RoadGraphFont.h"
#include "tools/road/RoadReportMod.h"
#include "tools/road/RoadReportSettings.h"

namespace RoadReportMod {

const std::array<std::string, PolarCurveCount>& gfnPolarCurveKeys() { return ReportSupport::gfnPolarCurveKeys(); }

ReportSupport::PolarFamilies gfnPolarFamilies(int only) {
  return ReportSupport::gfnPolarFamilies(RoadReportSettings, only);
}

double gfnPolarExtent() { return ReportSupport::gfnPolarExtent(RoadReportSettings, gfnWorkingRecord()); }

std::string gfnPolarCurveTitle(int curve, int number) {
  return ReportSupport::gfnPolarCurveTitle(RoadReportSettings, gfnWorkingRecord(), curve, number);
}

void gsbDrawPolarTab(platform::PictureBox& picPhotoMore, double extent) {
  ReportSupport::gsbDrawPolarTab(RoadReportSettings, picPhotoMore, extent, gGraphFont);
}

void gsbPrintPolarPages() {
  // A plane's page carries the ring values, a cone's the curve number.
  ReportSupport::gsbPrintPolarPages(RoadReportSettings, gGraphFont, [](int curve) {
    // Curves 0 to 3 are the vertical planes and 4 to 7 the cones, so curve 3 gives {-1, 0} and
    // curve 4 gives {0, -1}.
    return curve < 4 ? ReportSupport::PolarPageSwitches{-1, 0} : ReportSupport::PolarPageSwitches{0, -1};
  });
}

}  // namespace RoadReportMod
