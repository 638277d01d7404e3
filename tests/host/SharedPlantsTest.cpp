// Two users of one shared layout (a folder standing in for /var/lib/veldra, made by the
// administrator's veldra-shared-folders as root), each run as a user of his own
// (tests/run-unprivileged.sh): the first plants what he can in the shared folders (a folder made
// and removed in a loop where the second's import goes, a repaired copy of the second's file, a
// package's side file that leads to the second's secret or blocks, a journal beside the second's
// library), and the second's import, reader and library tool go on with their own files only.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../library/FolderIdentities.h"
#include "../platform_core/TempFolder.h"
#include "tests/FolderWait.h"
#include "tests/TwoUsers.h"
#include "host/QuorixImport.h"
#include "platform/KnownFolders.h"
#include "platform/ContainedPath.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "tools/library/CatalyxInstall.h"
#include "tools/library/PhotoDB.h"

namespace fs = std::filesystem;

namespace {

using twousers::Env;
using twousers::kFirst;
using twousers::kSecond;

constexpr int kTries = 1000;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::string& bytes, mode_t mode) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  ::chmod(path.c_str(), mode);
}

uid_t Owner(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_uid : uid_t(-1);
}

// The message boxes shown in this process (each answered OK), from the first call on.
std::vector<std::string>& Shown() {
  static std::vector<std::string> shown;
  static const bool hooked = [] {
    rt::SetMsgBoxHook([](const std::string& prompt, int, const std::string&) {
      shown.push_back(prompt);
      return static_cast<int>(rt::vbOK);
    });
    return true;
  }();
  (void)hooked;
  return shown;
}

// The rows of the library at path that name their Creator, as the library tool reads them.
std::string Creator(const std::string& path) {
  std::string date, time, creator, password;
  return PhotoDB::gfnReadGeneral(path, date, time, creator, password) == -1 ? creator : "<refused>";
}

