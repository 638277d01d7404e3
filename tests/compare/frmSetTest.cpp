// The report setup dialog on the offscreen platform over a main window with two loaded files: the
// lists it fills, storing by name, moving and removing items, the normalisation row, Reset, the
// page estimate and the ways of closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <deque>

#include "CompareFixture.h"
#include "PaintedTexts.h"
#include "WindowFit.h"
#include "platform/Units.h"
#include "tools/compare/frmCmp.h"
#include "tools/compare/frmSet.h"

using namespace Compare;

namespace {

// A 3D view whose overrides all do nothing. The factory set in SetUp() returns it, so the main
// window gets a view object to call while nothing is drawn and no OpenGL is needed.
struct NullView : CompareView3D {
  void InitGL() override {}
  void InitWEB() override {}
  void Reshape(int, int) override {}
  void Draw() override {}
  void FinishFrame() override {}
  void Tumble() override {}
  void Stabilize() override {}
  void ZoomIn() override {}
  void ZoomOut() override {}
  void ZoomExt() override {}
  void KeyDown(int, int) override {}
  void KeyPress(int) override {}
  void MouseDown(int, int, float, float) override {}
  void MouseMove(int, int, float, float) override {}
  void MouseUp(int, int, float, float) override {}
};

// Fixture with a main window over two loaded files: 2 lamps of 1000 lumens (2000 in total) and 1
// lamp of 3000. Tests queue replies in answers_ before the action that asks, call open() for the
// dialog, then check the dialog, the global templates and records, and the questions collected in
// shown_.
class ReportSetupTest : public CompareTest {
 protected:
  void SetUp() override {
    // QApplication keeps references to argc and argv for its whole life, so these are static and
    // outlast the test that creates it.
    static int argc = 1;
    static char name[] = "compare_window_tests";
    static char* argv[] = {name, nullptr};
    // One application object serves every test in the process, because Qt allows only one at a
    // time.
    if (!QApplication::instance()) new QApplication(argc, argv);
    CompareTest::SetUp();
    // A global that outlives a test; an earlier normalisation would otherwise still show here.
    NormalizeChanged = false;
    // Replaces the message box: each call is recorded, then answered from the front of answers_.
    // An empty queue gives vbOK, so a question nobody expected does not block the run and can
    // still be found in shown_.
    rt::SetMsgBoxHook([this](const std::string& prompt, int style, const std::string& title) {
      shown_.push_back({prompt, style, title});
      if (answers_.empty()) return int(rt::vbOK);
      const int a = answers_.front();
      answers_.pop_front();
      return a;
    });
    // Set before the main window is built, so that a view asked for during construction already
    // comes from here.
    gNew3DView = [](platform::PictureBox*) { return std::make_unique<NullView>(); };
    main_ = std::make_unique<frmCmp>();
    main_->resize(platform::TwipsToPixels(12000), platform::TwipsToPixels(8000));
    // The records are addressed from 1, so ReDim(2) makes room for (1) and (2).
    ReceivedRecords.ReDim(2);
    ReceivedRecords(1) = quarterWeb("/data/one.ies", 1000, 2);
    ReceivedRecords(2) = quarterWeb("/data/two.ies", 3000, 1);
    ASSERT_TRUE(gsbLoadFiles());
    // Drops whatever loading reported, so that tests count only their own questions.
    shown_.clear();
  }
  void TearDown() override {
    // The dialog was built on a reference to the main window and therefore goes first.
    dialog_.reset();
    main_.reset();
    gNew3DView = {};
    CompareTest::TearDown();
  }
  // Opens a dialog in place of the previous one. The new dialog is built before the old one is
  // destroyed, and from then on a reference returned by an earlier open() dangles.
  frmSet& open() {
    dialog_ = std::make_unique<frmSet>(*main_);
    dialog_->Form_Load();
    dialog_->show();
    return *dialog_;
  }
  static std::vector<std::string> texts(const QListWidget* list) {
    std::vector<std::string> out;
    for (int r = 0; r < list->count(); ++r) out.push_back(list->item(r)->text().toStdString());
    return out;
  }
  // Finds the first row whose Qt::UserRole data is the code, or -1 if there is none. The tick()
  // helper dereferences the item, so a row passed on to it has to exist.
  static int rowOfCode(const QListWidget* list, int code) {
    for (int r = 0; r < list->count(); ++r)
      if (list->item(r)->data(Qt::UserRole).toInt() == code) return r;
    return -1;
  }
  // Ticks or unticks a list entry as the user does.
  static void tick(QListWidget* list, int row, bool on) {
    // Qt reports a change only if the state differs, so setting the state an entry already has
    // triggers nothing in the dialog.
    list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  // Enters a report name by key events. The old text is selected first, so the keys replace it
  // instead of adding to it.
  void type(frmSet& d, const std::string& name) {
    d.cmbReports->setFocus();
    d.cmbReports->lineEdit()->selectAll();
    QTest::keyClicks(d.cmbReports->lineEdit(), QString::fromStdString(name));
  }
  std::deque<int> answers_;
  // Declared before dialog_, so that destruction in reverse order also removes the dialog first.
  std::unique_ptr<frmCmp> main_;
  std::unique_ptr<frmSet> dialog_;
};

TEST_F(ReportSetupTest, OpeningFillsTheListsFromTheCurrentTemplate) {
  // Has to be set before open(), since the dialog takes the template to show from it.
  CurrentReportIndex = 3;  // "Road Report"
  frmSet& d = open();
  EXPECT_EQ(d.windowTitle(), "Report Setup");
  EXPECT_EQ(d.cmbReports->currentText(), "Road Report");
  EXPECT_EQ(d.ReportCodes(), ReportTemplates[3].Items);
  EXPECT_FALSE(d.cmdSaveReport->isEnabled());
  EXPECT_FALSE(d.chkNormalize->isChecked());
  // Lamps times lumens per lamp for each file: 2 x 1000 and 1 x 3000.
  EXPECT_EQ(d.labLumens->text(), "Original Total Lamp Lumens: 2000, 3000");
  std::vector<std::string> plots;
  // The estimate depends on the plots listed in the main window as well as on the template's
  // items, so both go into the expected value.
  for (int i = 0; i < main_->lstInclude->count(); ++i) plots.push_back(main_->lstInclude->item(i)->text().toStdString());
  EXPECT_EQ(d.labSize->text().toStdString(),
            "Estimated Print size: " + std::to_string(gfnSetupPageEstimate(ReportTemplates[3].Items, plots)) +
                " Page(s)");
  // Opening alone already stores the index.
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Matchwell", "currentReport"), "3");
  // The source list holds exactly the codes with an item; the template's are ticked.
  for (int code : {400, 411, 501, 509, 1000, 2050, 3015}) EXPECT_GE(rowOfCode(d.lstSource, code), 0) << code;
  for (int code : {0, 412, 510, 2004, 2005, 3016}) EXPECT_EQ(rowOfCode(d.lstSource, code), -1) << code;
  for (int r = 0; r < d.lstSource->count(); ++r) {
    const int code = d.lstSource->item(r)->data(Qt::UserRole).toInt();
    EXPECT_EQ(d.lstSource->item(r)->checkState() == Qt::Checked, d.mfnInReportList(code)) << code;
  }
  d.cmbSourceCatagory->setCurrentIndex(2);  // "Road"
  // Calling setCurrentIndex() from code does not emit activated(), the signal of a user's choice,
  // so the handler is called directly.
  d.cmbSourceCatagory_Click();
  // Without this an empty list would pass the loop below with nothing checked.
  ASSERT_GT(d.lstSource->count(), 0);
  for (int r = 0; r < d.lstSource->count(); ++r) {
    const int code = d.lstSource->item(r)->data(Qt::UserRole).toInt();
    EXPECT_TRUE(code >= 2000 && code <= 2999) << code;
  }
  // Choosing another template shows it, and the source ticks follow it.
  d.cmbReports_Click(4);
  EXPECT_EQ(d.ReportCodes(), ReportTemplates[4].Items);
  // Template 4 holds none of the codes listed at this point, so any tick left over from template 3
  // would fail here.
  for (int r = 0; r < d.lstSource->count(); ++r)
    EXPECT_EQ(d.lstSource->item(r)->checkState(), Qt::Unchecked) << d.lstSource->item(r)->text().toStdString();
}

// Fractional lumens make the lumens text long: the totals are 2 x 12566.4 = 25132.8, 33000 and 3 x
// 9155.75 = 27467.25. LayoutFaults() gives an empty string when it finds nothing.
TEST_F(ReportSetupTest, NoControlIsClippedWithThreeFilesLumens) {
  ReceivedRecords.ReDim(3);
  ReceivedRecords(1) = quarterWeb("/data/one.ies", 12566.4f, 2);
  ReceivedRecords(2) = quarterWeb("/data/two.ies", 33000, 1);
  ReceivedRecords(3) = quarterWeb("/data/three.ies", 9155.75f, 3);
  // Replaces the fixture's two files, and has to run before open() so that the dialog fills its
  // labels from all three.
  ASSERT_TRUE(gsbLoadFiles());
  frmSet& d = open();
  EXPECT_EQ(LayoutFaults(d), "");
}

TEST_F(ReportSetupTest, StoringByNameAppendsReplacesAndGuardsTheDefaultNames) {
  frmSet& d = open();
  // The count before storing is also the index that the first appended template gets.
  const std::size_t factory = ReportTemplates.size();
  // A new typed name: appended at the end, current, listed in both lists, written to the file.
  type(d, "Mine");
  EXPECT_TRUE(d.cmdSaveReport->isEnabled());
  // Ticking a source entry adds its code at the end of the report list, which is why 3000 is
  // expected last below.
  tick(d.lstSource, rowOfCode(d.lstSource, 3000), true);
  d.cmdSaveReport->click();
  ASSERT_EQ(ReportTemplates.size(), factory + 1);
  EXPECT_EQ(ReportTemplates.back().Name, "Mine");
  EXPECT_EQ(ReportTemplates.back().Items.back(), 3000);
  EXPECT_EQ(CurrentReportIndex, int(factory));
  EXPECT_FALSE(d.cmdSaveReport->isEnabled());
  EXPECT_EQ(d.cmbReports->itemText(int(factory)), "Mine");
  EXPECT_EQ(main_->cmbCurrentReport->itemText(int(factory)), "Mine");
  EXPECT_NE(readFile(UserTemplateFile).find("Minebees"), std::string::npos);
  EXPECT_TRUE(shown_.empty());
  // The same name in other letters is another template.
  type(d, "MINE");
  // Names are compared with regard to case, so this appends instead of replacing "Mine".
  d.cmdSaveReport->click();
  EXPECT_EQ(ReportTemplates.size(), factory + 2);
  // Storing a one-item template under its own name finds it.
  while (d.lstReport->count() > 1) tick(d.lstReport, 0, false);
  type(d, "Mine");
  d.cmdSaveReport->click();
  ASSERT_EQ(ReportTemplates.size(), factory + 2);
  // The loop unticked the top row until one entry was left: 3000, which had been added last. The
  // unchanged count shows that the first "Mine", at index factory, was overwritten in place.
  EXPECT_EQ(ReportTemplates[factory].Items, std::vector<int>{3000});
  // A default name asks first; No stores nothing.
  type(d, "Indoor");
  answers_ = {rt::vbNo};
  // Called directly instead of through the button, to see the result: false when the question is
  // answered No.
  EXPECT_FALSE(d.msbSaveReport());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "Are you sure you want to overwrite a default report?");
  EXPECT_EQ(ReportTemplates.size(), factory + 2);
  answers_ = {rt::vbYes};
  EXPECT_TRUE(d.msbSaveReport());
  EXPECT_EQ(ReportTemplates.back().Name, "Indoor");
  // A factory name that is not a default one asks nothing.
  shown_.clear();
  type(d, "Razida Vuziva");
  d.cmdSaveReport->click();
  EXPECT_TRUE(shown_.empty());
  // The third template is replaced in place by the list still shown, which holds just 3000.
  EXPECT_EQ(ReportTemplates[2].Items, std::vector<int>{3000});
}

TEST_F(ReportSetupTest, ChoosingWithUnsavedChangesKeepsTheListForTheChosenName) {
  frmSet& d = open();
  // Unticking removes the first entry and leaves the list with unsaved changes, the condition this
  // test is about.
  tick(d.lstReport, 0, false);
  const std::vector<int> edited = d.ReportCodes();
  d.cmbReports->setCurrentIndex(4);
  d.cmbReports_Click(4);
  EXPECT_EQ(d.ReportCodes(), edited);
  // With unsaved changes, a choice supplies only the name to store under; template 0 stays current
  // and its edited list stays on show until Save.
  EXPECT_EQ(CurrentReportIndex, 0);
  d.cmdSaveReport->click();
  EXPECT_EQ(ReportTemplates[4].Name, "Flood Report");
  EXPECT_EQ(ReportTemplates[4].Items, edited);
}

TEST_F(ReportSetupTest, MovingExchangesNeighboursAndKeepsTheSelection) {
  frmSet& d = open();
  const std::vector<int> start = d.ReportCodes();
  ASSERT_GE(start.size(), 3u);
  // No selection, the first up, the last down: nothing moves and Save stays off.
  d.cmdMoveUp->click();
  d.lstReport->setCurrentRow(0);
  d.cmdMoveUp->click();
  d.lstReport->setCurrentRow(int(start.size()) - 1);
  d.cmdMoveDown->click();
  EXPECT_EQ(d.ReportCodes(), start);
  EXPECT_FALSE(d.cmdSaveReport->isEnabled());
  // Up exchanges with the entry above; the selection stays at its place, so twice restores.
  d.lstReport->setCurrentRow(2);
  d.cmdMoveUp->click();
  // With entries a, b, c, d and row 2 selected, Up gives a, c, b, d. Row 2 now holds b, so a
  // second Up exchanges b with c again and restores the start.
  std::vector<int> once = start;
  std::swap(once[1], once[2]);
  EXPECT_EQ(d.ReportCodes(), once);
  EXPECT_EQ(d.lstReport->currentRow(), 2);
  EXPECT_TRUE(d.cmdSaveReport->isEnabled());
  d.cmdMoveUp->click();
  EXPECT_EQ(d.ReportCodes(), start);
  // The keypad keys move; another key does not, and unticking still works after it.
  d.lstReport->setFocus();
  // Keypad minus moves down: rows 2 and 3 change places, a, b, c, d becoming a, b, d, c, with row
  // 2 still selected.
  QTest::keyClick(d.lstReport, Qt::Key_Minus, Qt::KeypadModifier);
  std::vector<int> down = start;
  std::swap(down[2], down[3]);
  EXPECT_EQ(d.ReportCodes(), down);
  // Plus moves the entry now at the selected place (the one moved down into it came up) up.
  QTest::keyClick(d.lstReport, Qt::Key_Plus, Qt::KeypadModifier);
  // Row 2 now holds d, so plus takes d up past b: a, d, b, c. This is not the order from before
  // the minus key.
  std::vector<int> up = down;
  std::swap(up[1], up[2]);
  EXPECT_EQ(d.ReportCodes(), up);
  QTest::keyClick(d.lstReport, Qt::Key_A);
  EXPECT_EQ(d.ReportCodes(), up);
  EXPECT_FALSE(d.Moving);
  tick(d.lstReport, 0, false);
  EXPECT_EQ(d.ReportCodes(), std::vector<int>(up.begin() + 1, up.end()));
}

TEST_F(ReportSetupTest, UntickingRemovesFromBothListsAndAnUnknownCodeShowsMissing) {
  ReportTemplates[0].Items.push_back(9999);
  ReportTemplates[0].Items.push_back(400);
  // Written before opening, so that the file and the templates in memory agree on the two added
  // codes.
  gsbWriteReportTemplates();
  frmSet& d = open();
  const int missing = rowOfCode(d.lstReport, 9999);
  ASSERT_GE(missing, 0);
  EXPECT_EQ(d.lstReport->item(missing)->text(), "Missing: 9999");
  // A code without an item has no source entry, so it can be removed only through the report list.
  EXPECT_EQ(rowOfCode(d.lstSource, 9999), -1);
  tick(d.lstReport, missing, false);
  EXPECT_FALSE(d.mfnInReportList(9999));
  // Unticking a template entry unticks its source entry; unticking a source entry removes it.
  const int source = rowOfCode(d.lstSource, 400);
  ASSERT_EQ(d.lstSource->item(source)->checkState(), Qt::Checked);
  tick(d.lstReport, rowOfCode(d.lstReport, 400), false);
  // The source entry stays in its list and merely loses its tick, so the row found above remains
  // valid for the steps below.
  EXPECT_EQ(d.lstSource->item(source)->checkState(), Qt::Unchecked);
  EXPECT_FALSE(d.mfnInReportList(400));
  tick(d.lstSource, source, true);
  // An entry that is ticked again goes to the end, not back to its former place.
  EXPECT_EQ(d.ReportCodes().back(), 400);
  tick(d.lstSource, source, false);
  EXPECT_FALSE(d.mfnInReportList(400));
}

TEST_F(ReportSetupTest, NormalisationRefusesTargetsNotAboveZeroAndReadsTheLeadingNumber) {
  frmSet& d = open();
  // Text without a leading number, and empty text, are refused just like zero and negative
  // targets.
  for (const char* bad : {"0", "-5", "abc", ""}) {
    shown_.clear();
    // Set again on every pass, because a refused Apply clears the box.
    d.chkNormalize->setChecked(true);
    d.txtNormalize->setText(QString::fromLatin1(bad));
    d.cmdApply->click();
    ASSERT_EQ(shown_.size(), 1u) << bad;
    EXPECT_EQ(shown_[0].prompt, "Please enter Total Lumen value > 0. Thank you!");
    EXPECT_FALSE(d.chkNormalize->isChecked()) << bad;
    // The refusal leaves the values as loaded.
    EXPECT_EQ(CompareRecords(1).LumensPerLamp, 1000) << bad;
  }
  d.chkNormalize->setChecked(true);
  // The blank inside the number is skipped, so this reads as 25000.
  d.txtNormalize->setText(QStringLiteral("2 5000"));
  d.cmdApply->click();
  // The target is a file's total, so both files reach 25000 although one has two lamps and the
  // other one.
  EXPECT_EQ(CompareRecords(1).TotalLumens, 25000);
  EXPECT_EQ(CompareRecords(2).TotalLumens, 25000);
  EXPECT_TRUE(NormalizeChanged);
  // The fixture does not show the main window, so isVisible() would be false in any case;
  // isHidden() tells whether the label itself is hidden.
  EXPECT_FALSE(main_->labNormalized->isHidden());
  // Cleared and applied: the lumens as loaded, the label hidden.
  d.chkNormalize->setChecked(false);
  d.cmdApply->click();
  EXPECT_EQ(CompareRecords(1).TotalLumens, 2000);
  EXPECT_TRUE(main_->labNormalized->isHidden());
}

TEST_F(ReportSetupTest, NormalisingShowsEachFileAsItsValuesAreWorkedOutAgain) {
  frmSet& d = open();
  // The test compares texts that were actually painted, so the window has to be on screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d, 30000));
  EXPECT_FALSE(d.labWorking->isVisible());
  PaintedTexts painted(d.labWorking);
  // Clicks near the left edge, on the box itself, because the middle of a wide check box can lie
  // outside the part that reacts.
  QTest::mouseClick(d.chkNormalize, Qt::LeftButton, {}, QPoint(8, d.chkNormalize->height() / 2));
  ASSERT_TRUE(d.chkNormalize->isChecked());
  d.txtNormalize->setFocus();
  d.txtNormalize->selectAll();
  QTest::keyClicks(d.txtNormalize, QStringLiteral("6000"));
  QTest::mouseClick(d.cmdApply, Qt::LeftButton);
  EXPECT_EQ(CompareRecords(1).TotalLumens, 6000);
  const std::vector<QString> each{QStringLiteral("Calculating file 1 of 2"), QStringLiteral("Calculating file 2 of 2")};
  // Exactly one text per file, in file order; a text that was set but replaced before it was
  // painted would be absent.
  EXPECT_EQ(painted.texts, each);
  // The page estimate is back in its place, and the widest line fits it on this desktop's font.
  EXPECT_FALSE(d.labWorking->isVisible());
  EXPECT_TRUE(d.labSize->isVisible());
  // Only two files are loaded here, so the line for a third is set by hand to measure its width.
  d.labWorking->setText(QStringLiteral("Calculating file 3 of 3"));
  EXPECT_LE(d.labWorking->sizeHint().width(), d.labWorking->width());
  // Restoring works every file out again too.
  painted.texts.clear();
  QTest::mouseClick(d.chkNormalize, Qt::LeftButton, {}, QPoint(8, d.chkNormalize->height() / 2));
  QTest::mouseClick(d.cmdApply, Qt::LeftButton);
  EXPECT_EQ(CompareRecords(1).TotalLumens, 2000);
  EXPECT_EQ(painted.texts, each);
}

TEST_F(ReportSetupTest, OkAppliesAChangedNormalisationAndTheNextOpeningShowsIt) {
  {
    frmSet& d = open();
    EXPECT_FALSE(NormalizeChanged);  // the opening's own settings are no change
    d.chkNormalize->setChecked(true);
    d.txtNormalize->setText(QStringLiteral("20000"));
    // Apply was not clicked: OK itself carries out the changed normalisation before it closes.
    d.Command1->click();
    EXPECT_FALSE(d.isVisible());
  }
  EXPECT_EQ(CompareRecords(2).TotalLumens, 20000);
  // Destroys the first dialog, so the tick and the target shown now come from state kept outside
  // it.
  frmSet& again = open();
  EXPECT_TRUE(NormalizeChanged);
  EXPECT_TRUE(again.chkNormalize->isChecked());
  EXPECT_EQ(again.txtNormalize->text(), "20000");
}

TEST_F(ReportSetupTest, CancelAndTheCloseBoxAskWithUnsavedChanges) {
  frmSet& d = open();
  d.cmdCancel->click();
  EXPECT_FALSE(d.isVisible());
  // Without changes, Cancel closes at once.
  EXPECT_TRUE(shown_.empty());

  frmSet& e = open();
  tick(e.lstReport, 0, false);
  answers_ = {rt::vbYes};
  e.cmdCancel->click();
  // Yes does not close the dialog: it stays open with the edited list. The close box below behaves
  // the same way, and only No closes it.
  EXPECT_TRUE(e.isVisible());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "Save changed report template?");
  answers_ = {rt::vbYes};
  e.close();
  EXPECT_TRUE(e.isVisible());
  answers_ = {rt::vbNo};
  e.close();
  EXPECT_FALSE(e.isVisible());
  // The dialog's list lost one entry while the stored template kept it, hence the one more.
  EXPECT_EQ(ReportTemplates[0].Items.size(), e.ReportCodes().size() + 1);  // nothing stored
  // The program's own close asks nothing.
  frmSet& f = open();
  tick(f.lstReport, 0, false);
  shown_.clear();
  // Closes without a question even though an entry was unticked just before.
  f.Unload();
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ReportSetupTest, ClosingShowsTheCurrentTemplateInTheMainWindowAndStoresThePlace) {
  platform::SaveSetting("VeldraDesk", "Matchwell", "setting_left", "1500");
  platform::SaveSetting("VeldraDesk", "Matchwell", "setting_top", "not a number");
  frmSet& d = open();
  EXPECT_EQ(d.x(), platform::TwipsToPixels(1500));
  // The stored text is not a number, so the top falls back to 1000 twips, while the valid left
  // value is used.
  EXPECT_EQ(d.y(), platform::TwipsToPixels(1000));
  d.cmbReports->setCurrentIndex(1);
  d.cmbReports_Click(1);
  d.Command1->click();
  EXPECT_EQ(main_->cmbCurrentReport->currentIndex(), 1);
  // The grid has one row more than the template has items.
  EXPECT_EQ(main_->gridModel->rowCount(), int(ReportTemplates[1].Items.size()) + 1);
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Matchwell", "currentReport"), "1");
  // The place is held in whole pixels, so the expected value makes the same trip there and back.
  // At 96 dpi a pixel is 15 twips, and 1000 is not a multiple of that.
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Matchwell", "setting_top"),
            std::to_string(platform::PixelsToTwips(platform::TwipsToPixels(1000))));
}

