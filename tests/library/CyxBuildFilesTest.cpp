// The library builder's choice of files, run as the program: a row for every file the library tool
// reads (the files lying in the folder itself under a branch of the folder's name), a line on the
// standard error for every file it leaves out, a file with LF line ends listed as the host's
// CR LF copy of it (never over another file of that name), no library at all when nothing is left
// to list, and a library written only to a new path or over one the builder made; each file stored
// by its name from the library file's folder, wherever above the listed folder that lies, and a
// library file whose folder does not hold the listed one refused.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../platform_core/TempFolder.h"
#include "LibraryFixture.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "tools/library/CatalyxDetails.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string WithoutCr(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}

// Runs the builder on folder into cyx: its exit code and what it wrote to the standard error.
struct BuildRun {
  int code = -1;
  std::string errors;
};
BuildRun Build(const fs::path& folder, const fs::path& cyx, const std::string& options = "") {
  const fs::path errors = folder.parent_path() / "errors.txt";
  const std::string command = "'" + std::string(VELDRA_BIN_DIR) + "/cyxbuild' " + options + " '" + folder.string() +
                              "' '" + cyx.string() + "' 2> '" + errors.string() + "'";
  BuildRun r;
  const int status = std::system(command.c_str());
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.errors = Bytes(errors);
  return r;
}

// The names in a folder, sorted.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs one statement on the database at path (made when missing).
void Sql(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

class CyxBuildFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return int(rt::vbOK); });
    const std::string fixtures = VELDRA_FIXTURES;
    root_ = fs::path(scratch_.path()) / "Street lights";
    // A file in the folder itself, one in a branch, a text and a picture, one EULUMDAT and one IES
    // file with LF line ends, and an IES file whose data end early.
    Write(root_ / "top.ies", Bytes(fixtures + "/readers/type_c.ies"));
    Write(root_ / "Roadway" / "area.ies", Bytes(fixtures + "/save/lm63-2002.ies"));
    Write(root_ / "README.txt", "Photometry of the street lights\n");
    Write(root_ / "Roadway" / "picture.png", "\x89PNG\r\n");
    lfLdt_ = WithoutCr(Bytes(fixtures + "/eulumdat/isym1.ldt"));
    Write(root_ / "Roadway" / "panel.ldt", lfLdt_);
    Write(root_ / "Roadway" / "lf.ies", Bytes(fixtures + "/readers/lf_only.ies"));
    Write(root_ / "Roadway" / "short.ies", "IESNA:LM-63-2002\r\nTILT=NONE\r\n1 1000\r\n");
  }
  void TearDown() override { rt::SetMsgBoxHook({}); }

  TempFolder scratch_;
  fs::path root_;
  std::string lfLdt_;
};