// One user's step, run as that user by the cases below, never by itself (VELDRA_SHARED_STEP).
// The first user's: "churn" makes the folder VELDRA_SHARED_PATH open to all and removes it again,
// "plant" copies VELDRA_SHARED_FROM to VELDRA_SHARED_PATH and removes it again, each in a loop
// until VELDRA_SHARED_STOP exists (VELDRA_SHARED_READY once the loop runs); "repair-copy" writes
// the repaired copy of VELDRA_SHARED_PATH, made from a copy in his own folder, beside it for all
// to write; "side-files" puts the package VELDRA_SHARED_PACKAGE into VELDRA_SHARED_FOLDER with a
// side file that is a link to VELDRA_SHARED_SECRET, and a package beside it whose side file is a
// FIFO. The second user's: "import" imports VELDRA_SHARED_PROJECT kTries times, each time into a
// folder of his own, removed again; "repair" opens VELDRA_SHARED_PATH, whose repaired copy must be
// VELDRA_SHARED_MINE; "packages" lists and installs the packages of VELDRA_SHARED_FOLDER; "read"
// reads the library VELDRA_SHARED_PATH kTries times.
TEST(SharedPlantSteps, DISABLED_OneUsersStep) {
  const std::string step = Env("VELDRA_SHARED_STEP"), path = Env("VELDRA_SHARED_PATH");
  const std::string stop = Env("VELDRA_SHARED_STOP"), ready = Env("VELDRA_SHARED_READY");
  const auto stopped = [&] { return ::access(stop.c_str(), F_OK) == 0; };
  if (step == "churn" || step == "plant") {
    const std::string from = step == "plant" ? Bytes(Env("VELDRA_SHARED_FROM")) : "";
    for (bool first = true; !stopped(); first = false) {
      if (step == "churn") {
        if (::mkdir(path.c_str(), 0777) == 0) {
          ::chmod(path.c_str(), 0777);
          if (::rmdir(path.c_str()) != 0) {
            // The other user wrote into this folder: it is taken back, with what he wrote.
            ADD_FAILURE() << "written into " << path;
            fs::remove_all(path);
          }
        }
      } else {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
          EXPECT_EQ(::write(fd, from.data(), from.size()), ssize_t(from.size()));
          ::close(fd);
          ::unlink(path.c_str());
        }
      }
      if (first) Write(ready, "", 0644);
    }
  } else if (step == "squat") {
    // Before the administrator's command runs: a link on the way to one layout, a folder in
    // another's place that holds a file of his, and a set-group-id folder of his group.
    const std::string home = Env("VELDRA_SHARED_FOLDER");
    fs::create_directory(home + "/real");
    fs::create_directory_symlink(home + "/real", home + "/via");
    ASSERT_EQ(::mkdir((home + "/filled").c_str(), 0777), 0);
    ::chmod((home + "/filled").c_str(), 0777);
    Write(home + "/filled/planted.ies", "9999 cd", 0666);
    ASSERT_EQ(::mkdir((home + "/grouped").c_str(), 0775), 0);
    ASSERT_EQ(::chmod((home + "/grouped").c_str(), 02775), 0);
  } else if (step == "import") {
    Shown();
    const JSON::QuorixFolders folders{Env("VELDRA_SHARED_SCRATCH"), Env("VELDRA_SHARED_CLOUD")};
    int beside = 0;
    for (int i = 0; i < kTries; ++i) {
      ASSERT_NE(JSON::gfnImportQuorix(Env("VELDRA_SHARED_PROJECT"), folders), -1) << ::testing::PrintToString(Shown());
      const std::string file = JSON::ImportedFiles()(1), folder = fs::path(file).parent_path().string();
      ASSERT_EQ(Owner(folder), ::geteuid()) << i << ": " << file;
      ASSERT_EQ(Owner(file), ::geteuid()) << i << ": " << file;
      beside += folder != folders.cloud + "/Proj";
      ASSERT_EQ(::unlink(file.c_str()), 0) << file;
      ASSERT_EQ(::rmdir(folder.c_str()), 0) << folder;
    }
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    std::cout << beside << " of " << kTries << " imports went beside the other user's folder\n";
  } else if (step == "repair-copy") {
    const std::string own = fs::path(Env("HOME")) / fs::path(path).filename();
    Write(own, Bytes(path), 0644);
    std::string copy = own, message;
    Shown();
    ASSERT_EQ(VeldraMain::gfnCheckLineEnds(copy, message, 0), -1) << message;
    ASSERT_NE(copy, own);
    const std::string planted = fs::path(path).parent_path() / fs::path(copy).filename();
    Write(planted, Bytes(copy), 0666);
  } else if (step == "repair") {
    std::string opened = path, message;
    Shown();
    ASSERT_EQ(VeldraMain::gfnCheckLineEnds(opened, message, 0), -1) << message;
    EXPECT_EQ(opened, Env("VELDRA_SHARED_MINE"));
    EXPECT_EQ(Owner(opened), ::geteuid());
  } else if (step == "side-files") {
    const std::string folder = Env("VELDRA_SHARED_FOLDER");
    Write(folder + "/Outdoor.pdp", Bytes(Env("VELDRA_SHARED_PACKAGE")), 0644);
    fs::create_symlink(Env("VELDRA_SHARED_SECRET"), folder + "/Outdoor.pdp.ini");
    Write(folder + "/Blocking.pdp", Bytes(Env("VELDRA_SHARED_PACKAGE")), 0644);
    ASSERT_EQ(::mkfifo((folder + "/Blocking.pdp.ini").c_str(), 0666), 0);
  } else if (step == "packages") {
    const std::string folder = Env("VELDRA_SHARED_FOLDER");
    std::map<std::string, std::string> shown;
    for (const CatalyxInstall::PackageItem& item : CatalyxInstall::ListPackages(folder)) shown[item.key] = item.shown;
    EXPECT_EQ(shown, (std::map<std::string, std::string>{{"Blocking", "Blocking"}, {"Outdoor", "Outdoor"}}));
    std::vector<CatalyxInstall::BatchEntry> batch{{folder + "/Outdoor.pdp", "Outdoor", "", ""}};
    CatalyxInstall::InstallHooks hooks;
    hooks.app = "Halvorn-FileSystem";
    hooks.copyId = "1-" + std::to_string(::geteuid());
    hooks.isLibrary = [](const std::string&) { return true; };
    std::vector<std::string> messages;
    hooks.message = [&](const std::string& m) { messages.push_back(m); };
    EXPECT_TRUE(CatalyxInstall::ExtractFiles(batch, Env("VELDRA_SHARED_FILES"), {}, hooks))
        << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(batch[0].libraryFile, Env("VELDRA_SHARED_FILES") + "/Outdoor/Outdoor.cyx");
  } else if (step == "read") {
    Catalyx::LibraryAppName = Catalyx::FileSystemAppName;
    int read = 0;
    for (int i = 0; i < kTries; ++i) {
      // The tool's open (which brings an older library up to date where it may) and its read.
      try {
        PhotoDB::gsbOpenLibrary(path);
        PhotoDB::gsbCloseLibrary();
      } catch (const rt::RuntimeError&) {
        continue;
      }
      const std::string creator = Creator(path);
      if (creator == "<refused>") continue;
      ASSERT_EQ(creator, Env("VELDRA_SHARED_CREATOR")) << i;
      ++read;
    }
    std::cout << read << " of " << kTries << " reads found no journal beside the library\n";
  } else {
    FAIL() << "no step named: " << step;
  }
}

