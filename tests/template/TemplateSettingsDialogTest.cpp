// The settings dialog in-process: what it shows of the settings, Ok's checks in their order and
// the numbers it reads, the quarter-step label size, the template sizes, the lists of keywords and
// arrangements, the group resets with Cancel, the description mark, and the window after Ok.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "TemplateDialogFixture.h"
#include "UserInput.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"
#include "tools/template/frmTemplateSettings.h"

using namespace TemplateMod;

namespace {

// Adds to the dialog fixture a short keyword list, two factory arrangements, one user arrangement
// and two symbols, so that list contents and fallbacks can be checked exactly. Tests drive a
// frmTemplateSettings built on the window from form, then compare three places: the controls, the
// TemplateSettings global and the saved settings.
class SettingsDialog : public TemplateDialogTest {
 protected:
  void SetUp() override {
    TemplateDialogTest::SetUp();
    KeywordList.ReDim(4);
    const char* keywords[4] = {"[MANUFAC]", "[LUMCAT]", "[LUMINAIRE]", "[LAMP]"};
    for (int i = 1; i <= 4; ++i) KeywordList(i) = keywords[i - 1];
    writeFile(ArrangementsFolder + "Single.arr", " 0 , 0 , MH , 0 , 0 , 0 , 0 \r\n");
    writeFile(ArrangementsFolder + "Opposite.arr", " ARM , 0 , 0 , 0 , 0 , 0 , 0 \r\n");
    writeFile(UserArrangementsFolder + "User_Mine.arr", " 1 , 1 , 10 , 0 , 0 , 0 , 0 \r\n");
    writeFile(SymbolsFolder + "/Arrow.nsm", "HOUSING\r\n1\r\n3\r\n0,0,0\r\n2,0,0\r\n1,1,0\r\n");
    writeFile(SymbolsFolder + "/Box.sym", "HOUSING\r\n1\r\n4\r\n-1,-1,0\r\n1,-1,0\r\n1,1,0\r\n-1,1,0\r\n");
  }
  static std::string stored(const char* key) { return platform::GetSetting("VeldraDesk", "Stencilor", key, "<none>"); }
  void TearDown() override {
    // The window is destroyed before the base fixture tears down, so that it does not outlive what
    // the base set up.
    window_.reset();
    TemplateDialogTest::TearDown();
  }
  // The window is built on the first call, not in SetUp, so a test can change the settings before
  // it exists. Later calls in the same test return the same window.
  frmTemplate& form() {
    if (!window_) window_ = std::make_unique<frmTemplate>();
    return *window_;
  }
  std::unique_ptr<frmTemplate> window_;
};

// One set of texts for the three checked boxes, with the message of the first check that fails.
struct CheckCase {
  const char* name;
  const char* increment;
  const char* scale;
  const char* llf;
  const char* message;
};
class OkChecks : public SettingsDialog, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(OkChecks, RefuseInOrderAndTakeNothing) {
  frmTemplateSettings dlg(&form());
  // A valid change made beside the wrong ones. It must reach neither TemplateSettings nor the
  // store, which shows that Ok runs its checks before it takes over any value.
  dlg.chkDisableCopyButtons->setChecked(true);
  dlg.txtMHIncr->setText(QString::fromLatin1(GetParam().increment));
  dlg.txtScale->setText(QString::fromLatin1(GetParam().scale));
  dlg.txtLLF->setText(QString::fromLatin1(GetParam().llf));
  dlg.cmdOk_Click();
  // Exactly one message is expected even when several boxes are wrong, because Ok stops at its
  // first failed check.
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, GetParam().message);
  EXPECT_EQ(shown_[0].title, "Template Settings");
  EXPECT_EQ(shown_[0].style, rt::vbExclamation + rt::vbSystemModal);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_FALSE(TemplateSettings.DisableCopyButtons);
  EXPECT_EQ(stored("DisableCopyButtons"), "<none>");
}

