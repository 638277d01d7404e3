// The comparison's roadway, interior and floodlight values on synthetic webs with closed-form
// answers: an isotropic source through the whole load, the conversion rules, the first-wins maxima,
// the LCS availability and rating, and files without lamp or luminaire lumens.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "CompareFixture.h"
#include "ReportTestWebs.h"
#include "reportkit/ReportNumbers.h"
#include "tools/compare/CompareReportMods.h"

using namespace Compare;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Over the full sphere this gives 4 pi x 1000 = 12566.4 lumens. The default lamp lumens of webOf
// are 12566, so efficiencies come out at practically 100 %.
constexpr double I = 1000;  // candela of the isotropic source

// Lumens of an isotropic source between two vertical angles, the whole circle round.
double zone(double a, double b) { return 2 * kPi * I * (std::cos(a * kPi / 180) - std::cos(b * kPi / 180)); }

// The function f gets a horizontal and a vertical angle in degrees and returns candela. The lumens
// and watts defaults suit the isotropic source.
PhotometricRecord webOf(const std::vector<float>& hor, const std::vector<float>& vert,
                        const std::function<double(double, double)>& f, float lumens = 12566, float watts = 100) {
  PhotometricRecord r = ReportTestWeb(hor, vert, f, lumens, watts);
  // Tests that place a record without loading it have nothing to settle this, so several of them
  // set TotalLumens by hand.
  r.TotalLumens = 0;  // the load settles it
  return r;
}

PhotometricRecord isotropic() {
  return webOf(ReportTestSteps(0, 360, 22.5f), ReportTestSteps(0, 180, 5), [](double, double) { return I; });
}

// ReceivedRecords counts from 1 and the vector from 0, hence the shift by one. The records wait
// there until gsbLoadFiles takes them.
void receive(const std::vector<PhotometricRecord>& records) {
  ReceivedRecords.ReDim(int(records.size()));
  for (std::size_t i = 0; i < records.size(); ++i) ReceivedRecords(int(i) + 1) = records[i];
}

// r as compared file 1 (and its copy at 4), without running anything.
PhotometricRecord& place(const PhotometricRecord& r, int s = 1) {
  CompareFileCount = 1;
  // Six places: compared files 1 to 3, and their floodlight copies at 4 to 6, file i having its
  // copy at i + 3.
  CompareRecords.ReDim(6);
  CompareRecords(s) = r;
  // The drivers take no argument and work on the record this index points to, so it must be set
  // before one is called: 4 for the floodlight driver, 1 for the roadway and interior ones.
  CurrentFileIndex = s;
  return CompareRecords(s);
}

using CompareValuesTest = CompareTest;

