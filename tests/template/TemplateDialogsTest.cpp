// The template window's dialogs in-process: the saved layout's bytes, its names and failures and
// the list refilled with it; the mounting-height dialog's checks, its "N.A." and the height the
// window takes.
#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "DialogPlace.h"
#include "PaintedTexts.h"
#include "TemplateDialogFixture.h"
#include "UserInput.h"
#include "platform/QtText.h"
#include "tools/template/TemplateOptimize.h"
#include "tools/template/frmTemplateOptimizeMH.h"
#include "tools/template/frmTemplateSaveLayout.h"

using namespace TemplateMod;

namespace {

// Runs the window's dialogs against real files and global state, either by calling their handlers
// or by letting the window open them with a scripted answer. The layout tests fill LuminaireList,
// save it and compare the file's bytes, the refilled list and the cancel flag. The height tests
// set the isoline value and step before building the dialog, which copies them into its boxes,
// then check the height or message that comes back. ReportSupport::gDialogCancelled carries the
// outcome to the caller: 0 after OK, -1 after Cancel or the close box. Message boxes are collected
// in shown_ and answered from answers_.
class TemplateDialogs : public TemplateDialogTest {
 protected:
  void SetUp() override {
    TemplateDialogTest::SetUp();
    // Both are globals, so a height or isoline value left by one test would otherwise show up in
    // the next one's dialog.
    OptimizeIsoValue = OptimizedMH = 0;
  }
};

// ---- the saved layout ------------------------------------------------------------------------------

struct LineCase {
  const char* name;
  LuminaireLocation at;
  const char* want;
};
// Needs no window fixture: the text is built from the list alone.
class ArrangementLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ArrangementLine, WritesTheSuitesNumberForm) {
  rt::Array1<LuminaireLocation> list(1);
  list(1) = GetParam().at;
  EXPECT_EQ(gfnArrangementText(list), GetParam().want);
}

