#pragma once
// The figures of the viewer's 3-D view as plain vertex lists, free of any window or GL code: the
// candela solid with its mirror copies and the maximum-candela marks, the two reference systems
// with their stroked labels, and the outline of the luminous opening. The 3-D view (CXXX)
// compiles each figure into one display list; tests read the lists directly.
//
// Model coordinates: right-handed, y up, the luminaire at the origin, one unit = the maximum
// candela (the solid reaches 1 at its maximum). Degrees become radians with 0.01745329.
// Candela solid, type C (PhotometricType 1): P = (-r sin V sin H, -r cos V, r sin V cos H), so
// V = 0 points down (-y), H = 0 towards +z and H = 90 towards -x. Every other type:
// Q = (r cos V sin H, -r cos V cos H, -r sin V): V = H = 0 down, H = 90 towards +x, V > 0
// towards -z. r = Candela(h, v) / MaxCandela.
#include "readers/PhotometricRecord.h"
#include "view3d/Figures.h"

#include <string>
#include <vector>

namespace View3DGeometry {

using view3d::Vertex;
using view3d::Primitive;
using view3d::Figure;
using view3d::kDegToRad;

// What the solid and the marks read of the viewer's display preparation of record 1.
struct WebInput {
  const PhotometricRecord& record;
  double maxCandela;                   // MaxCandela
  const rt::Array1<int>& maxVertIndex;  // MaxVertIndex, entries 1..count
  const rt::Array1<int>& maxHorIndex;   // MaxHorIndex, as many entries
  int symmetryClass;                   // WebSymmetryClass, 0 to 8
  long backColor;                      // the 3-D background, &HBBGGRR
};

// The candela solid: one line strip per plane and mirror copy of the symmetry class; black lines
// on a background of exactly &HFFFFFF, white on every other.
Figure BuildWeb(const WebInput& in);
// The maximum-candela marks: one group of magenta segments from u to 1.4 u for every maximum and
// every copy of its direction u.
Figure BuildMaxCD(const WebInput& in);

// The reference systems (view3d's), the type C one with its horizontal parts in yellow.
inline Figure BuildWRS_C() { return view3d::BuildWRS_C(); }
inline Figure BuildWRS_B() { return view3d::BuildWRS_B(); }

// The blue outline of the luminous opening of the given shape code, 0.15 units in size.
Figure BuildFixture(int shapeCode, float width, float length, float height);
// The shape code of record 1 by the rules of its edition ("2002" anywhere in the first keyword
// line selects the 2002 rules), and the outline.
Figure BuildFixture(const PhotometricRecord& record);

}  // namespace View3DGeometry

// The viewer's luminous-shape codes: outline codes of its 3-D view (the editing tool has a pair
// of the same names that gives indexes of its shape list; each tool keeps its own).
namespace TView::luminaireDimension {
// Rules of the earlier LM-63 editions (codes 0, 2, 3, 5, 6, 7, 8, 9, 11).
int gfnShapeCode1995(const PhotometricRecord& record);
// Rules of LM-63-2002 (codes 0 to 14).
int gfnShapeCode2002(const PhotometricRecord& record);
}  // namespace TView::luminaireDimension
