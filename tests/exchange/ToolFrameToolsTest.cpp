// Post-and-wait, the pause, and the host's start and care of real tool processes (the test tool).
#include <QApplication>
#include <QTimer>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "exchange/ToolFrameTools.h"
#include "platform/KnownFolders.h"
#include "platform/Processes.h"
#include "runtime/Clock.h"
#include "tests/EventWait.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tests/exchange/RunningToolEntry.h"

using namespace ToolFrame;
using VeldraMain::ScratchRecords;

namespace {

const std::string kTool = "veldra_testtool";

void ensureApp() {
  static int argc = 1;
  static char name[] = "exchange_tools_tests";
  static char* argv[] = {name, nullptr};
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!QApplication::instance()) new QApplication(argc, argv);
}

class ToolsTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ensureApp();
    ExchangeTest::SetUp();
    SleepIntervalDE = 0.3f;
    ClosingTools = 0;
    RegisteredTools.ReDim(1);
    RegisteredTools(1).ToolActName = kTool;
    RegisteredTools(1).ToolPath = VELDRA_BIN_DIR;
  }
  void TearDown() override {
    for (int i = 1; i <= RunningTools.ProcessId.Count(); ++i)
      if (RunningTools.ProcessId(i) > 0)
        platform::Processes::CloseOrTerminate(static_cast<int>(RunningTools.ProcessId(i)), 1.0);
    ExchangeTest::TearDown();
  }

  std::string logPath(const std::string& key) const {
    return home_ + "/data/" + kTool + "-" + key + ".log";
  }
  std::string log(const std::string& key) const {
    std::ifstream f(logPath(key));
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Handles events until the instance's log holds the line, or a minute passes.
  bool waitForLog(const std::string& key, const std::string& line) {
    return waitForFolderEvents(
        platform::KnownFolders::UserDataFolder(true), [&] { return log(key).find(line + "\n") != std::string::npos; },
        60000);
  }
  // Takes the host's mailbox until it holds a command, or the seconds pass.
  std::string waitForHostCommand(double seconds = 60) {
    const double start = rt::MonotonicSeconds();
    while (rt::MonotonicSeconds() - start < seconds) {
      const std::string c = gfnTakeCommand(HostMailboxKey, "");
      if (!c.empty()) return c;
      gsbWaitSeconds(0.02f);
    }
    return {};
  }
  std::string startReadyTool() { return startReadyTools(1).front(); }
  // Starts n instances, all of them before waiting for any to say it is ready; their keys.
  std::vector<std::string> startReadyTools(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) {
      int instance = 0;
      std::string key;
      EXPECT_EQ(gfnStartTool(kTool, 1, 4242, -1, instance, key), -1);
      keys.push_back(key);
    }
    for (const std::string& key : keys) EXPECT_TRUE(waitForLog(key, "ready")) << key;
    return keys;
  }
  static void addEntry(const std::string& tool, const std::string& key, long long pid) {
    addRunningToolEntry(tool, key, pid);
  }
};

TEST_F(ToolsTest, PostToAMailboxOutsideTheTableReturnsAtOnce) {
  // No wait: not one event is handled before the post returns.
  bool waited = false;
  QObject within;  // the timer ends with the test: it must not fire into a later one
  QTimer::singleShot(0, &within, [&] { waited = true; });
  std::string error;
  EXPECT_EQ(gfnPostAndWait(HostMailboxKey, "", "CloseRemove,Streetlux,3", error), 0);
  EXPECT_FALSE(waited);
  EXPECT_EQ(key("VeldraZV"), "CloseRemove,Streetlux,3");
  EXPECT_EQ(error, "");
}

