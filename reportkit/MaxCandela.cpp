#include "reportkit/MaxCandela.h"

namespace ReportSupport {

MaxCandelaScan gfnScanMaxCandela(const PhotometricRecord& r, MaxTie tie) {
  MaxCandelaScan s;
  const bool last = tie == MaxTie::LastWins;
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v) {
      const double cd = r.Candela(h, v);
      if (cd > s.Max || (last && cd == s.Max && cd > 0)) {
        s.Max = cd;
        s.VertAngle = r.VertAngles(v);
        s.HorAngle = r.HorAngles(h);
        s.VertIndex = v;
        s.HorIndex = h;
      }
      if (r.VertAngles(v) < 90 && (cd > s.MaxBelow90 || (last && cd == s.MaxBelow90 && cd > 0))) {
        s.MaxBelow90 = cd;
        s.Below90VertAngle = r.VertAngles(v);
        s.Below90HorAngle = r.HorAngles(h);
      }
    }
  return s;
}

}  // namespace ReportSupport
