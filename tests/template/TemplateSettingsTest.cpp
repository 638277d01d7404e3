// The template settings: defaults by group, the store's texts, the load over the defaults.
#include "TemplateFixture.h"

using namespace TemplateMod;

namespace {

std::string stored(const std::string& key, const std::string& section = "Stencilor") {
  return platform::GetSetting("VeldraDesk", section, key, "<none>");
}

}  // namespace

TEST_F(TemplateTest, AnEmptyStoreGivesTheBuiltInDefaults) {
  TemplateSettings = TemplateSettingsValues{};
  gsbDefaultSettings(true, true, true);
  gsbLoadSettings();
  const TemplateSettingsValues& s = TemplateSettings;
  EXPECT_EQ(s.InputUnits, 0);
  EXPECT_EQ(s.OutputUnits, 0);
  EXPECT_EQ(s.BannerFilename, "");
  EXPECT_TRUE(s.InclBanner);
  EXPECT_FLOAT_EQ(s.Scale, 10);
  EXPECT_EQ(s.GridLines, 1);
  EXPECT_EQ(s.InitArrangement, "Single");
  EXPECT_FLOAT_EQ(s.InitOffset, 1);
  EXPECT_EQ(s.SymbolFilename, "Arrow");
  EXPECT_EQ(s.SymbolType, 1);
  EXPECT_TRUE(s.KeywordLineOn[4]);
  EXPECT_FALSE(s.KeywordLineOn[5]);
  EXPECT_EQ(s.KeywordLine[3], "[LUMINAIRE]");
  EXPECT_EQ(s.KeywordLine[8], "");
  EXPECT_FLOAT_EQ(s.IsoLabelIncr, 10000);
  const float values[10] = {0, 0.1f, 0.2f, 0.5f, 1, 2, 5, 10, 20, 50};
  const long colors[10] = {0, 0, 255, 65280, 16711680, 16711935, 8388736, 33023, 32768, 10485760};
  for (int n = 1; n <= 9; ++n) {
    EXPECT_TRUE(s.IsoOn[size_t(n)]) << n;
    EXPECT_FLOAT_EQ(s.IsoVal[size_t(n)], values[n]) << n;
    EXPECT_EQ(s.IsoColor[size_t(n)], colors[n]) << n;
  }
  EXPECT_FLOAT_EQ(CurrentMH, 10);
  EXPECT_EQ(CurrentArrangement, "Single");
  EXPECT_FLOAT_EQ(CurrentArmLength, 0);
  EXPECT_FLOAT_EQ(CurrentOffset, 1);
}

TEST_F(TemplateTest, SavedSettingsComeBackInTheDesktopsNumberFormat) {
  gDecimalPoint = ',';
  TemplateSettings.LLF = 0.85f;
  TemplateSettings.Scale = 12.3456789f;
  TemplateSettings.InitArrangement = "User_Two";
  TemplateSettings.TemplateDesc = true;
  TemplateSettings.IsoColor[9] = 123456;
  TemplateSettings.IsoVal[2] = 0.25f;
  TemplateSettings.KeywordLine[6] = "[LAMP]";
  TemplateSettings.InputUnits = 2;  // a shared key: never written here
  gsbSaveSettings();
  EXPECT_EQ(stored("LLF"), "0,85");
  EXPECT_EQ(stored("TemplateDesc"), "True");
  EXPECT_EQ(stored("KeywordLine8"), "");
  EXPECT_EQ(stored("InputUnits", "VeldraDesk"), "<none>");
  EXPECT_EQ(stored("InputUnits"), "<none>");

  const TemplateSettingsValues saved = TemplateSettings;
  TemplateSettings = TemplateSettingsValues{};
  gsbDefaultSettings(true, true, true);
  gsbLoadSettings();
  EXPECT_FLOAT_EQ(TemplateSettings.LLF, saved.LLF);
  EXPECT_FLOAT_EQ(TemplateSettings.Scale, saved.Scale);
  EXPECT_EQ(TemplateSettings.InitArrangement, "User_Two");
  EXPECT_EQ(CurrentArrangement, "User_Two");
  EXPECT_TRUE(TemplateSettings.TemplateDesc);
  EXPECT_EQ(TemplateSettings.IsoColor[9], 123456);
  EXPECT_FLOAT_EQ(TemplateSettings.IsoVal[2], 0.25f);
  EXPECT_EQ(TemplateSettings.KeywordLine[6], "[LAMP]");
  EXPECT_EQ(TemplateSettings.InputUnits, 0);
}

