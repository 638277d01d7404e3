// The host's command dispatcher: what each command word leaves in the loaded files, their saved
// marks, the exchange section and the sender's mailbox.
#include "HostFixture.h"
#include "host/frmHint.h"
#include "platform/MsgBox.h"
#include "platform/SettingsStore.h"

using VeldraMain::LoadedRecords;

namespace {

const std::string kSender = "Glimpser|1";

struct WordCase {
  const char* name;
  std::string command;
  std::vector<PhotometricRecord> sent;
  std::vector<std::string> names;  // loaded files afterwards
  std::vector<int> saved;
  std::string answer;              // in the sender's mailbox
};

// The host with the sender of most commands, Glimpser|1, among its running tools.
class SenderTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    addRunningTool("Glimpser", "1");
  }
};

class DispatcherTest : public SenderTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(DispatcherTest, WordLeavesListMarksAndAnswer) {
  const WordCase& c = GetParam();
  load({rec("/a/one.ies"), rec("/a/two.ies", 0)});
  send(c.sent, c.command);
  EXPECT_EQ(names(), c.names);
  EXPECT_EQ(saved(), c.saved);
  EXPECT_EQ(key(kSender), c.answer);
  EXPECT_EQ(key("VeldraZV"), "");
  ASSERT_EQ(window_->lstLoadedFilesList->count(), LoadedRecords.Count());
  for (int i = 1; i <= LoadedRecords.Count(); ++i)
    EXPECT_EQ(window_->lstLoadedFilesList->item(i - 1)->icon().isNull(), LoadedRecords(i).Saved != 0) << i;
}

const std::vector<std::string> kBoth = {"/a/one.ies", "/a/two.ies"};

