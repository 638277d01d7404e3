// The luminous-shape codes: record 1's signed width, length and height as the index of the edit
// window's shape list, by the LM-63-1995 rules (0 to 8) and the LM-63-2002 rules (0 to 14). Only
// signs and exact equalities of the single-precision values count.
#include "readers/VeldraMain.h"
#include "tools/edit/DataOps.h"

namespace luminaireDimension {

int gfnShapeCode1995() {
  const PhotometricRecord& r = VeldraMain::ScratchRecords(1);
  const float W = r.Width, L = r.Length, H = r.Height;
  if (W > 0) return L > 0 ? 1 : (L == 0 ? 8 : 4);
  if (W == 0) return (L == 0 && H == 0) ? 0 : 7;
  if (L > 0) return 4;
  if (L < 0) return 6;
  return H > 0 ? 3 : (H == 0 ? 2 : 5);
}

int gfnShapeCode2002() {
  const PhotometricRecord& r = VeldraMain::ScratchRecords(1);
  const float W = r.Width, L = r.Length, H = r.Height;
  if (W == 0) return 0;
  if (W > 0) {
    if (L > 0) return H != 0 ? 1 : 9;
    return L == H ? 8 : 12;
  }
  if (L > 0) return W == H ? 7 : 11;
  if (L == 0) return W == H ? 13 : 14;
  if (W == L) return H > 0 ? 3 : (H == 0 ? 2 : 5);
  return H > 0 ? 4 : (H == 0 ? 10 : 6);
}

}  // namespace luminaireDimension