TEST_F(CyxBuildFiles, ListsWhatTheLibraryToolReadsAndSaysWhatItLeavesOut) {
  const fs::path cyx = root_ / "street.cyx";
  const BuildRun run = Build(root_, cyx);
  ASSERT_EQ(run.code, 0) << run.errors;
  const auto rows = libfixture::FileRows(cyx.string());
  // Text -> the stored name and the tree path.
  const struct { const char* text; const char* filename; const char* fullpath; } listed[] = {
      {"top.ies", "\\top.ies", "Street lights\\top.ies"},
      {"area.ies", "\\Roadway\\area.ies", "Roadway\\area.ies"},
      {"panel_Repaired.ldt", "\\Roadway\\panel_Repaired.ldt", "Roadway\\panel_Repaired.ldt"},
      {"lf_Repaired.ies", "\\Roadway\\lf_Repaired.ies", "Roadway\\lf_Repaired.ies"},
  };
  ASSERT_EQ(rows.size(), std::size(listed)) << run.errors;
  for (const auto& l : listed) {
    SCOPED_TRACE(l.text);
    ASSERT_TRUE(rows.count(l.text));
    EXPECT_EQ(rows.at(l.text).at("Filename"), l.filename);
    EXPECT_EQ(rows.at(l.text).at("Fullpath"), l.fullpath);
    // The library tool previews and sends every row: its own reader reads the file without a word.
    VeldraMain::ScratchRecords.ReDim(1);
    std::string error;
    EXPECT_FALSE(Catalyx::gfnReadLibraryFile(root_.string(), l.filename, error, true).empty());
    EXPECT_EQ(error, "");
  }
  // The repaired copy is the file's lines with CR LF line ends (the host ends it with one more);
  // the file itself is left as it was.
  const std::string copy = Bytes(root_ / "Roadway" / "panel_Repaired.ldt");
  for (std::size_t at = copy.find('\n'); at != std::string::npos; at = copy.find('\n', at + 1))
    ASSERT_TRUE(at > 0 && copy[at - 1] == '\r') << "a lone LF at " << at;
  EXPECT_EQ(WithoutCr(copy).substr(0, lfLdt_.size()), lfLdt_);
  EXPECT_LE(WithoutCr(copy).size(), lfLdt_.size() + 1);
  EXPECT_EQ(Bytes(root_ / "Roadway" / "panel.ldt"), lfLdt_);
  // Each file without a row is named, with the reason.
  for (const char* name : {"README.txt", "picture.png", "short.ies"})
    EXPECT_NE(run.errors.find(std::string(name) + ": skipped, "), std::string::npos) << name << "\n" << run.errors;
  EXPECT_NE(run.errors.find("picture.png: skipped, not a photometric file"), std::string::npos);
  EXPECT_NE(run.errors.find("short.ies: skipped, the library tool cannot read it: Premature end"), std::string::npos);
  EXPECT_NE(run.errors.find("panel.ldt: its lines do not end in CR LF; listed as its repaired copy panel_Repaired.ldt"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(root_ / "Roadway" / "short_Repaired.ies"));

  // Built again, the folder holding the copies now: the same rows, each file once.
  const fs::path again = root_ / "again.cyx";
  const BuildRun second = Build(root_, again);
  ASSERT_EQ(second.code, 0) << second.errors;
  const auto rebuilt = libfixture::FileRows(again.string());
  ASSERT_EQ(rebuilt.size(), rows.size());
  for (const auto& [text, columns] : rows) EXPECT_EQ(rebuilt.at(text).at("Filename"), columns.at("Filename"));
}

// Every stored name runs from the folder that holds the library file, where the library tool looks
// for it, however far above the listed folder that lies: the tool reads each row's file, and the
// picture a row is given, from there. A library file whose folder does not hold the listed one
// (in another folder beside it, inside a folder of it, or reaching it only through a link, which
// the tool does not follow) is refused before anything is written, and says where to put it.
TEST_F(CyxBuildFiles, StoresEachNameFromTheLibraryFilesFolderOrRefusesAFolderThatDoesNotHoldIt) {
  const fs::path scratch = scratch_.path();
  // Where the listed folder lies and where the library file goes, below the scratch folder; the
  // refused ones first, so that a copy a refused run repaired would still be seen.
  struct Placement {
    const char* name;
    const char* folder;
    const char* cyx;
    const char* stored;  // what every stored name starts with; nullptr: refused
  };
  const Placement placements[] = {
      {"in another folder beside it", "Street lights", "Elsewhere/street.cyx", nullptr},
      {"in a folder of it", "Street lights", "Street lights/Roadway/street.cyx", nullptr},
      {"above a link to it", "links/Street lights", "links/street.cyx", nullptr},
      {"inside", "Street lights", "Street lights/street.cyx", ""},
      {"beside", "Street lights", "street.cyx", "\\Street lights"},
      {"far above", "far/Projects/2026/Street lights", "far/street.cyx", "\\Projects\\2026\\Street lights"},
      {"above, reached through a link", "Street lights", "linked/street.cyx", "\\Street lights"},
  };
  fs::create_directories(scratch / "far/Projects/2026");
  fs::copy(root_, scratch / "far/Projects/2026/Street lights", fs::copy_options::recursive);
  fs::create_directory_symlink(scratch, scratch / "linked");
  fs::create_directories(scratch / "Elsewhere");
  fs::create_directories(scratch / "links");
  fs::create_directory_symlink(root_, scratch / "links/Street lights");
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.name);
    const fs::path folder = scratch / p.folder, cyx = scratch / p.cyx;
    const BuildRun run = Build(folder, cyx, "--picture 'Street lights\\top.ies=\\Roadway\\picture.png'");
    if (!p.stored) {
      EXPECT_EQ(run.code, 2);
      EXPECT_FALSE(fs::exists(cyx));
      EXPECT_FALSE(fs::exists(folder / "Roadway" / "panel_Repaired.ldt"));
      EXPECT_NE(run.errors.find("no library written: the library tool looks for a library's files only in the "
                                "folder that holds the library file (" +
                                fs::canonical(cyx.parent_path()).string() + ") and below it"),
                std::string::npos)
          << run.errors;
      EXPECT_NE(run.errors.find("write the library into " + fs::canonical(folder).string() + " or into a folder above it"),
                std::string::npos)
          << run.errors;
      continue;
    }
    ASSERT_EQ(run.code, 0) << run.errors;
    const auto rows = libfixture::FileRows(cyx.string());
    ASSERT_EQ(rows.size(), 4u) << run.errors;
    // Read as the library tool reads them: from the library's folder as it is registered.
    const std::string library = cyx.parent_path().string() + "/";
    for (const auto& [text, columns] : rows) {
      SCOPED_TRACE(text);
      const std::string& filename = columns.at("Filename");
      ASSERT_EQ(filename.rfind(std::string(p.stored) + "\\", 0), 0u) << filename;
      std::string below = filename.substr(std::strlen(p.stored));
      std::replace(below.begin(), below.end(), '\\', '/');
      VeldraMain::ScratchRecords.ReDim(1);
      std::string error;
      const std::string read = Catalyx::gfnReadLibraryFile(library, filename, error, true);
      ASSERT_FALSE(read.empty()) << filename;
      EXPECT_TRUE(fs::equivalent(read, folder.string() + below)) << read;
      EXPECT_EQ(error, "");
    }
    const std::string picture = rows.at("top.ies").at("Picture");
    EXPECT_EQ(picture, std::string(p.stored) + "\\Roadway\\picture.png");
    const std::string found = Catalyx::gfnLibraryFile(library, picture);
    EXPECT_TRUE(!found.empty() && fs::equivalent(found, folder / "Roadway" / "picture.png")) << picture;
  }
}

