// The library database: the open with its upgrade and locks, branch rows and keys, the General
// row, the record loader and its Null rules, names resolved inside the library folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../platform_core/TempFolder.h"
#include "LibraryFixture.h"
#include "platform/SettingsStore.h"
#include "readers/VeldraMain.h"
#include "runtime/Array.h"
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
  // The library cyxbuild writes with options from corpus files in lib_: Indoor with one EULUMDAT
  // file (key B1), Roadway\Area with two IES files (keys B2, B2.3).
  std::string CorpusLibrary(const std::vector<std::string>& options) {
    namespace fs = std::filesystem;
    if (!fs::exists(lib_ / "Indoor")) {
      fs::create_directories(lib_ / "Roadway/Area");
      fs::create_directories(lib_ / "Indoor");
      for (const char* f : {"pv_metric_units.ies", "pv_round_opening.ies"})
        fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + f, lib_ / ("Roadway/Area/" + std::string(f)));
      libfixture::CopyWithCrLf(std::string(VELDRA_CORPUS) + "/ldt/pv_relative.ldt", lib_ / "Indoor/metadata.ldt");
    }
    const std::string cyx = Path("corpus.cyx");
    ::chmod(cyx.c_str(), 0644);
    EXPECT_EQ(libfixture::CyxBuild(lib_.path(), cyx, options), "");
    return cyx;
  }
  static constexpr const char* kMetric = "Roadway\\Area\\pv_metric_units.ies";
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

// A library made hostile after its build: each case runs its SQL on a good library. The General
// check (what the scan and the installation ask) gives 0 at once and the open raises 3343, so the
// tool never reads such a Photo; the reads themselves stop at the caps too.
TEST_F(PhotoDBTest, ALibraryWhoseTablesAreViewsOrBeyondTheCapsIsNoLibrary) {
  const char kEndless[] =
      "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT printf('%d', n) AS Key, "
      "'' AS Relative, 0 AS NodeType, printf('%.*c', 100000, 'x') AS Text, n AS Photo_idx, '' AS Fullpath FROM r";
  const struct {
    const char* what;
    std::string sql;
  } cases[] = {
      {"Photo a recursive view", std::string("DROP TABLE Photo; CREATE VIEW Photo AS ") + kEndless},
      {"General a view", "DROP TABLE General; CREATE VIEW General AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL "
                         "SELECT n + 1 FROM r) SELECT '' AS DateCreated, '' AS TimeCreated, '' AS Creator, "
                         "'' AS Password FROM r"},
      {"Photo named in other letters, a view", std::string("DROP TABLE Photo; CREATE VIEW PHOTO AS ") + kEndless},
      {"more rows than a library holds",
       "INSERT INTO Photo (Key, Relative, NodeType, Text, Photo_idx, Fullpath) WITH RECURSIVE r(n) AS (SELECT 1 "
       "UNION ALL SELECT n + 1 FROM r LIMIT 200001) SELECT 'k', '', 2, 't', n, 'p' FROM r"},
      {"a key longer than a tree holds", "UPDATE Photo SET Key = printf('%.*c', 5000, 'k') WHERE NodeType = 0"},
      {"a caption longer than a tree holds", "UPDATE Photo SET Text = printf('%.*c', 5000, 't')"},
  };
  for (const auto& c : cases) {
    const std::string cyx = Path("hostile.cyx");
    libfixture::Build(cyx, SmallTree());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(cyx.c_str(), &db), SQLITE_OK);
    libfixture::Exec(db, c.sql);
    sqlite3_close(db);
    std::string d, t, cr, p;
    EXPECT_EQ(PhotoDB::gfnReadGeneral(cyx, d, t, cr, p), 0) << c.what;
    const bool views = c.sql.find("VIEW") != std::string::npos;
    if (views) {
      try {
        PhotoDB::gsbOpenLibrary(cyx);
        ADD_FAILURE() << c.what << ": opened";
      } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), 3343) << c.what;
      }
      continue;
    }
    // Opened all the same (the open itself reads no rows): the reads stop with an overflow.
    PhotoDB::gsbOpenLibrary(cyx);
    PhotoDB::NodeArrays rows;
    try {
      PhotoDB::gsbReadNodes(PhotoDB::BranchSelection(""), rows);
      ADD_FAILURE() << c.what << ": read whole";
    } catch (const rt::RuntimeError& e) {
      EXPECT_EQ(e.number(), 6) << c.what;
    }
    PhotoDB::gsbCloseLibrary();
  }
}

