// The library database: the open with its upgrade and locks, branch rows and keys, the General
// row, the record loader and its Null rules, names resolved inside the library folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../platform_core/TempFolder.h"
#include "LibraryFixture.h"
#include "platform/ContainedPath.h"
#include "platform/SettingsStore.h"
#include "readers/VeldraMain.h"
#include "runtime/RuntimeError.h"
#include "tools/library/CatalyxDetails.h"
#include "tools/library/PhotoDB.h"

namespace {

using libfixture::Row;

class PhotoDBTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("VELDRA_HOME", (home_ / "home").c_str(), 1);
    std::filesystem::create_directories(home_ / "home");
    Catalyx::LibraryAppName = Catalyx::FileSystemAppName;
    Catalyx::CurrentLibraryFolder = lib_.path() + "/";
  }
  void TearDown() override {
    PhotoDB::gsbCloseLibrary();
    ::unsetenv("VELDRA_HOME");
  }
  std::string Path(const std::string& name) const { return lib_ / name; }
  static void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::vector<Row> SmallTree() const {
    return {libfixture::Branch("A", "Alpha"),
            libfixture::Folder("A1", "A", "Roadway", "Alpha\\Roadway"),
            libfixture::File("A1", "one.ies", "Alpha\\Roadway\\one.ies", "\\files\\one.ies"),
            libfixture::File("A", "two.ies", "Alpha\\two.ies", "\\files\\two.ies"),
            libfixture::Branch("AB", "Alphabet"),
            libfixture::File("AB", "three.ies", "Alphabet\\three.ies", "\\files\\three.ies")};
  }
  TempFolder home_;
  TempFolder lib_;
};

TEST_F(PhotoDBTest, AnOlderLibraryGainsTheAddedColumnsInOrderOnceAndAnEmptyGeneral) {
  const std::string cyx = Path("old.cyx");
  libfixture::Build(cyx, SmallTree(), {.Added = false, .General = false});
  std::string d = "given", t = "given", c = "given", p = "given";
  EXPECT_EQ(PhotoDB::gfnReadGeneral(cyx, d, t, c, p), 0) << "no table General";

  PhotoDB::gsbOpenLibrary(cyx);
  PhotoDB::gsbCloseLibrary();
  std::vector<std::string> expected = libfixture::BaseColumns();
  for (const auto& a : PhotoDB::AddedPhotoColumns()) expected.push_back(a.Name);
  EXPECT_EQ(libfixture::PhotoColumns(cyx), expected);
  ASSERT_EQ(expected.size(), libfixture::BaseColumns().size() + 42);
  EXPECT_EQ(expected[libfixture::BaseColumns().size() + 2], "FL");
  EXPECT_EQ(expected.back(), "LumensPerLamp");
  EXPECT_EQ(PhotoDB::gfnReadGeneral(cyx, d, t, c, p), -1);
  EXPECT_EQ(d + t + c + p, "givengivengivengiven") << "an empty General leaves the outputs";

  PhotoDB::gsbOpenLibrary(cyx);
  PhotoDB::gsbCloseLibrary();
  EXPECT_EQ(libfixture::PhotoColumns(cyx), expected) << "a second open changes nothing";

  // Rows of the older library hold nothing in the new columns.
  PhotoDB::gsbOpenLibrary(cyx);
  PhotoDB::NodeArrays rows;
  PhotoDB::gsbReadNodes(PhotoDB::BranchSelection("A"), rows);
  PhotoDB::gsbLoadRecord("Alpha\\two.ies");
  ASSERT_EQ(VeldraMain::ScratchRecords.UBound(), 1);
  const PhotometricRecord& r = VeldraMain::ScratchRecords(1);
  EXPECT_EQ(r.Filename, "\\files\\two.ies");
  EXPECT_EQ(r.LCSSet, 0);
  EXPECT_EQ(r.FL, 0.0f);
  EXPECT_EQ(r.LumensPerLamp, 0.0f);
  EXPECT_TRUE(r.Symbol.empty() && r.InfoURLFilename.empty() && r.LCSRating.empty());
}

