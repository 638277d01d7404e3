#include "platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/KnownFolders.h"
#include "runtime/RuntimeError.h"
#include "tests/SmallDisk.h"
#include "tests/platform_core/TempFolder.h"

using platform::SettingsStore;
using platform::StoreError;
using Pairs = std::vector<std::pair<std::string, std::string>>;

namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  TempFolder tmp;
  std::string dbPath = tmp / "store/settings.db";
  SettingsStore store{dbPath};
};

unsigned modeOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0xFFFF;
  return st.st_mode & 0777;
}

std::string storeErrorOf(const std::string& path) {
  try {
    SettingsStore s(path);
  } catch (const StoreError& e) {
    return e.what();
  }
  return {};
}

}  // namespace

TEST_F(SettingsStoreTest, NamesIgnoreLetterCaseAndKeepTheirFirstSpelling) {
  store.SaveSetting("VeldraDesk", "Data Exchange", "Filename1", "a.ies");
  EXPECT_EQ(store.GetSetting("VELDRADESK", "data exchange", "FILENAME1"), "a.ies");
  store.SaveSetting("veldradesk", "DATA EXCHANGE", "filename1", "b.ies");
  EXPECT_EQ(store.GetSetting("VeldraDesk", "Data Exchange", "Filename1"), "b.ies");
  EXPECT_EQ(store.GetAllSettings("VeldraDesk", "Data Exchange"), (Pairs{{"Filename1", "b.ies"}}));
  // Application, section and key are separate names, not one joined path.
  store.SaveSetting("A", "B C", "D", "1");
  EXPECT_EQ(store.GetSetting("A B", "C", "D", "missing"), "missing");
}

TEST_F(SettingsStoreTest, SectionListsKeysInOrderOfFirstWrite) {
  store.SaveSetting("Veldra32", "Tool_DefaultKeywords", "K3", "three");
  store.SaveSetting("Veldra32", "Tool_DefaultKeywords", "K1", "one");
  store.SaveSetting("Veldra32", "Tool_DefaultKeywords", "K2", "two");
  store.SaveSetting("Veldra32", "Other", "X", "x");
  store.SaveSetting("Veldra32", "TOOL_DEFAULTKEYWORDS", "k3", "THREE");  // keeps its place
  EXPECT_EQ(store.GetAllSettings("veldra32", "tool_defaultkeywords"),
            (Pairs{{"K3", "THREE"}, {"K1", "one"}, {"K2", "two"}}));

  store.DeleteSetting("Veldra32", "tool_defaultKeywords");
  EXPECT_TRUE(store.GetAllSettings("Veldra32", "Tool_DefaultKeywords").empty());
  EXPECT_EQ(store.GetSetting("Veldra32", "Tool_DefaultKeywords", "K1", "gone"), "gone");
  EXPECT_EQ(store.GetSetting("Veldra32", "Other", "X"), "x");  // other sections stay

  // A section written after its deletion starts its order anew.
  store.SaveSetting("Veldra32", "Tool_DefaultKeywords", "K2", "b");
  store.SaveSetting("Veldra32", "Tool_DefaultKeywords", "K3", "c");
  EXPECT_EQ(store.GetAllSettings("Veldra32", "Tool_DefaultKeywords"),
            (Pairs{{"K2", "b"}, {"K3", "c"}}));
  EXPECT_TRUE(store.GetAllSettings("Veldra32", "NoSuchSection").empty());
  store.DeleteSetting("Veldra32", "NoSuchSection");  // deleting a missing section is no fault
}

TEST_F(SettingsStoreTest, EmptiedKeyReadsEmptyMissingKeyReadsDefault) {
  struct Case {
    const char* what;
    std::vector<std::string> saves;  // saved into the key in turn
    std::string defaultValue;
    std::string expected;
  };
  const Case cases[] = {
      {"missing, empty default", {}, "", ""},
      {"missing, default", {}, "dflt", "dflt"},
      {"saved empty", {""}, "dflt", ""},
      {"emptied after a value", {"cmd,1", ""}, "dflt", ""},
      {"value", {"", "v"}, "dflt", "v"},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string key = "Key" + std::to_string(++n);
    for (const std::string& v : c.saves) store.SaveSetting("VeldraDesk", "Data Exchange", key, v);
    EXPECT_EQ(store.GetSetting("VeldraDesk", "Data Exchange", key, c.defaultValue), c.expected)
        << c.what;
  }
  // An emptied key still exists: it is listed with the empty text.
  Pairs all = store.GetAllSettings("VeldraDesk", "Data Exchange");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1], (std::pair<std::string, std::string>{"Key4", ""}));
}

