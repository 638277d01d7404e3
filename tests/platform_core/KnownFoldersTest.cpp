#include "platform/KnownFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "runtime/RuntimeError.h"
#include "tests/platform_core/EnvVar.h"
#include "tests/platform_core/TempFolder.h"

namespace kf = platform::KnownFolders;

namespace {
unsigned modeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0xFFFF;
}
}  // namespace

TEST(KnownFolders, VeldraHomeRootsEveryFolder) {
  TempFolder tmp;
  EnvVar home("VELDRA_HOME", tmp / "home/");  // a trailing slash is dropped
  EnvVar config("XDG_CONFIG_HOME", tmp / "xdg-config");
  const std::string folders[] = {kf::StoreFolder(), kf::UserDataFolder(), kf::LocalAppDataFolder(),
                                 kf::CommonAppDataFolder(), kf::DocumentsFolder()};
  std::set<std::string> distinct;
  for (const std::string& f : folders) {
    EXPECT_EQ(f.rfind(tmp / "home/", 0), 0u) << f;
    EXPECT_NE(f.back(), '/') << f;
    EXPECT_FALSE(std::filesystem::exists(f)) << f << " made without the create flag";
    distinct.insert(f);
  }
  EXPECT_EQ(distinct.size(), std::size(folders));
  EXPECT_EQ(kf::StorePath().rfind(kf::StoreFolder() + "/", 0), 0u);
}

TEST(KnownFolders, CreateFlagMakesPrivateFolders) {
  TempFolder tmp;
  EnvVar home("VELDRA_HOME", tmp / "home");
  mode_t old = umask(0);
  std::string store = kf::StoreFolder(true);
  std::string data = kf::UserDataFolder(true);
  std::string local = kf::LocalAppDataFolder(true);
  std::string docs = kf::DocumentsFolder(true);
  umask(old);
  for (const std::string& f : {store, data, local, docs}) EXPECT_EQ(modeOf(f), 0700u) << f;
  EXPECT_TRUE(std::filesystem::is_directory(kf::CommonAppDataFolder(true)));

  // A store folder left open to others is narrowed again.
  chmod(store.c_str(), 0755);
  kf::StoreFolder(true);
  EXPECT_EQ(modeOf(store), 0700u);
}

TEST(KnownFolders, FolderThatCannotBeMadeRaisesRuntimeError) {
  TempFolder tmp;
  std::ofstream(tmp / "home") << "a file in the way";
  EnvVar home("VELDRA_HOME", tmp / "home");
  try {
    kf::UserDataFolder(true);
    ADD_FAILURE() << "no error";
  } catch (const rt::RuntimeError& e) {
    EXPECT_NE(e.description().find(tmp / "home"), std::string::npos) << e.description();
  }
}

TEST(KnownFolders, WithoutVeldraHomeFollowsXdgFolders) {
  TempFolder tmp;
  EnvVar home("VELDRA_HOME", nullptr);
  EnvVar user("HOME", tmp / "user");
  {
    EnvVar config("XDG_CONFIG_HOME", tmp / "cfg");
    EnvVar data("XDG_DATA_HOME", tmp / "share");
    EXPECT_EQ(kf::StoreFolder(), tmp / "cfg/veldra");
    EXPECT_EQ(kf::UserDataFolder(), tmp / "share/veldra");
    EXPECT_EQ(kf::LocalAppDataFolder(), tmp / "share");
  }
  {
    // Unset or relative XDG values fall back to the folders below HOME.
    EnvVar config("XDG_CONFIG_HOME", "relative/cfg");
    EnvVar data("XDG_DATA_HOME", nullptr);
    EnvVar docs("XDG_DOCUMENTS_DIR", nullptr);
    EXPECT_EQ(kf::StoreFolder(), tmp / "user/.config/veldra");
    EXPECT_EQ(kf::UserDataFolder(), tmp / "user/.local/share/veldra");
    EXPECT_EQ(kf::DocumentsFolder(), tmp / "user/Documents");
  }
}

TEST(KnownFolders, ProgramFolderHoldsTheRunningProgram) {
  std::string folder = kf::ProgramFolder();
  EXPECT_TRUE(std::filesystem::exists(folder + "/platform_core_tests")) << folder;
}

