#pragma once
// The figures of the 3-D views as plain vertex lists, and their compiling into display lists. A
// figure is a list of primitives, each a group of vertices drawn with one GL primitive in one
// colour; `part` names what the group is ("ticks", "label V0" ...), so that a list reads as the
// figure it draws and tests can find it. The reference systems of the viewer and of the comparison
// tool are built here: angle circles of radius 1.1 through every whole degree, ticks every 30
// degrees from 1.1 in to 1.0, the green nadir (beam axis) line and stroked labels in cells 0.05 wide
// and 0.1 high.
//
// Model coordinates: right-handed, y up, the luminaire at the origin. Degrees become radians with
// 0.01745329; sines and cosines in double precision, points in single.
#include <functional>
#include <string>
#include <vector>

namespace view3d {

struct Vertex {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vertex&) const = default;
};

struct Primitive {
  enum Kind { LineStrip, Lines, LineLoop, TriangleStrip, Points };
  Kind kind = LineStrip;
  float red = 1, green = 1, blue = 1;
  std::string part;
  std::vector<Vertex> vertices;
  float alpha = 1;  // below 1: translucent (the view blends by source alpha)
  // A label: the unit direction from which it reads correctly; zero for every other part.
  Vertex facing{};
  // A shaded surface: the unit normal at each vertex (one a vertex). The primitive is then drawn
  // lit by the context's lights, its colour and alpha the material of both faces, the colours
  // between its vertices smooth; without normals it is drawn unlit in its colour.
  std::vector<Vertex> normals;
  bool Shaded() const { return !normals.empty() && normals.size() == vertices.size(); }
};
using Figure = std::vector<Primitive>;

// The farthest any point of either reference system lies from the origin: the labels over the
// zenith and under the nadir reach 1.25 up or down and 0.055 to the side.
inline constexpr float kReferenceReach = 1.26f;

// Whether a label's reading side faces the eye under the given model-view matrix (column-major,
// as GL gives it): seen from behind or edge-on a label reads mirrored or not at all, and lies
// over the label in front of it.
bool gfnLabelFacesEye(const Primitive& label, const float (&modelview)[16]);

inline constexpr double kDegToRad = 0.01745329;

// Sine and cosine of the whole degrees 0 to 360, as Singles.
float SinDeg(int degrees);
float CosDeg(int degrees);

// The colour of the type C system's horizontal circle, its ticks and its four angle labels.
struct Rgba {
  float red = 1, green = 1, blue = 0, alpha = 1;
};

// Type C: the horizontal circle (1.1 sin a, 0, 1.1 cos a) with ticks at 0, 30, ..., 360 and the
// labels 0 (at z = -1.15), 90 (x = -1.15), 180 (z = 1.15), 270 (x = 1.15) from height 0.05 to 0.15,
// in the given colour; the red vertical half circle (0, 1.1 cos a, -1.1 sin a), a = 0 to 180, with
// ticks at 0 to 150 and the red labels V0 below the nadir and 180 above the zenith; the nadir.
Figure BuildWRS_C(const Rgba& horizontal = {});
// Type B: the yellow horizontal-angle arc (-1.1 sin a, 1.1 cos a, 0), a = 90 to 270, ticks 90 to
// 270; the red vertical-angle arc (0, -1.1 sin a, -1.1 cos a), a = 0 to 180, ticks 0 to 150; the
// beam axis; a white 0 below it, red V90 (z = -1.15) and -90 (z = 1.15), yellow H90 (x = 1.15)
// and -90 (x = -1.15).
Figure BuildWRS_B();

// Gives every vertex of a figure's triangle strips the outward normal of the surface there: the
// sum of the normals of the triangles about its point, whichever strip holds them, each weighted
// by its angle at the point. The strips of neighbouring planes and mirror copies share the points of their
// common edges; points that round to the same 1/65536 of a unit in each coordinate are one point.
// A candela solid is a radial surface about the origin, so the side of a strip away from the
// origin is its outside: a strip's triangles are turned that way, as most of its area faces by
// its winding (a mirror copy winds the other way). A point whose triangles have no area (the
// points of zero candela at the origin) gets a zero normal, which the light leaves at the ambient
// colour. Other primitives are left as they are.
void gsbSmoothNormals(Figure& fig);

// The GL state of a shaded primitive: lighting on, smooth shading, the colour and alpha as the
// ambient and diffuse material of both faces (through the current colour). The caller saves and
// restores the lighting attributes.
void gsbShadedMaterial(float red, float green, float blue, float alpha);

// Sends a figure to GL: each primitive in its colour (with its alpha when below 1), a shaded one lit
// with its normals (the lighting attributes kept).
void gsbEmitFigure(const Figure& fig);
// Compiles one figure into a new display list, unlit (but for its shaded primitives) inside saved
// lighting and current-colour attributes, and gives its identifier; with saveMatrix the matrix is pushed and popped around
// the compiling. The figure is built before the list opens, so that an error in building leaves
// the list closed and the attributes and matrix restored; the error then reaches the caller. The
// view's context must be current.
long gfnCompileFigure(const std::function<Figure()>& build, bool saveMatrix);

}  // namespace view3d