// How long the waits below last is exchange_bench's figure; here, what happens while they do.
TEST_F(ToolsTest, PostThatIsNotTakenWaitsWithEventsFlowing) {
  addEntry("Glimpser", "1", 0);
  bool timerRan = false;
  QTimer::singleShot(100, [&] { timerRan = true; });
  std::string error;
  EXPECT_EQ(gfnPostAndWait("Glimpser", "1", "Start", error), 0);
  EXPECT_TRUE(timerRan);
  EXPECT_EQ(key("Glimpser|1"), "Start");
  EXPECT_EQ(RunningTools.InstanceKey(1), "1");
}

TEST_F(ToolsTest, CloseMarksTheEntryBeforeTheWaitAndATakeEndsTheWait) {
  addEntry("Glimpser", "1", 0);
  addEntry("Streetlux", "2", 0);
  std::string seenKey, taken;
  // The take comes from an event handled during the wait, which it ends.
  QTimer::singleShot(0, [&] {
    seenKey = RunningTools.InstanceKey(2);
    taken = gfnTakeCommand("Streetlux", "2");
  });
  std::string error;
  EXPECT_EQ(gfnPostAndWait("Streetlux", "2", "Close", error), 0);
  EXPECT_EQ(seenKey, "-99");
  EXPECT_EQ(taken, "Close");
  EXPECT_EQ(RunningTools.InstanceKey(1), "1");
}

TEST_F(ToolsTest, WaitSecondsHandlesEventsAtLeastOnce) {
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  gsbWaitSeconds(0);
  EXPECT_TRUE(ran);
}

// The whole road: records out, a real tool started with its command line, the tool reads them,
// changes one, sends them back and closes when told.
TEST_F(ToolsTest, StartedToolReadsChangesAndSendsBackItsRecords) {
  VeldraMain::LoadedRecords.ReDim(2);
  ScratchRecords.ReDim(2);
  ScratchRecords(1) = makeRecord("/x/first.ies", 2, 3);
  ScratchRecords(1).OptionalData = "opt";
  ScratchRecords(2) = makeRecord("/x/second.ies", 1, 1);
  ScratchRecords(2).TiltInclude = -1;
  ScratchRecords(2).TiltCount = 1;
  ScratchRecords(2).TiltAngles.ReDim(1);
  ScratchRecords(2).TiltFactors.ReDim(1);
  ScratchRecords(2).TiltFactors(1) = 0.75f;
  const PhotometricRecords sent = ScratchRecords;
  ASSERT_EQ(gfnWriteRecords(1, 2, 1), 2);

  int instance = 0;
  std::string instanceKey;
  ASSERT_EQ(gfnStartTool(kTool, 1, 4242, -1, instance, instanceKey), -1);
  EXPECT_EQ(instance, 1);
  EXPECT_EQ(instanceKey, "1");
  ASSERT_EQ(RunningTools.Count(), 1);
  EXPECT_EQ(RunningTools.ToolName(1), kTool);
  EXPECT_GT(RunningTools.ProcessId(1), 0);
  ASSERT_TRUE(waitForLog("1", "ready"));

  std::string error;
  EXPECT_EQ(gfnPostAndWait(kTool, "1", "MoveWin,10,20,-1,-1", error), 0);
  EXPECT_TRUE(waitForLog("1", "moved 10 20"));

  EXPECT_EQ(gfnPostAndWait(kTool, "1", "Start", error), 0);
  EXPECT_EQ(waitForHostCommand(), "SendUpdatedDataClose*," + kTool + ",1");
  std::string message;
  ASSERT_EQ(gfnReadRecords(message), 0) << message;
  ASSERT_EQ(ScratchRecords.UBound(), 2);
  EXPECT_EQ(ScratchRecords(1).OptionalData, "opt changed by " + kTool + "|1");
  EXPECT_EQ(ScratchRecords(1).Candela, sent(1).Candela);
  EXPECT_EQ(ScratchRecords(2).Filename, "/x/second.ies");
  EXPECT_EQ(ScratchRecords(2).TiltFactors(1), 0.75f);

  EXPECT_EQ(gfnPostAndWait(kTool, "1", "Close", error), 0);
  EXPECT_EQ(RunningTools.InstanceKey(1), "-99");
  EXPECT_EQ(waitForHostCommand(), "CloseRemove," + kTool + ",1");
  EXPECT_TRUE(platform::Processes::Wait(static_cast<int>(RunningTools.ProcessId(1)), 60));
  EXPECT_NE(log("1").find("read 0 2 \n"), std::string::npos) << log("1");
}

