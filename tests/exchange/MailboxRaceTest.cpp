// Several senders of one mailbox at once: every command reaches the receiver whole and on its
// own, however the posts and the receiver's takes interleave.
#include <QApplication>

#include <algorithm>
#include <fstream>
#include <set>
#include <thread>

#include "exchange/ToolFrameTools.h"
#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "runtime/Clock.h"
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
  const std::string go = home_ + "/go";
  std::vector<int> pids;
  std::set<std::string> sent;
  for (int i = 1; i <= 6; ++i) {
    const std::string command = "RefreshLoadedCount,poster," + std::to_string(i);
    sent.insert(command);
    const auto r = platform::Processes::Start(MAILBOX_POSTER, {go, command});
    ASSERT_TRUE(r.ok()) << r.error;
    pids.push_back(r.pid);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // all of them waiting for the go
  std::ofstream(go) << "go";
  std::vector<std::string> received;
  const double start = rt::MonotonicSeconds();
  while (received.size() < sent.size() && rt::MonotonicSeconds() - start < 15) {
    const std::string c = gfnTakeCommand(HostMailboxKey, "");
    if (!c.empty()) received.push_back(c);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(std::set<std::string>(received.begin(), received.end()), sent);
  EXPECT_EQ(received.size(), sent.size());
  for (int pid : pids) {
    EXPECT_TRUE(platform::Processes::Wait(pid, 10));
    EXPECT_EQ(platform::Processes::ExitCode(pid), 0);
  }
}

// Six tools send a file each with "SendNewData" at the same moment: the receiver, taking each
// command together with the section as the host does, finds every sender's own file with its
// command, never another sender's.
TEST_F(MailboxRaceTest, SimultaneousSendersKeepTheirRecordsWithTheirCommands) {
  const std::string go = home_ + "/go";
  std::vector<int> pids;
  for (int i = 1; i <= 6; ++i) {
    const auto r = platform::Processes::Start(
        MAILBOX_POSTER, {go, "SendNewData,poster," + std::to_string(i), "/p/file" + std::to_string(i) + ".ies"});
    ASSERT_TRUE(r.ok()) << r.error;
    pids.push_back(r.pid);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::ofstream(go) << "go";
  std::set<std::string> senders;
  const double start = rt::MonotonicSeconds();
  while (senders.size() < 6 && rt::MonotonicSeconds() - start < 15) {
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
  for (int pid : pids) {
    EXPECT_TRUE(platform::Processes::Wait(pid, 10));
    EXPECT_EQ(platform::Processes::ExitCode(pid), 0);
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
