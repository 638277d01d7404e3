/*
 * Builds a photometric record in memory from two angle lists and a candela function, and measures
 * how far a vertex lies from the origin.
 */
#pragma once
// Small records for the figure tests.
#include "tools/view/View3DGeometry.h"

#include <cmath>
#include <functional>
#include <vector>

inline PhotometricRecord makeRecord(int type, const std::vector<float>& hor, const std::vector<float>& vert,
                                    const std::function<double(int h, int v)>& candela) {
  PhotometricRecord r;
  r.PhotometricType = type;
  r.NumHorAngles = static_cast<int>(hor.size());
  r.NumVertAngles = static_cast<int>(vert.size());
  r.HorAngles.ReDim(r.NumHorAngles);
  r.VertAngles.ReDim(r.NumVertAngles);
  // The record's arrays count from 1 and the vectors from 0, so hor[0] lands in HorAngles(1).
  for (int h = 1; h <= r.NumHorAngles; ++h) r.HorAngles(h) = hor[h - 1];
  for (int v = 1; v <= r.NumVertAngles; ++v) r.VertAngles(v) = vert[v - 1];
  r.Candela.ReDim(r.NumHorAngles, r.NumVertAngles);
  // candela receives these 1-based indices, not the angles themselves.
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v) r.Candela(h, v) = candela(h, v);
  return r;
}

inline double lengthOf(const View3DGeometry::Vertex& p) {
  return std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z);
}
