#include "view3d/DragFrames.h"

#include <vector>

namespace view3d {
namespace {

// 1, 1 + step, ... and the last index.
std::vector<int> kept(int count, int step) {
  std::vector<int> out;
  for (int i = 1; i <= count; i += step) out.push_back(i);
  if (count >= 1 && out.back() != count) out.push_back(count);
  return out;
}

long keptCount(int count, int step) { return count < 1 ? 0 : (count - 1 + step - 1) / step + 1; }

}  // namespace

int gfnDragStep(int horAngles, int vertAngles) {
  int step = 1;
  while (keptCount(horAngles, step) * keptCount(vertAngles, step) > kDragGridPoints) ++step;
  return step;
}

PhotometricRecord gfnDragRecord(const PhotometricRecord& r, int step) {
  PhotometricRecord out = r;
  if (step <= 1) return out;
  const std::vector<int> h = kept(r.NumHorAngles, step), v = kept(r.NumVertAngles, step);
  out.NumHorAngles = static_cast<int>(h.size());
  out.NumVertAngles = static_cast<int>(v.size());
  out.HorAngles.ReDim(out.NumHorAngles);
  out.VertAngles.ReDim(out.NumVertAngles);
  out.Candela.ReDim(out.NumHorAngles, out.NumVertAngles);
  for (int i = 1; i <= out.NumHorAngles; ++i) out.HorAngles(i) = r.HorAngles(h[i - 1]);
  for (int j = 1; j <= out.NumVertAngles; ++j) out.VertAngles(j) = r.VertAngles(v[j - 1]);
  for (int i = 1; i <= out.NumHorAngles; ++i)
    for (int j = 1; j <= out.NumVertAngles; ++j) out.Candela(i, j) = r.Candela(h[i - 1], v[j - 1]);
  return out;
}

}  // namespace view3d