// The last two rows fix the order: increment, then scale, then light loss factor. Text without a
// leading number fails like a zero does: "x" brings the increment message, and "abc" the scale
// message although the factor of 0 is wrong too.
INSTANTIATE_TEST_SUITE_P(
    Template, OkChecks,
    ::testing::Values(CheckCase{"EmptyIncrement", "", "10", "1", "Optimizer MH Increment must be > 0. Please change."},
                      CheckCase{"ZeroScale", "1", "0", "1", "Scale (or Ratio) must be > 0. Please change."},
                      CheckCase{"NegativeLightLoss", "1", "10", "-0.5", "Light Loss Factor must be > 0. Please change."},
                      CheckCase{"AllWrongIncrementFirst", "x", "0", "0",
                                "Optimizer MH Increment must be > 0. Please change."},
                      CheckCase{"ScaleBeforeLightLoss", "1", "abc", "0", "Scale (or Ratio) must be > 0. Please change."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDialog, OkTakesTheLeadingNumbersAndSaves) {
  frmTemplateSettings dlg(&form());
  EXPECT_EQ(dlg.windowTitle(), "Settings");
  EXPECT_EQ(dlg.txtScale->text(), "10");
  EXPECT_EQ(dlg.txtLLF->text(), "1");
  // Trailing text is dropped and a missing leading zero is accepted: "12abc" gives 12, ".8" gives
  // 0.8 and "25.5 ft" gives 25.5. The store receives the number read, not the text typed, hence
  // "12" and "0.8" below.
  dlg.txtScale->setText(QStringLiteral("12abc"));
  dlg.txtLLF->setText(QStringLiteral(".8"));
  dlg.txtInitMH->setText(QStringLiteral("25.5 ft"));
  dlg.optTicks->setChecked(true);
  dlg.optGridPerMH->setChecked(true);
  dlg.optGridResHigh->setChecked(true);
  dlg.opt16x16->setChecked(true);
  dlg.spnSymbolSize->setValue(3);
  dlg.spnSymbolLineWidth->setValue(4);
  // The dialog's arrays count from 0 and the settings' from 1, so control 8 is checked below as
  // IsoOn[9] and IsoVal[9].
  dlg.chkIsoVal[8]->setChecked(false);
  dlg.txtIsoVal[8]->setText(QStringLiteral("75"));
  dlg.cmdOk_Click();
  // The streamed text is evaluated only when the check fails, so shown_[0] is not read from an
  // empty list.
  EXPECT_TRUE(shown_.empty()) << shown_[0].prompt;
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(ReportSupport::gDialogCancelled, 0);
  const TemplateSettingsValues& s = TemplateSettings;
  EXPECT_FLOAT_EQ(s.Scale, 12);
  EXPECT_FLOAT_EQ(s.LLF, 0.8f);
  EXPECT_FLOAT_EQ(s.InitMH, 25.5f);
  EXPECT_EQ(s.GridLines, 1);
  EXPECT_EQ(s.GridIncr, 1);
  EXPECT_EQ(s.GridRes, 1);
  EXPECT_EQ(s.PlotSize, 2);
  // The dialog has one symbol size, which Ok writes to the scales of all three axes.
  for (float scale : {s.SymbolScaleX, s.SymbolScaleY, s.SymbolScaleZ}) EXPECT_FLOAT_EQ(scale, 3);
  EXPECT_EQ(s.SymbolLineWidth, 4);
  EXPECT_FALSE(s.IsoOn[9]);
  EXPECT_FLOAT_EQ(s.IsoVal[9], 75);
  EXPECT_EQ(stored("Scale"), "12");
  EXPECT_EQ(stored("LLF"), "0.8");
  EXPECT_EQ(stored("PlotSize"), "2");
}

TEST_F(SettingsDialog, OneLocaleBothWays) {
  // With a decimal comma the dialog must both show and read numbers that way. The factor and the
  // symbol size are not edited, so they show that a value survives the trip into its box and back:
  // 0.75 is shown as "0,75" and read as 0.75 again.
  gDecimalPoint = ',';
  TemplateSettings.LLF = 0.75f;
  TemplateSettings.SymbolScaleX = 2;
  frmTemplateSettings dlg(&form());
  EXPECT_EQ(dlg.txtLLF->text(), "0,75");
  dlg.txtScale->setText(QStringLiteral("12,5"));
  dlg.cmdOk_Click();
  EXPECT_FLOAT_EQ(TemplateSettings.LLF, 0.75f);
  EXPECT_FLOAT_EQ(TemplateSettings.Scale, 12.5f);
  EXPECT_FLOAT_EQ(TemplateSettings.SymbolScaleX, 2);
  gDecimalPoint = '.';
}

TEST_F(SettingsDialog, LabelSizeGoesInQuarterSteps) {
  frmTemplateSettings dlg(&form());
  EXPECT_EQ(dlg.txtIsoLabelSize->text(), "1");
  // The spinner counts quarters while the box shows the size itself: 4 stands for 1, and one step
  // up gives 5, shown as 1.25. The setting and the store keep the count, so 5 is expected there
  // and not 1.25.
  EXPECT_EQ(dlg.spnIsoLabelSize->value(), 4);
  dlg.spnIsoLabelSize->stepUp();
  EXPECT_EQ(dlg.txtIsoLabelSize->text(), "1.25");
  dlg.cmdOk_Click();
  EXPECT_FLOAT_EQ(TemplateSettings.IsoLabelSize, 5);
  EXPECT_EQ(stored("IsoLabelSize"), "5");
}

// Each of the four values stepped by an up-down control stands once, in its box: the spinner beside
// it shows its arrows alone, and a click on its up arrow steps the box (the label size by a quarter).
TEST_F(SettingsDialog, SteppedValuesStandOnceAndTheirArrowsStepThem) {
  frmTemplateSettings dlg(&form());
  dlg.show();
  // A widget on a tab page that is not current is not visible, so the page has to be chosen before
  // the visibility checks and the clicks.
  dlg.sstSettings->setCurrentIndex(1);  // "Setup And Isolines"
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, 30000));
  struct Case {
    const char* what;
    QSpinBox* spin;
    QLineEdit* box;
    const char* before, *after;
  };
  const Case cases[] = {
      {"isoline Line Weight", dlg.spnIsoLineWeight, dlg.txtIsoLineWeight, "2", "3"},
      {"label Size", dlg.spnIsoLabelSize, dlg.txtIsoLabelSize, "1", "1.25"},
      {"symbol Size", dlg.spnSymbolSize, dlg.txtSymbolSize, "1", "2"},
      {"symbol Weight", dlg.spnSymbolLineWidth, dlg.txtSymbolLineWidth, "1", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.box->isVisible());
    // The line edit found here is the spin box's own inner editor, which must stay hidden so that
    // the value appears only in the separate box.
    EXPECT_FALSE(c.spin->findChild<QLineEdit*>()->isVisible()) << "the spinner shows a value of its own";
    EXPECT_LT(c.spin->width(), c.box->width());
    EXPECT_EQ(c.box->text(), c.before);
    QStyleOptionSpinBox option;
    // The style decides where the arrow lies, so its rectangle is asked for instead of assumed.
    // The option takes its size and state from the spinner, and the answer is in the spinner's own
    // coordinates, as the click needs.
    option.initFrom(c.spin);
    option.subControls = QStyle::SC_SpinBoxUp;
    const QRect up = c.spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, c.spin);
    userinput::clickAt(c.spin, up.center());
    EXPECT_EQ(c.box->text(), c.after);
  }
}

