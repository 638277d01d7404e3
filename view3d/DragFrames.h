#pragma once
// The frames of a 3-D view while the mouse drags the solid. A drag asks for a frame at every
// mouse move, so that the solid follows the hand; a large web then draws from a copy with every
// step-th plane and angle (DragRecord), and the first frame after the button's release is the full
// one again. Both views (the viewer's and the comparison tool's) keep one DragFrames and compile
// their drag lists from DragRecord next to the full lists.
#include "readers/PhotometricRecord.h"

namespace view3d {

class DragFrames {
 public:
  // A mouse move with the left button held: frames are drag frames until the release.
  void Moved() { dragging_ = true; }
  // The frame about to be drawn: true for a drag frame (remembered, so that the release knows
  // that the canvas shows one).
  bool Reduced() {
    shown_ = dragging_;
    return dragging_;
  }
  // The button's release: true when the canvas shows a drag frame, which the caller replaces by
  // a full frame.
  bool Released() {
    const bool replace = shown_;
    dragging_ = shown_ = false;
    return replace;
  }
  bool Dragging() const { return dragging_; }

 private:
  bool dragging_ = false;
  bool shown_ = false;
};

// The grid points (horizontal x vertical angles) that a drag frame of one web draws at most: three
// such solids, translucent, draw in a quarter to a third of a still frame's time at 1600 x 1000.
inline constexpr long kDragGridPoints = 12000;
// The step of a drag copy: 1 (the web itself) for a grid within kDragGridPoints, else the
// smallest step whose copy fits.
int gfnDragStep(int horAngles, int vertAngles);
// A copy of the record with every step-th horizontal and vertical angle from the first, the last
// of each always kept (so that a closing angle such as 90 or 360 stays), and the candela values of
// those angles; every other field as the record has it.
PhotometricRecord gfnDragRecord(const PhotometricRecord& record, int step);

// The planes of a thinned line figure. Lines of planes closer than kLinePlaneSpacing degrees cover
// every pixel of the solid, which then shows as one flat shape: a copy of such a web keeps every
// step-th plane (the last always kept), at least kDenseLineSpacing degrees apart; a coarser web
// keeps every plane. The viewer draws its drag frames from such a copy and its still frame from
// the whole web; the comparison tool draws its line figures from it.
inline constexpr double kLinePlaneSpacing = 2.5;
inline constexpr double kDenseLineSpacing = 5;
// The step between the planes drawn (1: every plane), by the mean spacing of the horizontal angles.
int gfnLineStep(const PhotometricRecord& record);
// A copy of the record with the planes of gfnLineStep (every vertical angle kept).
PhotometricRecord gfnLineRecord(const PhotometricRecord& record);

}  // namespace view3d
