// What the three writers share: numbers of 10,000,000 and more are written out in full so that the
// host's readers take the file back, and a failed write asks to retry until it succeeds or the
// user cancels.
#include <cmath>
#include <filesystem>

#include "runtime/RuntimeError.h"
#include "tests/readers_eulum_tm14/ReaderFiles.h"
#include "tests/save_writers/WriterTestSupport.h"
#include "tools/save/SaveEULUMDAT.h"
#include "tools/save/SaveTM14.h"
#include "tools/save/frmEULUMDAT.h"
#include "tools/save/frmTM14.h"

namespace {

struct WriterCase {
  const char* file;
  bool (*write)();
  void (*read)(std::string&, std::string&, int);  // the host's reader for the format
};

const WriterCase kWriters[] = {
    {"big.ies", SaveIES::gfnWriteIESFile, VeldraMain::gsbReadIESFile},
    {"big.tml", SaveTM14::gfnWriteTM14File, VeldraMain::gsbReadTM},
    {"big.ldt", SaveEULUMDAT::gfnWriteEULUMDATFile, VeldraMain::gsbReadEulumdatFile},
};

class WriterFile : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    frmTM14::ShowHook = [](frmTM14& d) { d.cmdOK_Click(); };
    frmEULUMDAT::ShowHook = [](frmEULUMDAT& d) { d.cmdOK_Click(); };
  }
  void TearDown() override {
    frmTM14::ShowHook = nullptr;
    frmEULUMDAT::ShowHook = nullptr;
    WriterTest::TearDown();
  }
};

// A type C record with every TM14 header line, so that only the EULUMDAT dialog shows.
PhotometricRecord Headed(PhotometricRecord r) {
  const char* lines[] = {"IESNA:LM-63-2002", "[TEST] T1", "[LUMCAT] C1", "[LUMINAIRE] L1", "[LAMP] LP",
                         "[MORE] M", "[OTHER] O1", "[OTHER] O2", "[_TM14_VA] 33", "[_TM14_DESIGNANGLE] 5",
                         "[_TM14_GSC] 4", "[_TM14_LUMBASE] 0.5", "[_TM14_LUMSIDE] 1", "[_TM14_LUMEND] 0.25"};
  r.Keywords.ReDim(14);
  for (int i = 0; i < 14; ++i) r.Keywords(i + 1) = lines[i];
  return r;
}