TEST_F(SettingsDialog, ATemplateSizeOutsideTheThreeStoresTheSmallest) {
  // The three sizes are stored as 0 to 2, so 3 matches no button. The dialog falls back to the 7x7
  // button, and Ok then saves 0 over the 3.
  TemplateSettings.PlotSize = 3;
  frmTemplateSettings dlg(&form());
  EXPECT_TRUE(dlg.opt7x7->isChecked());
  dlg.cmdOk_Click();
  EXPECT_EQ(TemplateSettings.PlotSize, 0);
}

TEST_F(SettingsDialog, KeywordAndArrangementListsFallBack) {
  // A keyword missing from the list and an arrangement without a file fall back differently: the
  // keyword box selects nothing and is saved as an empty string, while the arrangement box takes
  // its first entry, "Opposite", and saves that.
  TemplateSettings.KeywordLine[2] = "[NOSUCH]";
  TemplateSettings.InitArrangement = "Gone";
  frmTemplateSettings dlg(&form());
  // The factory names first, then the user's, each in name order.
  ASSERT_EQ(dlg.cbxArrangement->count(), 3);
  EXPECT_EQ(dlg.cbxArrangement->itemText(0), "Opposite");
  EXPECT_EQ(dlg.cbxArrangement->itemText(2), "User_Mine");
  EXPECT_EQ(dlg.cbxArrangement->currentText(), "Opposite");
  EXPECT_EQ(dlg.cbxKeyword[0]->currentText(), "[MANUFAC]");
  EXPECT_EQ(dlg.cbxKeyword[1]->currentIndex(), -1);
  EXPECT_EQ(dlg.cbxKeyword[4]->currentIndex(), -1);
  // Filling twice leaves one copy of every keyword.
  dlg.cmdResetOutput_Click();
  dlg.cmdResetOutput_Click();
  EXPECT_EQ(dlg.cbxKeyword[0]->count(), 4);
  dlg.cmdOk_Click();
  EXPECT_EQ(TemplateSettings.KeywordLine[1], "[MANUFAC]");
  EXPECT_EQ(TemplateSettings.KeywordLine[2], "");
  EXPECT_EQ(TemplateSettings.KeywordLine[3], "[LUMINAIRE]");
  EXPECT_EQ(TemplateSettings.KeywordLine[5], "");
  EXPECT_EQ(TemplateSettings.InitArrangement, "Opposite");

  // No arrangement files at all and no keyword file: empty lists, and the dialog still opens.
  std::filesystem::remove_all(ArrangementsFolder);
  std::filesystem::remove_all(UserArrangementsFolder);
  KeywordList.ReDim(0);
  // A second dialog is needed because the first filled its lists while the files were still there.
  // Ok on the empty lists must save empty names.
  frmTemplateSettings bare(&form());
  EXPECT_EQ(bare.cbxArrangement->count(), 0);
  EXPECT_EQ(bare.cbxKeyword[0]->count(), 0);
  bare.cmdOk_Click();
  EXPECT_EQ(TemplateSettings.InitArrangement, "");
  EXPECT_EQ(TemplateSettings.KeywordLine[1], "");
}

