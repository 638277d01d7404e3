// The editing tool's window and host link in this process: the host is played by the test, which
// takes the tool's posts from the host's mailbox and answers a closing verb with "Close".
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <deque>

#include "exchange/ToolFrameTools.h"
#include "platform/MsgBox.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "tests/EventWait.h"
#include "tests/TestApp.h"
#include "tests/TabsFit.h"
#include "tests/UserInput.h"
#include "tests/photocalc/CorpusRecord.h"
#include "runtime/Convert.h"
#include "tests/edit/EditFixture.h"
#include "platform/GridView.h"
#include "reportkit/frmRoadAbout.h"
#include "tests/DialogPlace.h"
#include "tools/edit/frmEdit.h"

namespace {

class HostLinkTest : public EditTest {
 protected:
  void SetUp() override {
    testApp();
    EditTest::SetUp();
    rt::SetMsgBoxHook([this](const std::string& prompt, int style, const std::string& title) {
      shown_.push_back({prompt, style, title});
      if (answers_.empty()) return int(rt::vbOK);
      const int a = answers_.front();
      answers_.pop_front();
      return a;
    });
    dlgWarn::ShowHook = [this](const std::vector<std::string>& lines) { warnings_ = lines; };
    EditCore::gbCopySent = false;
    EditCore::gstOriginalPath.clear();
    // The host: takes what the tool posts, answers a closing verb with "Close".
    connect_ = new QTimer;
    QObject::connect(connect_, &QTimer::timeout, [this] {
      const std::string text = ToolFrame::gfnTakeCommand(ToolFrame::HostMailboxKey, "");
      if (text.empty()) return;
      posts_.push_back(text);
      std::string message;
      VeldraMain::ScratchRecords.ReDim(0);
      if (text.find("Send") == 0) {
        ToolFrame::gfnReadRecords(message);
        sentPaths_.push_back(VeldraMain::ScratchRecords.Count() ? VeldraMain::ScratchRecords(1).Filename : "");
        sentLamps_.push_back(VeldraMain::ScratchRecords.Count() ? VeldraMain::ScratchRecords(1).NumLamps : 0);
        std::vector<std::string> keywords;
        if (VeldraMain::ScratchRecords.Count())
          for (int i = 1; i <= VeldraMain::ScratchRecords(1).Keywords.Count(); ++i)
            keywords.push_back(VeldraMain::ScratchRecords(1).Keywords(i));
        sentKeywords_.push_back(keywords);
        VeldraMain::ScratchRecords = held_;  // the tool's own record array
      }
      if (text.find("Close") != std::string::npos && text.find("CloseRemove") != 0)
        ToolFrame::gsbPostCommand("Amendor", "7", "Close");
    });
    connect_->start(20);
  }
  void TearDown() override {
    delete connect_;
    dlgWarn::ShowHook = nullptr;
    EditTest::TearDown();
  }
  // Writes r into slot 1 and starts the tool as the host would, then sends START.
  // unsaved: the host says first that the file is not saved.
  void start(const PhotometricRecord& r, bool embed = false, bool unsaved = false) {
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1) = r;
    ASSERT_EQ(ToolFrame::gfnWriteRecords(1, 1, 1), 1);
    VeldraMain::ScratchRecords.ReDim(0);
    form_ = std::make_unique<frmEdit>();
    ASSERT_TRUE(EditCore::gfnStart(std::string("4242,") + (embed ? "1" : "0") + ",VeldraZV,7,1,Data Exchange", *form_));
    EXPECT_FALSE(form_->isVisible());
    if (unsaved) {
      EditCore::gstCommand = "Unsaved";
      form_->msbCmd();
    }
    EditCore::gstCommand = "Start";
    form_->msbCmd();
    held_ = VeldraMain::ScratchRecords;
  }
  // Keeps the tool's records while the test host reads the section into the same array.
  void keep() { held_ = VeldraMain::ScratchRecords; }

  std::deque<int> answers_;
  std::vector<std::string> warnings_;
  std::vector<std::string> posts_;
  std::vector<std::string> sentPaths_;
  std::vector<int> sentLamps_;
  std::vector<std::vector<std::string>> sentKeywords_;
  PhotometricRecords held_;
  QTimer* connect_ = nullptr;
  std::unique_ptr<frmEdit> form_;
};