// A library file in a folder that is not there is refused with that folder named.
TEST_F(CyxBuildFiles, ALibraryFileInAMissingFolderIsRefusedWithThatFolderNamed) {
  const fs::path cyx = fs::path(scratch_.path()) / "Missing" / "street.cyx";
  const BuildRun run = Build(root_, cyx);
  EXPECT_EQ(run.code, 2);
  EXPECT_FALSE(fs::exists(cyx.parent_path()));
  EXPECT_NE(run.errors.find("cannot write " + cyx.string() + ": the folder " + cyx.parent_path().string() +
                            " is not found"),
            std::string::npos)
      << run.errors;
}

// A file the library tool does not read even with CR LF line ends gets no row and leaves no copy:
// the repair is tried away from the library's folder first.
TEST_F(CyxBuildFiles, AFileUnreadableWithItsLineEndsRepairedLeavesNoCopy) {
  Write(root_ / "Roadway" / "short_lf.ies", "IESNA:LM-63-2002\nTILT=NONE\n1 1000\n");
  const BuildRun run = Build(root_, fs::path(scratch_.path()) / "street.cyx");
  ASSERT_EQ(run.code, 0) << run.errors;
  EXPECT_NE(run.errors.find("short_lf.ies: skipped, the library tool cannot read it, with its line ends repaired"),
            std::string::npos)
      << run.errors;
  EXPECT_FALSE(fs::exists(root_ / "Roadway" / "short_lf_Repaired.ies"));
}