TEST_F(PhotoDBTest, GeneralRowTakesOnlyColumnsThatAreNotNull) {
  const std::string cyx = Path("lib.cyx");
  libfixture::Build(cyx, SmallTree(), {.DateCreated = std::nullopt, .TimeCreated = "09:00"});
  std::string d = "kept", t, c, p;
  EXPECT_EQ(PhotoDB::gfnReadGeneral(cyx, d, t, c, p), -1);
  EXPECT_EQ(d, "kept");
  EXPECT_EQ(t, "09:00");
  EXPECT_EQ(c, "builder");
  EXPECT_EQ(PhotoDB::gfnReadGeneral(Path("missing.cyx"), d, t, c, p), 0);
}

TEST_F(PhotoDBTest, AFileThatIsNoDatabaseIsRefusedWithTheEnginesError) {
  const std::string path = Path("jet.cyx");
  Write(path, std::string("\0\1\0\0Standard Jet DB\0", 19) + std::string(2000, 'x'));
  try {
    PhotoDB::gsbOpenLibrary(path);
    FAIL() << "opened";
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), 3343);
  }
  EXPECT_FALSE(PhotoDB::gfnLibraryOpen());
  std::string d, t, c, p;
  EXPECT_EQ(PhotoDB::gfnReadGeneral(path, d, t, c, p), 0);
  EXPECT_THROW(PhotoDB::gsbOpenLibrary(Path("none.cyx")), rt::RuntimeError);
}

TEST_F(PhotoDBTest, TheOpenLibraryIsHeldAloneUnderTheFileSystemApplicationAndSharedUnderTheOlder) {
  const std::string cyx = Path("lib.cyx");
  libfixture::Build(cyx, SmallTree());
  std::string d, t, c, p;
  PhotoDB::gsbOpenLibrary(cyx);
  EXPECT_EQ(PhotoDB::gfnReadGeneral(cyx, d, t, c, p), 0) << "held exclusively";
  PhotoDB::gsbCloseLibrary();
  EXPECT_EQ(PhotoDB::gfnReadGeneral(cyx, d, t, c, p), -1);

  Catalyx::LibraryAppName = Catalyx::OlderAppName;
  PhotoDB::gsbOpenLibrary(cyx);
  EXPECT_EQ(PhotoDB::gfnReadGeneral(cyx, d, t, c, p), -1) << "shared";
  PhotoDB::gsbCloseLibrary();
  PhotoDB::gsbCloseLibrary();  // nothing open: nothing happens
}

TEST_F(PhotoDBTest, ALibraryThatCannotBeWrittenIsBrowsedWithoutTheUpgrade) {
  const std::string cyx = Path("ro.cyx");
  libfixture::Build(cyx, SmallTree(), {.Added = false});
  ::chmod(cyx.c_str(), 0444);
  PhotoDB::gsbOpenLibrary(cyx);
  EXPECT_EQ(libfixture::PhotoColumns(cyx), libfixture::BaseColumns());
  PhotoDB::NodeArrays rows;
  PhotoDB::gsbReadNodes(PhotoDB::BranchSelection("A"), rows);
  EXPECT_EQ(rows.Count(), 6);
  // The loader stops at the first column the older library lacks.
  PhotoDB::gsbLoadRecord("Alpha\\two.ies");
  ASSERT_EQ(VeldraMain::ScratchRecords.UBound(), 1);
  const PhotometricRecord& r = VeldraMain::ScratchRecords(1);
  EXPECT_EQ(r.NodeType, 2);
  EXPECT_EQ(r.FullPath, "Alpha\\two.ies");
  EXPECT_TRUE(r.Filename.empty()) << "not reached";
}

