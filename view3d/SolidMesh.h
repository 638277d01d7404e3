#pragma once
// A large solid drawn without its triangles that cover no pixel, and without the renderer's set-up
// of the others. Most triangles of a fine web are smaller than a pixel at the usual window sizes,
// and the software renderer finds that a triangle covers no pixel centre only after it has
// transformed and set it up, which is most of a frame's time. A SolidMesh holds a figure's
// triangle strips as triangles, in their order, on a vertex buffer that holds the points
// neighbouring strips share once. Each frame it projects the points under the context's matrices
// and viewport and keeps, in the same order, the triangles that hold a pixel centre (the triangle
// widened by a 64th of a pixel, far more than the renderer's rounding; a triangle whose box holds
// many centres is taken as holding one) and every triangle with a corner at or behind the eye's
// plane. A triangle left out would have drawn no pixel. It draws the kept triangles itself, into
// the bitmap beside the renderer (gfnSoftTriangles, lit as the renderer lights them), where the
// context's state is one that draws as the renderer would and every corner lies between the near
// and the far plane; else it sends them to the renderer. Drawn either way the frame is the
// renderer's: the same pixels unlit, and shaded within a level of each colour.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "view3d/Figures.h"
#include "view3d/SoftTriangles.h"

namespace view3d {

class SolidMesh {
 public:
  SolidMesh() = default;
  // The vertex buffer goes with the view's context (mMain::gsbReleaseGL).
  SolidMesh(const SolidMesh&) = delete;
  SolidMesh& operator=(const SolidMesh&) = delete;

  // Replaces the mesh by the figure's triangles and loads its vertex buffer (the view's context
  // must be current), with their normals when the figure is shaded. A figure with another kind of
  // primitive, a second colour, or normals on only some of its strips leaves the mesh empty; the
  // view then draws the figure's display list.
  void Load(const Figure& fig);
  // Frees the vertex buffer (the view's context must be current) and empties the mesh.
  void Clear();
  bool Empty() const { return corners_.empty(); }
  std::size_t Triangles() const { return corners_.size() / 3; }
  // Draws the mesh as the figure's display list draws it (unlit in its colour), or shaded by the
  // context's lights as the figure sent to GL draws it (within a level; a display list's lit
  // colours differ by a level or two), the lighting and the current colour kept, without the
  // triangles that cover no pixel under the current matrices and viewport; gives the number of
  // triangles drawn. The same as Cull, then DrawKept of all it kept. What GL draws after it in
  // the same frame goes through view3d::gl, which hands GL the mesh's pixels first.
  std::size_t Draw() const { return DrawKept(0, Cull()); }
  // Keeps, in their order, the triangles that may cover a pixel under the current matrices and
  // viewport; gives their number.
  std::size_t Cull() const;
  // The triangles the last Cull kept; all of them before the mesh's first Cull.
  std::size_t Kept() const { return scratch_.culled ? scratch_.kept : Triangles(); }
  // Draws the kept triangles from `from` up to `to` (of the last Cull, the matrices unchanged
  // since), as Draw draws them: drawing a cull's triangles in consecutive ranges gives the pixels
  // of one Draw. Gives the number drawn.
  std::size_t DrawKept(std::size_t from, std::size_t to) const;
  // Of the triangles drawn since the last Cull, those the mesh drew into the bitmap itself.
  std::size_t DrawnBeside() const { return scratch_.drawnBeside; }

 private:
  std::vector<float> xyz_;              // x, y, z of each vertex
  std::vector<float> normals_;          // and of its normal, in a shaded mesh
  std::vector<std::uint32_t> corners_;  // three vertex indices a triangle
  float red_ = 1, green_ = 1, blue_ = 1, alpha_ = 1;
  bool shaded_ = false;  // the buffer holds the normals after the points
  unsigned buffer_ = 0;
  // A corner in window coordinates, with the columns and rows of the pixel centres within the
  // margin of it: a triangle's box holds the centres from the least of its corners' first column
  // to the greatest of their last. x is not a number for a corner at or behind the eye's plane or
  // far outside the window, whose columns and rows reach so far that its triangle is always drawn.
  struct Corner {
    float x = 0, y = 0;
    int fromX = 0, toX = 0, fromY = 0, toY = 0;
  };
  // Whether the triangle may cover a pixel centre; a box of more centres than kCentresAsked is
  // taken as covering one.
  static bool mayCover(const Corner& a, const Corner& b, const Corner& c);
  static constexpr int kCentresAsked = 6;
  // Draws the kept triangles from `from` to `to` into the bitmap beside the renderer, where the
  // context's state is one that gfnSoftTriangles draws as the renderer would and every corner lies
  // within the pixels that may be drawn; false where it does not.
  bool drawSoft(std::size_t from, std::size_t to) const;
  // What GL's lighting of a shaded mesh takes: the ambient light and light 0 from far.
  struct Lights;
  // Whether the context draws the triangles as gfnSoftTriangles does (its blending, write mask
  // and, for a shaded mesh, its lights, which it reads).
  static bool softState(bool shaded, SoftTarget& target, Lights& lights);
  // The corners of the last cull as drawn beside the renderer, lit by the context's lights.
  void lightCorners(const Lights& lights) const;
  // What Draw works out in each frame, kept from frame to frame.
  struct Scratch {
    std::vector<Corner> corners;
    std::vector<std::uint32_t> drawn;
    std::size_t kept = 0;  // triangles, the first of `drawn`
    std::size_t drawnBeside = 0;  // of them, since the cull
    bool culled = false;
    std::array<double, 9> normalTurn{};  // the model view's normal matrix at the cull, row by row
    std::vector<float> overW;            // one over each corner's clip w
    std::vector<SoftCorner> soft;        // the corners as drawn beside the renderer, lit
    bool softLit = false;                // since the cull
  };
  mutable Scratch scratch_;
};

}  // namespace view3d
