// The editing tool's candela plot on a surface that records its calls: both layouts' grids and
// ring labels, a maximum of 0, the type C cone by the last horizontal angle, the plane's two
// halves, the type B sweeps, the cases that draw nothing, and the lookup on the window's lists
// (ascending for type C, from the largest angle down for type B).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/RecordingTarget.h"
#include "reportkit/ReportSupport.h"
#include "tests/TestApp.h"
#include "tests/WebRecord.h"
#include "tests/edit/EditFixture.h"
#include "tools/edit/plotCD.h"

namespace {

constexpr long kGrey = platform::RGB(192, 192, 192);
constexpr long kBlue = platform::RGB(0, 0, 255);
constexpr long kRed = platform::RGB(255, 0, 0);

struct Seg {
  QPointF a, b;
  long color;
};
struct Text {
  QPointF at;
  std::string text;
  long color;
};

class PlotTest : public EditTest {
 protected:
  void SetUp() override {
    testApp();
    EditTest::SetUp();
  }
  // Record 1 into the window's lists, then one plot with the window's arguments for its type.
  void plot(const PhotometricRecord& r, float plane, float cone, double maximum, plotCD::PlotArgs* given = nullptr) {
    PhotometricRecord withHeader = r;
    withHeader.NumLamps = 1, withHeader.LumensPerLamp = 1000, withHeader.BallastFactor = 1, withHeader.InputWatts = 1;
    withHeader.UnitsType = 1;
    load(withHeader);
    plotCD::PlotArgs a;
    const bool c = r.PhotometricType == 1;
    a.MaxCandela = maximum;
    a.Plane1Angle = plane;
    a.Cone1Angle = cone;
    a.TypeBConeFlag = a.TypeBPlaneFlag = a.TypeBPlotFlag = c ? 0 : -1;
    a.TypeBConeColour = c ? 0 : kRed;
    a.TypeBPlaneColour = c ? 0 : kBlue;
    if (given) a = *given;
    plotCD::gsbPlotCandela(surface, a, message);
    for (const auto& l : target.lines) segs.push_back({surface.FromPixels(l.from), surface.FromPixels(l.to), l.color});
    for (const auto& t : target.texts) texts.push_back({surface.FromPixels(t.topLeft), t.text.toStdString(), t.color});
  }
  std::vector<Seg> coloured(long c) const {
    std::vector<Seg> out;
    for (const auto& s : segs)
      if (s.color == c) out.push_back(s);
    return out;
  }
  platform::RecordingTarget target{QSize(1001, 1000)};
  platform::Surface surface{target};
  std::string message = "not called";
  std::vector<Seg> segs;
  std::vector<Text> texts;
};

PhotometricRecord typeC(const std::vector<float>& hor) {
  return WebByAngle(1, hor, AngleSteps(0, 180, 10), [](float h, float v) { return 1000 - 2 * v + h; });
}

TEST_F(PlotTest, RingLabelsOfBothLayouts) {
  struct Row {
    int type;
    double x, step;
  };
  for (const Row& row : {Row{1, 500, 125}, Row{2, 250, 62.5}}) {
    SCOPED_TRACE(row.type);
    segs.clear(), texts.clear(), target.Clear();
    const PhotometricRecord r = row.type == 1 ? typeC({0, 90}) : WebByAngle(2, {-90, 0, 90}, {-90, 0, 90}, [](float, float) { return 1000.0; });
    plot(r, 0, 0, 1000);
    EXPECT_EQ(message, "");
    ASSERT_EQ(texts.size(), 4u);
    const char* labels[] = {"250", "500", "750", "1000"};
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(texts[k - 1].text, labels[k - 1]);
      EXPECT_EQ(texts[k - 1].color, kGrey);
      EXPECT_NEAR(texts[k - 1].at.x(), row.x, 1.5);
      EXPECT_NEAR(texts[k - 1].at.y(), row.x + k * row.step, 1.5);
    }
    // Axes, 37 spokes and four rings of 36 sides, all grey, come first.
    ASSERT_GE(segs.size(), 183u);
    for (std::size_t i = 0; i < 183; ++i) EXPECT_EQ(segs[i].color, kGrey);
    EXPECT_EQ(target.fills.size(), 1u);
  }
}

TEST_F(PlotTest, MaximumZeroKeepsTheGridAndSaysWhy) {
  plot(typeC({0, 90}), 0, 0, 0);
  EXPECT_FALSE(message.empty());
  ASSERT_EQ(texts.size(), 4u);
  for (const Text& t : texts) EXPECT_EQ(t.text, "0");
  EXPECT_EQ(segs.size(), 183u);
  EXPECT_TRUE(coloured(kBlue).empty());
}