TEST_F(SettingsDialog, CancelPutsBackResetsAndTheSymbol) {
  // Each of these values differs from its default, so a reset visibly changes it and Cancel has
  // something to put back.
  TemplateSettings.InclBanner = false;
  TemplateSettings.TemplateDesc = true;
  TemplateSettings.InclEchoPage = false;
  TemplateSettings.Scale = 40;
  TemplateSettings.SymbolFilename = "Box";
  TemplateSettings.SymbolType = 0;
  TemplateSettings.SymbolHousingColor = 255;
  // Takes the current symbol from the settings. It has to come before the load, which is given
  // CurSymbolName.
  gsbSymbolFromSettings();
  bool failed = false;
  gsbLoadSymbol(CurSymbolName, true, failed);
  ASSERT_FALSE(failed);
  // A copy of the outline before the dialog opens, since restoring the defaults loads the Arrow
  // symbol into the same global.
  const rt::Array1<SymbolLine> outline = SymbolOutline;
  const TemplateSettingsValues before = TemplateSettings;
  {
    frmTemplateSettings dlg(&form());
    dlg.cmdResetOutput_Click();
    EXPECT_TRUE(TemplateSettings.InclBanner);  // the reset writes the defaults at once
    EXPECT_FALSE(TemplateSettings.TemplateDesc);
    EXPECT_TRUE(dlg.chkInclEchoPage->isChecked());
    dlg.cmdRestore_Click();  // every group: the default symbol is loaded
    EXPECT_FLOAT_EQ(TemplateSettings.Scale, 10);
    EXPECT_EQ(CurSymbolName, "Arrow");
    EXPECT_EQ(dlg.fraSymbol->title(), "Symbol: Arrow");
    // Cancel has to undo more than the settings: the current symbol's name, type and colour and
    // the loaded outline are separate globals, and the restore above changed the symbol to Arrow.
    dlg.cmdCancel_Click();
  }
  EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
  EXPECT_FALSE(TemplateSettings.InclBanner);
  EXPECT_TRUE(TemplateSettings.TemplateDesc);
  EXPECT_FALSE(TemplateSettings.InclEchoPage);
  EXPECT_FLOAT_EQ(TemplateSettings.Scale, 40);
  EXPECT_EQ(TemplateSettings.SymbolFilename, "Box");
  // The window's symbol and the outline it places are as they were.
  EXPECT_EQ(CurSymbolName, "Box");
  EXPECT_EQ(CurSymbolType, 0);
  EXPECT_EQ(CurSymbolColor, 255);
  ASSERT_EQ(SymbolOutline.Count(), outline.Count());
  EXPECT_EQ(SymbolOutline(1).Color, 255);
  // The resets change the settings in memory only, so after Cancel nothing has been saved.
  EXPECT_EQ(stored("InclBanner"), "<none>");

  // The close box cancels the same way.
  {
    frmTemplateSettings dlg(&form());
    dlg.cmdResetGeneral_Click();
    // The Cancel above left the flag at -1. It is cleared here so that the -1 expected below can
    // come only from reject.
    ReportSupport::gDialogCancelled = 0;
    dlg.reject();
  }
  EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
  EXPECT_FLOAT_EQ(TemplateSettings.Scale, 40);
  (void)before;
}