// The shared layout in both forms the administrator's command makes (every user's, sticky; a
// group's, set-group-id and sticky), in a folder of the test's own that both users may enter.
struct Layout {
  const char* what;
  const char* group;
};
constexpr Layout kLayouts[] = {{"every user's", ""}, {"a group's", "65534"}};

class SharedPlants : public ::testing::Test {
 protected:
  void Make(const Layout& layout) {
    users_ = std::make_unique<TempFolder>();
    fs::permissions(users_->path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    system_ = *users_ / "var-lib-veldra";
    ASSERT_EQ(std::system(("'" + std::string(VELDRA_SHARED_FOLDERS_PROGRAM) + "' '" + system_ + "' " + layout.group +
                           " >/dev/null")
                              .c_str()),
              0);
    halvorn_ = system_ + "/Halvorn";
    // Where the first user's loop says it runs and is told to stop.
    signals_ = Own("signals");
    fs::create_directory(signals_);
    ASSERT_EQ(::chown(signals_.c_str(), kFirst, kFirst), 0);
  }
  std::string Folder(const std::string& name) const { return halvorn_ + "/PhotometricData_" + name; }
  std::string Own(const std::string& name) const { return *users_ / name; }
  int As(uid_t user, const std::string& step, const std::string& assignments) const {
    return twousers::RunStepAs(user, system_, step, assignments, "SharedPlantSteps.DISABLED_OneUsersStep");
  }
  // Runs the second user's step while the first user's loop runs (from its first round to the
  // second's end).
  void WhileFirstLoops(const std::string& loop, const std::string& loopAssignments, const std::string& step,
                       const std::string& assignments) {
    const std::string stop = signals_ + "/stop", ready = signals_ + "/ready";
    const std::string both = "VELDRA_SHARED_STOP='" + stop + "' VELDRA_SHARED_READY='" + ready + "' ";
    int looped = -1;
    std::thread first([&] { looped = As(kFirst, loop, both + loopAssignments); });
    EXPECT_TRUE(waitForFolder(signals_, [&] { return fs::exists(ready); }, 60)) << "the first user's loop";
    EXPECT_EQ(As(kSecond, step, assignments), 0);
    Write(stop, "", 0644);
    first.join();
    EXPECT_EQ(looped, 0);
    fs::remove(stop);
    fs::remove(ready);
  }

  std::unique_ptr<TempFolder> users_;
  std::string system_, halvorn_, signals_;
};

// The first user makes and removes the folder "Proj" in the shared cloud folder as fast as he
// can, open to all; the second imports a project whose file has Node "Proj" a thousand times:
// every import lands in a folder of the second's own ("Proj" or "Proj (<login>)"), never in the
// first's, and the first's loop never finds his folder written into.
TEST_F(SharedPlants, AnImportNeverLandsInAFolderAnotherUserSlipsIn) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs the superuser to run as";
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.what);
    Make(layout);
    const std::string cloud = Folder("DownloadedFromCloud"), project = Own("project.mrw");
    Write(project,
          R"({"Quorix": 1.1, "ProjectParameters": {"TransferType": 3}, "PhotometricFiles": [)"
          R"({"CatalyxInfo": {"Node": "Proj"}, "FileName": "lum.ies", "FileContents": "IESNA:LM-63-2002"}]})",
          0644);
    WhileFirstLoops("churn", "VELDRA_SHARED_PATH='" + cloud + "/Proj'", "import",
                    "VELDRA_SHARED_PROJECT='" + project + "' VELDRA_SHARED_CLOUD='" + cloud +
                        "' VELDRA_SHARED_SCRATCH=\"$HOME/scratch\"");
    EXPECT_TRUE(fs::is_empty(cloud));
  }
}