TEST_F(ReportSetupTest, ResetRestoresTheFactoryTemplatesAndAnIndexBeyondThemTakesTheFirst) {
  frmSet& d = open();
  type(d, "Mine");
  d.cmdSaveReport->click();
  // Five factory templates take indexes 0 to 4, so the stored one is number 5, an index that no
  // longer exists after the reset.
  ASSERT_EQ(CurrentReportIndex, 5);
  ASSERT_TRUE(std::filesystem::exists(UserTemplateFile));
  answers_ = {rt::vbNo};
  d.cmdReset->click();
  // No leaves all six templates in place.
  EXPECT_EQ(ReportTemplates.size(), 6u);
  answers_ = {rt::vbYes};
  d.cmdReset->click();
  EXPECT_EQ(shown_.back().prompt, " Do you really want to reset all reports to factory settings?");
  EXPECT_EQ(shown_.back().style, rt::vbYesNo + rt::vbQuestion);
  EXPECT_EQ(ReportTemplates.size(), 5u);
  // Index 5 lies beyond the five templates left, so the first becomes current; both combo boxes
  // and the report list are filled anew to match.
  EXPECT_EQ(CurrentReportIndex, 0);
  EXPECT_EQ(d.cmbReports->count(), 5);
  EXPECT_EQ(main_->cmbCurrentReport->count(), 5);
  EXPECT_EQ(d.ReportCodes(), ReportTemplates[0].Items);
}

}  // namespace
