#pragma once
// Smooth-coloured triangles of one alpha drawn straight into the 3-D view's bitmap, as the software
// renderer draws them with blending by the source's alpha (or none) and no depth test, but without
// its set-up of each triangle, which is most of its time for a fine web's small triangles. The
// renderer's rules are kept: corners snapped to a 256th of a pixel, a pixel drawn where its centre
// lies inside (on an edge only for the edges that face the left or the bottom), colours
// interpolated in the eye's space and rounded to 8 bits, and each channel blended in 8 bits with
// rounding. What differs from the renderer is the last bit of a colour's interpolation and of a
// corner's projection, a level of a channel now and then.
#include <cstddef>
#include <cstdint>

namespace view3d {

// A corner in window coordinates (pixel centres on whole numbers, y up), one over its clip w
// (colours are interpolated in the eye's space, as the renderer does under a perspective), and its
// colour 0 to 1.
struct SoftCorner {
  float x = 0, y = 0, overW = 1;
  float red = 0, green = 0, blue = 0;
};

// Where the triangles go: rows of 4 bytes a pixel (blue, green, red, alpha), the top row first,
// and the window's pixels that may be drawn (the viewport within the bitmap), from and to inclusive,
// in window coordinates.
struct SoftTarget {
  std::uint8_t* bits = nullptr;
  int width = 0, height = 0;
  int fromX = 0, fromY = 0, toX = -1, toY = -1;
  bool blend = true;        // source alpha over one minus source alpha; else the source replaces
  bool writeAlpha = true;   // the fourth byte is written (the colour mask's alpha)
};

// The box of the pixels drawn, in window coordinates; empty (from past to) when none was.
struct SoftBox {
  int fromX = 1, fromY = 1, toX = 0, toY = 0;
  bool Empty() const { return fromX > toX || fromY > toY; }
  void Add(const SoftBox& b) {
    if (b.Empty()) return;
    if (Empty()) {
      *this = b;
      return;
    }
    fromX = fromX < b.fromX ? fromX : b.fromX;
    fromY = fromY < b.fromY ? fromY : b.fromY;
    toX = toX > b.toX ? toX : b.toX;
    toY = toY > b.toY ? toY : b.toY;
  }
};

// How far from the window's origin a corner may lie, in pixels: its coordinates in 256ths of a
// pixel, and their differences, then fit 32 bits, and an edge's side of a centre 64.
inline constexpr float kSoftReach = float(1 << 21);

// Draws the triangles (three indices into `corners` each), in their order, in the colour of
// their corners and the one alpha. A triangle with a corner beyond kSoftReach (or not a number)
// is left out: a caller sends the renderer such a triangle. Gives the box drawn.
SoftBox gfnSoftTriangles(const SoftTarget& target, const SoftCorner* corners, const std::uint32_t* triangles,
                         std::size_t count, float alpha);

}  // namespace view3d
