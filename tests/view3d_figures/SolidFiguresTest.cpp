#include "FigureRecords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace View3DGeometry;

// The maximum's lists with one entry at (v, h).
struct Maxima {
  rt::Array1<int> vert, hor;
  Maxima() = default;
  void add(int v, int h) {
    const int k = vert.Count() + 1;
    vert.ReDimPreserve(k);
    hor.ReDimPreserve(k);
    vert(k) = v;
    hor(k) = h;
  }
};

struct StripCase {
  const char* name;
  int type, symmetryClass;
  std::vector<float> hor, vert;
  size_t strips;
  size_t firstStripSize;
};

class WebStripsTest : public ::testing::TestWithParam<StripCase> {};

// How many strips each class draws, and how long they are: the copies that start at h = 2 leave
// out one plane, classes 0 to 4 close back to the origin after a last vertical angle of 90, and
// classes 5 to 8 never do.
TEST_P(WebStripsTest, ClassDecidesTheStrips) {
  const StripCase& c = GetParam();
  const PhotometricRecord r = makeRecord(c.type, c.hor, c.vert, [](int h, int v) { return 100.0 + h + v; });
  Maxima mx;
  mx.add(1, 1);
  const Figure fig = BuildWeb({r, 200, mx.vert, mx.hor, c.symmetryClass, 0});
  ASSERT_EQ(fig.size(), c.strips);
  for (const Primitive& p : fig) EXPECT_EQ(p.vertices.size(), c.firstStripSize);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, WebStripsTest,
    ::testing::Values(
        StripCase{"Class0OnePlane24Copies", 1, 0, {0}, {0, 45, 90}, 24, 4},
        StripCase{"Class0EndingAtZenith", 1, 0, {0}, {0, 90, 180}, 24, 3},
        StripCase{"Class1FourCopies", 1, 1, {0, 30, 60, 90}, {0, 45, 90}, 4 + 3 + 4 + 3, 4},
        StripCase{"Class2", 1, 2, {0, 90, 180}, {0, 90}, 3 + 2, 3},
        StripCase{"Class3", 1, 3, {0, 90, 180, 270, 360}, {0, 180}, 5, 2},
        StripCase{"Class4SingleAngle270", 1, 4, {270}, {0, 45, 90}, 1, 4},
        StripCase{"Class5FallingThenRising", 2, 5, {0, 45, 90}, {0, 45, 90}, 6, 6},
        StripCase{"Class6Rising", 2, 6, {0, 90}, {-90, 0, 90}, 4, 3},
        StripCase{"Class7", 2, 7, {-90, 0, 90}, {0, 90}, 3, 4},
        StripCase{"Class8NoOrigin", 2, 8, {-90, 0, 90}, {-90, 0, 90}, 3, 3},
        StripCase{"TypeCDrawnByTypeBPattern", 1, 8, {0, 90}, {0, 90}, 2, 2},
        StripCase{"UnknownClass", 1, 9, {0, 90}, {0, 90}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// P and Q, worked out here, against the strips' vertices and their mirror signs.
TEST(WebPoints, FollowTheRecordsFormulaAndTheCopysSigns) {
  const double rad = 0.01745329;
  // Type C, class 1: one quadrant 0 to 90 mirrored into four.
  const PhotometricRecord c = makeRecord(1, {0, 30, 90}, {0, 60}, [](int h, int v) { return v == 2 ? 50.0 * h : 10.0; });
  Maxima mx;
  mx.add(2, 3);
  Figure fig = BuildWeb({c, 200, mx.vert, mx.hor, 1, 0});
  const double r = 100.0 / 200, V = 60 * rad, H = 30 * rad;
  const Vertex P{float(-r * std::sin(V) * std::sin(H)), float(-r * std::cos(V)), float(r * std::sin(V) * std::cos(H))};
  // Copy 1 (x, y, z) plane 2; copy 2 (-x, y, z) starts at h = 2; copy 3 (-x, y, -z); copy 4 (x, y, -z).
  EXPECT_EQ(fig[1].vertices[1], P);
  EXPECT_EQ(fig[3].vertices[1], (Vertex{-P.x, P.y, P.z}));
  EXPECT_EQ(fig[6].vertices[1], (Vertex{-P.x, P.y, -P.z}));
  EXPECT_EQ(fig[8].vertices[1], (Vertex{P.x, P.y, -P.z}));
  EXPECT_LT(P.x, 0);  // H = 30 leans towards -x
  EXPECT_GT(P.z, 0);

  // Type B, class 7: a falling run, then the rising run mirrored in z.
  const PhotometricRecord b = makeRecord(2, {-90, 30, 90}, {0, 20}, [](int h, int v) { return v == 2 ? 80.0 : 40.0; });
  fig = BuildWeb({b, 80, mx.vert, mx.hor, 7, 0});
  const double rb = 1.0, Vb = 20 * rad, Hb = 30 * rad;
  const Vertex Q{float(rb * std::cos(Vb) * std::sin(Hb)), float(-rb * std::cos(Vb) * std::cos(Hb)), float(-rb * std::sin(Vb))};
  ASSERT_EQ(fig[1].vertices.size(), 4u);
  EXPECT_EQ(fig[1].vertices[0], Q);                               // v = m first
  EXPECT_EQ(fig[1].vertices[3], (Vertex{Q.x, Q.y, -Q.z}));        // rising run ends at v = m, mirrored
  EXPECT_GT(Q.x, 0);  // H = 90 side is +x
  EXPECT_LT(Q.z, 0);  // positive V turns towards -z
}

TEST(WebPoints, LineColourIsBlackOnlyOnExactlyWhite) {
  const PhotometricRecord r = makeRecord(1, {0}, {0, 90}, [](int, int) { return 1.0; });
  Maxima mx;
  mx.add(1, 1);
  for (const auto& [back, shade] : {std::pair{0xFFFFFFL, 0.0f}, {0xFEFFFFL, 1.0f}, {0L, 1.0f}}) {
    const Figure fig = BuildWeb({r, 1, mx.vert, mx.hor, 0, back});
    EXPECT_EQ(fig[0].red, shade) << std::hex << back;
    EXPECT_EQ(fig[0].blue, shade) << std::hex << back;
  }
}

// A web of all zeros: the solid collapses onto the origin, and since every grid point is a
// maximum, every one of them is marked on every copy.
TEST(AllZeroWeb, SolidAtTheOriginAndAMarkAtEveryGridPoint) {
  const PhotometricRecord r = makeRecord(1, {0, 45, 90}, {0, 30, 60}, [](int, int) { return 0.0; });
  Maxima mx;
  for (int h = 1; h <= 3; ++h)
    for (int v = 1; v <= 3; ++v) mx.add(v, h);
  const Figure web = BuildWeb({r, 0, mx.vert, mx.hor, 1, 0});
  ASSERT_EQ(web.size(), 10u);
  for (const Primitive& p : web)
    for (const Vertex& v : p.vertices) EXPECT_EQ(v, (Vertex{0, 0, 0}));
  const Figure marks = BuildMaxCD({r, 0, mx.vert, mx.hor, 1, 0});
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].vertices.size(), 9u * 4 * 2);  // nine maxima, four copies, two ends
}

struct MarkCase {
  const char* name;
  int type, symmetryClass;
  size_t perMaximum;
};

class MaxMarksTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MaxMarksTest, EachMarkRunsFromTheSolidToOnePointFour) {
  const MarkCase& c = GetParam();
  const PhotometricRecord r = makeRecord(c.type, {0, 40, 90}, {10, 50, 90}, [](int h, int v) { return h * 10.0 + v; });
  Maxima mx;
  mx.add(2, 2);
  mx.add(3, 1);
  const Figure marks = BuildMaxCD({r, 42, mx.vert, mx.hor, c.symmetryClass, 0});
  ASSERT_EQ(marks.size(), 1u);
  const Primitive& m = marks[0];
  EXPECT_EQ(m.kind, Primitive::Lines);
  EXPECT_EQ((std::tuple{m.red, m.green, m.blue}), (std::tuple{1.0f, 0.0f, 1.0f}));
  ASSERT_EQ(m.vertices.size(), 2 * 2 * c.perMaximum);
  for (size_t i = 0; i < m.vertices.size(); i += 2) {
    EXPECT_NEAR(lengthOf(m.vertices[i]), 1.0, 1e-6);
    EXPECT_NEAR(lengthOf(m.vertices[i + 1]), 1.4, 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(Classes, MaxMarksTest,
                         ::testing::Values(MarkCase{"Class0", 1, 0, 24}, MarkCase{"Class1", 1, 1, 4},
                                           MarkCase{"Class2", 1, 2, 2}, MarkCase{"Class3", 1, 3, 1},
                                           MarkCase{"Class4", 1, 4, 2}, MarkCase{"Class5", 2, 5, 4},
                                           MarkCase{"Class6", 2, 6, 2}, MarkCase{"Class7", 3, 7, 2},
                                           MarkCase{"Class8", 2, 8, 1}, MarkCase{"Unknown", 1, 9, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The marks of a class start on the solid of the same class: the first mark of class 3 lies on
// the strip of its plane.
TEST(MaxMarks, StartOnTheSolid) {
  const PhotometricRecord r = makeRecord(1, {0, 120, 360}, {0, 35, 90}, [](int h, int v) { return h == 2 && v == 2 ? 300.0 : 30.0; });
  Maxima mx;
  mx.add(2, 2);
  const Figure web = BuildWeb({r, 300, mx.vert, mx.hor, 3, 0});
  const Figure marks = BuildMaxCD({r, 300, mx.vert, mx.hor, 3, 0});
  const Vertex onSolid = web[1].vertices[1];
  const Vertex start = marks[0].vertices[0];
  EXPECT_NEAR(start.x, onSolid.x, 1e-6);
  EXPECT_NEAR(start.y, onSolid.y, 1e-6);
  EXPECT_NEAR(start.z, onSolid.z, 1e-6);
}

}  // namespace