TEST_F(HostLinkTest, OkOnTheOriginalSendsTheEditsAndTheHostsCloseUnloads) {
  start(makeEditRecord(1, "IESNA:LM-63-2002"));
  ASSERT_TRUE(form_->isVisible());
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Edit: Lum.ies"));
  form_->txtNumLamps->setText(QStringLiteral("3"));
  keep();
  form_->cmdOk_Click();
  ASSERT_TRUE(waitFor([&] { return form_->Unloaded(); }, 60000));
  EXPECT_EQ(posts_, std::vector<std::string>{"SendUpdatedDataClose*,Amendor,7"});
  EXPECT_EQ(sentPaths_, std::vector<std::string>{"/data/lum/Lum.ies"});
  EXPECT_EQ(sentLamps_, std::vector<int>{3});
}

TEST_F(HostLinkTest, RefreshOnTheCopyThenOkSendsNewThenUpdatedUnderTheCopysName) {
  start(makeEditRecord(2, "IESNA:LM-63-2002"));
  form_->rdoCopy->setChecked(true);
  keep();
  form_->cmdRefresh_Click();
  EXPECT_FALSE(form_->Unloaded());
  keep();
  form_->cmdOk_Click();
  ASSERT_TRUE(waitFor([&] { return form_->Unloaded(); }, 60000));
  EXPECT_EQ(posts_, (std::vector<std::string>{"SendNewData*,Amendor,7", "SendUpdatedDataClose*,Amendor,7"}));
  EXPECT_EQ(sentPaths_, (std::vector<std::string>{"Copy_Lum.ies", "Copy_Lum.ies"}));
}

TEST_F(HostLinkTest, OkOnACopyWithoutRefreshSendsItAsNew) {
  start(makeEditRecord(1, "IESNA:LM-63-2002"));
  form_->rdoCopy->setChecked(true);
  keep();
  form_->cmdOk_Click();
  ASSERT_TRUE(waitFor([&] { return form_->Unloaded(); }, 60000));
  EXPECT_EQ(posts_, std::vector<std::string>{"SendNewDataClose*,Amendor,7"});
}

TEST_F(HostLinkTest, AFaultStopsOkBeforeAnythingIsSent) {
  start(makeEditRecord(1, "IESNA:LM-63-2002"));
  form_->txtNumLamps->setText(QStringLiteral("0"));
  form_->cmdOk_Click();
  QCoreApplication::processEvents();
  EXPECT_EQ(warnings_, std::vector<std::string>{"General:Number of Lamps must be greater than zero."});
  EXPECT_TRUE(posts_.empty());
  EXPECT_FALSE(form_->Unloaded());
}

TEST_F(HostLinkTest, CancelAfterARefreshAsksAndSendsTheBackupBack) {
  start(makeEditRecord(1, "IESNA:LM-63-2002"), true);
  EditCore::Run.EmbedFlag = true;  // embedding needs X11; the flag decides the verb
  form_->txtNumLamps->setText(QStringLiteral("5"));
  keep();
  form_->cmdRefresh_Click();
  ASSERT_EQ(sentLamps_, std::vector<int>{5});
  answers_ = {rt::vbNo};
  form_->cmdCancel_Click();
  EXPECT_FALSE(form_->Unloaded());
  answers_ = {rt::vbYes};
  keep();
  form_->cmdCancel_Click();
  EXPECT_TRUE(form_->Unloaded());
  EXPECT_EQ(posts_, (std::vector<std::string>{"SendUpdatedData*,Amendor,7", "SendUpdatedDataClose,Amendor,7"}));
  EXPECT_EQ(sentLamps_, (std::vector<int>{5, 2}));  // the file as received
  EXPECT_EQ(shown_.back().prompt, "Do you really want to cancel (changes and refreshes will be lost)?");
}

TEST_F(HostLinkTest, CancelWithoutARefreshAsksNothing) {
  start(makeEditRecord(1, "IESNA:LM-63-2002"));
  form_->cmdCancel_Click();
  EXPECT_TRUE(form_->Unloaded());
  EXPECT_EQ(posts_, std::vector<std::string>{"CloseRemove,Amendor,7"});
  EXPECT_TRUE(shown_.empty());
}