// Checks all three drivers after one load against integrals known in closed form. The tolerances,
// mostly 0.1 to 0.5 %, leave room for summing over discrete angles.
TEST_F(CompareValuesTest, IsotropicSourceGivesTheClosedFormsThroughTheLoad) {
  receive({isotropic()});
  ASSERT_TRUE(gsbLoadFiles());
  EXPECT_TRUE(shown_.empty()) << shown_.front().prompt;

  const IndoorValue& in = IndoorValues(1);
  EXPECT_NEAR(in.LuminaireLumens, 4 * kPi * I, 4 * kPi * I * 0.003);
  // Sum 3 covers 0 to 90 degrees and sum 7 covers 90 to 180, so the two make up the whole sphere.
  EXPECT_NEAR(in.ZoneSums[3] + in.ZoneSums[7], in.LuminaireLumens, 0.01);
  double tenDegreeSum = 0;
  // The ten-degree zones are read from 1 to 18; place 0 is left out of the sum.
  for (int z = 1; z <= 18; ++z) tenDegreeSum += in.TenDegreeZones[size_t(z)];
  EXPECT_NEAR(in.LuminaireLumens, tenDegreeSum, 0.01);
  // The position in this table is the index into ZoneSums. The sums are cumulative from 0 or from
  // 90 degrees: 0 to 60 gives 2 pi x 1000 x (1 - 0.5) = 3141.6 lumens, with 16.7 allowed either
  // way.
  const double sums[8][2] = {{0, 30}, {0, 40}, {0, 60}, {0, 90}, {90, 120}, {90, 130}, {90, 150}, {90, 180}};
  for (int k = 0; k < 8; ++k)
    EXPECT_NEAR(in.ZoneSums[size_t(k)], zone(sums[k][0], sums[k][1]), 0.005 * zone(sums[k][0], sums[k][1]) + 1)
        << sums[k][0] << "-" << sums[k][1];
  // Also ordered by index, here of ZoneLumens. The ranges overlap, so they must not be added up to
  // a total.
  const double ranges[11][2] = {{90, 110}, {0, 20},  {0, 80},  {10, 90}, {20, 40},  {20, 50},
                                {40, 70},  {60, 80}, {70, 80}, {80, 90}, {110, 180}};
  for (int k = 0; k < 11; ++k)
    EXPECT_NEAR(in.ZoneLumens[size_t(k)], zone(ranges[k][0], ranges[k][1]),
                0.005 * zone(ranges[k][0], ranges[k][1]) + 1)
        << ranges[k][0] << "-" << ranges[k][1];
  EXPECT_EQ(in.TotalLampLumens, 12566);
  // The interior efficiency is a fraction, 1.0 for the whole, while the roadway and floodlight
  // efficiencies below are in percent.
  EXPECT_NEAR(in.TotalEfficiency, 1.0, 0.005);
  // LER = efficiency x lumens x ballast factor / watts.
  EXPECT_NEAR(in.Ler, in.TotalEfficiency * 12566 * 1 / 100, 0.01);
  EXPECT_NEAR(in.Ler, 125.66, 0.7);
  // Every value is the maximum: the first place in horizontal-then-vertical order.
  EXPECT_EQ(MaxHorIndex(1), 1);
  EXPECT_EQ(MaxVertIndex(1), 1);

  const Roadway::Figures& rd = RoadValues(1);
  ASSERT_TRUE(rd.LcsAvailable);
  // The first eight zones each span half the circle, four bands on one side and the same four on
  // the other, hence the halves. The last two go all the way round above the horizontal.
  const double lcs[10] = {zone(0, 30) / 2,  zone(30, 60) / 2, zone(60, 80) / 2, zone(80, 90) / 2, zone(0, 30) / 2,
                          zone(30, 60) / 2, zone(60, 80) / 2, zone(80, 90) / 2, zone(90, 100),    zone(100, 180)};
  double total = 0;
  for (size_t k = 0; k < 10; ++k) {
    EXPECT_NEAR(rd.ZoneLumens[k], lcs[k], lcs[k] * 0.005) << LCSRating::ZoneNames[k];
    EXPECT_NEAR(rd.PctLamp[k], rd.ZoneLumens[k] / 12566 * 100, 1e-3);
    // ZoneTotal is the sum of lumens already rounded half up to a tenth, so 420.87 counts as
    // 420.9. Summing the unrounded values could differ by up to 0.5 lumen over ten zones.
    total += std::floor(rd.ZoneLumens[k] * 10 + 0.5) / 10;
  }
  EXPECT_NEAR(rd.ZoneTotal, total, 0.01);
  // The divisor is the rounded ZoneTotal, not LuminaireLumens, so these shares agree with the
  // total shown.
  for (size_t k = 0; k < 10; ++k) EXPECT_NEAR(rd.PctLuminaire[k], rd.ZoneLumens[k] / rd.ZoneTotal * 100, 1e-3);
  EXPECT_EQ(LCSRatingTitle + ": " + rd.Rating, "BUG Rating: B3-U5-G4");
  EXPECT_NEAR(rd.DownwardEfficiency, 50, 0.3);
  EXPECT_NEAR(rd.LuminaireEfficiency, 100, 0.5);
  // A fraction from 0 to 1, unlike the two percentages above: half the light of this source goes
  // upward.
  EXPECT_NEAR(rd.UpwardWasteRatio, 0.5, 0.003);
  EXPECT_FLOAT_EQ(rd.LuminaireLumens, rd.StreetDownLumens + rd.StreetUpLumens + rd.HouseDownLumens + rd.HouseUpLumens);
  EXPECT_EQ(rd.LampLumens, 12566);
  EXPECT_NEAR(rd.MaxCdAt90, I, 0.01);
  // 1000 candela over 12566 lamp lumens is 7.96 %.
  EXPECT_NEAR(rd.MaxCdAt90Pct, I / 12566 * 100, 1e-3);

  // The floodlight figures are the whole luminaire's, 4 pi I, though its standard Type B web holds
  // the lower hemisphere only; the copy keeps the file's web for the next run.
  const FloodValue& fl = FloodValues(4);
  EXPECT_EQ(CompareRecords(4).PhotometricType, 1);
  EXPECT_EQ(CompareRecords(1).PhotometricType, 1);
  EXPECT_EQ(fl.TotalLampLumens, 12566);
  EXPECT_NEAR(fl.LuminaireLumens, 4 * kPi * I, 4 * kPi * I * 0.001);
  EXPECT_NEAR(fl.TotalEfficiency, fl.LuminaireLumens / 12566 * 100, 1e-3);
  // Spill is what the luminaire emits outside the field, so field and spill must add up to its
  // lumens.
  EXPECT_FLOAT_EQ(fl.SpillLumens, fl.LuminaireLumens - fl.FieldLumens);
  EXPECT_NEAR(fl.FieldEfficiency, fl.FieldLumens / 12566 * 100, 1e-3);
  EXPECT_NEAR(CompareRecords(4).MaxCandela, I, 0.01);
}

