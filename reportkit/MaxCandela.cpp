#include "reportkit/MaxCandela.h"

namespace ReportSupport {

namespace {

bool taken(double value, double max, MaxTie tie) { return tie == MaxTie::First ? value > max : value >= max; }

}  // namespace

MaxCandelaScan gfnScanMaxCandela(const PhotometricRecord& r, MaxTie tie) {
  MaxCandelaScan s;
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v) {
      const double cd = r.Candela(h, v);
      if (taken(cd, s.Max, tie)) {
        s.Max = cd;
        s.VertAngle = r.VertAngles(v);
        s.HorAngle = r.HorAngles(h);
        s.VertIndex = v;
        s.HorIndex = h;
      }
      if (r.VertAngles(v) < 90 && taken(cd, s.MaxBelow90, tie)) {
        s.MaxBelow90 = cd;
        s.Below90VertAngle = r.VertAngles(v);
        s.Below90HorAngle = r.HorAngles(h);
      }
    }
  return s;
}

void gsbFindMaxCandela(PhotometricRecord& r, MaxTie tie) {
  const MaxCandelaScan s = gfnScanMaxCandela(r, tie);
  r.MaxCandela = s.Max;
  if (s.HorIndex == 0) return;
  r.MaxCandelaVertAngle = s.VertAngle;
  r.MaxCandelaHorAngle = s.HorAngle;
}

}  // namespace ReportSupport
