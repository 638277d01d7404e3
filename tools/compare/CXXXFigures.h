#pragma once
// The figures of the comparison tool's 3-D view as pure functions of a compared record: its line
// figure, point figure and translucent solid at the comparison's common scale, its maximum-candela
// markers, and the two reference systems. CXXX compiles each into a display list; tests read the
// vertex lists directly.
//
// A candela value c lies at the distance c / S (S the scale). Type C points (PhotometricType 1)
// P(H, V) = (-sin V sin H, -cos V, sin V cos H) r are drawn in the sign copies (x, y, z), (-x, y, z),
// (-x, y, -z), (x, y, -z) that the symmetry class asks for; horizontal angle 0 lies toward -Z and
// 90 toward -X in (x, y, -z), the nadir toward -Y. Every other type is drawn as type B:
// B(H, V) = (cos V sin H, -cos V cos H, -sin V) r, its mirror copies B(-H, V) and B(H, -V); the beam
// axis points toward -Y.
//
// Symmetry classes: type C 0 one plane, 1 quadrant, 2 about the 0-180 plane, 3 none, 4 about the
// 90-270 plane; type B 5 one quarter, 6 one side of the horizontal angles, 7 one side of the
// vertical angles, 8 full.
#include "readers/PhotometricRecord.h"
#include "view3d/Figures.h"

namespace CXXXFigures {

using view3d::Figure;
using view3d::Primitive;
using view3d::Vertex;

struct FileInput {
  const PhotometricRecord& record;
  int symmetryClass;
  double scale;        // S; 0 raises "Division by zero"
  int maxHorIndex;     // the maximum's angle indexes (1-based) in HorAngles and VertAngles
  int maxVertIndex;
};

// One line strip per plane and mirror copy; type C strips end at the origin when the last vertical
// angle is exactly 90.
Figure BuildLine(const FileInput& in, float r, float g, float b);
// The line figure's vertices as separate points (origin vertex included).
Figure BuildPoint(const FileInput& in, float r, float g, float b);
// Triangle strips between neighbouring planes of each mirror copy, alpha 0.25, shaded: each vertex
// with the outward normal of the surface at its point (view3d::gsbSmoothNormals).
Figure BuildSolid(const FileInput& in, float r, float g, float b);
// Magenta segments from u to 1.4 u along every copy u of the maximum's unit direction.
Figure BuildMaxCD(const FileInput& in);
// The type C system with its horizontal parts in translucent blue (alpha 0.5), and the type B one.
Figure BuildWRS_C();
Figure BuildWRS_B();

}  // namespace CXXXFigures
