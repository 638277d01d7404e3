// The conversion: the checks on the user's choices, the converted web against the function it
// was measured from, levelling and the keyword lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "photocalc/PhotometricCalculator.h"
#include "tests/convert/MsgBoxLog.h"
#include "tools/convert/ConvertData.h"

namespace {

using ConvertData::Choices;
using photocalc::Vec3;

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180;

// A downlight: cos + cos^2 with a lean toward +x; nothing above the horizon.
double Luminaire(const Vec3& d) {
  // Dividing by the length lets d have any length but zero. c is the cosine of the angle from
  // straight down: 1 at nadir, 0 at the horizon, negative above it.
  const double n = std::hypot(d[0], d[1], d[2]);
  const double c = -d[2] / n;
  if (c <= 0) return 0;
  // Straight down gives 500 + 300 = 800. The lean changes sign with d[0], so it cancels over a
  // full turn and leaves the total flux as it would be without it.
  return 500 * c + 300 * c * c * (1 + 0.5 * d[0] / n);
}

std::vector<float> steps(float first, float last, float step) {
  std::vector<float> a;
  // Multiplying by k keeps rounding errors from adding up, and the 1e-4 lets the last angle in
  // when the float sum lands just past it. From -90 to 90 by 2.5 gives 73 angles. step must be
  // above 0, or the loop finds no end.
  for (int k = 0; first + k * step <= last + 1e-4f; ++k) a.push_back(first + k * step);
  return a;
}

// A Type B file sampled from the function, candela already multiplied (multiplier 1.5 on file).
PhotometricRecord TypeBFile(float step) {
  PhotometricRecord r;
  r.Filename = "/data/lum1.ies";
  r.PhotometricType = 2;
  r.NumLamps = 1;
  r.LumensPerLamp = -1;
  // The candela below are not divided by 1.5. A conversion that applied the multiplier to them
  // again would come out half as large again and fail the lumens test.
  r.Multiplier = 1.5f;
  r.UnitsType = 2;
  r.Keywords.ReDim(1);
  r.Keywords(1) = "[TEST] 1234";
  const std::vector<float> a = steps(-90, 90, step);
  // One angle set serves both axes, so the web is square: 19 x 19 for a step of 10, 37 x 37 for 5,
  // 73 x 73 for 2.5.
  r.NumHorAngles = r.NumVertAngles = int(a.size());
  r.HorAngles.ReDim(r.NumHorAngles);
  r.VertAngles.ReDim(r.NumVertAngles);
  r.Candela.ReDim(r.NumHorAngles, r.NumVertAngles);
  // The record's arrays count from 1 and the vector from 0, hence i - 1.
  for (int i = 1; i <= r.NumHorAngles; ++i) r.HorAngles(i) = r.VertAngles(i) = a[std::size_t(i - 1)];
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v)
      r.Candela(h, v) = Luminaire(photocalc::DirectionB(r.HorAngles(h), r.VertAngles(v)));
  return r;
}

// The total lumens of the function: Simpson's rule over C and gamma, 1/4 degree apart.
double SimpsonLumens() {
  // Simpson's rule needs an even number of intervals on both axes. 360 / 1440 and 180 / 720 both
  // give the 1/4 degree.
  const int nc = 1440, ng = 720;
  const double hc = 2 * kPi / nc, hg = kPi / ng;
  // Weights run 1, 4, 2, 4, ..., 4, 1 along an axis; the weight of a point is the product of its
  // two.
  const auto w = [](int i, int n) { return (i == 0 || i == n) ? 1.0 : (i % 2 ? 4.0 : 2.0); };
  double sum = 0;
  for (int i = 0; i <= nc; ++i)
    for (int j = 0; j <= ng; ++j)
      sum += w(i, nc) * w(j, ng) * Luminaire(photocalc::DirectionC(i * hc / kRad, j * hg / kRad)) * std::sin(j * hg);
  // Each axis brings a factor of step / 3, together hc * hg / 9. The steps are in radians here,
  // while DirectionC was given degrees.
  return sum * hc * hg / 9;
}

// The result is read through the class and not through calc, because the loaded photometry's
// lumens are held outside the object. The load has to come first, and the value belongs to the
// latest one.
double Lumens(const PhotometricRecord& r) {
  photocalc::PhotometricCalculator calc;
  calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r));
  return photocalc::PhotometricCalculator::HeldLuminaireLumens();
}

void setRow(TDBGrid::Store& store, const std::vector<double>& angles) {
  std::vector<TDBGrid::Cell> cells(angles.begin(), angles.end());
  TDBGrid::gsbSetOneRow(store, std::move(cells));
}