// An LF file beside the user's own file of its repaired copy's name: the user's file is kept byte
// for byte and the repair goes to the next free name, which the message and the row name; a copy
// of the repair's own bytes there is listed as it is. Built again, no further copy is made.
TEST_F(CyxBuildFiles, ARepairedCopyNeverReplacesTheUsersFileOfItsName) {
  const std::string lf = Bytes(fs::path(VELDRA_FIXTURES) / "readers" / "lf_only.ies");
  std::string repaired;
  for (char c : lf) repaired += c == '\n' ? std::string("\r\n") : std::string(1, c);
  repaired += "\r\n";
  std::string edited = repaired;
  edited.replace(edited.find("[TEST] lf"), 9, "[TEST] edited by the user");
  const struct {
    const char* name;
    std::string standing;  // the file at lf_Repaired.ies
    const char* copy;      // the copy listed for lf.ies
  } cases[] = {
      {"the user's edit", edited, "lf_Repaired (2).ies"},
      {"a note that is no photometric file", "my notes", "lf_Repaired (2).ies"},
      {"an earlier copy", repaired, "lf_Repaired.ies"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = fs::path(scratch_.path()) / ("case" + std::to_string(&c - cases)) / "Lamps";
    Write(folder / "lf.ies", lf);
    Write(folder / "lf_Repaired.ies", c.standing);
    for (const char* out : {"first.cyx", "again.cyx"}) {
      SCOPED_TRACE(out);
      const BuildRun run = Build(folder, folder.parent_path() / out);
      ASSERT_EQ(run.code, 0) << run.errors;
      EXPECT_EQ(Bytes(folder / "lf_Repaired.ies"), c.standing);
      EXPECT_EQ(Bytes(folder / c.copy), repaired);
      EXPECT_NE(run.errors.find(std::string("lf.ies: its lines do not end in CR LF; listed as its repaired copy ") +
                                c.copy + "\n"),
                std::string::npos)
          << run.errors;
      const auto rows = libfixture::FileRows((folder.parent_path() / out).string());
      ASSERT_TRUE(rows.count(c.copy)) << run.errors;
      // Stored by its name from the library file's folder, beside the listed one.
      EXPECT_EQ(rows.at(c.copy).at("Filename"), std::string("\\Lamps\\") + c.copy);
      VeldraMain::ScratchRecords.ReDim(1);
      std::string error;
      EXPECT_FALSE(Catalyx::gfnReadLibraryFile(folder.parent_path().string(), "\\Lamps\\" + std::string(c.copy),
                                               error, true)
                       .empty());
      EXPECT_EQ(error, "");
      // The user's edit has a row of its own, as any file the tool reads.
      EXPECT_EQ(rows.count("lf_Repaired.ies"), c.standing == "my notes" ? 0u : 1u);
      std::vector<std::string> names = {"lf.ies", "lf_Repaired.ies", c.copy};
      std::sort(names.begin(), names.end());
      names.erase(std::unique(names.begin(), names.end()), names.end());
      EXPECT_EQ(Names(folder), names) << "one copy, however often the folder is built";
    }
  }
}

// Whatever stands at OUT but a library of the builder's own is refused with a message and a
// non-zero exit, before anything is done: it is left as it was, nothing is left beside it, and no
// file of the folder gets a repaired copy.
TEST_F(CyxBuildFiles, AnythingAtOutButItsOwnLibraryIsRefusedAndLeftAsItWas) {
  const fs::path base = scratch_.path();
  const fs::path own = base / "own.cyx";
  ASSERT_EQ(Build(root_, own).code, 0);
  fs::remove(root_ / "Roadway" / "lf_Repaired.ies");
  fs::remove(root_ / "Roadway" / "panel_Repaired.ldt");
  const std::string ownBytes = Bytes(own);
  Write(base / "notes.txt", "my notes\n");
  Write(base / "empty.cyx", "");
  fs::create_directory(base / "Empty folder");
  fs::create_symlink(own, base / "link.cyx");
  Sql(base / "maker.cyx", "CREATE TABLE Photo (Key TEXT); CREATE TABLE General (DateCreated TEXT, TimeCreated "
                          "TEXT, Creator TEXT, Password TEXT); INSERT INTO General VALUES ('', '', 'Lumenworks', '')");
  const std::string makerBytes = Bytes(base / "maker.cyx");
  // A library of the builder's that is another user's (in a folder both may write into).
  fs::copy_file(own, base / "theirs.cyx");
  const bool asRoot = ::geteuid() == 0 && ::chown((base / "theirs.cyx").c_str(), 65534, 65534) == 0;
  struct Case {
    const char* name;
    fs::path out;
    const char* why;
  };
  std::vector<Case> cases = {
      {"a photometric file in the listed folder", root_ / "top.ies", "it is a photometric file"},
      {"a text file", base / "notes.txt", "it is a file that is not a library cyxbuild made"},
      {"an empty file", base / "empty.cyx", "it is a file that is not a library cyxbuild made"},
      {"another maker's library", base / "maker.cyx", "it is a file that is not a library cyxbuild made"},
      {"a folder", base / "Empty folder", "it is a folder"},
      {"a link to its own library", base / "link.cyx", "it is a symbolic link"},
  };
  if (asRoot) cases.push_back({"another user's library of the builder's", base / "theirs.cyx", "it belongs to another user"});
  const std::string top = Bytes(root_ / "top.ies");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> before = Names(base), listedBefore = Names(root_);
    const BuildRun run = Build(root_, c.out);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.errors.find(c.out.string() + ": not written, " + c.why +
                              "; a library goes only to a new path or over a library cyxbuild made\n"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(Names(base), before);
    EXPECT_EQ(Names(root_), listedBefore);
    EXPECT_FALSE(fs::exists(root_ / "Roadway" / "lf_Repaired.ies")) << "nothing is repaired before the refusal";
    EXPECT_EQ(Bytes(root_ / "top.ies"), top);
    EXPECT_EQ(Bytes(base / "notes.txt"), "my notes\n");
    EXPECT_EQ(fs::file_size(base / "empty.cyx"), 0u);
    EXPECT_EQ(Bytes(base / "maker.cyx"), makerBytes);
    EXPECT_TRUE(fs::is_empty(base / "Empty folder"));
    EXPECT_TRUE(fs::is_symlink(base / "link.cyx"));
    EXPECT_EQ(Bytes(own), ownBytes);
    EXPECT_EQ(Bytes(base / "theirs.cyx"), ownBytes);
  }
}

// A library the builder made, by its mark or, made before the mark, by its General row, is
// written over in one step: beside it, then renamed, keeping its mode; without the mark and
// without General it is no library the builder knows, and is kept.
TEST_F(CyxBuildFiles, ItsOwnLibraryAtOutIsWrittenOverKeepingItsMode) {
  const struct {
    const char* name;
    std::vector<std::string> options;
    bool beforeTheMark;
    bool replaced;
  } cases[] = {
      {"its library", {}, false, true},
      {"its library without General", {"--no-general"}, false, true},
      {"its library from before the mark", {}, true, true},
      {"its library from before the mark, without General", {"--no-general"}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The library lies beside the folder it lists, as the library tool finds its files.
    const fs::path folder = fs::path(scratch_.path()) / ("case" + std::to_string(&c - cases));
    const fs::path listed = folder / "Lamps", out = folder / "lamps.cyx";
    fs::create_directories(folder);
    fs::copy(root_, listed, fs::copy_options::recursive);
    ASSERT_EQ(libfixture::CyxBuild(listed.string(), out.string(), c.options), "");
    if (c.beforeTheMark) Sql(out, "PRAGMA application_id = 0");
    ASSERT_EQ(::chmod(out.c_str(), 0640), 0);
    const std::string before = Bytes(out);
    Write(listed / "Roadway" / ("extra" + std::to_string(&c - cases) + ".ies"), Bytes(listed / "top.ies"));
    const BuildRun run = Build(listed, out);
    EXPECT_EQ(run.code, c.replaced ? 0 : 2) << run.errors;
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"Lamps", "errors.txt", "lamps.cyx"}))
        << "nothing is left beside it but the run's own errors";
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (c.replaced) {
      EXPECT_EQ(libfixture::FileRows(out.string()).count("extra" + std::to_string(&c - cases) + ".ies"), 1u);
    } else {
      EXPECT_EQ(Bytes(out), before);
      EXPECT_NE(run.errors.find("not written, it is a file that is not a library cyxbuild made"), std::string::npos)
          << run.errors;
    }
  }
}