INSTANTIATE_TEST_SUITE_P(
    Words, DispatcherTest,
    ::testing::Values(
        WordCase{"NewDataMixedCaseAndBlanks", "  SendNewData ,Glimpser,1", {rec("/b/three.ies")},
                 {"/a/one.ies", "/a/two.ies", "/b/three.ies"}, {-1, 0, -1}, ""},
        WordCase{"NewDataStarIsUnsaved", "SENDNEWDATA*,Glimpser,1", {rec("/b/three.ies")},
                 {"/a/one.ies", "/a/two.ies", "/b/three.ies"}, {-1, 0, 0}, ""},
        WordCase{"NewDataCloseAnswers", "sendnewdataclose,Glimpser,1", {rec("/b/three.ies")},
                 {"/a/one.ies", "/a/two.ies", "/b/three.ies"}, {-1, 0, -1}, "Close"},
        WordCase{"NewDataSameNameOtherFolderReplacesInPlace", "SendNewData,Glimpser,1", {rec("/z/ONE.IES")},
                 {"/z/ONE.IES", "/a/two.ies"}, {-1, 0}, ""},
        WordCase{"NewDataWithTwoFieldsDoesNothing", "SendNewDataClose,Glimpser", {rec("/b/three.ies")}, kBoth,
                 {-1, 0}, ""},
        WordCase{"NewDataCloseWithoutRecordsStillAnswers", "SendNewDataClose,Glimpser,1", {}, kBoth, {-1, 0},
                 "Close"},
        WordCase{"UpdatedDataReplacesByWholePath", "SendUpdatedDataClose*,Glimpser,1", {rec("/A/ONE.IES")},
                 {"/A/ONE.IES", "/a/two.ies"}, {0, 0}, "Close"},
        WordCase{"UpdatedDataForAnUnloadedPathIsKeptUnsaved", "SendUpdatedDataClose,Glimpser,1",
                 {rec("/elsewhere/four.ies")}, {"/a/one.ies", "/a/two.ies", "/elsewhere/four.ies"}, {-1, 0, 0},
                 "Close"},
        WordCase{"SavedDataMarksSaved", "SendSavedDataClose,Glimpser,1", {rec("/a/TWO.ies", 0)}, kBoth, {-1, -1},
                 "Close"},
        WordCase{"SavedDataWithoutClose", "SendSavedData,Glimpser,1", {rec("/a/two.ies")}, kBoth, {-1, -1}, ""},
        WordCase{"RenamedDataTakesNewPath", "SendRenamedData,Glimpser,1,/a/two.ies", {rec("/c/new.ies")},
                 {"/a/one.ies", "/c/new.ies"}, {-1, -1}, ""},
        WordCase{"RenamedDataNeedsFourFields", "SendRenamedDataClose,Glimpser,1", {rec("/c/new.ies")}, kBoth,
                 {-1, 0}, ""},
        WordCase{"ReturnClose", "ReturnClose,Glimpser,1", {}, kBoth, {-1, 0}, "Close"},
        WordCase{"LoadedCount", "RefreshLoadedCount,Glimpser,1", {}, kBoth, {-1, 0}, "LoadedCount,2"},
        WordCase{"UnknownWordIgnored", "SendEverything,Glimpser,1", {rec("/b/three.ies")}, kBoth, {-1, 0}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SenderTest, RenamedDataOldPathMayHoldCommas) {
  load({rec("/a/x,y.ies", 0), rec("/a/two.ies")});
  send({rec("/c/new.ies")}, "SendRenamedDataClose,Glimpser,1,/a/x,y.ies");
  EXPECT_EQ(names(), (std::vector<std::string>{"/c/new.ies", "/a/two.ies"}));
  EXPECT_EQ(saved(), (std::vector<int>{-1, -1}));
  EXPECT_EQ(key(kSender), "Close");
}

TEST_F(SenderTest, UpdatedDataKeepsCheckMarks) {
  load({rec("/a/one.ies"), rec("/a/two.ies")});
  check(1, true);
  auto changed = rec("/a/one.ies");
  changed.OptionalData = "edited";
  send({changed}, "SendUpdatedData*,Glimpser,1");
  EXPECT_EQ(LoadedRecords(1).OptionalData, "edited");
  EXPECT_EQ(window_->lstLoadedFilesList->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(window_->lstLoadedFilesList->item(1)->checkState(), Qt::Unchecked);
}

// A second conversion of a file sends its copy under the first copy's path: an unsaved first
// copy is replaced only when the user says so; a saved one, whose data the disk holds, is replaced
// without a question.
TEST_F(HostTest, ASecondConvertedCopyAsksBeforeReplacingTheUnsavedFirst) {
  auto copy = [](const char* data, int saved) {
    PhotometricRecord r = rec("/d/Copy_lum1.ies", saved);
    r.OptionalData = data;
    return r;
  };
  const struct {
    int firstSaved;
    int answer;
    const char* kept;
    std::size_t asked;
  } cases[] = {{0, rt::vbNo, "first", 1}, {0, rt::vbYes, "second", 1}, {-1, rt::vbNo, "second", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.firstSaved) + "/" + std::to_string(c.answer));
    // Each case's conversion tool, which the host's "Close" answer ends.
    const std::string instance = std::to_string(&c - cases + 1);
    addRunningTool("Transmuter", instance);
    LoadedRecords.ReDim(0);
    load({rec("/d/lum1.ies"), copy("first", c.firstSaved)});
    shown_.clear();
    answers_ = {c.answer};
    send({copy("second", -1)}, "SendNewDataClose*,Transmuter," + instance);
    ASSERT_EQ(shown_.size(), c.asked);
    if (c.asked) {
      EXPECT_EQ(shown_[0].title, "Add Data");
      EXPECT_NE(shown_[0].prompt.find("/d/Copy_lum1.ies has unsaved changes, and new unsaved data has arrived"),
                std::string::npos)
          << shown_[0].prompt;
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"/d/lum1.ies", "/d/Copy_lum1.ies"}));
    EXPECT_EQ(LoadedRecords(2).OptionalData, c.kept);
    EXPECT_EQ(LoadedRecords(2).Saved, c.kept == std::string("first") ? c.firstSaved : 0);
    EXPECT_EQ(key("Transmuter|" + instance), "Close");
  }
}

TEST_F(SenderTest, NewDataAtTheLimitShowsAddDataAndDoesNotAnswer) {
  std::vector<PhotometricRecord> many;
  for (int i = 1; i <= 25; ++i) many.push_back(rec("/a/f" + std::to_string(i) + ".ies"));
  load(many);
  send({rec("/b/extra.ies")}, "SendNewDataClose,Glimpser,1");
  EXPECT_EQ(LoadedRecords.Count(), 25);
  EXPECT_EQ(key(kSender), "");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].title, "Add Data");
  EXPECT_NE(shown_[0].prompt.find("(25)"), std::string::npos);
}

TEST_F(SenderTest, UpdatedDataThatCannotBeKeptAtTheLimitGetsNoClose) {
  std::vector<PhotometricRecord> many;
  for (int i = 1; i <= 25; ++i) many.push_back(rec("/a/f" + std::to_string(i) + ".ies"));
  load(many);
  send({rec("/b/extra.ies")}, "SendUpdatedDataClose,Glimpser,1");
  EXPECT_EQ(LoadedRecords.Count(), 25);
  EXPECT_EQ(key(kSender), "");
}

