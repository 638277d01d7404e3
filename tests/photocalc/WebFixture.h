#pragma once
// Synthetic photometry for the calculation tests: a web sampled from a function and loaded.
#include <cmath>
#include <functional>
#include <vector>

#include "photocalc/PhotometricCalculator.h"

namespace webtest {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

inline std::vector<double> Range(double first, double last, double step) {
  std::vector<double> r;
  for (int k = 0; first + k * step <= last + 1e-9; ++k) r.push_back(first + k * step);
  return r;
}

// LoadPhotometry arguments of a web whose candela is f(h, v) at the given angles.
inline photocalc::LoadPhotometryArgs Web(int type, const std::vector<double>& hor,
                                         const std::vector<double>& vert,
                                         const std::function<double(double, double)>& f) {
  photocalc::LoadPhotometryArgs a;
  a.NumLamps = 1;
  a.LumensPerLamp = -1;
  a.TotalLumens = -1;
  a.PhotometricType = type;
  a.NumHorAngles = static_cast<int>(hor.size());
  a.NumVertAngles = static_cast<int>(vert.size());
  a.HorAngles.ReDim(a.NumHorAngles);
  a.VertAngles.ReDim(a.NumVertAngles);
  a.Candela.ReDim(a.NumHorAngles, a.NumVertAngles);
  for (int h = 1; h <= a.NumHorAngles; ++h) a.HorAngles(h) = static_cast<float>(hor[h - 1]);
  for (int v = 1; v <= a.NumVertAngles; ++v) a.VertAngles(v) = static_cast<float>(vert[v - 1]);
  for (int h = 1; h <= a.NumHorAngles; ++h)
    for (int v = 1; v <= a.NumVertAngles; ++v) a.Candela(h, v) = f(hor[h - 1], vert[v - 1]);
  a.CandelaScale = 1;
  return a;
}

inline void Load(const photocalc::LoadPhotometryArgs& a) {
  photocalc::PhotometricCalculator calc;
  calc.LoadPhotometry(a);
}

}  // namespace webtest
