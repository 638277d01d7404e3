// Start-up pieces: the folder write test, the data folders, the command line's items, and Main on
// a fresh home.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../platform_core/EnvVar.h"
#include "../platform_core/TempFolder.h"
#include "HostFixture.h"
#include "platform/KnownFolders.h"
#include "platform/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

TEST_F(HostTest, WriteTestLeavesNothingAndFailsOnAMissingFolder) {
  const std::string folder = home_ + "/shared/";
  fs::create_directories(folder);
  EXPECT_TRUE(VeldraMain::gfnCanWriteFolder(folder));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_FALSE(VeldraMain::gfnCanWriteFolder(home_ + "/nowhere/"));
}

TEST_F(HostTest, DataFoldersAreMadeInsideTheBase) {
  VeldraMain::gPhotometricBaseFolder = home_ + "/base/";
  std::string error;
  ASSERT_TRUE(VeldraMain::gfnMakeDataFolders(error)) << error;
  for (const char* f : {"PhotometricData_Files", "PhotometricData_FilesFromJobFile",
                        "PhotometricData_DownloadedCatalyxFiles", "PhotometricData_LocallyCreatedCatalyxFiles",
                        "PhotometricData_DownloadedFromCloud"})
    EXPECT_TRUE(fs::is_directory(home_ + "/base/" + f)) << f;
  EXPECT_EQ(VeldraMain::gCloudDownloadFolder, home_ + "/base/PhotometricData_DownloadedFromCloud/");
  VeldraMain::gPhotometricBaseFolder = home_ + "/no/such/";
  EXPECT_FALSE(VeldraMain::gfnMakeDataFolders(error));
  EXPECT_FALSE(error.empty());
}

TEST(HostCommandLine, ItemsSplitOnlyAfterAnExtension) {
  using VeldraMain::gfnCommandLineItems;
  using V = std::vector<std::string>;
  EXPECT_EQ(gfnCommandLineItems(R"("C:\Data\a,b.ies")"), V{R"(C:\Data\a*b.ies)"});
  EXPECT_EQ(gfnCommandLineItems(R"(C:\Data\a.ies,/R)"), (V{R"(C:\Data\a.ies)", "/R"}));
  EXPECT_EQ(gfnCommandLineItems("/R,/V"), V{"/R*/V"});
  EXPECT_EQ(gfnCommandLineItems("/data/a.ies,/data/b.ldt"), (V{"/data/a.ies", "/data/b.ldt"}));
  EXPECT_EQ(gfnCommandLineItems("  "), V{});
  EXPECT_EQ(VeldraMain::gfnReplaceChar("a*b*c", "*", ","), "a,b,c");
}

TEST_F(HostTest, CommandLineLoadsCorpusFilesSavedAndChecked) {
  // A copy: the file's lines end with LF only, so the host writes its repaired copy beside it.
  const std::string a = home_ + "/pv_absolute.ldt";
  std::filesystem::copy_file(std::string(VELDRA_CORPUS) + "/ldt/pv_absolute.ldt", a);
  VeldraMain::gsbLoadCommandLine("x.txt," + a + ",/Q");
  ASSERT_EQ(VeldraMain::LoadedRecords.Count(), 1) << (shown_.empty() ? "" : shown_[0].prompt);
  EXPECT_EQ(VeldraMain::LoadedRecords(1).Saved, -1);
  EXPECT_EQ(window_->lstLoadedFilesList->item(0)->checkState(), Qt::Checked);
  VeldraMain::gsbLoadCommandLine(home_ + "/missing.ies");
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, "The photometric file " + home_ + "/missing.ies was not found.");
}