TEST_F(SettingsStoreTest, ValuesComeBackByteForByte) {
  std::string candela;
  for (int i = 0; candela.size() < 600'000; ++i) candela += std::to_string(i * 0.37) + ",";
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes.push_back(static_cast<char>(b));
  const std::pair<const char*, std::string> cases[] = {
      {"candela table", candela},
      {"lines joined by CR LF", "[TEST] one\r\n[MANUFAC] two\r\n"},
      {"lone CR and LF", "a\rb\nc\r"},
      {"Windows-1252 bytes", "\x93quoted\x94 \x96 90\xb0 caf\xe9"},
      {"NUL inside", std::string("a\0b\0", 4)},
      {"every byte", allBytes},
      {"blanks kept", "  1 "},
  };
  for (const auto& [what, value] : cases) {
    store.SaveSetting("VeldraDesk", "Data Exchange", "Candela1", value);
    std::string back = store.GetSetting("VeldraDesk", "Data Exchange", "Candela1");
    EXPECT_EQ(back.size(), value.size()) << what;
    EXPECT_TRUE(back == value) << what;
  }
  // Another connection reads the same bytes from the file.
  SettingsStore other(dbPath);
  store.SaveSetting("VeldraDesk", "Data Exchange", "Candela1", candela);
  EXPECT_TRUE(other.GetSetting("VeldraDesk", "Data Exchange", "Candela1") == candela);
}

TEST_F(SettingsStoreTest, TakeReturnsTheValueAndEmptiesTheKey) {
  store.SaveSetting("VeldraDesk", "Data Exchange", "Streetlux|3", "Start");
  EXPECT_EQ(store.TakeSetting("VeldraDesk", "data exchange", "STREETLUX|3"), "Start");
  EXPECT_EQ(store.GetSetting("VeldraDesk", "Data Exchange", "Streetlux|3", "dflt"), "");
  EXPECT_EQ(store.TakeSetting("VeldraDesk", "Data Exchange", "Streetlux|3"), "");
  // Emptied, never deleted: the key keeps its place in the section.
  EXPECT_EQ(store.GetAllSettings("VeldraDesk", "Data Exchange"), (Pairs{{"Streetlux|3", ""}}));
  // Taking a missing key creates nothing.
  EXPECT_EQ(store.TakeSetting("VeldraDesk", "Data Exchange", "VeldraZV"), "");
  EXPECT_EQ(store.GetAllSettings("VeldraDesk", "Data Exchange").size(), 1u);
}

TEST_F(SettingsStoreTest, OtherConnectionSeesWritesAndDeletionsAtOnce) {
  SettingsStore other(dbPath);
  EXPECT_EQ(other.GetSetting("VeldraDesk", "Data Exchange", "Active", "False"), "False");
  store.SaveSetting("VeldraDesk", "Data Exchange", "Active", "True");
  EXPECT_EQ(other.GetSetting("VeldraDesk", "Data Exchange", "Active", "False"), "True");
  EXPECT_EQ(other.TakeSetting("VeldraDesk", "Data Exchange", "Active"), "True");
  EXPECT_EQ(store.GetSetting("VeldraDesk", "Data Exchange", "Active", "False"), "");
  store.DeleteSetting("VeldraDesk", "Data Exchange");
  EXPECT_EQ(other.GetSetting("VeldraDesk", "Data Exchange", "Active", "False"), "False");
  EXPECT_TRUE(other.GetAllSettings("VeldraDesk", "Data Exchange").empty());
}

TEST_F(SettingsStoreTest, AfterCommitRunsOnceOthersSeeTheSavesAndNeverAfterARollback) {
  SettingsStore other(dbPath);
  std::vector<std::string> seen;
  const auto look = [&] { seen.push_back(other.GetSetting("VeldraDesk", "Data Exchange", "Streetlux|3", "none")); };
  store.AfterCommit(look);  // outside a transaction: at once
  EXPECT_EQ(seen, (std::vector<std::string>{"none"}));

  store.Transaction([&] {
    store.SaveSetting("VeldraDesk", "Data Exchange", "Streetlux|3", "Start");
    store.Transaction([&] { store.AfterCommit(look); });
    EXPECT_EQ(seen.size(), 1u);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"none", "Start"}));

  EXPECT_THROW(store.Transaction([&] {
    store.SaveSetting("VeldraDesk", "Data Exchange", "Streetlux|3", "Close");
    store.AfterCommit(look);
    throw std::runtime_error("writer failed");
  }),
               std::runtime_error);
  store.Transaction([] {});
  EXPECT_EQ(seen, (std::vector<std::string>{"none", "Start"}));
}

