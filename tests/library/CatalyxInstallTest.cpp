// Installing library packages that the tests pack with gcab, with and without side files, into a
// scratch photometric-files folder, and the installed-library slots in a scratch settings store.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "tests/readers/ScratchDir.h"
#include "tools/library/CatalyxInstall.h"

namespace fs = std::filesystem;
using namespace CatalyxInstall;

namespace {

const char kApp[] = "Halvorn-FileSystem";
const char kId[] = "1234567-42";

class CatalyxInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("VELDRA_HOME", home_.path().c_str(), 1);
    platform::SettingsStore::ResetInstance();
    fs::create_directories(downloads());
    fs::create_directories(files());
  }
  void TearDown() override {
    platform::SettingsStore::ResetInstance();
    ::unsetenv("VELDRA_HOME");
  }
  std::string downloads() const { return work_.file("downloads"); }
  std::string files() const { return work_.file("files"); }

  // Packs name=bytes pairs into downloads/<base>.pdp; a side file when `side` is given.
  std::string Package(const std::string& base, const std::vector<std::pair<std::string, std::string>>& content,
                      const char* side = nullptr) {
    const fs::path src = fs::path(work_.path()) / ("src-" + base);
    fs::remove_all(src);
    std::string names;
    for (const auto& [name, bytes] : content) {
      fs::create_directories((src / name).parent_path());
      std::ofstream(src / name, std::ios::binary) << bytes;
      names += " '" + name + "'";
    }
    const std::string pdp = downloads() + "/" + base + ".pdp";
    fs::remove(pdp);
    const std::string command = "cd '" + src.string() + "' && gcab -c -z '" + pdp + "'" + names;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    if (side != nullptr) std::ofstream(pdp + ".ini", std::ios::binary) << side << "\r\nsecond line\r\n";
    return pdp;
  }

  // Installs the packages as the manager does and returns the messages shown.
  std::vector<std::string> Install(std::vector<BatchEntry> batch, bool* success = nullptr,
                                   std::vector<std::string> installedKeys = {}) {
    std::vector<std::string> messages;
    InstallHooks hooks;
    hooks.app = kApp;
    hooks.copyId = kId;
    hooks.isLibrary = [this](const std::string& path) {
      if (onCheck_) onCheck_(path);
      std::ifstream in(path);
      std::string text;
      std::getline(in, text);
      return text == "library";
    };
    hooks.message = [&](const std::string& m) { messages.push_back(m); };
    hooks.confirmReplace = [this](const std::string& folder, const std::string& name) {
      asked_.push_back(folder + " " + name);
      return replace_;
    };
    const bool ok = ExtractFiles(batch, files(), installedKeys, hooks);
    if (success != nullptr) *success = ok;
    return messages;
  }

  static std::string Get(const std::string& key) { return platform::GetSetting(kApp, "Catalyx", key); }

  ScratchDir home_;
  ScratchDir work_;
  bool replace_ = false;                              // the answer to the replace question
  std::vector<std::string> asked_;                    // each question's folder and package
  std::function<void(const std::string&)> onCheck_;  // runs as the library is checked
};

const char kDone[] = "Photometric Catalyxes have been successfully installed and/or updated!";