// Undo Edits sends the file as received, marked unsaved.
TEST_F(HostLinkTest, UndoSendsTheFileAsReceived) {
  start(makeEditRecord(1, "IESNA:LM-63-2002"));
  form_->txtNumLamps->setText(QStringLiteral("9"));
  keep();
  form_->cmdRefresh_Click();
  answers_ = {rt::vbYes};
  keep();
  form_->cmdUndo_Click();
  EXPECT_EQ(form_->txtNumLamps->text(), QStringLiteral("2"));
  EXPECT_EQ(posts_, (std::vector<std::string>{"SendUpdatedData*,Amendor,7", "SendUpdatedData*,Amendor,7"}));
  EXPECT_EQ(sentLamps_, (std::vector<int>{9, 2}));
}

TEST_F(HostLinkTest, StartWithoutARecordGivesUpAfterFiveChecks) {
  form_ = std::make_unique<frmEdit>();
  ASSERT_TRUE(EditCore::gfnStart("4242,0,VeldraZV,7,1,Data Exchange", *form_));
  EditCore::gstCommand = "START";
  form_->msbCmd();
  EXPECT_TRUE(form_->Unloaded());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "Amendor waited for data, never got it.");
}

TEST_F(HostLinkTest, DeleteFileClosesOnlyForTheEditedFile) {
  start(makeEditRecord(1, "IESNA:LM-63-2002"));
  EditCore::gstCommand = "DeleteFile,/data/other.ies";
  form_->msbCmd();
  EXPECT_FALSE(form_->Unloaded());
  EditCore::gstCommand = "DeleteFile, /DATA/LUM/lum.IES ";
  form_->msbCmd();
  EXPECT_TRUE(form_->Unloaded());
  EXPECT_TRUE(posts_.empty());
}

// Ten seconds after a hosted start without START: a tool that read its record at start-up stays
// loaded and hidden, one that read none ends with its message.
TEST_F(HostLinkTest, TheWatchdogEndsOnlyAToolWithoutItsRecord) {
  for (const bool hostSent : {true, false}) {
    SCOPED_TRACE(hostSent ? "a record was read" : "no record");
    shown_.clear();
    platform::DeleteSetting(ToolFrame::ExchangeApplication, ToolFrame::ExchangeSection);
    VeldraMain::ScratchRecords.ReDim(hostSent ? 1 : 0);
    if (hostSent) {
      VeldraMain::ScratchRecords(1) = makeEditRecord(1, "IESNA:LM-63-2002");
      ASSERT_EQ(ToolFrame::gfnWriteRecords(1, 1, 1), 1);
    }
    form_ = std::make_unique<frmEdit>();
    ASSERT_TRUE(EditCore::gfnStart("4242,0,VeldraZV,7,1,Data Exchange", *form_));
    ASSERT_EQ(VeldraMain::ScratchRecords.Count(), hostSent ? 1 : 0);
    ASSERT_TRUE(form_->tmrDeath.isActive());
    form_->tmrDeath_Timer();
    EXPECT_FALSE(form_->tmrDeath.isActive());
    EXPECT_EQ(form_->Unloaded(), !hostSent);
    EXPECT_FALSE(form_->isVisible());
    if (hostSent) {
      EXPECT_TRUE(shown_.empty());
    } else {
      ASSERT_EQ(shown_.size(), 1u);
      EXPECT_EQ(shown_[0].prompt, "Amendor 7 never received a START. Exiting.");
    }
    EXPECT_TRUE(posts_.empty());
    form_.reset();
    endQuitRequest();
  }
}

TEST_F(HostLinkTest, WithoutAHostTheSampleIsShown) {
  form_ = std::make_unique<frmEdit>();
  ASSERT_TRUE(EditCore::gfnStart("1,2,3,4,5", *form_));  // five fields: no host
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(DataOps::glgVertCount, 19);
  form_->cmdCancel_Click();
  EXPECT_TRUE(form_->Unloaded());
}

TEST_F(HostLinkTest, ModeOneRescalesTheShownCandelaValues) {
  start(makeEditRecord(1, "IESNA:LM-63-2002"));
  EditCore::LampMode = 1;
  form_->txtMultiplier->setText(QStringLiteral("3"));  // stored 1.5
  EXPECT_DOUBLE_EQ(DataOps::gvCandela(2, 3).Value(), std::stod(rt::Format(record1().Candela(2, 3) * 0.5, "#0.00#")));
  form_->txtMultiplier->setText(QStringLiteral("1.5"));
  EXPECT_DOUBLE_EQ(DataOps::gvCandela(2, 3).Value(), std::stod(rt::Format(record1().Candela(2, 3), "#0.00#")));
}