TEST_F(TemplateTest, StoredTextsAreReadByTheirKeysKind) {
  platform::SaveSetting("VeldraDesk", "VeldraDesk", "InputUnits", "2");
  platform::SaveSetting("VeldraDesk", "VeldraDesk", "BannerFilename", "/b/banner.png");
  platform::SaveSetting("VeldraDesk", "Stencilor", "InclBanner", "0");
  platform::SaveSetting("VeldraDesk", "Stencilor", "IsoOn1", "false");
  platform::SaveSetting("VeldraDesk", "Stencilor", "IsoOn2", "-1");
  platform::SaveSetting("VeldraDesk", "Stencilor", "InclEchoPage", "TRUE");
  platform::SaveSetting("VeldraDesk", "Stencilor", "Scale", "lots");   // keeps its default
  platform::SaveSetting("VeldraDesk", "Stencilor", "GridRes", "70000");  // beyond 16 bits: kept
  platform::SaveSetting("VeldraDesk", "Stencilor", "MHIncr", "2.5");
  TemplateSettings.IsoOn[2] = false;
  gsbLoadSettings();
  EXPECT_EQ(TemplateSettings.InputUnits, 2);
  EXPECT_EQ(TemplateSettings.BannerFilename, "/b/banner.png");
  EXPECT_FALSE(TemplateSettings.InclBanner);
  EXPECT_FALSE(TemplateSettings.IsoOn[1]);
  EXPECT_TRUE(TemplateSettings.IsoOn[2]);
  EXPECT_TRUE(TemplateSettings.InclEchoPage);
  EXPECT_FLOAT_EQ(TemplateSettings.Scale, 10);
  EXPECT_EQ(TemplateSettings.GridRes, 0);
  EXPECT_FLOAT_EQ(TemplateSettings.MHIncr, 2.5f);
  EXPECT_TRUE(TemplateSettings.IsoOn[3]);  // missing: the default
}

TEST_F(TemplateTest, EachResetGroupSetsOnlyItsOwnKeys) {
  TemplateSettings = TemplateSettingsValues{};
  gsbDefaultSettings(false, false, false);
  EXPECT_FLOAT_EQ(TemplateSettings.Scale, 0);
  gsbDefaultSettings(true, false, false);
  int general = 0;
  for (const SettingDef& d : gfnSettingDefs()) general += d.Group == GeneralGroup;
  EXPECT_EQ(general, 8);
  EXPECT_FLOAT_EQ(TemplateSettings.Scale, 10);
  EXPECT_FLOAT_EQ(TemplateSettings.LLF, 1);
  EXPECT_FLOAT_EQ(TemplateSettings.MHIncr, 1);
  EXPECT_EQ(TemplateSettings.GridLines, 1);
  EXPECT_FALSE(TemplateSettings.InclBanner);     // output
  EXPECT_EQ(TemplateSettings.SymbolFilename, "");  // setup
  gsbDefaultSettings(false, false, true);
  EXPECT_TRUE(TemplateSettings.InclBanner);
  EXPECT_TRUE(TemplateSettings.InclEchoPage);
  EXPECT_EQ(TemplateSettings.SymbolFilename, "");
  // In metres the scale's default is a ratio the window draws, 1:100, not the feet's 10.
  TemplateSettings.InputUnits = 2;
  gsbDefaultSettings(true, false, false);
  EXPECT_FLOAT_EQ(TemplateSettings.Scale, 100);
  EXPECT_TRUE(gfnScaleDrawable(2, TemplateSettings.Scale));
  EXPECT_FALSE(gfnScaleDrawable(2, 10));
}

TEST_F(TemplateTest, KeysAreWrittenInTheirTableOrder) {
  gsbSaveSettings();
  const auto all = platform::GetAllSettings("VeldraDesk", "Stencilor");
  ASSERT_GE(all.size(), 10u);
  EXPECT_EQ(all[0].first, "InclBanner");
  EXPECT_EQ(all[1].first, "DisableCopyButtons");
  const std::vector<std::string> tail = {"IsoOn9", "IsoVal9", "IsoColor9"};
  EXPECT_EQ(all[all.size() - 3].first, tail[0]);
  EXPECT_EQ(all[all.size() - 1].first, tail[2]);
}
