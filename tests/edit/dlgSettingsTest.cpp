// The Edit Settings dialog over the editing window started without a host (on the built-in
// sample): what the store selects, the hints beside the lamp fields, OK, Cancel and the close box.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdlib>

#include "platform/SettingsStore.h"
#include "tests/TestApp.h"
#include "tests/edit/EditFixture.h"
#include "tools/edit/dlgSettings.h"
#include "tools/edit/dummyPlug.h"
#include "tools/edit/frmEdit.h"

namespace {

std::string stored(const char* key) { return platform::GetSetting("Veldra32", "Amendor", key, "<none>"); }

class SettingsDialogTest : public EditTest {
 protected:
  void SetUp() override {
    testApp();
    EditTest::SetUp();
    rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return int(rt::vbOK); });
  }
  // The empty command line names no host, so gfnStart opens on the sample. On a second call the
  // new window is built before the old one is destroyed, and gfnStart runs after both.
  frmEdit& startAlone() {
    form_ = std::make_unique<frmEdit>();
    EXPECT_TRUE(EditCore::gfnStart("", *form_));
    return *form_;
  }
  // Asks isHidden, the widget's own flag, because isVisible would also be false for a control
  // whose tab or window is not showing. True needs all three parts, so false means at least one is
  // hidden.
  bool bracketShown() const {
    return !form_->Line1->isHidden() && !form_->Line4->isHidden() && !form_->Label11->isHidden();
  }
  std::unique_ptr<frmEdit> form_;
};

TEST_F(SettingsDialogTest, NothingStoredShowsTheDefaultsAndTheBracket) {
  frmEdit& form = startAlone();
  dlgSettings& d = form.Settings();
  EXPECT_EQ(d.cmbCandela->currentText(), QStringLiteral("Scales Candela Multiplier"));
  EXPECT_EQ(d.cmbCandela->count(), 3);
  EXPECT_TRUE(d.rdoOriginal->isChecked());
  EXPECT_TRUE(form.rdoOriginal->isChecked());
  EXPECT_TRUE(bracketShown());
  EXPECT_TRUE(form.labCandelaChange->isHidden());
}

TEST_F(SettingsDialogTest, EachItemShowsItsHints) {
  frmEdit& form = startAlone();
  dlgSettings& d = form.Settings();
  struct Row {
    int item;
    bool bracket, candelaChange;
  };
  // Item 0 comes last because it is already selected after a start with nothing stored. Selecting
  // it first would change no index, and the combo box signals only a change.
  for (const Row& r : {Row{1, false, true}, Row{2, false, false}, Row{0, true, false}}) {
    d.cmbCandela->setCurrentIndex(r.item);
    // The mode follows the selection at once, before OK or Cancel is pressed.
    EXPECT_EQ(EditCore::LampMode, r.item);
    EXPECT_EQ(bracketShown(), r.bracket) << r.item;
    EXPECT_EQ(!form.labCandelaChange->isHidden(), r.candelaChange) << r.item;
  }
}

TEST_F(SettingsDialogTest, CancelKeepsTheChoiceInForceButStoresNothing) {
  frmEdit& form = startAlone();
  dlgSettings& d = form.Settings();
  d.cmbCandela->setCurrentIndex(2);
  d.CancelButton_Click();
  EXPECT_EQ(EditCore::LampMode, 2);
  EXPECT_EQ(stored("ChangingLamp"), "<none>");
  // The multiplier no longer follows a lamp change.
  const QString multiplier = form.txtMultiplier->text();
  // Twice the sample's 14000 lumens, so a mode that scaled the multiplier would show another text
  // here.
  form.txtLumPerLamp->setText(QStringLiteral("28000"));
  EXPECT_EQ(form.txtMultiplier->text(), multiplier);
  // The next start reads the store again.
  form.cmdCancel_Click();
  // LampMode outlives the window and still holds 2 at this point, so the 0 below has to come from
  // the new start.
  startAlone();
  EXPECT_EQ(EditCore::LampMode, 0);
}

TEST_F(SettingsDialogTest, OkStoresBothChoicesButTheWindowKeepsItsWorkOn) {
  frmEdit& form = startAlone();
  dlgSettings& d = form.Settings();
  d.cmbCandela->setCurrentIndex(1);
  d.rdoCopy->setChecked(true);
  d.OKButton_Click();
  EXPECT_EQ(stored("ChangingLamp"), "ChangesCandelaValues");
  EXPECT_EQ(stored("WorkOn"), "Copy");
  // OK only writes WorkOn to the store. The window takes that choice when the settings dialog is
  // next loaded.
  EXPECT_TRUE(form.rdoOriginal->isChecked());
  EXPECT_FALSE(d.Unloaded());
}

