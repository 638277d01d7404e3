// The mounting-height search: the heights it tries and the one it returns for scripted measures,
// and the real search on a constant-intensity luminaire against the closed-form best height.
#include <cmath>
#include <map>
#include <vector>

#include "TemplateFixture.h"
#include "tools/template/TemplateOptimize.h"

using namespace TemplateMod;

namespace {

struct SearchCase {
  const char* name;
  int units;
  float increment;
  std::map<double, float> measures;  // heights not listed measure 0
  std::vector<double> wantTried;     // the heights tried, in order (a prefix when wantAll is false)
  bool wantAll;
  float want;
};
class SearchTable : public ::testing::TestWithParam<SearchCase> {};

std::vector<double> downFrom(double first, double step) {
  std::vector<double> v;
  for (double h = first; h > 0; h -= step) v.push_back(h);
  return v;
}

TEST_P(SearchTable, TriesTheseHeightsAndKeepsTheBest) {
  const SearchCase& c = GetParam();
  std::vector<double> tried;
  const float best = gfnSearchHeight(c.units, c.increment, [&](double h) {
    tried.push_back(h);
    for (const auto& [height, m] : c.measures)
      if (std::fabs(height - h) < 1e-9) return m;
    return 0.0f;
  });
  EXPECT_FLOAT_EQ(best, c.want);
  if (c.wantAll) {
    EXPECT_EQ(tried, c.wantTried);
  } else {
    ASSERT_GE(tried.size(), c.wantTried.size());
    EXPECT_EQ(std::vector<double>(tried.begin(), tried.begin() + long(c.wantTried.size())), c.wantTried);
  }
  for (double h : tried) EXPECT_GT(h, 0) << "no height at or below 0 is tried";
}

std::vector<double> onlyStart() {
  std::vector<double> v{30, 31};
  for (double h : downFrom(29, 2)) v.push_back(h);
  return v;
}
std::vector<double> concat(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Template, SearchTable,
    ::testing::Values(
        SearchCase{"ClimbsWhileItGrows", 0, 1, {{30, 5}, {31, 6}, {32, 6}}, {30, 31, 32}, true, 31},
        SearchCase{"OnlyTheStartMeasures", 0, 1, {{30, 5}}, onlyStart(), true, 30},
        SearchCase{"NothingMeasuresInFeet", 0, 1, {}, downFrom(30, 2), true, 0},
        SearchCase{"NothingMeasuresInMetres", 2, 1, {}, downFrom(10, 2), true, 0},
        // The start brings nothing; the jumps down find 24, after which the walk goes by 1.
        SearchCase{"JumpsDownThenWalks", 0, 1, {{24, 3}, {23, 4}, {22, 2}}, {30, 28, 26, 24, 23, 22}, true, 23},
        // After the first step up fails, the jump goes 2 increments below the height tried last.
        SearchCase{"TurnsBelowTheLastTried", 0, 0.5f, {{30, 5}, {29.5, 6}, {29, 7}},
                   concat({30, 30.5}, {29.5, 29, 28.5}), true, 29}),
    [](const auto& info) { return std::string(info.param.name); });

class OptimizeTest : public TemplateTest {};

TEST_F(OptimizeTest, ConstantIntensityFindsTheClosedFormHeight) {
  // E(r) = I h / (r^2 + h^2)^(3/2); the isoline E = v encloses the largest area at
  // h = 3^(-3/4) sqrt(I / v).
  struct Case {
    int units;
    double cd;
    float value, increment;
  };
  for (const Case& c : {Case{0, 1000, 1, 1}, Case{0, 4000, 2, 0.5f}, Case{2, 1000, 20, 0.25f}}) {
    TemplateSettings.InputUnits = c.units;
    TemplateSettings.OutputUnits = c.units == 0 ? 0 : 1;
    place({at(0, 0, 10)});
    PhotometricRecord r = constantWeb(c.cd);
    const double want = std::pow(3.0, -0.75) * std::sqrt(c.cd / c.value);
    const float got = gfnOptimizeMH(r, c.value, c.increment);
    EXPECT_NEAR(got, want, 2 * c.increment) << c.cd << " cd, isoline " << c.value;
  }
}

TEST_F(OptimizeTest, TheTrialHeightStandsInForEveryLuminaire) {
  // Two luminaires mounted at 5 and 50 measure as one pair at each trial height: the pair's
  // isoline at 20 is the same whatever heights the list holds.
  PhotometricRecord r = constantWeb(1000);
  place({at(-10, 0, 5), at(10, 0, 50)});
  const float low = IsolineMeasure(r, 1)(20);
  place({at(-10, 0, 20), at(10, 0, 20)});
  const float same = IsolineMeasure(r, 1)(20);
  EXPECT_GT(low, 0);
  EXPECT_FLOAT_EQ(low, same);
  // The light loss factor scales as in the template: a factor of 0.5 makes the isoline smaller.
  TemplateSettings.LLF = 0.5f;
  EXPECT_LT(IsolineMeasure(r, 1)(20), same);
  EXPECT_FLOAT_EQ(r.CandelaFactor, 0.5f);
}

TEST_F(OptimizeTest, AValueAboveEveryIlluminanceFindsNothing) {
  PhotometricRecord r = constantWeb(100);
  place({at(0, 0, 10)});
  EXPECT_EQ(gfnOptimizeMH(r, 1e6f, 1), 0);
}

}  // namespace
