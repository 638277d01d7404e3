// Installing library packages that the tests pack with gcab, with and without side files, into a
// scratch photometric-files folder, and the installed-library slots in a scratch settings store.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FolderIdentities.h"
#include "platform/SettingsStore.h"
#include "tests/SmallDisk.h"
#include "tests/readers/ScratchDir.h"
#include "tools/library/CatalyxInstall.h"
#include "tools/library/InstallRecord.h"
#include "runtime/Text.h"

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
    hooks.confirmReplace = [this](const std::string& folder, const std::string& name,
                                  const std::vector<std::string>& files) {
      std::string text = folder + " " + name + ":";
      for (const std::string& f : files) text += " " + f;
      asked_.push_back(text);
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

// The manager tells the installed libraries by the folder and master name of each slot in the
// runtime's capitals (rt::UCase): a reinstall of a library whose name holds letters beyond ASCII
// finds its slot by the same rule, updates it and takes no second one.
TEST_F(CatalyxInstallTest, AReinstallOfALibraryNamedBeyondAsciiUpdatesItsOwnSlot) {
  const char* names[] = {"Stra\xc3\x9f" "en \xe2\x80\x93 S\xc3\xbc" "d", "\xe8\xb7\xaf\xe7\x81\xaf Lights",
                         "\xc4\x9a" "ast"};
  for (const char* const& name : names) {
    SCOPED_TRACE(name);
    const std::string base = "P" + std::to_string(&name - names);
    const std::string pdp = Package(base, {{"L.cyx", "library"}}, name);
    ASSERT_EQ(Install({{pdp, base, "", ""}}), std::vector<std::string>{kDone});
    std::vector<std::string> keys;
    int slot = 0;
    for (const Slot& s : LoadInstalled(kApp)) {
      keys.push_back(rt::UCase(s.folder + s.masterName));
      if (s.masterName == std::string(name) + ".cyx") slot = s.number;
    }
    ASSERT_NE(slot, 0);
    const std::string dateKey = "CatalyxDateAdded" + std::to_string(slot);
    platform::SaveSetting(kApp, "Catalyx", dateKey, "long ago");

    EXPECT_EQ(Install({{pdp, base, "", ""}}, nullptr, keys), std::vector<std::string>{kDone});
    EXPECT_NE(Get(dateKey), "long ago");
    EXPECT_EQ(LoadInstalled(kApp).size(), keys.size()) << "a second slot";
  }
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

// The files of the user's in a library folder (beside, or in place of, what an installation wrote)
// stay the very same files, byte for byte, through an installation of a package of the folder's
// name: the user's own library registered in it, a file saved into a folder an installation made,
// a library file of the user's alone, a changed file of an installation. Where the package brings
// a file in a user's file's place the user is asked, and No keeps everything and skips the package.
TEST_F(CatalyxInstallTest, TheUsersFilesInALibraryFolderSurviveAnInstallByteForByte) {
  const std::string folder = files() + "/Outdoor";
  const std::vector<std::pair<std::string, std::string>> package = {
      {"Outdoor.cyx", "library"}, {"a.ies", "package a"}, {"img/p.jpg", "jpg"}};
  const auto installFirst = [&] {
    ASSERT_EQ(Install({{Package("Outdoor", {{"Outdoor.cyx", "library"}, {"old.ies", "old"}}), "Outdoor", "", ""}}),
              std::vector<std::string>{kDone});
  };
  const struct {
    const char* what;
    std::function<void()> make;      // the folder before the installation
    std::vector<std::string> mine;   // the user's files in it
    const char* asked;               // the question's files (empty: none asked)
    bool installed;
  } cases[] = {
      {"the user's own library, registered",
       [&] {
         fs::create_directories(folder);
         std::ofstream(folder + "/mywork.cyx", std::ios::binary) << "library";
         std::ofstream(folder + "/mywork.ies", std::ios::binary) << "IESNA:LM-63-2002\r\n";
         std::ofstream(folder + "/site-survey.ies", std::ios::binary) << "IESNA:LM-63-2002\r\n[TEST] site\r\n";
         std::string error;
         ASSERT_TRUE(AddLibrary(kApp, folder + "/mywork.cyx", kId, false, error)) << error;
       },
       {"mywork.cyx", "mywork-{1234567-42}.cyx", "mywork.ies", "site-survey.ies"}, "", true},
      {"files saved into an installed folder",
       [&] {
         installFirst();
         std::ofstream(folder + "/my notes.txt", std::ios::binary) << "the user's own file\r\n";
         fs::create_directories(folder + "/mine");
         std::ofstream(folder + "/mine/survey.ies", std::ios::binary) << "mine";
         fs::create_symlink("/etc/passwd", folder + "/link");
       },
       {"my notes.txt", "mine/survey.ies", "link"}, "", true},
      {"a library file of the user's alone, of another name",
       [&] {
         fs::create_directories(folder);
         std::ofstream(folder + "/mine.cyx", std::ios::binary) << "library";
       },
       {"mine.cyx"}, "", true},
      {"a library file of the user's alone, of the package's name",
       [&] {
         fs::create_directories(folder);
         std::ofstream(folder + "/Outdoor.cyx", std::ios::binary) << "the user's library";
       },
       {"Outdoor.cyx"}, "Outdoor.cyx", false},
      {"a file of an installation that the user changed",
       [&] {
         installFirst();
         std::ofstream(folder + "/old.ies", std::ios::binary | std::ios::trunc) << "changed by the user";
         std::ofstream(folder + "/a.ies", std::ios::binary) << "the user's a";
       },
       {"old.ies", "a.ies"}, "a.ies", false},
      {"a file where the package needs a folder",
       [&] {
         fs::create_directories(folder);
         std::ofstream(folder + "/img", std::ios::binary) << "not a folder";
       },
       {"img"}, "img", false},
  };
  for (const auto& c : cases) {
    fs::remove_all(files());
    fs::create_directories(files());
    for (int n = 1; n <= 3; ++n) {
      platform::SaveSetting(kApp, "Catalyx", "CatalyxName" + std::to_string(n), "");
      platform::SaveSetting(kApp, "Catalyx", "CatalyxLocation" + std::to_string(n), "");
    }
    asked_.clear();
    replace_ = false;
    c.make();
    const auto before = FolderIdentities(folder);
    const auto whole = Snapshot(folder);
    bool success = !c.installed;
    Install({{Package("Outdoor", package), "Outdoor", "", ""}}, &success);
    EXPECT_EQ(success, c.installed) << c.what;
    EXPECT_EQ(asked_, *c.asked ? std::vector<std::string>{folder + " Outdoor: " + c.asked} : std::vector<std::string>{})
        << c.what;
    const auto after = FolderIdentities(folder);
    for (const std::string& f : c.mine) {
      ASSERT_EQ(before.count(f), 1u) << c.what << ": " << f;
      EXPECT_EQ(after.count(f) ? after.at(f) : "<gone>", before.at(f)) << c.what << ": " << f;
    }
    if (c.installed) {
      EXPECT_EQ(readBytes(folder + "/a.ies"), "package a") << c.what;
      EXPECT_TRUE(fs::exists(folder + "/Outdoor-{1234567-42}.cyx")) << c.what;
      EXPECT_FALSE(fs::exists(folder + "/old.ies")) << c.what << ": the earlier installation's own file stays";
    } else {
      EXPECT_EQ(Snapshot(folder), whole) << c.what;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(files()), fs::directory_iterator()), 1) << c.what;
  }
  // The registered library of the user's is still listed beside the package's.
  fs::remove_all(files());
  fs::create_directories(folder);
  cases[0].make();
  Install({{Package("Outdoor", package), "Outdoor", "", ""}});
  std::vector<std::string> masters;
  for (const Slot& s : LoadInstalled(kApp)) masters.push_back(s.masterName);
  std::sort(masters.begin(), masters.end());
  EXPECT_EQ(masters, (std::vector<std::string>{"Outdoor.cyx", "mywork.cyx"}));
}

// After Yes only the files the package brings in the user's files' places replace them; the
// library is checked before the folder is touched at all, so one that fails leaves it as it was.
TEST_F(CatalyxInstallTest, AfterYesOnlyTheUsersFilesInThePackagesPlacesAreReplaced) {
  const std::string folder = files() + "/Outdoor";
  const struct {
    const char* library;
    bool passes;
  } cases[] = {{"library", true}, {"abc", false}};
  for (const auto& c : cases) {
    fs::remove_all(files());
    fs::create_directories(folder);
    std::ofstream(folder + "/mywork.ies", std::ios::binary) << "the user's own\r\n";
    std::ofstream(folder + "/a.ies", std::ios::binary) << "the user's a\r\n";
    const auto before = Snapshot(folder);
    const std::string pdp = Package("Outdoor", {{"Outdoor.cyx", c.library}, {"a.ies", "package a"}});
    replace_ = true;
    std::map<std::string, std::string> atCheck;
    onCheck_ = [&](const std::string&) { atCheck = Snapshot(folder); };
    bool success = false;
    Install({{pdp, "Outdoor", "", ""}}, &success);
    EXPECT_EQ(success, c.passes) << c.library;
    EXPECT_EQ(atCheck, before) << c.library << ": the folder was touched before the check";
    if (c.passes) {
      EXPECT_EQ(asked_.back(), folder + " Outdoor: a.ies");
      EXPECT_EQ(readBytes(folder + "/a.ies"), "package a");
      EXPECT_EQ(readBytes(folder + "/mywork.ies"), "the user's own\r\n");
      EXPECT_TRUE(fs::exists(folder + "/Outdoor-{1234567-42}.cyx"));
    } else {
      EXPECT_EQ(Snapshot(folder), before) << c.library;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(files()), fs::directory_iterator()), 1) << c.library;
  }
}

