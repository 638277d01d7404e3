// One file of an open run: the reader by extension, the size limit, the console flow and the
// unsaved-repair mark.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "OpenFixture.h"
#include "runtime/MessageHook.h"
#include "tests/ProcessMemory.h"

using namespace opentest;

namespace {

class OpenFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("veldra_openfile_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    rt::SetMsgBoxHook([this](const std::string& p, int, const std::string& t) {
      messages.push_back(t + ": " + p);
      return rt::vbOK;
    });
    modOpen::gbUnsavedRepair = false;
    modOpen::gbIgnoreWarnings = false;
    modOpen::gConsoleHandler = [this](int result, const std::string& caption) {
      consoles.push_back(result);
      captions.push_back(caption);
      return choice;
    };
    modOpen::gAutoRepairHandler = [](const std::string&, const std::string& s, const std::string&, int,
                                     const std::string&) { return s; };
    modOpen::gSaveRepairedHandler = [](PhotometricRecord&) { modOpen::gbUnsavedRepair = true; };
  }
  void TearDown() override {
    rt::SetMsgBoxHook(nullptr);
    modOpen::gConsoleHandler = nullptr;
    modOpen::gAutoRepairHandler = nullptr;
    modOpen::gSaveRepairedHandler = nullptr;
    modOpen::gManualHandler = nullptr;
    std::filesystem::remove_all(dir);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const auto p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  int Open(std::string& path) { return modOpen::gfnOpenFile(record, path); }

  std::filesystem::path dir;
  PhotometricRecord record;
  std::vector<std::string> messages, captions;
  std::vector<int> consoles;
  int choice = modOpen::ChooseCancel;
};

TEST_F(OpenFile, CleanFileOpensWithoutConsole) {
  std::string path = Write("clean.ies", Join(CleanLines()));
  EXPECT_EQ(Open(path), 1);
  EXPECT_TRUE(consoles.empty());
  EXPECT_EQ(record.Filename, path);
  EXPECT_EQ(record.NumHorAngles, 2);
}

TEST_F(OpenFile, LineFeedOnlyFileIsReadFromItsRepairedCopy) {
  std::string text = Join(CleanLines());
  std::string lf;
  for (char c : text) if (c != '\r') lf += c;
  std::string path = Write("lf.ies", lf);
  EXPECT_EQ(Open(path), 1);
  EXPECT_EQ(path, (dir / "lf_Repaired.ies").string());
  EXPECT_EQ(record.Filename, path);
}

// The user's own file of the repaired copy's name is kept byte for byte: the copy goes to the next
// free name, which the box names and the record reads; a copy of the same bytes is read as it is.
TEST_F(OpenFile, AnEditedRepairedCopyIsKeptAndTheCopyTakesTheNextFreeName) {
  const std::string text = Join(CleanLines());
  std::string lf;
  for (char c : text) if (c != '\r') lf += c;
  const std::string repaired = text + "\r\n";
  const struct {
    const char* name;
    std::string standing;
    const char* copy;
  } cases[] = {
      {"the user's edit", "IESNA:LM-63-2002\r\n[TEST] edited by the user\r\n", "lf_Repaired (2).ies"},
      {"an earlier copy", repaired, "lf_Repaired.ies"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    messages.clear();
    Write("lf_Repaired.ies", c.standing);
    std::string path = Write("lf.ies", lf);
    EXPECT_EQ(Open(path), 1);
    EXPECT_EQ(path, (dir / c.copy).string());
    EXPECT_EQ(record.Filename, path);
    EXPECT_EQ(record.NumHorAngles, 2);
    std::ifstream kept(dir / "lf_Repaired.ies", std::ios::binary), copy(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.standing);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), repaired);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("saved as: \r" + path + "\r"), std::string::npos) << messages[0];
  }
}

TEST_F(OpenFile, SizeLimit) {
  std::string exact = Join(CleanLines());
  exact += std::string(1024000 - exact.size() - 2, ' ') + "\r\n";
  std::string path = Write("exact.ies", exact);
  EXPECT_EQ(Open(path), 1);
  std::string big = Write("big.ies", exact + " ");
  EXPECT_EQ(Open(big), 0);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "Cannot open File.: File is too big (1000.001k) to be an IES photometric file.");
}

// A binary file named like a photometric file is refused without a junk repaired copy.
TEST_F(OpenFile, ABinaryFileGetsNoRepairedCopy) {
  std::string path = Write("picture.ies", std::string("\x89PNG\r\n\x1a\nIHDR\n\0\0\x01\n", 15));
  EXPECT_EQ(Open(path), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "picture_Repaired.ies"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("The file is not a text file (line 2 holds a NUL byte)"), std::string::npos) << messages[0];
  EXPECT_TRUE(consoles.empty());
}

