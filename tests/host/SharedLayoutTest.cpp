// Two users of one shared layout (a folder standing in for /var/lib/veldra, made by the
// administrator's veldra-shared-folders as root), each run as a user of his own
// (tests/run-unprivileged.sh): each starts the host, imports a project-exchange file into the
// shared cloud folder and installs a library package into the shared photometric-files folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../library/FolderIdentities.h"
#include "../platform_core/TempFolder.h"
#include "HostFixture.h"
#include "tests/TwoUsers.h"
#include "host/QuorixImport.h"
#include "host/frmCatalyxInTheCloud.h"
#include "platform/KnownFolders.h"
#include "platform/SettingsStore.h"
#include "tools/library/CatalyxDetails.h"
#include "tools/library/CatalyxInstall.h"

namespace fs = std::filesystem;

namespace {

using twousers::Env;
using twousers::kFirst;
using twousers::kSecond;

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at <= list.size() && !list.empty();) {
    const std::size_t bar = std::min(list.find('|', at), list.size());
    out.push_back(list.substr(at, bar - at));
    at = bar + 1;
  }
  return out;
}

// A photometric file of one vertical plane whose candela are c, 2c and 3c.
std::string IesText(int c) {
  return "IESNA:LM-63-2002\r\n[TEST] shared layout\r\n[MANUFAC] Veldra\r\nTILT=NONE\r\n"
         "1 1000 1 3 1 1 2 0 0 0\r\n1 1 100\r\n0 45 90\r\n0\r\n" +
         std::to_string(c) + " " + std::to_string(2 * c) + " " + std::to_string(3 * c);
}

// A project file that asks the host to load its two photometric files: one in the folders
// "Maker\Street" below the cloud folder, one directly in it.
std::string ProjectText(int c) {
  std::string text;
  for (const char ch : IesText(c)) text += ch == '\r' ? std::string("\\r") : ch == '\n' ? std::string("\\n") : std::string(1, ch);
  return R"({"Quorix": 1.1, "ProjectParameters": {"TransferType": 3}, "PhotometricFiles": [)"
         R"({"CatalyxInfo": {"Node": "Maker\\Street"}, "FileName": "lum.ies", "FileContents": ")" + text + R"("},)"
         R"({"CatalyxInfo": {}, "FileName": "top.ies", "FileContents": ")" + text + R"("}]})";
}

// Starts the host as this user would; false with the message it showed.
::testing::AssertionResult StartHost(std::vector<std::string>& shown) {
  ensureHostApp();
  rt::SetMsgBoxHook([&](const std::string& prompt, int, const std::string&) {
    shown.push_back(prompt);
    return static_cast<int>(rt::vbOK);
  });
  platform::SaveSetting("VeldraDesk", "Startup", "WelcomeForm", "False");
  char name[] = "VeldraDesk";
  char* argv[] = {name, nullptr};
  if (VeldraMain::Main(1, argv) != -1) return ::testing::AssertionFailure() << (shown.empty() ? "" : shown.back());
  return ::testing::AssertionSuccess();
}

void ExpectLoaded(const std::vector<std::string>& files, int c) {
  ASSERT_EQ(VeldraMain::LoadedRecords.Count(), int(files.size()));
  for (int i = 1; i <= VeldraMain::LoadedRecords.Count(); ++i) {
    const PhotometricRecord& r = VeldraMain::LoadedRecords(i);
    EXPECT_EQ(r.Filename, files[std::size_t(i - 1)]);
    ASSERT_EQ(r.Candela.UBound(2), 3) << r.Filename;
    EXPECT_EQ(r.Candela(1, 1), c) << r.Filename;
    EXPECT_EQ(r.Candela(1, 3), 3 * c) << r.Filename;
  }
}

