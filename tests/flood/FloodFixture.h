#pragma once
// The floodlight tool's module on synthetic webs and on the Gaussian beam fixture: the working
// record, a private store and the settings at their defaults.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ReportTestWebs.h"
#include "exchange/ExchangeFixture.h"
#include "readers/VeldraMain.h"
#include "reportkit/ReportSupport.h"
#include "tools/flood/FloodReportMod.h"
#include "tools/flood/FloodReportSettings.h"

class FloodTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    FloodReportMod::gsbDefaultSettings();
    FloodReportMod::ConvertedFromTypeC = FloodReportMod::ConvertedToStandardArray = false;
  }
  // A web of the given type over the angles with candela f(h, v), one lamp of `lumens`.
  static PhotometricRecord web(int type, const std::vector<float>& hor, const std::vector<float>& vert,
                               const std::function<double(double, double)>& f, float lumens = 1000) {
    PhotometricRecord r = ReportTestWeb(hor, vert, f, lumens, 100);
    r.Filename = "/t/flood.ies";
    r.PhotometricType = type;
    return r;
  }
  static std::vector<float> steps(float first, float last, float step) { return ReportTestSteps(first, last, step); }
  // A smooth beam about the axis, for webs whose figures only need to exist.
  static double beam(double h, double v) { return 1000 * std::exp(-(h * h + v * v) / 400.0); }
  // Makes r the working record as the frame's fetch and msbInitNewPhotoData do.
  static PhotometricRecord& show(const PhotometricRecord& r) {
    ReportSupport::WorkingRecords.ReDim(1);
    ReportSupport::WorkingRecords(1) = r;
    FloodReportMod::gsbFindMaxCandela();
    return ReportSupport::WorkingRecords(1);
  }
  // The committed Gaussian beam: I0 = 10000 exp(-ln 2 (h^2 / 10^2 + v^2 / 6^2)), Type B, horizontal
  // angles 0..90, vertical -90..90.
  static std::string gaussPath() { return std::string(VELDRA_FIXTURES) + "/flood/gauss_beam.ies"; }
  static PhotometricRecord& showGauss() {
    std::string path = gaussPath(), message;
    ReadPhotometricFile(path, message);
    EXPECT_EQ(message, "");
    return show(VeldraMain::ScratchRecords(1));
  }
};
