#pragma once
// The interior tool's module on synthetic webs: the working record, a private store and the
// settings at their defaults.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ReportTestWebs.h"
#include "exchange/ExchangeFixture.h"
#include "reportkit/ReportSupport.h"
#include "tools/interior/IndoorReportMod.h"
#include "tools/interior/IndoorReportSettings.h"

inline constexpr double kPi = 3.14159265358979323846;

class IndoorTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    IndoorReportMod::gsbDefaultSettings();
    IndoorReportMod::ConvertedFromTypeB = 0;
    IndoorReportMod::LER = 0;
  }
  // A type C web over the given angles with candela f(h, v), one lamp of `lumens`.
  static PhotometricRecord web(const std::vector<float>& hor, const std::vector<float>& vert,
                               const std::function<double(double, double)>& f, float lumens = 1000, float watts = 100) {
    return ReportTestWeb(hor, vert, f, lumens, watts);
  }
  static std::vector<float> steps(float first, float last, float step) { return ReportTestSteps(first, last, step); }
  // A Lambertian downlight: I0 cos v below the horizontal, nothing above; its lamp lumens are
  // its luminaire lumens, pi I0.
  static PhotometricRecord lambertian(double i0 = 1000) {
    return web(steps(0, 360, 22.5f), steps(0, 180, 2.5f),
               [i0](double, double v) { return v <= 90 ? i0 * std::cos(v * kPi / 180) : 0.0; }, float(kPi * i0));
  }
  // Makes r the working record as the frame's fetch and msbInitNewPhotoData do.
  static PhotometricRecord& show(const PhotometricRecord& r) {
    ReportSupport::WorkingRecords.ReDim(1);
    ReportSupport::WorkingRecords(1) = r;
    IndoorReportMod::gsbFindMaxCandela();
    return ReportSupport::WorkingRecords(1);
  }
};