TEST_F(CompareValuesTest, RecalculationGivesTheSameLumensAndFollowsANormalisation) {
  receive({isotropic()});
  ASSERT_TRUE(gsbLoadFiles());
  const double once = IndoorValues(1).LuminaireLumens;
  // A second run over the same records must not build on results of the first, so the value has to
  // match to within rounding of a double.
  gsbCalcAllReports();
  EXPECT_DOUBLE_EQ(IndoorValues(1).LuminaireLumens, once);
  // 6283 is half of the 12566 lamp lumens, so candela and lumens are both expected to halve.
  gsbNormalize(6283);
  EXPECT_NEAR(IndoorValues(1).LuminaireLumens, once / 2, once * 0.002);
  EXPECT_NEAR(RoadValues(1).LuminaireLumens, once / 2, once * 0.005);
  EXPECT_NEAR(CompareRecords(1).MaxCandela, I / 2, 0.01);
  EXPECT_NEAR(CompareRecords(1).MaxCandelaBelow90, I / 2, 0.01);
  // The floodlight copy is normalised as the others are and keeps its light above the horizontal.
  EXPECT_NEAR(FloodValues(4).LuminaireLumens, once / 2, once * 0.002);
}

// Three type C beams of the same angles, normalised: their floodlight values are the ones a load
// of the normalised records gives after files of three other sets of angles, and their field
// lumens follow the target (a tenth of the lamp lumens in all, whatever the record's before).
TEST_F(CompareValuesTest, NormalisedFloodValuesAreThoseOfAFreshLoadOfTheNormalisedRecords) {
  const std::vector<float> hor = ReportTestSteps(0, 360, 5), vert = ReportTestSteps(0, 180, 2.5f);
  auto beam = [&](double a, float lumens) {
    // The candela falls to half at g = a: the 20 degree beam has 1000 on its axis, 500 at 20
    // degrees and 62.5 at 40. Above 90 degrees it is dark.
    PhotometricRecord r = webOf(hor, vert, [a](double, double g) { return g <= 90 ? I * std::exp2(-std::pow(g / a, 2)) : 0.0; }, lumens);
    r.Filename = "/t/beam-" + std::to_string(int(a)) + ".ies";
    return r;
  };
  receive({beam(20, 5000), beam(35, 8000), beam(5, 3000)});
  ASSERT_TRUE(gsbLoadFiles());
  float before[3];
  // Field lumens over lamp lumens, taken before normalising. Scaling candela and lamp lumens by
  // the same factor must leave this share unchanged.
  for (int i = 1; i <= 3; ++i) before[i - 1] = FloodValues(i + 3).FieldLumens / FloodValues(i + 3).TotalLampLumens;
  // The three lamp lumens differ, so each file gets its own factor: 1000 / 5000 = 0.2, 1000 / 8000
  // = 0.125 and 1000 / 3000 = 0.333.
  gsbNormalize(1000);
  std::vector<PhotometricRecord> normalised;
  FloodValue shown[3];
  for (int i = 1; i <= 3; ++i) {
    // Records and values are copied out here because the two loads below overwrite both.
    normalised.push_back(CompareRecords(i));
    shown[i - 1] = FloodValues(i + 3);
    EXPECT_EQ(shown[i - 1].TotalLampLumens, 1000);
    EXPECT_NEAR(shown[i - 1].FieldLumens / 1000, before[i - 1], 1e-4) << i;
  }
  // Cleared before loading again, so that the values below come from the records as received and
  // not from a further normalisation.
  NormalizedTarget = 0;
  // These webs differ from the beams in horizontal step, in vertical range or in vertical step.
  // Loading them in between replaces whatever the beams left behind, so the last load cannot match
  // merely by reusing it.
  receive({webOf(ReportTestSteps(0, 360, 10), vert, [](double, double) { return I; }),
           webOf(hor, ReportTestSteps(0, 90, 2.5f), [](double, double) { return I; }),
           webOf(hor, ReportTestSteps(0, 180, 5), [](double, double) { return I; })});
  ASSERT_TRUE(gsbLoadFiles());
  receive(normalised);
  ASSERT_TRUE(gsbLoadFiles());
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const FloodValue& fresh = FloodValues(i + 3);
    // Exact equality, without a tolerance: the normalised run and the fresh load must do the same
    // arithmetic on the same numbers.
    EXPECT_EQ(shown[i - 1].LuminaireLumens, fresh.LuminaireLumens);
    EXPECT_EQ(shown[i - 1].BeamLumens, fresh.BeamLumens);
    EXPECT_EQ(shown[i - 1].FieldLumens, fresh.FieldLumens);
    EXPECT_EQ(shown[i - 1].SpillLumens, fresh.SpillLumens);
    EXPECT_EQ(shown[i - 1].HorBeamAngle, fresh.HorBeamAngle);
    EXPECT_EQ(shown[i - 1].VertFieldAngle, fresh.VertFieldAngle);
  }
}

