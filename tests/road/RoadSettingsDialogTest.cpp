// The roadway settings dialog: Cancel, the close box and Reset Defaults put everything back and
// write nothing; Ok takes the controls with the mounting-height check and writes all 82 keys.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

#include "TestApp.h"
#include "UserInput.h"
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


// A box that gets the focus, by a click or by Tab from the control before it, has its whole text
// selected: typing replaces the value shown.
TEST_F(RoadSettingsDialog, ABoxGivenTheFocusTakesWhatIsTypedInPlaceOfItsValue) {
  RoadReportSettings.Set("VertPlaneRange1Angle", 0);
  RoadReportSettings.Set("HorPlaneRange2Angle", 0);
  RoadReportSettings.Set("IsoVal3", 0);
  RoadReportSettings.Set("LCSScalingValue", 1000);
  RoadReportSettings.Set("PlotExtentsStaticValue", 0);
  struct Case {
    const char* name;
    int tab;
    QLineEdit* frmRoadReportSettings::*single;
    std::array<QLineEdit*, 4> frmRoadReportSettings::*row;
    std::size_t index;
    bool byTab;  // Tab from the check box before it, else a click on the box
  };
  const Case cases[] = {
      {"plane angle, click", 0, nullptr, &frmRoadReportSettings::txtHorAngle, 1, false},
      {"cone angle, Tab", 0, nullptr, &frmRoadReportSettings::txtVertAngle, 2, true},
      {"static extent, click", 0, &frmRoadReportSettings::txtPlotStaticValue, nullptr, 0, false},
      {"mounting height, click", 1, &frmRoadReportSettings::txtMHBasis, nullptr, 0, false},
      {"lumens scaling, click", 2, &frmRoadReportSettings::txtLCSScalingValue, nullptr, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmRoadReportSettings d;
    ASSERT_TRUE(userinput::showActive(d));
    userinput::clickAt(d.sstSettings->tabBar(), d.sstSettings->tabBar()->tabRect(c.tab).center());
    QLineEdit* box = c.single ? d.*c.single : (d.*c.row)[c.index];
    if (c.byTab) {
      (c.row == &frmRoadReportSettings::txtHorAngle ? d.chkHorAngles : d.chkVertAngles)[c.index]->setFocus();
      userinput::press(Qt::Key_Tab);
    } else {
      userinput::clickAt(box);
    }
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box);
    userinput::typeKeys("45");
    EXPECT_EQ(box->text(), "45");
  }
  // The iso value rows, by a click.
  frmRoadReportSettings d;
  ASSERT_TRUE(userinput::showActive(d));
  userinput::clickAt(d.sstSettings->tabBar(), d.sstSettings->tabBar()->tabRect(1).center());
  userinput::clickAt(d.txtIsoVal[2]);
  QApplication::processEvents();
  userinput::typeKeys("45");
  EXPECT_EQ(d.txtIsoVal[2]->text(), "45");
}

// The line weights change by their spinners only: keys typed into the box change nothing, the
// arrow key and the spinner's button step the weight.
TEST_F(RoadSettingsDialog, LineWeightsTakeNoTypingAndStepByTheirSpinners) {
  RoadReportSettings.Set("PolarLineWeight", 2);
  RoadReportSettings.Set("IsoLineWeight", 2);
  for (int tab : {0, 1}) {
    frmRoadReportSettings d;
    QSpinBox* weight = tab == 0 ? d.spnPolarLineWeight : d.spnIsoLineWeight;
    ASSERT_TRUE(userinput::showActive(d));
    userinput::clickAt(d.sstSettings->tabBar(), d.sstSettings->tabBar()->tabRect(tab).center());
    userinput::clickAt(weight, QPoint(4, weight->height() / 2));
    QApplication::processEvents();
    userinput::press(Qt::Key_End);
    userinput::typeKeys("7");
    userinput::press(Qt::Key_Backspace);
    userinput::press(Qt::Key_Backspace);
    userinput::typeKeys("9");
    EXPECT_EQ(weight->value(), 2) << tab;
    EXPECT_EQ(weight->text(), "2") << tab;
    userinput::press(Qt::Key_Up);
    EXPECT_EQ(weight->value(), 3) << tab;
    d.cmdOk->click();
    EXPECT_EQ(RoadReportSettings.Num(tab == 0 ? "PolarLineWeight" : "IsoLineWeight"), 3) << tab;
  }
}

// Opened from a window near the screen's bottom edge, the dialog stands centred on the screen,
// wholly on it.
TEST_F(RoadSettingsDialog, OpensCentredOnTheScreenWhollyOnIt) {
  QWidget owner;
  const QRect screen = owner.screen()->availableGeometry();
  owner.setGeometry(screen.left() + 40, screen.bottom() - 120, 600, 100);
  owner.show();
  frmRoadReportSettings d(&owner);
  QRect shown;
  userinput::clickInNextDialog("cmdCancel", [&](QWidget* dialog) { shown = dialog->frameGeometry(); });
  d.ShowModal("frmRoadReportSettings");
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_TRUE(screen.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
  EXPECT_LE(std::abs(shown.center().x() - screen.center().x()), 2);
  EXPECT_LE(std::abs(shown.center().y() - screen.center().y()), 2);
  EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
}

}  // namespace
