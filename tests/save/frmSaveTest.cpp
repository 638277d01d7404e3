// frmSave's commands in this process, and the older post-and-wait.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <filesystem>

#include "SaveFixture.h"
#include "TestApp.h"
#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/CommonDialog.h"
#include "readers/VeldraMain.h"
#include "runtime/Clock.h"
#include "tests/FileNames.h"
#include "tests/UserInput.h"
#include "tools/save/frmEULUMDAT.h"
#include "tools/save/frmIESLabels.h"
#include "tools/save/frmSave.h"
#include "tools/save/frmTM14.h"
#include "WindowFit.h"

namespace {

PhotometricRecord record(const std::string& path, const std::string& optional) {
  PhotometricRecord r;
  r.Filename = path;
  r.Keywords.ReDim(1);
  r.Keywords(1) = "IESNA:LM-63-2002";
  r.NumLamps = 1;
  r.Multiplier = 1;
  r.OptionalData = optional;
  return r;
}

// The save dialog the tool shows, once it is on screen and until it is marked answered: null
// while there is none, it is not yet exposed, or it is the one answered last.
QFileDialog* dialogToAnswer(QPointer<QWidget>& answered) {
  auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  if (!dialog || !dialog->isVisible() || dialog == answered) return nullptr;
  if (!dialog->windowHandle() || !dialog->windowHandle()->isExposed()) return nullptr;  // at a later tick
  answered = dialog;
  return dialog;
}

class frmSaveCommands : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    testApp();
    ToolFrame::ExchangeSection = "Data Exchange";
    ToolFrame::FilesToRead = 25;
    Stashor::Run.HostCommandKey = "VeldraZV";
    Stashor::Run.InstanceKey = "1";
    platform::CommonDialogScript::Reset();
  }
  void TearDown() override {
    platform::CommonDialogScript::Reset();
    SaveTest::TearDown();
  }
  // Puts records into the exchange slots 1.. as the host does.
  static void exchange(const std::vector<PhotometricRecord>& records) {
    VeldraMain::ScratchRecords.ReDim(static_cast<int>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) VeldraMain::ScratchRecords(static_cast<int>(i) + 1) = records[i];
    ASSERT_EQ(ToolFrame::gfnWriteRecords(1, static_cast<int>(records.size()), 1), static_cast<int>(records.size()));
  }
  static void send(frmSave& f, const std::string& command) {
    f.currentCommand = command;
    f.msbCmd();
  }
  static std::string cmds(frmSave& f) { return f.txtCmds->toPlainText().toStdString(); }
  // A copy of a corpus file in the folder <dir_>/<sub> under the given name, read into the first
  // exchange slot and made the tool's current record as the host hands it over; its path.
  std::string loadCopy(int sub, const char* corpusFile, const char* name) {
    const std::string folder = dir_ + "/" + std::to_string(sub);
    std::filesystem::create_directory(folder);
    std::string path = folder + "/" + name, message;
    std::filesystem::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + corpusFile, path);
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::gsbReadIESFile(path, message, 1);
    EXPECT_EQ(message, "");
    Stashor::gCurrentRecord = 1;
    Stashor::LoadedFileCount = 1;
    return folder + "/" + name;
  }
};

TEST_F(frmSaveCommands, DataChangedReplacesOnlyRecordsWithTheSamePath) {
  exchange({record("/d/a.ies", "one"), record("/d/b.ies", "two")});
  frmSave f;
  f.msbGetData();
  ASSERT_EQ(Stashor::ReceivedRecords.Count(), 2);
  EXPECT_EQ(f.txtFiles->toPlainText().toStdString(), "/d/a.ies\n/d/b.ies\n");

  exchange({record("/d/other.ies", "x")});
  send(f, "DataChanged");
  EXPECT_NE(cmds(f).find("Data received but not used"), std::string::npos);
  EXPECT_EQ(Stashor::ReceivedRecords(1).OptionalData, "one");

  exchange({record("/d/B.ies", "case differs"), record("/d/b.ies", "new two")});
  send(f, " datachanged ");
  EXPECT_NE(cmds(f).find("Updated data received and used"), std::string::npos);
  EXPECT_EQ(Stashor::ReceivedRecords(2).OptionalData, "new two");
  EXPECT_EQ(Stashor::ReceivedRecords(1).OptionalData, "one");
}