// Files that lack their CR LF are repaired as they load; however many the command line names or
// the user drops on the list, the user is told in one box that names every file and its copy,
// after all of them are read. A lone repair keeps the box it always had.
TEST_F(HostTest, RepairsOfTheFilesLoadedAtOnceAreToldInOneBox) {
  const char* corpus[] = {"ldt/pv_absolute.ldt", "ldt/qle_0-3-0.ldt", "ies/eu_ABSOLUTE_LED.ies"};
  struct Case {
    std::size_t files;
    bool dropped;
  } cases[] = {{1, false}, {3, false}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.files) + (c.dropped ? " dropped" : " on the command line"));
    const std::string folder = home_ + "/run" + std::to_string(c.files) + (c.dropped ? "d" : "");
    fs::create_directories(folder);
    std::string line;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < c.files; ++i) {
      const std::string name = fs::path(corpus[i]).filename().string();
      paths.push_back(folder + "/" + name);
      fs::copy_file(std::string(VELDRA_CORPUS) + "/" + corpus[i], paths.back());
      line += (i ? "," : "") + paths.back();
    }
    shown_.clear();
    VeldraMain::LoadedRecords.ReDim(0);
    if (c.dropped)
      window_->lstLoadedFilesList_OLEDragDrop(paths);
    else
      VeldraMain::gsbLoadCommandLine(line);
    ASSERT_EQ(VeldraMain::LoadedRecords.Count(), int(c.files)) << (shown_.empty() ? "" : shown_[0].prompt);
    ASSERT_EQ(shown_.size(), 1u);
    const std::string& box = shown_[0].prompt;
    EXPECT_NE(box.find("automagically repaired"), std::string::npos) << box;
    for (const std::string& p : paths) {
      EXPECT_NE(box.find(p), std::string::npos) << box;
      const fs::path copy = fs::path(p).parent_path() / (fs::path(p).stem().string() + "_Repaired" +
                                                         fs::path(p).extension().string());
      EXPECT_TRUE(fs::exists(copy)) << copy;
      EXPECT_NE(box.find(c.files == 1 ? copy.string() : copy.filename().string()), std::string::npos) << box;
    }
    if (c.files == 1)
      EXPECT_EQ(box.rfind("This file is not formatted correctly; all lines must end with a Carriage Return and Line "
                          "Feed (CR+LF):\r" + paths[0],
                          0),
                0u);
    else
      EXPECT_EQ(std::count(box.begin(), box.end(), '\r'), long(c.files) + 3) << "one line a file: " << box;
  }
}

// 32 files on the command line: 25 load, and the one limit message names the seven left out, the
// file it stopped at first, and no switch among them.
TEST_F(HostTest, TheLimitMessageNamesTheFilesTheCommandLineLeavesOut) {
  const std::string folder = home_ + "/many";
  fs::create_directories(folder);
  std::vector<std::string> items;
  for (int i = 1; i <= 32; ++i) {
    items.push_back(folder + "/lum" + std::to_string(i) + ".ies");
    fs::copy_file(std::string(VELDRA_FIXTURES) + "/readers/type_c.ies", items.back());
    if (i == 30) items.push_back("/R");
  }
  VeldraMain::gsbLoadCommandLineItems(items);
  EXPECT_EQ(VeldraMain::LoadedRecords.Count(), 25);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].title, "Add Data");
  std::string leftOut;
  for (int i = 26; i <= 32; ++i) leftOut += "\r" + folder + "/lum" + std::to_string(i) + ".ies";
  EXPECT_EQ(shown_[0].prompt,
            "You have loaded the maximum allowable number of photometric files (25). If you wish to load additional "
            "photometric files, please delete files from the loaded files list.\r\rThese 7 files were not loaded:" +
                leftOut);
}

// Each program argument that names a file is one path, commas, quotes and all; the others are
// split as a one-string command line.
TEST_F(HostTest, ArgumentsThatNameFilesAreWholePaths) {
  std::vector<std::string> names = {home_ + "/a,b.x.ies", home_ + "/\"quoted\" c.ies", home_ + "/d*e.ies"};
  for (const std::string& n : names) std::ofstream(n) << "x";
  std::vector<std::string> args = {"VeldraDesk", names[0], names[1], names[2], "/R,/V", home_ + "/gone.ies,/C"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  using V = std::vector<std::string>;
  EXPECT_EQ(VeldraMain::gfnCommandLineArgItems(int(args.size()), argv.data()),
            (V{names[0], names[1], names[2], "/R,/V", home_ + "/gone.ies", "/C"}));
}

TEST_F(HostTest, MainOnAFreshHomeMakesItsFoldersAndSettings) {
  window_.reset();
  char name[] = "VeldraDesk";
  char* argv[] = {name, nullptr};
  platform::SaveSetting("VeldraDesk", "Startup", "WelcomeForm", "False");
  // A user who never ran the host: the maker's and the flagship's folders are made at once.
  ASSERT_FALSE(fs::exists(home_ + "/common"));
  // The close notice of a tool whose host has ended is no command for this host.
  setKey(ToolFrame::HostMailboxKey, "CloseRemove,Glimpser,1");
  ASSERT_EQ(VeldraMain::Main(1, argv), -1) << (shown_.empty() ? "" : shown_.back().prompt);
  EXPECT_TRUE(shown_.empty()) << shown_.front().prompt;
  EXPECT_TRUE(fs::is_directory(home_ + "/common/Marrowfield"));
  EXPECT_TRUE(fs::is_directory(home_ + "/common/Halvorn"));
  EXPECT_EQ(key(ToolFrame::HostMailboxKey), "");
  ASSERT_NE(VeldraMain::gfrmVeldra, nullptr);
  VeldraMain::gfrmVeldra->ClosingDone = true;
  EXPECT_EQ(VeldraMain::gfrmVeldra->windowTitle().toStdString(), "Veldra Vantage Edition v1.7");
  EXPECT_EQ(ToolFrame::ExchangeSection, "Data Exchange");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "VeldraDesk", "SleepIntervalDE"), ".3");
  const std::string base = VeldraMain::gFlagshipDataFolder;
  EXPECT_TRUE(fs::is_directory(base + "PhotometricData_DownloadedFromCloud"));
  EXPECT_EQ(platform::GetSetting("Halvorn-FileSystem", "FSSettings", "FSPhotoData_Files"), base + "PhotometricData_Files");
  delete VeldraMain::gfrmVeldra;
}

