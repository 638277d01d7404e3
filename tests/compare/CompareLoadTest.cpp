// Loading the compared files (lamp lumens, the multiplier, symmetry codes, the first three of four,
// the load's steps and its message), DATACHANGED's merge, and the lumen normalisation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CompareFixture.h"
#include "photocalc/PhotometricCalculator.h"
#include "platform/SettingsStore.h"
#include "runtime/Convert.h"

using namespace Compare;

namespace {

void receive(const std::vector<PhotometricRecord>& records) {
  ReceivedRecords.ReDim(int(records.size()));
  for (std::size_t i = 0; i < records.size(); ++i) ReceivedRecords(int(i) + 1) = records[i];
}

// A rotationally symmetric type C web of I(g) = i0 cos g below the horizon, every 5 degrees: its
// flux is pi x i0 (Lambert), which the component's integration is checked against.
PhotometricRecord lambertWeb(const std::string& path, double i0, float lumensPerLamp, int lamps) {
  PhotometricRecord r = WebByAngle(1, {0}, AngleSteps(0, 180, 5), [i0](float, float g) {
    return g < 90 ? i0 * std::cos(g * M_PI / 180) : 0.0;
  });
  r.Filename = path;
  r.Keywords.ReDim(0);
  r.NumLamps = lamps;
  r.LumensPerLamp = lumensPerLamp;
  r.UnitsType = 1;
  return r;
}

double componentLumens(const PhotometricRecord& r) {
  photocalc::PhotometricCalculator calc;
  calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r));
  return photocalc::LuminaireLumens(r.PhotometricType);
}

}  // namespace

TEST_F(CompareTest, LampLumensAreSettledByTheRule) {
  PhotometricRecord two = quarterWeb("/a.ies", 1000, 2);
  PhotometricRecord none = quarterWeb("/b.ies", 0, 1);
  receive({two, none});
  ASSERT_TRUE(gsbLoadFiles());
  EXPECT_EQ(CompareRecords(1).TotalLumens, 2000);
  EXPECT_EQ(CompareRecords(4).TotalLumens, 2000);
  EXPECT_EQ(CompareRecords(2).TotalLumens, 0);
  EXPECT_EQ(OriginalLumensPerLamp(1), 1000);
  EXPECT_EQ(OriginalTotalLumens(4), 2000);
  // An absolute slot whose total is set keeps it: the component is not asked.
  CompareRecords(2).LumensPerLamp = -1;
  CompareRecords(2).TotalLumens = 4321;
  gsbLampLumens(2, 2);
  EXPECT_EQ(CompareRecords(2).TotalLumens, 4321);
  // A reload of a file with other lamp lumens takes its own total, not the slot's earlier one.
  ReceivedRecords(1).LumensPerLamp = 1500;
  ASSERT_TRUE(gsbLoadFiles());
  EXPECT_EQ(CompareRecords(1).TotalLumens, 3000);
}

TEST_F(CompareTest, AbsoluteFileWithoutTotalTakesTheComponentsLuminaireLumens) {
  receive({lambertWeb("/abs.ies", 1000, -1, 1)});
  ASSERT_TRUE(gsbLoadFiles());
  // pi x 1000 lumens, rounded to whole lumens by the component.
  EXPECT_NEAR(CompareRecords(1).TotalLumens, 3141.6, 3.2);
  EXPECT_EQ(CompareRecords(1).TotalLumens, std::floor(CompareRecords(1).TotalLumens));
  EXPECT_EQ(CompareRecords(4).TotalLumens, CompareRecords(1).TotalLumens);
}

