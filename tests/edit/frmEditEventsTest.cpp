// Events of the editing window: a keyword dropped from the list onto the keyword text, and the
// candela grid's edit starting and edit finished.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBlock>
#include <QTextEdit>

#include "platform/GridView.h"
#include "platform/SettingsStore.h"
#include "tests/UserInput.h"
#include "tests/TestApp.h"
#include "tests/edit/EditFixture.h"
#include "tools/edit/frmEdit.h"

namespace {

class WindowEventTest : public EditTest {
 protected:
  void SetUp() override {
    testApp();
    EditTest::SetUp();
    rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return int(rt::vbOK); });
    form_ = std::make_unique<frmEdit>();
    EXPECT_TRUE(EditCore::gfnStart("", *form_));
    VeldraMain::ScratchRecords(1) = makeEditRecord(2, "IESNA:LM-63-2002");
    form_->gsbLoadWindow();
    form_->SSTab1->setCurrentIndex(1);
    QCoreApplication::processEvents();
  }
  QStringList lines() const {
    QStringList out;
    for (QTextBlock b = form_->keyRtb->document()->begin(); b.isValid(); b = b.next()) out << b.text();
    return out;
  }
  // A point inside line n (from 0) of the keyword text.
  QPoint onLine(int n) const {
    QTextCursor c(form_->keyRtb->document()->findBlockByNumber(n));
    return form_->keyRtb->cursorRect(c).center();
  }
  void choose(const char* keyword) {
    const auto found = form_->keyLstPos->findItems(QLatin1String(keyword), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    form_->keyLstPos->setCurrentItem(found[0]);
  }
  std::unique_ptr<frmEdit> form_;
};

TEST_F(WindowEventTest, ADroppedKeywordGoesAtTheStartOfTheLineUnderThePoint) {
  const QStringList before = lines();
  ASSERT_EQ(before.value(1), QStringLiteral("[TESTLAB] Lab"));
  choose("[LUMCAT]");
  form_->keyRtb_DragDrop(onLine(1));
  const QStringList after = lines();
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(after[1], QStringLiteral("[LUMCAT] "));
  EXPECT_EQ(after[2], QStringLiteral("[TESTLAB] Lab"));
  // The caret waits at the end of the new line, typing plain text.
  QTextCursor c = form_->keyRtb->textCursor();
  EXPECT_EQ(c.blockNumber(), 1);
  EXPECT_TRUE(c.atBlockEnd());
  EXPECT_EQ(form_->keyRtb->currentCharFormat().fontWeight(), QFont::Normal);
  // The keyword itself is bold.
  QTextCursor k(form_->keyRtb->document()->findBlockByNumber(1));
  k.movePosition(QTextCursor::NextCharacter);
  EXPECT_EQ(k.charFormat().fontWeight(), QFont::Bold);
  // The list keeps its entry.
  EXPECT_EQ(form_->keyLstPos->findItems(QStringLiteral("[LUMCAT]"), Qt::MatchExactly).size(), 1);
}

// "Load Defaults" clicked with a template of one value leaves the keyword text as it is; with two
// values it appends both lines.
TEST_F(WindowEventTest, LoadDefaultsOfATemplateOfOneValueAddsNothing) {
  ASSERT_TRUE(userinput::showActive(*form_));
  ASSERT_NE(form_->keyCmdLoad, nullptr);
  const QStringList before = lines();
  platform::SaveSetting("Veldra32", "Tool_DefaultKeywords", "B[LAMP]", "LED");
  userinput::clickAt(form_->keyCmdLoad);
  EXPECT_EQ(lines(), before);
  platform::SaveSetting("Veldra32", "Tool_DefaultKeywords", "C[MORE]", "x");
  userinput::clickAt(form_->keyCmdLoad);
  const QStringList after = lines();
  ASSERT_EQ(after.size(), before.size() + 2) << after.join('|').toStdString();
  const int at = after.indexOf(QStringLiteral("[LAMP] LED"));
  ASSERT_GE(at, before.size() - 1);
  EXPECT_EQ(after.value(at + 1), QStringLiteral("[MORE] x"));
}

TEST_F(WindowEventTest, BelowTheLastLineAppendsAndAtTheTopNothingHappens) {
  const QStringList before = lines();
  choose("[LAMP]");
  form_->keyRtb_DragDrop(QPoint(5, 0));
  EXPECT_EQ(lines(), before);
  form_->keyRtb_DragDrop(QPoint(5, form_->keyRtb->viewport()->height() - 2));
  const QStringList after = lines();
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(after[after.size() - 2], QStringLiteral("[LAMP] "));
  EXPECT_EQ(after.back(), QString());
  // The window takes the new line as a keyword line.
  form_->gsbTakeBoxes();
  EXPECT_NE(std::find(DataOps::Boxes.KeywordLines.begin(), DataOps::Boxes.KeywordLines.end(), "[LAMP] "),
            DataOps::Boxes.KeywordLines.end());
}

TEST_F(WindowEventTest, AnEditStartingShowsBothHalvesAndAFinishedOneWidensItsColumn) {
  form_->SSTab1->setCurrentIndex(3);
  QCoreApplication::processEvents();
  DataOps::gsgPlaneAngle = 200;
  DataOps::gsgConeAngle = 30;
  QAbstractItemModel* m = form_->cdaGridCd->model();
  form_->cdaGridCd->setCurrentIndex(m->index(1, 2));
  form_->cdaGridCd->edit(m->index(1, 2));
  // A type B file: the two-angle form all the same, the plane reduced by 180.
  EXPECT_EQ(form_->rtbVert->text(), QStringLiteral("20-200"));
  EXPECT_EQ(form_->rtbHorz->text(), QStringLiteral("30"));
  EXPECT_EQ(DataOps::gsgPlaneAngle, 20);
  form_->cdaGridCd->setColumnWidth(2, 10);
  form_->cdaGridCd->CommitEdit();
  EXPECT_EQ(form_->cdaGridCd->columnWidth(2), form_->candelaColumnWidth());
  // An edit in the angle column changes nothing.
  form_->rtbVert->clear();
  form_->cdaGridCd->setCurrentIndex(m->index(1, 0));
  form_->cdaGridCd->edit(m->index(1, 0));
  EXPECT_EQ(form_->rtbVert->text(), QString());
}

}  // namespace
