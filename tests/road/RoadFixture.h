#pragma once
// The roadway tool's module on a synthetic web: the working record, a private store, the shipped
// LCS rating table and the settings at their defaults.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ReportTestWebs.h"
#include "exchange/ExchangeFixture.h"
#include "reportkit/ReportSupport.h"
#include "tools/road/RoadReportMod.h"
#include "tools/road/RoadReportSettings.h"

inline constexpr double kPi = 3.14159265358979323846;

class RoadTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    RoadReportMod::gLampLumens = 0;
    RoadReportMod::gsbDefaultSettings();
    RoadReportMod::gConvertedFromTypeB = 0;
    LCSRating::gsbReadLCSRating(RoadReportMod::gLCSTable, std::string(VELDRA_RESOURCES) + "/LCSRating.txt");
  }
  // A type C web over the given angles with candela f(h, v), one lamp.
  static PhotometricRecord web(const std::vector<float>& hor, const std::vector<float>& vert,
                               const std::function<double(double, double)>& f, float lumens = 12566,
                               float watts = 100) {
    return ReportTestWeb(hor, vert, f, lumens, watts);
  }
  static std::vector<float> steps(float first, float last, float step) { return ReportTestSteps(first, last, step); }
  // Makes r the working record as the frame's fetch and msbInitNewPhotoData do.
  static PhotometricRecord& show(const PhotometricRecord& r) {
    ReportSupport::WorkingRecords.ReDim(1);
    ReportSupport::WorkingRecords(1) = r;
    RoadReportMod::gsbFindRoadMaxCandela(ReportSupport::WorkingRecords(1));
    return ReportSupport::WorkingRecords(1);
  }
  static PhotometricRecord isotropic() {
    return web(steps(0, 360, 22.5f), steps(0, 180, 5), [](double, double) { return 1000.0; });
  }
};