// A folder that holds only what an earlier package installed is the suite's own, slot or none (a
// library removed from the list): it is replaced without a question.
TEST_F(CatalyxInstallTest, AFolderHoldingOnlyAnEarlierPackagesFilesIsReplacedWithoutAsking) {
  const std::string pdp = Package("A", {{"A.cyx", "library"}, {"img/a.jpg", "jpg"}});
  ASSERT_EQ(Install({{pdp, "A", "", ""}}), std::vector<std::string>{kDone});
  RemoveSlots(kApp, {1});
  Package("A", {{"A.cyx", "library"}, {"img/a.jpg", "new"}});
  EXPECT_EQ(Install({{pdp, "A", "", ""}}), std::vector<std::string>{kDone});
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(readBytes(files() + "/A/img/a.jpg"), "new");
}

// Installed files get their modes whatever the umask: nothing of a library is writable by others.
TEST_F(CatalyxInstallTest, InstalledFilesAndFoldersGetTheirModesWhateverTheUmask) {
  const mode_t umask = ::umask(0);
  const std::string pdp = Package("A", {{"A.cyx", "library"}, {"img/a.jpg", "jpg"}});
  Install({{pdp, "A", "", ""}});
  ::umask(umask);
  const std::string folder = files() + "/A";
  std::map<std::string, unsigned> modes;
  struct stat st {};
  ::stat(folder.c_str(), &st);
  modes["."] = st.st_mode & 07777;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    ::lstat(e.path().c_str(), &st);
    modes[fs::relative(e.path(), folder).string()] = st.st_mode & 07777;
  }
  EXPECT_EQ(modes, (std::map<std::string, unsigned>{{".", 0755},
                                                    {".catalyx-install", 0644},
                                                    {"A.cyx", 0644},
                                                    {"A-{1234567-42}.cyx", 0644},
                                                    {"img", 0755},
                                                    {"img/a.jpg", 0644}}));
}