// The window as a user works it: real clicks and keys on the shown window.
class EditUserPathTest : public HostLinkTest {};

// Lamp mode 1, a new multiplier typed key by key: after the last key every cell of the candela tab
// shows, and OK's write-back takes, the value of the stored one times stored over typed multiplier
// as "#0.00#" gives it.
TEST_F(EditUserPathTest, TypedMultiplierRescalesWhatTheGridShowsAndWhatOkWrites) {
  PhotometricRecord r = makeEditRecord(1, "IESNA:LM-63-2002");  // multiplier 1.5
  for (int i = 1; i <= 3; ++i)
    for (int j = 2; j <= 4; ++j) r.Candela(i, j) = 1234.5677f * i + 0.0625f * j;  // one nadir value kept
  r.MaxCandela = r.Candela(3, 4);
  start(r);
  EditCore::LampMode = 1;
  ASSERT_TRUE(userinput::showActive(*form_));
  userinput::clickAt(form_->txtMultiplier);
  userinput::press(Qt::Key_A, Qt::ControlModifier);
  userinput::typeKeys(QStringLiteral("2.5"));
  ASSERT_EQ(form_->txtMultiplier->text(), QStringLiteral("2.5"));
  userinput::clickAt(form_->SSTab1->tabBar(), form_->SSTab1->tabBar()->tabRect(3).center());
  ASSERT_EQ(form_->SSTab1->currentIndex(), 3);
  const QAbstractItemModel* grid = form_->cdaGridCd->model();
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j) {
      const std::string text = rt::Format(1.5 / 2.5 * r.Candela(i, j), "#0.00#");
      EXPECT_EQ(grid->index(j - 1, i).data().toString().toStdString(), DataOps::gfnCandelaText(WorkValue::Typed(text)))
          << i << " " << j;
    }
  ASSERT_TRUE(form_->gfnValidate()) << ::testing::PrintToString(warnings_);
  ASSERT_TRUE(DataOps::gfnSaveData());
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j)
      EXPECT_EQ(record1().Candela(i, j), std::stod(rt::Format(1.5 / 2.5 * r.Candela(i, j), "#0.00#")))
          << i << " " << j;
}

// Edit, a typed lamp count, Cancel: nothing goes back to the host, so its file keeps the marker
// it had, saved or not.
TEST_F(EditUserPathTest, TypingThenCancelSendsNothingBack) {
  for (const int saved : {-1, 0}) {
    SCOPED_TRACE(saved);
    posts_.clear();
    sentPaths_.clear();
    PhotometricRecord r = makeEditRecord(1, "IESNA:LM-63-2002");
    r.Saved = saved;
    start(r);
    ASSERT_TRUE(userinput::showActive(*form_));
    userinput::clickAt(form_->txtNumLamps);
    ASSERT_TRUE(form_->txtNumLamps->hasFocus());
    userinput::press(Qt::Key_End);
    userinput::typeKeys(QStringLiteral("7"));
    ASSERT_EQ(form_->txtNumLamps->text(), QStringLiteral("27"));
    userinput::clickAt(form_->cmdCancel);
    ASSERT_TRUE(waitFor([&] { return form_->Unloaded(); }));
    ASSERT_TRUE(waitFor([&] { return !posts_.empty(); }));
    EXPECT_EQ(posts_, std::vector<std::string>{"CloseRemove,Amendor,7"});
    EXPECT_TRUE(sentPaths_.empty()) << "no record went back";
    EXPECT_TRUE(shown_.empty());
    form_.reset();
    endQuitRequest();
  }
}

