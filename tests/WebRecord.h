#pragma once
// A photometric record built in a test: its type, its angle sets and a candela value for every
// grid point, given by the point's indices (1-based) or by its angles.
#include <functional>
#include <vector>

#include "readers/PhotometricRecord.h"

inline PhotometricRecord WebByIndex(int type, const std::vector<float>& hor, const std::vector<float>& vert,
                                    const std::function<double(int h, int v)>& cd) {
  PhotometricRecord r;
  r.PhotometricType = type;
  r.Multiplier = 1;
  r.NumHorAngles = int(hor.size());
  r.NumVertAngles = int(vert.size());
  r.HorAngles.ReDim(r.NumHorAngles);
  r.VertAngles.ReDim(r.NumVertAngles);
  for (int i = 1; i <= r.NumHorAngles; ++i) r.HorAngles(i) = hor[i - 1];
  for (int j = 1; j <= r.NumVertAngles; ++j) r.VertAngles(j) = vert[j - 1];
  r.Candela.ReDim(r.NumHorAngles, r.NumVertAngles);
  for (int i = 1; i <= r.NumHorAngles; ++i)
    for (int j = 1; j <= r.NumVertAngles; ++j) r.Candela(i, j) = cd(i, j);
  return r;
}

inline PhotometricRecord WebByAngle(int type, const std::vector<float>& hor, const std::vector<float>& vert,
                                    const std::function<double(float h, float v)>& cd) {
  return WebByIndex(type, hor, vert, [&](int i, int j) { return cd(hor[i - 1], vert[j - 1]); });
}

// from, from + step, ... up to to.
inline std::vector<float> AngleSteps(float from, float to, float step) {
  std::vector<float> out;
  for (float a = from; a <= to + 0.001f; a += step) out.push_back(a);
  return out;
}