// A generated column runs its expression at every read that takes it (the branch keys take
// NodeType), so such a library could stall the tool; it is refused before any row is read, by the
// check that the install and the scan run and by the open.
TEST_F(PhotoDBTest, ALibraryWithAGeneratedOrHiddenColumnIsRefusedBeforeAnyRowIsRead) {
  const std::string costly = Path("costly.cyx");
  libfixture::BuildWithCostlyNodeType(costly, 3000);
  const std::string stored = Path("stored.cyx");
  libfixture::Build(stored, SmallTree());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(stored.c_str(), &db), SQLITE_OK);
  libfixture::Exec(db, "DROP TABLE General; CREATE TABLE General (DateCreated TEXT, TimeCreated TEXT, Creator TEXT, "
                       "Password TEXT, Extra TEXT GENERATED ALWAYS AS (upper(Creator)) STORED)");
  sqlite3_close(db);
  for (const std::string& cyx : {costly, stored}) {
    std::string d, t, c, p;
    EXPECT_EQ(PhotoDB::gfnReadGeneral(cyx, d, t, c, p), 0) << cyx;
    try {
      PhotoDB::gsbOpenLibrary(cyx);
      ADD_FAILURE() << cyx << ": opened";
    } catch (const rt::RuntimeError& e) {
      EXPECT_EQ(e.number(), 3343) << cyx;
    }
    EXPECT_FALSE(PhotoDB::gfnLibraryOpen());
  }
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
  const std::string cyx = CorpusLibrary({"--old"});
  ::chmod(cyx.c_str(), 0444);
  PhotoDB::gsbOpenLibrary(cyx);
  EXPECT_EQ(libfixture::PhotoColumns(cyx), libfixture::BaseColumns());
  PhotoDB::NodeArrays rows;
  PhotoDB::gsbReadNodes(PhotoDB::BranchSelection("B2"), rows);
  EXPECT_EQ(rows.Count(), 4) << "Roadway, Area and its two files";
  // The loader stops at the first column the older library lacks.
  PhotoDB::gsbLoadRecord(kMetric);
  ASSERT_EQ(VeldraMain::ScratchRecords.UBound(), 1);
  const PhotometricRecord& r = VeldraMain::ScratchRecords(1);
  EXPECT_EQ(r.NodeType, 2);
  EXPECT_EQ(r.FullPath, kMetric);
  EXPECT_TRUE(r.Filename.empty()) << "not reached";
}