// A "Close" answered to an instance after it had ended stays in its mailbox, also into the next
// session; a new instance of that key starts with an empty mailbox and runs.
TEST_F(ToolsTest, ANewInstanceNeverTakesACommandLeftForAnEndedOneOfItsKey) {
  setKey(kTool + "|1", "Close");
  const std::string key = startReadyTool();
  ASSERT_EQ(key, "1");
  std::string error;
  EXPECT_EQ(gfnPostAndWait(kTool, key, "MoveWin,10,20,-1,-1", error), 0);
  EXPECT_TRUE(waitForLog(key, "moved 10 20")) << log(key);
  EXPECT_EQ(log(key).find("got Close"), std::string::npos) << log(key);
}

// A tool program whose host's process ends closes by its own "Close" handling (the test tool posts
// its close notice and ends); while the host runs it goes on answering commands. The stand-in
// host is a process that claims the section, as a host does while its records wait for a tool.
TEST_F(ToolsTest, AToolEndsWithItsNoticeOnceItsHostHasEnded) {
  namespace P = platform::Processes;
  const auto host = P::Start("/bin/sleep", {"30"});
  ASSERT_TRUE(host.ok()) << host.error;
  setKey(SectionClaimKey, std::to_string(host.pid) + "," + std::to_string(static_cast<long long>(std::time(nullptr))));
  ASSERT_EQ(startReadyTool(), "1");
  setKey(SectionClaimKey, "");
  std::string error;
  EXPECT_EQ(gfnPostAndWait(kTool, "1", "MoveWin,10,20,-1,-1", error), 0);
  EXPECT_TRUE(waitForLog("1", "moved 10 20"));
  EXPECT_TRUE(P::IsAlive(static_cast<int>(RunningTools.ProcessId(1))));

  ASSERT_TRUE(P::Terminate(host.pid));
  EXPECT_EQ(waitForHostCommand(), "CloseRemove," + kTool + ",1");
  EXPECT_TRUE(P::Wait(static_cast<int>(RunningTools.ProcessId(1)), 60));
  EXPECT_NE(log("1").find("got Close\n"), std::string::npos) << log("1");
}

TEST_F(ToolsTest, ToolRefusesACommandLineThatNamesNoExchangeSection) {
  const auto r = platform::Processes::Start(std::string(VELDRA_BIN_DIR) + "/" + kTool,
                                            {"4242,1,VeldraZV,1,0,Startup"});
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_TRUE(platform::Processes::Wait(r.pid, 60));
  EXPECT_EQ(platform::Processes::ExitCode(r.pid), 2);
}

TEST_F(ToolsTest, AStartThatNeverSucceedsIsReportedAndMakesNoEntry) {
  RegisteredTools(1).ToolPath = home_ + "/missing";
  int instance = -5;
  std::string instanceKey = "untouched";
  EXPECT_EQ(gfnStartTool(kTool, 1, 4242, -1, instance, instanceKey), 0);
  EXPECT_EQ(RunningTools.Count(), 0);
  EXPECT_EQ(instance, -5);
  EXPECT_EQ(instanceKey, "untouched");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_NE(shown_[0].prompt.find(kTool), std::string::npos);
  EXPECT_EQ(gfnStartTool(kTool, 7, 4242, -1, instance, instanceKey), 0);  // no such registry entry
}

// A poll of an hour: what reaches the tick within the tests' waits came through the mailbox's bell.
constexpr int kHourMs = 3600 * 1000;