// A number that is not negative gets a blank where the minus sign would stand, and each number is
// followed by a blank. The zero before the decimal point is dropped, so -0.5 becomes "-.5". A
// third held as a double keeps 15 digits, while one held as a float keeps 7. Seven numbers are
// written; the eighth initializer does not reach the line.
INSTANTIATE_TEST_SUITE_P(
    Template, ArrangementLine,
    ::testing::Values(LineCase{"Plain", {10, 2, 25, 90, 0, 0, 0, 0}, " 10 , 2 , 25 , 90 , 0 , 0 , 0 \r\n"},
                      LineCase{"Negative", {-10, -2.5, 25, -90, -5, 0, -0.5f, 0},
                               "-10 ,-2.5 , 25 ,-90 ,-5 , 0 ,-.5 \r\n"},
                      LineCase{"SmallAndThirds", {1e-5, 1.0 / 3, 12.5, 1.0f / 3, 0, 0, 0, 0},
                               " 1E-05 , .333333333333333 , 12.5 , .3333333 , 0 , 0 , 0 \r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each dialog the template window opens is fixed and centred on the screen, wherever the window
// stands (here at the screen's corner): the symbol window, Optimize MH, the DXF dialog, the saved
// layout and the print dialog.
TEST_F(TemplateDialogs, EachDialogIsFixedAndCentredOnTheScreen) {
  struct Case {
    const char* dialog;
    // A function rather than a pointer, because the table is built before the form whose widget it
    // returns.
    std::function<QWidget*(frmTemplate&)> opener;
  };
  const Case cases[] = {
      {"frmTemplateSymbolsNormal", [](frmTemplate& f) -> QWidget* { return f.picSymbol; }},
      {"frmTemplateOptimizeMH", [](frmTemplate& f) -> QWidget* { return f.cmdOptimize; }},
      {"frmTemplateDXF", [](frmTemplate& f) -> QWidget* { return f.cmdDXF; }},
      {"frmTemplateSaveLayout", [](frmTemplate& f) -> QWidget* { return f.cmdSaveArrangement; }},
      {"frmTemplatePrintDetails", [](frmTemplate& f) -> QWidget* { return f.cmdPrint; }},
  };
  frmTemplate form;
  start(form, constantWeb(1000));
  form.move(0, 0);
  ASSERT_TRUE(userinput::showActive(form));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    // Stays in place if no dialog appears, so the comparison with "" below fails instead of
    // passing unnoticed.
    std::string wrong = "not seen";
    // Has to be set up before the click: the dialog is modal, so it must be inspected and
    // cancelled while it is open.
    userinput::clickInNextDialog(QStringLiteral("cmdCancel"), [&](QWidget* dialog) {
      EXPECT_EQ(dialog->objectName(), c.dialog);
      wrong = NotFixedAndCentred(*dialog);
    });
    userinput::clickAt(c.opener(form));
    EXPECT_EQ(wrong, "");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

TEST_F(TemplateDialogs, SavedLayoutReadsBackAsTheSameList) {
  frmTemplate form;
  start(form, constantWeb(1000));
  // These fractions (.125, .375, .5) are exact in binary, so the numbers can survive the trip
  // through text without rounding.
  place({at(10, 2, 25, 90), at(-10, -2.5, 12.125, -90, 5, 0, 0), at(0.125, -33.375, 20, 0, 0, 0, 0.5f)});
  // Copied before the save, because saving reloads LuminaireList from the new file.
  const rt::Array1<LuminaireLocation> saved = LuminaireList;
  // The blanks around the name are dropped and the one inside is kept: "  My Layout " becomes
  // "User_My Layout.arr".
  script("[frmTemplateSaveLayout] cmdOk|txtFileName=  My Layout ");
  form.cmdSaveArrangement_Click();
  EXPECT_EQ(ReportSupport::gDialogCancelled, 0);
  EXPECT_EQ(readAll(UserArrangementsFolder + "User_My Layout.arr"),
            " 10 , 2 , 25 , 90 , 0 , 0 , 0 \r\n-10 ,-2.5 , 12.125 ,-90 , 5 , 0 , 0 \r\n"
            " .125 ,-33.375 , 20 , 0 , 0 , 0 , .5 \r\n");
  // The list is refilled and chooses the saved arrangement, whose numbers come back as they were.
  EXPECT_EQ(CurrentArrangement, "User_My Layout");
  EXPECT_EQ(form.cbxArrangement->currentText(), "User_My Layout");
  EXPECT_GE(form.cbxArrangement->findText(QStringLiteral("User_My Layout")), 0);
  ASSERT_EQ(LuminaireList.Count(), saved.Count());
  for (int i = 1; i <= saved.Count(); ++i) {
    EXPECT_DOUBLE_EQ(LuminaireList(i).X, saved(i).X) << i;
    EXPECT_DOUBLE_EQ(LuminaireList(i).Y, saved(i).Y) << i;
    EXPECT_DOUBLE_EQ(LuminaireList(i).Z, saved(i).Z) << i;
    EXPECT_FLOAT_EQ(LuminaireList(i).Orient, saved(i).Orient) << i;
    EXPECT_FLOAT_EQ(LuminaireList(i).Tilt, saved(i).Tilt) << i;
    EXPECT_FLOAT_EQ(LuminaireList(i).Spin, saved(i).Spin) << i;
  }
  EXPECT_TRUE(shown_.empty()) << shown_[0].prompt;
}

TEST_F(TemplateDialogs, CancelAndTheCloseBoxLeaveTheListAsItWas) {
  frmTemplate form;
  start(form, constantWeb(1000));
  const int entries = form.cbxArrangement->count();
  script("[frmTemplateSaveLayout] cmdCancel|txtFileName=Gone");
  form.cmdSaveArrangement_Click();
  EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
  EXPECT_FALSE(std::filesystem::exists(UserArrangementsFolder + "User_Gone.arr"));
  EXPECT_EQ(form.cbxArrangement->count(), entries);
  // The close box cancels, whatever the dialog before it left in the flag.
  frmTemplateSaveLayout dlg;
  // Set to the OK value first, so the -1 below can only come from reject().
  ReportSupport::gDialogCancelled = 0;
  dlg.reject();
  EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
}

struct NameCase {
  const char* name;
  const char* typed;
  const char* message;
};
// Combines the dialog fixture with a parameter, so the cases run with message boxes captured and
// their own home folder state.
class SaveLayoutNames : public TemplateDialogs, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SaveLayoutNames, AreRefusedAndTheDialogStays) {
  place({at(0, 0, 10)});
  // The subfolder exists, so "sub/inner" is refused by the name rule and not merely because its
  // folder is absent.
  std::filesystem::create_directories(UserArrangementsFolder + "sub");
  frmTemplateSaveLayout dlg;
  // Starts as cancelled; a refused name must not turn it into the 0 that tells the caller a layout
  // was saved.
  ReportSupport::gDialogCancelled = -1;
  dlg.txtFileName->setText(QString::fromUtf8(GetParam().typed));
  dlg.cmdOk_Click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, GetParam().message);
  EXPECT_EQ(shown_[0].title, "Save Layout");
  EXPECT_EQ(shown_[0].style, rt::vbExclamation + rt::vbSystemModal);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
  // Nothing was written in the user's folder, beside it or in a folder below it.
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(home_))
    if (e.is_regular_file() && e.path().extension() == ".arr") ++files;
  EXPECT_EQ(files, 0);
}

constexpr const char* kBadName = "Error: Bad file name or number. Please change filename.";
// Blanks alone count as an empty name. Both kinds of slash are refused, and so are two dots in a
// row even inside a plain name such as "a..b".
INSTANTIATE_TEST_SUITE_P(Template, SaveLayoutNames,
                         ::testing::Values(NameCase{"Empty", "", "Please specify a filename."},
                                           NameCase{"BlanksOnly", "   ", "Please specify a filename."},
                                           NameCase{"Slash", "sub/inner", kBadName},
                                           NameCase{"Backslash", "sub\\inner", kBadName},
                                           NameCase{"StepsUp", "..", kBadName},
                                           NameCase{"StepsOut", "../../factory/x", kBadName},
                                           NameCase{"DotsInside", "a..b", kBadName}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplateDialogs, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
  const std::string path = UserArrangementsFolder + "User_Row.arr";
  // Written before the dialog is built, since its list of user files is checked straight after
  // construction.
  writeFile(path, "old");
  place({at(5, 0, 10)});
  frmTemplateSaveLayout dlg;
  EXPECT_EQ(dlg.filUserDefined->count(), 1);
  EXPECT_EQ(dlg.filUserDefined->item(0)->text(), "User_Row.arr");
  dlg.txtFileName->setText(QStringLiteral("Row"));
  // The first answer declines the replacement, which must leave both the old bytes and the open
  // dialog. The same dialog is then used again with OK.
  answers_ = {rt::vbCancel};
  dlg.cmdOk_Click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "File already exists. Existing file will be replaced.");
  EXPECT_EQ(shown_[0].style, rt::vbOKCancel + rt::vbExclamation + rt::vbSystemModal);
  EXPECT_EQ(readAll(path), "old");
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  answers_ = {rt::vbOK};
  dlg.cmdOk_Click();
  EXPECT_EQ(readAll(path), " 5 , 0 , 10 , 0 , 0 , 0 , 0 \r\n");
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(CurrentArrangement, "User_Row");
}

// Runs as a user whom file rights bind.
TEST_F(TemplateDialogs, AFailedWriteKeepsTheOldFile) {
  const std::string path = UserArrangementsFolder + "User_Kept.arr";
  writeFile(path, " 1 , 1 , 1 , 0 , 0 , 0 , 0 \r\n");
  // Only the folder loses its write right; the old file's own rights are untouched. The save
  // therefore fails at adding or replacing an entry in the folder, before the old contents are
  // harmed.
  std::filesystem::permissions(UserArrangementsFolder, std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
  place({at(5, 0, 10)});
  frmTemplateSaveLayout dlg;
  dlg.txtFileName->setText(QStringLiteral("Kept"));
  // answers_ is empty, so the question about replacing is answered with OK and the save goes on to
  // the write that fails.
  dlg.cmdOk_Click();
  // Restored before the first ASSERT, which would leave the test early and keep the folder locked
  // against cleanup.
  std::filesystem::permissions(UserArrangementsFolder, std::filesystem::perms::owner_all);
  ASSERT_EQ(shown_.size(), 2u);  // the question to replace, then the failure
  EXPECT_EQ(shown_[1].prompt, "Error: Permission denied. Please change filename.");
  EXPECT_EQ(readAll(path), " 1 , 1 , 1 , 0 , 0 , 0 , 0 \r\n");
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  // One entry means that the failed save left no partial or temporary file beside the old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(UserArrangementsFolder),
                          std::filesystem::directory_iterator()),
            1);
}