// Nothing to list: no library, and the builder says why.
TEST_F(CyxBuildFiles, AFolderWithoutPhotometricFilesGivesNoLibraryAndSaysWhy) {
  const fs::path empty = fs::path(scratch_.path()) / "Empty";
  Write(empty / "README.txt", "nothing yet\n");
  Write(empty / "Pictures" / "pole.png", "\x89PNG\r\n");
  const fs::path cyx = fs::path(scratch_.path()) / "empty.cyx";
  const BuildRun run = Build(empty, cyx);
  EXPECT_EQ(run.code, 2);
  EXPECT_FALSE(fs::exists(cyx));
  EXPECT_NE(run.errors.find("README.txt: skipped, not a photometric file"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("pole.png: skipped, not a photometric file"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("no library written"), std::string::npos) << run.errors;
}

// A folder the user may not write takes no repaired copy: the LF file is left out and said so,
// and no copy goes anywhere else (the library could not name one outside its folder).
TEST_F(CyxBuildFiles, AReadOnlyFolderLeavesAnLfFileOutAndSaysSo) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  const fs::path folder = root_ / "Roadway";
  ::chmod(folder.c_str(), 0555);
  const BuildRun run = Build(root_, fs::path(scratch_.path()) / "street.cyx");
  ::chmod(folder.c_str(), 0755);
  ASSERT_EQ(run.code, 0) << run.errors;
  EXPECT_NE(run.errors.find("panel.ldt: skipped, its lines do not end in CR LF, and its folder takes no repaired copy"),
            std::string::npos)
      << run.errors;
  EXPECT_FALSE(fs::exists(folder / "panel_Repaired.ldt"));
  const auto rows = libfixture::FileRows((fs::path(scratch_.path()) / "street.cyx").string());
  EXPECT_EQ(rows.count("panel_Repaired.ldt") + rows.count("panel.ldt"), 0u);
  EXPECT_EQ(rows.count("area.ies"), 1u);
}

}  // namespace
