// The drag copy of a web: its step from the grid's size and the angles and values it keeps.
#include "view3d/DragFrames.h"

#include <gtest/gtest.h>

namespace {

PhotometricRecord grid(int nh, int nv) {
  PhotometricRecord r;
  r.NumHorAngles = nh;
  r.NumVertAngles = nv;
  r.HorAngles.ReDim(nh);
  r.VertAngles.ReDim(nv);
  r.Candela.ReDim(nh, nv);
  for (int i = 1; i <= nh; ++i) r.HorAngles(i) = float(i - 1);
  for (int j = 1; j <= nv; ++j) r.VertAngles(j) = float(j - 1) / 2;
  for (int i = 1; i <= nh; ++i)
    for (int j = 1; j <= nv; ++j) r.Candela(i, j) = 1000.0 * i + j;
  return r;
}

TEST(DragStep, GrowsUntilTheCopyFits) {
  struct Row {
    int nh, nv, step;
  };
  for (const Row& row : {Row{1, 19, 1}, Row{73, 37, 1}, Row{125, 200, 1}, Row{361, 181, 2}, Row{361, 263, 2},
                         Row{1441, 721, 7}}) {
    SCOPED_TRACE(std::to_string(row.nh) + " x " + std::to_string(row.nv));
    EXPECT_EQ(view3d::gfnDragStep(row.nh, row.nv), row.step);
  }
}

TEST(DragRecord, KeepsEveryStepthAngleAndTheLast) {
  PhotometricRecord r = grid(8, 5);
  r.PhotometricType = 2;
  r.MaxCandela = 8005;
  const PhotometricRecord copy = view3d::gfnDragRecord(r, 3);
  ASSERT_EQ(copy.NumHorAngles, 4);  // 1, 4, 7 and the last, 8
  ASSERT_EQ(copy.NumVertAngles, 3);  // 1, 4 and the last, 5
  const int h[] = {1, 4, 7, 8}, v[] = {1, 4, 5};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(copy.HorAngles(i), r.HorAngles(h[i - 1]));
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(copy.Candela(i, j), r.Candela(h[i - 1], v[j - 1]));
  }
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(copy.VertAngles(j), r.VertAngles(v[j - 1]));
  EXPECT_EQ(copy.PhotometricType, 2);
  EXPECT_EQ(copy.MaxCandela, 8005);
  // A step of 1 copies the web whole; so does a step on a single angle.
  const PhotometricRecord whole = view3d::gfnDragRecord(r, 1);
  EXPECT_EQ(whole.NumHorAngles, 8);
  EXPECT_EQ(view3d::gfnDragRecord(grid(1, 5), 2).NumHorAngles, 1);
}

}  // namespace
