// Start-up pieces: the folder write test, the data folders, the command line's items, and Main on
// a fresh home.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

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

// An item of "/" and one word is a switch, unless the word is a photometric file's name: a file at
// the root is looked for (and here said to be missing), not dropped as an unknown switch.
TEST_F(HostTest, AFileAtTheRootIsAFileNotASwitch) {
  char program[] = "VeldraDesk", unknown[] = "/Q", ies[] = "/veldra-missing-lamp.ies", ldt[] = "/veldra-missing-lamp.LDT";
  char* argv[] = {program, unknown, ies, ldt, nullptr};
  VeldraMain::gsbLoadCommandLineItems(VeldraMain::gfnCommandLineArgItems(4, argv));
  std::vector<std::string> prompts;
  for (const auto& s : shown_) prompts.push_back(s.prompt);
  EXPECT_EQ(prompts, (std::vector<std::string>{"The photometric file /veldra-missing-lamp.ies was not found.",
                                               "The photometric file /veldra-missing-lamp.LDT was not found."}));
}

// Files that lack their CR LF are repaired as they load; however many the command line names or
// the user drops on the list, each file gets its own box that names it and its copy, in the
// order the files are read.
TEST_F(HostTest, EachFileRepairedAsItLoadsGetsItsOwnBox) {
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
    ASSERT_EQ(shown_.size(), c.files);
    for (std::size_t i = 0; i < c.files; ++i) {
      const fs::path copy = fs::path(paths[i]).parent_path() / (fs::path(paths[i]).stem().string() + "_Repaired" +
                                                                fs::path(paths[i]).extension().string());
      EXPECT_TRUE(fs::exists(copy)) << copy;
      EXPECT_EQ(shown_[i].prompt,
                "This file is not formatted correctly; all lines must end with a Carriage Return and Line Feed "
                "(CR+LF):\r" + paths[i] + "\r\rThis file has been automagically repaired and saved as: \r" +
                    copy.string() +
                    "\r\rYou may want to contact the supplier of the file and inform them of this problem. Thank you!");
    }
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
  // Were the start to go on, no welcome window would wait for a user.
  platform::SaveSetting("VeldraDesk", "Startup", "WelcomeForm", "False");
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

// The system's shared folder (a folder standing in for /var/lib/veldra) is the administrator's,
// made by veldra-shared-folders: a host finds it as made there and starts, its own folders its
// alone whatever the umask, and makes nothing of the layout; any other layout is refused with a
// message that names the folder and the command, before anything is made: one not made, a
// Halvorn of another user's open to all, a folder open to all without the sticky bit (the cloud
// folder, or the system folder itself), a link of another user's in a folder's place.
TEST_F(HostTest, TheSharedLayoutIsTheAdministratorsAndAnyOtherIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "folders of root's and of another user's need the superuser";
  window_.reset();
  const struct {
    const char* what;
    bool made;  // by the administrator's command
    std::function<void(const std::string&)> change;
    const char* folder;  // the folder refused, below the system folder; nullptr: the start goes on
    std::string fault;
  } cases[] = {
      {"the layout as made", true, [](const std::string&) {}, nullptr, ""},
      {"no layout", false, [](const std::string&) {}, "/Marrowfield", "has not been made"},
      {"Halvorn of another user's, open to all", true,
       [](const std::string& s) {
         ::chown((s + "/Halvorn").c_str(), 65534, 65534);
         ::chmod((s + "/Halvorn").c_str(), 0777);
       },
       "/Halvorn", "belongs to the user nobody, who could move or change what other users keep there"},
      {"a cloud folder open to all without the sticky bit", true,
       [](const std::string& s) { ::chmod((s + "/Halvorn/PhotometricData_DownloadedFromCloud").c_str(), 0777); },
       "/Halvorn/PhotometricData_DownloadedFromCloud",
       "lets every user who may write into it move or remove what the others keep there (it is not sticky)"},
      {"a system folder open to all without the sticky bit", true, [](const std::string& s) { ::chmod(s.c_str(), 0777); },
       "", "lets every user who may write into it move or remove what the others keep there (it is not sticky)"},
      {"a link of another user's in a folder's place", true,
       [](const std::string& s) {
         const std::string files = s + "/Halvorn/PhotometricData_Files";
         fs::remove(files);
         fs::create_directory_symlink(s + "/Marrowfield", files);
         ::lchown(files.c_str(), 65534, 65534);
       },
       "/Halvorn/PhotometricData_Files", "is a link that belongs to the user nobody"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder users;
    const std::string system = users / "var-lib-veldra";
    if (c.made) {
      ASSERT_EQ(std::system(("'" + std::string(VELDRA_SHARED_FOLDERS_PROGRAM) + "' '" + system + "' >/dev/null").c_str()), 0);
    } else {
      fs::create_directory(system);
    }
    c.change(system);
    std::vector<std::string> before;
    for (const auto& e : fs::recursive_directory_iterator(system)) before.push_back(e.path().string());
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
      const int code = VeldraMain::Main(1, argv);
      ::umask(umask);
      if (!c.folder) {
        ASSERT_EQ(code, -1) << (shown_.empty() ? "" : shown_.back().prompt);
        EXPECT_TRUE(shown_.empty()) << shown_.front().prompt;
        VeldraMain::gfrmVeldra->ClosingDone = true;
        delete VeldraMain::gfrmVeldra;
        // The user's own folders stay the user's alone, whatever the umask.
        for (const char* f : {"first/.local/share/Veldra", "first/.config/veldra"}) {
          struct stat st {};
          ASSERT_EQ(::stat((users / f).c_str(), &st), 0) << f;
          EXPECT_EQ(st.st_mode & 07777, 0700u) << f;
        }
      } else {
        EXPECT_EQ(code, 1);
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_.back().prompt, "Unable to start program: the shared folder " + system + c.folder + " " +
                                            c.fault +
                                            ".\r\rThe administrator makes the shared folders once, as root, with "
                                            "the command: veldra-shared-folders " +
                                            system + "\r\rPlease contact your system administrator for assistance.");
        EXPECT_FALSE(fs::exists(users / "first/.local/share/Veldra"));
      }
    }
    platform::SettingsStore::ResetInstance();
    std::vector<std::string> after;
    for (const auto& e : fs::recursive_directory_iterator(system)) after.push_back(e.path().string());
    EXPECT_EQ(after, before);
  }
}

}  // namespace