// Where the name of an import's folder and the name with the login beside it are both another
// user's, the import takes the next free name ("Proj (<login>) 2") and says where its files went.
TEST_F(SharedPlants, AnImportBesideTwoOfAnotherUsersNamesTakesTheNextAndSaysSo) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's folders need the superuser to make";
  Make(kLayouts[0]);
  const std::string cloud = Folder("DownloadedFromCloud"), login = platform::LoginName();
  for (const std::string& taken : {cloud + "/Proj", cloud + "/Proj (" + login + ")"}) {
    fs::create_directory(taken);
    ASSERT_EQ(::chown(taken.c_str(), kFirst, kFirst), 0);
  }
  const std::string project = Own("project.mrw"), scratch = Own("scratch");
  Write(project,
        R"({"Quorix": 1.1, "PhotometricFiles": [{"CatalyxInfo": {"Node": "Proj"}, "FileName": "lum.ies",)"
        R"( "FileContents": "IESNA:LM-63-2002"}]})",
        0644);
  std::vector<std::string>& shown = Shown();
  shown.clear();
  ASSERT_NE(JSON::gfnImportQuorix(project, {scratch, cloud}), -1);
  const std::string folder = cloud + "/Proj (" + login + ") 2";
  EXPECT_EQ(std::string(JSON::ImportedFiles()(1)), folder + "/lum.ies");
  EXPECT_EQ(Bytes(folder + "/lum.ies"), "IESNA:LM-63-2002\r\n");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(folder), std::string::npos) << shown[0];
  EXPECT_TRUE(fs::is_empty(cloud + "/Proj"));
}

// The first user writes the very bytes of the repaired copy of the second's LF-only file beside
// it, for all to write: the second's reader takes it for no copy of his, and repairs into the
// next name, his own; the first's file stays as he wrote it.
TEST_F(SharedPlants, AnotherUsersFileOfTheRepairedBytesIsNoRepairedCopy) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs the superuser to run as";
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.what);
    Make(layout);
    const std::string files = Folder("Files"), work = files + "/red2work.ies";
    Write(work, "IESNA:LM-63-2002\n[TEST] lf\nTILT=NONE\n1 1000 1 3 1 1 2 0 0 0\n1 1 100\n0 45 90\n0\n10 20 30\n", 0644);
    ASSERT_EQ(::chown(work.c_str(), kSecond, kSecond), 0);
    ASSERT_EQ(As(kFirst, "repair-copy", "VELDRA_SHARED_PATH='" + work + "'"), 0);
    const std::string planted = files + "/red2work_Repaired.ies";
    ASSERT_EQ(Owner(planted), kFirst);
    const std::string plantedBytes = Bytes(planted);
    EXPECT_EQ(As(kSecond, "repair",
                 "VELDRA_SHARED_PATH='" + work + "' VELDRA_SHARED_MINE='" + files + "/red2work_Repaired (2).ies'"),
              0);
    EXPECT_EQ(Bytes(planted), plantedBytes);
    EXPECT_EQ(Owner(planted), kFirst);
    EXPECT_EQ(Bytes(files + "/red2work_Repaired (2).ies"), plantedBytes);
  }
}

// In the shared downloads folder the first user puts a package whose side file is a link to the
// second's secret, and one whose side file is a FIFO: the second's package list shows neither the
// secret nor waits on the FIFO, and the install names the library after the package.
TEST_F(SharedPlants, APackagesSideFileIsReadOnlyWhenItIsTheReadersOwnRegularFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs the superuser to run as";
  Make(kLayouts[0]);
  const std::string package = twousers::MakeOutdoorPackage(users_->path());
  ASSERT_FALSE(package.empty());
  const std::string home = Own("red2home"), secret = home + "/secret.txt";
  fs::create_directory(home);
  Write(secret, "the second user's secret\n", 0600);
  for (const std::string& p : {home, secret}) ASSERT_EQ(::chown(p.c_str(), kSecond, kSecond), 0);
  const std::string downloads = Folder("DownloadedCatalyxFiles");
  const std::string both = "VELDRA_SHARED_FOLDER='" + downloads + "' VELDRA_SHARED_FILES='" + Folder("Files") + "' ";
  ASSERT_EQ(As(kFirst, "side-files", both + "VELDRA_SHARED_PACKAGE='" + package + "' VELDRA_SHARED_SECRET='" + secret + "'"),
            0);
  EXPECT_EQ(As(kSecond, "packages", both), 0);
  EXPECT_EQ(Bytes(secret), "the second user's secret\n");
  EXPECT_FALSE(fs::exists(Folder("Files") + "/the second user's secret"));
}