TEST_F(ToolsTest, EveryWayOfPostingWakesThePollOfItsMailboxAtOnce) {
  QTimer timer;
  timer.setInterval(kHourMs);
  int ticks = 0;
  std::vector<std::string> got;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    const std::string c = gfnTakeCommand("Streetlux", "3");
    if (!c.empty()) got.push_back(c);
  });
  gsbStartPolling(timer, "Streetlux", "3");
  ASSERT_TRUE(waitFor([&] { return ticks == 1; }));  // the first tick comes at once

  gsbPostCommand("Streetlux", "3", "MoveWin,1,2,-1,-1");
  EXPECT_TRUE(waitFor([&] { return got.size() == 1; }));
  ASSERT_TRUE(gfnPostIfFree("Streetlux|3", "DataChanged"));
  EXPECT_TRUE(waitFor([&] { return got.size() == 2; }));
  // Records with their command, in one transaction: the bell rings once both are in.
  ScratchRecords.ReDim(1);
  ScratchRecords(1) = makeRecord("/x/a.ies", 1, 2);
  std::string error;
  EXPECT_EQ(gfnSendRecordsAndWait(1, 1, 1, "Streetlux", "3", "Start", error), 1) << error;
  EXPECT_TRUE(waitFor([&] { return got.size() == 3; }));
  // Another mailbox's post is not this one's.
  gsbPostCommand("Streetlux", "4", "Close");
  gsbPostCommand("Streetlux", "3", "Unsaved");
  EXPECT_TRUE(waitFor([&] { return got.size() == 4; }));
  EXPECT_EQ(got, (std::vector<std::string>{"MoveWin,1,2,-1,-1", "DataChanged", "Start", "Unsaved"}));
  EXPECT_EQ(key("Streetlux|4"), "Close");

  // A stopped poll stays stopped: the bell, heard at once, makes no tick.
  timer.stop();
  const int before = ticks;
  gsbPostCommand("Streetlux", "3", "Close");
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(ticks, before);
  EXPECT_EQ(key("Streetlux|3"), "Close");
}

TEST_F(ToolsTest, APostDuringATickIsTakenRightAfterItAndNeverInsideIt) {
  QTimer timer;
  timer.setInterval(kHourMs);
  int ticks = 0, depth = 0, deepest = 0;
  std::vector<std::string> got;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    deepest = std::max(deepest, ++depth);
    const std::string c = gfnTakeCommand("Streetlux", "3");
    if (!c.empty()) got.push_back(c);
    if (c == "DataChanged") {
      // Events flow inside this tick (as in a wait or a modal dialog) while the next post rings.
      gsbPostCommand("Streetlux", "3", "MoveWin,1,2,-1,-1");
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      EXPECT_EQ(got.size(), 1u);
    }
    --depth;
  });
  gsbStartPolling(timer, "Streetlux", "3");
  ASSERT_TRUE(waitFor([&] { return ticks == 1; }));
  gsbPostCommand("Streetlux", "3", "DataChanged");
  EXPECT_TRUE(waitFor([&] { return got.size() == 2; }));
  EXPECT_EQ(got, (std::vector<std::string>{"DataChanged", "MoveWin,1,2,-1,-1"}));
  EXPECT_EQ(deepest, 1);
}

TEST_F(ToolsTest, ARunningToolTakesAHostCommandAsSoonAsItIsPosted) {
  setenv("VELDRA_TESTTOOL_POLL_MS", std::to_string(kHourMs).c_str(), 1);
  const std::string key = startReadyTool();
  unsetenv("VELDRA_TESTTOOL_POLL_MS");
  // The first command may meet the tool's first tick; the second only its bell.
  gsbMoveTool(kTool, key, 5, 6);
  ASSERT_TRUE(waitForLog(key, "got MoveWin,5,6,-1,-1"));
  gsbMoveTool(kTool, key, 7, 8);
  EXPECT_TRUE(waitForLog(key, "got MoveWin,7,8,-1,-1"));
}

