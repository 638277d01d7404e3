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
  // Entry 0 of both tables is a filler that lets values[n] and colors[n] line up with the
  // settings' numbering from 1.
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
  // The separator applies to writing and reading alike: 0.85 is stored as "0,85" and must come
  // back as 0.85.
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
  // The units go out under a key of their own, so that a later load can tell what the saved
  // numbers are measured in.
  EXPECT_EQ(stored("MeasuredInputUnits"), "2");

  const TemplateSettingsValues saved = TemplateSettings;
  // The fresh struct drops the 2 in InputUnits, and the store has no shared key to bring it back.
  // The load therefore meets numbers measured in 2 while the suite is at 0, and converts the
  // scale.
  TemplateSettings = TemplateSettingsValues{};
  gsbDefaultSettings(true, true, true);
  gsbLoadSettings();
  EXPECT_FLOAT_EQ(TemplateSettings.LLF, saved.LLF);
  // Saved while working in metres, it comes back in the suite's feet.
  EXPECT_FLOAT_EQ(TemplateSettings.Scale, gfnConvertedScale(saved.Scale, false));
  EXPECT_EQ(TemplateSettings.InitArrangement, "User_Two");
  EXPECT_EQ(CurrentArrangement, "User_Two");
  EXPECT_TRUE(TemplateSettings.TemplateDesc);
  EXPECT_EQ(TemplateSettings.IsoColor[9], 123456);
  // Isoline values follow the output units, which did not change here, so this one is not
  // converted.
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
  // Turned off beforehand, so that the true expected below can only come from reading "-1".
  TemplateSettings.IsoOn[2] = false;
  gsbLoadSettings();
  EXPECT_EQ(TemplateSettings.InputUnits, 2);
  EXPECT_EQ(TemplateSettings.BannerFilename, "/b/banner.png");
  EXPECT_FALSE(TemplateSettings.InclBanner);
  EXPECT_FALSE(TemplateSettings.IsoOn[1]);
  EXPECT_TRUE(TemplateSettings.IsoOn[2]);
  EXPECT_TRUE(TemplateSettings.InclEchoPage);
  EXPECT_FLOAT_EQ(TemplateSettings.Scale, 10);
  // Cut to 16 bits, 70000 would become 70000 - 65536 = 4464; the text is refused instead and the 0
  // stays.
  EXPECT_EQ(TemplateSettings.GridRes, 0);
  // The store has no MeasuredInputUnits, so 2.5 is taken to be in the suite's units already,
  // although these are 2.
  EXPECT_FLOAT_EQ(TemplateSettings.MHIncr, 2.5f);
  EXPECT_TRUE(TemplateSettings.IsoOn[3]);  // missing: the default
}

TEST_F(TemplateTest, EachResetGroupSetsOnlyItsOwnKeys) {
  TemplateSettings = TemplateSettingsValues{};
  // With no group chosen nothing is set: Scale keeps the 0 of the fresh struct.
  gsbDefaultSettings(false, false, false);
  EXPECT_FLOAT_EQ(TemplateSettings.Scale, 0);
  gsbDefaultSettings(true, false, false);
  int general = 0;
  // Each comparison adds 0 or 1. The fixed count makes a key added to the group or moved out of it
  // show up here.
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
  // The default is picked by the InputUnits in force at the call, so the units are set before it.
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

// Values stored in other units than the suite's come back converted to the suite's, as a unit
// switch converts them when asked; values stored before their units were kept (no unit keys) are
// taken in the suite's units. The figures by hand: 10 ft an inch is the ratio 1:120 (12 inches a
// foot); 10 m is 32.8 ft and 2.5 ft 0.76 m (3.28 ft a metre); 1 fc is 10.76 lux, 53.8 lux 5 fc.
TEST_F(TemplateTest, ValuesStoredInOtherUnitsAreTakenInTheSuitesUnits) {
  struct Case {
    const char* name;
    const char* measuredInput;   // nullptr: no key
    const char* measuredOutput;
    const char* suiteInput, *suiteOutput;
    const char* scale, *mh, *incr, *iso1;                 // as stored
    float wantScale, wantMH, wantIncr, wantIso1;
  };
  // Input and output units are converted apart, as the lux alone case shows. Results are rounded
  // to two decimals: 0.76 m x 3.28 = 2.4928 is expected as 2.49, and 2.5 ft / 3.28 = 0.762 as
  // 0.76.
  const Case cases[] = {
      {"metres and lux into feet and footcandles", "2", "1", "0", "0", "120", "10", "0.76", "10.76", 10, 32.8f, 2.49f, 1},
      {"feet and footcandles into metres and lux", "0", "0", "2", "1", "10", "32.8", "2.5", "1", 120, 10, 0.76f, 10.76f},
      {"the same units", "2", "1", "2", "1", "120", "10", "1", "53.8", 120, 10, 1, 53.8f},
      {"lux alone into footcandles", "0", "1", "0", "0", "10", "10", "1", "53.8", 10, 10, 1, 5},
      {"no unit keys: the suite's units", nullptr, nullptr, "2", "1", "120", "10", "1", "53.8", 120, 10, 1, 53.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's keys, above all its unit keys, whose absence is what the last
    // case tests. The suite's two units are overwritten every time and need no clearing.
    platform::DeleteSetting("VeldraDesk", "Stencilor");
    platform::SaveSetting("VeldraDesk", "VeldraDesk", "InputUnits", c.suiteInput);
    platform::SaveSetting("VeldraDesk", "VeldraDesk", "OutputUnits", c.suiteOutput);
    if (c.measuredInput) platform::SaveSetting("VeldraDesk", "Stencilor", "MeasuredInputUnits", c.measuredInput);
    if (c.measuredOutput) platform::SaveSetting("VeldraDesk", "Stencilor", "MeasuredOutputUnits", c.measuredOutput);
    platform::SaveSetting("VeldraDesk", "Stencilor", "Scale", c.scale);
    platform::SaveSetting("VeldraDesk", "Stencilor", "InitMH", c.mh);
    platform::SaveSetting("VeldraDesk", "Stencilor", "MHIncr", c.incr);
    platform::SaveSetting("VeldraDesk", "Stencilor", "IsoVal1", c.iso1);
    TemplateSettings = TemplateSettingsValues{};
    gsbDefaultSettings(true, true, true);
    gsbLoadSettings();
    EXPECT_FLOAT_EQ(TemplateSettings.Scale, c.wantScale);
    EXPECT_FLOAT_EQ(TemplateSettings.InitMH, c.wantMH);
    // The working height has to be taken after the conversion, or it would still hold the stored
    // figure.
    EXPECT_FLOAT_EQ(CurrentMH, c.wantMH);
    EXPECT_FLOAT_EQ(TemplateSettings.MHIncr, c.wantIncr);
    EXPECT_FLOAT_EQ(TemplateSettings.IsoVal[1], c.wantIso1);
    // Saved again, the values carry the units they are now in.
    gsbSaveSettings();
    // This holds for the case without unit keys too: saving gives its values the units they were
    // taken in.
    EXPECT_EQ(stored("MeasuredInputUnits"), c.suiteInput);
    EXPECT_EQ(stored("MeasuredOutputUnits"), c.suiteOutput);
  }
}
