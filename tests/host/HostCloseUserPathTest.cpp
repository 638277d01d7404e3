// Closing checked files from the host's tool bar, as a user does it: the real question boxes,
// answered with the keys a user presses.
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <deque>

#include "platform/MsgBox.h"
#include "tests/EventWait.h"
#include "tests/UserInput.h"
#include "tests/host/HostFixture.h"

using VeldraMain::LoadedRecords;

namespace {

class CloseUserPath : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    platform::MsgBoxScript::Reset();
    platform::InstallMsgBox();
    VeldraMain::gsbBuildToolbar();
    ASSERT_TRUE(userinput::showActive(*window_));
    QAction* close = window_->findChild<QAction*>(QStringLiteral("ID_ClosePhotoFile"));
    ASSERT_NE(close, nullptr);
    closeButton_ = window_->sstToolbar->toolBar()->widgetForAction(close);
    ASSERT_NE(closeButton_, nullptr) << "Close is on the tool bar";
  }
  void TearDown() override {
    platform::MsgBoxScript::Reset();
    HostTest::TearDown();
  }
  // Clicks Close on the tool bar and answers each box that comes with the next key; returns the
  // boxes' texts.
  std::vector<std::string> closeAnswering(std::deque<Qt::Key> keys) {
    std::vector<std::string> asked;
    QPointer<QMessageBox> answered;
    QTimer hands;
    hands.setInterval(10);
    QObject::connect(&hands, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box == answered || !box->isVisible() || !box->isActiveWindow() || keys.empty()) return;
      answered = box;
      asked.push_back(box->text().toStdString());
      const Qt::Key key = keys.front();
      keys.pop_front();
      QTimer::singleShot(0, box, [key] { userinput::press(key); });
    });
    hands.start();
    userinput::clickAt(closeButton_);
    hands.stop();
    EXPECT_TRUE(keys.empty()) << keys.size() << " boxes did not come";
    return asked;
  }
  QWidget* closeButton_ = nullptr;
};

// Return takes each box's default: Yes to "close the checked files?", then No to the question
// about the unsaved one, which keeps every file. Y answers Yes and the checked files go.
TEST_F(CloseUserPath, ClosingUnsavedFilesAsksFirstAndItsDefaultKeepsThem) {
  load({rec("/a/kept.ies"), rec("/a/edited.ies", 0), rec("/a/saved.ies")});
  check(2, true);
  check(3, true);

  std::vector<std::string> asked = closeAnswering({Qt::Key_Return, Qt::Key_Return});
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].rfind("ALL Tools using the selected (checked) data will be closed.", 0), 0u) << asked[0];
  EXPECT_NE(asked[1].find("(edited.ies)"), std::string::npos) << asked[1];
  EXPECT_EQ(asked[1].find("saved.ies"), std::string::npos) << asked[1];
  EXPECT_NE(asked[1].find("Do you still want to close them?"), std::string::npos) << asked[1];
  EXPECT_EQ(names(), (std::vector<std::string>{"/a/kept.ies", "/a/edited.ies", "/a/saved.ies"}));

  asked = closeAnswering({Qt::Key_Return, Qt::Key_Y});
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(names(), std::vector<std::string>{"/a/kept.ies"});

  // Saved files alone: only the question every close asks.
  check(1, true);
  asked = closeAnswering({Qt::Key_Return});
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(LoadedRecords.Count(), 0);
}

}  // namespace
