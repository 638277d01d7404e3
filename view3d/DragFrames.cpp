#include "view3d/DragFrames.h"

#include <cmath>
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

// A copy with every horStep-th horizontal and vertStep-th vertical angle.
PhotometricRecord thinned(const PhotometricRecord& r, int horStep, int vertStep) {
  PhotometricRecord out = r;
  if (horStep <= 1 && vertStep <= 1) return out;
  const std::vector<int> h = kept(r.NumHorAngles, horStep), v = kept(r.NumVertAngles, vertStep);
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

}  // namespace

int gfnDragStep(int horAngles, int vertAngles) {
  int step = 1;
  while (keptCount(horAngles, step) * keptCount(vertAngles, step) > kDragGridPoints) ++step;
  return step;
}

PhotometricRecord gfnDragRecord(const PhotometricRecord& r, int step) { return thinned(r, step, step); }

int gfnLineStep(const PhotometricRecord& r) {
  if (r.NumHorAngles < 3) return 1;
  const double spacing = std::fabs(double(r.HorAngles(r.NumHorAngles)) - r.HorAngles(1)) / (r.NumHorAngles - 1);
  if (!(spacing > 0) || spacing >= kLinePlaneSpacing) return 1;
  return static_cast<int>(std::ceil(kDenseLineSpacing / spacing - 1e-9));
}

PhotometricRecord gfnLineRecord(const PhotometricRecord& r) { return thinned(r, gfnLineStep(r), 1); }

}  // namespace view3d