// Libraries that cyxbuild writes from corpus files, opened as the tool opens them: what the
// upgrade adds, what General gives before and after it, and what the loader makes of each row.
TEST_F(PhotoDBTest, CorpusLibrariesOpenUpgradeAndLoadAsTheirBuildLeavesThem) {
  std::vector<std::string> current = libfixture::BaseColumns();
  for (const auto& a : PhotoDB::AddedPhotoColumns()) current.push_back(a.Name);
  // The host reader's record of the file, which the row's texts come from.
  const std::string copy = home_ / "copy.ies";
  std::filesystem::copy_file(std::string(VELDRA_CORPUS) + "/ies/pv_metric_units.ies", copy);
  std::string path = copy, message;
  ReadPhotometricFile(path, message);
  ASSERT_EQ(message, "");
  const PhotometricRecord read = VeldraMain::ScratchRecords(1);
  ASSERT_FALSE(read.Description.empty() && read.Test.empty());

  struct Case {
    std::vector<std::string> options;
    int generalBefore;   // gfnReadGeneral before the first open
    std::string time;    // TimeCreated after the open ("given" when the table is empty)
    bool lcs;            // LCS and lumen columns filled
  } cases[] = {
      {{"--old", "--no-general"}, 0, "given", false},
      {{"--old"}, -1, "10:11:12", false},
      {{"--no-general"}, 0, "given", false},
      {{"--time", "23:00:00"}, -1, "23:00:00", false},
      {{"--calc"}, -1, "10:11:12", true},
  };
  for (const Case& c : cases) {
    const std::string trace = testing::PrintToString(c.options);
    SCOPED_TRACE(trace);
    const std::string cyx = CorpusLibrary(c.options);
    std::string d = "given", t = "given", cr = "given", p = "given";
    EXPECT_EQ(PhotoDB::gfnReadGeneral(cyx, d, t, cr, p), c.generalBefore);

    PhotoDB::gsbOpenLibrary(cyx);
    PhotoDB::gsbCloseLibrary();
    EXPECT_EQ(libfixture::PhotoColumns(cyx), current) << "added at the end, in order";
    t = "given";
    EXPECT_EQ(PhotoDB::gfnReadGeneral(cyx, d, t, cr, p), -1);
    EXPECT_EQ(t, c.time);
    PhotoDB::gsbOpenLibrary(cyx);
    PhotoDB::gsbCloseLibrary();
    EXPECT_EQ(libfixture::PhotoColumns(cyx), current) << "a second open changes nothing";

    PhotoDB::gsbOpenLibrary(cyx);
    PhotoDB::NodeArrays rows;
    PhotoDB::gsbReadNodes(PhotoDB::BranchSelection("B2"), rows);
    PhotoDB::gsbLoadRecord(kMetric);
    ASSERT_EQ(VeldraMain::ScratchRecords.UBound(), 1);
    const PhotometricRecord& r = VeldraMain::ScratchRecords(1);
    EXPECT_EQ(r.Filename, "\\Roadway\\Area\\pv_metric_units.ies");
    EXPECT_EQ(r.Description, read.Description);
    EXPECT_EQ(r.Test, read.Test);
    EXPECT_EQ(r.Manufac, read.Manufac);
    EXPECT_EQ(r.Ballast, read.Ballast);
    EXPECT_FALSE(r.FileDateTime.empty());
    EXPECT_TRUE(r.Symbol.empty() && r.ParentSymbol.empty() && r.InfoURLFilename.empty());
    if (c.lcs) {
      EXPECT_EQ(r.LCSSet, -1);
      EXPECT_GT(r.LumLumens, 0.0f);
      EXPECT_GT(r.FL + r.FM + r.FH + r.BL + r.BM, 0.0f);
      EXPECT_NEAR(r.FLptLum + r.FMptLum + r.FHptLum + r.FVHptLum + r.BLptLum + r.BMptLum + r.BHptLum +
                      r.BVHptLum + r.ULptLum + r.UHptLum,
                  100.0f, 0.01f);
      EXPECT_FALSE(r.IESClass.empty() || r.CIEType.empty());
    } else {
      // The Null columns of a row that has no values in them read as cleared.
      EXPECT_EQ(r.LCSSet, 0);
      EXPECT_EQ(r.FL, 0.0f);
      EXPECT_EQ(r.UHptLum, 0.0f);
      EXPECT_EQ(r.LER, 0.0f);
      EXPECT_EQ(r.LumensPerLamp, 0.0f);
      EXPECT_TRUE(r.IESClass.empty() && r.LCSRating.empty());
    }
    PhotoDB::gsbCloseLibrary();
  }
}

// What cyxbuild lays out beyond the files: repeated records under generated branches, and the
// picture, symbol and information names given for rows (a file so named is no row of its own).
TEST_F(PhotoDBTest, CyxBuildRepeatsRecordsAndNamesTheLibrarysOwnFiles) {
  Write(Path("Roadway/Area/metric.sy_"), "x");
  Write(Path("Roadway/Area/info.txt"), "https://example.test/info\r\n");
  const std::string cyx = CorpusLibrary({"--records", "250", "--picture", std::string(kMetric) + "=\\Roadway\\a.png",
                                         "--symbol", std::string(kMetric) + "=\\Roadway\\Area\\metric.sy_",
                                         "--info", std::string(kMetric) + "=\\Roadway\\Area\\info.txt"});
  PhotoDB::gsbOpenLibrary(cyx);
  rt::Array1<std::string> keys;
  PhotoDB::gsbReadBranchKeys(keys);
  ASSERT_EQ(keys.Count(), 3);
  PhotoDB::NodeArrays rows;
  PhotoDB::gsbReadNodes(PhotoDB::BranchSelection(keys(3)), rows);
  EXPECT_EQ(rows.Count(), 1 + 3 + 250) << "the branch, three groups of at most 100, the records";
  EXPECT_EQ(rows.Text(1), "Records");
  EXPECT_EQ(rows.Fullpath(rows.Count()), "Records\\Group 3\\250 metadata.ldt") << "the three files in turn";
  PhotoDB::gsbLoadRecord(rows.Fullpath(rows.Count()));
  ASSERT_EQ(VeldraMain::ScratchRecords.UBound(), 1);
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Filename, "\\Indoor\\metadata.ldt");

  PhotoDB::gsbReadNodes(PhotoDB::BranchSelection("B2"), rows);
  EXPECT_EQ(rows.Count(), 4) << "no rows for the symbol and the information file";
  PhotoDB::gsbLoadRecord(kMetric);
  ASSERT_EQ(VeldraMain::ScratchRecords.UBound(), 1);
  const PhotometricRecord& r = VeldraMain::ScratchRecords(1);
  EXPECT_EQ(r.PictureFilename, "\\Roadway\\a.png");
  EXPECT_TRUE(r.Symbol.empty()) << "a symbol file that does not name itself fails the check";
  EXPECT_EQ(r.InfoURLFilename, "\\Roadway\\Area\\info.txt");
}

