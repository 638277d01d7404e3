// The wizard's two drawings on a surface that records its calls: the luminous-opening pictogram of
// every shape (the axes, each outline on its line or ellipse, thick where seen and dotted where
// hidden, the shapes that share a picture), and the candela plot of the candela page's copy (the
// cartesian type B layout with its scale, type B on the polar square, every chosen type C curve in
// its own colour, the cases that draw nothing).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "platform/RecordingTarget.h"
#include "readers/VeldraMain.h"
#include "tests/ReportTestWebs.h"
#include "tests/TestApp.h"
#include "tools/new/modNewDraw.h"

namespace {

// The tests tell strokes apart by colour alone, so these must stay distinct. Red marks the
// outlines in the pictogram and a cone's curve in the plot.
constexpr long kBlack = platform::RGB(0, 0, 0);
constexpr long kRed = platform::RGB(255, 0, 0);
constexpr long kGrey = platform::RGB(192, 192, 192);
constexpr long kBlue = platform::RGB(0, 0, 255);
constexpr long kGreen = platform::RGB(0, 160, 0);
constexpr long kMagenta = platform::RGB(255, 0, 255);

// a is where the stroke starts and b where it ends. Some checks rely on that direction.
struct Seg {
  QPointF a, b;
  long color;
  double width;
  Qt::PenStyle style;
};
struct Text {
  // This is the top left corner of the text, not its middle or baseline.
  QPointF at;
  std::string text;
  long color;
};

// A surface on a recording target and what it recorded, in the surface's user units.
struct Recorded {
  Recorded() : target(QSize(400, 400)), surface(target) { testApp(); }
  // The target keeps pixels, and FromPixels turns them back with the scale the surface has now.
  // Call this after the drawing has set its scale and before anything changes it. Only the copies
  // are emptied here, so strokes still on the target are read again.
  void take() {
    segs.clear();
    texts.clear();
    for (const auto& l : target.lines)
      segs.push_back({surface.FromPixels(l.from), surface.FromPixels(l.to), l.color, l.width, l.style});
    for (const auto& t : target.texts) texts.push_back({surface.FromPixels(t.topLeft), t.text.toStdString(), t.color});
  }
  // The strokes stay in drawing order, which the tests that index into the result depend on.
  std::vector<Seg> coloured(long c) const {
    std::vector<Seg> out;
    for (const Seg& s : segs)
      if (s.color == c) out.push_back(s);
    return out;
  }
  // target has to be declared before surface: members are built in declaration order, and the
  // surface is constructed on the target.
  platform::RecordingTarget target;
  platform::Surface surface;
  std::vector<Seg> segs;
  std::vector<Text> texts;
};

// ---- The pictogram -------------------------------------------------------------------------------

// One outline of a pictogram: a line from (x1, y1) to (x2, y2), or the part of the ellipse about
// (x1, y1) with the radii x2, y2 (part: 'F' whole, 'D' lower half, 'U' upper, 'L' left, 'R' right
// as seen on the screen, whose y runs downward).
struct Outline {
  char kind;  // 'l' line, 'e' ellipse
  bool dotted;
  double x1, y1, x2, y2;
  // Lines ignore this, so only the half ellipses need to name it.
  char part = 'F';
};

// In user units. It leaves room for the rounding that a point picks up on its way to pixels and
// back.
constexpr double kTol = 0.02;

// A point is projected onto a line, or scaled so that the ellipse becomes the unit circle, and its
// distance is then held against kTol. The line branch divides by the squared length, so an outline
// must not have two equal ends.
bool onOutline(const Outline& o, QPointF p) {
  if (o.kind == 'l') {
    const double dx = o.x2 - o.x1, dy = o.y2 - o.y1, len2 = dx * dx + dy * dy;
    // t is 0 at the line's start and 1 at its end. For the line from (-0.5, 0.7) to (-0.5, -0.7)
    // the point (-0.5, 0) gives -0.7 * -1.4 / 1.96 = 0.5.
    const double t = ((p.x() - o.x1) * dx + (p.y() - o.y1) * dy) / len2;
    if (t < -0.01 || t > 1.01) return false;
    return std::hypot(o.x1 + t * dx - p.x(), o.y1 + t * dy - p.y()) < kTol;
  }
  const double u = (p.x() - o.x1) / o.x2, v = (p.y() - o.y1) / o.y2;
  // After the scaling, the tolerance has to be scaled as well. The smaller radius gives the wider
  // allowance: with radii 1 and 0.3 it is 0.02 / 0.3, about 0.067.
  if (std::fabs(std::hypot(u, v) - 1) > kTol / std::min(o.x2, o.y2)) return false;
  switch (o.part) {
    // y grows downward here, so the lower half has positive v. The slack of kTol lets the points
    // where two halves meet belong to both.
    case 'D': return v >= -kTol;
    case 'U': return v <= kTol;
    case 'L': return u <= kTol;
    case 'R': return u >= -kTol;
    default: return true;
  }
}

// Points an outline must reach: a line's two ends, an ellipse part's ends and middle.
std::vector<QPointF> landmarks(const Outline& o) {
  // onOutline shows that no stroke strays, but it would also pass a picture with an outline left
  // out. These points close that gap.
  if (o.kind == 'l') return {{o.x1, o.y1}, {o.x2, o.y2}};
  const double cx = o.x1, cy = o.y1, rx = o.x2, ry = o.y2;
  switch (o.part) {
    case 'D': return {{cx - rx, cy}, {cx, cy + ry}, {cx + rx, cy}};
    case 'U': return {{cx - rx, cy}, {cx, cy - ry}, {cx + rx, cy}};
    case 'L': return {{cx, cy - ry}, {cx - rx, cy}, {cx, cy + ry}};
    case 'R': return {{cx, cy - ry}, {cx + rx, cy}, {cx, cy + ry}};
    default: return {{cx - rx, cy}, {cx, cy - ry}, {cx + rx, cy}, {cx, cy + ry}};
  }
}

std::vector<Outline> rectangle(bool dotted = false) {
  return {{'l', dotted, 1.36, -0.62, -0.24, -0.62},
          {'l', dotted, 0.24, 0.22, -1.36, 0.22},
          {'l', dotted, 1.36, -0.62, 0.24, 0.22},
          {'l', dotted, -0.24, -0.62, -1.36, 0.22}};
}

// The outlines of each shape: the luminous-opening pictures, with the radii their ratios give.
std::map<int, std::vector<Outline>> pictures() {
  std::map<int, std::vector<Outline>> p;
  // Shape 0 is listed with no outlines so that the stroke test also checks that it draws nothing
  // in red.
  p[0] = {};
  p[1] = rectangle();
  p[2] = rectangle();
  // The rectangle is the box's upper face, and this adds the faces 0.2 below it. The three dotted
  // edges are the ones that meet at the hidden corner (-0.24, -0.42).
  for (const Outline& o : std::vector<Outline>{{'l', true, 1.36, -0.42, -0.24, -0.42},
                                               {'l', true, -0.24, -0.42, -1.36, 0.42},
                                               {'l', true, -0.24, -0.42, -0.24, -0.62},
                                               {'l', false, 0.24, 0.42, -1.36, 0.42},
                                               {'l', false, 1.36, -0.42, 0.24, 0.42},
                                               {'l', false, 1.36, -0.62, 1.36, -0.42},
                                               {'l', false, 0.24, 0.42, 0.24, 0.22},
                                               {'l', false, -1.36, 0.42, -1.36, 0.22}})
    p[2].push_back(o);
  p[3] = {{'e', false, 0, 0, 1, 0.3}};
  // One ellipse is entered as two halves when its pen changes along the way: here the lower half
  // is solid and the upper half, last in the list, is dotted. The order of the entries matters
  // only for the index in a failure message.
  p[5] = {{'e', false, 0, -0.7, 0.5, 0.15, 'D'},
          {'e', false, 0, 0.7, 0.5, 0.15},
          {'l', false, -0.5, 0.7, -0.5, -0.7},
          {'l', false, 0.5, 0.7, 0.5, -0.7},
          {'e', true, 0, -0.7, 0.5, 0.15, 'U'}};
  p[7] = {{'e', true, 0, 0, 1, 0.3, 'U'},
          {'e', true, 0, 0, 1 / 3.33, 1, 'R'},
          {'e', false, 0, 0, 1, 0.3, 'D'},
          {'e', false, 0, 0, 1, 1},
          {'e', false, 0, 0, 1 / 3.33, 1, 'L'}};
  p[8] = {{'e', false, 0, 0, 1, 0.2, 'D'}, {'e', false, 0, 0, 1, 0.4}, {'e', true, 0, 0, 1, 0.2, 'U'}};
  p[9] = {{'e', false, -0.9, 0, 0.5 / 3.3, 0.5, 'L'},
          {'e', false, 0.9, 0, 0.5 / 3.3, 0.5},
          {'l', false, -0.9, 0.54, 0.9, 0.54},
          {'l', false, -0.9, -0.54, 0.9, -0.54},
          {'e', true, -0.9, 0, 0.5 / 3.3, 0.5, 'R'}};
  p[11] = {{'e', false, 0.6, -0.42, 0.5, 0.5, 'R'},
           {'e', false, -0.6, 0.42, 0.5, 0.5},
           {'l', false, -0.5, 0.92, 0.7, 0.1},
           {'l', false, -0.7, -0.1, 0.5, -0.92},
           {'e', true, 0.6, -0.42, 0.5, 0.5, 'L'}};
  p[13] = {{'e', false, 0, 0, 0.5, 1}};
  return p;
}

void drawShape(Recorded& r, int shape) {
  // The shape is drawn before take, because the drawing sets the scale that take converts with.
  modNew::gsbDrawLuminaireGeo(r.surface, shape);
  r.take();
}

TEST(Pictogram, TheAxesAndTheirLettersComeFirstForEveryIndex) {
  // -1, 0 and 15 lie outside the range 1 to 14 that has pictures, with 0 and 15 right at its
  // edges. 3 and 14 show that the axes are the same when a picture follows.
  for (int shape : {-1, 0, 3, 14, 15}) {
    SCOPED_TRACE(shape);
    Recorded r;
    drawShape(r, shape);
    ASSERT_EQ(r.target.fills.size(), 1u) << "the picture is cleared first";
    const std::vector<Seg> axes = r.coloured(kBlack);
    ASSERT_EQ(axes.size(), 3u);
    // The second axis is a slanted one that rises to the right, as y runs downward.
    const QPointF ends[3][2] = {{{-1.75, 0}, {1.75, 0}}, {{-1.25, 0.875}, {1.25, -0.875}}, {{0, 1.75}, {0, -1.75}}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(axes[i].a.x(), ends[i][0].x(), 0.02);
      EXPECT_NEAR(axes[i].a.y(), ends[i][0].y(), 0.02);
      EXPECT_NEAR(axes[i].b.x(), ends[i][1].x(), 0.02);
      EXPECT_NEAR(axes[i].b.y(), ends[i][1].y(), 0.02);
    }
    ASSERT_EQ(r.texts.size(), 3u);
    // L sits at the end of its axis, while W and H are placed 0.25 above theirs: -1.125 against
    // -0.875, and -2 against -1.75.
    const std::pair<const char*, QPointF> letters[] = {{"L", {1.75, 0}}, {"W", {1.25, -1.125}}, {"H", {0, -2}}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(r.texts[i].text, letters[i].first);
      EXPECT_NEAR(r.texts[i].at.x(), letters[i].second.x(), 0.02);
      EXPECT_NEAR(r.texts[i].at.y(), letters[i].second.y(), 0.02);
      EXPECT_EQ(r.texts[i].color, kBlack);
    }
    if (shape <= 0 || shape > 14) {
      EXPECT_TRUE(r.coloured(kRed).empty()) << "the axes stay alone";
    }
  }
}

TEST(Pictogram, EveryStrokeLiesOnItsOutlineInItsPenAndEveryOutlineIsDrawn) {
  // The map has one shape of each pair. 4, 6, 10, 12 and 14 are covered by the paired test, so
  // together the two reach 0 to 14.
  for (const auto& [shape, outlines] : pictures()) {
    SCOPED_TRACE(shape);
    Recorded r;
    drawShape(r, shape);
    const std::vector<Seg> red = r.coloured(kRed);
    EXPECT_EQ(red.empty(), outlines.empty());
    for (const Seg& s : red) {
      const bool dotted = s.style == Qt::DotLine;
      EXPECT_TRUE(dotted || s.style == Qt::SolidLine);
      EXPECT_DOUBLE_EQ(s.width, dotted ? 0 : 2) << "hidden edges one pixel, outlines two";
      // Only the ends are tested. A curve is recorded as straight pieces, and the middle of such a
      // piece lies slightly inside the ellipse.
      for (QPointF p : {s.a, s.b}) {
        bool found = false;
        // The pen has to match too: a dotted point on a solid outline is not accepted.
        for (const Outline& o : outlines) found = found || (o.dotted == dotted && onOutline(o, p));
        EXPECT_TRUE(found) << (dotted ? "dotted" : "thick") << " point (" << p.x() << ", " << p.y()
                           << ") lies on no outline of its pen";
      }
    }
    for (std::size_t i = 0; i < outlines.size(); ++i) {
      const Outline& o = outlines[i];
      // The ends of an arc may also be reached by a neighbouring line in the same pen, as at
      // (-0.5, -0.7) in shape 5. The arc's middle, there (0, -0.55), is what proves the arc itself
      // was drawn.
      for (QPointF mark : landmarks(o)) {
        bool reached = false;
        for (const Seg& s : red)
          for (QPointF p : {s.a, s.b})
            reached = reached || ((s.style == Qt::DotLine) == o.dotted && std::hypot(p.x() - mark.x(), p.y() - mark.y()) < 0.03);
        EXPECT_TRUE(reached) << "outline " << i << " never reaches (" << mark.x() << ", " << mark.y() << ")";
      }
    }
  }
}

TEST(Pictogram, PairedShapesDrawTheSamePicture) {
  for (auto [a, b] : {std::pair{3, 4}, {5, 6}, {9, 10}, {11, 12}, {13, 14}}) {
    SCOPED_TRACE(a);
    Recorded ra, rb;
    drawShape(ra, a);
    drawShape(rb, b);
    // The loop indexes both lists, so differing lengths have to stop the test here. The strokes
    // must also come in the same order.
    ASSERT_EQ(ra.segs.size(), rb.segs.size());
    for (std::size_t i = 0; i < ra.segs.size(); ++i) {
      EXPECT_EQ(ra.segs[i].a, rb.segs[i].a);
      EXPECT_EQ(ra.segs[i].b, rb.segs[i].b);
      EXPECT_EQ(ra.segs[i].style, rb.segs[i].style);
    }
  }
}

// ---- The candela plot ----------------------------------------------------------------------------

// The candela page's copy: type, angle lists and values value(h, v).
void setMirror(int type, std::vector<float> h, std::vector<float> v, const std::function<double(double, double)>& value) {
  VeldraMain::LoadedRecords.ReDim(1);
  VeldraMain::LoadedRecords(1) = ReportTestWeb(h, v, value, 1000, 1);
  // The type is set last because the assignment above replaces the whole record.
  VeldraMain::LoadedRecords(1).PhotometricType = type;
}

// The arguments the candela page passes for the type (plane 1 blue, cone 1 red).
CandelaPlot::PlotArgs pageArgs(bool typeC, double maximum, float plane, float cone) {
  // Plane1Flag and Cone1Flag are not set, so their defaults apply. With those defaults the type C
  // test expects both curves, and a test that wants none has to clear both flags.
  CandelaPlot::PlotArgs a;
  a.MaxCandela = maximum;
  a.Plane1Angle = plane;
  a.Plane1Colour = kBlue;
  a.Cone1Angle = cone;
  a.Cone1Colour = kRed;
  a.TypeBPlaneFlag = typeC ? 0 : -1;
  // Flags use -1 for true. For type B the 0 selects the cartesian layout; the polar test turns it
  // to -1 after this call.
  a.TypeBPlotFlag = typeC ? -1 : 0;
  a.TypeBPlaneColour = kBlue;
  return a;
}

struct Plot : Recorded {
  // It starts with a text so that a comparison with "" proves that the plot wrote the message
  // itself.
  std::string message = "untouched";
  void draw(const CandelaPlot::PlotArgs& a, float plane = 0, float cone = 0) {
    // A test may draw several times on one surface, and without this the strokes and fills of the
    // earlier plots would be counted again.
    target.Clear();
    modNew::gsbPlotCandela(surface, a, plane, cone, message);
    take();
  }
};

class WizardPlot : public ::testing::Test {
 protected:
  // The width is shared by the whole program and one test raises it to 3, so each test starts
  // again from 1.
  void SetUp() override { modNew::ginPlotLineWidth = 1; }
  // The loaded records are global as well. Emptying them keeps one test's copy from reaching the
  // next.
  void TearDown() override { VeldraMain::LoadedRecords.ReDim(0); }
  Plot p;
};

TEST_F(WizardPlot, CartesianTypeBGridAndScaleForAMaximumOf1000) {
  setMirror(2, {-90, 0, 90}, {-90, 0, 90}, [](double, double) { return 1000.0; });
  for (int labels : {0, -1}) {
    SCOPED_TRACE(labels);
    CandelaPlot::PlotArgs a = pageArgs(false, 1000, 0, 0);
    // CurveNumber acts as the switch for the scale's labels here: -1 draws them and 0 leaves them
    // out.
    a.CurveNumber = labels;
    p.draw(a);
    EXPECT_EQ(p.message, "");
    EXPECT_DOUBLE_EQ(p.surface.ScaleLeft(), -500);
    EXPECT_DOUBLE_EQ(p.surface.ScaleTop(), 1000);
    EXPECT_DOUBLE_EQ(p.surface.ScaleWidth(), 1001);
    // The negative height makes y grow upward, unlike in the pictogram.
    EXPECT_DOUBLE_EQ(p.surface.ScaleHeight(), -999);
    std::vector<double> across, upright;
    for (const Seg& s : p.coloured(kGrey)) {
      if (std::fabs(s.a.y() - s.b.y()) < 0.01) {
        across.push_back(s.a.y());
        EXPECT_NEAR(s.a.x(), -500, 1.5);
        EXPECT_NEAR(s.b.x(), 500, 1.5);
      } else {
        upright.push_back(s.a.x());
        EXPECT_NEAR(s.a.y(), 1000.0 / 17, 1.5);
        EXPECT_NEAR(s.b.y(), 1000, 1.5);
      }
    }
    // 0 cd does not lie at the bottom edge: the scale is shifted by a sixteenth of the maximum,
    // 62.5. So 0 falls at 62.5 / 1062.5 * 1000 = 58.8 and 250 at 312.5 / 1062.5 * 1000 = 294.1.
    const double rows[] = {58.8, 294.1, 529.4, 764.7, 1000};
    // Seven lines divide the 180 degrees into steps of 30, each 1000 / 6 = 166.7 wide.
    const double columns[] = {-500, -333.3, -166.7, 0, 166.7, 333.3, 500};
    ASSERT_EQ(across.size(), 5u);
    ASSERT_EQ(upright.size(), 7u);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(across[std::size_t(i)], rows[i], 1.5);
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(upright[std::size_t(i)], columns[i], 1.5);
    std::vector<std::string> scale;
    for (const Text& t : p.texts)
      if (t.color == kGrey) {
        scale.push_back(t.text);
        EXPECT_NEAR(t.at.x(), 0, 1.5);
      }
    if (labels == -1) {
      EXPECT_EQ(scale, (std::vector<std::string>{"0", "250", "500", "750", "1000"}));
    } else {
      EXPECT_TRUE(p.texts.empty()) << "the page draws no labels";
    }
  }
}

TEST_F(WizardPlot, CartesianSweepRunsAtTheSelectedPlaneOverTheMirroredVerticalAngles) {
  // Values that tell the planes apart: 100 at the plane -90, 400 at 0, 700 at 90, less with v.
  setMirror(2, {-90, 0, 90}, {0, 45, 90}, [](double h, double v) { return 400 + 3.3333 * h - v; });
  // The second plane shows that the sweep follows the selection: at the vertical angle 0 the value
  // is 400 for plane 0 and about 700 for plane 90.
  for (float plane : {0.0f, 90.0f}) {
    SCOPED_TRACE(plane);
    p.draw(pageArgs(false, 1000, plane, 45), plane, 45);
    const std::vector<Seg> blue = p.coloured(kBlue);
    ASSERT_EQ(blue.size(), 4u) << "-90, -45, 0, 45, 90: the list 0..90 mirrored";
    // For plane 0 at -90 the value is 400 - 90 = 310. That puts the point at x = -90 * 5.556 =
    // -500 and y = (310 + 62.5) * 0.941 = 350.6.
    const double perDegree = 1000.0 / 180, perCandela = 1000.0 / (1000 + 62.5);
    const float angles[] = {-90, -45, 0, 45, 90};
    for (int i = 0; i < 4; ++i) {
      const float a = angles[i];
      EXPECT_NEAR(blue[std::size_t(i)].a.x(), a * perDegree, 1.5);
      const double expected = 400 + 3.3333 * plane - std::fabs(a);
      EXPECT_NEAR(blue[std::size_t(i)].a.y(), (expected + 62.5) * perCandela, 1.5);
    }
    EXPECT_TRUE(p.coloured(kRed).empty()) << "no cone on the type B page";
  }
}

TEST_F(WizardPlot, PolarTypeBUsesTheThousandSquareAndSweepsAtAngleZero) {
  // Only the horizontal angle 0 has 1000 cd, so the radius tells which plane was drawn. A sweep in
  // the chosen plane 90 would lie at radius 250 instead of 500.
  setMirror(2, {-90, 0, 90}, {-90, 0, 90}, [](double h, double) { return h == 0 ? 1000.0 : 500.0; });
  CandelaPlot::PlotArgs a = pageArgs(false, 1000, 90, 90);
  // pageArgs has set this to 0 for type B. Setting it to -1 swaps the cartesian grid for the polar
  // one.
  a.TypeBPlotFlag = -1;
  a.TypeBConeFlag = -1;
  a.TypeBConeColour = kRed;
  p.draw(a, 90, 90);
  EXPECT_DOUBLE_EQ(p.surface.ScaleWidth(), 1001);
  EXPECT_DOUBLE_EQ(p.surface.ScaleHeight(), -1000);
  std::vector<std::pair<std::string, double>> rings;
  for (const Text& t : p.texts) {
    rings.push_back({t.text, t.at.y()});
    EXPECT_NEAR(t.at.x(), 500, 1.5);
  }
  // The centre is at (500, 500) and the maximum at radius 500, so 250 of 1000 cd is labelled at
  // 500 + 125 = 625.
  const std::vector<std::pair<std::string, double>> expected = {
      {"250", 625}, {"500", 750}, {"750", 875}, {"1000", 1000}};
  ASSERT_EQ(rings.size(), expected.size());
  for (std::size_t i = 0; i < rings.size(); ++i) {
    EXPECT_EQ(rings[i].first, expected[i].first);
    EXPECT_NEAR(rings[i].second, expected[i].second, 1.5);
  }
  // The vertical sweep lies in the horizontal angle 0 (every value 1000: the outer ring), whatever
  // plane the cell chose; the horizontal one in the vertical angle 0.
  const std::vector<Seg> blue = p.coloured(kBlue);
  ASSERT_EQ(blue.size(), 2u);
  for (const Seg& s : blue) EXPECT_NEAR(std::hypot(s.a.x() - 500, s.a.y() - 500), 500, 1.5);
  const std::vector<Seg> red = p.coloured(kRed);
  ASSERT_EQ(red.size(), 2u);
  // The sweep starts at the horizontal angle -90, where 500 of 1000 cd gives half the outer
  // radius.
  EXPECT_NEAR(std::hypot(red[0].a.x() - 500, red[0].a.y() - 500), 250, 1.5) << "-90 at 500 cd";
  EXPECT_NEAR(red[0].b.x(), 500, 1.5) << "0 straight down";
  EXPECT_NEAR(red[0].b.y(), 0, 1.5);
}

TEST_F(WizardPlot, EveryChosenTypeCCurveInItsOwnColourAndWidth) {
  setMirror(1, {0, 90, 180, 270, 360}, {0, 45, 90, 135, 180}, [](double, double) { return 800.0; });
  // 200 is not in the list of planes. It falls between 180 and 270, so the plot has to cope with a
  // plane that has no values of its own.
  CandelaPlot::PlotArgs a = pageArgs(true, 1000, 200, 45);
  a.Plane2Flag = -1;
  a.Plane2Angle = 90;
  a.Plane2Colour = kGreen;
  a.Cone3Flag = -1;
  a.Cone3Angle = 135;
  a.Cone3Colour = kMagenta;
  // This must come after SetUp, which puts the width back to 1. A width of 3 then shows that each
  // curve takes the shared setting.
  modNew::ginPlotLineWidth = 3;
  p.draw(a, 200, 45);
  EXPECT_EQ(p.message, "");
  for (long colour : {kBlue, kGreen, kRed, kMagenta}) {
    const std::vector<Seg> curve = p.coloured(colour);
    ASSERT_FALSE(curve.empty()) << colour;
    for (const Seg& s : curve) {
      EXPECT_DOUBLE_EQ(s.width, 3) << colour;
      EXPECT_NEAR(std::hypot(s.b.x() - 500, s.b.y() - 500), 400, 1.5) << "800 of 1000 cd lies at radius 400";
    }
  }
  // The plane at 200 is drawn on the left, its opposite half at 20 on the right: both halves.
  double left = 0, right = 0;
  // A stroke is sorted by its middle, because the ends at the top and bottom lie on the centre
  // line itself. Five vertical angles make four strokes on each side.
  for (const Seg& s : p.coloured(kBlue)) ((s.a.x() + s.b.x()) / 2 < 499 ? left : right) += 1;
  EXPECT_EQ(left, 4);
  EXPECT_EQ(right, 4);
}

TEST_F(WizardPlot, WhatDrawsOnlyTheGridOrNothing) {
  struct Case {
    const char* name;
    int type;
    std::function<void(CandelaPlot::PlotArgs&)> change;
    // cleared tells whether the picture is wiped once, and curves whether strokes in a colour
    // other than the grid's grey appear.
    bool cleared;
    bool curves;
  };
  const std::vector<Case> cases = {
      {"type C without a plane or a cone", 1, [](CandelaPlot::PlotArgs& a) { a.Plane1Flag = a.Cone1Flag = 0; }, true, false},
      {"suppressed", 1, [](CandelaPlot::PlotArgs& a) { a.Suppress = -1; }, false, false},
      {"suppressed type B", 2, [](CandelaPlot::PlotArgs& a) { a.Suppress = 1; }, false, false},
      {"type A", 3, [](CandelaPlot::PlotArgs&) {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setMirror(c.type, {0, 90}, {0, 90}, [](double, double) { return 500.0; });
    // Only type 1 gets the type C arguments; type 3 is drawn with those of type B.
    CandelaPlot::PlotArgs a = pageArgs(c.type == 1, 1000, 0, 0);
    c.change(a);
    p.draw(a);
    EXPECT_EQ(p.message, "");
    EXPECT_EQ(p.target.fills.size(), c.cleared ? 1u : 0u);
    // Both sides are truth values: the counts differ exactly when some stroke is not grey.
    EXPECT_EQ(p.segs.size() != p.coloured(kGrey).size(), c.curves);
    if (!c.cleared) {
      // Nothing at all may reach the target, so the picture shown before stays as it was.
      EXPECT_TRUE(p.target.calls.empty());
    }
  }
}

TEST_F(WizardPlot, NothingEnteredShowsZeroRingsAndAMissingCopyOnlyAMessage) {
  // The page replaces a maximum of 0 by 0.01: the rings read "0", the zero curves sit at the centre.
  setMirror(1, {0, 90}, {0, 90}, [](double, double) { return 0.0; });
  // With 0.01 in place of 0 the division by the maximum stays defined, and a value of 0 gives
  // radius 0. The four rings stand for at most 0.01 cd, which their labels show as 0.
  p.draw(pageArgs(true, 0.01, 0, 0));
  EXPECT_EQ(p.message, "");
  std::vector<std::string> rings;
  for (const Text& t : p.texts) rings.push_back(t.text);
  EXPECT_EQ(rings, (std::vector<std::string>(4, "0")));
  for (const Seg& s : p.coloured(kBlue)) EXPECT_NEAR(std::hypot(s.b.x() - 500, s.b.y() - 500), 0, 1.5);

  // A cartesian maximum of 0 fails before the clear.
  setMirror(2, {0, 90}, {0, 90}, [](double, double) { return 0.0; });
  p.draw(pageArgs(false, 0, 0, 0));
  // The draw before this one left the message empty, so the text must come from this call.
  EXPECT_NE(p.message, "");
  EXPECT_TRUE(p.target.calls.empty());

  // With no records left, the plot has to report the absence through the message and not read
  // element 1.
  VeldraMain::LoadedRecords.ReDim(0);
  p.draw(pageArgs(true, 1000, 0, 0));
  EXPECT_NE(p.message, "") << "no copy of the new file to draw from";
}

}  // namespace