// The convert section on, towards Type C on the combos' texts.
Choices ToTypeC(const std::string& hor, const std::string& vert) {
  Choices c;
  c.Convert = true;
  c.DesiredTypeC = true;
  // The text goes through the same call that fills a grid from a combo entry, so the tests depend
  // on its parsing too: "37: 0 to 360, 10 Degree Increment" stands for 360 / 10 + 1 = 37 angles.
  ConvertAngles::msbUpdateGrid(c.HorGridStore, hor);
  ConvertAngles::msbUpdateGrid(c.VertGridStore, vert);
  return c;
}

class Conversion : public ::testing::Test {
 protected:
  // The calculator's held state outlives its objects, so it is cleared here to keep one test's
  // photometry from reaching the next.
  void SetUp() override { photocalc::PhotometricCalculator::ClearHeldState(); }
  MsgBoxLog boxes;
};

TEST_F(Conversion, EachFaultyChoiceGetsItsMessageAndNothingIsConverted) {
  const std::string problem = "Unable to Convert due to the following problem: ";
  // Added once for every angle that does not exceed the one before: 0, 10, 10, 180 has one such
  // place, while 0, 90, 45, 30, 180 has two and gets the line twice.
  const std::string ascending = "Vertical angles are not in ascending order\r\n";
  struct Case {
    const char* name;
    std::function<void(Choices&)> choose;
    std::string message;  // empty: converts
  };
  // Every case spoils a valid Type C choice. Faults in the angle sets are gathered into one box
  // behind the common prefix, but the adders stop at the first bad one: roll -181 hides spin 999.
  const Case cases[] = {
      {"both sections off", [](Choices& c) { c.Convert = false; },
       "No conversion has been specified. Please select desired conversion and try again."},
      {"no horizontal angles", [](Choices& c) { ConvertAngles::msbUpdateGrid(c.HorGridStore, "0.4"); },
       problem + "Number of Horizontal Angles must be >0.\r\n"},
      {"no vertical angles", [](Choices& c) { ConvertAngles::msbUpdateGrid(c.VertGridStore, "0"); },
       problem + "Number of Vertical Angles must be >0.\r\n"},
      {"a repeated vertical angle", [](Choices& c) { setRow(c.VertGridStore, {0, 10, 10, 180}); },
       problem + ascending},
      {"two falls", [](Choices& c) { setRow(c.VertGridStore, {0, 90, 45, 30, 180}); },
       problem + ascending + ascending},
      {"first vertical 5", [](Choices& c) { setRow(c.VertGridStore, {5, 90}); },
       problem + "First vertical must be 0 or 90.\r\n"},
      {"last vertical 100", [](Choices& c) { setRow(c.VertGridStore, {0, 100}); },
       problem + "Last vertical angle must be 90 or 180.\r\n"},
      {"horizontal text", [](Choices& c) { c.HorGridStore.Table[0][3] = std::string("x"); },
       problem + "Horizontal angles are not in ascending order\r\n"},
      {"first horizontal 10", [](Choices& c) { setRow(c.HorGridStore, {10, 90}); },
       problem + "First horizontal angle must be 0 or 90.\r\n"},
      {"last horizontal 270 from 0", [](Choices& c) { setRow(c.HorGridStore, {0, 270}); },
       problem + "Last horizontal angle must be 0, 90, 180, or 360 when first horizontal angle = 0.\r\n"},
      {"from 90 the last is free", [](Choices& c) { setRow(c.HorGridStore, {90, 270}); }, ""},
      {"Type B vertical", [](Choices& c) {
         // Type B has its own limits for the end angles, so both rows are replaced. Only the
         // vertical one is wrong here, at both ends, and both lines must arrive in one box.
         c.DesiredTypeC = false;
         setRow(c.HorGridStore, {-90, 90});
         setRow(c.VertGridStore, {-80, 80});
       },
       problem + "First vertical angle must be 0 or -90.\r\nLast vertical angle must be 90.\r\n"},
      {"Type B horizontal", [](Choices& c) {
         c.DesiredTypeC = false;
         setRow(c.HorGridStore, {10, 80});
         setRow(c.VertGridStore, {-90, 90});
       },
       problem + "First horizontal angle must be 0 or -90.\r\nLast horizontal angle must be 90.\r\n"},
      {"orient 360", [](Choices& c) { c.Apply = true, c.OrientAdder = "360"; },
       "Orientation Adder must be in the range 0 to <360. Please change and try again."},
      {"orient -1", [](Choices& c) { c.Apply = true, c.OrientAdder = "-1"; },
       "Orientation Adder must be in the range 0 to <360. Please change and try again."},
      {"orient 359.9", [](Choices& c) { c.Apply = true, c.OrientAdder = "359.9"; }, ""},
      {"tilt 180.5", [](Choices& c) { c.Apply = true, c.TiltAdder = "180.5"; },
       "Tilt Adder must be in the range 0 to +-180. Please change and try again."},
      {"tilt -180, 180", [](Choices& c) { c.Apply = true, c.TiltAdder = "-180", c.RollAdder = "180"; }, ""},
      {"roll -181 stops before spin", [](Choices& c) { c.Apply = true, c.RollAdder = "-181", c.SpinAdder = "999"; },
       "Roll Adder must be in the range 0 to +-180. Please change and try again."},
      {"spin 1e300", [](Choices& c) { c.Apply = true, c.SpinAdder = "1e300"; },
       "Spin Adder must be in the range 0 to +-180. Please change and try again."},
      {"a Type B web sent upward",
       [](Choices& c) { ConvertAngles::msbUpdateGrid(c.VertGridStore, "10: 90 to 180, 10 Degree Increment"); },
       "Sorry, invalid conversion. All candela values = 0 after converting. Are you trying to invert a Type B "
       "report (you can't do that)?"},
  };
  const PhotometricRecord original = TypeBFile(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.shown.clear();
    // Built anew for every case, since choose changes it in place and one case's fault would
    // otherwise carry over into the next.
    Choices choices = ToTypeC("37: 0 to 360, 10 Degree Increment", "19: 0 to 180, 10 Degree Increment");
    c.choose(choices);
    // A fresh record, so that comparing it with a default one below shows whether a refused
    // conversion wrote anything.
    PhotometricRecord working;
    const bool converted = ConvertData::mfnConvertData(choices, original, working);
    EXPECT_EQ(converted, c.message.empty());
    if (c.message.empty()) {
      EXPECT_TRUE(boxes.shown.empty());
      continue;
    }
    // Fatal on purpose: the checks below read shown[0], which must exist.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].prompt, c.message);
    EXPECT_EQ(boxes.shown[0].title, "Convert");
    EXPECT_EQ(boxes.shown[0].style, rt::vbExclamation + rt::vbSystemModal);
    // The all-zero fault shows only after the candela have been computed, so for that message
    // working is not required to be untouched. rfind from position 0 tests for the prefix.
    if (c.message.rfind("Sorry, invalid", 0) != 0) EXPECT_EQ(working, PhotometricRecord{}) << "nothing converted";
  }
}