TEST_F(CatalyxInstallTest, SideFileNamesTheLibraryAndItsCopyTakesTheFirstFreeSlot) {
  platform::SaveSetting(kApp, "Catalyx", "CatalyxName1", "Other-{x}.cyx");  // slot 1 taken
  const std::string pdp = Package("A", {{"Lib.cyx", "library"}, {"img/b.jpg", "jpg"}}, "Street Lights");
  Package("B", {{"B.cyx", "library"}});
  const auto listed = ListPackages(downloads());
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].key, "A");
  EXPECT_EQ(listed[0].shown, "Street Lights");
  EXPECT_EQ(listed[1].shown, "B");
  EXPECT_FALSE(listed[0].modified.empty());

  bool success = false;
  EXPECT_EQ(Install({{pdp, "A", "", ""}}, &success), std::vector<std::string>{kDone});
  EXPECT_TRUE(success);
  const std::string folder = files() + "/A";
  EXPECT_TRUE(fs::exists(folder + "/Street Lights.cyx"));
  EXPECT_FALSE(fs::exists(folder + "/Lib.cyx"));
  EXPECT_TRUE(fs::exists(folder + "/Street Lights-{1234567-42}.cyx"));
  EXPECT_TRUE(fs::exists(folder + "/img/b.jpg"));
  EXPECT_EQ(Get("CatalyxName2"), "Street Lights-{1234567-42}.cyx");
  EXPECT_EQ(Get("CatalyxMaster2"), "Street Lights.cyx");
  EXPECT_EQ(Get("CatalyxLocation2"), folder + "/");
  EXPECT_FALSE(Get("CatalyxDateAdded2").empty());
  EXPECT_TRUE(fs::exists(pdp));  // the package and its side file stay
  EXPECT_TRUE(fs::exists(pdp + ".ini"));
  // Nothing of the work is left beside the library folders.
  std::vector<std::string> top;
  for (const auto& e : fs::directory_iterator(files())) top.push_back(e.path().filename().string());
  EXPECT_EQ(top, std::vector<std::string>{"A"});

  // Without a side file the package's base name names the library.
  EXPECT_EQ(Install({{downloads() + "/B.pdp", "B", "", ""}}), std::vector<std::string>{kDone});
  EXPECT_TRUE(fs::exists(files() + "/B/B.cyx"));
  EXPECT_EQ(Get("CatalyxName3"), "B-{1234567-42}.cyx");
  EXPECT_EQ(LoadInstalled(kApp).size(), 2u);  // slot 1's copy does not exist
}

TEST_F(CatalyxInstallTest, AReinstallReplacesTheFolderAndUpdatesTheSameSlot) {
  const std::string pdp = Package("A", {{"A.cyx", "library"}, {"old.txt", "old"}});
  Install({{pdp, "A", "", ""}});
  ASSERT_EQ(Get("CatalyxName1"), "A-{1234567-42}.cyx");
  platform::SaveSetting(kApp, "Catalyx", "CatalyxDateAdded1", "long ago");
  Package("A", {{"A.cyx", "library"}, {"new.txt", "new"}});
  const std::string master = files() + "/A/A.cyx";
  std::string key = master;
  std::transform(key.begin(), key.end(), key.begin(), ::toupper);
  EXPECT_EQ(Install({{pdp, "A", "", ""}}, nullptr, {key}), std::vector<std::string>{kDone});
  EXPECT_TRUE(Get("CatalyxName2").empty());
  EXPECT_NE(Get("CatalyxDateAdded1"), "long ago");
  EXPECT_FALSE(fs::exists(files() + "/A/old.txt"));
  EXPECT_TRUE(fs::exists(files() + "/A/new.txt"));

  // A damaged package leaves the installed library as it was.
  std::string bytes = readBytes(pdp);
  std::ofstream(pdp, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 8);
  bool success = true;
  const auto messages = Install({{pdp, "A", "", ""}}, &success);
  EXPECT_FALSE(success);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Catalyx Reference File does not exist for A (not included in package, file may be corrupt).");
  EXPECT_TRUE(fs::exists(files() + "/A/new.txt"));
  EXPECT_TRUE(fs::exists(files() + "/A/A-{1234567-42}.cyx"));
  EXPECT_EQ(std::distance(fs::directory_iterator(files()), fs::directory_iterator()), 1);
}

// Every file under a folder with its bytes, and every folder, by relative path.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string rel = fs::relative(e.path(), folder).string();
    out[rel] = e.is_directory() ? std::string("<folder>") : readBytes(e.path().string());
  }
  return out;
}

