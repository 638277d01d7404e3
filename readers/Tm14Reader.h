#pragma once
// The TM14 reader's angle-set completion, run after a reading without any message.
#include <functional>

#include "readers/PhotometricRecord.h"

namespace VeldraMain {

// What the reading found missing at the ends of the angle sets.
struct Tm14Completion {
  bool SortNeeded = false;  // Type C planes starting at 270
  bool PrependVertical = false;  // Type B: a zero row at -90 (first angle negative) or 0
  float PrependVerticalAngle = 0;
  bool AppendVertical = false;  // Type B: a zero row at 90
  bool PrependHorizontal = false;  // Type B: a zero plane at -90 (first angle negative) or 0
  float PrependHorizontalAngle = 0;
  bool AppendHorizontal = false;  // a plane at 90 (Type B, zero) or 360 (sorted Type C, plane 1)
  float AppendHorizontalAngle = 0;
};

// Completes the angle sets of record (counts, angles and Candela; every intensity passes through
// single precision): the Type C sort from 270, then afterSort (when given), then the rows and
// planes the pending marks ask for and the 360 plane of a full circle. Failures are raised to the
// reader.
void gsbSortTM(PhotometricRecord& record, Tm14Completion pending,
               const std::function<void(PhotometricRecord&)>& afterSort = {});

namespace detail {
// What both TM14 readers (the host's and the opening tool's) check and mark on the angle sets.
inline constexpr const char* kTm14NotAscending = "Vertical angles are not in ascending order";
// The vertical rules by type (B: range and the rows to add; C: the pole index and the range),
// each broken rule handed to complain. NumVertAngles must be at least 1.
void Tm14VerticalRules(const PhotometricRecord& r, Tm14Completion& pending, int& pole,
                       const std::function<void(const char*)>& complain);
// The horizontal rules by type (B: range and the planes to add; C: the first and last angle,
// and the sort of a set that starts at 270).
void Tm14HorizontalRules(const PhotometricRecord& r, Tm14Completion& pending,
                         const std::function<void(const char*)>& complain);
}  // namespace detail

}  // namespace VeldraMain
