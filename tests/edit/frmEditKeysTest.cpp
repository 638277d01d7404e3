// The editing window's candela grid as the user works it, with real key presses and mouse clicks:
// values typed whole, Enter and Tab down a column and on to the next, a shown value typed again,
// and Undo Edits bringing back every value as it was received.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "platform/Clipboard.h"
#include "platform/GridView.h"
#include "platform/QtText.h"
#include "tests/EventWait.h"
#include "tests/TestApp.h"
#include "tests/UserInput.h"
#include "tests/edit/EditFixture.h"
#include "tools/edit/frmEdit.h"

namespace {

class CandelaKeysTest : public EditTest {
 protected:
  void SetUp() override {
    testApp();
    EditTest::SetUp();
    rt::SetMsgBoxHook([this](const std::string& prompt, int style, const std::string& title) {
      shown_.push_back({prompt, style, title});
      return prompt == "Undo changes?" ? int(rt::vbYes) : int(rt::vbOK);
    });
    form_ = std::make_unique<frmEdit>();
    ASSERT_TRUE(EditCore::gfnStart("", *form_));
    // The file holds more digits than two decimals show, at the nadir as elsewhere.
    PhotometricRecord r = makeEditRecord(1, "IESNA:LM-63-2002");
    for (int h = 1; h <= 3; ++h)
      for (int v = 1; v <= 4; ++v) r.Candela(h, v) = v == 1 ? 179.714 : 1000.125 + 100 * h + v;
    r.MaxCandela = 1404.125;
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1) = r;
    ASSERT_TRUE(DataOps::gfnBackupRecord());
    form_->gsbLoadWindow();
    ASSERT_TRUE(userinput::showActive(*form_));
    QTabBar* tabs = form_->SSTab1->tabBar();
    userinput::clickAt(tabs, tabs->tabRect(3).center());
    ASSERT_EQ(form_->SSTab1->currentIndex(), 3);
    grid_ = form_->cdaGridCd;
  }
  void TearDown() override {
    form_.reset();
    EditTest::TearDown();
  }
  void clickCell(int row, int column) { userinput::clickCell(grid_, row, column); }
  QModelIndex cell(int row, int column) const { return grid_->model()->index(row, column); }
  QString shown(int row, int column) const { return cell(row, column).data().toString(); }
  static void typeKeys(const QString& text) { userinput::typeKeys(text); }
  static void press(Qt::Key key) { userinput::press(key); }
  std::pair<int, int> at() const { return {grid_->currentIndex().row(), grid_->currentIndex().column()}; }

  std::unique_ptr<frmEdit> form_;
  platform::GridView* grid_ = nullptr;
};

TEST_F(CandelaKeysTest, ValuesAreTypedWholeAndEnterAndTabWalkDownAColumnAndOnToTheNext) {
  clickCell(1, 1);
  typeKeys(QStringLiteral("200"));
  press(Qt::Key_Return);
  EXPECT_EQ(DataOps::gvCandela(1, 2).Value(), 200);
  EXPECT_EQ(at(), std::make_pair(2, 1)) << "Enter moves down one row";
  typeKeys(QStringLiteral("1234.5"));
  press(Qt::Key_Tab);
  EXPECT_FLOAT_EQ(float(DataOps::gvCandela(1, 3).Value()), 1234.5f);
  EXPECT_EQ(shown(2, 1), QStringLiteral("1234.50"));
  EXPECT_EQ(at(), std::make_pair(3, 1)) << "Tab moves down too";
  EXPECT_EQ(form_->rtbHorz->text(), QStringLiteral("90"));
  // The foot of the column: on to the top of the next.
  typeKeys(QStringLiteral("55"));
  press(Qt::Key_Return);
  EXPECT_EQ(DataOps::gvCandela(1, 4).Value(), 55);
  EXPECT_EQ(form_->rtbVert->text(), QStringLiteral("90-270"));
  EXPECT_EQ(form_->rtbHorz->text(), QStringLiteral("0"));
  EXPECT_TRUE(waitFor([&] { return at() == std::make_pair(0, 2); })) << "the flip carries the cursor up";
  press(Qt::Key_Tab);
  EXPECT_EQ(at(), std::make_pair(1, 2));
  EXPECT_TRUE(shown_.empty());
}

// The flip to the top of the next column comes late on a busy machine: a cell the user has
// pressed, or begun typing into, keeps the cursor and every key typed, whenever it comes due.
TEST_F(CandelaKeysTest, AFlipThatComesDueLateMovesNeitherAPressedCellNorAnOpenEdit) {
  form_->tmrFlip.start();  // a column wrap just done
  clickCell(2, 2);
  ASSERT_TRUE(waitFor([&] { return !form_->tmrFlip.isActive(); }));
  EXPECT_EQ(at(), std::make_pair(2, 2)) << "the pressed cell stays current";

  clickCell(1, 1);
  typeKeys(QStringLiteral("12"));
  form_->tmrFlip.start();  // comes due while the cell is being typed into
  ASSERT_TRUE(waitFor([&] { return !form_->tmrFlip.isActive(); }));
  typeKeys(QStringLiteral("34"));
  press(Qt::Key_Return);
  EXPECT_EQ(DataOps::gvCandela(1, 2).Value(), 1234) << "every key in the cell typed into";
  EXPECT_EQ(shown(0, 1), QStringLiteral("179.71")) << "the top of the column as it was";
  EXPECT_TRUE(shown_.empty());
}

