#pragma once
// The floodlight tool's module on synthetic webs and on the Gaussian beam fixture: the working
// record, a private store and the settings at their defaults.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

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
    PhotometricRecord r;
    r.Filename = "/t/flood.ies";
    r.Keywords.ReDim(0);
    r.NumLamps = 1;
    r.LumensPerLamp = lumens;
    r.TotalLumens = lumens;
    r.Multiplier = 1;
    r.PhotometricType = type;
    r.UnitsType = 1;
    r.BallastFactor = 1;
    r.InputWatts = 100;
    r.NumHorAngles = int(hor.size());
    r.NumVertAngles = int(vert.size());
    r.HorAngles.ReDim(r.NumHorAngles);
    r.VertAngles.ReDim(r.NumVertAngles);
    r.Candela.ReDim(r.NumHorAngles, r.NumVertAngles);
    for (int i = 1; i <= r.NumHorAngles; ++i) r.HorAngles(i) = hor[size_t(i - 1)];
    for (int j = 1; j <= r.NumVertAngles; ++j) r.VertAngles(j) = vert[size_t(j - 1)];
    for (int i = 1; i <= r.NumHorAngles; ++i)
      for (int j = 1; j <= r.NumVertAngles; ++j) r.Candela(i, j) = float(f(r.HorAngles(i), r.VertAngles(j)));
    return r;
  }
  static std::vector<float> steps(float first, float last, float step) {
    std::vector<float> v;
    for (float a = first; a <= last + 1e-3f; a += step) v.push_back(a);
    return v;
  }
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