TEST_F(PhotoDBTest, BranchRowsMatchTheKeyAsALiteralPrefixWithoutCaseAndTheTreeKeepsOnlyItsOwn) {
  const std::string cyx = Path("lib.cyx");
  std::vector<Row> rows = SmallTree();
  rows.push_back(libfixture::Branch("x%_'", "Odd"));
  rows.push_back(libfixture::File("x%_'", "four.ies", "Odd\\four.ies", "\\four.ies"));
  rows.push_back(libfixture::Branch("xy_'", "Other"));
  libfixture::Build(cyx, rows);
  PhotoDB::gsbOpenLibrary(cyx);

  rt::Array1<std::string> keys;
  PhotoDB::gsbReadBranchKeys(keys);
  ASSERT_EQ(keys.Count(), 4);
  EXPECT_EQ(keys(1), "A");
  EXPECT_EQ(keys(4), "xy_'");

  PhotoDB::NodeArrays nodes;
  PhotoDB::gsbReadNodes(PhotoDB::BranchSelection("a"), nodes);
  EXPECT_EQ(nodes.Count(), 6) << "the prefix takes in branch AB";
  const auto tree = Catalyx::gfnTreeRows(nodes, "a");
  ASSERT_EQ(tree.size(), 4u);
  EXPECT_EQ(nodes.Text(tree[0].Row), "Alpha");
  EXPECT_EQ(tree[2].Parent, 1) << "one.ies under Roadway";
  EXPECT_EQ(tree[3].Parent, 0);
  for (const auto& n : tree) EXPECT_NE(nodes.Text(n.Row), "three.ies");

  PhotoDB::gsbReadNodes(PhotoDB::BranchSelection("X%_'"), nodes);
  EXPECT_EQ(nodes.Count(), 2) << "wildcards and quotes match only themselves";
  PhotoDB::gsbReadNodes(PhotoDB::BranchSelection("none"), nodes);
  EXPECT_EQ(nodes.Count(), 0);
  EXPECT_EQ(nodes.NodeType.UBound(), 0);
}

TEST_F(PhotoDBTest, TheLoaderFindsAPathExactlyAndKeepsWhatTheRowHolds) {
  const std::string cyx = Path("lib.cyx");
  Row full = libfixture::File("A", "two.ies", "Alpha\\two.ies", "\\files\\two.ies");
  full["Manufac"] = "Maker";
  full["Date"] = "2001";
  full["FL"] = "12.5";
  full["UHptLum"] = "3";
  full["LCSSet"] = "-1";
  full["LumLLF"] = "0.8";
  full["LumensPerLamp"] = "-1";
  full["Symbol"] = "\\sym\\Mark.sym";
  Row noDescription = libfixture::File("A", "bad.ies", "Alpha\\bad.ies", "\\bad.ies");
  noDescription["Description"] = std::nullopt;
  noDescription["CIEType"] = "Direct";
  Row symbol = libfixture::File("A", "s.ies", "Alpha\\s.ies", "\\s.ies");
  symbol["Symbol"] = "\\sym\\gone.sy_";
  symbol["ParentSymbol"] = "\\sym\\p.sy_";
  symbol["Manufac"] = "After";
  Row escape = symbol;
  escape["Fullpath"] = "Alpha\\e.ies";
  escape["Symbol"] = "\\..\\outside.SY_";
  libfixture::Build(cyx, {libfixture::Branch("A", "Alpha"), full, noDescription, symbol, escape});
  PhotoDB::gsbLoadRecord("Alpha\\two.ies");
  EXPECT_EQ(VeldraMain::ScratchRecords.UBound(), 0) << "no branch read yet";

  PhotoDB::gsbOpenLibrary(cyx);
  PhotoDB::NodeArrays nodes;
  PhotoDB::gsbReadNodes(PhotoDB::BranchSelection("A"), nodes);
  PhotoDB::gsbLoadRecord("alpha\\two.ies");
  EXPECT_EQ(VeldraMain::ScratchRecords.UBound(), 0) << "letter case counts";

  PhotoDB::gsbLoadRecord("Alpha\\two.ies");
  ASSERT_EQ(VeldraMain::ScratchRecords.UBound(), 1);
  PhotometricRecord r = VeldraMain::ScratchRecords(1);
  EXPECT_EQ(r.Manufac, "Maker");
  EXPECT_EQ(r.IssueDate, "2001");
  EXPECT_EQ(r.FL, 12.5f);
  EXPECT_EQ(r.UHptLum, 3.0f);
  EXPECT_EQ(r.LCSSet, -1);
  EXPECT_EQ(r.LumensPerLamp, -1.0f);
  EXPECT_EQ(r.Symbol, "\\sym\\Mark.sym") << "no check without .SY_";

  PhotoDB::gsbLoadRecord("Alpha\\bad.ies");
  ASSERT_EQ(VeldraMain::ScratchRecords.UBound(), 1);
  r = VeldraMain::ScratchRecords(1);
  EXPECT_EQ(r.CIEType, "Direct") << "filled up to the Null";
  EXPECT_TRUE(r.Description.empty());

  // A missing symbol file, and one that would leave the library folder, empty both symbols.
  Write(lib_.path() + "/../outside.SY_", "outside\r\n");
  for (const char* path : {"Alpha\\s.ies", "Alpha\\e.ies"}) {
    PhotoDB::gsbLoadRecord(path);
    ASSERT_EQ(VeldraMain::ScratchRecords.UBound(), 1) << path;
    r = VeldraMain::ScratchRecords(1);
    EXPECT_TRUE(r.Symbol.empty() && r.ParentSymbol.empty()) << path;
    EXPECT_EQ(r.Manufac, "After") << path;
  }
  std::filesystem::remove(lib_.path() + "/../outside.SY_");

  PhotoDB::gsbCloseLibrary();
  PhotoDB::gsbLoadRecord("Alpha\\two.ies");
  EXPECT_EQ(VeldraMain::ScratchRecords.UBound(), 0) << "closed";
}