TEST_F(CompareTest, MultiplierIsAppliedToBothWorkingCopies) {
  gDrivers.CalcFloodReport = {};  // the copy's web as the load leaves it, before its conversion
  PhotometricRecord r = quarterWeb("/m.ies");
  r.Multiplier = 2;
  receive({r});
  ASSERT_TRUE(gsbLoadFiles());
  for (int s : {1, 4}) {
    EXPECT_EQ(CompareRecords(s).Multiplier, 1) << s;
    EXPECT_DOUBLE_EQ(CompareRecords(s).Candela(2, 3), 2 * 230.125) << s;
  }
  EXPECT_EQ(ReceivedRecords(1).Multiplier, 2);
  EXPECT_DOUBLE_EQ(ReceivedRecords(1).Candela(2, 3), 230.125);
  // The drivers' maximum scan: the largest value, its angles and indexes.
  EXPECT_DOUBLE_EQ(CompareRecords(1).MaxCandela, 460.25);
  EXPECT_EQ(CompareRecords(1).MaxCandelaHorAngle, 90);
  EXPECT_EQ(CompareRecords(1).MaxCandelaVertAngle, 90);
  EXPECT_EQ(MaxHorIndex(1), 2);
  EXPECT_EQ(MaxVertIndex(1), 3);
  EXPECT_DOUBLE_EQ(CompareRecords(1).MaxCandelaBelow90, 440.25);
}

struct SymmetryCase {
  const char* name;
  int type;
  std::vector<float> hor;
  float firstVert;
  int code;  // 99: the code the slot had
};
void PrintTo(const SymmetryCase& c, std::ostream* os) { *os << c.name; }


class SymmetryCodesTable : public CompareTest, public ::testing::WithParamInterface<SymmetryCase> {};

