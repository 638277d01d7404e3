#pragma once
// The roadway tool's module on a synthetic web: the working record, a private store, the shipped
// LCS rating table and the settings at their defaults.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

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
    PhotometricRecord r;
    r.Filename = "/t/web.ies";
    r.Keywords.ReDim(0);
    r.NumLamps = 1;
    r.LumensPerLamp = lumens;
    r.TotalLumens = lumens;
    r.Multiplier = 1;
    r.PhotometricType = 1;
    r.UnitsType = 1;
    r.BallastFactor = 1;
    r.InputWatts = watts;
    r.NumHorAngles = int(hor.size());
    r.NumVertAngles = int(vert.size());
    r.HorAngles.ReDim(r.NumHorAngles);
    r.VertAngles.ReDim(r.NumVertAngles);
    r.Candela.ReDim(r.NumHorAngles, r.NumVertAngles);
    for (int i = 1; i <= r.NumHorAngles; ++i) r.HorAngles(i) = hor[size_t(i - 1)];
    for (int j = 1; j <= r.NumVertAngles; ++j) r.VertAngles(j) = vert[size_t(j - 1)];
    for (int i = 1; i <= r.NumHorAngles; ++i)
      for (int j = 1; j <= r.NumVertAngles; ++j) r.Candela(i, j) = f(r.HorAngles(i), r.VertAngles(j));
    return r;
  }
  static std::vector<float> steps(float first, float last, float step) {
    std::vector<float> v;
    for (float a = first; a <= last + 1e-3f; a += step) v.push_back(a);
    return v;
  }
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
