/*
 * Checks the reference systems and luminaire outlines as plain vertex data, with no drawing. Each
 * builder returns a Figure, a list of coloured primitives; the tests pick one by its part name or
 * its index, then compare vertex counts, colours and positions. Label positions are judged by the
 * mean of their vertices, outline sizes by the farthest vertex on each axis. The parameterized
 * cases go from a record's dimensions and first keyword line to a shape code and then to the
 * outline.
 */
#include "FigureRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace View3DGeometry;

// Returns the match number nth, counted from 0 in build order; nth drops only on a matching name
// because && stops early. The reference points into fig, so fig must outlive it. ADD_FAILURE does
// not end the test, so a miss still has to return something: the static empty primitive.
const Primitive& part(const Figure& fig, const std::string& name, int nth = 0) {
  for (const Primitive& p : fig)
    if (p.part == name && nth-- == 0) return p;
  ADD_FAILURE() << "no part " << name;
  static const Primitive none;
  return none;
}

// Mean of the vertices, which tells on which side of the origin a label stands. A vertex shared by
// several strokes counts once for each time it is stored.
Vertex centre(const Primitive& p) {
  Vertex c;
  for (const Vertex& v : p.vertices) {
    c.x += v.x / p.vertices.size();
    c.y += v.y / p.vertices.size();
    c.z += v.z / p.vertices.size();
  }
  return c;
}

TEST(ReferenceSystemC, CircleTicksNadirAndLabelsWhereTheirAnglesPoint) {
  const Figure fig = BuildWRS_C();
  const Primitive& circle = part(fig, "horizontal circle");
  // 361 points make one per degree with both 0 and 360 stored, which closes the circle.
  ASSERT_EQ(circle.vertices.size(), 361u);
  for (const Vertex& v : circle.vertices) EXPECT_NEAR(lengthOf(v), 1.1, 1e-6);
  const Primitive& ticks = part(fig, "horizontal ticks");
  ASSERT_EQ(ticks.vertices.size(), 13u * 2);  // 0 and 360 coincide
  // Vertex 24 starts the 13th tick, at 360 degrees. Rounding in the angle shows in x, which
  // follows the sine, but vanishes in z, where the cosine is flat; hence a tolerance for x only.
  EXPECT_NEAR(ticks.vertices[0].x, ticks.vertices[24].x, 1e-5);
  EXPECT_EQ(ticks.vertices[0].z, ticks.vertices[24].z);
  EXPECT_EQ(part(fig, "vertical half circle").vertices.size(), 181u);
  const Primitive& vticks = part(fig, "vertical ticks");
  ASSERT_EQ(vticks.vertices.size(), 6u * 2);  // none at 180, where the nadir line stands
  EXPECT_GT(vticks.vertices.back().y, -1.0f);
  const Primitive& nadir = part(fig, "nadir");
  EXPECT_EQ((std::tuple{nadir.red, nadir.green, nadir.blue}), (std::tuple{0.0f, 1.0f, 0.0f}));
  EXPECT_EQ(nadir.vertices[1], (Vertex{0, -1.1f, 0}));

  // Type C: 0 towards -Z, 90 towards -X, 180 towards +Z, 270 towards +X; V0 below, 180 above.
  EXPECT_LT(centre(part(fig, "label 0")).z, -1.1f);
  EXPECT_LT(centre(part(fig, "label 90")).x, -1.1f);
  // Two labels read "180": number 0 belongs to the vertical angles and number 1 to the horizontal
  // ones, so these checks also fix the order in which they are built.
  EXPECT_GT(centre(part(fig, "label 180", 1)).z, 1.1f);
  EXPECT_GT(centre(part(fig, "label 270")).x, 1.1f);
  EXPECT_LT(centre(part(fig, "label V0")).y, -1.1f);
  EXPECT_GT(centre(part(fig, "label 180", 0)).y, 1.1f);
  EXPECT_EQ(part(fig, "label V0").red, 1.0f);
  EXPECT_EQ(part(fig, "label V0").green, 0.0f);

  // Read from +X the reader's right is -Z: the "2" of 270, its first glyph, stands on the +Z side.
  const Primitive& l270 = part(fig, "label 270");
  // The "2" is five separate strokes of two vertices each, stored ahead of the later glyphs, so
  // vertices 0 to 9 are its own.
  const size_t twoStrokes = 5 * 2;
  for (size_t i = 0; i < twoStrokes; ++i) EXPECT_GT(l270.vertices[i].z, 0.0f);
  EXPECT_LT(l270.vertices.back().z, 0.0f);  // the "0" at the right
}