// Folders that exist but cannot be written or entered still end the start with their messages:
// the maker's folder that refuses the write test, then a flagship folder that cannot be made.
TEST_F(HostTest, MainRefusesFoldersThatExistWithoutTheRights) {
  window_.reset();
  char name[] = "VeldraDesk";
  char* argv[] = {name, nullptr};
  platform::SaveSetting("VeldraDesk", "Startup", "WelcomeForm", "False");
  const std::string common = home_ + "/common";
  fs::create_directories(common + "/Marrowfield");
  fs::permissions(common + "/Marrowfield", fs::perms::owner_read | fs::perms::owner_exec);
  ASSERT_EQ(VeldraMain::Main(1, argv), 1);
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, "Halvorn requires full read/write access permissions for the following folder in "
                                  "order to operate: " + common + "/Marrowfield/.\r\rPlease contact your system "
                                  "administrator for assistance.");
  // The start before made the flagship's folder; without it, in a common folder that cannot be
  // written, it cannot be made again.
  fs::remove(common + "/Halvorn");
  fs::permissions(common + "/Marrowfield", fs::perms::owner_all);
  fs::permissions(common, fs::perms::owner_read | fs::perms::owner_exec);
  ASSERT_EQ(VeldraMain::Main(1, argv), 1);
  EXPECT_EQ(shown_.back().prompt.rfind("Unable to start program: Unable to locate your Halvorn Program Data Folder: " +
                                       common + "/Halvorn/.", 0), 0u);
  EXPECT_FALSE(fs::exists(common + "/Halvorn"));
  fs::permissions(common, fs::perms::owner_all);
}

// An existing Halvorn that cannot be written is refused as Marrowfield is, and before anything of
// the start is made (Marrowfield, the scratch folder).
TEST_F(HostTest, AnUnwritableHalvornIsRefusedBeforeAnythingIsMade) {
  window_.reset();
  char name[] = "VeldraDesk";
  char* argv[] = {name, nullptr};
  const std::string common = home_ + "/common";
  fs::create_directories(common + "/Halvorn");
  fs::permissions(common + "/Halvorn", fs::perms::owner_read | fs::perms::owner_exec);
  ASSERT_EQ(VeldraMain::Main(1, argv), 1);
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, "Halvorn requires full read/write access permissions for the following folder in "
                                  "order to operate: " + common + "/Halvorn/.\r\rPlease contact your system "
                                  "administrator for assistance.");
  EXPECT_FALSE(fs::exists(common + "/Marrowfield"));
  EXPECT_FALSE(fs::exists(home_ + "/local/Veldra"));
  fs::permissions(common + "/Halvorn", fs::perms::owner_all);
}