// One user's step, run as that user by the case below, never by itself (VELDRA_SHARED_STEP):
// "work": start the host, import and load VELDRA_SHARED_PROJECT (candela VELDRA_SHARED_CANDELA),
// whose files must land at VELDRA_SHARED_MINE, and install the package VELDRA_SHARED_PACKAGE;
// "attack": try to rewrite, move and remove each entry of VELDRA_SHARED_THEIRS;
// "read": start the host and load the files VELDRA_SHARED_MINE, and read the library in
// VELDRA_SHARED_LIBRARY.
TEST(SharedLayout, DISABLED_OneUsersStep) {
  const std::string step = Env("VELDRA_SHARED_STEP");
  const int candela = std::atoi(Env("VELDRA_SHARED_CANDELA").c_str());
  const std::vector<std::string> mine = Split(Env("VELDRA_SHARED_MINE"));
  std::vector<std::string> shown;
  if (step == "work") {
    ASSERT_TRUE(StartHost(shown));
    VeldraMain::gsbImportAndLoad(Env("VELDRA_SHARED_PROJECT"));
    EXPECT_EQ(shown, std::vector<std::string>{});
    std::vector<std::string> imported;
    for (const std::string& file : JSON::ImportedFiles()) imported.push_back(file);
    EXPECT_EQ(imported, mine);
    ExpectLoaded(mine, candela);
    std::vector<CatalyxInstall::BatchEntry> batch{{Env("VELDRA_SHARED_PACKAGE"), "Outdoor", "", ""}};
    CatalyxInstall::InstallHooks hooks;
    hooks.app = "Halvorn-FileSystem";
    hooks.copyId = "1-" + std::to_string(::geteuid());
    hooks.isLibrary = [](const std::string&) { return true; };
    hooks.message = [&](const std::string& m) { shown.push_back(m); };
    EXPECT_TRUE(CatalyxInstall::ExtractFiles(batch, CatalyxInstall::PhotometricFilesFolder(), {}, hooks))
        << (shown.empty() ? "" : shown[0]);
    EXPECT_EQ(fs::path(batch[0].libraryFile).parent_path().string(), Env("VELDRA_SHARED_LIBRARY"));
    VeldraMain::gfrmVeldra->ClosingDone = true;
    delete VeldraMain::gfrmVeldra;
  } else if (step == "attack") {
    const std::string aside = Env("VELDRA_SHARED_ASIDE");
    // The shared folders take every user's entries, but none can be moved or removed.
    for (const std::string& shared : Split(Env("VELDRA_SHARED_LAYOUT"))) {
      EXPECT_NE(::rename(shared.c_str(), aside.c_str()), 0) << "moved " << shared;
      EXPECT_NE(::rmdir(shared.c_str()), 0) << "removed " << shared;
    }
    for (const std::string& theirs : Split(Env("VELDRA_SHARED_THEIRS"))) {
      struct stat st {};
      ASSERT_EQ(::lstat(theirs.c_str(), &st), 0) << theirs;
      EXPECT_NE(::rename(theirs.c_str(), aside.c_str()), 0) << "moved " << theirs;
      if (S_ISDIR(st.st_mode)) {
        EXPECT_NE(::rmdir(theirs.c_str()), 0) << "removed " << theirs;
        EXPECT_LT(::open((theirs + "/new.ies").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644), 0) << "wrote into " << theirs;
      } else {
        EXPECT_LT(::open(theirs.c_str(), O_WRONLY), 0) << "rewrote " << theirs;
        EXPECT_NE(::unlink(theirs.c_str()), 0) << "removed " << theirs;
      }
    }
  } else if (step == "read") {
    ASSERT_TRUE(StartHost(shown));
    VeldraMain::gsbLoadCommandLineItems(mine);
    EXPECT_EQ(shown, std::vector<std::string>{});
    ExpectLoaded(mine, candela);
    const std::string library = Env("VELDRA_SHARED_LIBRARY") + "/";
    EXPECT_EQ(Catalyx::gfnOtherUsersLibrary(library, {"Outdoor.cyx"}), "");
    EXPECT_FALSE(Catalyx::gfnLibraryFile(library, "\\a.ies").empty());
    VeldraMain::gfrmVeldra->ClosingDone = true;
    delete VeldraMain::gfrmVeldra;
  } else {
    FAIL() << "no step named: " << step;
  }
}

// Each user's entries: the imported files (their folder too) and the installed library folder.
struct UsersEntries {
  uid_t user;
  int candela;
  std::vector<std::string> files;  // as the import lists them
  std::string folder;              // the import's folder directly in the cloud folder
  std::string library;
  std::vector<std::string> All() const {
    std::vector<std::string> all = files;
    all.push_back(folder);
    all.push_back(library);
    all.push_back(library + "/Outdoor.cyx");
    return all;
  }
};

std::string Joined(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& s : list) out += (out.empty() ? "" : "|") + s;
  return out;
}

