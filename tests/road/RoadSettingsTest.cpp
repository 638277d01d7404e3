// The 82 roadway settings: defaults, the store's text forms, the load rules and the save groups.
#include <gtest/gtest.h>

#include <set>

#include "road/RoadFixture.h"

using namespace RoadReportMod;

namespace {

std::size_t storedKeys() { return platform::GetAllSettings("VeldraDesk", "Streetlux").size(); }

TEST_F(RoadTest, EmptyStoreGivesTheDefaults) {
  ASSERT_EQ(gfnSettingDefs().size(), 82u);
  std::set<std::string> names;
  for (const SettingDef& d : gfnSettingDefs()) names.insert(d.Key);
  EXPECT_EQ(names.size(), 82u);
  gsbLoadSettings();
  EXPECT_EQ(RoadReportSettings.Num("LCSScalingValue"), 1000);
  EXPECT_EQ(RoadReportSettings.Num("LCSPlotType"), 2);
  EXPECT_EQ(RoadReportSettings.Color("VertPlaneMaxCdColor"), 16711680);
  EXPECT_EQ(RoadReportSettings.Color("IsoColor9"), 160 * 65536);
  EXPECT_FLOAT_EQ(float(RoadReportSettings.Num("IsoVal1")), 0.1f);
  EXPECT_TRUE(RoadReportSettings.Bool("InclBanner"));
  EXPECT_FALSE(RoadReportSettings.Bool("DisableCopyButtons"));
  EXPECT_EQ(gBannerFilenameSetting, "");
  EXPECT_EQ(storedKeys(), 0u);
}

TEST_F(RoadTest, AllKeysRoundTripThroughTheStore) {
  // A value of each key that is not its default.
  auto changed = [](const SettingDef& d, int k) {
    switch (d.Kind) {
      case SettingKind::Boolean: return d.Default != 0 ? 0.0 : -1.0;
      case SettingKind::Single: return d.Default + 0.375 + k;
      case SettingKind::Double: return d.Default + 1234.5678;
      default: return d.Default + 3 + k;
    }
  };
  int k = 0;
  for (const SettingDef& d : gfnSettingDefs()) RoadReportSettings.Set(d.Key, changed(d, k++));
  gsbSaveSettings(true, true, true, true);
  EXPECT_EQ(storedKeys(), 82u);
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Streetlux", "InclBanner", ""), "False");
  gsbDefaultSettings();
  gsbLoadSettings();
  k = 0;
  for (const SettingDef& d : gfnSettingDefs()) {
    double expected = changed(d, k++);
    if (d.Kind == SettingKind::Single) expected = float(expected);
    EXPECT_EQ(RoadReportSettings.Num(d.Key), expected) << d.Key;
  }
}

TEST_F(RoadTest, EachSaveGroupWritesOnlyItsKeys) {
  const std::pair<int, std::size_t> groups[] = {{1, 9}, {2, 26}, {3, 34}, {4, 13}};
  for (const auto& [group, count] : groups) {
    platform::DeleteSetting("VeldraDesk", "Streetlux");
    gsbSaveSettings(group == 1, group == 2, group == 3, group == 4);
    EXPECT_EQ(storedKeys(), count) << group;
  }
  // The isolines group leaves IsoLineWeight (group 1) as stored.
  platform::SaveSetting("VeldraDesk", "Streetlux", "IsoLineWeight", "4");
  gsbSaveSettings(false, false, true, false);
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Streetlux", "IsoLineWeight", ""), "4");
}

TEST_F(RoadTest, PresentKeysReplaceAndUnconvertibleTextsKeepTheDefault) {
  platform::SaveSetting("VeldraDesk", "Streetlux", "MHBasis", "25");
  platform::SaveSetting("VeldraDesk", "Streetlux", "IsoVal2", "lots");
  platform::SaveSetting("VeldraDesk", "Streetlux", "InclLCS", "False");
  platform::SaveSetting("VeldraDesk", "Streetlux", "PolarLineWeight", "");
  platform::SaveSetting("VeldraDesk", "Streetlux", "IsoLineWeight", "70000");  // beyond an Integer
  platform::SaveSetting("VeldraDesk", "Streetlux", "LCSScalingValue", "-5");
  platform::SaveSetting("VeldraDesk", "VeldraDesk", "BannerFilename", "/b.bmp");
  gsbLoadSettings();
  EXPECT_EQ(RoadReportSettings.Num("MHBasis"), 25);
  EXPECT_FLOAT_EQ(float(RoadReportSettings.Num("IsoVal2")), 0.2f);
  EXPECT_FALSE(RoadReportSettings.Bool("InclLCS"));
  EXPECT_EQ(RoadReportSettings.Num("PolarLineWeight"), 1);
  EXPECT_EQ(RoadReportSettings.Num("IsoLineWeight"), 1);
  EXPECT_EQ(RoadReportSettings.Num("LCSScalingValue"), -5);  // the frame replaces it at start-up
  EXPECT_TRUE(RoadReportSettings.Bool("InclCandela"));
  EXPECT_EQ(gBannerFilenameSetting, "/b.bmp");
}

TEST_F(RoadTest, DefaultsTakeTheLampLumensAsScalingValue) {
  show(isotropic());
  CalcRoadReport();
  gsbDefaultSettings();
  EXPECT_EQ(RoadReportSettings.Num("LCSScalingValue"), 12566);
}

}  // namespace