TEST_F(WriterFile, NumbersOfTenMillionAndMoreReadBackFromEachFormat) {
  for (const WriterCase& c : kWriters) {
    SCOPED_TRACE(c.file);
    // Peak intensities of a searchlight and an input of 12,345,678 W: both past seven digits.
    PhotometricRecord r = Headed(TypeC({0, 90, 180, 270, 360}, {0, 45, 90},
                                       [](float h, float g) { return g == 0 ? 25000000.0 : 12500000.0 + h; }));
    r.InputWatts = 12345678;
    Current(r, c.file);
    ASSERT_TRUE(c.write());
    const std::string bytes = readBytes(dir.file(c.file));
    EXPECT_EQ(bytes.find("E+"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("25000000"), std::string::npos);
    EXPECT_NE(bytes.find("12345680"), std::string::npos);

    std::string path = dir.file(c.file), message;
    c.read(path, message, 1);
    ASSERT_EQ(message, "");
    const PhotometricRecord& back = VeldraMain::ScratchRecords(1);
    EXPECT_EQ(back.InputWatts, 12345680.0f);
    ASSERT_GE(back.NumHorAngles, 4);
    ASSERT_EQ(back.NumVertAngles, 3);
    const double scale = back.Multiplier;
    EXPECT_NEAR(back.Candela(1, 1) * scale, 25000000.0, 1.0);
    EXPECT_NEAR(back.Candela(2, 2) * scale, 12500090.0, 1.0);
  }
}

// A record read from a file without format line (an LM-63-1986 file) has a keyword line as its
// line 1: the TM14 and EULUMDAT writers put their format line above it, and the file and the
// record keep it.
TEST_F(WriterFile, AFirstKeywordLineStaysBelowTheFormatLine) {
  const struct {
    const char* file;
    bool (*write)();
    const char* line1;   // the record's first keyword line
    int fileLine;        // where the file holds its text (0-based)
    const char* format;  // the record's line 1 afterwards
  } cases[] = {{"first.tml", SaveTM14::gfnWriteTM14File, "[TEST] Report of 1986", 1, "CIBSE/1"},
               {"first.ldt", SaveEULUMDAT::gfnWriteEULUMDATFile, "[MANUFAC] Maker of 1986", 0, "EULUMDAT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    PhotometricRecord r = Headed(TypeC({0, 90}, {0, 90}, [](float, float) { return 100.0; }));
    r.Keywords(1) = c.line1;
    if (std::string(c.file) == "first.tml") r.Keywords(2) = "[MANUFAC] not in a TM14 file";
    Current(r, c.file);
    ASSERT_TRUE(c.write());
    const std::string text = std::string(c.line1).substr(std::string(c.line1).find(']') + 2);
    EXPECT_EQ(splitLines(readBytes(dir.file(c.file))).at(c.fileLine), text);
    const PhotometricRecord& saved = VeldraMain::ScratchRecords(1);
    EXPECT_EQ(saved.Keywords(1), c.format);
    EXPECT_EQ(saved.Keywords(2), c.line1);
  }
}

// The target's folder is missing at first: the writer asks once. Cancel gives the save up; OK
// writes once more, into the folder made before the answer, or raises the second failure when it
// is still missing, without asking again. What the save changes (the EULUMDAT file has no place
// for the TM14 lines) is told once, before the first write, not again at the retry.
TEST_F(WriterFile, FailedWriteAsksOnceAndWritesOnceMore) {
  enum class Answer { Cancel, OkFolderMade, OkFolderStillMissing };
  for (const WriterCase& c : kWriters) {
    for (const Answer answer : {Answer::Cancel, Answer::OkFolderMade, Answer::OkFolderStillMissing}) {
      SCOPED_TRACE(std::string(c.file) + " answer " + std::to_string(int(answer)));
      const std::string folder = dir.file("missing-" + std::to_string(int(answer)) + "-" + c.file);
      const std::string target = folder + "/" + c.file;
      std::vector<std::string> prompts;
      int notices = 0;
      rt::SetMsgBoxHook([&](const std::string& p, int style, const std::string& title) {
        if (title == "Save Photometric File As...") {
          EXPECT_TRUE(prompts.empty()) << "told after a write";
          ++notices;
          return int(rt::vbOK);
        }
        prompts.push_back(p);
        EXPECT_EQ(style, rt::vbOKCancel);
        EXPECT_EQ(title, "Error saving " + target);
        if (answer == Answer::Cancel) return int(rt::vbCancel);
        if (answer == Answer::OkFolderMade) std::filesystem::create_directory(folder);
        return int(rt::vbOK);
      });
      VeldraMain::ScratchRecords.ReDim(1);
      PhotometricRecord r = Headed(TypeC({0, 90}, {0, 90}, [](float, float) { return 100.0; }));
      r.Filename = target;
      VeldraMain::ScratchRecords(1) = r;
      Stashor::gCurrentRecord = 1;
      if (answer == Answer::OkFolderStillMissing) {
        EXPECT_THROW(c.write(), rt::RuntimeError);
      } else {
        EXPECT_EQ(c.write(), answer == Answer::OkFolderMade);
      }
      EXPECT_EQ(notices, c.write == SaveEULUMDAT::gfnWriteEULUMDATFile ? 1 : 0);
      ASSERT_EQ(prompts.size(), 1u);
      EXPECT_EQ(prompts[0], "Path not found. Please be sure to select a valid mounted device\r\nOK to Retry, Cancel to quit.");
      EXPECT_EQ(std::filesystem::exists(target), answer == Answer::OkFolderMade);
      if (answer == Answer::OkFolderMade) {
        EXPECT_GT(readBytes(target).size(), 40u);
      }
    }
  }
}

}  // namespace