TEST_F(SettingsStoreTest, TransactionIsSeenWholeOrNotAtAll) {
  SettingsStore other(dbPath);
  store.SaveSetting("VeldraDesk", "Data Exchange", "Filename1", "old.ies");

  // Inside the transaction the writer reads its own saves; others see the old state until commit.
  store.Transaction([&] {
    store.SaveSetting("VeldraDesk", "Data Exchange", "Filename1", "");
    store.SaveSetting("VeldraDesk", "Data Exchange", "Filename1", "new.ies");
    store.SaveSetting("VeldraDesk", "Data Exchange", "Candela1", "1,2,3");
    EXPECT_EQ(store.GetSetting("VeldraDesk", "Data Exchange", "Filename1"), "new.ies");
    EXPECT_EQ(other.GetSetting("VeldraDesk", "Data Exchange", "Filename1"), "old.ies");
    EXPECT_EQ(other.GetSetting("VeldraDesk", "Data Exchange", "Candela1", "none"), "none");
  });
  EXPECT_EQ(other.GetSetting("VeldraDesk", "Data Exchange", "Filename1"), "new.ies");
  EXPECT_EQ(other.GetSetting("VeldraDesk", "Data Exchange", "Candela1"), "1,2,3");

  // An exception rolls every save back, also the nested ones, and reaches the caller.
  EXPECT_THROW(store.Transaction([&] {
    store.SaveSetting("VeldraDesk", "Data Exchange", "Filename1", "half.ies");
    store.Transaction([&] { store.SaveSetting("VeldraDesk", "Data Exchange", "Candela1", "9"); });
    store.DeleteSetting("VeldraDesk", "Data Exchange");
    throw std::runtime_error("writer failed");
  }),
               std::runtime_error);
  EXPECT_EQ(other.GetSetting("VeldraDesk", "Data Exchange", "Filename1"), "new.ies");
  EXPECT_EQ(store.GetSetting("VeldraDesk", "Data Exchange", "Candela1"), "1,2,3");

  // A nested call joins the outer one; its own failure undoes only its own saves.
  store.Transaction([&] {
    store.SaveSetting("VeldraDesk", "Data Exchange", "Filename1", "kept.ies");
    try {
      store.Transaction([&] {
        store.SaveSetting("VeldraDesk", "Data Exchange", "Candela1", "lost");
        throw rt::RuntimeError(9);
      });
    } catch (const rt::RuntimeError&) {
    }
    EXPECT_EQ(other.GetSetting("VeldraDesk", "Data Exchange", "Filename1"), "new.ies");
  });
  EXPECT_EQ(other.GetSetting("VeldraDesk", "Data Exchange", "Filename1"), "kept.ies");
  EXPECT_EQ(other.GetSetting("VeldraDesk", "Data Exchange", "Candela1"), "1,2,3");

  // The store works normally after all of this.
  store.SaveSetting("VeldraDesk", "Data Exchange", "Candela1", "4");
  EXPECT_EQ(other.GetSetting("VeldraDesk", "Data Exchange", "Candela1"), "4");
}