TEST_F(CatalyxInstallTest, APackageHoldingNoLibraryLeavesTheInstalledFolderOfItsNameAsItWas) {
  const std::string good = Package("Outdoor", {{"Outdoor.cyx", "library"}, {"img/a.jpg", "jpg"}});
  ASSERT_EQ(Install({{good, "Outdoor", "", ""}}), std::vector<std::string>{kDone});
  const std::string folder = files() + "/Outdoor";
  std::ofstream(folder + "/my notes.txt", std::ios::binary) << "the user's own file\r\n";
  const auto before = Snapshot(folder);
  const std::string settingsBefore = Get("CatalyxName1");

  const char kNotValid[] = "Unable to install Catalyx File for - Outdoor, is not a valid Catalyx File.";
  const char kMissing[] =
      "Catalyx Reference File does not exist for Outdoor (not included in package, file may be corrupt).";
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> content;
    std::vector<std::string> starts;  // the messages, each by its start
  } cases[] = {
      {"a 3-byte text as the library", {{"Outdoor.cyx", "abc"}}, {kNotValid}},
      {"no library file", {{"readme.txt", "abc"}}, {kMissing, kNotValid}},
      {"an installed copy alone", {{"Outdoor-{1-1}.cyx", "library"}}, {kMissing, kNotValid}},
  };
  for (const auto& c : cases) {
    const std::string pdp = Package("Outdoor", c.content);
    bool success = true;
    const auto messages = Install({{pdp, "Outdoor", "", ""}}, &success);
    EXPECT_FALSE(success) << c.what;
    ASSERT_EQ(messages.size(), c.starts.size()) << c.what;
    for (std::size_t i = 0; i < messages.size(); ++i)
      EXPECT_EQ(messages[i].rfind(c.starts[i], 0), 0u) << c.what << ": " << messages[i];
    EXPECT_EQ(Snapshot(folder), before) << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(files()), fs::directory_iterator()), 1) << c.what;
  }
  EXPECT_EQ(Get("CatalyxName1"), settingsBefore);
}

// The folder of a package's name that holds the user's own files (no slot names it, and it holds
// more than a package's files) is asked about; No leaves it byte for byte and skips the package.
TEST_F(CatalyxInstallTest, TheUsersOwnFolderOfThePackagesNameStaysByteForByteAfterNo) {
  const std::string folder = files() + "/Outdoor";
  fs::create_directories(folder + "/old");
  std::ofstream(folder + "/mywork.ies", std::ios::binary) << "IESNA:LM-63-2002\r\n[TEST] mine\r\n";
  std::ofstream(folder + "/old/Outdoor.cyx", std::ios::binary) << "library";
  fs::create_directory_symlink("/etc", folder + "/etc");
  const auto before = Snapshot(folder);
  const std::string pdp = Package("Outdoor", {{"Outdoor.cyx", "library"}, {"old/Outdoor.cyx", "library"}});

  bool success = true;
  const auto messages = Install({{pdp, "Outdoor", "", ""}}, &success);
  EXPECT_FALSE(success);
  EXPECT_EQ(asked_, std::vector<std::string>{folder + " Outdoor"});
  EXPECT_EQ(messages, std::vector<std::string>{"Catalyx File for - Outdoor was not installed: the folder " + folder +
                                               " holds files that were not installed with a Catalyx, and it was "
                                               "left as it was."});
  EXPECT_EQ(Snapshot(folder), before);
  EXPECT_TRUE(fs::is_symlink(folder + "/etc"));
  EXPECT_TRUE(Get("CatalyxName1").empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(files()), fs::directory_iterator()), 1);
}

