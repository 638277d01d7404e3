// Start-up pieces: the folder write test, the data folders, the command line's items, and Main on
// a fresh home.
#include <filesystem>
#include <fstream>

#include "HostFixture.h"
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

}  // namespace