// A link on the way to the shared folders that another user owns could hand this user's files to
// that user: the start is refused. A link of the user's own is followed.
TEST_F(HostTest, ALinkToTheSharedFoldersOwnedByAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a link of another user's needs the superuser";
  window_.reset();
  char name[] = "VeldraDesk";
  char* argv[] = {name, nullptr};
  platform::SaveSetting("VeldraDesk", "Startup", "WelcomeForm", "False");
  const std::string common = home_ + "/common", elsewhere = home_ + "/elsewhere";
  const struct {
    uid_t owner;
    bool refused;
  } cases[] = {{65534, true}, {::geteuid(), false}};
  for (const auto& c : cases) {
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    fs::permissions(elsewhere, fs::perms::all);
    fs::remove(common);
    fs::create_directory_symlink(elsewhere, common);
    ASSERT_EQ(::lchown(common.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    shown_.clear();
    const int code = VeldraMain::Main(1, argv);
    if (c.refused) {
      EXPECT_EQ(code, 1);
      ASSERT_FALSE(shown_.empty());
      EXPECT_EQ(shown_.back().prompt, "Unable to start program: the folder " + common +
                                          " is a link that belongs to another user.\r\rPlease contact your system "
                                          "administrator for assistance.");
      EXPECT_TRUE(fs::is_empty(elsewhere));
    } else {
      EXPECT_EQ(code, -1) << (shown_.empty() ? "" : shown_.back().prompt);
      EXPECT_TRUE(fs::is_directory(elsewhere + "/Halvorn"));
      VeldraMain::gfrmVeldra->ClosingDone = true;
      delete VeldraMain::gfrmVeldra;
    }
  }
}

// The start of a user who finds the shared system folder made by another: run by the case below
// as another user (tests/run-unprivileged.sh), never by itself.
TEST(HostSharedFolders, DISABLED_TheSecondUserStarts) {
  ensureHostApp();
  std::vector<std::string> shown;
  rt::SetMsgBoxHook([&](const std::string& prompt, int, const std::string&) {
    shown.push_back(prompt);
    return static_cast<int>(rt::vbOK);
  });
  platform::SaveSetting("VeldraDesk", "Startup", "WelcomeForm", "False");
  char name[] = "VeldraDesk";
  char* argv[] = {name, nullptr};
  ASSERT_EQ(VeldraMain::Main(1, argv), -1) << (shown.empty() ? "" : shown.back());
  EXPECT_TRUE(shown.empty()) << shown.front();
  // The second user installs into the shared photometric-files folder too.
  const std::string files = platform::KnownFolders::CommonAppDataFolder() + "/Halvorn/PhotometricData_Files/Mine";
  EXPECT_TRUE(fs::create_directory(files));
  VeldraMain::gfrmVeldra->ClosingDone = true;
  delete VeldraMain::gfrmVeldra;
}

// Two users on one shared system folder (a folder standing in for /var/lib/veldra): the first
// start makes Halvorn, Marrowfield and the photometric-files folders so that every user can use
// them, as the system folder shares (sticky and open to all, or its group's with the
// set-group-id bit), and the second user starts as well.
TEST_F(HostTest, TwoUsersStartOnOneSharedSystemFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user needs the superuser to run as";
  window_.reset();
  const struct {
    const char* what;
    unsigned systemMode;
    gid_t group;
    unsigned made;
  } cases[] = {
      {"a folder of root's", 0755, 0, 01777},
      {"a group's folder", 02775, 65534, 03775},
  };
  for (const auto& c : cases) {
    TempFolder users;
    fs::permissions(users.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    const std::string system = users / "var-lib-veldra";
    fs::create_directory(system);
    ASSERT_EQ(::chown(system.c_str(), 0, c.group), 0);
    ::chmod(system.c_str(), c.systemMode);
    fs::create_directory(users / "first");
    {
      EnvVar noHome("VELDRA_HOME", nullptr), userHome("HOME", users / "first"),
          config("XDG_CONFIG_HOME", nullptr), data("XDG_DATA_HOME", nullptr), docs("XDG_DOCUMENTS_DIR", nullptr),
          shared("VELDRA_SYSTEM_DATA", system);
      platform::SettingsStore::ResetInstance();
      platform::SaveSetting("VeldraDesk", "Startup", "WelcomeForm", "False");
      const mode_t umask = ::umask(0);
      char name[] = "VeldraDesk";
      char* argv[] = {name, nullptr};
      shown_.clear();
      ASSERT_EQ(VeldraMain::Main(1, argv), -1) << c.what << ": " << (shown_.empty() ? "" : shown_.back().prompt);
      ::umask(umask);
      VeldraMain::gfrmVeldra->ClosingDone = true;
      delete VeldraMain::gfrmVeldra;
      for (const char* f : {"Halvorn", "Marrowfield", "Halvorn/PhotometricData_Files",
                            "Halvorn/PhotometricData_DownloadedCatalyxFiles"}) {
        struct stat st {};
        ASSERT_EQ(::stat((system + "/" + f).c_str(), &st), 0) << c.what << ": " << f;
        EXPECT_EQ(st.st_mode & 07777, c.made) << c.what << ": " << f;
      }
      // The first user's own folders stay the user's alone, whatever the umask.
      for (const char* f : {"first/.local/share/Veldra", "first/.config/veldra"}) {
        struct stat st {};
        ASSERT_EQ(::stat((users / f).c_str(), &st), 0) << f;
        EXPECT_EQ(st.st_mode & 07777, 0700u) << c.what << ": " << f;
      }
      const std::string command = std::string("env -u VELDRA_HOME VELDRA_SYSTEM_DATA='") + system + "' sh '" +
                                  VELDRA_UNPRIVILEGED_RUNNER + "' /proc/" + std::to_string(::getpid()) +
                                  "/exe --gtest_also_run_disabled_tests "
                                  "--gtest_filter=HostSharedFolders.DISABLED_TheSecondUserStarts";
      EXPECT_EQ(std::system(command.c_str()), 0) << c.what << ": " << command;
      EXPECT_TRUE(fs::is_directory(system + "/Halvorn/PhotometricData_Files/Mine")) << c.what;
    }
    platform::SettingsStore::ResetInstance();
  }
}

}  // namespace
