#include "platform/StoreBells.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/KnownFolders.h"
#include "tests/platform_core/TempFolder.h"

using platform::RingStoreBell;
using platform::StoreBellWatch;

namespace {

// Readable at once: a bell is heard as soon as its ring returns, with no wait.
bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1;
}

class StoreBellsTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("VELDRA_HOME", tmp.path().c_str(), 1); }
  void TearDown() override { unsetenv("VELDRA_HOME"); }
  std::string bells() const { return platform::KnownFolders::StoreFolder() + "/bells"; }
  TempFolder tmp;
};

}  // namespace

TEST_F(StoreBellsTest, ARingWakesTheWatchersOfItsKeyOnlyAndLeavesNoFile) {
  // Before anybody watches, a ring makes nothing.
  RingStoreBell("VeldraDesk", "Data Exchange", "Streetlux|3");
  EXPECT_FALSE(std::filesystem::exists(bells()));

  StoreBellWatch mine("VeldraDesk", "Data Exchange", "Streetlux|3");
  StoreBellWatch sameKeyOtherSection("VeldraDesk", "Data Exchange_2", "Streetlux|3");
  StoreBellWatch otherKey("VeldraDesk", "Data Exchange", "Streetlux|4");
  ASSERT_GE(mine.Descriptor(), 0);
  struct stat st {};
  ASSERT_EQ(::stat(bells().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_FALSE(readable(mine.Descriptor()));
  EXPECT_FALSE(mine.Rang());

  // Names compare without letter case, as the store's do.
  RingStoreBell("veldradesk", "DATA EXCHANGE", "streetlux|3");
  EXPECT_TRUE(readable(mine.Descriptor()));
  EXPECT_TRUE(mine.Rang());
  EXPECT_FALSE(mine.Rang());  // heard once
  EXPECT_FALSE(sameKeyOtherSection.Rang());
  EXPECT_FALSE(otherKey.Rang());
  EXPECT_TRUE(std::filesystem::is_empty(bells()));

  // A file that a ringer left behind (it ended between its steps) does not silence the bell: its
  // name is what a watch of the folder hears at a ring.
  const int spy = ::inotify_init1(IN_NONBLOCK);
  ASSERT_GE(::inotify_add_watch(spy, bells().c_str(), IN_CREATE), 0);
  RingStoreBell("VeldraDesk", "Data Exchange", "Streetlux|3");
  alignas(inotify_event) char buffer[1024];
  ASSERT_GT(::read(spy, buffer, sizeof buffer), 0);
  ::close(spy);
  const std::string leftBehind = bells() + "/" + reinterpret_cast<const inotify_event*>(buffer)->name;
  EXPECT_TRUE(mine.Rang());
  ::close(::open(leftBehind.c_str(), O_WRONLY | O_CREAT, 0600));
  mine.Rang();  // the test's own file
  RingStoreBell("VeldraDesk", "Data Exchange", "Streetlux|3");
  EXPECT_TRUE(mine.Rang());
  EXPECT_FALSE(std::filesystem::exists(leftBehind));
}

TEST_F(StoreBellsTest, AFolderOthersMayWriteIsNotWatched) {
  std::filesystem::create_directories(bells());
  ::chmod(bells().c_str(), 0777);
  StoreBellWatch watch("VeldraDesk", "Data Exchange", "Streetlux|3");
  EXPECT_EQ(watch.Descriptor(), -1);
  RingStoreBell("VeldraDesk", "Data Exchange", "Streetlux|3");
  EXPECT_FALSE(watch.Rang());
}
