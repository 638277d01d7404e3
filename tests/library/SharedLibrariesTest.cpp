// Two users of one shared system folder (a folder standing in for /var/lib/veldra, its layout made
// as the administrator makes it), each run as a user of his own (tests/run-unprivileged.sh),
// install the same library package into the shared photometric-files folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../platform_core/TempFolder.h"
#include "FolderIdentities.h"
#include "tests/TwoUsers.h"
#include "platform/KnownFolders.h"
#include "tools/library/CatalyxDetails.h"
#include "tools/library/CatalyxInstall.h"

namespace fs = std::filesystem;

namespace {

using twousers::Env;
using twousers::kFirst;
using twousers::kSecond;

std::string PhotometricFiles() {
  return platform::KnownFolders::CommonAppDataFolder() + "/Halvorn/PhotometricData_Files";
}

// One user's step, run as that user by the case below, never by itself (VELDRA_SHARED_STEP):
// "install" the package VELDRA_SHARED_PACKAGE, as the manager does; "replace" the library of the
// other user in VELDRA_SHARED_OTHER; "read" the user's own library in VELDRA_SHARED_MINE, which
// VELDRA_SHARED_OWNER names as another user's when it is set.
TEST(SharedLibraries, DISABLED_OneUsersStep) {
  const std::string step = Env("VELDRA_SHARED_STEP"), files = PhotometricFiles();
  if (step == "install") {
    std::vector<CatalyxInstall::BatchEntry> batch{{Env("VELDRA_SHARED_PACKAGE"), "Outdoor", "", ""}};
    CatalyxInstall::InstallHooks hooks;
    hooks.app = "Halvorn-FileSystem";
    hooks.copyId = "1-" + std::to_string(::geteuid());
    hooks.isLibrary = [](const std::string&) { return true; };
    std::vector<std::string> messages;
    hooks.message = [&](const std::string& m) { messages.push_back(m); };
    ASSERT_TRUE(CatalyxInstall::ExtractFiles(batch, files, {}, hooks)) << (messages.empty() ? "" : messages[0]);
    const std::string folder = fs::path(batch[0].libraryFile).parent_path().string();
    EXPECT_TRUE(Catalyx::gfnOtherUsersLibrary(folder + "/", {"Outdoor.cyx"}).empty());
    EXPECT_FALSE(Catalyx::gfnLibraryFile(folder + "/", "\\a.ies").empty());
  } else if (step == "replace") {
    const std::string theirs = Env("VELDRA_SHARED_OTHER");
    // The photometric-files folder is root's and sticky: no user can move another's folder.
    EXPECT_NE(::rename(theirs.c_str(), (files + "/.taken").c_str()), 0) << theirs;
    EXPECT_NE(::unlink((theirs + "/a.ies").c_str()), 0);
    EXPECT_LT(::open((theirs + "/a.ies").c_str(), O_WRONLY), 0);
    EXPECT_LT(::open((theirs + "/new.ies").c_str(), O_WRONLY | O_CREAT, 0644), 0);
    EXPECT_NE(::rmdir(theirs.c_str()), 0);
  } else if (step == "read") {
    const std::string mine = Env("VELDRA_SHARED_MINE") + "/", owner = Env("VELDRA_SHARED_OWNER");
    EXPECT_EQ(Catalyx::gfnOtherUsersLibrary(mine, {"Outdoor-{1-" + std::to_string(::geteuid()) + "}.cyx",
                                                   "Outdoor.cyx"}),
              owner);
    EXPECT_EQ(Catalyx::gfnLibraryFile(mine, "\\a.ies").empty(), !owner.empty());
  } else {
    FAIL() << "no step named: " << step;
  }
}

// Each installs the same package and neither can replace the other's, in both layouts of the
// shared folder as the administrator makes it (sticky and open to all, or a group's with the
// set-group-id bit): the second's library goes beside the first's and leaves it byte for byte; no
// user can move, remove or write into another's library; and a library that one user's folder
// puts in another's place (as a folder's owner could in a layout not made so) is not read as the
// other's.
TEST(SharedLibraries, TwoUsersEachInstallTheSameLibraryAndNeitherCanReplaceTheOthers) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs the superuser to run as";
  const struct {
    const char* what;
    long group;
  } cases[] = {{"a sticky folder open to all", -1}, {"a group's folder", 65534}};
  for (const auto& c : cases) {
    TempFolder users;
    fs::permissions(users.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    const std::string system = users / "var-lib-veldra";
    platform::KnownFolders::MakeSharedLayout(system, c.group);
    const std::string package = twousers::MakeOutdoorPackage(users.path());
    ASSERT_FALSE(package.empty());
    const std::string files = system + "/Halvorn/PhotometricData_Files";
    const std::string first = files + "/Outdoor", second = files + "/Outdoor (" + std::to_string(kSecond) + ")";
    const auto as = [&](uid_t user, const std::string& step, const std::string& more) {
      return twousers::RunStepAs(user, system, step, "VELDRA_SHARED_PACKAGE='" + package + "' " + more,
                                 "SharedLibraries.DISABLED_OneUsersStep");
    };
    ASSERT_EQ(as(kFirst, "install", ""), 0) << c.what;
    const auto firstBefore = FolderIdentities(first);
    ASSERT_EQ(as(kSecond, "install", ""), 0) << c.what;
    EXPECT_EQ(FolderIdentities(first), firstBefore) << c.what;
    struct stat st {};
    ASSERT_EQ(::lstat(second.c_str(), &st), 0) << c.what;
    EXPECT_EQ(st.st_uid, kSecond) << c.what;
    EXPECT_EQ(st.st_mode & 07777, 0755u) << c.what;

    EXPECT_EQ(as(kSecond, "replace", "VELDRA_SHARED_OTHER='" + first + "'"), 0) << c.what;
    EXPECT_EQ(FolderIdentities(first), firstBefore) << c.what;
    EXPECT_EQ(as(kFirst, "read", "VELDRA_SHARED_MINE='" + first + "'"), 0) << c.what;

    EXPECT_EQ(as(kFirst, "replace", "VELDRA_SHARED_OTHER='" + second + "'"), 0) << c.what;
    EXPECT_EQ(as(kSecond, "read", "VELDRA_SHARED_MINE='" + second + "'"), 0) << c.what;

    // The first user's folder in the second's place.
    fs::rename(second, files + "/.taken");
    ASSERT_TRUE(fs::create_directory(second));
    std::ofstream(second + "/Outdoor.cyx") << "library";
    std::ofstream(second + "/a.ies") << "9999 cd";
    for (const std::string& p : {second, second + "/Outdoor.cyx", second + "/a.ies"})
      ASSERT_EQ(::chown(p.c_str(), kFirst, kFirst), 0);
    EXPECT_EQ(as(kSecond, "read", "VELDRA_SHARED_MINE='" + second + "' VELDRA_SHARED_OWNER=nobody"), 0) << c.what;
  }
}

}  // namespace