TEST_F(frmSaveCommands, CommandsDuringASaveWaitForItsEnd) {
  exchange({record("/d/a.ies", "one")});
  frmSave f;
  f.msbGetData();
  exchange({record("/d/a.ies", "changed")});
  f.saving = true;
  for (const char* c : {"DataChanged", "Start", "Close", "SendNewDataClose", "DeleteFile,/d/a.ies"}) send(f, c);
  // Every command is logged at once; the three that would change the records or end the tool wait.
  EXPECT_EQ(cmds(f), "DataChanged\nStart\nClose\nSendNewDataClose\nDeleteFile,/d/a.ies\n");
  EXPECT_EQ(f.deferredCommands, QStringList({"DataChanged", "Start", "Close"}));
  EXPECT_EQ(Stashor::ReceivedRecords(1).OptionalData, "one");
}

TEST_F(frmSaveCommands, StartWithoutRecordsPostsReturnCloseAtOnce) {
  frmSave f;
  f.msbGetData();
  EXPECT_EQ(f.txtFiles->toPlainText().toStdString().rfind("No data error: ", 0), 0u);
  const double t0 = rt::MonotonicSeconds();
  platform::CommonDialogScript::Answer("CANCEL");  // must not be taken
  send(f, "START");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Data Exchange", "VeldraZV", ""), "ReturnClose,Stashor,1");
  EXPECT_GT(rt::MonotonicSeconds() - t0, 3.0);  // nobody took it
  EXPECT_TRUE(platform::CommonDialogScript::Log().empty());
}

TEST_F(frmSaveCommands, MoveWinRestoresOrKeepsTheSize) {
  frmSave f;
  f.resize(300, 200);
  f.startWidthTwips = 150 * 15;
  f.startHeightTwips = 90 * 15;
  send(f, " movewin ,10,20,0,0");
  EXPECT_EQ(f.size(), QSize(150, 90));
  send(f, "MoveWin,30,40,-1,-1");
  EXPECT_EQ(f.size(), QSize(150, 90));
  send(f, "MoveWin,50,60,640,480");
  EXPECT_EQ(f.size(), QSize(640, 480));
  send(f, "MoveWin,70,80");  // fewer than five fields: nothing
  EXPECT_EQ(f.size(), QSize(640, 480));
}

TEST_F(frmSaveCommands, OversizedCommandIsDroppedAndTheNextOneHandled) {
  frmSave f;
  f.resize(300, 200);
  // Far longer than any command, and a MoveWin once trimmed.
  ToolFrame::gsbPostCommand("Stashor", "1", std::string(50000, ' ') + "MoveWin,10,20,640,480");
  f.tmrDataExchange_Timer();
  EXPECT_EQ(f.size(), QSize(300, 200));
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Data Exchange", "Stashor|1", "gone"), "");
  ToolFrame::gsbPostCommand("Stashor", "1", "MoveWin,10,20,640,480");
  f.tmrDataExchange_Timer();
  EXPECT_EQ(f.size(), QSize(640, 480));
}

// How long each wait lasts is exchange_bench's figure (BM_PostOld*); here, what ends it.
TEST_F(frmSaveCommands, PostAndWaitOldJoinsTheKeyAndWaitsForTheTake) {
  std::string error;
  // Taken by the receiver, in an event handled during the wait: the wait ends at the take.
  bool taken = false;
  QObject within;  // a timer left over from a wait that ended early never fires into a later test
  QTimer::singleShot(200, &within, [&] {
    platform::SaveSetting("VeldraDesk", "Data Exchange", "Host|sub", "");
    taken = true;
  });
  EXPECT_EQ(ToolFrame::gfnPostAndWait_Old("Host", "sub", "Hello,x", error), 0);
  EXPECT_TRUE(taken);
  EXPECT_EQ(error, "");
  // Not taken: the wait runs out, and the command stays.
  EXPECT_EQ(ToolFrame::gfnPostAndWait_Old("Host", "", "Again", error), 0);
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Data Exchange", "Host", ""), "Again");
}