// Tools that end by themselves, as a user closes their windows one after another, are each
// collected as they end, the last one too: none stays a defunct child of the host until its next
// start or close of a tool. The test makes no call that looks at processes while it waits.
TEST_F(ToolsTest, ToolsThatEndByThemselvesAreCollectedAsTheyEnd) {
  const std::vector<std::string> keys = startReadyTools(3);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    const int pid = static_cast<int>(RunningTools.ProcessId(int(i) + 1));
    const std::string proc = "/proc/" + std::to_string(pid);
    const int ends = platform::Processes::EndDescriptor(pid);
    ASSERT_GE(ends, 0);
    gsbPostCommand(kTool, keys[i], "Close");
    EXPECT_EQ(waitForHostCommand(), "CloseRemove," + kTool + "," + keys[i]);
    // Readable from the end on; done once the entry of the process has gone from /proc.
    EXPECT_TRUE(waitOnDescriptor(ends, [&] { return !std::filesystem::exists(proc); }, 60000));
    close(ends);
  }
}

TEST_F(ToolsTest, InstanceKeysCountUpAndCloseAllEndsEveryLiveInstance) {
  ASSERT_EQ(startReadyTools(3), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(gfnAnyToolOpen(), -1);
  RunningTools.InstanceKey(3) = "-99";  // marked closed: not ended here
  const int pid1 = static_cast<int>(RunningTools.ProcessId(1));
  const int pid2 = static_cast<int>(RunningTools.ProcessId(2));
  const int pid3 = static_cast<int>(RunningTools.ProcessId(3));
  // The wait lets events flow: what runs meanwhile sees the closing flag.
  bool closingSeen = false;
  QTimer::singleShot(0, [&] { closingSeen = ClosingTools == -1; });

  EXPECT_EQ(gfnCloseAllTools(), -1);
  EXPECT_TRUE(closingSeen);
  EXPECT_EQ(ClosingTools, 0);
  EXPECT_EQ(RunningTools.Count(), 0);
  EXPECT_FALSE(platform::Processes::IsAlive(pid1));
  EXPECT_FALSE(platform::Processes::IsAlive(pid2));
  EXPECT_TRUE(platform::Processes::IsAlive(pid3));
  platform::Processes::CloseOrTerminate(pid3, 1.0);

  EXPECT_EQ(startReadyTool(), "1");
}

TEST_F(ToolsTest, BroadcastsSkipTheSenderAndClosedInstances) {
  ASSERT_EQ(startReadyTools(4), (std::vector<std::string>{"1", "2", "3", "4"}));
  RunningTools.InstanceKey(4) = "-99";
  // A live instance whose window caption is not its tool's name (an embedded viewer shows its
  // file's name) is told too; one whose process has ended is not.
  addEntry("Glimpser", "5", RunningTools.ProcessId(1));
  addEntry("Glimpser", "6", 0);
  gsbBroadcastDataChanged("2");
  EXPECT_TRUE(waitForLog("1", "got DataChanged"));
  EXPECT_TRUE(waitForLog("3", "got DataChanged"));
  EXPECT_EQ(key("Glimpser|5"), "DataChanged");
  EXPECT_EQ(key("Glimpser|6"), "");
  setKey("Glimpser|5", "");
  gsbBroadcastDeleteFile("/x/a,b.ies");
  for (const char* k : {"1", "2", "3"}) EXPECT_TRUE(waitForLog(k, "got DeleteFile,/x/a,b.ies")) << k;
  EXPECT_EQ(log("2").find("DataChanged"), std::string::npos);
  EXPECT_EQ(log("4").find("got"), std::string::npos);
  EXPECT_EQ(key("Glimpser|5"), "DeleteFile,/x/a,b.ies");
  EXPECT_EQ(key("Glimpser|6"), "");
}

TEST_F(ToolsTest, CascadeAndTilePostTheirPositions) {
  ASSERT_EQ(startReadyTools(3), (std::vector<std::string>{"1", "2", "3"}));
  addEntry(kTool, "9", 0);  // its process is gone: skipped without moving the offsets on
  gsbCascadeTools(200, 0);
  EXPECT_TRUE(waitForLog("1", "got MoveWin,200,0,-1,-1"));
  EXPECT_TRUE(waitForLog("2", "got MoveWin,230,30,-1,-1"));
  EXPECT_TRUE(waitForLog("3", "got MoveWin,260,60,-1,-1"));
  EXPECT_EQ(key(kTool + "|9"), "");

  // 9000 twips at 15 twips a pixel over 3 instances: 200 pixels each.
  gsbTileTools(9000, 100, 0);
  EXPECT_TRUE(waitForLog("1", "got MoveWin, 100, 0,-1,-1"));
  EXPECT_TRUE(waitForLog("2", "got MoveWin, 300, 0,-1,-1"));
  EXPECT_TRUE(waitForLog("3", "got MoveWin, 500, 0,-1,-1"));

  gsbMoveTool(kTool, "2", 5, 6);
  EXPECT_TRUE(waitForLog("2", "moved 5 6"));
}

TEST_F(ToolsTest, CascadeStartsANewColumnAfterTwelveWindows) {
  std::vector<std::string> keys;
  for (int i = 1; i <= 14; ++i) keys.push_back(std::to_string(i));
  ASSERT_EQ(startReadyTools(14), keys);
  gsbCascadeTools(200, 0);
  for (int i = 1; i <= 12; ++i) {
    const int d = 30 * (i - 1);
    EXPECT_TRUE(waitForLog(std::to_string(i), "got MoveWin," + std::to_string(200 + d) + "," +
                                                  std::to_string(d) + ",-1,-1")) << i;
  }
  EXPECT_TRUE(waitForLog("13", "got MoveWin,260,0,-1,-1"));
  EXPECT_TRUE(waitForLog("14", "got MoveWin,290,30,-1,-1"));
}

TEST_F(ToolsTest, TilingOneInstanceGivesNoShare) {
  ASSERT_EQ(startReadyTool(), "1");
  gsbTileTools(9000, 40, 7);
  EXPECT_TRUE(waitForLog("1", "got MoveWin, 40, 7,-1,-1"));
  EXPECT_EQ(gfnAnyToolOpen(), -1);
}

TEST_F(ToolsTest, HelpTopicsChooseTheirPathAndAMissingPageIsSaid) {
  HelpPath1 = home_ + "/tools/VeldraDesk-HTML.chm";
  HelpPath2 = home_ + "/other/VeldraDesk-HTML.chm";
  gsbShowHelp(302);
  gsbShowHelp(11);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_NE(shown_[0].prompt.find(home_ + "/tools/VeldraDesk-HTML/302.htm"), std::string::npos)
      << shown_[0].prompt;
  EXPECT_NE(shown_[1].prompt.find(home_ + "/other/VeldraDesk-HTML/11.htm"), std::string::npos)
      << shown_[1].prompt;
}

}  // namespace