// What an installation stopped half-way left behind, known by the records it writes: a staging
// folder goes, a folder moved aside comes back when no library took its name and is cleared when
// one did (a file the user put there in the meantime is kept); folders of the user's that are
// named alike, with no record, stay whole.
TEST_F(CatalyxInstallTest, AnInstallStoppedHalfWayIsCleanedOrRolledBackAtTheNextStart) {
  const auto put = [&](const std::string& name, const std::string& bytes) {
    fs::create_directories(fs::path(files() + "/" + name).parent_path());
    std::ofstream(files() + "/" + name, std::ios::binary) << bytes;
  };
  const auto record = [&](const std::string& folder, const std::string& staging, const std::string& target,
                          const std::string& aside, std::vector<std::string> files = {}) {
    InstallRecord r;
    r.staging = staging;
    r.target = target;
    r.aside = aside;
    for (const std::string& f : files) r.files.push_back({f, readBytes(folder + "/" + f).size(), *ContentHash(folder + "/" + f)});
    ASSERT_TRUE(WriteRecord(folder, r));
  };
  const struct {
    const char* what;
    std::function<void()> make;
    std::map<std::string, std::string> left;  // every file of the photometric-files folder afterwards
  } cases[] = {
      {"a stale staging folder",
       [&] {
         put(".install-Ab3dE9/big", "x");
         record(files() + "/.install-Ab3dE9", ".install-Ab3dE9", "Outdoor", "");
       },
       {}},
      {"stopped between the two renames",
       [&] {
         put(".replaced-Outdoor-x1Y2z3/f", "old");
         put(".install-Qq1234/f", "new");
         record(files() + "/.install-Qq1234", ".install-Qq1234", "Outdoor", ".replaced-Outdoor-x1Y2z3");
       },
       {{"Outdoor/f", "old"}}},
      {"stopped before the old folder went",
       [&] {
         put(".replaced-Outdoor-x1Y2z3/f", "old");
         put(".replaced-Outdoor-x1Y2z3/late.txt", "the user's, saved meanwhile");
         record(files() + "/.replaced-Outdoor-x1Y2z3", "", "", "", {"f"});
         put("Outdoor/f", "new");
         record(files() + "/Outdoor", ".install-Qq1234", "Outdoor", ".replaced-Outdoor-x1Y2z3", {"f"});
       },
       {{"Outdoor/f", "new"}, {"Outdoor/late.txt", "the user's, saved meanwhile"}, {"Outdoor/.catalyx-install", ""}}},
      {"folders of the user's own that look alike",
       [&] {
         put(".install-scripts/run.sh", "mine");
         put(".replaced-old-photos/p.jpg", "mine");
         put(".replaced-Outdoor-abcdef/p.jpg", "mine");
         put(".install-fake/.catalyx-install", "not a record\n");
       },
       {{".install-scripts/run.sh", "mine"},
        {".replaced-old-photos/p.jpg", "mine"},
        {".replaced-Outdoor-abcdef/p.jpg", "mine"},
        {".install-fake/.catalyx-install", "not a record\n"}}},
  };
  for (const auto& c : cases) {
    fs::remove_all(files());
    fs::create_directories(files());
    c.make();
    RecoverInterruptedInstalls(files());
    std::map<std::string, std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(files()))
      if (e.is_regular_file())
        left[fs::relative(e.path(), files()).string()] =
            e.path().filename() == ".catalyx-install" && e.path().parent_path().filename() == "Outdoor"
                ? ""
                : readBytes(e.path().string());
    EXPECT_EQ(left, c.left) << c.what;
  }
  // An installation starts with the same clean-up.
  fs::remove_all(files());
  put(".install-Zz9876/big", "x");
  record(files() + "/.install-Zz9876", ".install-Zz9876", "B", "");
  const std::string pdp = Package("B", {{"B.cyx", "library"}});
  EXPECT_EQ(Install({{pdp, "B", "", ""}}), std::vector<std::string>{kDone});
  EXPECT_FALSE(fs::exists(files() + "/.install-Zz9876"));
}