TEST_F(Conversion, ConvertedWebsKeepTheLumensOfTheMeasuredFunction) {
  const double reference = SimpsonLumens();
  // Checks the numerical reference itself against the closed form, about 2199.1 lumens, before
  // anything is measured by it.
  ASSERT_NEAR(reference, 700 * kPi, 0.5);  // 500 pi + 200 pi; the lean adds nothing
  const PhotometricRecord original = TypeBFile(2.5f);
  struct Case {
    const char* name;
    Choices choices;
  };
  // Both sections are on here. Turning the luminaire moves light above the horizon, but the sets
  // span the whole sphere, so the total must stay the same.
  Choices tilted = ToTypeC("145: 0 to 360, 2.5 Degree Increment", "73: 0 to 180, 2.5 Degree Increment");
  tilted.Apply = true;
  tilted.TiltAdder = "30";
  const Case cases[] = {
      {"Type C by 2.5", ToTypeC("145: 0 to 360, 2.5 Degree Increment", "73: 0 to 180, 2.5 Degree Increment")},
      {"Type C by 10", ToTypeC("37: 0 to 360, 10 Degree Increment", "19: 0 to 180, 10 Degree Increment")},
      {"tilted 30", tilted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhotometricRecord working;
    ASSERT_TRUE(ConvertData::mfnConvertData(c.choices, original, working));
    EXPECT_EQ(working.PhotometricType, 1);
    // The candela are stored as final values, so the multiplier must be 1 or the lumens would be
    // scaled twice.
    EXPECT_EQ(working.Multiplier, 1.0f);
    EXPECT_EQ(working.HorAngles(working.NumHorAngles), 360);
    EXPECT_EQ(working.VertAngles(working.NumVertAngles), 180);
    // One percent, about 22 lumens, leaves room for interpolating between angles and for the
    // coarse 10 degree set.
    EXPECT_NEAR(Lumens(working), reference, reference * 0.01);
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Conversion, OnlyTheTestPositionExploresTheFilesOwnTypeCompletely) {
  // The convert section is left at its default and no target angles are given, so the type must
  // come from the file.
  Choices c;
  c.Apply = true;
  c.OrientAdder = "90";
  PhotometricRecord working;
  ASSERT_TRUE(ConvertData::mfnConvertData(c, TypeBFile(5), working));
  EXPECT_EQ(working.PhotometricType, 2);
  // The file has 37 angles per axis at its 5 degree step. 73 over the same -90 to 90 shows that
  // the target sets are not copied from it.
  EXPECT_EQ(working.NumHorAngles, 73);
  EXPECT_EQ(working.NumVertAngles, 73);
  EXPECT_EQ(working.HorAngles(1), -90);
  EXPECT_EQ(working.VertAngles(73), 90);
}

TEST_F(Conversion, NadirAndZenithAreLevelledToTheirMeanInThousandths) {
  PhotometricRecord r;
  r.NumHorAngles = 3;
  r.NumVertAngles = 3;
  r.HorAngles.ReDim(3);
  r.VertAngles.ReDim(3);
  r.Candela.ReDim(3, 3);
  const float vert[] = {0, 90, 180};
  // The nadir mean is 303 / 3 = 101 and the zenith mean 5 / 3 = 1.6667, kept as 1.667. At both
  // poles all horizontal angles mean the same direction, so one value must serve them all; side
  // has to stay as it is.
  const double nadir[] = {100, 101, 102}, side[] = {5, 6, 7}, zenith[] = {1, 2, 2};
  for (int i = 1; i <= 3; ++i) {
    r.HorAngles(i) = 90.0f * (i - 1);
    r.VertAngles(i) = vert[i - 1];
    r.Candela(i, 1) = nadir[i - 1];
    r.Candela(i, 2) = side[i - 1];
    r.Candela(i, 3) = zenith[i - 1];
  }
  ConvertData::msbAvgCandela(r);
  for (int h = 1; h <= 3; ++h) {
    EXPECT_EQ(r.Candela(h, 1), 101);
    EXPECT_EQ(r.Candela(h, 2), side[h - 1]);
    EXPECT_EQ(r.Candela(h, 3), 1.667);  // not cut down to 1
  }
}

TEST_F(Conversion, KeywordLinesStartFromTheOriginalsEveryTime) {
  const PhotometricRecord original = TypeBFile(10);
  Choices first = ToTypeC("37: 0 to 360, 10 Degree Increment", "19: 0 to 180, 10 Degree Increment");
  first.AddConvertKeyword = true;
  first.ConvertKeyword = "[_CONVERT] first";
  PhotometricRecord working;
  ASSERT_TRUE(ConvertData::mfnConvertData(first, original, working));
  EXPECT_TRUE(ConvertData::mfnConvertKeyword(working));

  // working still carries the first run's line when it is passed in again.
  Choices second = first;
  second.ConvertKeyword = "  [_CONVERT] second";  // leading blanks kept
  second.Apply = true;
  second.AddApplyKeyword = true;
  second.ApplyKeyword = ConvertData::gfnApplyKeywordText();
  ASSERT_TRUE(ConvertData::mfnConvertData(second, original, working));
  // The original's line plus the two new ones. Had the lines been added to what working already
  // held, there would be four.
  ASSERT_EQ(working.Keywords.Count(), 3);
  EXPECT_EQ(working.Keywords(1), "[TEST] 1234");
  EXPECT_EQ(working.Keywords(2), "  [_CONVERT] second");
  EXPECT_EQ(working.Keywords(3), ConvertData::gfnApplyKeywordText());

  // A blank text, or one whose box is unticked, adds nothing.
  Choices blank = first;
  blank.ConvertKeyword = "   ";
  blank.Apply = true;
  // AddApplyKeyword stays off, so this text must be ignored although Apply itself is on.
  blank.ApplyKeyword = "[_CONVERT] unticked";
  ASSERT_TRUE(ConvertData::mfnConvertData(blank, original, working));
  EXPECT_EQ(working.Keywords.Count(), 1);
  // The line left over is [TEST], which does not count as a conversion keyword.
  EXPECT_FALSE(ConvertData::mfnConvertKeyword(working));

  // Of the three pairs checked, only (true, 1) gives the wording without "type".
  EXPECT_EQ(ConvertData::gfnConvertKeywordText(true, 1), "[_CONVERT] Photometric web converted from original test data");
  EXPECT_EQ(ConvertData::gfnConvertKeywordText(false, 2),
            "[_CONVERT] Photometric type and web converted from original test data");
  EXPECT_EQ(ConvertData::gfnConvertKeywordText(true, 2),
            "[_CONVERT] Photometric type and web converted from original test data");
}

}  // namespace