// Edit, a typed lamp count, then Undo Edits (Yes) and Cancel, or Refresh and Cancel (Yes): what
// goes back is the file as received; Undo marks it unsaved, Cancel with the host's mark as it came
// ("*" only for a file the host said was unsaved), so that a file the host holds unsaved is never
// marked saved.
TEST_F(EditUserPathTest, UndoOrCancelSendsTheFileBackWithTheMarkItCameWith) {
  platform::MsgBoxScript::Reset();
  platform::InstallMsgBox();
  struct Road {
    const char* name;
    QPushButton* frmEdit::*first;  // pressed after the typing
    bool cancelAsks;               // Cancel asks (after a Refresh of the original)
    std::vector<std::string> saved, unsaved;  // the verbs posted
  };
  const Road roads[] = {
      {"UndoThenCancel", &frmEdit::cmdUndo, false,
       {"SendUpdatedData*,Amendor,7", "CloseRemove,Amendor,7"},
       {"SendUpdatedData*,Amendor,7", "CloseRemove,Amendor,7"}},
      {"RefreshThenCancel", &frmEdit::cmdRefresh, true,
       {"SendUpdatedData*,Amendor,7", "SendUpdatedDataClose,Amendor,7"},
       {"SendUpdatedData*,Amendor,7", "SendUpdatedDataClose*,Amendor,7"}},
  };
  for (const Road& road : roads) {
    for (const bool unsaved : {false, true}) {
      SCOPED_TRACE(std::string(road.name) + (unsaved ? " unsaved" : " saved"));
      posts_.clear();
      sentLamps_.clear();
      // As a host's tool start does: the "Close" answered to the window before, which had
      // unloaded, is not left for this one.
      ToolFrame::gfnTakeCommand("Amendor", "7");
      start(makeEditRecord(1, "IESNA:LM-63-2002"), true, unsaved);
      EditCore::Run.EmbedFlag = true;  // embedding needs X11; the flag decides the verb
      ASSERT_TRUE(userinput::showActive(*form_));
      userinput::clickAt(form_->txtNumLamps);
      userinput::press(Qt::Key_End);
      userinput::typeKeys(QStringLiteral("7"));
      ASSERT_EQ(form_->txtNumLamps->text(), QStringLiteral("27"));
      keep();
      if (road.first == &frmEdit::cmdUndo) userinput::clickInNextDialog(QStringLiteral("&Yes"));
      userinput::clickAt((*form_).*road.first);
      ASSERT_TRUE(waitFor([&] { return posts_.size() == 1; }));
      keep();
      if (road.cancelAsks) userinput::clickInNextDialog(QStringLiteral("&Yes"));
      userinput::clickAt(form_->cmdCancel);
      ASSERT_TRUE(waitFor([&] { return form_->Unloaded() && posts_.size() == 2; }));
      EXPECT_EQ(posts_, unsaved ? road.unsaved : road.saved);
      EXPECT_EQ(sentLamps_.back(), 2) << "the file as received";
      form_.reset();
      endQuitRequest();
    }
  }
  platform::MsgBoxScript::Reset();
}

// The window has a fixed border: neither a resize nor the host's MOVEWIN changes its size. A
// lamp count typed as 0 and OK bring up the warning list: fixed, centred on the screen, a dialog
// of the window (so not in the task bar), with its caption and the fault; its OK hides it and
// nothing is sent.
TEST_F(EditUserPathTest, TheWindowAndItsWarningListAreFixedAndTheListCentredOnTheScreen) {
  dlgWarn::ShowHook = nullptr;
  start(makeEditRecord(1, "IESNA:LM-63-2002"));
  ASSERT_TRUE(userinput::showActive(*form_));
  const QSize size = form_->size();
  EXPECT_EQ(form_->minimumSize(), size);
  EXPECT_EQ(form_->maximumSize(), size);
  EXPECT_FALSE(form_->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
  form_->resize(size + QSize(80, 60));
  EditCore::gstCommand = "MoveWin,0,0,0,0";
  form_->msbCmd();
  EditCore::gstCommand = "MoveWin,0,0,-1,-1";
  form_->msbCmd();
  QApplication::processEvents();
  EXPECT_EQ(form_->size(), size);

  userinput::clickAt(form_->txtNumLamps);
  userinput::press(Qt::Key_A, Qt::ControlModifier);
  userinput::typeKeys(QStringLiteral("0"));
  bool seen = false;
  userinput::clickInNextDialog(QStringLiteral("OK"), [&](QWidget* w) {
    auto* dialog = qobject_cast<dlgWarn*>(w);
    ASSERT_NE(dialog, nullptr);
    seen = true;
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("  Data incomplete!"));
    EXPECT_EQ(dialog->parentWidget(), form_.get());
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "a dialog of a fixed size";
    EXPECT_EQ(dialog->size(), dialog->minimumSize());
    EXPECT_GE(dialog->width(), platform::TwipsToPixels(7290));
    EXPECT_GE(dialog->height(), platform::TwipsToPixels(2640));
    const QRect screen = dialog->screen()->availableGeometry();
    const QRect shown = dialog->frameGeometry();
    EXPECT_TRUE(screen.contains(shown));
    EXPECT_LE(std::abs(shown.center().x() - screen.center().x()), 2);
    EXPECT_LE(std::abs(shown.center().y() - screen.center().y()), 2);
    EXPECT_EQ(dialog->Text1->toPlainText(), QStringLiteral("General:Number of Lamps must be greater than zero.\n"));
  });
  userinput::clickAt(form_->cmdOk);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(form_->Warn.isVisible());
  EXPECT_FALSE(form_->Unloaded());
  EXPECT_TRUE(posts_.empty());
}

