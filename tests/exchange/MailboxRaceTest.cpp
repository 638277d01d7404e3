// Several senders of one mailbox at once: every command reaches the receiver whole and on its
// own, however the posts and the receiver's takes interleave.
#include <QApplication>
#include <QTimer>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "exchange/ToolFrameTools.h"
#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "runtime/Clock.h"
#include "tests/FolderWait.h"
#include "tests/exchange/ExchangeFixture.h"

using namespace ToolFrame;

namespace {

void ensureRaceApp() {
  static int argc = 1;
  static char name[] = "exchange_tools_tests";
  static char* argv[] = {name, nullptr};
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!QApplication::instance()) new QApplication(argc, argv);
}

class MailboxRaceTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ensureRaceApp();
    ExchangeTest::SetUp();
  }
  std::string go() const { return home_ + "/go"; }
  // Starts a poster process with its command (and file); it waits for the go.
  void startPoster(const std::vector<std::string>& commandAndFile) {
    std::vector<std::string> args{go()};
    args.insert(args.end(), commandAndFile.begin(), commandAndFile.end());
    const auto r = platform::Processes::Start(MAILBOX_POSTER, args);
    ASSERT_TRUE(r.ok()) << r.error;
    pids_.push_back(r.pid);
  }
  // The barrier: once every poster has said it is ready, all of them are released at once.
  void releasePosters() {
    const auto allReady = [&] {
      for (int pid : pids_)
        if (!std::filesystem::exists(go() + "." + std::to_string(pid) + ".ready")) return false;
      return true;
    };
    ASSERT_TRUE(waitForFolder(home_, allReady));
    std::ofstream(go()) << "go";
  }
  // Six tool processes, each sending "SendNewData,poster,<i>" with the file "/p/file<i>.ies",
  // all released at the same moment.
  void startSixSenders() {
    for (int i = 1; i <= 6; ++i) {
      startPoster({"SendNewData,poster," + std::to_string(i), "/p/file" + std::to_string(i) + ".ies"});
      if (HasFatalFailure()) return;
    }
    releasePosters();
  }
  void expectSendersEnded() {
    for (int pid : pids_) {
      EXPECT_TRUE(platform::Processes::Wait(pid, 60));
      EXPECT_EQ(platform::Processes::ExitCode(pid), 0);
    }
  }
  std::vector<int> pids_;
};

// Two programs on one store: the second post into a mailbox that still holds a command is
// refused, and succeeds once the receiver has taken the first.
TEST_F(MailboxRaceTest, PostIntoAFullMailboxIsRefusedUntilTaken) {
  platform::SettingsStore other(platform::SettingsStore::Instance().Path());
  EXPECT_TRUE(gfnPostIfFree("VeldraZV", "SendNewData,A,1"));
  EXPECT_FALSE(other.PostSetting(ExchangeApplication, ExchangeSection, "VeldraZV", "SendNewData,B,2"));
  EXPECT_EQ(gfnTakeCommand("VeldraZV", ""), "SendNewData,A,1");
  EXPECT_TRUE(other.PostSetting(ExchangeApplication, ExchangeSection, "VeldraZV", "SendNewData,B,2"));
  EXPECT_EQ(gfnTakeCommand("VeldraZV", ""), "SendNewData,B,2");
  EXPECT_EQ(gfnTakeCommand("VeldraZV", ""), "");
}