// In both layouts of the shared folder that the administrator's command makes (every user's,
// sticky; a group's, set-group-id and sticky), each of two users starts the host, imports and
// installs: the second's entries go beside the first's ("<name> (<login>)") and leave them the
// very same files; neither can then rewrite, move or remove the other's entries (nor the shared
// folders), and each one's host still loads its own files with its own candela, and reads its
// own library.
TEST(SharedLayout, TwoUsersStartImportAndInstallAndNeitherCanReachIntoTheOthers) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs the superuser to run as";
  const struct {
    const char* what;
    const char* group;
    unsigned mode;
    gid_t gid;
  } cases[] = {{"every user's", "", 01777, 0}, {"a group's", "65534", 03775, 65534}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder users;
    fs::permissions(users.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    const std::string system = users / "var-lib-veldra";
    ASSERT_EQ(std::system(("'" + std::string(VELDRA_SHARED_FOLDERS_PROGRAM) + "' '" + system + "' " + c.group +
                           " >/dev/null")
                              .c_str()),
              0);
    const std::string halvorn = system + "/Halvorn", cloud = halvorn + "/PhotometricData_DownloadedFromCloud",
                      files = halvorn + "/PhotometricData_Files";
    const std::string package = twousers::MakeOutdoorPackage(users.path());
    ASSERT_FALSE(package.empty());

    const std::string beside = " (" + std::to_string(kSecond) + ")";
    const UsersEntries first{kFirst, 100, {cloud + "/Maker/Street/lum.ies", cloud + "/top.ies"}, cloud + "/Maker",
                             files + "/Outdoor"};
    const UsersEntries second{kSecond, 999,
                              {cloud + "/Maker" + beside + "/Street/lum.ies", cloud + "/top" + beside + ".ies"},
                              cloud + "/Maker" + beside, files + "/Outdoor" + beside};
    const auto as = [&](const UsersEntries& u, const std::string& step, const std::string& more) {
      const std::string project = users / ("project-" + std::to_string(u.user) + ".mrw");
      std::ofstream(project) << ProjectText(u.candela);
      ::chmod(project.c_str(), 0644);
      return twousers::RunStepAs(u.user, system, step,
                                 "VELDRA_SHARED_PROJECT='" + project + "' VELDRA_SHARED_PACKAGE='" + package +
                                     "' VELDRA_SHARED_CANDELA=" + std::to_string(u.candela) + " VELDRA_SHARED_MINE='" +
                                     Joined(u.files) + "' VELDRA_SHARED_LIBRARY='" + u.library + "' " + more,
                                 "SharedLayout.DISABLED_OneUsersStep");
    };
    // Every file of a user's by path, identity and bytes.
    const auto identities = [](const UsersEntries& u) {
      std::map<std::string, std::string> all = FolderIdentities(u.library);
      for (const auto& [path, identity] : FolderIdentities(u.folder)) all[u.folder + "/" + path] = identity;
      std::ifstream top(u.files.back(), std::ios::binary);
      struct stat st {};
      ::lstat(u.files.back().c_str(), &st);
      all[u.files.back()] = std::to_string(st.st_ino) + ":" + std::string(std::istreambuf_iterator<char>(top), {});
      return all;
    };

    ASSERT_EQ(as(first, "work", ""), 0);
    const auto firstBefore = identities(first);
    ASSERT_EQ(as(second, "work", ""), 0);
    EXPECT_EQ(identities(first), firstBefore);
    for (const UsersEntries* u : {&first, &second})
      for (const std::string& entry : u->All()) {
        struct stat st {};
        ASSERT_EQ(::lstat(entry.c_str(), &st), 0) << entry;
        EXPECT_EQ(st.st_uid, u->user) << entry;
        EXPECT_EQ(st.st_mode & 022, 0u) << entry;
      }
    // The hosts made nothing of the shared layout: it is still the administrator's.
    for (const std::string& name : platform::KnownFolders::SharedFolderNames()) {
      struct stat st {};
      ASSERT_EQ(::stat((system + "/" + name).c_str(), &st), 0) << name;
      EXPECT_EQ(st.st_uid, 0u) << name;
      EXPECT_EQ(st.st_gid, c.gid) << name;
      EXPECT_EQ(st.st_mode & 07777, c.mode) << name;
    }

    const auto secondBefore = identities(second);
    std::vector<std::string> layout;
    for (const std::string& name : platform::KnownFolders::SharedFolderNames()) layout.push_back(system + "/" + name);
    for (const auto& [attacker, victim] : {std::make_pair(&second, &first), std::make_pair(&first, &second)}) {
      EXPECT_EQ(as(*attacker, "attack", "VELDRA_SHARED_THEIRS='" + Joined(victim->All()) + "' VELDRA_SHARED_LAYOUT='" +
                                            Joined(layout) + "' VELDRA_SHARED_ASIDE='" + cloud + "/.taken'"),
                0);
    }
    EXPECT_EQ(identities(first), firstBefore);
    EXPECT_EQ(identities(second), secondBefore);
    EXPECT_EQ(as(first, "read", ""), 0);
    EXPECT_EQ(as(second, "read", ""), 0);
  }
}

}  // namespace