TEST_F(SenderTest, EuropeanDataShowsTheHintUnlessSwitchedOff) {
  platform::MsgBoxScript::SetScripted(true);
  auto shownHint = []() -> frmHint* {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* h = qobject_cast<frmHint*>(w); h && h->isVisible()) return h;
    return nullptr;
  };
  send({rec("/e/lum.ldt")}, "SendNewData,Glimpser,1");
  EXPECT_EQ(VeldraMain::gHintNumber, 1);
  frmHint* hint = shownHint();
  ASSERT_NE(hint, nullptr);
  QString expected = QString::fromStdString(VeldraMain::gfnEuropeanHintText());
  expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  EXPECT_EQ(hint->txtHint->toPlainText(), expected);

  // Switched off by its box, the hint does not come again.
  hint->chkHint->setChecked(true);
  hint->cmdOk_Click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(platform::GetSetting(VeldraMain::SettingsApplication, "Hints", "1", ""), "False");
  send({rec("/e/other.cib")}, "SendNewData,Glimpser,1");
  EXPECT_EQ(shownHint(), nullptr);

  platform::SaveSetting(VeldraMain::SettingsApplication, "Hints", "1", "True");
  VeldraMain::gHintNumber = 0;
  for (const char* name : {"/e/lum.c1s", "/e/lum.cc", "/e/lum.ies"}) {
    send({rec(name)}, "SendNewData,Glimpser,1");
    EXPECT_EQ(VeldraMain::gHintNumber, 0) << name << " does not count as European";
    EXPECT_EQ(shownHint(), nullptr) << name;
  }
  platform::MsgBoxScript::Reset();
}

TEST_F(SenderTest, RefreshDataWritesTheCheckedFiles) {
  load({rec("/a/one.ies"), rec("/a/two.ies"), rec("/a/three.ies")});
  check(2, true);
  check(3, true);
  setKey("VeldraZV", "RefreshData");
  window_->tmrDataExchange_Timer();
  EXPECT_EQ(key("Filename1"), "/a/two.ies");
  EXPECT_EQ(key("Filename2"), "/a/three.ies");
  EXPECT_EQ(key("Filename3"), "");
  check(2, false);
  check(3, false);
  setKey("VeldraZV", "RefreshData");
  window_->tmrDataExchange_Timer();
  EXPECT_EQ(key("Filename1"), "");
}

TEST_F(SenderTest, CloseRemoveMarksOnlyTheSendingInstance) {
  auto& t = ToolFrame::RunningTools;
  const int second = addRunningTool("Glimpser", "2");
  setKey("VeldraZV", "CloseRemove,Glimpser,2");
  window_->tmrDataExchange_Timer();
  EXPECT_EQ(t.InstanceKey(1), "1");
  EXPECT_EQ(t.InstanceKey(second), "-99");
  setKey("VeldraZV", "CloseRemove,Streetlux,1");  // never started: nothing happens
  window_->tmrDataExchange_Timer();
  EXPECT_EQ(t.InstanceKey(1), "1");
}

// A sender that is no running instance of the host's tools: nothing is loaded and nothing is
// written, neither into a key the sender fields name nor into the exchange keys.
TEST_F(SenderTest, CommandsFromSendersThatAreNoRunningInstanceAreIgnored) {
  struct Case {
    const char* what;
    std::string command;
    std::string keyNamed;  // a key the answer would go into
  };
  const Case cases[] = {
      {"tool never started", "RefreshLoadedCount,Streetlux,1", "Streetlux|1"},
      {"instance not started", "ReturnClose,Glimpser,7", "Glimpser|7"},
      {"instance closed", "RefreshLoadedCount,Glimpser,-99", "Glimpser|-99"},
      {"huge name", "RefreshLoadedCount," + std::string(6000, 'k') + ",1", std::string(6000, 'k') + "|1"},
      {"exchange key as sender", "RefreshLoadedCount,Filename1,", "Filename1"},
      {"name with a separator", "ReturnClose,Glimpser|1,", "Glimpser|1|"},
      {"records from a stranger", "SendNewDataClose,Streetlux,1", "Streetlux|1"},
  };
  addRunningTool("Glimpser", ToolFrame::ClosedInstanceKey);  // an instance that has closed
  load({rec("/a/one.ies")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    send({rec("/b/three.ies")}, c.command);
    EXPECT_EQ(key("VeldraZV"), "");
    EXPECT_EQ(names(), std::vector<std::string>{"/a/one.ies"});
    const std::string named =
        platform::GetSetting(ToolFrame::ExchangeApplication, ToolFrame::ExchangeSection, c.keyNamed, "none");
    EXPECT_TRUE(named == "none" || named == "/b/three.ies") << named;
    EXPECT_EQ(key("Filename1"), "/b/three.ies");
  }
}

TEST_F(SenderTest, NoTickTakesACommandWhileOneIsHandled) {
  setKey("VeldraZV", "RefreshLoadedCount,Glimpser,1");
  window_->HandlingCommand = true;
  window_->tmrDataExchange_Timer();
  EXPECT_EQ(key("VeldraZV"), "RefreshLoadedCount,Glimpser,1");
  window_->HandlingCommand = false;
  window_->tmrDataExchange_Timer();
  EXPECT_EQ(key(kSender), "LoadedCount,0");
}

}  // namespace