TEST_F(PlotTest, TypeCConeByTheLastHorizontalAngle) {
  struct Row {
    std::vector<float> hor;
    std::size_t redSegments;
  };
  const std::vector<Row> rows = {{{0, 30, 60, 90}, 4 * 3},  // four mirrored quarters
                                 {{0, 90, 180}, 2 * 2},
                                 {AngleSteps(0, 350, 10), 0},  // no cone at all
                                 {AngleSteps(0, 360, 10), 36},
                                 {{0}, 36}};                   // one plane swept every 10 degrees
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hor.back());
    segs.clear(), texts.clear(), target.Clear();
    plot(typeC(row.hor), 0, 60, 1200);
    EXPECT_EQ(coloured(kRed).size(), row.redSegments);
    EXPECT_EQ(message, "");
  }
}

TEST_F(PlotTest, TypeCPlaneHalvesRightThenLeft) {
  // The window passes 20 for a column at 200; the plane is drawn at 20 (right) and 200 (left).
  plot(typeC(AngleSteps(0, 360, 10)), 20, 0, 1200);
  const auto blue = coloured(kBlue);
  ASSERT_EQ(blue.size(), 2u * 18);
  for (std::size_t i = 0; i < 18; ++i) EXPECT_GE(blue[i].b.x(), 500 - 1.5);
  for (std::size_t i = 18; i < 36; ++i) EXPECT_LE(blue[i].b.x(), 500 + 1.5);
  // Vertical angle 0 points straight down: 1000 + 20 cd on a maximum of 1200.
  EXPECT_NEAR(blue[0].a.y(), 500 - 1020.0 * 500 / 1200, 1.5);
}

TEST_F(PlotTest, TypeBSweepsMirrorAHalfRange) {
  const PhotometricRecord r = WebByAngle(2, {0, 45, 90}, {0, 45, 90}, [](float h, float v) { return 1000 - h - 2 * v; });
  plot(r, 0, 0, 1000);
  const auto red = coloured(kRed), blue = coloured(kBlue);
  // Cone: -90 .. 0 .. 90 over the horizontal angles; plane: -90 .. 90 over the vertical angles.
  ASSERT_EQ(red.size(), 4u);
  ASSERT_EQ(blue.size(), 4u);
  // The negative half repeats the positive half's values: mirrored about the vertical axis.
  EXPECT_NEAR(red[0].a.x() - 250, -(red[3].b.x() - 250), 1.0);
  EXPECT_NEAR(red[0].a.y(), red[3].b.y(), 1.0);
  // The plane at 0 through vertical angle 0 points straight down: 1000 cd on the outer ring.
  EXPECT_NEAR(blue[1].b.x(), 250, 1.0);
  EXPECT_NEAR(blue[1].b.y(), 0, 1.0);
}

TEST_F(PlotTest, CasesThatDrawNothing) {
  plotCD::PlotArgs a;
  a.MaxCandela = 1000;
  a.TypeBPlotFlag = 0;  // type B needs -1
  plot(WebByAngle(2, {-90, 0, 90}, {-90, 0, 90}, [](float, float) { return 1.0; }), 0, 0, 1000, &a);
  EXPECT_TRUE(target.fills.empty());
  EXPECT_TRUE(segs.empty());
  a.TypeBPlotFlag = -1;
  a.Suppress = -1;
  plot(WebByAngle(2, {-90, 0, 90}, {-90, 0, 90}, [](float, float) { return 1.0; }), 0, 0, 1000, &a);
  EXPECT_TRUE(target.fills.empty());
  EXPECT_EQ(message, "");
  a.Suppress = 0;
  plot(WebByAngle(3, {-90, 0, 90}, {-90, 0, 90}, [](float, float) { return 1.0; }), 0, 0, 1000, &a);
  EXPECT_TRUE(target.fills.empty());
  EXPECT_TRUE(segs.empty());
}

TEST(WorkingListLookup, SnapAndBracketInBothOrders) {
  rt::Array1<float> h, up, down;
  h.ReDim(1), up.ReDim(2), down.ReDim(2);
  h(1) = 0;
  up(1) = 10, up(2) = 20;
  down(1) = 20, down(2) = 10;
  rt::Array2<double> cUp, cDown;
  cUp.ReDim(1, 2), cDown.ReDim(1, 2);
  cUp(1, 1) = 100, cUp(1, 2) = 200;    // 100 cd at 10, 200 cd at 20
  cDown(1, 1) = 200, cDown(1, 2) = 100;
  const ReportSupport::CandelaWeb ascending{1, h, 1, up, 2, cUp, false};
  const ReportSupport::CandelaWeb descending{2, h, 1, down, 2, cDown, true};
  struct Row {
    float v;
    double ascendingCd, descendingCd;
  };
  for (const Row& r : {Row{10, 100, 100}, Row{10.05f, 100, 100.5}, Row{19.95f, 199.5, 200}, Row{15, 150, 150},
                       Row{25, 200, 200}, Row{5, 100, 100}}) {
    SCOPED_TRACE(r.v);
    EXPECT_NEAR(ReportSupport::gfnCandelaAt(ascending, 0, r.v), r.ascendingCd, 0.01);
    EXPECT_NEAR(ReportSupport::gfnCandelaAt(descending, 0, r.v), r.descendingCd, 0.01);
  }
}

}  // namespace