// Six tool processes post into the host's mailbox at the same moment while the receiver takes
// one command per 100 ms tick, as the host does: all six arrive, none lost or run together.
TEST_F(MailboxRaceTest, SimultaneousPostersAllReachTheHost) {
  std::set<std::string> sent;
  for (int i = 1; i <= 6; ++i) {
    const std::string command = "RefreshLoadedCount,poster," + std::to_string(i);
    sent.insert(command);
    ASSERT_NO_FATAL_FAILURE(startPoster({command}));
  }
  ASSERT_NO_FATAL_FAILURE(releasePosters());
  std::vector<std::string> received;
  const double start = rt::MonotonicSeconds();
  while (received.size() < sent.size() && rt::MonotonicSeconds() - start < 60) {
    const std::string c = gfnTakeCommand(HostMailboxKey, "");
    if (!c.empty()) received.push_back(c);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(std::set<std::string>(received.begin(), received.end()), sent);
  EXPECT_EQ(received.size(), sent.size());
  expectSendersEnded();
}

// Six tools send a file each with "SendNewData" at the same moment: the receiver, taking each
// command together with the section as the host does, finds every sender's own file with its
// command, never another sender's.
TEST_F(MailboxRaceTest, SimultaneousSendersKeepTheirRecordsWithTheirCommands) {
  startSixSenders();
  if (HasFatalFailure()) return;
  std::set<std::string> senders;
  const double start = rt::MonotonicSeconds();
  while (senders.size() < 6 && rt::MonotonicSeconds() - start < 60) {
    ExchangeTexts texts;
    const std::string c = gfnTakeCommandWithTexts(HostMailboxKey, "", texts);
    if (!c.empty()) {
      const std::string n = c.substr(c.rfind(',') + 1);
      std::string message;
      ASSERT_EQ(gfnReadRecordsFromTexts(texts, message), 0) << c << " " << message;
      ASSERT_EQ(VeldraMain::ScratchRecords.Count(), 1) << c;
      EXPECT_EQ(VeldraMain::ScratchRecords(1).Filename, "/p/file" + n + ".ies") << c;
      EXPECT_TRUE(senders.insert(n).second) << c;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(senders.size(), 6u);
  expectSendersEnded();
}

// The host writes batches for the instances it starts while six tools send a file each with their
// command. Every batch reaches its instance whole, no tool's file in it, and every command
// arrives with its own sender's file, never a batch.
TEST_F(MailboxRaceTest, HostBatchesAndToolSendsNeverMix) {
  startSixSenders();
  if (HasFatalFailure()) return;
  std::set<std::string> senders;
  int batches = 0;
  const double start = rt::MonotonicSeconds();
  while ((senders.size() < 6 || batches < 3) && rt::MonotonicSeconds() - start < 60) {
    // The host's poll.
    ExchangeTexts texts;
    const std::string c = gfnTakeCommandWithTexts(HostMailboxKey, "", texts);
    if (!c.empty()) {
      const std::string n = c.substr(c.rfind(',') + 1);
      std::string message;
      EXPECT_EQ(gfnReadRecordsFromTexts(texts, message), 0) << c << " " << message;
      if (VeldraMain::ScratchRecords.Count() >= 1) {
        EXPECT_EQ(VeldraMain::ScratchRecords(1).Filename, "/p/file" + n + ".ies") << c;
      }
      EXPECT_TRUE(senders.insert(n).second) << c;
    }
    // A tool start: the batch, then the started instance's read of it a moment later.
    const std::string batch = "/h/batch" + std::to_string(batches) + ".ies";
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1) = makeRecord(batch, 1, 2);
    const int written = gfnHostWriteRecords(1, 1, 1, true);
    if (written == 1) {
      ++batches;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::string message;
      EXPECT_EQ(gfnReadRecords(message), 0) << message;
      EXPECT_EQ(VeldraMain::ScratchRecords.Count(), 1);
      if (VeldraMain::ScratchRecords.Count() >= 1) {
        EXPECT_EQ(VeldraMain::ScratchRecords(1).Filename, batch);
      }
    } else {
      EXPECT_EQ(written, -1);  // a tool's command waits: the section holds its records
    }
    gsbReleaseSectionClaim();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(senders.size(), 6u);
  EXPECT_GE(batches, 3);
  expectSendersEnded();
}

// The process id of a program that has ended.
int endedProcessId() {
  const auto r = platform::Processes::Start("/bin/true", {});
  if (!r.ok() || !platform::Processes::Wait(r.pid, 10)) return 0;
  return r.pid;
}

std::string claimText(long long pid, long long secondsSince1970) {
  return std::to_string(pid) + "," + std::to_string(secondsSince1970);
}

// The host writes only into a section that holds no tool's records waiting with their command
// and that no other live process claims; a command that comes without records does not stop it,
// nor does its own claim. Its release empties only its own claim.
TEST_F(MailboxRaceTest, HostWritesOnlyIntoASectionFreeOfWaitingRecords) {
  const long long now = std::time(nullptr);
  const std::string ours = claimText(getpid(), now);
  const std::string otherLive = claimText(getppid(), now);
  const std::string ended = claimText(endedProcessId(), now);
  ASSERT_NE(ended, claimText(0, now));
  struct Case {
    const char* what;
    std::string mailbox, claim;
    bool writes;
  } cases[] = {
      {"free", "", "", true},
      {"a tool's command waits", "SendNewData,Glimpser,1", "", false},
      {"another live host claims", "", otherLive, false},
      {"the claim's host has ended", "", ended, true},
      {"a tool's saved file waits", " sendSavedData,Glimpser,1", "", false},
      {"a command without records waits", "RefreshLoadedCount,Glimpser,1", "", true},
      {"its own claim", "", ours, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setKey("Filename1", "/t/sent.ies");
    setKey(HostMailboxKey, c.mailbox);
    setKey(SectionClaimKey, c.claim);
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1) = makeRecord("/h/batch.ies", 1, 2);
    EXPECT_EQ(gfnHostWriteRecords(1, 1, 1, true), c.writes ? 1 : -1);
    EXPECT_EQ(key("Filename1"), c.writes ? "/h/batch.ies" : "/t/sent.ies");
    EXPECT_EQ(key(HostMailboxKey), c.mailbox);
    gsbReleaseSectionClaim();
    EXPECT_EQ(key(SectionClaimKey), c.writes ? "" : c.claim);
  }
}

// A claim that its host left behind (the host has ended, or the claim is past its time) does not
// hold a tool's send back; a live host's recent claim does, and the send then fails as into a full
// mailbox, leaving the host's records and the mailbox as they were.
TEST_F(MailboxRaceTest, OnlyALiveHostsRecentClaimHoldsASendBack) {
  const long long now = std::time(nullptr);
  const int ended = endedProcessId();
  ASSERT_GT(ended, 0);
  struct Case {
    const char* what;
    std::string claim;
    bool sent;
  } cases[] = {
      {"host ended", claimText(ended, now), true},
      {"claim past its time", claimText(getppid(), now - 2 * static_cast<long long>(SectionClaimSeconds)), true},
      {"claim without a time", std::to_string(getppid()), true},
      {"live host", claimText(getppid(), now), false},
  };
  // The host's poll, while the send waits with events flowing.
  std::string taken;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const std::string c = gfnTakeCommand(HostMailboxKey, "");
    if (!c.empty()) taken = c;
  });
  poll.start(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    taken.clear();
    setKey("Filename1", "/h/batch.ies");
    setKey(SectionClaimKey, c.claim);
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1) = makeRecord("/t/sent.ies", 1, 2);
    std::string error;
    const int written = gfnSendRecordsAndWait(1, 1, 1, HostMailboxKey, "", "SendNewData,Glimpser,1", error);
    EXPECT_EQ(written, c.sent ? 1 : -1) << error;
    EXPECT_EQ(key("Filename1"), c.sent ? "/t/sent.ies" : "/h/batch.ies");
    EXPECT_EQ(taken, c.sent ? "SendNewData,Glimpser,1" : "");
    if (!c.sent) {
      EXPECT_NE(error.find(ExchangeSection), std::string::npos) << error;
    }
    EXPECT_EQ(key(SectionClaimKey), c.claim);  // a tool never changes the claim
  }
}

// A receiver that takes nothing: the post gives up after its wait and says so; the command that
// was waiting stays as it was.
TEST_F(MailboxRaceTest, PostIntoAMailboxNeverTakenFailsAndKeepsTheWaitingCommand) {
  setKey("Streetlux|3", "DataChanged");
  std::string error;
  const double t0 = rt::MonotonicSeconds();
  EXPECT_EQ(gfnPostAndWait_Old("Streetlux", "3", "Close", error), errMailboxBusy);
  EXPECT_GE(rt::MonotonicSeconds() - t0, MailboxFreeSeconds);
  EXPECT_NE(error.find("Streetlux|3"), std::string::npos) << error;
  EXPECT_EQ(key("Streetlux|3"), "DataChanged");
}

}  // namespace
