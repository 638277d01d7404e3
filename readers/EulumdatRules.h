#pragma once
// The EULUMDAT rules that both EULUMDAT readers follow (the host's and the opening tool's), so
// that both give the same record for the same file: the planes a symmetry indicator leaves in
// the file, the flux per lamp, the scale from cd/klm to cd, and the expansion of the stored
// planes into Type C horizontal angles.
#include <vector>

#include "readers/PhotometricRecord.h"

namespace VeldraMain::detail {

// The number of C planes the file stores for symmetry indicator isym and Mc C angles: Mc (0 and
// any unknown value), 1 (1), R(Mc/2 + 1) (2), R(Mc/2 + h) - h + 1 with h = R(3 Mc/4 + 1) (3),
// R(Mc/4 + 1) (4); R rounds half to even.
int EulumdatStoredPlanes(int isym, int mc);

// The C-angle list cut to the stored planes (for isym 1 the single angle 0).
void EulumdatKeepStoredAngles(rt::Array1<float>& cAngles, int isym, int planes);

// Lumens per lamp of a lamp set: the flux itself when the first set's count is negative
// (absolute photometry), else flux / count (a count of 0 raises 11 "Division by zero").
float EulumdatFluxPerLamp(float flux, int firstSetCount, int count);

// cd/klm to cd for the record's lamps: NumLamps x LumensPerLamp / 1000; a count below 1 marks
// absolute photometry: NumLamps becomes its absolute value, the scale LumensPerLamp / 1000 and
// LumensPerLamp -1. TotalLumens ends as 0.
float EulumdatLumenScale(PhotometricRecord& r);

// One intensity in candela: the item (cd/klm) times the scale, at single precision.
inline float EulumdatCandela(double item, float scale) { return static_cast<float>(item * scale); }

// Fills NumHorAngles, HorAngles and Candela from the stored planes (grid plane by plane, Ng
// values each, in file order). Isym 3 stores C270 .. C0 .. C90: file plane k stands at
// 270 - C(k), so the record runs 90 .. 270 with the last stored plane first. Isym 0 gains a
// plane at 360, a copy of plane 1, unless its last C angle is 360.
void EulumdatExpandPlanes(PhotometricRecord& r, int isym, const rt::Array1<float>& cAngles,
                          const std::vector<float>& grid, int planes, int ng);

}  // namespace VeldraMain::detail