// Undo Edits asks with the real box: its title "Data has changed" is whole, the box being at
// least as wide as the title needs beside the title bar's icon and buttons.
TEST_F(EditUserPathTest, TheUndoQuestionShowsItsWholeTitle) {
  platform::MsgBoxScript::Reset();
  platform::InstallMsgBox();
  start(makeEditRecord(1, "IESNA:LM-63-2002"));
  ASSERT_TRUE(userinput::showActive(*form_));
  int width = 0;
  QString title, prompt;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || !title.isEmpty()) return;
    width = box->width();
    title = box->windowTitle();
    prompt = box->text();
    QTimer::singleShot(0, box, [box] { userinput::clickAt(box->button(QMessageBox::No)); });
  });
  poll.start();
  userinput::clickAt(form_->cmdUndo);
  ASSERT_TRUE(waitFor([&] { return platform::MsgBoxScript::Log().size() == 1; }));
  EXPECT_EQ(prompt, QStringLiteral("Undo changes?"));
  EXPECT_EQ(title, QStringLiteral("Data has changed"));
  QFont bold = QApplication::font("QMessageBox");
  bold.setBold(true);
  EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 100);
  EXPECT_EQ(platform::MsgBoxScript::Log()[0].answer, rt::vbNo);
  EXPECT_TRUE(posts_.empty()) << "No undoes nothing";
  platform::MsgBoxScript::Reset();
}

}  // namespace

namespace {

TEST_F(HostLinkTest, GridWritesCheckTheirValuesAndTheCandelaGridFollows) {
  start(makeEditRecord(1, "IESNA:LM-63-2002"));
  form_->SSTab1->setCurrentIndex(2);  // the angle grids are built with their tab
  QAbstractItemModel* horz = form_->phoGridHorz->model();
  QAbstractItemModel* vert = form_->phoGridVert->model();
  form_->SSTab1->setCurrentIndex(3);  // the candela grid is built with its tab
  QAbstractItemModel* cd = form_->cdaGridCd->model();
  horz->setData(horz->index(0, 2), QStringLiteral("abc"), Qt::EditRole);
  vert->setData(vert->index(0, 1), QStringLiteral("abc"), Qt::EditRole);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].prompt, "Not a number I know.");
  EXPECT_EQ(shown_[1].prompt, "Not a number I know!");
  EXPECT_EQ(DataOps::gvHorzAngles(3).Value(), 180);
  horz->setData(horz->index(0, 2), QStringLiteral("22.5"), Qt::EditRole);
  EXPECT_EQ(cd->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("22.5"));
  cd->setData(cd->index(1, 2), QStringLiteral("1234.5"), Qt::EditRole);
  EXPECT_EQ(cd->data(cd->index(1, 2), Qt::DisplayRole).toString(), QStringLiteral("1234.50"));
  cd->setData(cd->index(1, 2), QStringLiteral("-1"), Qt::EditRole);
  EXPECT_EQ(shown_.back().prompt, "Candela values cannot be negative!");
  EXPECT_EQ(cd->data(cd->index(1, 2), Qt::DisplayRole).toString(), QStringLiteral("1234.50"));
  EXPECT_EQ(cd->data(cd->index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("30"));
}