// The save dialog as a user answers it: each name typed into the dialog's name box and Return
// pressed. The writer follows the format the name gives, whatever its letter case; a name of no
// format the tool writes is refused with a message and the dialog comes back, here cancelled.
TEST_F(frmSaveCommands, TypedNameChoosesTheWriterByItsFormat) {
  struct Case {
    const char* typed;
    bool written;
  };
  const Case cases[] = {{"Out.IES", true}, {"out.ldt.ies", true}, {"out.xies", false}, {"out.ies.txt", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string sub = dir_ + "/" + std::to_string(&c - cases);
    const std::string oldPath = loadCopy(int(&c - cases), "pv_absolute_photometry.ies", "lum.ies");
    shown_.clear();

    // Answers every save dialog that comes up (the typed name, then Cancel) and takes what the
    // tool posts to the host, as the host would. The keys go in from a tick of their own, so that
    // the poll goes on while what they start runs.
    std::deque<QString> answers{QString::fromLatin1(c.typed), QString()};
    std::vector<std::string> posted;
    QPointer<QWidget> answered;
    QTimer hands;
    QObject::connect(&hands, &QTimer::timeout, [&] {
      const std::string command = ToolFrame::gfnTakeCommand("VeldraZV", "");
      if (!command.empty()) posted.push_back(command);
      if (answers.empty()) return;
      QFileDialog* dialog = dialogToAnswer(answered);
      if (!dialog) return;
      const QString answer = answers.front();
      answers.pop_front();
      QTimer::singleShot(0, dialog, [dialog, answer] {
        if (answer.isEmpty()) {
          QTest::keyClick(dialog, Qt::Key_Escape);
          return;
        }
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, answer);
        QTest::keyClick(name, Qt::Key_Return);
      });
    });
    hands.start(10);
    frmSave f;
    f.gfnDoStuff();
    hands.stop();

    const std::string target = sub + "/" + c.typed;
    EXPECT_EQ(std::filesystem::exists(target), c.written);
    if (c.written) {
      EXPECT_EQ(readFile(target).rfind("IESNA", 0), 0u) << readFile(target).substr(0, 40);
      EXPECT_EQ(posted, std::vector<std::string>{"SendNewData,Stashor,1"});
      EXPECT_TRUE(shown_.empty()) << shown_.front().prompt;
      EXPECT_EQ(answers.size(), 1u);  // the dialog came once
    } else {
      EXPECT_TRUE(posted.empty()) << posted.front();
      ASSERT_EQ(shown_.size(), 1u);
      EXPECT_EQ(shown_[0].prompt.rfind("The file name must end in .ies", 0), 0u) << shown_[0].prompt;
      EXPECT_TRUE(answers.empty());  // the dialog came back and was cancelled
      EXPECT_EQ(std::filesystem::directory_iterator(sub)->path(), oldPath);  // nothing else was written
    }
  }
}

// Each written name, read from a folder of such a name and saved through the real save dialog
// into another: the dialog offers the name as written in the file's folder, the user types the
// new folder's path before it and presses Return, the file is written under those bytes and
// reads back, the EULUMDAT header dialog is titled with the path as written, and the host is told
// of the loaded file renamed (its name in the list is the same), not of new data over it.
TEST_F(frmSaveCommands, WrittenNamesSaveThroughTheTypedDialogAsWritten) {
  const std::string from = dir_ + "/" + kWrittenFolder + "/from", to = dir_ + "/" + kWrittenFolder + "/to";
  std::filesystem::create_directories(to);
  const QString fromShown = QString::fromUtf8(dir_.c_str()) + QLatin1Char('/') +
                            QString::fromUtf16(kWrittenFolderShown) + QStringLiteral("/from");
  const QString toShown = QString::fromUtf8(dir_.c_str()) + QLatin1Char('/') +
                          QString::fromUtf16(kWrittenFolderShown) + QStringLiteral("/to");
  QString headerTitle;
  frmEULUMDAT::ShowHook = [&headerTitle](frmEULUMDAT& d) {
    headerTitle = d.windowTitle();
    d.cmdOK_Click();
  };
  for (const WrittenName& n : WrittenNames()) {
    SCOPED_TRACE(n.bytes);
    std::string path = CopyAsWritten(n, from), message;
    VeldraMain::ScratchRecords.ReDim(1);
    ReadPhotometricFile(path, message);
    ASSERT_EQ(message, "");
    Stashor::gCurrentRecord = 1;
    Stashor::LoadedFileCount = 1;
    shown_.clear();
    headerTitle.clear();

    QString offered, startedIn;
    std::vector<std::string> posted;
    QPointer<QWidget> answered;
    QTimer hands;
    QObject::connect(&hands, &QTimer::timeout, [&] {
      const std::string command = ToolFrame::gfnTakeCommand("VeldraZV", "");
      if (!command.empty()) posted.push_back(command);
      QFileDialog* dialog = dialogToAnswer(answered);
      if (!dialog) return;
      QTimer::singleShot(0, dialog, [&, dialog] {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        offered = name->text();
        startedIn = dialog->directory().absolutePath();
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Home);
        userinput::typeKeys(toShown + QLatin1Char('/'), name);
        QTest::keyClick(name, Qt::Key_Return);
      });
    });
    hands.start(10);
    frmSave f;
    f.gfnDoStuff();
    hands.stop();

    EXPECT_EQ(offered, n.Shown());
    EXPECT_EQ(startedIn, fromShown);
    const std::string target = to + "/" + n.bytes;
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(VeldraMain::ScratchRecords(1).Filename, target);
    EXPECT_EQ(posted, std::vector<std::string>{"SendRenamedData,Stashor,1," + path});
    std::string back = target;
    VeldraMain::ScratchRecords.ReDim(1);
    ReadPhotometricFile(back, message);
    EXPECT_EQ(message, "");
    EXPECT_EQ(back, target);
    if (rt::UCase(std::string(n.bytes)).find(".LDT") != std::string::npos)
      EXPECT_EQ(headerTitle, toShown + QLatin1Char('/') + n.Shown());
    for (const ShownBox& b : shown_) EXPECT_EQ(b.prompt.find("Saving "), b.prompt.find("Saving " + std::string(n.bytes)));
  }
  frmEULUMDAT::ShowHook = nullptr;
}

