// The interior settings: defaults without a section, what Ok and Reset Defaults and Cancel leave
// in memory and the store, the boxes read by the leading-number rule with the regional separator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>

#include "IndoorFixture.h"
#include "TestApp.h"
#include "platform/SettingsStore.h"
#include "tools/interior/frmIndoorReportSettings.h"

using namespace IndoorReportMod;

namespace {

TEST_F(IndoorTest, NoSectionGivesTheDefaultsAndAnUnreadableTextKeepsOne) {
  gsbLoadSettings();
  const auto& s = IndoorReportSettings;
  EXPECT_TRUE(s.Bool("InclBanner"));
  EXPECT_FALSE(s.Bool("DisableCopyButtons"));
  EXPECT_EQ(s.Num("PolarLineWeight"), 1);
  EXPECT_EQ(s.Color("VertPlaneMaxCdColor"), 16711680);
  EXPECT_EQ(s.Color("HorPlaneRange3Color"), 10485760);
  EXPECT_TRUE(platform::GetAllSettings("VeldraDesk", "Roomlux").empty());

  platform::SaveSetting("VeldraDesk", "Roomlux", "InclBanner", "Maybe");
  platform::SaveSetting("VeldraDesk", "Roomlux", "PolarLineWeight", "3");
  platform::SaveSetting("VeldraDesk", "Roomlux", "VertPlaneRange1Angle", "abc");
  platform::SaveSetting("VeldraDesk", "VeldraDesk", "BannerFilename", "/b/banner.png");
  gsbDefaultSettings();
  gsbLoadSettings();
  EXPECT_TRUE(s.Bool("InclBanner"));
  EXPECT_EQ(s.Num("PolarLineWeight"), 3);
  EXPECT_EQ(s.Num("VertPlaneRange1Angle"), 0);
  EXPECT_EQ(gBannerFilenameSetting, "/b/banner.png");
}

TEST_F(IndoorTest, ResetThenCancelChangesNothingAndOkWritesEveryKey) {
  testApp();
  IndoorReportSettings.Set("VertPlaneRange2Angle", 22.5);
  IndoorReportSettings.SetBool("InclZonal", false);
  const ReportFrame::ReportSettingsValues before = IndoorReportSettings;
  {
    frmIndoorReportSettings dlg;
    dlg.cmdRestore_Click();
    EXPECT_EQ(IndoorReportSettings.Num("VertPlaneRange2Angle"), 0);
    dlg.cmdCancel_Click();
  }
  EXPECT_TRUE(IndoorReportSettings == before);
  EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
  EXPECT_TRUE(platform::GetAllSettings("VeldraDesk", "Roomlux").empty());

  {
    // The close box cancels as well.
    frmIndoorReportSettings dlg;
    dlg.chkPolar->setChecked(false);
    dlg.reject();
  }
  EXPECT_TRUE(IndoorReportSettings.Bool("InclPolar"));

  frmIndoorReportSettings dlg;
  dlg.chkSummary->setChecked(false);
  EXPECT_FALSE(dlg.chkBanner->isEnabled());
  EXPECT_TRUE(dlg.chkBanner->isChecked());
  dlg.optPlotMaxCd->setChecked(true);
  dlg.txtPlotStaticValue->setText(QStringLiteral("500"));
  dlg.cmdOk_Click();
  EXPECT_EQ(ReportSupport::gDialogCancelled, 0);
  EXPECT_FALSE(IndoorReportSettings.Bool("InclSummary"));
  EXPECT_TRUE(IndoorReportSettings.Bool("InclBanner"));
  EXPECT_FALSE(IndoorReportSettings.Bool("PlotExtentsStatic"));
  EXPECT_EQ(IndoorReportSettings.Num("PlotExtentsStaticValue"), 0);  // not the 500 of the box
  EXPECT_EQ(platform::GetAllSettings("VeldraDesk", "Roomlux").size(), gfnSettingDefs().size());
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Roomlux", "InclSummary", ""), "False");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Roomlux", "VertPlaneRange2Angle", ""), "22.5");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Roomlux", "BannerFilename", "none"), "none");
}

TEST_F(IndoorTest, AngleBoxesReadTheirLeadingNumber) {
  testApp();
  {
    // A box that gets the focus has its whole text selected.
    frmIndoorReportSettings dlg;
    dlg.txtPlotStaticValue->setText(QStringLiteral("1234.5"));
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(dlg.txtPlotStaticValue, &focus);
    QApplication::processEvents();
    EXPECT_EQ(dlg.txtPlotStaticValue->selectedText(), QStringLiteral("1234.5"));
  }
  const std::pair<const char*, float> cases[] = {{"22.5", 22.5f}, {" 45 deg", 45}, {"22,5", 22}, {"abc", 0}};
  for (const auto& [text, expected] : cases) {
    frmIndoorReportSettings dlg;
    dlg.txtHorAngle[1]->setText(QString::fromLatin1(text));
    dlg.cmdOk_Click();
    EXPECT_FLOAT_EQ(float(IndoorReportSettings.Num("VertPlaneRange1Angle")), expected) << text;
  }
}

}  // namespace