// ---- the mounting-height dialog ----------------------------------------------------------------------

struct CheckCase {
  const char* name;
  const char* value;
  const char* increment;
  const char* message;
};
class OptimizeChecks : public TemplateDialogs, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(OptimizeChecks, ShowOneMessageAndRunNothing) {
  frmTemplateOptimizeMH dlg;
  dlg.txtIsoLine->setText(QString::fromLatin1(GetParam().value));
  dlg.txtMHIncr->setText(QString::fromLatin1(GetParam().increment));
  dlg.cmdCalculate_Click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, GetParam().message);
  EXPECT_EQ(shown_[0].title, "Optimize MH");
  EXPECT_EQ(shown_[0].style, rt::vbExclamation + rt::vbSystemModal);
  // A search would leave a height or "N.A." here, so an empty box shows that none ran.
  EXPECT_TRUE(dlg.txtOptimizedMH->text().isEmpty());
}

constexpr const char* kIsoMessage = "Isoline Value must be greater than 0. Please change and try again.";
constexpr const char* kIncrMessage = "Mounting Height Increment must be greater than 0. Please change and try again.";
// An empty box counts as 0. With both boxes wrong only the isoline message appears, so the value
// is checked first and the increment is not reached.
INSTANTIATE_TEST_SUITE_P(Template, OptimizeChecks,
                         ::testing::Values(CheckCase{"ZeroValue", "0", "1", kIsoMessage},
                                           CheckCase{"EmptyValue", "", "1", kIsoMessage},
                                           CheckCase{"NegativeIncrement", "1", "-1", kIncrMessage},
                                           CheckCase{"BothWrongValueFirst", "0", "-1", kIsoMessage}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplateDialogs, OptimizeFindsAHeightOrSaysNotAvailable) {
  ReportSupport::WorkingRecords.ReDim(1);
  ReportSupport::WorkingRecords(1) = constantWeb(1000);
  place({at(0, 0, 10)});
  TemplateSettings.MHIncr = 1;
  // Set before the dialog is built, because its boxes take their first values from these globals.
  OptimizeIsoValue = 1;
  frmTemplateOptimizeMH dlg;
  EXPECT_EQ(dlg.txtIsoLine->text(), "1");
  EXPECT_EQ(dlg.txtMHIncr->text(), "1");
  EXPECT_TRUE(dlg.txtOptimizedMH->text().isEmpty());
  dlg.cmdCalculate_Click();
  EXPECT_TRUE(shown_.empty());
  const double found = frmTemplate::BoxValue(dlg.txtOptimizedMH);
  // A uniform source of 1000 at height h gives 1000h / (h² + r²)^1.5 at distance r. The isoline
  // for 1 then lies at r² = 100h^(2/3) - h², which is widest at h = (100/3)^(3/4), about 13.87.
  // The tolerance of 2 allows for a search that moves in steps.
  EXPECT_NEAR(found, 13.87, 2);
  // Out of reach for this source: even at height 2, the point directly below gets only 1000 / 4 =
  // 250.
  dlg.txtIsoLine->setText(QStringLiteral("1000000"));
  dlg.cmdCalculate_Click();
  EXPECT_EQ(dlg.txtOptimizedMH->text(), "N.A.");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt,
            "Unable to optimize this luminaire arrangement and isoline value combination. Please change either the "
            "arrangement and/or the isoline value and try again.");
  // The step typed in the dialog is not saved.
  dlg.txtMHIncr->setText(QStringLiteral("3"));
  dlg.cmdOk_Click();
  EXPECT_FLOAT_EQ(TemplateSettings.MHIncr, 1);
  // "N.A." is no height, so OK closes the dialog with 0, the value for nothing found.
  EXPECT_EQ(OptimizedMH, 0);
  EXPECT_EQ(ReportSupport::gDialogCancelled, 0);
}

