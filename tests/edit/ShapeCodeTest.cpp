// The luminous-opening codes of the signed width, length and height, in both numberings, row by row
// of the decision tables (LM-63-1995: 0 to 8; LM-63-2002: 0 to 14), with exact comparisons.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "readers/VeldraMain.h"
#include "tools/edit/DataOps.h"

namespace {

struct ShapeCase {
  float w, l, h;
  int code1995, code2002;
};

class ShapeCodeTest : public ::testing::TestWithParam<ShapeCase> {};

void setDimensions(float w, float l, float h) {
  VeldraMain::ScratchRecords.ReDim(1);
  PhotometricRecord& r = VeldraMain::ScratchRecords(1);
  r.Width = w, r.Length = l, r.Height = h;
}

TEST_P(ShapeCodeTest, BothNumberings) {
  const ShapeCase& c = GetParam();
  setDimensions(c.w, c.l, c.h);
  EXPECT_EQ(luminaireDimension::gfnShapeCode1995(), c.code1995);
  EXPECT_EQ(luminaireDimension::gfnShapeCode2002(), c.code2002);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeCodeTest,
    ::testing::Values(
        ShapeCase{0, 0, 0, 0, 0},                 // point
        ShapeCase{0, 1, 0, 7, 0},                 // W = 0 with L or H not 0
        ShapeCase{0, 0, -1, 7, 0},
        ShapeCase{1, 2, 0, 1, 9},                 // rectangle: 2002 tells the flat one apart
        ShapeCase{1, 2, 0.5f, 1, 1},              // with luminous sides
        ShapeCase{1, 2, -0.5f, 1, 1},             // a negative height counts as a height
        ShapeCase{1, 0, 0, 8, 8},                 // W > 0, L = 0: L = H
        ShapeCase{1, 0, 0.5f, 8, 12},             // L differs from H
        ShapeCase{1, -0.5f, -0.5f, 4, 8},         // W > 0, L < 0 with L = H
        ShapeCase{1, -0.5f, 0.2f, 4, 12},
        ShapeCase{-0.5f, 1, -0.5f, 4, 7},         // W < 0, L > 0: W = H
        ShapeCase{-0.5f, 1, 0.3f, 4, 11},         // W differs from H
        ShapeCase{-0.5f, 0, -0.5f, 5, 13},        // W < 0, L = 0: vertical circle
        ShapeCase{-0.5f, 0, 0, 2, 14},            // vertical ellipse (W differs from H = 0)
        ShapeCase{-0.5f, 0, 0.5f, 3, 14},
        ShapeCase{-0.5f, -0.5f, 0.5f, 6, 3},      // W = L: cylinder, circle, sphere
        ShapeCase{-0.5f, -0.5f, 0, 6, 2},
        ShapeCase{-0.5f, -0.5f, -0.5f, 6, 5},
        ShapeCase{-0.5f, -0.6f, 0.5f, 6, 4},      // W differs from L
        ShapeCase{-0.5f, -0.6f, 0, 6, 10},
        ShapeCase{-0.5f, -0.6f, -0.5f, 6, 6},
        // Values one step apart in single precision are different.
        ShapeCase{-0.5f, -0.50000006f, 0, 6, 10}),
    // Named by the row's dimensions, as "Wm0p5_L1_H0" for W = -0.5, L = 1, H = 0.
    [](const auto& info) {
      std::string name;
      for (const auto& [axis, v] : {std::pair{"W", info.param.w}, {"L", info.param.l}, {"H", info.param.h}}) {
        char text[24];
        std::snprintf(text, sizeof text, "%.9g", v);
        if (!name.empty()) name += '_';
        name += axis;
        for (const char* c = text; *c; ++c) name += *c == '-' ? 'm' : *c == '.' ? 'p' : *c;
      }
      return name;
    });

TEST(ShapeCodes, UndefinedIsNeverAnAnswer) {
  const float values[] = {-2, -0.5f, 0, 0.5f, 2};
  for (float w : values)
    for (float l : values)
      for (float h : values) {
        setDimensions(w, l, h);
        const int a = luminaireDimension::gfnShapeCode1995(), b = luminaireDimension::gfnShapeCode2002();
        EXPECT_TRUE(a >= 0 && a <= 8) << w << " " << l << " " << h;
        EXPECT_TRUE(b >= 0 && b <= 14) << w << " " << l << " " << h;
      }
}

}  // namespace