TEST_F(SettingsDialogTest, OddStoredValuesSelectNothingAndOkLeavesThem) {
  platform::SaveSetting("Veldra32", "Amendor", "ChangingLamp", "ChangesEverything");
  platform::SaveSetting("Veldra32", "Amendor", "WorkOn", "Both");
  frmEdit& form = startAlone();
  dlgSettings& d = form.Settings();
  EXPECT_EQ(d.cmbCandela->currentIndex(), -1);
  EXPECT_EQ(EditCore::LampMode, -1);
  EXPECT_FALSE(d.rdoOriginal->isChecked());
  EXPECT_FALSE(d.rdoCopy->isChecked());
  EXPECT_TRUE(bracketShown());  // as designed
  d.OKButton_Click();
  // With no item selected, OK has no lamp choice to write and the odd text stays. WorkOn is
  // written all the same: with neither button checked it becomes "Copy".
  EXPECT_EQ(stored("ChangingLamp"), "ChangesEverything");
  EXPECT_EQ(stored("WorkOn"), "Copy");
}

TEST_F(SettingsDialogTest, TheCloseBoxUnloadsAndTheNextOpeningReadsTheStore) {
  frmEdit& form = startAlone();
  dlgSettings* first = &form.Settings();
  first->cmbCandela->setCurrentIndex(2);
  first->rdoCopy->setChecked(true);
  first->OKButton_Click();  // stores "Copy"
  first->show();
  first->close();
  // The close box unloads the dialog, while OK leaves it loaded. From the next Settings() call on,
  // first is only compared as an address and no longer dereferenced.
  ASSERT_TRUE(first->Unloaded());
  dlgSettings& again = form.Settings();
  EXPECT_NE(&again, first);
  // The 2 comes from the store, where OK wrote the lamp choice along with "Copy".
  EXPECT_EQ(again.cmbCandela->currentIndex(), 2);
  // Loading again sets the window's Work On to the stored choice.
  EXPECT_TRUE(form.rdoCopy->isChecked());
}

TEST(Sample, TypeBFileWithItsPeakAtTheCentreAndSymmetricValues) {
  dummyPlug::gsbLoadDummy();
  ASSERT_EQ(VeldraMain::ScratchRecords.Count(), 1);
  const PhotometricRecord& r = VeldraMain::ScratchRecords(1);
  EXPECT_EQ(r.Keywords.Count(), 10);
  EXPECT_EQ(r.Keywords(1), "IESNA:LM63-1995");
  const char* keywords[] = {"[TEST]", "[MANUFAC]", "[LUMINAIRE]", "[MORE]", "[MORE]", "[LUMCAT]", "[OTHER]", "[_", "[_"};
  for (int i = 2; i <= 10; ++i) EXPECT_EQ(r.Keywords(i).rfind(keywords[i - 2], 0), 0u) << r.Keywords(i);
  EXPECT_EQ(r.Filename.front(), '/');
  EXPECT_EQ(r.Filename.substr(r.Filename.size() - 4), ".ies");
  EXPECT_EQ(r.PhotometricType, 2);
  EXPECT_EQ(r.UnitsType, 1);
  EXPECT_EQ(r.NumLamps, 1);
  EXPECT_EQ(r.LumensPerLamp, 14000);
  // Compared as a float, since 1.2 in single precision does not equal the double 1.2.
  EXPECT_EQ(r.Multiplier, 1.2f);
  EXPECT_EQ(r.TiltInclude, 0);
  EXPECT_EQ(r.Saved, 0);
  EXPECT_EQ(r.Width, 2); EXPECT_EQ(r.Length, 4); EXPECT_EQ(r.Height, 0.5f);
  EXPECT_EQ(r.BallastFactor, 0.96f); EXPECT_EQ(r.InputWatts, 100);
  ASSERT_EQ(r.NumVertAngles, 19);
  ASSERT_EQ(r.NumHorAngles, 19);
  EXPECT_EQ(r.VertAngles(1), -90); EXPECT_EQ(r.VertAngles(19), 90);
  EXPECT_EQ(r.HorAngles(1), -90); EXPECT_EQ(r.HorAngles(19), 90);
  // With 19 angles from -90 to 90 the middle index is 10, the centre of the beam.
  EXPECT_EQ(r.Candela(10, 10), 3400);
  EXPECT_EQ(r.Candela(1, 1), 1600);
  EXPECT_EQ(r.Candela(19, 1), 1600);
  for (int h = 1; h <= 19; ++h)
    for (int v = 1; v <= 19; ++v) {
      // Index 20 - h mirrors h: 1 pairs with 19, and 10 with itself. The third check swaps the two
      // axes, so the table is symmetric about its diagonal as well.
      EXPECT_EQ(r.Candela(h, v), r.Candela(20 - h, v));
      EXPECT_EQ(r.Candela(h, v), r.Candela(h, 20 - v));
      EXPECT_EQ(r.Candela(h, v), r.Candela(v, h));
    }
}

TEST_F(SettingsDialogTest, AFirstFieldOfZeroStartsOnTheSample) {
  form_ = std::make_unique<frmEdit>();
  // All six fields of a hosted start are present, but the leading 0 selects the sample, and the
  // window shows without waiting for a Start command.
  ASSERT_TRUE(EditCore::gfnStart("0,1,VeldraZV,7,1,Data Exchange", *form_));
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(record1().LumensPerLamp, 14000);
  EXPECT_EQ(DataOps::glgVersion, 2);  // the 1995 line without its hyphen is still 1995
}

}  // namespace