TEST(SettingsStoreFiles, FileIsPrivateToItsUserWhateverTheUmask) {
  TempFolder tmp;
  mode_t old = umask(0);
  {
    SettingsStore store(tmp / "a/b/settings.db");
    store.SaveSetting("VeldraDesk", "Startup", "Left", "1200");
    EXPECT_EQ(modeOf(tmp / "a"), 0700u);
    EXPECT_EQ(modeOf(tmp / "a/b"), 0700u);
    EXPECT_EQ(modeOf(tmp / "a/b/settings.db"), 0600u);
    EXPECT_EQ(modeOf(tmp / "a/b/settings.db-wal"), 0600u);
    EXPECT_EQ(modeOf(tmp / "a/b/settings.db-shm"), 0600u);
  }
  umask(old);
  // A store file left with wider rights is narrowed when opened.
  chmod((tmp / "a/b/settings.db").c_str(), 0644);
  SettingsStore again(tmp / "a/b/settings.db");
  EXPECT_EQ(modeOf(tmp / "a/b/settings.db"), 0600u);
  EXPECT_EQ(again.GetSetting("VeldraDesk", "Startup", "Left"), "1200");
}

TEST(SettingsStoreFiles, UnusableFileRaisesStoreErrorNamingIt) {
  TempFolder tmp;
  {
    std::ofstream f(tmp / "text.db", std::ios::binary);
    for (int i = 0; i < 200; ++i) f << "[TEST] this is not a settings store\r\n";
  }
  std::string msg = storeErrorOf(tmp / "text.db");
  EXPECT_NE(msg.find(tmp / "text.db"), std::string::npos) << msg;
  EXPECT_NE(msg.find("not a settings store"), std::string::npos) << msg;

  std::filesystem::create_directory(tmp / "folder.db");
  msg = storeErrorOf(tmp / "folder.db");
  EXPECT_NE(msg.find(tmp / "folder.db"), std::string::npos) << msg;

  { std::ofstream f(tmp / "plainfile"); }
  msg = storeErrorOf(tmp / "plainfile/settings.db");
  EXPECT_NE(msg.find(tmp / "plainfile/settings.db"), std::string::npos) << msg;
}

TEST(SettingsStoreFiles, AFullDiskIsToldAsSuchAtTheOpenAndAtASave) {
  {
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "no right to mount a file system of the test's own";
    disk.Fill();
    const std::string msg = storeErrorOf(disk.path() + "/settings.db");
    EXPECT_NE(msg.find("the disk is full"), std::string::npos) << msg;
    EXPECT_NE(msg.find(disk.path() + "/settings.db"), std::string::npos) << msg;
  }
  SmallDisk disk;
  SettingsStore store(disk.path() + "/settings.db");
  store.SaveSetting("VeldraDesk", "Startup", "Left", "1200");
  disk.Fill();
  try {
    store.SaveSetting("VeldraDesk", "Data Exchange", "Candela1", std::string(200000, '7'));
    ADD_FAILURE() << "saved on a full disk";
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), rt::errDiskFull) << e.what();
    EXPECT_NE(std::string(e.what()).find("no room left on the disk"), std::string::npos) << e.what();
  }
  EXPECT_EQ(store.GetSetting("VeldraDesk", "Startup", "Left"), "1200");
}

// A folder that cannot be written is named as such, whether the store is yet to be made there or
// was made before the folder became read-only (its journal files go beside it).
TEST(SettingsStoreFiles, AReadOnlyFolderIsNamedAsSuch) {
  for (const bool made : {false, true}) {
    SmallDisk disk(!made);
    if (!disk.mounted()) GTEST_SKIP() << "no right to mount a file system of the test's own";
    const std::string path = disk.path() + "/settings.db";
    if (made) {
      { SettingsStore(path).SaveSetting("VeldraDesk", "Startup", "Left", "1200"); }
      ASSERT_TRUE(disk.MakeReadOnly());
    }
    try {
      SettingsStore store(path);
      ADD_FAILURE() << "opened in a read-only folder";
    } catch (const StoreError& e) {
      EXPECT_EQ(e.kind(), StoreError::ReadOnly) << e.what();
      EXPECT_EQ(std::string(e.what()),
                "The settings store " + path + " cannot be used: its folder " + disk.path() + " is read-only");
    }
  }
}