namespace {

// A tool that another program started with this host's six fields (the test tool under the
// library tool's name) becomes an instance of the host once its process is found, and then takes
// the host's posts like any instance; a process started with other fields names no sender.
TEST_F(ToolsTest, AToolStartedElsewhereWithTheHostsFieldsIsAdopted) {
  namespace P = platform::Processes;
  const std::string program = home_ + "/elsewhere/CatalyxKeeper";
  std::filesystem::create_directories(home_ + "/elsewhere");
  std::filesystem::copy_file(std::string(VELDRA_BIN_DIR) + "/" + kTool, program);
  const std::string fields = gfnToolStartFields(4242, 0, "L1", 0, ExchangeSection);
  const auto started = P::Start(program, {fields});
  ASSERT_TRUE(started.ok()) << started.error;
  const std::string logFile = home_ + "/data/CatalyxKeeper-L1.log";
  ASSERT_TRUE(waitForFolderEvents(
      platform::KnownFolders::UserDataFolder(true),
      [&] { return readText(logFile).find("ready\n") != std::string::npos; }, 60000));

  EXPECT_EQ(gfnAdoptStartedTool("CatalyxKeeper", "L2", 4242), 0) << "another key";
  EXPECT_EQ(gfnAdoptStartedTool("CatalyxKeeper", "L1", 4243), 0) << "another host window";
  EXPECT_EQ(gfnAdoptStartedTool(kTool, "L1", 4242), 0) << "another program";
  EXPECT_EQ(gfnAdoptStartedTool("CatalyxKeeper", ClosedInstanceKey, 4242), 0);
  EXPECT_EQ(RunningTools.Count(), 0);
  ASSERT_EQ(gfnAdoptStartedTool("CatalyxKeeper", "L1", 4242), 1);
  EXPECT_EQ(RunningTools.ToolName(1), "CatalyxKeeper");
  EXPECT_EQ(RunningTools.InstanceKey(1), "L1");
  EXPECT_EQ(RunningTools.ProcessId(1), started.pid);

  std::string error;
  EXPECT_EQ(gfnPostAndWait("CatalyxKeeper", "L1", "Close", error), 0);
  EXPECT_EQ(waitForHostCommand(), "CloseRemove,CatalyxKeeper,L1");
  EXPECT_TRUE(P::Wait(started.pid, 60));
  EXPECT_EQ(gfnAdoptStartedTool("CatalyxKeeper", "L1", 4242), 0) << "ended";
}

TEST(StartedWithHostFields, AllOfWindowHostKeyInstanceAndSectionMustMatch) {
  ToolFrame::ExchangeSection = "Data Exchange_3";
  struct Case {
    std::vector<std::string> args;
    bool expected;
  } cases[] = {
      {{"4242,1,VeldraZV,L1,0,Data Exchange_3"}, true},
      {{"4242,1,VeldraZV,L1,0,Data", "Exchange_3"}, true},  // the section split at its blank
      {{"4242,0,VeldraZV,L1,17,Data Exchange_3"}, true},
      {{"4243,1,VeldraZV,L1,0,Data Exchange_3"}, false},
      {{"4242,1,Other,L1,0,Data Exchange_3"}, false},
      {{"4242,1,VeldraZV,L2,0,Data Exchange_3"}, false},
      {{"4242,1,VeldraZV,L1,0,Data Exchange_4"}, false},
      {{"4242,1,VeldraZV,L1,0"}, false},
      {{"4242,1,VeldraZV,L1,0,Data Exchange_3,x"}, false},
      {{}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(gfnStartedWithHostFields(c.args, 4242, "L1"), c.expected) << testing::PrintToString(c.args);
  ToolFrame::ExchangeSection = "Data Exchange";
}

TEST(RunningPrograms, FindsThisUsersProcessesByTheirProgramFileWithTheirArguments) {
  namespace P = platform::Processes;
  // The child says "ready" into a pipe of ours, which it opens by its name in /proc, once its
  // program runs with its arguments.
  int ready[2];
  ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
  const std::string readyPath = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(ready[1]);
  const auto helper = P::Start(PROC_HELPER, {"stubborn", readyPath});
  ASSERT_TRUE(helper.ok()) << helper.error;
  pollfd said{ready[0], POLLIN, 0};
  EXPECT_EQ(poll(&said, 1, 60000), 1);
  close(ready[0]);
  close(ready[1]);
  auto find = [&] {
    for (const auto& p : P::RunningPrograms(std::filesystem::path(PROC_HELPER).filename()))
      if (p.pid == helper.pid) return p.args;
    return std::vector<std::string>{};
  };
  EXPECT_EQ(find(), (std::vector<std::string>{"stubborn", readyPath}));
  for (const auto& p : P::RunningPrograms("exchange_tools_tests")) EXPECT_NE(p.pid, helper.pid);
  ASSERT_TRUE(P::Terminate(helper.pid));
  EXPECT_TRUE(find().empty());
}

}  // namespace
