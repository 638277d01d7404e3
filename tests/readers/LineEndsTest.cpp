/*
 * Checks how line ends of a photometric file are judged and repaired, how paths are split and how
 * a file's text is read back. Tests write small files into a ScratchDir, call VeldraMain on them
 * and compare the return value, the path and message passed in, the bytes on disk and the message
 * boxes caught. For gfnCheckLineEnds, -1 means the file at path can be used and 0 that it was
 * refused with a message. After a repair, path names the copy instead of the original. A
 * BoxRecorder has to exist before the call, since the repair notice reaches the tests through its
 * hook.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "readers/PhotometricFile.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "tests/readers/ScratchDir.h"

namespace {

struct Box {
  std::string prompt;
  int style;
  std::string title;
};

// Records every message box and answers OK.
class BoxRecorder {
 public:
  // The hook captures this, so the recorder must stay at one address while it is installed. The
  // title is set here because the repair notice is expected to carry it.
  BoxRecorder() {
    rt::SetAppTitle("VeldraDesk");
    rt::SetMsgBoxHook([this](const std::string& p, int s, const std::string& t) {
      boxes.push_back({p, s, t});
      return rt::vbOK;
    });
  }
  // An empty hook replaces the lambda, which would otherwise point at a destroyed recorder when a
  // later test shows a box.
  ~BoxRecorder() { rt::SetMsgBoxHook({}); }
  std::vector<Box> boxes;
};

// The refusal expected when repair is switched off, both for a file with bare line feeds and for a
// missing one.
const std::string kDelimiter =
    "File does not contain proper delimiter (carriage return + line feed). Opening and saving the "
    "file using Veldra may correct the problem.";

// A directory iterator gives names in no set order, so they are sorted to compare equal to a
// sorted list. Subfolders are listed by name but not entered.
std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct LineEndCase {
  const char* name;
  std::string bytes;
  bool repaired;
  std::string copy;  // the repaired copy's bytes when repaired
};

// GoogleTest finds this by argument type and prints the case's name in place of a dump of the
// struct's raw bytes.
void PrintTo(const LineEndCase& c, std::ostream* os) { *os << c.name; }

class CheckLineEnds : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(CheckLineEnds, AcceptsOrRepairsIntoCopy) {
  const LineEndCase& c = GetParam();
  ScratchDir dir;
  BoxRecorder rec;
  const std::string original = dir.write("lamp.ies", c.bytes);
  std::string path = original;
  // A marker text, so that a call which clears or fills the message on success is caught.
  std::string message = "untouched";
  // An accepted file and a repaired one both give -1; the path and the box tell them apart.
  EXPECT_EQ(VeldraMain::gfnCheckLineEnds(path, message, 0), -1);
  EXPECT_EQ(message, "untouched");
  EXPECT_EQ(readBytes(original), c.bytes) << "the original is never changed";
  if (!c.repaired) {
    EXPECT_EQ(path, original);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"lamp.ies"});
    return;
  }
  const std::string copy = dir.file("lamp_Repaired.ies");
  EXPECT_EQ(path, copy);
  EXPECT_EQ(readBytes(copy), c.copy);
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"lamp.ies", "lamp_Repaired.ies"}))
      << "no temporary file is left behind";
  // An assertion rather than an expectation, because the lines below index the first box.
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].prompt,
            "This file is not formatted correctly; all lines must end with a Carriage Return and "
            "Line Feed (CR+LF):\r" + original +
                "\r\rThis file has been automagically repaired and saved as: \r" + copy +
                "\r\rYou may want to contact the supplier of the file and inform them of this "
                "problem. Thank you!");
  EXPECT_EQ(rec.boxes[0].style, rt::vbExclamation | rt::vbOKOnly);
  EXPECT_EQ(rec.boxes[0].title, "VeldraDesk");
}

// A repair turns a lone CR or LF into CR LF and adds one more CR LF at the end, whether or not the
// source closed its last line. So "a\nb\n" gives "a\r\nb\r\n\r\n", "a\r" gives "a\r\n\r\n", and
// the unfinished last line "\x80" gains its first line end. Files without a bad line end,
// including one with no line end at all, pass as they are.
INSTANTIATE_TEST_SUITE_P(
    Files, CheckLineEnds,
    ::testing::Values(
        LineEndCase{"CrLfThroughout", "a\r\nb\r\n", false, ""},
        LineEndCase{"NoLineEnd", "abc", false, ""},
        LineEndCase{"Empty", "", false, ""},
        LineEndCase{"LfOnly", "a\nb\n", true, "a\r\nb\r\n\r\n"},
        // Lines after a good first line end are checked too, or they would be read as one.
        LineEndCase{"MixedAfterGoodFirstLine", "a\r\nb\nc\n", true, "a\r\nb\r\nc\r\n\r\n"},
        LineEndCase{"LoneCrAtEnd", "a\r", true, "a\r\n\r\n"},
        LineEndCase{"LoneCrInside", "a\rb\r\n", true, "a\r\nb\r\n\r\n"},
        LineEndCase{"CrCrLfAfterBadStart", "a\nb\r\r\nc", true, "a\r\nb\r\n\r\r\nc\r\n"},
        LineEndCase{"HighBytesKept", "\xe9t\xe9\n\x80", true, "\xe9t\xe9\r\n\x80\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckLineEndsRefusals, NoRepairGivesDelimiterMessageWithoutCopyOrBox) {
  ScratchDir dir;
  BoxRecorder rec;
  std::string path = dir.write("lamp.ies", "a\nb\n");
  const std::string original = path;
  std::string message;
  // A non-zero third argument forbids the repair, so the same bytes that are repaired in the
  // LfOnly case are refused here.
  EXPECT_EQ(VeldraMain::gfnCheckLineEnds(path, message, 1), 0);
  EXPECT_EQ(message, kDelimiter);
  EXPECT_EQ(path, original);
  EXPECT_TRUE(rec.boxes.empty());
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"lamp.ies"});
}

// A binary file whose bytes hold line feeds is not repaired into a junk copy beside it, in either
// program's build; the message says why and names the line of its first NUL.
TEST(CheckLineEndsRefusals, ABinaryFileIsNeitherRepairedNorRead) {
  ScratchDir dir;
  BoxRecorder rec;
  for (const VeldraMain::LineEndBuild build : {VeldraMain::LineEndBuild::Host, VeldraMain::LineEndBuild::OpeningTool}) {
    std::string path = dir.write("picture.ies", std::string("\x89PNG\r\n\x1a\nIHDR\n\0\0\x01\n", 15));
    std::string message;
    EXPECT_EQ(VeldraMain::gfnCheckLineEnds(path, message, 0, build), 0);
    EXPECT_EQ(message, "The file is not a text file (line 2 holds a NUL byte), so it is no photometric file: it is "
                       "neither repaired nor read.");
    EXPECT_EQ(path, dir.file("picture.ies"));
  }
  EXPECT_TRUE(rec.boxes.empty());
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"picture.ies"});
}

// The repair notice names the files by their own bytes, which the window shows as written (not
// turned into the code page, where a CJK name would lose its letters).
TEST(RepairedCopy, TheNoticeNamesTheFilesAsTheyAreWritten) {
  ScratchDir dir;
  BoxRecorder rec;
  // The literal is split before the "e" because a hex escape takes in all hex digits that follow,
  // and "\x9Fe" would be read as one oversized escape.
  for (const char* name : {"Leuchte f\xC3\xBCr Stra\xC3\x9F" "e", "\xE7\x85\xA7\xE6\x98\x8E"}) {
    // One recorder serves both names, so the earlier notice is dropped before the count of one is
    // checked.
    rec.boxes.clear();
    std::string path = dir.write(std::string(name) + ".ies", "a\nb\n");
    std::string message;
    ASSERT_EQ(VeldraMain::gfnCheckLineEnds(path, message, 0), -1) << name;
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_NE(rec.boxes[0].prompt.find(dir.file(std::string(name) + ".ies")), std::string::npos) << rec.boxes[0].prompt;
    EXPECT_NE(rec.boxes[0].prompt.find(std::string(name) + "_Repaired.ies"), std::string::npos) << rec.boxes[0].prompt;
    EXPECT_EQ(path, dir.file(std::string(name) + "_Repaired.ies"));
  }
}

TEST(CheckLineEndsRefusals, MissingFileNamesTheSystemReason) {
  ScratchDir dir;
  BoxRecorder rec;
  // With repair allowed the message gives the system's reason; with repair forbidden it is the
  // general delimiter text, even though the file is absent.
  for (int noRepair : {0, -1}) {
    std::string path = dir.file("absent.ies");
    std::string message;
    EXPECT_EQ(VeldraMain::gfnCheckLineEnds(path, message, noRepair), 0);
    EXPECT_EQ(path, dir.file("absent.ies"));
    EXPECT_EQ(message, noRepair ? kDelimiter
                                : "Unable to repair (add delimiters) and save file: File not found");
  }
  EXPECT_TRUE(rec.boxes.empty());
}

// A file the user may not read is said to be so, once and with why: no repair was tried.
TEST(CheckLineEndsRefusals, AnUnreadableFileIsSaidOnce) {
  ScratchDir dir;
  BoxRecorder rec;
  std::string path = dir.write("locked.ies", "IESNA:LM-63-2002\nTILT=NONE");
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  std::string message;
  EXPECT_EQ(VeldraMain::gfnCheckLineEnds(path, message, 0), 0);
  EXPECT_EQ(message, "This file cannot be read: Permission denied");
  // Emptied so that the next comparison sees only what ReadForReader puts there: the same reason,
  // now ended by CR LF.
  message.clear();
  std::string text;
  EXPECT_FALSE(VeldraMain::detail::ReadForReader(path, message, 0, text));
  EXPECT_EQ(message, "This file cannot be read: Permission denied\r\n");
  EXPECT_TRUE(rec.boxes.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.file("locked_Repaired.ies")));
}

TEST(CheckLineEndsRefusals, FolderIsNoFile) {
  ScratchDir dir;
  std::string path = dir.path();
  std::string message;
  EXPECT_EQ(VeldraMain::gfnCheckLineEnds(path, message, 0), 0);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the message free.
  EXPECT_EQ(message.rfind("Not a regular file", 0), 0u) << message;
}

// What already stands at the repaired copy's names is never replaced: a name that holds anything
// but the repair's own bytes (the user's edit of an earlier copy, a file as long as the copy, a
// link, a folder) is passed over for the next free name, which the notice names; a copy of the
// same bytes is taken as it is, not written again.
TEST(RepairedCopy, NeverReplacesWhatStandsAtItsNameAndTakesTheNextFreeOne) {
  // The repair of "x\n": its line feed becomes CR LF, and the closing CR LF follows.
  const std::string repaired = "x\r\n\r\n";
  struct Entry {
    std::string name;
    enum { File, Link, Folder } kind;
    // For a link this holds the name of its target in the scratch folder; for a folder it is not
    // used.
    std::string bytes;  // a file's bytes
  };
  // Names are tried in order from the plain one, then (2), (3) and so on, and the first that is
  // free or holds the same bytes wins. With "edited" at the plain name and "edited too" at (2),
  // the copy goes to (3). In the gap case the plain name is free, so the matching copy at (3) is
  // not reached.
  const struct {
    const char* name;
    std::vector<Entry> before;
    std::string copy;  // where the copy is read from
  } cases[] = {
      {"an edited copy", {{"lamp_Repaired.ies", Entry::File, "x\r\nedited by hand\r\n"}}, "lamp_Repaired (2).ies"},
      {"a file as long as the copy", {{"lamp_Repaired.ies", Entry::File, "y\r\n\r\n"}}, "lamp_Repaired (2).ies"},
      {"a file that begins with the copy", {{"lamp_Repaired.ies", Entry::File, repaired + "more"}},
       "lamp_Repaired (2).ies"},
      {"an empty file", {{"lamp_Repaired.ies", Entry::File, ""}}, "lamp_Repaired (2).ies"},
      {"a link to another file", {{"lamp_Repaired.ies", Entry::Link, "victim.txt"}}, "lamp_Repaired (2).ies"},
      {"a link to a copy of the same bytes", {{"lamp_Repaired.ies", Entry::Link, "same.txt"}},
       "lamp_Repaired (2).ies"},
      {"a folder", {{"lamp_Repaired.ies", Entry::Folder, ""}}, "lamp_Repaired (2).ies"},
      {"an earlier copy", {{"lamp_Repaired.ies", Entry::File, repaired}}, "lamp_Repaired.ies"},
      {"an edited copy and an earlier second copy",
       {{"lamp_Repaired.ies", Entry::File, "edited"}, {"lamp_Repaired (2).ies", Entry::File, repaired}},
       "lamp_Repaired (2).ies"},
      {"two edited copies",
       {{"lamp_Repaired.ies", Entry::File, "edited"}, {"lamp_Repaired (2).ies", Entry::File, "edited too"}},
       "lamp_Repaired (3).ies"},
      {"a gap before an earlier copy",
       {{"lamp_Repaired (3).ies", Entry::File, repaired}}, "lamp_Repaired.ies"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    BoxRecorder rec;
    const std::string victim = dir.write("victim.txt", "keep me");
    dir.write("same.txt", repaired);
    // Grows into the full listing expected after the repair; lamp.ies is entered here although it
    // is written further down.
    std::vector<std::string> names = {"lamp.ies", "same.txt", "victim.txt"};
    for (const Entry& e : c.before) {
      names.push_back(e.name);
      if (e.kind == Entry::File) dir.write(e.name, e.bytes);
      if (e.kind == Entry::Link) ASSERT_EQ(::symlink(dir.file(e.bytes).c_str(), dir.file(e.name).c_str()), 0);
      if (e.kind == Entry::Folder) std::filesystem::create_directory(dir.file(e.name));
    }
    // Taken before the repair. When nothing stands at the name, lstat fails and the zeroed inode
    // number stays, which later marks that there was no earlier entry to compare.
    struct stat earlier {};
    ::lstat(dir.file(c.copy).c_str(), &earlier);
    std::string path = dir.write("lamp.ies", "x\n");
    std::string message;
    ASSERT_EQ(VeldraMain::gfnCheckLineEnds(path, message, 0), -1) << message;
    EXPECT_EQ(path, dir.file(c.copy));
    EXPECT_EQ(readBytes(path), repaired);
    for (const Entry& e : c.before) {
      SCOPED_TRACE(e.name);
      if (e.kind == Entry::File) EXPECT_EQ(readBytes(dir.file(e.name)), e.bytes);
      if (e.kind == Entry::Link) EXPECT_EQ(std::filesystem::read_symlink(dir.file(e.name)), dir.file(e.bytes));
      if (e.kind == Entry::Folder) EXPECT_TRUE(std::filesystem::is_directory(dir.file(e.name)));
    }
    EXPECT_EQ(readBytes(victim), "keep me");
    struct stat now {};
    ::lstat(path.c_str(), &now);
    // A new file renamed over the old one would hold the same bytes but have another inode number,
    // so comparing bytes alone would not show it.
    if (earlier.st_ino != 0) EXPECT_EQ(now.st_ino, earlier.st_ino) << "a copy of the same bytes is not written again";
    if (std::find(names.begin(), names.end(), c.copy) == names.end()) names.push_back(c.copy);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(filesIn(dir.path()), names) << "nothing else is written, no temporary file is left";
    ASSERT_EQ(rec.boxes.size(), 1u);
    // The CR after the path makes the whole name match, not just the start of a longer one.
    EXPECT_NE(rec.boxes[0].prompt.find("saved as: \r" + path + "\r"), std::string::npos) << rec.boxes[0].prompt;
  }
}

// When every name a copy may take holds another file, nothing is written and the message says so.
TEST(RepairedCopy, EveryNameTakenRepairsNothing) {
  ScratchDir dir;
  BoxRecorder rec;
  dir.write("lamp_Repaired.ies", "edited 1");
  // Together with the plain name this fills 99 names, the whole range the repair tries; lamp.ies
  // makes the folder's count 100.
  for (int n = 2; n <= 99; ++n) dir.write("lamp_Repaired (" + std::to_string(n) + ").ies", "edited " + std::to_string(n));
  const std::string original = dir.write("lamp.ies", "x\n");
  std::string path = original, message;
  EXPECT_EQ(VeldraMain::gfnCheckLineEnds(path, message, 0), 0);
  EXPECT_EQ(message, "Unable to repair (add delimiters) and save file: the names " + dir.file("lamp_Repaired.ies") +
                         " to " + dir.file("lamp_Repaired (99).ies") + " all hold other files");
  EXPECT_EQ(path, original);
  EXPECT_EQ(readBytes(dir.file("lamp_Repaired.ies")), "edited 1");
  EXPECT_EQ(readBytes(dir.file("lamp_Repaired (99).ies")), "edited 99");
  EXPECT_EQ(filesIn(dir.path()).size(), 100u);
  EXPECT_TRUE(rec.boxes.empty());
}

TEST(RepairedCopy, ReadOnlyFolderRepairsIntoTheScratchFolderAndSaysWhere) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  ScratchDir dir, home;
  ::setenv("VELDRA_HOME", home.path().c_str(), 1);
  BoxRecorder rec;
  const std::string original = dir.write("lamp.ies", "x\n");
  // Done after lamp.ies is written, since mode 0500 leaves the folder readable but takes no new
  // files.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
  std::string path = original, message;
  // Kept in a variable so that the folder's mode and the environment are restored before any check
  // can end the test.
  const int result = VeldraMain::gfnCheckLineEnds(path, message, 0);
  ::chmod(dir.path().c_str(), 0700);
  ::unsetenv("VELDRA_HOME");
  EXPECT_EQ(result, -1) << message;
  EXPECT_EQ(path, home.file("data/lamp_Repaired.ies"));
  EXPECT_EQ(readBytes(path), "x\r\n\r\n");
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_NE(rec.boxes[0].prompt.find("saved as: \r" + path), std::string::npos);
}

TEST(RepairedCopy, StaysInTheFolderWhenOnlyTheFolderNameHasADot) {
  ScratchDir dir;
  BoxRecorder rec;
  std::filesystem::create_directory(dir.file("v1.2"));
  // The last dot of this path lies in the folder name, where gsbSplitPath would find the extension
  // ".2/lamp". The copy must still be named from "lamp" and stay inside v1.2.
  std::string path = dir.write("v1.2/lamp", "x\n");
  std::string message;
  EXPECT_EQ(VeldraMain::gfnCheckLineEnds(path, message, 0), -1);
  EXPECT_EQ(path, dir.file("v1.2/lamp_Repaired"));
  EXPECT_EQ(readBytes(path), "x\r\n\r\n");
}

struct SplitCase {
  std::string path, folder, name, extension;
};

TEST(SplitPath, FolderNameAndExtension) {
  const SplitCase cases[] = {
      {"/data/lamp.ies", "/data/", "lamp", ".ies"},
      {"lamp", "", "lamp", ""},
      {"/data/", "/data/", "", ""},
      {"a.b.ies", "", "a.b", ".ies"},
      {"/data/.ies", "/data/", "", ".ies"},
      {"", "", "", ""},
      // The last dot anywhere in the path gives the extension, even inside a folder name.
      {"/v1.2/lamp", "/v1.2/", "lamp", ".2/lamp"},
  };
  for (const SplitCase& c : cases) {
    // The path goes in whole and comes back as the bare name. The other two start as "x" so that
    // an empty result has to be set by the call.
    std::string path = c.path, folder = "x", extension = "x";
    VeldraMain::gsbSplitPath(path, folder, extension);
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(path, c.name) << c.path;
    EXPECT_EQ(extension, c.extension) << c.path;
  }
}

TEST(SplitPath, OverlongPathOverflows) {
  // One character more than 32767, the largest signed 16-bit value, must raise error 6; exactly
  // 32767 must pass. With no slash or dot the whole string is the name, so its length stays the
  // same.
  std::string path(32768, 'a'), folder, extension;
  try {
    VeldraMain::gsbSplitPath(path, folder, extension);
    FAIL() << "no overflow";
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), 6);
  }
  std::string longest(32767, 'a');
  VeldraMain::gsbSplitPath(longest, folder, extension);
  EXPECT_EQ(longest.size(), 32767u);
}

TEST(ReadFileText, WholeOrFromTheTiltLine) {
  ScratchDir dir;
  // Mixes the line ends: the lone CR after "x" ends a line and becomes CR LF, the lone LF stays
  // inside its line, and the unfinished "3" gains a CR LF.
  const std::string p = dir.write("a.ies", "[TEST] x\rhead\nstill head\r\n  TILT=NONE\r\n1 2\r3");
  EXPECT_EQ(VeldraMain::gfnReadFileText(p, 0), "[TEST] x\r\nhead\nstill head\r\n  TILT=NONE\r\n1 2\r\n3\r\n");
  // With -1 the text starts at the TILT line, its leading blanks kept. The match is
  // case-sensitive, so the lower-case file below gives an empty text.
  EXPECT_EQ(VeldraMain::gfnReadFileText(p, -1), "  TILT=NONE\r\n1 2\r\n3\r\n");
  const std::string lower = dir.write("b.ies", "[TEST] x\r\ntilt=none\r\n1 2\r\n");
  EXPECT_EQ(VeldraMain::gfnReadFileText(lower, -1), "");
  // A missing file gives a single blank, which tells it apart from an empty file's empty text.
  EXPECT_EQ(VeldraMain::gfnReadFileText(dir.file("absent.ies"), 0), " ");
  EXPECT_EQ(VeldraMain::gfnReadFileText(dir.write("e.ies", ""), 0), "");
}

}  // namespace