TEST_F(TemplateDialogs, OptimizeShowsEachHeightWhileTheSearchRuns) {
  // An isoline above every illuminance: the search tries 30, 28 ... 2 (increment 1), and the
  // dialog is painted with each height before the search goes on to the next.
  ReportSupport::WorkingRecords.ReDim(1);
  ReportSupport::WorkingRecords(1) = constantWeb(100);
  place({at(0, 0, 10)});
  TemplateSettings.MHIncr = 1;
  // At the lowest height tried, 2, the source of 100 gives 100 / 4 = 25 directly below, so no
  // height ends the search early and the full series is shown.
  OptimizeIsoValue = 1e6f;
  frmTemplateOptimizeMH dlg;
  dlg.show();
  // A window that is not yet exposed gets no paint events, and the recorder below would then miss
  // heights.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, 30000));
  EXPECT_FALSE(dlg.labTrying->isVisible());
  // Must exist before the click, since the search runs inside it and is over when mouseClick
  // returns.
  PaintedTexts painted(dlg.labTrying);
  QTest::mouseClick(dlg.cmdCalculate, Qt::LeftButton);
  std::vector<QString> want;
  // Fifteen texts, from 30 down to 2. Comparing the whole list also catches a height painted twice
  // or out of order.
  for (int h = 30; h > 0; h -= 2) want.push_back(QStringLiteral("Trying ") + frmTemplate::BoxText(float(h)));
  EXPECT_EQ(painted.texts, want);
  EXPECT_FALSE(dlg.labTrying->isVisible());
  EXPECT_EQ(dlg.txtOptimizedMH->text(), "N.A.");
  ASSERT_EQ(shown_.size(), 1u);
  // A height with decimals fits its place on this desktop's font.
  dlg.labTrying->setText(QStringLiteral("Trying ") + frmTemplate::BoxText(28.75f));
  EXPECT_LE(dlg.labTrying->sizeHint().width(), dlg.labTrying->width());
}

