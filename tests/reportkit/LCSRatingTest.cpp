// The LCS rating table as shipped (IES TM-15-11 Addendum A) and the reader's refusal of faulty
// files. Zone lumens are given in the calculation's order FL FM FH FVH BL BM BH BVH UL UH.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform_core/TempFolder.h"
#include "reportkit/LCSRating.h"
#include "runtime/MessageHook.h"
#include "runtime/TextFile.h"

namespace {

using LCSRating::ZoneLumens;

std::string shippedTable() { return rt::ReadAllBytes(std::string(VELDRA_RESOURCES) + "/LCSRating.txt"); }

LCSRating::LCSRatingTable readShipped() {
  LCSRating::LCSRatingTable t;
  std::string error;
  EXPECT_TRUE(LCSRating::gfnParseLCSRating(shippedTable(), t, error)) << error;
  return t;
}

std::string rate(const ZoneLumens& lumens, bool typeV) {
  LCSRating::LCSRatingTable t = readShipped();
  LCSRating::gsbCalcLCSRating(t, lumens, typeV);
  return t.RatingText;
}

// Lumens with one zone set.
ZoneLumens one(int zone, float value) {
  ZoneLumens z{};
  z[size_t(zone)] = value;
  return z;
}

enum { FL, FM, FH, FVH, BL, BM, BH, BVH, UL, UH };

struct RatingCase {
  const char* what;
  ZoneLumens lumens;
  bool typeV;
  const char* rating;
};

class ShippedRating : public ::testing::TestWithParam<RatingCase> {};

TEST_P(ShippedRating, RatesAsTheAddendum) {
  EXPECT_EQ(rate(GetParam().lumens, GetParam().typeV), GetParam().rating) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, ShippedRating,
    ::testing::Values(
        RatingCase{"no light", {}, false, "B0-U0-G0"},
        // A value equal to a threshold is that threshold's level; just above it the next.
        RatingCase{"BH at 110", one(BH, 110), false, "B0-U0-G0"},
        RatingCase{"BH above 110", one(BH, 110.5f), false, "B1-U0-G1"},
        RatingCase{"BM at 8500", one(BM, 8500), false, "B4-U0-G0"},
        RatingCase{"BM above 8500", one(BM, 8501), false, "B5-U0-G0"},
        RatingCase{"BL far above all", one(BL, 2.0e9f), false, "B5-U0-G0"},
        RatingCase{"UL at 0", one(UL, 0), false, "B0-U0-G0"},
        RatingCase{"UL above 0", one(UL, 0.01f), false, "B0-U1-G0"},
        RatingCase{"UH at 1000", one(UH, 1000), false, "B0-U4-G0"},
        RatingCase{"FVH at 750", one(FVH, 750), false, "B0-U0-G4"},
        RatingCase{"FVH above 750", one(FVH, 751), false, "B0-U0-G5"},
        RatingCase{"FH at 1800", one(FH, 1800), false, "B0-U0-G1"},
        RatingCase{"FL and FM are in no category", ZoneLumens{50000, 50000}, false, "B0-U0-G0"},
        // Glare's BH row of the Type V table is FH's.
        RatingCase{"BH 1800, Type IV", one(BH, 1800), false, "B3-U0-G3"},
        RatingCase{"BH 1800, Type V", one(BH, 1800), true, "B3-U0-G1"},
        // The worst zone of a category wins: BH rates B2, BM B1, BL B3.
        RatingCase{"worst zone", ZoneLumens{0, 0, 0, 0, 1200, 300, 600}, false, "B3-U0-G2"}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return n;
    });

// An isotropic 1000 cd source: zone lumens 2 pi I (cos a - cos b) over the whole circle, half of it
// for a front or back zone.
TEST(LCSRatingTable, IsotropicSourceRatesB3U5G4) {
  const double pi = std::acos(-1.0), I = 1000;
  auto half = [&](double a, double b) { return float(pi * I * (std::cos(a * pi / 180) - std::cos(b * pi / 180))); };
  auto full = [&](double a, double b) { return 2 * half(a, b); };
  const ZoneLumens z = {half(0, 30), half(30, 60), half(60, 80), half(80, 90), half(0, 30),
                        half(30, 60), half(60, 80), half(80, 90), full(90, 100), full(100, 180)};
  LCSRating::LCSRatingTable t = readShipped();
  LCSRating::gsbCalcLCSRating(t, z, false);
  EXPECT_EQ(t.Title + ": " + t.RatingText, "BUG Rating: B3-U5-G4");
  ASSERT_EQ(t.Categories.Count(), 3);
  EXPECT_EQ(t.Categories(1).Name, "Backlight");
  EXPECT_EQ(t.Categories(3).Rating, "G4");
}

TEST(LCSRatingTable, TypeVTableForTypeVAndTypeVSOnly) {
  for (const char* c : {"Type V", "Type VS"}) EXPECT_TRUE(LCSRating::gfnUsesTypeVTable(c)) << c;
  for (const char* c : {"type v", "TYPE VS", "Type V ", "Type IV", "Type VSS", ""})
    EXPECT_FALSE(LCSRating::gfnUsesTypeVTable(c)) << c;
}

TEST(LCSRatingTable, QuotedFieldsMayHoldCommas) {
  const std::string text =
      "h\r\nT\r\n\" , \",2\r\nA\r\n2,\"a,1\",a2\r\n1,FL\r\n5,10\r\n5,10\r\n"
      "B\r\n1,  \"b\"  \r\n1,UH\r\n0\r\n0\r\n";
  LCSRating::LCSRatingTable t;
  std::string error;
  ASSERT_TRUE(LCSRating::gfnParseLCSRating(text, t, error)) << error;
  EXPECT_EQ(t.Categories(1).Levels(1), "a,1");
  LCSRating::gsbCalcLCSRating(t, one(FL, 7), false);
  EXPECT_EQ(t.RatingText, "a2 , b");
}

// Each fault is refused whole: title "N.A.", no categories, a description.
TEST(LCSRatingTable, FaultyFilesAreRefusedWhole) {
  const std::string good = shippedTable();
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  const std::vector<std::pair<const char*, std::string>> faults = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 20)},
      {"a threshold that is no number", replaced("220,1000", "220,abc")},
      {"too many categories", replaced("-,3", "-,17")},
      {"no levels", replaced("6,B0,B1,B2,B3,B4,B5", "0,B0,B1,B2,B3,B4,B5")},
      {"too many levels", replaced("6,B0", "17,B0")},
      {"no zones", replaced("3,BH,BM,BL", "0,BH,BM,BL")},
      {"too many zones", replaced("3,BH,BM,BL", "11,BH,BM,BL")},
      {"a zone name not among the ten", replaced("3,BH,BM,BL", "3,BH,BX,BL")},
      {"a count that is no whole number", replaced("-,3", "-,2.5")},
  };
  for (const auto& [what, text] : faults) {
    LCSRating::LCSRatingTable t;
    t.Title = "stale";
    std::string error;
    EXPECT_FALSE(LCSRating::gfnParseLCSRating(text, t, error)) << what;
    EXPECT_EQ(t.Title, "N.A.") << what;
    EXPECT_EQ(t.Categories.Count(), 0) << what;
    EXPECT_FALSE(error.empty()) << what;
    LCSRating::gsbCalcLCSRating(t, one(BH, 5000), false);
    EXPECT_EQ(t.RatingText, "") << what;
  }
}

TEST(LCSRatingTable, MissingFileWarnsOnceAndRatesNothing) {
  std::vector<std::string> shown;
  rt::SetMsgBoxHook([&](const std::string& prompt, int, const std::string&) {
    shown.push_back(prompt);
    return int(rt::vbOK);
  });
  TempFolder dir;
  LCSRating::LCSRatingTable t;
  LCSRating::gsbReadLCSRating(t, dir / "LCSRating.txt");
  rt::SetMsgBoxHook(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0],
            "Unable to calculate LCS Rating - An error occurred while attempting to read the LCSRating.txt file: "
            "File not found. Please contact Marrowfield for assistance.");
  LCSRating::gsbCalcLCSRating(t, one(BH, 5000), false);
  EXPECT_EQ(t.Title + ": " + t.RatingText, "N.A.: ");
}

}  // namespace