// After Yes the user's folder is moved aside whole while the new library is checked: a library
// that passes takes its place, one that fails brings the folder back byte for byte.
TEST_F(CatalyxInstallTest, AfterYesTheUsersFolderStaysAsideUntilTheCheckAndComesBackWhenItFails) {
  const std::string folder = files() + "/Outdoor";
  const struct {
    const char* library;
    bool passes;
  } cases[] = {{"library", true}, {"abc", false}};
  for (const auto& c : cases) {
    fs::remove_all(files());
    fs::create_directories(folder);
    std::ofstream(folder + "/mywork.ies", std::ios::binary) << "the user's own\r\n";
    const auto before = Snapshot(folder);
    const std::string pdp = Package("Outdoor", {{"Outdoor.cyx", c.library}});
    replace_ = true;
    std::map<std::string, std::string> aside;
    bool inPlace = true;
    onCheck_ = [&](const std::string&) {
      inPlace = fs::exists(folder);
      for (const auto& e : fs::directory_iterator(files()))
        if (fs::exists(e.path() / "mywork.ies")) aside = Snapshot(e.path().string());
    };
    bool success = false;
    Install({{pdp, "Outdoor", "", ""}}, &success);
    EXPECT_EQ(success, c.passes) << c.library;
    EXPECT_FALSE(inPlace) << c.library << ": the folder was still in place at the check";
    EXPECT_EQ(aside, before) << c.library << ": the folder was not aside whole at the check";
    if (c.passes) {
      EXPECT_TRUE(fs::exists(folder + "/Outdoor-{1234567-42}.cyx"));
      EXPECT_FALSE(fs::exists(folder + "/mywork.ies"));
    } else {
      EXPECT_EQ(Snapshot(folder), before);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(files()), fs::directory_iterator()), 1) << c.library;
  }
}

// A folder that holds only what a package brought and library files is the suite's own, slot or
// none (a library removed from the list): it is replaced without a question.
TEST_F(CatalyxInstallTest, AFolderHoldingOnlyAnEarlierPackagesFilesIsReplacedWithoutAsking) {
  const std::string pdp = Package("A", {{"A.cyx", "library"}, {"img/a.jpg", "jpg"}});
  ASSERT_EQ(Install({{pdp, "A", "", ""}}), std::vector<std::string>{kDone});
  RemoveSlots(kApp, {1});
  Package("A", {{"A.cyx", "library"}, {"img/a.jpg", "new"}});
  EXPECT_EQ(Install({{pdp, "A", "", ""}}), std::vector<std::string>{kDone});
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(readBytes(files() + "/A/img/a.jpg"), "new");
}

// What an installation stopped half-way left behind: its staging folders go, a folder moved aside
// comes back when no library took its name, and goes when one did.
TEST_F(CatalyxInstallTest, AnInstallStoppedHalfWayIsCleanedOrRolledBackAtTheNextStart) {
  const struct {
    const char* what;
    std::vector<std::string> made;  // folders made, each with a file "f" holding its own name
    std::vector<std::string> left;  // the entries of the photometric-files folder afterwards
    const char* outdoor;            // what Outdoor/f holds afterwards (empty: no Outdoor)
  } cases[] = {
      {"a stale staging folder", {".install-Ab3dE9", "Outdoor"}, {"Outdoor"}, "Outdoor"},
      {"stopped between the two renames", {".replaced-Outdoor-x1Y2z3", ".install-Qq1234"}, {"Outdoor"},
       ".replaced-Outdoor-x1Y2z3"},
      {"stopped before the old folder went", {".replaced-Outdoor-x1Y2z3", "Outdoor"}, {"Outdoor"}, "Outdoor"},
      {"a folder of the user's own that looks alike", {".replaced", "Outdoor"}, {".replaced", "Outdoor"}, "Outdoor"},
  };
  for (const auto& c : cases) {
    fs::remove_all(files());
    for (const std::string& f : c.made) {
      fs::create_directories(files() + "/" + f);
      std::ofstream(files() + "/" + f + "/f", std::ios::binary) << f;
    }
    RecoverInterruptedInstalls(files());
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(files())) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.left) << c.what;
    EXPECT_EQ(readBytes(files() + "/Outdoor/f"), c.outdoor) << c.what;
  }
  // An installation starts with the same clean-up.
  fs::remove_all(files());
  fs::create_directories(files() + "/.install-Zz9876/big");
  const std::string pdp = Package("B", {{"B.cyx", "library"}});
  EXPECT_EQ(Install({{pdp, "B", "", ""}}), std::vector<std::string>{kDone});
  EXPECT_FALSE(fs::exists(files() + "/.install-Zz9876"));
}