// A file too big to open gets no repaired copy beside it, whatever its line ends.
TEST_F(OpenFile, AFileTooBigIsRefusedWithoutARepairedCopy) {
  std::string path = Write("big.ies", std::string(1024001, '\n'));
  EXPECT_EQ(Open(path), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "big_Repaired.ies"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Cannot open File.: File is too big (", 0), 0u) << messages[0];
}

// One number 30 MB long (too big a file for the tool), and the longest the tool reads (a million
// digits): each is refused, the second with a finding on its line that quotes a bounded piece of
// it. The ceilings catch a hang or a copy of the value held several times over: the processor
// time is ten times what the step takes on two cores (its figure is huge_value_bench's).
TEST_F(OpenFile, AHugeNumberIsRefusedAtOnceWithAShortFinding) {
  const std::string head = "IESNA:LM-63-1995\r\n[TEST] T\r\nTILT=NONE\r\n1 1000 1 3 2 1 1 0.5 0.5 0\r\n1 1 100\r\n"
                           "0 45 90\r\n0 90\r\n100 ";
  const std::string tail = " 0\r\n100 50 0\r\n";
  for (const std::size_t digits : {std::size_t{30} << 20, std::size_t{1000000}}) {
    SCOPED_TRACE(digits);
    std::string path = Write("huge.ies", head + std::string(digits, '7') + tail);
    messages.clear();
    consoles.clear();
    ResetPeakResident();
    const long before = StatusMb("VmRSS:");
    const double start = ProcessCpuSeconds();
    EXPECT_EQ(Open(path), 0);
    EXPECT_LT(ProcessCpuSeconds() - start, 10.0);
    EXPECT_LT(StatusMb("VmHWM:") - before, 100);
    if (digits > 1024000) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find("File is too big"), std::string::npos) << messages[0];
    } else {
      EXPECT_EQ(consoles, std::vector<int>{modOpen::NotFixable});
      ASSERT_EQ(modOpen::gFindings.size(), 1u);
      EXPECT_EQ(modOpen::gFindings[0].rfind("Line:  8 ERROR: 32 Non numeric value found for candela value V=45 H=0: "
                                            "a value of 1000000 characters", 0), 0u) << modOpen::gFindings[0].substr(0, 300);
      EXPECT_LT(modOpen::gFindings[0].size(), 300u);
    }
  }
}

// What is not a regular file is refused at once, by the open run and by the window-free paths:
// a FIFO never blocks, a link to a device is never read.
TEST_F(OpenFile, FifoAndDeviceLinkAreRefusedAtOnce) {
  const std::string fifo = (dir / "pipe.ies").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = (dir / "zero.ldt").string();
  ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
  for (const std::string& name : {fifo, zero}) {
    SCOPED_TRACE(name);
    std::string path = name;
    messages.clear();
    EXPECT_EQ(Open(path), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Not a regular file"), std::string::npos) << messages[0];
    EXPECT_EQ(modOpen::gfnReadEulumdatPath(name).result, modOpen::NotFixable);
    EXPECT_EQ(modOpen::gfnReadTM14Path(name).result, modOpen::NotFixable);
  }
}

TEST_F(OpenFile, EncryptedUnknownAndEmptyFilesAreRefused) {
  std::string ppf = Write("x.ppf", "data\r\n");
  EXPECT_EQ(Open(ppf), 0);
  ASSERT_EQ(consoles.size(), 1u);
  EXPECT_EQ(consoles[0], modOpen::Encrypted);
  std::string unknown = Write("x.txt", "data\r\n");
  EXPECT_EQ(Open(unknown), 0);
  std::string empty = Write("empty.ies", "");
  EXPECT_EQ(Open(empty), 0);
  EXPECT_NE(modOpen::gFindings.back().find("File Size = 0 (Nothing to read)"), std::string::npos);
}

// The format is the extension's, as every program tells it: a name that only ends in the letters
// of one ("lampies", "lamp.xldt") is no photometric file.
TEST_F(OpenFile, ANameEndingInAFormatsLettersWithoutItsExtensionIsRefused) {
  for (const char* name : {"lampies", "lamp.xies", "lampldt", "x.ctml"}) {
    messages.clear();
    std::string path = Write(name, "IESNA:LM-63-2002\r\n[TEST] x\r\nTILT=NONE\r\n");
    EXPECT_EQ(Open(path), 0) << name;
    ASSERT_EQ(messages.size(), 1u) << name;
    EXPECT_EQ(messages[0], "Cannot open File.: This file type cannot be opened: " + path) << name;
  }
  EXPECT_TRUE(consoles.empty());
}

TEST_F(OpenFile, AutomaticRepairOpensAndMarksAnUnsavedRepair) {
  std::vector<std::string> l = CleanLines();
  l[4] = "2.5 1000 1 3 2 1 1 0.5 0.5 0";
  std::string path = Write("fault.ies", Join(l));
  choice = modOpen::ChooseAutomatic;
  EXPECT_EQ(Open(path), 1);
  EXPECT_EQ(captions.at(0), "Repair Console: fault");
  EXPECT_EQ(record.NumLamps, 1);
  EXPECT_TRUE(modOpen::gbUnsavedRepair);
}

TEST_F(OpenFile, WarningsConsoleAndIgnoreWarnings) {
  std::vector<std::string> l = CleanLines();
  l[1] = "[XYZ] x";
  std::string path = Write("warn.ies", Join(l));
  choice = modOpen::ChooseOK;
  EXPECT_EQ(Open(path), 1);
  EXPECT_EQ(consoles.at(0), modOpen::WarningsOnly);
  consoles.clear();
  modOpen::gbIgnoreWarnings = true;
  EXPECT_EQ(Open(path), 1);
  EXPECT_TRUE(consoles.empty());
}

TEST_F(OpenFile, ManualRepairOfEulumdatIsMarkedUnsaved) {
  std::string path = Write("x.ldt", "not a eulumdat file\r\n");
  choice = modOpen::ChooseManual;
  modOpen::gManualHandler = [](std::string&, const std::string&, PhotometricFormat) { return false; };
  EXPECT_EQ(Open(path), 0);  // left without Retry Open
  EXPECT_FALSE(modOpen::gbUnsavedRepair);
}

}  // namespace
