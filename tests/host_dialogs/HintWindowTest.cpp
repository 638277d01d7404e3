// The hint window: what it shows, what each way of closing it writes, the one-time reminder, and
// the one window that a hint raised again reuses.
#include <QScreen>
#include <QKeyEvent>
#include <QPointer>

#include "DialogFixture.h"
#include "../WindowFit.h"
#include "host/frmGlobalSystemSettings.h"
#include "host/frmHint.h"
#include "host/frmVeldra.h"
#include "runtime/MessageHook.h"

namespace {
const QString kReminder = QStringLiteral(
    "You have selected to deactivate this hint. Hints can be activated using Tool-Global System Settings. "
    "This is your only reminder!");

frmHint* shownHint() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* h = qobject_cast<frmHint*>(w); h && h->isVisible()) return h;
  return nullptr;
}

enum class Way { CloseButton, EscKey, CloseBox };

void closeBy(frmHint& hint, Way way) {
  switch (way) {
    case Way::CloseButton:
      hint.cmdOk->click();
      break;
    case Way::EscKey: {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(&hint, &esc);
      break;
    }
    case Way::CloseBox:
      hint.close();
      break;
  }
}
}  // namespace

class HintWindowTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    rt::SetAppTitle("Veldra Vantage Edition v1.7");
    VeldraMain::gHintNumber = 1;
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<frmHint*>(w)) delete w;
    DialogTest::TearDown();
  }
  static int reminders() {
    int n = 0;
    for (const auto& m : platform::MsgBoxScript::Log()) n += m.prompt == kReminder;
    return n;
  }
};