TEST(ContainedPath, StoredNamesResolveOnlyInsideTheFolder) {
  TempFolder t;
  std::filesystem::create_directories(t / "lib/Files");
  std::ofstream(t / "lib/Files/One.IES") << "x";
  std::ofstream(t / "secret") << "x";
  std::filesystem::create_directory_symlink(t.path(), t / "lib/up");
  std::filesystem::create_symlink(t / "secret", t / "lib/link.ies");
  const std::string lib = t / "lib";
  struct Case {
    const char* stored;
    std::string expected;
  } cases[] = {
      {"\\Files\\One.IES", lib + "/Files/One.IES"},
      {"\\files\\one.ies", lib + "/Files/One.IES"},
      {"Files/One.IES", lib + "/Files/One.IES"},
      {"\\..\\secret", ""},
      {"\\up\\secret", ""},
      {"\\link.ies", ""},
      {"\\Files", ""},
      {"", ""},
      {"c:\\secret", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ResolveInside(lib + "/", c.stored), c.expected) << c.stored;
}

TEST_F(PhotoDBTest, TheSettingsApplicationIsTheOlderOneOnlyWhileItNamesALibraryAndHasNotMoved) {
  struct Case {
    const char* location;
    const char* moved;
    const char* expected;
  } cases[] = {
      {"", "0", Catalyx::FileSystemAppName},         {"/lib/", "", Catalyx::OlderAppName},
      {"/lib/", "False", Catalyx::OlderAppName},     {"/lib/", "1", Catalyx::FileSystemAppName},
      {"/lib/", "TRUE", Catalyx::FileSystemAppName},
  };
  for (const auto& c : cases) {
    platform::SaveSetting(Catalyx::OlderAppName, "Catalyx", "CatalyxCurLocation", c.location);
    platform::SaveSetting(Catalyx::OlderAppName, "Catalyx", "_CatalyxMovedToFSSettings", c.moved);
    EXPECT_EQ(Catalyx::gfnChooseLibraryAppName(), c.expected) << c.location << "|" << c.moved;
  }
}

}  // namespace