// The administrator's layout: made root's and sticky (a group's when one is given), whatever the
// umask; the folders an earlier host made as a user taken over, what the user kept in them left
// the user's; a link or a file where a folder of it goes refused, its target left as it was.
TEST(KnownFolders, TheSharedLayoutIsMadeAndTakenOverAsRootAndNothingInItsPlaceIsFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "the shared layout is made as root";
  namespace fs = std::filesystem;
  constexpr uid_t kUser = 65534;
  const struct {
    const char* what;
    long group;
    std::function<void(const std::string&, const std::string&)> before;  // the system folder, another place
    const char* refused;  // the folder named in the error; nullptr: made
  } cases[] = {
      {"a fresh layout", -1, [](const std::string&, const std::string&) {}, nullptr},
      {"a group's layout", 65534, [](const std::string&, const std::string&) {}, nullptr},
      {"a layout an earlier host made as a user", -1,
       [](const std::string& s, const std::string&) {
         fs::create_directories(s + "/Halvorn/PhotometricData_Files/Mine");
         std::ofstream(s + "/Halvorn/PhotometricData_Files/Mine/a.ies") << "1000 cd";
         for (const char* p : {"", "/Halvorn", "/Halvorn/PhotometricData_Files", "/Halvorn/PhotometricData_Files/Mine",
                               "/Halvorn/PhotometricData_Files/Mine/a.ies"}) {
           chown((s + p).c_str(), kUser, kUser);
           chmod((s + p).c_str(), 0777);
         }
       },
       nullptr},
      {"a user's link in a folder's place", -1,
       [](const std::string& s, const std::string& elsewhere) {
         fs::create_directories(s + "/Halvorn");
         fs::create_directory_symlink(elsewhere, s + "/Halvorn/PhotometricData_Files");
         lchown((s + "/Halvorn/PhotometricData_Files").c_str(), kUser, kUser);
       },
       "/Halvorn/PhotometricData_Files"},
      {"a file in a folder's place", -1,
       [](const std::string& s, const std::string&) {
         fs::create_directories(s);
         std::ofstream(s + "/Marrowfield") << "a file";
       },
       "/Marrowfield"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder tmp;
    const std::string system = tmp / "var-lib-veldra", elsewhere = tmp / "elsewhere";
    fs::create_directory(elsewhere);
    chown(elsewhere.c_str(), kUser, kUser);
    c.before(system, elsewhere);
    const mode_t old = umask(0);
    std::vector<std::string> done;
    std::string error;
    try {
      done = kf::MakeSharedLayout(system, c.group);
    } catch (const rt::RuntimeError& e) {
      error = e.description();
    }
    umask(old);
    if (c.refused) {
      EXPECT_NE(error.find(system + c.refused + " is a link or a file, not a folder"), std::string::npos) << error;
      struct stat st {};
      ASSERT_EQ(stat(elsewhere.c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, kUser);
      EXPECT_EQ(st.st_mode & 07777, 0755u);
      continue;
    }
    EXPECT_EQ(error, "");
    EXPECT_EQ(done.size(), kf::SharedFolderNames().size() + 1);
    const gid_t group = c.group < 0 ? 0 : gid_t(c.group);
    struct stat st {};
    ASSERT_EQ(stat(system.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 07777, c.group < 0 ? 0755u : 02755u);
    for (const std::string& name : kf::SharedFolderNames()) {
      ASSERT_EQ(stat((system + "/" + name).c_str(), &st), 0) << name;
      EXPECT_EQ(st.st_uid, 0u) << name;
      EXPECT_EQ(st.st_gid, group) << name;
      EXPECT_EQ(st.st_mode & 07777, c.group < 0 ? 01777u : 03775u) << name;
      EXPECT_EQ(kf::SharedFolderFault(system + "/" + name), "") << name;
    }
    if (fs::exists(system + "/Halvorn/PhotometricData_Files/Mine")) {
      for (const char* p : {"/Mine", "/Mine/a.ies"}) {
        ASSERT_EQ(stat((system + "/Halvorn/PhotometricData_Files" + p).c_str(), &st), 0) << p;
        EXPECT_EQ(st.st_uid, kUser) << p;
      }
    }
    // Made once, the layout is left as it is by the next run.
    EXPECT_EQ(kf::MakeSharedLayout(system, c.group), std::vector<std::string>{});
  }
}