TEST_F(HintWindowTest, LayoutTextAndTopmost) {
  frmHint hint;
  EXPECT_EQ(hint.windowTitle(), "Hint");
  EXPECT_EQ(hint.windowType(), Qt::Tool) << "no task-bar button";
  EXPECT_TRUE(hint.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(hint.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(hint.minimumSize(), hint.maximumSize()) << "fixed size";
  // The design's size, widened where this desktop's font needs it: the check box's sentence reads
  // whole beside "Close", all of it inside the window.
  EXPECT_GE(hint.width(), 521);
  EXPECT_EQ(hint.height(), 363);
  EXPECT_GE(hint.chkHint->width(), hint.chkHint->sizeHint().width()) << "the sentence is cut";
  EXPECT_LT(hint.chkHint->geometry().right(), hint.cmdOk->geometry().left());
  EXPECT_EQ(LayoutFaults(hint), "");
  EXPECT_FALSE(hint.isModal());
  EXPECT_TRUE(hint.txtHint->isReadOnly());
  EXPECT_EQ(hint.txtHint->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_FALSE(hint.chkHint->isChecked());
  EXPECT_EQ(hint.chkHint->text(), "Ok, I understand completely, please don't show this message any more");
  EXPECT_EQ(hint.cmdOk->text(), "Close");

  hint.SetHintText("First line:\r\n\r\n* second, caf\xE9\r\nlast");
  EXPECT_EQ(hint.txtHint->toPlainText(), QString::fromUtf8("First line:\n\n* second, café\nlast"));
}

TEST_F(HintWindowTest, CentredOnTheMainWindow) {
  QWidget main;
  main.setObjectName(QStringLiteral("frmVeldra"));
  main.setGeometry(40, 30, 700, 500);  // on the offscreen platform's screen of 800 x 600
  main.show();
  {
    frmHint hint;
    const QRect m = main.frameGeometry(), h = hint.frameGeometry();
    EXPECT_LE(std::abs(h.center().x() - m.center().x()), 1) << h.x();
    EXPECT_LE(std::abs(h.center().y() - m.center().y()), 1) << h.y();
    EXPECT_GT(h.x(), m.x());
  }
  // Over a main window smaller than the hint, at the screen's corner: the hint stays on the screen.
  main.setGeometry(0, 0, 200, 150);
  frmHint hint;
  const QRect screen = hint.screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(hint.frameGeometry())) << hint.x() << "," << hint.y();
}

// Every way of closing: with the box ticked the hint is switched off; unticked nothing is written.
TEST_F(HintWindowTest, EveryWayOfClosingWritesTheChoiceOnce) {
  for (Way way : {Way::CloseButton, Way::EscKey, Way::CloseBox})
    for (bool ticked : {false, true}) {
      SCOPED_TRACE(std::to_string(int(way)) + (ticked ? " ticked" : " unticked"));
      platform::DeleteSetting(VeldraMain::SettingsApplication, "Hints");
      platform::MsgBoxScript::Reset();
      platform::MsgBoxScript::SetScripted(true);
      frmHint hint;
      hint.show();
      hint.chkHint->setChecked(ticked);
      closeBy(hint, way);
      EXPECT_FALSE(hint.isVisible());
      if (!ticked) {
        EXPECT_EQ(keyCount("Hints"), 0u);
        EXPECT_TRUE(platform::MsgBoxScript::Log().empty());
        continue;
      }
      EXPECT_EQ(get("Hints", "1"), "False");
      EXPECT_EQ(get("Hints", "ShowReactivateMsg"), "False");
      ASSERT_EQ(platform::MsgBoxScript::Log().size(), 1u) << "the close does not run the choice twice";
      const auto& box = platform::MsgBoxScript::Log().front();
      EXPECT_EQ(box.prompt, kReminder);
      EXPECT_EQ(box.style, rt::vbInformation);
      EXPECT_EQ(box.title, "Veldra Vantage Edition v1.7");
    }
}

// The reminder comes once per user; "Activate Hints" switches the hint on again but leaves the
// reminder given.
TEST_F(HintWindowTest, ReminderOnlyOnceAcrossActivateHints) {
  {
    frmHint hint;
    hint.chkHint->setChecked(true);
    hint.cmdOk_Click();
  }
  EXPECT_EQ(get("Hints", "1"), "False");
  EXPECT_EQ(reminders(), 1);

  frmGlobalSystemSettings settings;
  settings.cmdActivateHints_Click();
  EXPECT_EQ(get("Hints", "1"), "True");
  EXPECT_EQ(get("Hints", "ShowReactivateMsg"), "False");

  {
    frmHint hint;
    hint.chkHint->setChecked(true);
    hint.cmdOk_Click();
  }
  EXPECT_EQ(get("Hints", "1"), "False");
  EXPECT_EQ(reminders(), 1) << "no second reminder";
}

// The key written is the number of the hint shown.
TEST_F(HintWindowTest, SwitchesOffTheHintNumberShown) {
  put("Hints", "ShowReactivateMsg", "False");
  VeldraMain::gHintNumber = 3;
  frmHint hint;
  hint.chkHint->setChecked(true);
  hint.cmdOk_Click();
  EXPECT_EQ(get("Hints", "3"), "False");
  EXPECT_EQ(get("Hints", "1"), "<missing>");
  EXPECT_TRUE(platform::MsgBoxScript::Log().empty());
}

// One hint window: raised again while open it takes the new text and stays shown; once closed it
// is gone, and the next hint opens a fresh window with its box unticked.
TEST_F(HintWindowTest, OneWindowReusedWhileOpen) {
  VeldraMain::gsbShowHint("first");
  QPointer<frmHint> hint = shownHint();
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->txtHint->toPlainText(), "first");
  hint->chkHint->setChecked(true);
  VeldraMain::gsbShowHint("second");
  EXPECT_EQ(shownHint(), hint.data());
  EXPECT_EQ(hint->txtHint->toPlainText(), "second");
  EXPECT_TRUE(hint->chkHint->isChecked());

  hint->chkHint->setChecked(false);
  hint->cmdOk_Click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(hint.isNull());
  VeldraMain::gsbShowHint("third");
  frmHint* again = shownHint();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->chkHint->isChecked());
  EXPECT_EQ(again->txtHint->toPlainText(), "third");
  EXPECT_EQ(keyCount("Hints"), 0u);
}