// The record keeps every name as the installation wrote it (blanks at its start, "%", line breaks),
// and a file of its name that is not whole or not a record reads as none: its folder is the user's.
TEST_F(CatalyxInstallTest, TheRecordKeepsEveryNameAndAnythingElseReadsAsNone) {
  InstallRecord r;
  r.copy = "Outdoor-{1-2}.cyx";
  r.folders = {"img", "sub dir"};
  r.files = {{" lead.ies", 10, 0x0123456789abcdefull}, {"100%.ies", 0, 0}, {"a\nb\r.ies", 7, ~0ull},
             {"sub dir/x y.ies", 3, 42}};
  r.aside = ".replaced-Outdoor-abc123";
  ASSERT_TRUE(WriteRecord(files(), r));
  const std::optional<InstallRecord> back = ReadRecord(files());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->copy, r.copy);
  EXPECT_EQ(back->folders, r.folders);
  EXPECT_EQ(back->aside, r.aside);
  ASSERT_EQ(back->files.size(), r.files.size());
  for (std::size_t i = 0; i < r.files.size(); ++i) {
    EXPECT_EQ(back->files[i].path, r.files[i].path);
    EXPECT_EQ(back->files[i].size, r.files[i].size) << r.files[i].path;
    EXPECT_EQ(back->files[i].hash, r.files[i].hash) << r.files[i].path;
  }
  for (const char* text : {"", "catalyx-install 1", "catalyx-install 2\n", "catalyx-install 1\nfolder img",
                           "catalyx-install 1\nremove everything\n", "catalyx-install 1\nfile 10 zz a.ies\n",
                           "catalyx-install 1\nfolder 100%.ies\n"}) {
    std::ofstream(files() + "/.catalyx-install", std::ios::binary | std::ios::trunc) << text;
    EXPECT_FALSE(ReadRecord(files())) << text;
  }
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

