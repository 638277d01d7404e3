// The drag copy of a web: its step from the grid's size and the angles and values it keeps; the
// planes a line figure draws of a dense web.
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
  // 120 x 100 (12,000 points) is drawn whole; 121 x 100 keeps 61 x 51 of every second angle.
  // 361 x 181 keeps 121 x 61 angles of every third (181 x 91 of every second would be too many),
  // 361 x 263 keeps 121 x 89, and 1441 x 721 145 x 73 of every tenth (161 x 81 of every ninth).
  for (const Row& row : {Row{1, 19, 1}, Row{73, 37, 1}, Row{120, 100, 1}, Row{121, 100, 2}, Row{361, 181, 3},
                         Row{361, 263, 3}, Row{1441, 721, 10}}) {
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

// Planes 2.5 degrees apart or more are all drawn; a denser web's are drawn 5 degrees apart or more,
// from the first to the last, whatever the range.
TEST(LineRecord, ADenseWebDrawsPlanesFiveDegreesApart) {
  struct Row {
    float first, spacing;
    int planes, step, drawn;
  };
  for (const Row& row : {Row{0, 22.5f, 17, 1, 17}, Row{0, 5, 73, 1, 73}, Row{0, 2.5f, 145, 1, 145},
                         Row{0, 2, 181, 3, 61}, Row{0, 1, 361, 5, 73}, Row{0, 1, 91, 5, 19}, Row{-90, 0.5f, 361, 10, 37},
                         Row{0, 0, 1, 1, 1}}) {
    SCOPED_TRACE(std::to_string(row.planes) + " planes " + std::to_string(row.spacing) + " apart");
    PhotometricRecord r = grid(row.planes, 7);
    for (int i = 1; i <= row.planes; ++i) r.HorAngles(i) = row.first + row.spacing * float(i - 1);
    EXPECT_EQ(view3d::gfnLineStep(r), row.step);
    const PhotometricRecord lines = view3d::gfnLineRecord(r);
    ASSERT_EQ(lines.NumHorAngles, row.drawn);
    EXPECT_EQ(lines.NumVertAngles, 7);
    EXPECT_EQ(lines.HorAngles(1), r.HorAngles(1));
    EXPECT_EQ(lines.HorAngles(row.drawn), r.HorAngles(row.planes));
    for (int i = 2; i <= row.drawn; ++i) EXPECT_GE(lines.HorAngles(i) - lines.HorAngles(i - 1), row.step > 1 ? 5 : row.spacing);
    EXPECT_EQ(lines.Candela(row.drawn, 7), r.Candela(row.planes, 7));
  }
}

}  // namespace