TEST_F(TemplateDialogs, TheWindowTakesOnlyAHeightFoundInThisShowing) {
  frmTemplate form;
  start(form, constantWeb(1000));
  // The first ticked row gives the isoline value.
  form.chkIsoVal[0]->setChecked(false);
  // With rows 0 and 1 unticked, row 2 is the first ticked one, so its 0.7 becomes the isoline
  // value.
  form.chkIsoVal[1]->setChecked(false);
  form.txtIsoVal[2]->setText(QStringLiteral("0.7"));
  const QString mh = form.txtMH->text();
  // OK without a calculated height: the window must keep its own mounting height.
  script("[frmTemplateOptimizeMH] cmdOk");
  form.cmdOptimize_Click();
  EXPECT_FLOAT_EQ(OptimizeIsoValue, 0.7f);
  EXPECT_EQ(form.txtMH->text(), mh);

  // The script fills the result box directly, which stands for a finished search without depending
  // on what it would find.
  script("[frmTemplateOptimizeMH] cmdOk|txtOptimizedMH=14.5");
  form.cmdOptimize_Click();
  EXPECT_EQ(form.txtMH->text(), "14.5");
  EXPECT_FLOAT_EQ(CurrentMH, 14.5f);
  // The new height only schedules a redraw; the timer is still pending because no event loop has
  // run since.
  EXPECT_TRUE(form.tmrAutoUpdate.isActive());

  // No ticked row keeps the value; Cancel and a height from an earlier showing change nothing.
  for (QCheckBox* c : form.chkIsoVal) c->setChecked(false);
  script("[frmTemplateOptimizeMH] cmdCancel|txtOptimizedMH=20");
  form.cmdOptimize_Click();
  EXPECT_FLOAT_EQ(OptimizeIsoValue, 0.7f);
  EXPECT_EQ(form.txtMH->text(), "14.5");
  // If the cancelled 20 had been remembered, this OK with an empty result box would bring it into
  // the window.
  script("[frmTemplateOptimizeMH] cmdOk");
  form.cmdOptimize_Click();
  EXPECT_EQ(form.txtMH->text(), "14.5");
  EXPECT_TRUE(shown_.empty()) << shown_[0].prompt;
}

}  // namespace