// The keyword tab is built when it is first shown: OK sends the keywords as received whether the
// tab was shown or not, each byte of a line as it came (a Windows-1252 dash, a Latin-1 degree).
TEST_F(HostLinkTest, OkSendsTheKeywordsAsReceivedWhetherOrNotTheirTabWasShown) {
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "tab shown" : "tab not shown");
    PhotometricRecord r = makeEditRecord(1, "IESNA:LM-63-2002");
    r.Keywords.ReDimPreserve(6);
    r.Keywords(6) = "[OTHER] 45\xB0 \x96 cut-off";
    const std::vector<std::string> received(r.Keywords.begin(), r.Keywords.end());
    start(r);
    if (shown) {
      form_->SSTab1->setCurrentIndex(1);
      ASSERT_EQ(form_->keyRtb->document()->findBlockByNumber(4).text(),
                QStringLiteral("[OTHER] 45\u00B0 \u2013 cut-off"));
    }
    keep();
    posts_.clear(), sentKeywords_.clear();
    form_->cmdOk_Click();
    ASSERT_TRUE(waitFor([&] { return form_->Unloaded(); }, 60000));
    ASSERT_EQ(sentKeywords_.size(), 1u);
    EXPECT_EQ(sentKeywords_[0], received);
    endQuitRequest();
  }
}

// The tabs whose controls are built when first shown, shown in either order: Shift+Tab from OK
// reaches the shown tab's last control, and Tab from the last button beside the tabs goes round to
// the tabs, not to a control built late.
TEST_F(EditUserPathTest, ControlsBuiltWithTheirTabTakeTheFocusWhereTheyStand) {
  for (const std::vector<int>& order : {std::vector<int>{1, 2, 3}, std::vector<int>{3, 2, 1}}) {
    SCOPED_TRACE(order.front() == 1 ? "keywords first" : "candela first");
    start(makeEditRecord(1, "IESNA:LM-63-2002"));
    ASSERT_TRUE(userinput::showActive(*form_));
    for (const int tab : order) {
      SCOPED_TRACE(tab);
      QTabBar* tabs = form_->SSTab1->tabBar();
      userinput::clickAt(tabs, tabs->tabRect(tab).center());
      ASSERT_EQ(form_->SSTab1->currentIndex(), tab);
      QWidget* last = tab == 1 ? static_cast<QWidget*>(form_->keyCmdSave)
                    : tab == 2 ? static_cast<QWidget*>(form_->phoGridHorz)
                               : static_cast<QWidget*>(form_->cmdCopy);
      form_->cmdOk->setFocus();
      userinput::press(Qt::Key_Backtab, Qt::ShiftModifier);
      EXPECT_EQ(QApplication::focusWidget(), last);
      form_->cmdSettings->setFocus();
      userinput::press(Qt::Key_Tab);
      EXPECT_TRUE(form_->SSTab1->isAncestorOf(QApplication::focusWidget()) &&
                  !form_->SSTab1->currentWidget()->isAncestorOf(QApplication::focusWidget()));
    }
    form_->Unload();
    endQuitRequest();
  }
}

// About shows the about box modally, centred on the screen, until its Close button is clicked.
TEST_F(HostLinkTest, AboutIsModalAndCentredOnTheScreen) {
  const std::optional<PhotometricRecord> r = corpustest::ReadCorpusIES("eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies");
  ASSERT_TRUE(r);
  start(*r);
  bool seen = false;
  userinput::clickInNextDialog("Close", [&](QWidget* d) {
    seen = true;
    EXPECT_NE(qobject_cast<frmRoadAbout*>(d), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), d);
    EXPECT_TRUE(CentredOnScreen(*d)) << d->geometry().x() << "," << d->geometry().y();
  });
  userinput::clickAt(form_->cmdAbout);
  EXPECT_TRUE(seen);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<frmRoadAbout*>(w) && w->isVisible());
}

// Every window of the editor at its starting size on a real file, each tab in turn, and each
// dialog its buttons open: no child clipped or over another.
TEST_F(HostLinkTest, EveryWindowGivesEveryChildTheRoomItNeeds) {
  const std::optional<PhotometricRecord> r = corpustest::ReadCorpusIES("eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies");
  ASSERT_TRUE(r);
  start(*r);
  ASSERT_TRUE(form_->isVisible());
  EXPECT_EQ(LayoutFaultsOfEachTab(*form_, *form_->SSTab1), "");
  for (QPushButton* b : {form_->cmdSettings, form_->cmdPreview, form_->cmdAbout}) {
    SCOPED_TRACE(b->text().toStdString());
    EXPECT_EQ(LayoutFaultsOfWhatOpens([b] { userinput::clickAt(b); }), "");
  }
}

}  // namespace