// ---- conversion rules ---------------------------------------------------------------------------

struct ConversionCase {
  const char* name;
  // The record's photometric type: 1 is Type C, 2 is Type B and 3 is Type A.
  int type;
  std::vector<float> hor;
  bool road, flood;  // whether each driver asks for a conversion
};
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class ConversionRule : public CompareValuesTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(ConversionRule, EachDriverConvertsByItsRule) {
  const ConversionCase& c = GetParam();
  // Type C counts vertical angles from 0 at the bottom to 180, Types A and B from -90 to 90.
  const std::vector<float> vert = c.type == 1 ? ReportTestSteps(0, 180, 10) : ReportTestSteps(-90, 90, 10);
  PhotometricRecord r = webOf(c.hor, vert, [](double, double v) { return v < 60 ? 800.0 : 100.0; });
  r.PhotometricType = c.type;
  r.TotalLumens = 12566;
  // The floodlight driver works on the copy at 4. The same record is then placed at 1 for the
  // other two drivers.
  place(r, 4);
  FloodReportMod::CalcFloodReport();
  EXPECT_TRUE(shown_.empty()) << shown_.front().prompt;
  EXPECT_EQ(FloodReportMod::FloodConvertFlag, c.flood);
  // The copy keeps the file's web either way: the conversion is the run's own.
  EXPECT_EQ(CompareRecords(4).PhotometricType, c.type);
  EXPECT_EQ(CompareRecords(4).NumHorAngles, int(c.hor.size()));

  place(r, 1);
  RoadReportMod::CalcRoadReport();
  EXPECT_EQ(RoadReportMod::RoadConvertFlag, c.road);
  // The roadway driver leaves the compared record Type C for the interior driver.
  if (c.road) {
    EXPECT_EQ(CompareRecords(1).PhotometricType, 1);
  }
  // This order matters: the interior driver needs no conversion of a Type B file because the
  // roadway driver has already left the record as Type C. The second roadway run finds it
  // converted for the same reason.
  IndoorReportMod::CalcIndoorReport();
  EXPECT_FALSE(IndoorReportMod::IndoorConvertFlag);
  RoadReportMod::CalcRoadReport();
  EXPECT_FALSE(RoadReportMod::RoadConvertFlag);
}