TEST(SettingsStoreFiles, DamagedPagesRaiseStoreErrorNotACrash) {
  TempFolder tmp;
  std::string path = tmp / "settings.db";
  {
    SettingsStore store(path);
    store.Transaction([&] {
      for (int i = 0; i < 400; ++i)
        store.SaveSetting("VeldraDesk", "S", "K" + std::to_string(i), std::string(300, 'x'));
    });
  }
  // Close cleanly (checkpointed), then overwrite everything after the first page with garbage.
  ASSERT_FALSE(std::filesystem::exists(path + "-wal") &&
               std::filesystem::file_size(path + "-wal") > 0);
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096);
    std::string junk(60'000, '\xA5');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  try {
    SettingsStore store(path);
    (void)store.GetAllSettings("VeldraDesk", "S");
    (void)store.GetSetting("VeldraDesk", "S", "K399");
    ADD_FAILURE() << "a damaged store was read without an error";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
}

TEST(SettingsStoreFiles, SaveWhileAnotherProgramHoldsTheLockRaisesRuntimeError) {
  TempFolder tmp;
  std::string path = tmp / "settings.db";
  SettingsStore store(path);
  store.SaveSetting("VeldraDesk", "Data Exchange", "VeldraZV", "before");

  sqlite3* locker = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &locker), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  try {
    store.SaveSetting("VeldraDesk", "Data Exchange", "VeldraZV", "after");
    ADD_FAILURE() << "the save went through a held lock";
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), rt::errPathFileAccess);
    EXPECT_NE(e.description().find(path), std::string::npos) << e.description();
    EXPECT_NE(e.description().find("locked"), std::string::npos) << e.description();
  }
  // Reads go on while the lock is held, and nothing was lost.
  EXPECT_EQ(store.GetSetting("VeldraDesk", "Data Exchange", "VeldraZV"), "before");
  sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(locker);
  store.SaveSetting("VeldraDesk", "Data Exchange", "VeldraZV", "after");
  EXPECT_EQ(store.GetSetting("VeldraDesk", "Data Exchange", "VeldraZV"), "after");
}

TEST(SettingsStoreInstance, LiesBelowVeldraHomeAndFollowsItsReset) {
  TempFolder tmp;
  setenv("VELDRA_HOME", (tmp / "one").c_str(), 1);
  SettingsStore::ResetInstance();
  EXPECT_EQ(SettingsStore::Instance().Path(), platform::KnownFolders::StorePath());
  EXPECT_EQ(SettingsStore::Instance().Path().rfind(tmp / "one/", 0), 0u);
  platform::SaveSetting("VeldraDesk", "VeldraDesk", "BannerFilename", "banner.bmp");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "VeldraDesk", "BannerFilename"), "banner.bmp");
  EXPECT_EQ(modeOf(platform::KnownFolders::StoreFolder()), 0700u);

  setenv("VELDRA_HOME", (tmp / "two").c_str(), 1);
  SettingsStore::ResetInstance();
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "VeldraDesk", "BannerFilename", "none"), "none");
  platform::SaveSetting("VeldraDesk", "VeldraDesk", "A", "1");
  platform::DeleteSetting("VeldraDesk", "VeldraDesk");
  EXPECT_TRUE(platform::GetAllSettings("VeldraDesk", "VeldraDesk").empty());
  SettingsStore::ResetInstance();
  unsetenv("VELDRA_HOME");
}

TEST(SettingsStoreFiles, ReadOnlyStoreReadsButRefusesSaves) {
  if (geteuid() == 0) GTEST_SKIP() << "file rights do not bind the superuser";
  for (bool folderWritable : {true, false}) {
    TempFolder tmp;
    std::string path = tmp / "store/settings.db";
    {
      SettingsStore store(path);
      store.SaveSetting("VeldraDesk", "Startup", "Left", "1200");
    }
    chmod(path.c_str(), 0400);
    if (!folderWritable) chmod((tmp / "store").c_str(), 0500);
    try {
      SettingsStore store(path);
      EXPECT_EQ(store.GetSetting("VeldraDesk", "Startup", "Left"), "1200");
      try {
        store.SaveSetting("VeldraDesk", "Startup", "Left", "0");
        ADD_FAILURE() << "a read-only store took a save";
      } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), rt::errPermissionDenied);
        EXPECT_NE(e.description().find(path), std::string::npos) << e.description();
      }
      EXPECT_EQ(store.GetSetting("VeldraDesk", "Startup", "Left"), "1200");
    } catch (const StoreError& e) {
      // Without a writable folder the shared-memory file cannot be made: opening fails instead.
      EXPECT_FALSE(folderWritable) << e.what();
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    chmod((tmp / "store").c_str(), 0700);
  }
}
