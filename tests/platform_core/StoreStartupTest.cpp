// A program's start on a store that cannot serve: damaged, locked, deleted while open.
#include "platform/StoreStartup.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/KnownFolders.h"
#include "platform/SettingsStore.h"
#include "runtime/MessageHook.h"
#include "tests/platform_core/TempFolder.h"

namespace fs = std::filesystem;
using platform::SettingsStore;

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A private VELDRA_HOME and recorded message boxes answered by `answer`.
class StoreStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("VELDRA_HOME", tmp.path().c_str(), 1);
    SettingsStore::ResetInstance();
    platform::KnownFolders::StoreFolder(true);
    path = platform::KnownFolders::StorePath();
    rt::SetMsgBoxHook([this](const std::string& prompt, int style, const std::string&) {
      shown.push_back(prompt);
      return answer(style);
    });
  }
  void TearDown() override {
    rt::SetMsgBoxHook({});
    SettingsStore::ResetInstance();
    unsetenv("VELDRA_HOME");
  }
  // Leaves a store whose pages after the first are overwritten: it opens, but reading it fails.
  void writeDamagedStore() {
    {
      SettingsStore store(path);
      store.Transaction([&] {
        for (int i = 0; i < 400; ++i) store.SaveSetting("VeldraDesk", "S", "K" + std::to_string(i), std::string(300, 'x'));
      });
    }
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(20000);
    const std::string junk(60'000, '\xA5');
    f.write(junk.data(), std::streamsize(junk.size()));
  }
  std::vector<std::string> asideFiles() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path()))
      if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0) out.push_back(e.path().string());
    return out;
  }

  TempFolder tmp;
  std::string path;
  std::vector<std::string> shown;
  std::function<int(int)> answer = [](int) { return int(rt::vbOK); };
};

TEST_F(StoreStartupTest, DamagedStoreIsKeptAsideAndAFreshOneUsedWhenTheUserAgrees) {
  writeDamagedStore();
  const std::string damaged = readAll(path);
  answer = [](int style) { return (style & 7) == rt::vbYesNo ? int(rt::vbYes) : int(rt::vbOK); };

  ASSERT_TRUE(platform::OpenStoreForStart());
  ASSERT_GE(shown.size(), 1u);
  EXPECT_NE(shown[0].find(path), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("damaged"), std::string::npos) << shown[0];
  // The damaged file is kept, byte for byte, under a dated name; the program runs on a fresh store.
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readAll(aside[0]), damaged);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[1].find(aside[0]), std::string::npos) << shown[1];
  platform::SaveSetting("VeldraDesk", "Startup", "Left", "1200");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Startup", "Left"), "1200");
  EXPECT_TRUE(platform::GetAllSettings("VeldraDesk", "S").empty());
}

TEST_F(StoreStartupTest, DamagedStoreIsLeftAloneWhenTheUserDeclines) {
  for (const char* content : {"", "[TEST] this is not a settings store\r\n"}) {
    SCOPED_TRACE(*content ? "text file" : "damaged pages");
    shown.clear();
    if (*content) {
      SettingsStore::ResetInstance();
      fs::remove(path + "-wal");
      fs::remove(path + "-shm");
      std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(50, '\n') << content;
    } else {
      writeDamagedStore();
    }
    const std::string before = readAll(path);
    answer = [](int) { return int(rt::vbNo); };
    EXPECT_FALSE(platform::OpenStoreForStart());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(path), std::string::npos) << shown[0];
    EXPECT_EQ(readAll(path), before);
    EXPECT_TRUE(asideFiles().empty());
  }
}

// A sound database of another layout at the store's path (another program's file) is never written
// into: the start says what it holds and offers to move it aside, as for a damaged store; No keeps
// it byte for byte and ends the program, Yes keeps it beside a fresh store.
TEST_F(StoreStartupTest, ADatabaseOfAnotherLayoutIsOfferedToBeMovedAside) {
  const struct {
    const char* what;
    const char* sql;
    const char* holds;
  } cases[] = {
      {"another program's tables", "CREATE TABLE photo(id INTEGER, name TEXT); CREATE VIEW v AS SELECT 1",
       "table photo, view v"},
      {"a table of the store's name with other columns", "CREATE TABLE setting(key TEXT, value TEXT)",
       "table setting (key, value)"},
  };
  for (const auto& c : cases) {
    for (const bool agree : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (agree ? ", Yes" : ", No"));
      SettingsStore::ResetInstance();
      for (const auto& e : fs::directory_iterator(fs::path(path).parent_path())) fs::remove(e.path());
      sqlite3* other = nullptr;
      ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(other, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(other);
      const std::string before = readAll(path);
      shown.clear();
      answer = [agree](int style) {
        return (style & 7) == rt::vbYesNo ? int(agree ? rt::vbYes : rt::vbNo) : int(rt::vbOK);
      };
      EXPECT_EQ(platform::OpenStoreForStart(), agree);
      ASSERT_GE(shown.size(), 1u);
      EXPECT_EQ(shown[0], "The settings store " + path + " is a database of another layout, not a settings store (it "
                          "holds " + c.holds + ").\r\n\r\nMove the file aside (it is kept beside the new one, named "
                          "with today's date) and start with fresh settings?");
      std::vector<std::string> aside;
      for (const auto& e : fs::directory_iterator(fs::path(path).parent_path()))
        if (e.path().filename().string().rfind("settings.db.other-", 0) == 0) aside.push_back(e.path().string());
      if (!agree) {
        EXPECT_EQ(readAll(path), before);
        EXPECT_TRUE(aside.empty());
        continue;
      }
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(readAll(aside[0]), before);
      platform::SaveSetting("VeldraDesk", "Startup", "Left", "1200");
      EXPECT_EQ(platform::GetSetting("VeldraDesk", "Startup", "Left"), "1200");
    }
  }
}

TEST_F(StoreStartupTest, LockHeldPastTheWaitIsOfferedAgain) {
  { SettingsStore store(path); }
  sqlite3* locker = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &locker), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The other program lets go while the box is up; Retry then opens the store.
  answer = [&](int style) {
    EXPECT_EQ(style & 7, rt::vbRetryCancel);
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    return int(rt::vbRetry);
  };
  EXPECT_TRUE(platform::OpenStoreForStart());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(path), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("locked"), std::string::npos) << shown[0];
  sqlite3_close(locker);
}

TEST_F(StoreStartupTest, UnreachableStoreIsSaidAndTheProgramEnds) {
  fs::remove_all(fs::path(path).parent_path());
  fs::create_directories(path);  // a folder where the file belongs
  EXPECT_FALSE(platform::OpenStoreForStart());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(path), std::string::npos) << shown[0];
}

TEST(SettingsStoreFollowsItsFile, StoreDeletedWhileOpenIsOpenedAgainAtItsPath) {
  TempFolder tmp;
  const std::string path = tmp / "settings.db";
  SettingsStore running(path);
  running.SaveSetting("VeldraDesk", "Data Exchange", "Active", "True");
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
  // What the running program writes next reaches a program that opens the store now.
  running.SaveSetting("VeldraDesk", "Data Exchange", "VeldraZV", "RefreshData");
  SettingsStore newcomer(path);
  EXPECT_EQ(newcomer.GetSetting("VeldraDesk", "Data Exchange", "VeldraZV"), "RefreshData");
  newcomer.SaveSetting("VeldraDesk", "Data Exchange", "Unfurlor|1", "Start");
  EXPECT_EQ(running.TakeSetting("VeldraDesk", "Data Exchange", "Unfurlor|1"), "Start");
}

}  // namespace
