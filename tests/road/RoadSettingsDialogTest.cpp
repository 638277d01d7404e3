// The roadway settings dialog: Cancel, the close box and Reset Defaults put everything back and
// write nothing; Ok takes the controls with the mounting-height check and writes all 82 keys.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "TestApp.h"
#include "road/RoadFixture.h"
#include "tools/road/frmRoadReportSettings.h"

using namespace RoadReportMod;

namespace {

std::size_t storedKeys() { return platform::GetAllSettings("VeldraDesk", "Streetlux").size(); }

std::vector<double> allValues() {
  std::vector<double> v;
  for (const SettingDef& d : gfnSettingDefs()) v.push_back(RoadReportSettings.Num(d.Key));
  return v;
}

class RoadSettingsDialog : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    testApp();
    RoadReportSettings.Set("MHBasis", 25);  // values that differ from the defaults
    RoadReportSettings.Set("LCSScalingOpt", 1);
    RoadReportSettings.SetBool("InclBanner", false);
  }
  // Edits every kind of control.
  static void edit(frmRoadReportSettings& d) {
    d.chkSummary->click();
    d.chkIsoVal[3]->click();
    d.txtIsoVal[2]->setText("7");
    d.txtMHBasis->setText("40");
    d.optLux->click();
    d.optLCSScaling[2]->click();
    d.picIso[4].Set(123);
    d.spnPolarLineWeight->setValue(5);
  }
};

TEST_F(RoadSettingsDialog, CancelCloseBoxAndResetDefaultsRestoreEverythingAndWriteNothing) {
  const std::vector<double> before = allValues();
  for (int way = 0; way < 3; ++way) {
    frmRoadReportSettings d;
    d.show();
    edit(d);
    d.cmdRestore->click();  // the defaults, in memory only
    EXPECT_EQ(RoadReportSettings.Num("MHBasis"), 10);
    edit(d);
    if (way == 0) d.cmdCancel->click();
    else if (way == 1) d.close();
    else d.reject();  // Esc
    EXPECT_EQ(allValues(), before) << way;
    EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
    EXPECT_EQ(storedKeys(), 0u);
  }
}

TEST_F(RoadSettingsDialog, OkWritesAllKeysAndTakesTheControls) {
  frmRoadReportSettings d;
  EXPECT_EQ(d.txtMHBasis->text(), "25");
  EXPECT_FALSE(d.chkBanner->isChecked());
  d.chkSummary->click();
  EXPECT_FALSE(d.chkBanner->isEnabled());  // its tick stays
  d.chkBanner->setChecked(true);
  d.optFc->click();
  d.optM->click();
  d.txtIsoVal[0]->setText("12.5x");
  d.txtIsoVal[1]->setText("x12");
  d.cmdOk->click();
  EXPECT_EQ(ReportSupport::gDialogCancelled, 0);
  EXPECT_EQ(storedKeys(), 82u);
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Streetlux", "InclBanner", ""), "True");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Streetlux", "InclSummary", ""), "False");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Streetlux", "IsoValueUnits", ""), "0");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Streetlux", "MHBasisUnits", ""), "2");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Streetlux", "IsoVal1", ""), "12.5");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Streetlux", "IsoVal2", ""), "0");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Streetlux", "VertPlaneMaxCdColor", ""), "16711680");
}

TEST_F(RoadSettingsDialog, AMountingHeightThatIsNoneBecomesTen) {
  for (const char* text : {"0", "-3", "", "word"}) {
    frmRoadReportSettings d;
    d.txtMHBasis->setText(text);
    d.cmdOk->click();
    EXPECT_EQ(RoadReportSettings.Num("MHBasis"), 10) << text;
  }
}

TEST_F(RoadSettingsDialog, LumensScalingSelectsLuminaireLumens) {
  frmRoadReportSettings d;
  EXPECT_TRUE(d.optLCSScaling[1]->isChecked());
  EXPECT_TRUE(d.optLCSPlotLumens->isChecked());  // the default display type
  d.optLCSPlotptLamp->click();
  d.optLCSScaling[2]->click();
  EXPECT_FALSE(d.optLCSPlotptLamp->isEnabled());
  EXPECT_FALSE(d.optLCSPlotptLum->isEnabled());
  EXPECT_TRUE(d.optLCSPlotLumens->isChecked());
  d.optLCSScaling[1]->click();
  EXPECT_TRUE(d.optLCSPlotptLamp->isEnabled());
  EXPECT_TRUE(d.optLCSPlotLumens->isChecked());
}

TEST_F(RoadSettingsDialog, ResetDefaultsThenOkWritesTheDefaultsWithTheLampLumens) {
  show(isotropic());
  CalcRoadReport();
  frmRoadReportSettings d;
  d.cmdRestore->click();
  d.cmdOk->click();
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Streetlux", "MHBasis", ""), "10");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Streetlux", "LCSScalingValue", ""), "12566");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Streetlux", "InclBanner", ""), "True");
}

}  // namespace