// The floodlight driver wants Type B with mirrored angles, so it converts Type C and also the web
// where -40 faces 45. The roadway driver wants Type C and converts Type B whether mirrored or not.
// The Type A web is converted by neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionRule,
    ::testing::Values(ConversionCase{"type_c", 1, ReportTestSteps(0, 360, 30), false, true},
                      ConversionCase{"type_b_0_to_90", 2, ReportTestSteps(0, 90, 10), true, false},
                      ConversionCase{"type_b_mirrored", 2, ReportTestSteps(-90, 90, 10), true, false},
                      ConversionCase{"type_b_not_mirrored", 2, {-90, -40, 0, 45, 90}, true, true},
                      ConversionCase{"type_a_0_to_90", 3, ReportTestSteps(0, 90, 10), false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct SymmetryCase {
  const char* name;
  std::vector<float> hor;
  bool symmetric;
};
void PrintTo(const SymmetryCase& c, std::ostream* os) { *os << c.name; }

class HorAnglesSymmetric : public CompareValuesTest, public ::testing::WithParamInterface<SymmetryCase> {};

TEST_P(HorAnglesSymmetric, MirroredOrNotFromMinus90) {
  place(WebByIndex(2, GetParam().hor, {0, 10}, [](int, int) { return 1.0; }), 4);
  EXPECT_EQ(FloodReportMod::gfnHorAnglesSymmetric(), GetParam().symmetric);
}

// Angles that do not begin at -90 count as symmetric without being compared, even 10, 20, 90. From
// -90 on, the outer pair and the inner pairs must mirror: -40 against 45 fails, and so does -90
// against 80.
INSTANTIATE_TEST_SUITE_P(Cases, HorAnglesSymmetric,
                         ::testing::Values(SymmetryCase{"from_0", {0, 45, 90}, true},
                                           SymmetryCase{"from_10_uneven", {10, 20, 90}, true},
                                           SymmetryCase{"single_minus_90", {-90}, true},
                                           SymmetryCase{"mirrored", {-90, -45, 0, 45, 90}, true},
                                           SymmetryCase{"inner_pair_differs", {-90, -40, 0, 45, 90}, false},
                                           SymmetryCase{"ends_short", {-90, 0, 80}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- maxima ---------------------------------------------------------------------------------------

TEST_F(CompareValuesTest, EqualMaximaTakeTheFirstInScanOrderInEveryDriver) {
  // 9 at (h 1, v 3) and at (h 2, v 1): horizontal outer, so (0, 90) is first; below 90 the 7 at
  // (h 1, v 2) and (h 2, v 2) tie, and (0, 45) is first.
  PhotometricRecord r = WebByIndex(1, {0, 90}, {0, 45, 90}, [](int h, int v) {
    // WebByIndex passes positions counted from 1, not angles: h 2 is the plane at 90 degrees and v
    // 3 the vertical angle 90.
    if ((h == 1 && v == 3) || (h == 2 && v == 1)) return 9.0;
    return v == 2 ? 7.0 : 1.0;
  });
  r.Candela(2, 1) = 9;
  // The three finders must agree on which of two equal maxima they report, so they share one set
  // of expectations.
  for (auto find : {IndoorReportMod::gsbFindMaxCandela, FloodReportMod::gsbFindMaxCandela,
                    RoadReportMod::gsbFindRoadMaxCandela}) {
    PhotometricRecord& w = place(r);
    // The load is skipped here, so the index arrays need their size before a finder writes to
    // them.
    MaxVertIndex.ReDim(6);
    MaxHorIndex.ReDim(6);
    find();
    EXPECT_EQ(w.MaxCandela, 9);
    EXPECT_EQ(w.MaxCandelaHorAngle, 0);
    EXPECT_EQ(w.MaxCandelaVertAngle, 90);
    EXPECT_EQ(MaxHorIndex(1), 1);
    EXPECT_EQ(MaxVertIndex(1), 3);
  }
  PhotometricRecord& w = place(r);
  RoadReportMod::gsbFindRoadMaxCandela();
  EXPECT_EQ(w.MaxCandelaBelow90, 9);  // the 9 at (h 2, v 1) is below 90
  EXPECT_EQ(w.MaxCandelaBelow90HorAngle, 90);
  EXPECT_EQ(w.MaxCandelaBelow90VertAngle, 0);
}

TEST_F(CompareValuesTest, AWebWithoutLightKeepsTheAnglesOfItsMaximum) {
  PhotometricRecord& w = place(WebByIndex(1, {0, 90}, {0, 45}, [](int, int) { return 0.0; }));
  // Leftovers of an earlier run. The maximum is found afresh and drops to 0, but no candela
  // exceeds 0, so no place is recorded and the old angles stay.
  w.MaxCandela = 50;
  w.MaxCandelaHorAngle = 90;
  w.MaxCandelaVertAngle = 45;
  FloodReportMod::gsbFindMaxCandela();
  EXPECT_EQ(w.MaxCandela, 0);
  EXPECT_EQ(w.MaxCandelaHorAngle, 90);
  EXPECT_EQ(w.MaxCandelaVertAngle, 45);
}

// ---- LCS ------------------------------------------------------------------------------------------

struct LcsCase {
  const char* name;
  float lastVert;
  // Light in the last plane alone shows that the whole circle is searched and not just the first
  // plane.
  double at90;  // candela at 90 degrees in the last plane (all others 0 there)
  bool available;
};
void PrintTo(const LcsCase& c, std::ostream* os) { *os << c.name; }

class LcsAvailability : public CompareValuesTest, public ::testing::WithParamInterface<LcsCase> {};

TEST_P(LcsAvailability, ByLightAtTheLastAngleOf90) {
  const LcsCase& c = GetParam();
  const std::vector<float> hor = ReportTestSteps(0, 360, 45);
  PhotometricRecord r = webOf(hor, ReportTestSteps(0, c.lastVert, 5), [&](double h, double v) {
    if (v < 90) return 500.0;
    // The planes run from 0 to 360 in steps of 45, so 360 is the last one.
    return v == 90 && h == 360 ? c.at90 : 0.0;
  });
  r.TotalLumens = 12566;
  place(r);
  RoadValues(1).ZoneLumens[0] = -1;  // shows whether the zones were computed
  RoadReportMod::CalcRoadReport();
  EXPECT_EQ(RoadValues(1).LcsAvailable, c.available);
  EXPECT_EQ(RoadValues(1).ZoneLumens[0] > 0, c.available);
}

// A web that stops at 90 degrees while still lit there says nothing of the light above, so the
// zones cannot be given. One that is dark at 90, or goes on to 180, can be rated.
INSTANTIATE_TEST_SUITE_P(Cases, LcsAvailability,
                         ::testing::Values(LcsCase{"ends_at_180", 180, 0, true},
                                           LcsCase{"ends_at_90_dark_there", 90, 0, true},
                                           LcsCase{"ends_at_90_light_in_last_plane", 90, 25, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompareValuesTest, AnUnreadableRatingTableIsReadOnceAndRatesNothing) {
  // The test needs the table to be missing, and a table in the program folder would be read.
  if (std::filesystem::exists(LCSRating::gfnLCSRatingPath())) GTEST_SKIP() << "the program folder holds a table";
  // Emptied so that the driver has to try reading the file again, whatever earlier tests loaded.
  RoadReportMod::LCSRatingTable = {};
  place(isotropic());
  RoadReportMod::CalcRoadReport();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_NE(shown_[0].prompt.find("Unable to calculate LCS Rating"), std::string::npos);
  EXPECT_EQ(LCSRatingTitle, "N.A.");
  EXPECT_EQ(RoadValues(1).Rating, "");
  RoadReportMod::CalcRoadReport();
  // The count is still one: a failed reading is remembered, so the user is not shown the same
  // message for each file or recalculation.
  EXPECT_EQ(shown_.size(), 1u);
}

// ---- files without lumens ---------------------------------------------------------------------------

TEST_F(CompareValuesTest, AFileWithoutLampLumensGetsItsValuesWithZeroShares) {
  PhotometricRecord none = isotropic();
  // Lamp lumens are the number of lamps times the lumens per lamp, so no lamps gives 0 although
  // the candela are unchanged.
  none.NumLamps = 0;
  receive({none, isotropic()});
  ASSERT_TRUE(gsbLoadFiles());
  EXPECT_TRUE(shown_.empty()) << shown_.front().prompt;
  const Roadway::Figures& rd = RoadValues(1);
  EXPECT_EQ(rd.LampLumens, 0);
  EXPECT_GT(rd.LuminaireLumens, 12000);
  // Shares of the lamp lumens would divide by zero and are given as 0 instead. The upward waste
  // ratio and the shares of the luminaire's own lumens do not depend on the lamp and keep their
  // values.
  EXPECT_EQ(rd.DownwardEfficiency, 0);
  EXPECT_EQ(rd.LuminaireEfficiency, 0);
  EXPECT_EQ(rd.MaxCd80To90Pct, 0);
  EXPECT_EQ(rd.MaxCdAt90Pct, 0);
  EXPECT_NEAR(rd.UpwardWasteRatio, 0.5, 0.003);
  EXPECT_GT(rd.PctLuminaire[9], 0);
  EXPECT_FALSE(rd.PctLampAvailable);
  EXPECT_EQ(rd.PctLamp[9], 0);
  const FloodValue& fl = FloodValues(4);
  EXPECT_EQ(fl.TotalLampLumens, 0);
  EXPECT_GT(fl.LuminaireLumens, 12000);
  EXPECT_EQ(fl.TotalEfficiency, 0);
  EXPECT_EQ(fl.SpillEfficiency, 0);
  EXPECT_FLOAT_EQ(fl.SpillLumens, fl.LuminaireLumens - fl.FieldLumens);
  // The second file is loaded as ever.
  EXPECT_NEAR(RoadValues(2).LuminaireEfficiency, 100, 0.5);
  // File 2 has its floodlight copy at 5.
  EXPECT_NEAR(FloodValues(5).TotalEfficiency, 100, 0.5);
}

TEST_F(CompareValuesTest, AWebWithoutLightHasNoUpwardWasteRatioToDivide) {
  place(webOf(ReportTestSteps(0, 360, 45), ReportTestSteps(0, 180, 10), [](double, double) { return 0.0; }));
  ASSERT_NO_THROW(RoadReportMod::CalcRoadReport());
  EXPECT_EQ(RoadValues(1).LuminaireLumens, 0);
  // The ratio would be 0 / 0. A NaN equals nothing, not even itself, so this check would catch
  // one.
  EXPECT_EQ(RoadValues(1).UpwardWasteRatio, 0);
}

TEST_F(CompareValuesTest, AbsolutePhotometryTakesTheLuminaireLumensAndNoLampShares) {
  PhotometricRecord r = isotropic();
  // In IES files -1 lumens per lamp marks absolute photometry: the candela are as measured and no
  // lamp rating exists.
  r.LumensPerLamp = -1;
  r.TotalLumens = 12566;
  place(r);
  RoadReportMod::CalcRoadReport();
  EXPECT_EQ(RoadValues(1).LampLumens, 12566);
  EXPECT_NEAR(RoadValues(1).LuminaireEfficiency, 100, 0.5);
  EXPECT_FALSE(RoadValues(1).PctLampAvailable);  // no share of lamp lumens: shown "N.A."
  // The last argument 0 asks for the value text, where 1 would give the label.
  EXPECT_EQ(gfnGetData(2101, 1, 0), "N.A.");
  EXPECT_GT(RoadValues(1).PctLuminaire[0], 0);
  IndoorReportMod::CalcIndoorReport();
  // The interior driver keeps the marker -1 as its lamp lumens, while the roadway driver above
  // puts the luminaire's 12566 in their place.
  EXPECT_EQ(IndoorValues(1).TotalLampLumens, -1);
}

TEST_F(CompareValuesTest, WithoutWattsTheEarlierLerStays) {
  PhotometricRecord r = isotropic();
  r.TotalLumens = 12566;
  place(r);
  // A recognisable earlier value. With 0 watts there is nothing to divide by, so the driver must
  // leave it alone.
  IndoorValues(1).Ler = 77;
  CompareRecords(1).InputWatts = 0;
  IndoorReportMod::CalcIndoorReport();
  EXPECT_EQ(IndoorValues(1).Ler, 77);
}

TEST_F(CompareValuesTest, AFloodFailureIsShownAndTheCallerGoesOn) {
  // Three horizontal angles claimed, one held: the symmetry test reads past the end.
  PhotometricRecord r = WebByIndex(2, {-90}, {0, 10}, [](int, int) { return 1.0; });
  r.NumHorAngles = 3;
  place(r, 4);
  // Set beforehand to show that a run that fails does not touch this result.
  FloodValues(4).NemaTypeH = "kept";
  ASSERT_NO_THROW(FloodReportMod::CalcFloodReport());
  ASSERT_EQ(shown_.size(), 1u);
  // The driver catches the failure itself and shows it under its own name, so a caller running
  // several files can carry on with the next.
  EXPECT_EQ(shown_[0].prompt.rfind("Error in CalcFloodReport 9 ", 0), 0u) << shown_[0].prompt;
  EXPECT_EQ(FloodValues(4).NemaTypeH, "kept");
}

TEST(CompareRoundUp, SmallestWholeNumberNotBelow) {
  // Rounding goes towards plus infinity and not away from zero: -1.5 becomes -1, while whole
  // numbers, negative ones too, stay as they are.
  const std::pair<double, int> cases[] = {{2, 2}, {2.1, 3}, {-1.5, -1}, {-2, -2}, {0, 0}, {0.001, 1}};
  for (const auto& [x, up] : cases) EXPECT_EQ(ReportSupport::gfnRoundUp(x), up) << x;
}

}  // namespace