// A library of the second user's lies in a shared folder; the first writes a journal of doctored
// pages (a transaction of a copy whose Creator is his) beside it and removes it again, in a loop:
// the second's thousand reads find his own Creator or refuse the library, and the library keeps
// its bytes.
TEST_F(SharedPlants, AJournalAnotherUserPutsBesideALibraryIsNeverRolledIntoIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs the superuser to run as";
  Make(kLayouts[0]);
  const std::string library = Folder("LocallyCreatedCatalyxFiles") + "/Team.cyx";
  const auto make = [](const std::string& path, const std::string& creator) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string sql = "CREATE TABLE Photo (NodeType INTEGER, Relative TEXT, Key TEXT, Text TEXT, Photo_idx INTEGER, "
                      "Fullpath TEXT); CREATE TABLE General (DateCreated TEXT, TimeCreated TEXT, Creator TEXT, "
                      "Password TEXT); INSERT INTO General VALUES ('2026-12-18', '10:00:00', '" + creator + "', '');";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  };
  make(library, "second");
  ASSERT_EQ(::chown(library.c_str(), kSecond, kSecond), 0);
  ::chmod(library.c_str(), 0644);
  // The first user's journal: the original pages of a copy whose Creator is his, caught while a
  // transaction that changes them is under way.
  const std::string doctored = Own("doctored.cyx"), journal = Own("journal");
  make(doctored, "first");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(doctored.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; UPDATE General SET Creator = 'x'; "
                               "UPDATE Photo SET Text = 'y';", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE Spill (a); INSERT INTO Spill VALUES (zeroblob(200000));", nullptr,
                           nullptr, nullptr), SQLITE_OK);
    Write(journal, Bytes(doctored + "-journal"), 0644);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  ASSERT_GT(Bytes(journal).size(), 512u);
  const std::string before = Bytes(library);
  WhileFirstLoops("plant", "VELDRA_SHARED_PATH='" + library + "-journal' VELDRA_SHARED_FROM='" + journal + "'", "read",
                  "VELDRA_SHARED_PATH='" + library + "' VELDRA_SHARED_CREATOR=second");
  EXPECT_EQ(Bytes(library), before);
  EXPECT_EQ(Owner(library), kSecond);
}

// What a user made before the administrator's command ran is not taken for the layout's: a link
// on the way to the folder (the layout would be made where the link leads), a folder of his that
// holds his own entries (they would stay his in a folder no user may write into) and his
// set-group-id folder (its group is his choice); nor is a group number that is none.
TEST_F(SharedPlants, TheAdministratorsCommandTakesNoUsersLinkFilledFolderOrGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "the administrator's command runs as root";
  Make(kLayouts[0]);
  const std::string home = Own("first");
  fs::create_directory(home);
  ASSERT_EQ(::chown(home.c_str(), kFirst, kFirst), 0);
  ASSERT_EQ(As(kFirst, "squat", "VELDRA_SHARED_FOLDER='" + home + "'"), 0);
  const auto command = [](const std::string& folder, const std::string& group) {
    return std::system(("'" + std::string(VELDRA_SHARED_FOLDERS_PROGRAM) + "' '" + folder + "' " + group +
                        " >/dev/null 2>&1")
                           .c_str());
  };
  EXPECT_NE(command(home + "/via/veldra", ""), 0);
  EXPECT_FALSE(fs::exists(home + "/real/veldra"));
  EXPECT_NE(command(home + "/filled", ""), 0);
  struct stat st {};
  ASSERT_EQ(::stat((home + "/filled").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kFirst);
  EXPECT_EQ(st.st_mode & 07777, 0777u);
  EXPECT_EQ(Bytes(home + "/filled/planted.ies"), "9999 cd");
  EXPECT_FALSE(fs::exists(home + "/filled/Marrowfield"));

  ASSERT_EQ(command(home + "/grouped", ""), 0);
  ASSERT_EQ(::stat((home + "/grouped").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_gid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  ASSERT_EQ(::stat((home + "/grouped/Halvorn").c_str(), &st), 0);
  EXPECT_EQ(st.st_gid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 01777u);

  for (const char* group : {"4294967295", "4294967296", "99999999999999999999"}) {
    EXPECT_EQ(command(home + "/none", group), 1 << 8) << group;
    EXPECT_FALSE(fs::exists(home + "/none")) << group;
  }
}

}  // namespace