// The builder's walk enters real folders only: a link to a folder outside the tree and a link
// that loops back are skipped with a line each, the library is written, and its scratch folder
// is gone afterwards.
TEST_F(PhotoDBTest, CyxBuildSkipsFolderLinksAndLoopsAndCleansItsScratchFolder) {
  namespace fs = std::filesystem;
  const fs::path tree = lib_ / "tree", outside = lib_ / "outside", scratch = lib_ / "tmp";
  fs::create_directories(tree / "Roadway");
  fs::create_directories(outside / "deep");
  fs::create_directories(scratch);
  fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/pv_metric_units.ies", tree / "Roadway/metric.ies");
  fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/pv_round_opening.ies", outside / "deep/stray.ies");
  fs::create_directory_symlink(tree, tree / "Roadway/loop");
  fs::create_directory_symlink(outside, tree / "Roadway/out");
  fs::create_directory_symlink(outside, tree / "Outside");
  const std::string cyx = Path("walked.cyx"), errors = Path("errors.txt");
  const std::string command = "TMPDIR='" + scratch.string() + "' '" + VELDRA_BIN_DIR + "/cyxbuild' '" +
                              tree.string() + "' '" + cyx + "' 2>'" + errors + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(errors);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "cyxbuild: " + (tree / "Outside").string() + ": skipped, a link to a folder",
                       "cyxbuild: " + (tree / "Roadway/loop").string() + ": skipped, a link to a folder",
                       "cyxbuild: " + (tree / "Roadway/out").string() + ": skipped, a link to a folder"}));
  EXPECT_TRUE(fs::is_empty(scratch)) << "the scratch folder stayed";
  PhotoDB::gsbOpenLibrary(cyx);
  PhotoDB::NodeArrays rows;
  PhotoDB::gsbReadNodes(PhotoDB::BranchSelection(""), rows);
  std::vector<std::string> paths;
  for (int i = 1; i <= rows.Count(); ++i) paths.push_back(rows.Fullpath(i));
  EXPECT_EQ(paths, (std::vector<std::string>{"Roadway", "Roadway\\metric.ies"}));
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