// A package named "..pdp" or "...pdp" has only "." or ".." to name its folder, which would be the
// photometric-files folder itself or its parent: it is refused, and nothing is written.
TEST_F(CatalyxInstallTest, APackageNamedWithDotsAloneIsRefused) {
  for (const std::string base : {".", ".."}) {
    const std::string pdp = Package(base, {{"P.cyx", "library"}});
    const auto before = FolderIdentities(work_.path());
    bool success = true;
    EXPECT_EQ(Install({{pdp, base, "", ""}}, &success),
              std::vector<std::string>{"Unable to install Catalyx File for - " + base + ": the package's name " + base +
                                       ".pdp gives its library no folder name. Catalyx will not be installed."});
    EXPECT_FALSE(success);
    EXPECT_EQ(FolderIdentities(work_.path()), before) << base;
    EXPECT_TRUE(fs::is_empty(files())) << base;
  }
}

// A disk that fills while the package is unpacked, or while the installed copy is made beside
// the unpacked library, is told as full, and leaves nothing of the package on it.
TEST_F(CatalyxInstallTest, ADiskThatFillsIsToldAsFullWhileUnpackingOrMakingTheCopy) {
  SmallDisk disk;  // 256 KiB
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a file system of the test's own";
  const std::string folder = disk.path() + "/files";
  fs::create_directory(folder);
  // Bytes that do not compress, so that the package stays off the small disk's measure.
  const auto library = [](std::size_t size) {
    std::string bytes = "library\n";
    std::uint32_t x = 12345;
    while (bytes.size() < size) bytes += char((x = x * 1103515245u + 12345u) >> 24);
    return bytes;
  };
  const struct {
    const char* what;
    std::size_t size;
  } cases[] = {{"unpacking", 300 * 1024}, {"the copy", 150 * 1024}};
  for (const auto& c : cases) {
    const std::string pdp = Package("P", {{"P.cyx", library(c.size)}});
    std::vector<std::string> messages;
    InstallHooks hooks;
    hooks.app = kApp;
    hooks.copyId = kId;
    hooks.isLibrary = [](const std::string&) { return true; };
    hooks.message = [&](const std::string& m) { messages.push_back(m); };
    std::vector<BatchEntry> batch{{pdp, "P", "", ""}};
    EXPECT_FALSE(ExtractFiles(batch, folder, {}, hooks)) << c.what;
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to install Catalyx File for - P: There is not enough space "
                                                 "on the disk. Catalyx will not be installed."})
        << c.what;
    EXPECT_TRUE(fs::is_empty(folder)) << c.what;
  }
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
