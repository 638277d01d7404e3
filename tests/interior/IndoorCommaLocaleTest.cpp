// The interior settings in a comma-decimal desktop: the regional texts of angles and the static
// value are stored and shown with the comma, and a dialog closed with Ok without an edit keeps
// every value.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QLineEdit>
#include <QLocale>

#include "IndoorFixture.h"
#include "TestApp.h"
#include "platform/SettingsStore.h"
#include "tools/interior/frmIndoorReportSettings.h"

using namespace IndoorReportMod;

namespace {

// Before Qt reads the desktop's locale.
const bool kGermanDesktop = (setenv("LC_ALL", "de_DE.UTF-8", 1), true);

TEST_F(IndoorTest, AnUneditedDialogKeepsFractionalValues) {
  ASSERT_TRUE(kGermanDesktop);
  testApp();
  if (QLocale::system().decimalPoint() != QStringLiteral(",")) GTEST_SKIP() << "no comma-decimal locale";
  IndoorReportSettings.Set("VertPlaneRange1Angle", 22.5);
  IndoorReportSettings.SetBool("PlotExtentsStatic", true);
  IndoorReportSettings.Set("PlotExtentsStaticValue", 1234.75);
  {
    frmIndoorReportSettings dlg;
    EXPECT_EQ(dlg.txtHorAngle[1]->text(), QStringLiteral("22,5"));
    dlg.cmdOk_Click();
  }
  EXPECT_FLOAT_EQ(float(IndoorReportSettings.Num("VertPlaneRange1Angle")), 22.5f);
  EXPECT_DOUBLE_EQ(IndoorReportSettings.Num("PlotExtentsStaticValue"), 1234.75);
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Roomlux", "VertPlaneRange1Angle", ""), "22,5");
  gsbDefaultSettings();
  gsbLoadSettings();
  EXPECT_FLOAT_EQ(float(IndoorReportSettings.Num("VertPlaneRange1Angle")), 22.5f);
  EXPECT_DOUBLE_EQ(IndoorReportSettings.Num("PlotExtentsStaticValue"), 1234.75);
}

}  // namespace