// A branch's rows come by Photo_idx wherever they lie in the table (rows written in that order
// or not, numbers that are not whole, a text among the numbers, which sorts after them though it
// reads as the number of its place), and a row that does not read stops the read with the rows
// before it in that order kept; the loader finds each row that was read.
TEST_F(PhotoDBTest, BranchRowsComeByPhotoIdxWhereverTheyLieAndAFailedRowKeepsThoseBeforeIt) {
  struct Case {
    const char* what;
    std::vector<const char*> idx;  // Photo_idx of the branch row and of files f1 .. f4, as stored
    int nullText;                  // the file whose Text is Null, 0 for none
    int error;                     // what the read raises, 0 for nothing
    std::vector<int> read;         // the rows read in order: 0 the branch, f a file, -1 one left half read
  } cases[] = {
      {"written in order", {"1", "2", "3", "4", "5"}, 0, 0, {0, 1, 2, 3, 4}},
      {"in order with gaps", {"1", "5", "9", "20", "100"}, 0, 0, {0, 1, 2, 3, 4}},
      {"written backwards", {"1", "9", "8", "7", "6"}, 0, 0, {0, 4, 3, 2, 1}},
      {"two swapped", {"1", "2", "4", "3", "5"}, 0, 0, {0, 1, 3, 2, 4}},
      {"a fraction between", {"1", "2", "3.5", "3", "4"}, 0, 0, {0, 1, 3, 2, 4}},
      {"a text among the numbers", {"1", "2", "3D0", "4", "5"}, 0, 0, {0, 1, 3, 4, 2}},
      {"a Null text, in order", {"1", "2", "3", "4", "5"}, 2, 94, {0, 1, -1}},
      {"a Null text, out of order", {"1", "5", "2", "4", "3"}, 4, 94, {0, 2, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Row> rows{libfixture::Branch("A", "Alpha")};
    for (int f = 1; f <= 4; ++f) {
      const std::string name = "f" + std::to_string(f);
      rows.push_back(libfixture::File("A", name, "Alpha\\" + name, "\\" + name + ".ies"));
      if (f == c.nullText) rows.back()["Text"] = std::nullopt;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i]["Photo_idx"] = c.idx[i];
    const std::string cyx = Path("order.cyx");
    libfixture::Build(cyx, rows);
    PhotoDB::gsbOpenLibrary(cyx);
    PhotoDB::NodeArrays nodes;
    int error = 0;
    try {
      PhotoDB::gsbReadNodes(PhotoDB::BranchSelection("A"), nodes);
    } catch (const rt::RuntimeError& e) {
      error = e.number();
    }
    EXPECT_EQ(error, c.error);
    std::vector<std::string> read, expected;
    for (int i = 1; i <= nodes.Count(); ++i) read.push_back(nodes.Fullpath(i));
    for (const int f : c.read) expected.push_back(f < 0 ? "" : f == 0 ? "Alpha" : "Alpha\\f" + std::to_string(f));
    EXPECT_EQ(read, expected);
    for (const std::string& path : read) {
      if (path.empty()) continue;
      PhotoDB::gsbLoadRecord(path);
      ASSERT_EQ(VeldraMain::ScratchRecords.UBound(), 1) << path;
      EXPECT_EQ(VeldraMain::ScratchRecords(1).FullPath, path);
    }
    PhotoDB::gsbCloseLibrary();
  }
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

// The branch's rows are found again by path (its rowid kept when they were read); a caller's own
// selection without the rowid is walked. Either way the first row of a path wins.
TEST_F(PhotoDBTest, TheLoaderTakesTheFirstRowOfAPathByLookupAndByWalk) {
  Row first = libfixture::File("A", "two.ies", "Alpha\\two.ies", "\\two.ies");
  first["Manufac"] = "First";
  Row second = first;
  second["Manufac"] = "Second";
  Row other = libfixture::File("A", "three.ies", "Alpha\\three.ies", "\\three.ies");
  other["Manufac"] = "Other";
  const std::string cyx = Path("lib.cyx");
  libfixture::Build(cyx, {libfixture::Branch("A", "Alpha"), first, second, other});
  PhotoDB::gsbOpenLibrary(cyx);
  const PhotoDB::Selection selections[] = {PhotoDB::BranchSelection("A"),
                                           {"SELECT * FROM Photo ORDER BY Photo_idx", {}}};
  for (const auto& selection : selections) {
    SCOPED_TRACE(selection.Sql);
    PhotoDB::NodeArrays rows;
    PhotoDB::gsbReadNodes(selection, rows);
    ASSERT_EQ(rows.Count(), 4);
    for (const auto& [path, manufac] : std::vector<std::pair<std::string, std::string>>{
             {"Alpha\\two.ies", "First"}, {"Alpha\\three.ies", "Other"}, {"Alpha\\two.ies", "First"}}) {
      PhotoDB::gsbLoadRecord(path);
      ASSERT_EQ(VeldraMain::ScratchRecords.UBound(), 1) << path;
      EXPECT_EQ(VeldraMain::ScratchRecords(1).Manufac, manufac) << path;
    }
    PhotoDB::gsbLoadRecord("Alpha\\TWO.ies");
    EXPECT_EQ(VeldraMain::ScratchRecords.UBound(), 0);
  }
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