TEST_P(SymmetryCodesTable, CodeOfTheWorkingCopy) {
  std::vector<float> vert = {GetParam().firstVert, GetParam().firstVert + 10};
  PhotometricRecord r = WebByIndex(GetParam().type, GetParam().hor, vert, [](int, int) { return 1.0; });
  EXPECT_EQ(gfnSymmetryCode(r, 99), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SymmetryCodesTable,
    ::testing::Values(SymmetryCase{"c_single", 1, {0}, 0, 0}, SymmetryCase{"c_quarter", 1, {0, 45, 90}, 0, 1},
                      SymmetryCase{"c_half", 1, {0, 90, 180}, 0, 2}, SymmetryCase{"c_full", 1, {0, 180, 360}, 0, 3},
                      SymmetryCase{"c_90_to_270", 1, {90, 180, 270}, 0, 4},
                      SymmetryCase{"c_0_to_45_keeps", 1, {0, 45}, 0, 99},
                      SymmetryCase{"b_from_0", 2, {0, 45}, 0, 5}, SymmetryCase{"b_from_0_vert_m90", 2, {0, 45}, -90, 6},
                      SymmetryCase{"b_from_m90", 2, {-90, 0, 90}, 0, 7},
                      SymmetryCase{"b_both_m90", 2, {-90, 0, 90}, -90, 8},
                      SymmetryCase{"a_from_10_keeps", 3, {10, 20}, 0, 99}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompareTest, LoadSetsSymmetryCodesAndCopiesGetEight) {
  SymmetryCodes(2) = 7;
  PhotometricRecord eighth = WebByIndex(1, {0, 45}, {0, 90}, [](int, int) { return 5.0; });
  eighth.Filename = "/e.ies";
  eighth.Keywords.ReDim(0);
  receive({quarterWeb("/q.ies"), eighth});
  ASSERT_TRUE(gsbLoadFiles());
  EXPECT_EQ(SymmetryCodes(1), 1);
  EXPECT_EQ(SymmetryCodes(2), 7);  // no row matches: the earlier code stays
  EXPECT_EQ(SymmetryCodes(4), 8);
  EXPECT_EQ(SymmetryCodes(5), 8);
}

TEST_F(CompareTest, AFourthFileIsLeftOutAndTheCopiesStayIntact) {
  receive({quarterWeb("/1.ies", 1000), quarterWeb("/2.ies", 2000), quarterWeb("/3.ies", 3000),
           quarterWeb("/4.ies", 4000)});
  ASSERT_TRUE(gsbLoadFiles());
  EXPECT_EQ(CompareFileCount, 3);
  EXPECT_EQ(CompareRecords(4).Filename, "/1.ies");
  EXPECT_EQ(CompareRecords(4).LumensPerLamp, 1000);
  EXPECT_EQ(CompareRecords(6).Filename, "/3.ies");
}

TEST_F(CompareTest, LoadRunsItsStepsAndSelectsTheStoredReport) {
  std::vector<std::string> steps;
  int selected = -5;
  gWindow.FillReportList = [&] { steps.push_back(StepName); };
  gWindow.Prep2D = [&] { steps.push_back(StepName); };
  gWindow.Prep3D = [&] { steps.push_back(StepName); };
  gWindow.SelectReport = [&](int k) {
    selected = k;
    return k >= 0 && k < int(ReportTemplates.size());
  };
  gWindow.ShowWindow = [&] { steps.push_back(FilesLoaded ? "shown loaded" : "shown"); };
  platform::SaveSetting("VeldraDesk", "Matchwell", "currentReport", "3");
  platform::SaveSetting("VeldraDesk", "Matchwell", "Orient", "7");
  receive({});
  ASSERT_TRUE(gsbLoadFiles());
  EXPECT_EQ(steps, (std::vector<std::string>{"load reports and names", "prep 2D display", "prep 3D", "shown loaded"}));
  EXPECT_EQ(selected, 3);
  EXPECT_EQ(TumbleOrient, 7);
  EXPECT_EQ(TumbleTilt, 1);
  EXPECT_EQ(ReportTemplates.size(), 5u);

  // A stored report that is no number selects nothing; the window is still shown.
  platform::SaveSetting("VeldraDesk", "Matchwell", "currentReport", "x");
  selected = -5;
  steps.clear();
  ASSERT_TRUE(gsbLoadFiles());
  EXPECT_EQ(selected, -5);
  EXPECT_EQ(steps.back(), "shown loaded");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(CompareTest, AFailingDriverEndsTheLoadWithItsStep) {
  gDrivers.CalcIndoorReport = [] { rt::raise(rt::errDivisionByZero); };
  bool shown = false;
  gWindow.ShowWindow = [&] { shown = true; };
  receive({quarterWeb("/1.ies"), quarterWeb("/2.ies")});
  EXPECT_FALSE(gsbLoadFiles());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "Error on load at report setup 1 Division by zero");
  EXPECT_FALSE(FilesLoaded);
  EXPECT_FALSE(shown);
}

TEST_F(CompareTest, DataChangedMergesByExactPath) {
  receive({quarterWeb("/a/One.ies", 1000), quarterWeb("/a/Two.ies", 2000)});
  ASSERT_TRUE(gsbLoadFiles());
  PhotometricRecords fresh;
  fresh.ReDim(2);
  fresh(1) = quarterWeb("/a/two.ies", 5);  // another letter case: not the compared file
  fresh(2) = quarterWeb("/a/Other.ies", 6);
  EXPECT_FALSE(gfnMergeDataChanged(fresh));
  EXPECT_EQ(ReceivedRecords(2).LumensPerLamp, 2000);
  fresh(2) = quarterWeb("/a/Two.ies", 2500);
  EXPECT_TRUE(gfnMergeDataChanged(fresh));
  EXPECT_EQ(ReceivedRecords(2).LumensPerLamp, 2500);
  EXPECT_EQ(ScratchRecords.Count(), 2);
}

// ---- normalisation ----

TEST_F(CompareTest, NormalizeRelativeFileScalesLumensAndCandela) {
  gDrivers.CalcFloodReport = {};  // the copy keeps the received web, so that both scale alike
  receive({quarterWeb("/a.ies", 1000, 2)});
  ASSERT_TRUE(gsbLoadFiles());
  int fills = 0;
  gWindow.FillReport = [&] { ++fills; };
  gsbNormalize(5000);
  for (int s : {1, 4}) {
    EXPECT_EQ(CompareRecords(s).LumensPerLamp, 2500) << s;
    EXPECT_EQ(CompareRecords(s).TotalLumens, 5000) << s;
    // 110.125 x 2.5 = 275.3125, rounded to three decimals half away from zero.
    EXPECT_DOUBLE_EQ(CompareRecords(s).Candela(1, 1), 275.313) << s;
  }
  EXPECT_EQ(fills, 1);
  // A second target rescales the first one's values; the maxima are found again.
  gsbNormalize(10000);
  EXPECT_DOUBLE_EQ(CompareRecords(1).Candela(1, 1), 550.626);
  EXPECT_DOUBLE_EQ(CompareRecords(1).MaxCandela, CompareRecords(1).Candela(2, 3));
  gsbNormalize(-1);
  EXPECT_EQ(CompareRecords(1).LumensPerLamp, 1000);
  EXPECT_EQ(CompareRecords(1).TotalLumens, 2000);
  EXPECT_NEAR(CompareRecords(1).Candela(1, 1), 110.125, 0.001);
  EXPECT_EQ(NormalizedTarget, 0);
}

TEST_F(CompareTest, NormalizeAbsoluteFileAndRestoreIt) {
  receive({quarterWeb("/abs.ies", -1, 1)});
  ASSERT_TRUE(gsbLoadFiles());
  // Luminaire lumens of 3200 as the load took them.
  for (int s : {1, 4}) CompareRecords(s).TotalLumens = 3200, OriginalTotalLumens(s) = 3200;
  gsbNormalize(6400);
  EXPECT_EQ(CompareRecords(1).LumensPerLamp, 6400);
  EXPECT_EQ(CompareRecords(1).TotalLumens, 6400);
  EXPECT_DOUBLE_EQ(CompareRecords(1).Candela(1, 1), 220.25);
  gsbNormalize(-1);
  EXPECT_EQ(CompareRecords(1).LumensPerLamp, -1);
  EXPECT_EQ(CompareRecords(1).TotalLumens, 3200);
  EXPECT_DOUBLE_EQ(CompareRecords(1).Candela(1, 1), 110.125);
}

TEST_F(CompareTest, RestoreWithoutNormalizingOnlyRoundsAndOtherTargetsChangeNothing) {
  PhotometricRecord r = quarterWeb("/a.ies");
  r.Candela(1, 1) = 1.23456;
  receive({r});
  ASSERT_TRUE(gsbLoadFiles());
  int preps = 0;
  gWindow.Prep2D = [&] { ++preps; };
  gsbNormalize(0);
  gsbNormalize(-7);
  EXPECT_DOUBLE_EQ(CompareRecords(1).Candela(1, 1), 1.235);  // the load's three decimals
  EXPECT_EQ(preps, 2);
  gsbNormalize(-1);
  EXPECT_EQ(CompareRecords(1).LumensPerLamp, 1000);
  EXPECT_DOUBLE_EQ(CompareRecords(1).Candela(1, 1), 1.235);
}

// The rounding of every candela value gives what the text "#0.00#" read back gives: at the
// half-thousandths, where the 15 significant digits decide (1.0005 is 1.000499999... in binary
// but 1.00050000000000 at 15 digits), for negatives and zeros, large values, a sweep of scaled
// values as a normalisation makes them, values a normalisation to and fro makes (each a
// half-thousandth now and then: its factors 1.6 and 0.625), and values a few units of their last
// bit beside the half-thousandths, where the 15th digit's half unit lies.
TEST(RoundCandela, GivesTheFormattedTextsValue) {
  const auto text = [](double v) { return rt::CDbl(rt::Format(v, "#0.00#")); };
  for (double v : {0.0, -0.0, 0.0004, -0.0004, 0.0005, -0.0005, 1.0005, 2.0015, 275.3125, -275.3125, 1.2344999999999,
                   0.1 + 0.2, 1e-310, 123456.0005, 99999999.9995, 4.35 * 1000 / 3, 5e10 + 0.0005, 2e11 + 0.5, 1e17,
                   -1e17}) {
    EXPECT_EQ(gfnRoundCandela(v), text(v)) << rt::Format(v, "0.000000000000000");
    EXPECT_EQ(std::signbit(gfnRoundCandela(v)), std::signbit(text(v))) << v;
  }
  int differ = 0;
  for (int i = 0; i < 200000; ++i) {
    const double v = (i % 20011) * 0.0625 + i * 1e-4;
    for (double factor : {2.5, 1.0 / 3, 0.7031, 1.6180339887})
      if (gfnRoundCandela(v * factor) != text(v * factor)) ++differ;
  }
  EXPECT_EQ(differ, 0);
  for (int i = 0; i < 100000; ++i) {
    double v = (i % 9973) * 0.001 + (i / 9973) * 7.001;
    for (double factor : {0.625, 1.6, 0.625}) {
      const double scaled = v * factor;
      if (gfnRoundCandela(scaled) != text(scaled)) ++differ;
      v = text(scaled);
    }
  }
  EXPECT_EQ(differ, 0);
  for (int i = 0; i < 2000; ++i) {
    double v = double(i * 7919 % (i % 3 ? 1000 : 100000000)) + (i * 13 % 1000 + 0.5) / 1000;
    for (int step = 0; step < 40; ++step) v = std::nextafter(v, 0.0);
    for (int step = 0; step < 80; ++step, v = std::nextafter(v, 1e300))
      if (gfnRoundCandela(v) != text(v) || gfnRoundCandela(-v) != text(-v)) ++differ;
  }
  EXPECT_EQ(differ, 0);
}

TEST_F(CompareTest, RecordsWithoutADivisorAreLeftUnscaled) {
  PhotometricRecord noLamps = quarterWeb("/n.ies", 1000, 0);
  PhotometricRecord absoluteZero = quarterWeb("/z.ies", -1, 1);
  absoluteZero.TotalLumens = 0;
  receive({noLamps, absoluteZero});
  gDrivers.CalcRoadReport = {};
  gDrivers.CalcIndoorReport = {};
  gDrivers.CalcFloodReport = {};
  ASSERT_TRUE(gsbLoadFiles());
  CompareRecords(2).TotalLumens = 0;  // a component that found no lumens
  CompareRecords(5).TotalLumens = 0;
  gsbNormalize(5000);
  EXPECT_EQ(CompareRecords(1).LumensPerLamp, 1000);
  EXPECT_DOUBLE_EQ(CompareRecords(1).Candela(1, 1), 110.125);
  EXPECT_EQ(CompareRecords(2).LumensPerLamp, -1);
  EXPECT_DOUBLE_EQ(CompareRecords(2).Candela(1, 1), 110.125);
}

TEST_F(CompareTest, NormalizedLuminaireLumensFollowTheTarget) {
  // Three files of different lamp lumens; after normalising to T every file's luminaire lumens,
  // integrated by the component, are its loaded luminaire lumens x T / its loaded lamp lumens.
  receive({lambertWeb("/1.ies", 1000, 2000, 1), lambertWeb("/2.ies", 500, 1500, 2), lambertWeb("/3.ies", 2500, 9000, 1)});
  ASSERT_TRUE(gsbLoadFiles());
  std::vector<double> loaded;
  for (int i = 1; i <= 3; ++i) {
    loaded.push_back(componentLumens(CompareRecords(i)));
    // The component's integration against Lambert's pi x i0.
    EXPECT_NEAR(loaded.back(), M_PI * CompareRecords(i).Candela(1, 1), 0.01 * loaded.back()) << i;
  }
  const double T = 10000;
  gsbNormalize(T);
  for (int i = 1; i <= 3; ++i) {
    const double expected = loaded[i - 1] * T / OriginalTotalLumens(i);
    EXPECT_NEAR(componentLumens(CompareRecords(i)), expected, 0.001 * expected) << i;
  }
}

TEST_F(CompareTest, TargetInForceIsAppliedAgainAfterDataChanged) {
  receive({quarterWeb("/1.ies", 1000), quarterWeb("/2.ies", 2000)});
  ASSERT_TRUE(gsbLoadFiles());
  const PhotometricRecord loaded1 = CompareRecords(1);
  gsbNormalize(4000);
  PhotometricRecords fresh;
  fresh.ReDim(1);
  fresh(1) = quarterWeb("/2.ies", 2500);
  ASSERT_TRUE(gfnMergeDataChanged(fresh));
  ASSERT_TRUE(gsbLoadFiles());
  // Reloaded from the file as received, and on the target's basis again.
  EXPECT_EQ(OriginalLumensPerLamp(1), 1000);
  EXPECT_EQ(OriginalLumensPerLamp(2), 2500);
  EXPECT_EQ(CompareRecords(1).LumensPerLamp, 4000);
  EXPECT_EQ(CompareRecords(2).LumensPerLamp, 4000);
  gsbNormalize(-1);
  EXPECT_EQ(CompareRecords(1).LumensPerLamp, 1000);
  for (int h = 1; h <= loaded1.NumHorAngles; ++h)
    for (int v = 1; v <= loaded1.NumVertAngles; ++v)
      EXPECT_NEAR(CompareRecords(1).Candela(h, v), loaded1.Candela(h, v), 0.001) << h << "," << v;
}
