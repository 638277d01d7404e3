#pragma once
// Synthetic photometric webs for the report tools' tests: a type C record over given angles with
// candela f(h, v), one lamp, feet, ballast factor 1, and evenly stepped angle lists.
#include <functional>
#include <string>
#include <vector>

#include "readers/PhotometricRecord.h"

inline PhotometricRecord ReportTestWeb(const std::vector<float>& hor, const std::vector<float>& vert,
                                       const std::function<double(double, double)>& f, float lumens, float watts) {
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

// first, first + step ... up to last.
inline std::vector<float> ReportTestSteps(float first, float last, float step) {
  std::vector<float> v;
  for (float a = first; a <= last + 1e-3f; a += step) v.push_back(a);
  return v;
}
