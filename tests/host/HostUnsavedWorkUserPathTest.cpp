// Unsaved work in the host's list as a user meets it: closing checked files from the tool bar, a
// saved file dropped on the list over its unsaved copy, and a file repaired beside the user's own
// edit of its repaired copy. The real question boxes, answered with the keys a user presses.
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <deque>
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>

#include "platform/MsgBox.h"
#include "tests/EventWait.h"
#include "tests/UserInput.h"
#include "tests/host/HostFixture.h"

using VeldraMain::LoadedRecords;

namespace {

class UnsavedWorkUserPath : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    platform::MsgBoxScript::Reset();
    platform::InstallMsgBox();
    VeldraMain::gsbBuildToolbar();
    ASSERT_TRUE(userinput::showActive(*window_));
  }
  void TearDown() override {
    platform::MsgBoxScript::Reset();
    HostTest::TearDown();
  }
  // Does what the user does and answers each box that comes with the next key; returns the
  // boxes' texts.
  static std::vector<std::string> answering(std::deque<Qt::Key> keys, const std::function<void()>& act) {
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
    act();
    hands.stop();
    EXPECT_TRUE(keys.empty()) << keys.size() << " boxes did not come";
    return asked;
  }
  // Drops the file on the list as a file manager does: the drag enters, then the drop.
  void drop(const std::string& path) {
    QWidget* target = window_->lstLoadedFilesList->viewport();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    const QPointF at = target->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted()) << "the list takes files";
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &dropped);
  }
};

// Return takes each box's default: Yes to "close the checked files?", then No to the question
// about the unsaved one, which keeps every file. Y answers Yes and the checked files go.
TEST_F(UnsavedWorkUserPath, ClosingUnsavedFilesAsksFirstAndItsDefaultKeepsThem) {
  QAction* close = window_->findChild<QAction*>(QStringLiteral("ID_ClosePhotoFile"));
  ASSERT_NE(close, nullptr);
  QWidget* closeButton = window_->sstToolbar->toolBar()->widgetForAction(close);
  ASSERT_NE(closeButton, nullptr) << "Close is on the tool bar";
  const auto clickClose = [closeButton] { userinput::clickAt(closeButton); };
  load({rec("/a/kept.ies"), rec("/a/edited.ies", 0), rec("/a/saved.ies")});
  check(2, true);
  check(3, true);

  std::vector<std::string> asked = answering({Qt::Key_Return, Qt::Key_Return}, clickClose);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].rfind("ALL Tools using the selected (checked) data will be closed.", 0), 0u) << asked[0];
  EXPECT_NE(asked[1].find("(edited.ies)"), std::string::npos) << asked[1];
  EXPECT_EQ(asked[1].find("saved.ies"), std::string::npos) << asked[1];
  EXPECT_NE(asked[1].find("Do you still want to close them?"), std::string::npos) << asked[1];
  EXPECT_EQ(names(), (std::vector<std::string>{"/a/kept.ies", "/a/edited.ies", "/a/saved.ies"}));

  asked = answering({Qt::Key_Return, Qt::Key_Y}, clickClose);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(names(), std::vector<std::string>{"/a/kept.ies"});

  // Saved files alone: only the question every close asks.
  check(1, true);
  asked = answering({Qt::Key_Return}, clickClose);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(LoadedRecords.Count(), 0);
}

// A file dropped again while its loaded copy holds unsaved edits: Return (the default, No) keeps
// the edits and leaves them marked unsaved, so that Exit still asks; Y takes the file as saved.
TEST_F(UnsavedWorkUserPath, DroppingTheSavedFileOverItsUnsavedCopyAsksAndItsDefaultKeepsTheEdits) {
  const std::string path = home_ + "/lum.ies";
  std::filesystem::copy_file(std::string(VELDRA_FIXTURES) + "/readers/type_c.ies", path);
  EXPECT_TRUE(answering({}, [&] { drop(path); }).empty()) << "a first drop asks nothing";
  ASSERT_EQ(names(), std::vector<std::string>{path});
  EXPECT_EQ(LoadedRecords(1).Saved, -1);
  EXPECT_FLOAT_EQ(LoadedRecords(1).Multiplier, 1.5f);

  // An edit not saved yet, as the editor's unsaved update leaves it.
  LoadedRecords(1).Multiplier = 3;
  LoadedRecords(1).Saved = 0;
  VeldraMain::gsbRefreshFileList();

  std::vector<std::string> asked = answering({Qt::Key_Return}, [&] { drop(path); });
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "The loaded file " + path +
                          " has unsaved changes, and the file as saved has arrived under the same name. Replace the "
                          "loaded file with it?");
  ASSERT_EQ(names(), std::vector<std::string>{path});
  EXPECT_FLOAT_EQ(LoadedRecords(1).Multiplier, 3.0f);
  EXPECT_EQ(LoadedRecords(1).Saved, 0) << "the kept edits still count as unsaved";
  EXPECT_FALSE(window_->lstLoadedFilesList->item(0)->icon().isNull()) << "and show the unsaved mark";

  asked = answering({Qt::Key_Y}, [&] { drop(path); });
  EXPECT_EQ(asked.size(), 1u);
  ASSERT_EQ(names(), std::vector<std::string>{path});
  EXPECT_FLOAT_EQ(LoadedRecords(1).Multiplier, 1.5f);
  EXPECT_EQ(LoadedRecords(1).Saved, -1);
  EXPECT_TRUE(window_->lstLoadedFilesList->item(0)->icon().isNull());
}

// A dropped file whose lines lack CR LF, beside the user's edit of an earlier repaired copy: the
// edit is kept byte for byte, the repair goes to the next free name, and the box (closed with
// Return) and the list name the copy written.
TEST_F(UnsavedWorkUserPath, ARepairedCopyGoesBesideTheUsersEditOfItsName) {
  const std::string folder = home_ + "/lamps";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/lf.ies", edit = folder + "/lf_Repaired.ies";
  std::filesystem::copy_file(std::string(VELDRA_FIXTURES) + "/readers/lf_only.ies", path);
  std::ofstream(edit, std::ios::binary) << "IESNA:LM-63-1995\r\n[TEST] edited by the user\r\n";
  const std::vector<std::string> asked = answering({Qt::Key_Return}, [&] { drop(path); });
  const std::string copy = folder + "/lf_Repaired (2).ies";
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("This file has been automagically repaired and saved as: \r" + copy + "\r"),
            std::string::npos)
      << asked[0];
  EXPECT_EQ(names(), std::vector<std::string>{copy});
  ASSERT_EQ(window_->lstLoadedFilesList->count(), 1);
  EXPECT_NE(window_->lstLoadedFilesList->item(0)->text().toStdString().find("lf_Repaired (2).ies"), std::string::npos)
      << window_->lstLoadedFilesList->item(0)->text().toStdString();
  std::ifstream kept(edit, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "IESNA:LM-63-1995\r\n[TEST] edited by the user\r\n");
  EXPECT_TRUE(std::filesystem::exists(copy));
}

}  // namespace