TEST(ReferenceSystemB, TwoHalfCirclesWithTheirTicksAndLabels) {
  const Figure fig = BuildWRS_B();
  const Primitive& half = part(fig, "horizontal half circle");
  ASSERT_EQ(half.vertices.size(), 181u);
  EXPECT_NEAR(half.vertices.front().x, -1.1f, 1e-6);  // from -X
  EXPECT_NEAR(half.vertices[90].y, -1.1f, 1e-6);      // through the bottom
  // Seven ticks fit a half circle in steps of 30 degrees with both ends marked.
  EXPECT_EQ(part(fig, "horizontal ticks").vertices.size(), 7u * 2);
  EXPECT_EQ(part(fig, "vertical ticks").vertices.size(), 6u * 2);
  EXPECT_EQ(part(fig, "label 0").red, 1.0f);  // white
  EXPECT_EQ(part(fig, "label 0").blue, 1.0f);
  EXPECT_LT(centre(part(fig, "label V90")).z, -1.1f);
  EXPECT_GT(centre(part(fig, "label -90", 0)).z, 1.1f);
  EXPECT_GT(centre(part(fig, "label H90")).x, 1.1f);
  EXPECT_LT(centre(part(fig, "label -90", 1)).x, -1.1f);
  // Red and yellow both have full red, so green tells the two "-90" labels apart.
  EXPECT_EQ(part(fig, "label -90", 0).green, 0.0f);  // red
  EXPECT_EQ(part(fig, "label -90", 1).green, 1.0f);  // yellow
}

// The largest extent of the outline along each axis.
Vertex extent(const Figure& fig) {
  Vertex e;
  for (const Primitive& p : fig)
    for (const Vertex& v : p.vertices) {
      // Distances are taken from the origin, not between opposite sides, so the result is the half
      // size only for an outline centred there.
      e.x = std::max(e.x, std::fabs(v.x));
      e.y = std::max(e.y, std::fabs(v.y));
      e.z = std::max(e.z, std::fabs(v.z));
    }
  return e;
}

struct FixtureCase {
  const char* name;
  // nullptr leaves the record without Keywords, which must select the 1995 rules.
  const char* firstLine;
  float W, L, H;
  int code;
  Vertex size;  // half extents x, y, z
  size_t groups;
};

class FixtureTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureTest, EditionRulesPickTheOutlineAndItsSize) {
  const FixtureCase& c = GetParam();
  PhotometricRecord r;
  if (c.firstLine) {
    r.Keywords.ReDim(1);
    r.Keywords(1) = c.firstLine;
  }
  r.Width = c.W;
  r.Length = c.L;
  r.Height = c.H;
  // The null check comes first because a std::string cannot be built from nullptr. "2002" may
  // stand anywhere in the line; anything else falls to the 1995 rules.
  const bool rules2002 = c.firstLine && std::string(c.firstLine).find("2002") != std::string::npos;
  EXPECT_EQ(rules2002 ? TView::luminaireDimension::gfnShapeCode2002(r) : TView::luminaireDimension::gfnShapeCode1995(r),
            c.code);
  const Figure fig = BuildFixture(r);
  // Counts primitives, which separates a flat outline of one loop from a box of zero height, whose
  // extents are the same but which still has three parts.
  ASSERT_EQ(fig.size(), c.groups);
  const Vertex e = extent(fig);
  EXPECT_NEAR(e.x, c.size.x, 1e-6);
  EXPECT_NEAR(e.y, c.size.y, 1e-6);
  EXPECT_NEAR(e.z, c.size.z, 1e-6);
  for (const Primitive& p : fig) EXPECT_EQ((std::tuple{p.red, p.green, p.blue}), (std::tuple{0.0f, 0.0f, 1.0f}));
}

constexpr const char* k2002 = "IESNA:LM-63-2002";
constexpr const char* k1995 = "IESNA:LM-63-1995";