// A name that holds dots of its own ("lum_S05_3.140-3M.ies") keeps them whole: saved again as it
// stands, and when the user picks the EULUMDAT filter in the dialog (keys on its file-type box),
// only the extension changes. A dialog answered by script with the bare dotted name and another
// filter gets the filter's extension added, the dotted part kept.
TEST_F(frmSaveCommands, ANameWithDotsKeepsThemWhicheverFilterIsPicked) {
  frmEULUMDAT::ShowHook = [](frmEULUMDAT& d) { d.cmdOK_Click(); };
  struct Case {
    const char* name;
    int downs;               // Down presses on the file-type box: 0 keeps IES, 2 picks EULUMDAT
    const char* scripted;    // a scripted answer in place of the real dialog, else null
    const char* written;
  };
  const Case cases[] = {{"as it stands", 0, nullptr, "lum_S05_3.140-3M.ies"},
                        {"EULUMDAT picked", 2, nullptr, "lum_S05_3.140-3M.ldt"},
                        {"scripted EULUMDAT", 0, "lum_S05_3.140-3M|filter=3", "lum_S05_3.140-3M.ldt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string sub = dir_ + "/" + std::to_string(&c - cases);
    const std::string oldPath = loadCopy(int(&c - cases), "pv_relative_photometry.ies", "lum_S05_3.140-3M.ies");
    if (c.scripted) platform::CommonDialogScript::Answer(QString::fromLatin1(sub.c_str()) + "/" + c.scripted);

    QPointer<QWidget> answered, replaceAnswered;
    int dialogs = 0;
    QTimer hands;
    QObject::connect(&hands, &QTimer::timeout, [&] {
      ToolFrame::gfnTakeCommand("VeldraZV", "");
      // Saved again under its own name, the dialog asks before it replaces the file: Yes.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        if (box->isVisible() && box != replaceAnswered) {
          replaceAnswered = box;
          QTimer::singleShot(0, box, [box] { QTest::keyClick(box, Qt::Key_Y); });
        }
        return;
      }
      QFileDialog* dialog = dialogToAnswer(answered);
      if (!dialog) return;
      // A dialog that comes back (the name was refused) is cancelled.
      if (++dialogs > 1) return QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
      QTimer::singleShot(0, dialog, [dialog, downs = c.downs] {
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(types, nullptr);
        ASSERT_NE(name, nullptr);
        types->setFocus();
        for (int i = 0; i < downs; ++i) QTest::keyClick(types, Qt::Key_Down);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Return);
      });
    });
    hands.start(10);
    frmSave f;
    f.gfnDoStuff();
    hands.stop();
    platform::CommonDialogScript::Reset();

    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(sub)) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    std::vector<std::string> expected{c.written};
    if (std::string(c.written) != "lum_S05_3.140-3M.ies") expected.push_back("lum_S05_3.140-3M.ies");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
    EXPECT_LE(dialogs, 1) << "the name was refused";
  }
  frmEULUMDAT::ShowHook = nullptr;
}

}  // namespace

// The header dialogs at their starting size: no label, box or row smaller than it needs, so that
// every field the writer asks for can be seen.
TEST_F(frmSaveCommands, HeaderDialogsGiveEveryChildTheRoomItNeeds) {
  frmTM14 tm14;
  EXPECT_EQ(LayoutFaults(tm14), "") << "TM14";
  frmEULUMDAT eulumdat;
  EXPECT_EQ(LayoutFaults(eulumdat), "") << "EULUMDAT";
  frmIESLabels ies;
  EXPECT_EQ(LayoutFaults(ies), "") << "IES";
}
