// The floodlight settings dialog: a fraction outside (0, 1] opens as 1 and Cancel puts it back,
// Ok writes all three groups, Reset Defaults then Cancel leaves everything as it was, and the close
// box cancels.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "FloodFixture.h"
#include "TestApp.h"
#include "platform/SettingsStore.h"
#include "tools/flood/frmFloodReportSettings.h"

using namespace FloodReportMod;

namespace {

std::string stored(const std::string& key) { return platform::GetSetting("VeldraDesk", "Arealux", key, ""); }

TEST_F(FloodTest, FractionsOutsideTheRangeOpenAsOneAndCancelPutsThemBack) {
  testApp();
  FloodReportSettings.Set("IsoVal3", 1.5);
  FloodReportSettings.Set("IsoVal4", 0);
  {
    frmFloodReportSettings dlg;
    EXPECT_EQ(dlg.txtIsoVal[2]->text(), "1");
    EXPECT_EQ(dlg.txtIsoVal[3]->text(), "1");
    EXPECT_EQ(FloodReportSettings.Num("IsoVal3"), 1);
    dlg.cmdRestore_Click();
    EXPECT_FLOAT_EQ(float(FloodReportSettings.Num("IsoVal3")), 0.3f);
    dlg.cmdCancel_Click();
  }
  EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
  EXPECT_FLOAT_EQ(float(FloodReportSettings.Num("IsoVal3")), 1.5f);
  EXPECT_EQ(FloodReportSettings.Num("IsoVal4"), 0);
  EXPECT_EQ(stored("IsoVal3"), "");

  // The close box cancels as well.
  {
    frmFloodReportSettings dlg;
    dlg.reject();
  }
  EXPECT_FLOAT_EQ(float(FloodReportSettings.Num("IsoVal3")), 1.5f);
}

TEST_F(FloodTest, OkTakesTheControlsAndWritesEveryGroup) {
  testApp();
  FloodReportSettings.Set("PlotExtentsStaticValue", 700);
  {
    frmFloodReportSettings dlg;
    EXPECT_TRUE(dlg.optPolar->isChecked());
    EXPECT_TRUE(dlg.optPlotMaxCd->isChecked());
    dlg.chkSummary->setChecked(false);
    EXPECT_FALSE(dlg.chkBanner->isEnabled());
    dlg.chk50PMaxCd->setChecked(false);
    dlg.optCartesian->setChecked(true);
    dlg.txtIsoVal[0]->setText(" 2 5");  // blanks are left out: 25, kept without a range test
    dlg.txtPlotStaticValue->setText("500");  // not read while "Max. Candela" is chosen
    dlg.spnIsoLineWeight->setValue(3);
    dlg.cmdOk_Click();
  }
  EXPECT_EQ(ReportSupport::gDialogCancelled, 0);
  EXPECT_EQ(stored("InclSummary"), "False");
  EXPECT_EQ(stored("InclBanner"), "True");
  EXPECT_EQ(stored("50PMaxCd"), "False");
  EXPECT_EQ(stored("PolarTypeB"), "False");
  EXPECT_EQ(stored("IsoVal1"), "25");
  EXPECT_EQ(stored("IsoLineWeight"), "3");
  EXPECT_EQ(FloodReportSettings.Num("PlotExtentsStaticValue"), 700);
  EXPECT_EQ(stored("10PMaxCdColor"), "255");

  gsbDefaultSettings();
  gsbLoadSettings();
  EXPECT_FALSE(FloodReportSettings.Bool("50PMaxCd"));
  frmFloodReportSettings dlg;
  EXPECT_TRUE(dlg.optCartesian->isChecked());
  EXPECT_EQ(dlg.txtIsoVal[0]->text(), "1");
  dlg.cmdCancel_Click();
}

}  // namespace