// Ok hands the dialog's mDescChanged to the window as DescNeedsRebuild, 0 for no and -1 for yes.
// The four dialogs run in sequence on one window, each starting from the settings and the mark the
// last one left.
TEST_F(SettingsDialog, DescriptionControlsMarkARebuild) {
  form().DescNeedsRebuild = 0;
  {
    frmTemplateSettings dlg(&form());
    EXPECT_FALSE(dlg.mDescChanged);  // filling the controls is no change
    dlg.cmdOk_Click();
  }
  EXPECT_EQ(form().DescNeedsRebuild, 0);
  {
    frmTemplateSettings dlg(&form());
    // click acts as a user would and emits the clicked signal, which setChecked does not. Box 2
    // belongs to KeywordLineOn[3].
    dlg.chkLine[2]->click();
    dlg.cmdOk_Click();
  }
  EXPECT_EQ(form().DescNeedsRebuild, -1);
  EXPECT_FALSE(TemplateSettings.KeywordLineOn[3]);
  {
    frmTemplateSettings dlg(&form());
    dlg.chkLine[2]->click();
    dlg.cmdRestore_Click();
    dlg.cmdOk_Click();
  }
  EXPECT_EQ(form().DescNeedsRebuild, 0);
  EXPECT_TRUE(TemplateSettings.KeywordLineOn[3]);
  {
    frmTemplateSettings dlg(&form());
    // The template size counts among the description controls, so choosing another one marks a
    // rebuild as well.
    dlg.opt10x10->click();
    dlg.cmdOk_Click();
  }
  EXPECT_EQ(form().DescNeedsRebuild, -1);
}

TEST_F(SettingsDialog, ClearValuesEmptiesTheNineIsolines) {
  frmTemplateSettings dlg(&form());
  dlg.cmdClearValues->click();
  for (int k = 0; k < 9; ++k) {
    EXPECT_FALSE(dlg.chkIsoVal[size_t(k)]->isChecked()) << k;
    EXPECT_TRUE(dlg.txtIsoVal[size_t(k)]->text().isEmpty()) << k;
  }
  // Ok accepts the nine empty boxes without a check and stores each as 0 with its isoline off.
  dlg.cmdOk_Click();
  for (int k = 1; k <= 9; ++k) {
    EXPECT_FALSE(TemplateSettings.IsoOn[size_t(k)]) << k;
    EXPECT_EQ(TemplateSettings.IsoVal[size_t(k)], 0) << k;
  }
}

TEST_F(SettingsDialog, UnitsNameTheLabels) {
  // Input units 2 are metres and decide the length labels and the wording of the scale; output
  // units 1 are lux and decide the isoline title.
  TemplateSettings.InputUnits = 2;
  TemplateSettings.OutputUnits = 1;
  frmTemplateSettings dlg(&form());
  EXPECT_EQ(dlg.labScale->text(), "Metric Ratio");
  for (QLabel* l : dlg.labUnits) EXPECT_EQ(l->text(), "M");
  EXPECT_EQ(dlg.fraIsolines->title(), "Template Isoline Values (Lux)");
}

TEST_F(SettingsDialog, TheWindowLoadsTheTemplateAfterOkOnly) {
  frmTemplate& window = form();
  start(window, constantWeb(1000));
  // The script names the dialog and the button that closes it, followed by the values to enter
  // first. Cancel comes first, so the 30 must be gone, and the window still shows 10 when the Ok
  // run enters 20.
  script("[frmTemplateSettings] cmdCancel|txtScale=30");
  window.cmdSettings_Click();
  EXPECT_EQ(window.txtScale->text(), "10");
  EXPECT_FLOAT_EQ(TemplateSettings.Scale, 10);
  script("[frmTemplateSettings] cmdOk|txtScale=20|chkDisableCopyButtons=1");
  window.cmdSettings_Click();
  EXPECT_EQ(ReportSupport::gDialogCancelled, 0);
  EXPECT_EQ(window.txtScale->text(), "20");
  EXPECT_EQ(stored("Scale"), "20");
  // isHidden asks about the button itself and does not depend on whether its window is on screen,
  // so it shows the effect of the setting alone.
  EXPECT_TRUE(window.cmdCopy[0]->isHidden());
  EXPECT_EQ(window.fraSymbol->title(), "Symbol: Arrow");
  EXPECT_EQ(window.txtSymbolSize->text(), "1");
  EXPECT_TRUE(shown_.empty()) << shown_[0].prompt;
}

}  // namespace