TEST_F(CatalyxInstallTest, ALibraryWhoseNameHoldsALineBreakIsNotRegistered) {
  for (const char* name : {"Street\nLights.cyx", "Street\rLights.cyx"}) {
    const std::string master = files() + "/" + name;
    std::ofstream(master, std::ios::binary) << "library";
    std::string error;
    EXPECT_FALSE(AddLibrary(kApp, master, kId, false, error));
    EXPECT_EQ(error, "its name holds a line break");
    EXPECT_TRUE(Get("CatalyxName1").empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(files()), fs::directory_iterator()), 1);
    fs::remove(master);
  }
}

TEST_F(CatalyxInstallTest, FailuresShowTheirMessagesAndRegisterNothing) {
  // No library file at all: both messages.
  const std::string none = Package("N", {{"readme.txt", "x"}});
  bool success = true;
  auto messages = Install({{none, "N", "", ""}}, &success);
  EXPECT_FALSE(success);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "Catalyx Reference File does not exist for N (not included in package, file may be corrupt).");
  EXPECT_EQ(messages[1].rfind("Unable to install Catalyx File for - N, is not a valid Catalyx File.", 0), 0u);

  // Every slot taken: the copy is made but the package fails with the reason.
  for (int n = 1; n <= kLastSlot; ++n)
    platform::SaveSetting(kApp, "Catalyx", "CatalyxName" + std::to_string(n), "gone-{x}.cyx");
  const std::string full = Package("F", {{"F.cyx", "library"}});
  messages = Install({{full, "F", "", ""}}, &success);
  EXPECT_FALSE(success);
  EXPECT_EQ(messages, std::vector<std::string>{"Unable to create copy of selected Catalyx File for F: no free "
                                               "library slot. Catalyx will not be installed."});
}

TEST_F(CatalyxInstallTest, LibraryNamesWithSeparatorsStayOnePlainNameInside) {
  const struct {
    const char* libraryName;  // the caller's (a download reply's)
    const char* side;
    const char* folder;
    const char* master;
  } cases[] = {
      {"../evil", "../../x", ".._evil", ".._.._x.cyx"},
      {"..", "a\\b/c", "P", "a_b_c.cyx"},
      {"Roads/Tunnels", nullptr, "Roads_Tunnels", "P.cyx"},
  };
  for (const auto& c : cases) {
    const std::string pdp = Package("P", {{"P.cyx", "library"}}, c.side);
    if (c.side == nullptr) fs::remove(pdp + ".ini");
    Install({{pdp, "P", c.libraryName, ""}});
    EXPECT_TRUE(fs::exists(files() + "/" + c.folder + "/" + c.master)) << c.libraryName;
    EXPECT_FALSE(fs::exists(work_.file("evil"))) << c.libraryName;
    EXPECT_FALSE(fs::exists(work_.file("x.cyx"))) << c.libraryName;
  }
  EXPECT_EQ(PlainName("", "base"), "base");
  EXPECT_EQ(PlainName(".", "base"), "base");
  EXPECT_EQ(PlainName("a\tb", "base"), "a_b");
}

