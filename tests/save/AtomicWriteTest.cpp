// The atomic file replace: the whole new file or the old one, never a half file or a stray
// temporary; links and permission bits kept.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SaveFixture.h"
#include "runtime/RuntimeError.h"
#include "runtime/TextFile.h"

namespace {

class AtomicWrite : public SaveTest {
 protected:
  int entries() const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++n;
    return n;
  }
};

TEST_F(AtomicWrite, CreatesAndReplacesKeepingModeAndLinks) {
  const std::string target = dir_ + "/a.ies";
  rt::WriteFileAtomic(target, "first\r\n");
  EXPECT_EQ(readFile(target), "first\r\n");
  ::chmod(target.c_str(), 0640);
  rt::WriteFileAtomic(target, "second");
  EXPECT_EQ(readFile(target), "second");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  const std::string link = dir_ + "/link.ies";
  std::filesystem::create_symlink("a.ies", link);
  rt::WriteFileAtomic(link, "through the link");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readFile(target), "through the link");
  EXPECT_EQ(entries(), 2);  // a.ies and link.ies, no temporary
}

TEST_F(AtomicWrite, FailuresRaiseTheirNumbersAndLeaveNothing) {
  struct Case {
    std::string path;
    int number;
  };
  std::filesystem::create_directory(dir_ + "/folder");
  const Case cases[] = {
      {dir_ + "/missing/x.ies", rt::errPathNotFound},
      {dir_ + "/folder", rt::errPathFileAccess},
      {"", rt::errBadFileName},
  };
  for (const Case& c : cases) {
    try {
      rt::WriteFileAtomic(c.path, "x");
      ADD_FAILURE() << c.path;
    } catch (const rt::RuntimeError& e) {
      EXPECT_EQ(e.number(), c.number) << c.path;
    }
  }
  EXPECT_EQ(entries(), 1);  // only the folder
}

// A link is followed only onto an existing regular file and only when it is the user's own.
TEST_F(AtomicWrite, LinksThatTheKernelWouldNotFollowOrThatLeadNowhereAreRefused) {
  namespace fs = std::filesystem;
  rt::WriteFileAtomic(dir_ + "/real.ies", "kept");
  fs::create_directory(dir_ + "/sub");
  struct Case {
    const char* what;
    std::string pointsTo;
    bool othersLink;
    bool written;
  };
  const Case cases[] = {
      {"chain of own links onto a file", "chain.ies", false, true},
      {"dangling", dir_ + "/elsewhere/planted.ies", false, false},
      {"dangling in an existing folder", dir_ + "/sub/planted.ies", false, false},
      {"onto a folder", "sub", false, false},
      {"onto a device", "/dev/null", false, false},
      {"another user's link onto a file", "real.ies", true, false},
  };
  fs::create_symlink("real.ies", dir_ + "/chain.ies");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string link = dir_ + "/link.ies";
    fs::remove(link);
    fs::create_symlink(c.pointsTo, link);
    if (c.othersLink) {
      if (::geteuid() != 0) continue;  // only the superuser can give a link away
      ASSERT_EQ(::lchown(link.c_str(), 4242, 4242), 0);
    }
    int number = 0;
    try {
      rt::WriteFileAtomic(link, "new");
    } catch (const rt::RuntimeError& e) {
      number = e.number();
    }
    EXPECT_EQ(number, c.written ? 0 : rt::errPathFileAccess);
    EXPECT_EQ(readFile(dir_ + "/real.ies"), c.written ? "new" : "kept");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(dir_ + "/sub/planted.ies"));
    EXPECT_FALSE(fs::exists(dir_ + "/elsewhere"));
    if (c.written) rt::WriteFileAtomic(dir_ + "/real.ies", "kept");
  }
  EXPECT_EQ(entries(), 4);  // real.ies, chain.ies, link.ies and sub: no temporary
}

TEST_F(AtomicWrite, WritePastTheFileSizeLimitFailsAndTheProgramGoesOn) {
  rt::WriteFileAtomic(dir_ + "/a.ies", "old");
  rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit low = old;
  low.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
  int number = 0;
  try {
    rt::WriteFileAtomic(dir_ + "/a.ies", std::string(100000, 'x'));
  } catch (const rt::RuntimeError& e) {
    number = e.number();
  }
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_NE(number, 0);
  EXPECT_EQ(readFile(dir_ + "/a.ies"), "old");
  EXPECT_EQ(entries(), 1);
}

TEST_F(AtomicWrite, SavingRemovesItsOwnTemporariesOlderThanADay) {
  namespace fs = std::filesystem;
  const auto make = [&](const std::string& name, int ageHours) {
    std::ofstream(dir_ + "/" + name) << "left over";
    const timespec times[2] = {{std::time(nullptr) - ageHours * 3600, 0}, {std::time(nullptr) - ageHours * 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ + "/" + name).c_str(), times, 0), 0);
  };
  make(".a.ies.veldra~Qx81aB", 30);    // a killed writer's, two days old: removed
  make(".b.ies.veldra~Zz0912", 2);     // a writer's of now: kept
  make(".notes.txt.ABCDEF", 30);       // not ours: kept
  make("report.veldra~ABCDEF", 30);    // not hidden: kept
  rt::WriteFileAtomic(dir_ + "/a.ies", "saved");
  EXPECT_FALSE(fs::exists(dir_ + "/.a.ies.veldra~Qx81aB"));
  for (const char* kept : {".b.ies.veldra~Zz0912", ".notes.txt.ABCDEF", "report.veldra~ABCDEF"})
    EXPECT_TRUE(fs::exists(dir_ + "/" + kept)) << kept;
}

}  // namespace