TEST_F(CandelaKeysTest, AShownNadirValueTypedAgainIsTakenAndUndoGivesBackEveryValue) {
  EXPECT_EQ(shown(0, 2), QStringLiteral("179.71")) << "a cell shows two decimals";
  EXPECT_EQ(shown(1, 1), QStringLiteral("1102.13"));
  // One nadir cell typed again as it is shown, one cell changed.
  clickCell(0, 2);
  typeKeys(shown(0, 2));
  press(Qt::Key_Return);
  typeKeys(QStringLiteral("300"));
  press(Qt::Key_Return);
  EXPECT_EQ(DataOps::gvCandela(2, 1).Value(), 179.714);
  EXPECT_EQ(DataOps::gvCandela(2, 2).Value(), 300);
  form_->gsbTakeBoxes();
  WarnList list;
  EXPECT_TRUE(DataOps::gfnCheckEdits(list)) << list.Text();

  // A nadir value typed near to what it holds.
  clickCell(0, 3);
  typeKeys(QStringLiteral("179.7"));
  press(Qt::Key_Return);
  list.Clear();
  EXPECT_FALSE(DataOps::gfnCheckEdits(list)) << "a changed nadir value is still caught";

  userinput::clickAt(form_->cmdUndo);
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, "Undo changes?");
  const PhotometricRecord& r = record1();
  const QFontMetrics metrics(grid_->font());
  for (int h = 1; h <= 3; ++h)
    for (int v = 1; v <= 4; ++v) {
      SCOPED_TRACE(testing::Message() << h << "," << v);
      EXPECT_EQ(DataOps::gvCandela(h, v).Value(), r.Candela(h, v));
      EXPECT_EQ(shown(v - 1, h), v == 1 ? QStringLiteral("179.71") : QString::number(1000 + 100 * h + v) + ".13");
      EXPECT_GT(grid_->columnWidth(h), metrics.horizontalAdvance(shown(v - 1, h)) + 8) << "shown whole";
    }
  list.Clear();
  EXPECT_TRUE(DataOps::gfnCheckEdits(list)) << list.Text();
}

// Ctrl+C on the grid, then Ctrl+V of that text: every value of the table and of the file stays as
// it was, also those a Single does not hold (179.714) and one typed before the copy.
TEST_F(CandelaKeysTest, CopyThenPasteByKeysKeepsEveryValue) {
  clickCell(1, 2);
  typeKeys(QStringLiteral("0.3"));
  press(Qt::Key_Return);
  ASSERT_EQ(DataOps::gvCandela(2, 2).Value(), 0.3);
  clickCell(2, 1);
  userinput::press(Qt::Key_C, Qt::ControlModifier);
  const std::string text = platform::FromQString(platform::Clipboard::GetText());
  EXPECT_EQ(text.substr(0, text.find("\r\n") + 2), "179.714\t179.714\t179.714\r\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
  userinput::press(Qt::Key_V, Qt::ControlModifier);
  const PhotometricRecord& r = record1();
  for (int h = 1; h <= 3; ++h)
    for (int v = 1; v <= 4; ++v) {
      SCOPED_TRACE(testing::Message() << h << "," << v);
      const double was = h == 2 && v == 2 ? 0.3 : v == 1 ? 179.714 : 1000.125 + 100 * h + v;
      EXPECT_EQ(DataOps::gvCandela(h, v).Value(), was);
      EXPECT_EQ(r.Candela(h, v), was);
    }
  EXPECT_TRUE(shown_.empty()) << shown_.front().prompt;
}

TEST_F(CandelaKeysTest, AFailedLampChangeNamesItsStep) {
  EditCore::LampMode = 1;  // the lamps scale the candela values
  record1().Candela.ReDim(1, 1);  // a table smaller than the window's lists
  QTabBar* tabs = form_->SSTab1->tabBar();
  userinput::clickAt(tabs, tabs->tabRect(0).center());
  userinput::clickAt(form_->txtNumLamps);
  QTest::keyClick(form_->txtNumLamps, Qt::Key_End);
  QTest::keyClick(form_->txtNumLamps, Qt::Key_Backspace);
  typeKeys(QStringLiteral("3"));
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, "Ran out of fingers and toes to count on at change cda : 9Subscript out of range");
}

}  // namespace
