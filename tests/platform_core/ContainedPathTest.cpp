// Stored names resolved and read inside one folder: what resolves, what is read and from where,
// and everything that would leave the folder or is no plain file counting as missing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "platform/ContainedPath.h"

namespace fs = std::filesystem;

namespace {

// lib/ with a file, a subfolder with a file, a link to a file outside, a link to the folder
// above (so "up/secret" would be the outside file) and a FIFO; "secret" lies outside lib/.
class ContainedPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(t_ / "lib/Files");
    std::ofstream(t_ / "lib/plain.txt") << "plain";
    std::ofstream(t_ / "lib/Files/One.IES") << "one";
    std::ofstream(t_ / "secret") << "outside";
    fs::create_directory_symlink(t_.path(), t_ / "lib/up");
    fs::create_symlink(t_ / "secret", t_ / "lib/link.ies");
    ASSERT_EQ(::mkfifo((t_ / "lib/pipe.ies").c_str(), 0600), 0);
    lib_ = t_ / "lib";
  }
  TempFolder t_;
  std::string lib_;
};

TEST_F(ContainedPathTest, StoredNamesResolveOnlyInsideTheFolder) {
  struct Case {
    const char* stored;
    std::string expected;
  } cases[] = {
      {"\\Files\\One.IES", lib_ + "/Files/One.IES"},
      {"\\files\\one.ies", lib_ + "/Files/One.IES"},
      {"Files/One.IES", lib_ + "/Files/One.IES"},
      {"\\..\\secret", ""},
      {"\\up\\secret", ""},
      {"\\link.ies", ""},
      {"\\pipe.ies", ""},
      {"\\Files", ""},
      {"", ""},
      {"c:\\secret", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ResolveInside(lib_ + "/", c.stored), c.expected) << c.stored;
}

TEST_F(ContainedPathTest, AFileIsReadOnceFromInsideTheFolderAndNothingElseIsRead) {
  struct Case {
    const char* stored;
    bool found;
    std::string path, bytes;
  } cases[] = {
      {"plain.txt", true, lib_ + "/plain.txt", "plain"},
      {"\\files\\ONE.ies", true, lib_ + "/Files/One.IES", "one"},  // a subfolder, any letter case
      {"\\link.ies", false, "", ""},                                // a link to a file outside
      {"\\up\\secret", false, "", ""},                              // a folder on the way is a link
      {"\\..\\secret", false, "", ""},
      {"\\Files\\..\\plain.txt", false, "", ""},
      {"\\pipe.ies", false, "", ""},  // a FIFO is not opened (the test would hang)
      {"\\Files", false, "", ""},
      {"\\missing.ies", false, "", ""},
      {"\\Files\\missing\\One.IES", false, "", ""},
  };
  for (const auto& c : cases) {
    const auto file = platform::ReadInside(lib_, c.stored, 1024);
    ASSERT_EQ(file.has_value(), c.found) << c.stored;
    if (!file) continue;
    EXPECT_EQ(file->Path, c.path) << c.stored;
    EXPECT_EQ(file->Bytes, c.bytes) << c.stored;
    EXPECT_EQ(file->Size, c.bytes.size()) << c.stored;
    EXPECT_EQ(file->Error, 0) << c.stored;
  }
  // A device is no plain file either.
  EXPECT_FALSE(platform::ReadInside("/dev", "null", 1024).has_value());
}

TEST_F(ContainedPathTest, ALargerFileGivesItsFirstBytesAndItsSizeAndAnUnreadableOneItsError) {
  const auto file = platform::ReadInside(lib_, "plain.txt", 3);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->Bytes, "pla");
  EXPECT_EQ(file->Size, 5u);
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  fs::permissions(lib_ + "/plain.txt", fs::perms::none);
  const auto refused = platform::ReadInside(lib_, "plain.txt", 1024);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->Error, EACCES);
  EXPECT_EQ(refused->Bytes, "");
}

}  // namespace