// Proportions are kept while one side is scaled to a half extent of 0.15. For rectangles and boxes
// it is the longer side: 0.5 by 1.2 gives x = 0.15 * 0.5 / 1.2 = 0.0625. Cylinder2002 scales its
// diameter instead, so its height gives 0.15 * 0.6 / 0.2 = 0.45. Codes 9 and 10 expect the same
// 0.35 from different dimensions.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FixtureTest,
    ::testing::Values(
        FixtureCase{"Rectangle2002", k2002, 0.5f, 1.2f, 0, 1, {0.0625f, 0, 0.15f}, 1},
        FixtureCase{"FlatBox1995", k1995, 0.5f, 1.2f, 0, 2, {0.0625f, 0, 0.15f}, 3},
        FixtureCase{"FlatBoxWithoutKeywords", nullptr, 0.5f, 1.2f, 0, 2, {0.0625f, 0, 0.15f}, 3},
        FixtureCase{"Box", k1995, 1.0f, 0.5f, 0.2f, 2, {0.15f, 0.03f, 0.075f}, 3},
        FixtureCase{"Circle2002", k2002, -0.5f, -0.5f, 0, 3, {0.15f, 0, 0.15f}, 1},
        FixtureCase{"PointMarker1995", k1995, -0.5f, -0.5f, 0, 0, {0.01f, 0.01f, 0.01f}, 3},
        FixtureCase{"Ellipse2002", k2002, -0.4f, -0.8f, 0, 4, {0.15f, 0, 0.3f}, 1},
        FixtureCase{"Cylinder2002", k2002, -0.2f, -0.2f, 0.6f, 5, {0.15f, 0.45f, 0.15f}, 3},
        FixtureCase{"AllZero2002", k2002, 0, 0, 0, 0, {0.01f, 0.01f, 0.01f}, 3},
        FixtureCase{"AllZero1995", k1995, 0, 0, 0, 0, {0.01f, 0.01f, 0.01f}, 3},
        FixtureCase{"NegativeHeight2002", k2002, 0.3f, 0.4f, -0.1f, 0, {0.01f, 0.01f, 0.01f}, 3},
        FixtureCase{"Sphere2002", k2002, -0.3f, -0.3f, -0.3f, 7, {0.15f, 0.15f, 0.15f}, 3},
        FixtureCase{"FixedCylinder1995", k1995, 0, 0.4f, -0.2f, 9, {0.15f, 0.15f, 0.35f}, 3},
        FixtureCase{"Code10SameAsCode9", k2002, -0.2f, 0.4f, -0.3f, 10, {0.15f, 0.15f, 0.35f}, 3},
        FixtureCase{"HorizontalCylinder1995", k1995, 0.4f, 0, -0.2f, 11, {0.3f, 0.15f, 0.15f}, 3},
        FixtureCase{"VerticalCircle2002", k2002, -0.3f, 0, -0.3f, 13, {0.15f, 0.15f, 0}, 1},
        FixtureCase{"2002AnywhereInTheFirstLine", "TEST 2002 lab", 0.5f, 1.2f, 0, 1, {0.0625f, 0, 0.15f}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Code 2's half height follows the longer side; code 8 is three ellipses of the three planes.
TEST(FixtureOutlines, BoxEdgesAndEllipsoidPlanes) {
  // This overload takes the shape code directly, so no edition rules are involved.
  const Figure box = BuildFixture(2, 1.0f, 0.5f, 0.2f);
  EXPECT_EQ(box[0].kind, Primitive::LineLoop);
  EXPECT_EQ(box[2].vertices.size(), 8u);  // four vertical edges
  // With s = 0.15 this is 0.15 * -0.4 / -0.6; the minus before W cancels the negative height and
  // keeps Y positive.
  const Figure ellipsoid = BuildFixture(8, 0.6f, 0.3f, -0.4f);  // Y = s H / (-W) = 0.1
  ASSERT_EQ(ellipsoid.size(), 3u);
  // The braces wrap one ellipse in a Figure of its own, so the other two planes do not add to its
  // extent.
  EXPECT_NEAR(extent({ellipsoid[1]}).y, 0.1f, 1e-6);
  EXPECT_NEAR(extent({ellipsoid[1]}).z, 0.0f, 1e-6);  // in the plane z = 0
  // A code without an outline yields an empty figure, not the small marker that code 0 gets.
  EXPECT_TRUE(BuildFixture(15, 1, 1, 1).empty());
}

}  // namespace