TEST_F(CatalyxInstallTest, OnlyInstalledCopiesAreDeletedWhenTheLibraryFileIsFound) {
  const std::string q = files() + "/L";
  fs::create_directories(q);
  for (const char* name : {"A-{1-2}.cyx", "B{old}.cyx", "C.cyx", "master-{9-9}.CYX"})
    std::ofstream(q + "/" + name) << name;
  SettleLibraryFile(q + "/Lib.cyx");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(q)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  // "B{old}.cyx" is not a copy's name: it is the first other library file, and takes the name.
  EXPECT_EQ(left, (std::vector<std::string>{"C.cyx", "Lib.cyx"}));
  EXPECT_EQ(readBytes(q + "/Lib.cyx"), "B{old}.cyx");
}

TEST_F(CatalyxInstallTest, RemovalFreesTheSlotsAndKeepsFiles) {
  const std::string folder = files() + "/L/";
  fs::create_directories(folder);
  const struct {
    int n;
    const char* copy;
  } slots[] = {{0, "Halvorn_Catalyx.cyx"}, {3, "b-{1}.cyx"}, {7, "A-{1}.cyx"}, {9, "missing-{1}.cyx"}};
  for (const auto& s : slots) {
    const std::string k = std::to_string(s.n);
    platform::SaveSetting(kApp, "Catalyx", "CatalyxName" + k, s.copy);
    platform::SaveSetting(kApp, "Catalyx", "CatalyxLocation" + k, folder);
    platform::SaveSetting(kApp, "Catalyx", "CatalyxMaster" + k, "m" + k + ".cyx");
    platform::SaveSetting(kApp, "Catalyx", "CatalyxDateAdded" + k, "d" + k);
    if (s.n != 9) std::ofstream(folder + s.copy) << "x";
  }
  auto installed = LoadInstalled(kApp);
  std::vector<int> order;
  for (const auto& s : installed) order.push_back(s.number);
  EXPECT_EQ(order, (std::vector<int>{7, 3, 0}));  // by upper-cased copy name; slot 9 is missing
  EXPECT_EQ(installed[2].masterName, "Halvorn_Catalyx.cyx");  // slot 0's master is its name
  EXPECT_EQ(installed[0].dateAdded, "d7");

  RemoveSlots(kApp, {0, 3});
  EXPECT_EQ(Get("CatalyxRemove0"), "1");
  EXPECT_TRUE(Get("CatalyxName3").empty());
  EXPECT_TRUE(Get("CatalyxLocation3").empty());
  EXPECT_EQ(Get("CatalyxMaster3"), "m3.cyx");
  EXPECT_EQ(Get("CatalyxDateAdded3"), "d3");
  EXPECT_TRUE(fs::exists(folder + "b-{1}.cyx"));
  EXPECT_EQ(LoadInstalled(kApp).size(), 1u);

  EXPECT_EQ(RemovalQuestion({"Halvorn_Catalyx", "Roads"}),
            "Do you really want to remove the following Photometric Catalyx(s) from your installed list?\r\n"
            "Halvorn_Catalyx - CAUTION: This old style Catalyx file can not be added once removed\r\n"
            "Roads\r\n\r\n"
            "Note: Actual Photometric Catalyx file will not be deleted and can be installed later using the "
            "Advanced option. To unsubscribe to an Catalyx, go to the Download/Subscribe tab.");
}

TEST(CatalyxCopyId, DrawAndFileSystemSerial) {
  const struct {
    double r;
    std::int64_t fsid;
    const char* id;
  } cases[] = {
      {0.0, 5, "99999-5"},
      {0.5, 0xFFFFFFFFll, "5049999-1"},                  // -1 as a signed 32-bit number
      {0.9999999, 0x80000000ll, "9999999-2147483648"},   // its absolute value needs 64 bits
      {0.25, 0x0001234500000007ll, "2574999-7"},         // only the low 32 bits count
  };
  for (const auto& c : cases) EXPECT_EQ(CopyIdFrom(c.r, c.fsid), c.id) << c.r;
  EXPECT_NE(NewCopyId("/").find('-'), std::string::npos);
}

}  // namespace
