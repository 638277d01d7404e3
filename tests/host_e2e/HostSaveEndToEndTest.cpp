// The host, the real saving tool and scripted dialogs: the host (in this process) loads a copy
// of a corpus file, starts Stashor from its tool bar through a test machine registry, the
// tool's save dialog and header dialog are answered by script, and the file saved under a new
// name comes back into the host's list, marked saved, holding what the file on disk holds.
#include <stdlib.h>

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "host/HostFixture.h"
#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "tests/EventWait.h"

namespace fs = std::filesystem;

namespace {

const std::string kCorpusFile = std::string(VELDRA_CORPUS) + "/ies/pv_relative_photometry.ies";

// Candela per 1000 lamp lumens, the form in which all three formats agree.
double perKilolumen(const PhotometricRecord& r, int h, int v) {
  return r.Candela(h, v) * r.Multiplier * 1000.0 / (std::abs(r.NumLamps) * double(r.LumensPerLamp));
}

struct SaveCase {
  const char* name;      // the new file's name
  int filter;            // the save dialog's filter: 1 IES, 2 CIBSE, 3 EULUMDAT
  const char* header;    // the header dialog's scripted answer, empty for IES
  void (*read)(std::string&, std::string&, int);  // the host's reader for the format
  const char* dialog;    // the header dialog that shows, empty for IES
  const char* fileHolds; // what the answer puts into the file
  const char* notice;    // what the tool tells before it writes, empty when it tells nothing
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class HostWithStashor : public HostTest {
 protected:
  void SetUp() override {
    // The test registry lists only the saving tool of this build; it must be in place before
    // anything reads the machine registry.
    std::string pattern = (fs::temp_directory_path() / "veldra-host-save-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    const std::string registry = scratch_ + "/machine-registry.ini";
    std::ofstream(registry) << "[Software\\Marrowfield, Inc.\\VeldraDesk-v1dot7\\Tools]\n"
                            << "ToolActName1=Stashor\nToolPath1=" << VELDRA_BIN_DIR
                            << "\nToolDisplayName1=Save\nToolType1=1\nToolMaxFiles1=25\n";
    setenv("VELDRA_MACHINE_REGISTRY", registry.c_str(), 1);
    // The tool's process reads its answers from these files.
    setenv("VELDRA_DIALOG_SCRIPT", (scratch_ + "/dialogs.txt").c_str(), 1);
    setenv("VELDRA_DIALOG_LOG", (scratch_ + "/dialogs.log").c_str(), 1);
    setenv("VELDRA_MSGBOX_SCRIPT", (scratch_ + "/boxes.txt").c_str(), 1);
    setenv("VELDRA_MSGBOX_LOG", (scratch_ + "/boxes.log").c_str(), 1);
    std::ofstream(scratch_ + "/boxes.txt") << "";
    HostTest::SetUp();
    // No hint window for a European file coming back.
    platform::SaveSetting(VeldraMain::SettingsApplication, "Hints", "1", "False");
  }
  void TearDown() override {
    for (int i = 1; i <= ToolFrame::RunningTools.Count(); ++i)
      if (ToolFrame::RunningTools.ProcessId(i) > 0)
        platform::Processes::CloseOrTerminate(int(ToolFrame::RunningTools.ProcessId(i)), 2);
    HostTest::TearDown();
    for (const char* v : {"VELDRA_MACHINE_REGISTRY", "VELDRA_DIALOG_SCRIPT", "VELDRA_DIALOG_LOG",
                          "VELDRA_MSGBOX_SCRIPT", "VELDRA_MSGBOX_LOG"})
      unsetenv(v);
    std::error_code ec;
    fs::remove_all(scratch_, ec);
  }
  std::string scratch_;
};

class HostSavesThroughStashor : public HostWithStashor, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(HostSavesThroughStashor, NewNameIsListedSavedAndReadsBackAsTheRecord) {
  const SaveCase& c = GetParam();
  VeldraMain::gsbLoadToolRegistry();
  ASSERT_EQ(ToolFrame::RegisteredTools.Count(), 1);
  ASSERT_EQ(ToolFrame::RegisteredTools(1).ToolActName, "Stashor");

  // A loaded corpus file (a copy), changed since it was loaded and checked for the tool.
  fs::create_directories(home_ + "/files");
  const std::string oldPath = home_ + "/files/lum.ies";
  fs::copy_file(kCorpusFile, oldPath);
  VeldraMain::gsbLoadCommandLine(oldPath);
  ASSERT_EQ(VeldraMain::LoadedRecords.Count(), 1) << (shown_.empty() ? "" : shown_.back().prompt);
  VeldraMain::LoadedRecords(1).Saved = 0;
  VeldraMain::gsbRefreshFileList();
  check(1, true);
  const PhotometricRecord original = VeldraMain::LoadedRecords(1);

  const std::string newPath = home_ + "/files/" + c.name;
  std::ofstream(scratch_ + "/dialogs.txt") << newPath << "|filter=" << c.filter << "\n"
                                           << (*c.header ? std::string(c.header) + "\n" : "");
  window_->sstToolbar_ToolClick("Stashor");
  ASSERT_EQ(ToolFrame::RunningTools.Count(), 1) << (shown_.empty() ? "" : shown_.back().prompt);
  const int pid = int(ToolFrame::RunningTools.ProcessId(1));
  ASSERT_GT(pid, 0);

  // The host's timer takes what the tool posts; the tool ends when the host answers its
  // "ReturnClose" with "Close".
  EXPECT_TRUE(waitFor([&] {
    window_->tmrDataExchange_Timer();
    return !platform::Processes::IsAlive(pid);
  }, 60000)) << readText(scratch_ + "/dialogs.log") << readText(scratch_ + "/boxes.log");
  // The tool's only message: what a TM14 or EULUMDAT save changes, told before it writes (and
  // answered OK, the default button).
  const std::string boxes = readText(scratch_ + "/boxes.log");
  if (*c.notice) {
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), '\n'), 1) << boxes;
    EXPECT_NE(boxes.find("\"title\":\"Save Photometric File As...\""), std::string::npos) << boxes;
    EXPECT_NE(boxes.find(c.notice), std::string::npos) << boxes;
  } else {
    EXPECT_EQ(boxes, "");
  }
  const std::string dialogs = readText(scratch_ + "/dialogs.log");
  EXPECT_NE(dialogs.find("Save Photometric File As..."), std::string::npos) << dialogs;
  if (*c.dialog) {
    EXPECT_NE(dialogs.find(std::string("\"dialog\":\"") + c.dialog + "\""), std::string::npos) << dialogs;
  }

  // The list: the old file, still unsaved, and the new one, saved.
  ASSERT_EQ(VeldraMain::LoadedRecords.Count(), 2);
  EXPECT_EQ(VeldraMain::LoadedRecords(1).Filename, oldPath);
  EXPECT_EQ(VeldraMain::LoadedRecords(1).Saved, 0);
  const PhotometricRecord& listed = VeldraMain::LoadedRecords(2);
  EXPECT_EQ(listed.Filename, newPath);
  EXPECT_EQ(listed.Saved, -1);
  ASSERT_EQ(window_->lstLoadedFilesList->count(), 2);
  EXPECT_EQ(window_->lstLoadedFilesList->item(1)->text().toStdString(), c.name);
  EXPECT_TRUE(window_->lstLoadedFilesList->item(1)->icon().isNull());   // no unsaved mark
  EXPECT_FALSE(window_->lstLoadedFilesList->item(0)->icon().isNull());  // the old one keeps it

  EXPECT_NE(readText(newPath).find(c.fileHolds), std::string::npos) << readText(newPath);

  // The file on disk, read by the host's reader, is the listed record and the loaded web.
  std::string path = newPath, message;
  c.read(path, message, 1);
  ASSERT_EQ(message, "");
  const PhotometricRecord back = VeldraMain::ScratchRecords(1);
  ASSERT_EQ(back.NumHorAngles, listed.NumHorAngles);
  ASSERT_EQ(back.NumVertAngles, listed.NumVertAngles);
  ASSERT_EQ(back.NumVertAngles, original.NumVertAngles);
  ASSERT_EQ(back.NumHorAngles, original.NumHorAngles);
  EXPECT_EQ(back.PhotometricType, listed.PhotometricType);
  EXPECT_EQ(back.InputWatts, listed.InputWatts);
  EXPECT_EQ(back.InputWatts, original.InputWatts);
  for (int v = 1; v <= back.NumVertAngles; ++v) {
    EXPECT_EQ(back.VertAngles(v), listed.VertAngles(v));
    EXPECT_EQ(back.VertAngles(v), original.VertAngles(v));
  }
  for (int h = 1; h <= back.NumHorAngles; ++h) {
    EXPECT_EQ(back.HorAngles(h), listed.HorAngles(h));
    EXPECT_EQ(back.HorAngles(h), original.HorAngles(h));
    for (int v = 1; v <= back.NumVertAngles; ++v) {
      const double want = perKilolumen(original, h, v);
      EXPECT_NEAR(perKilolumen(back, h, v), perKilolumen(listed, h, v), 1e-3 + 1e-6 * want) << h << "," << v;
      EXPECT_NEAR(perKilolumen(back, h, v), want, 1e-3 + 1e-6 * want) << h << "," << v;
    }
  }
  if (c.filter == 1) {
    // An IES file keeps the whole record as the host holds it.
    EXPECT_EQ(back.Keywords, listed.Keywords);
    EXPECT_EQ(back.Keywords, original.Keywords);
    EXPECT_EQ(back.NumLamps, listed.NumLamps);
    EXPECT_EQ(back.LumensPerLamp, listed.LumensPerLamp);
    EXPECT_EQ(back.Multiplier, listed.Multiplier);
    EXPECT_EQ(back.Width, listed.Width);
    EXPECT_EQ(back.Length, listed.Length);
    EXPECT_EQ(back.Height, listed.Height);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachFormat, HostSavesThroughStashor,
    ::testing::Values(SaveCase{"renamed.ies", 1, "", VeldraMain::gsbReadIESFile, "", "IESNA:LM-63-1995\r\n", ""},
                      // The TM14 header lacks the volt-amps, design attitude, glare shape and areas:
                      // the dialog offers them, and OK takes what it offers with the sphere shape.
                      // The file's 500 lm lamp becomes one of 1000 lm, and its [TESTLAB] has no place.
                      SaveCase{"renamed.tml", 2, "OK|Combo1=2", VeldraMain::gsbReadTM, "frmTM14", "\r\n2.00 ",
                               "the lumens per lamp, 500, become 1000"},
                      SaveCase{"renamed.ldt", 3, "OK|txtManufac=Maker from the dialog",
                               VeldraMain::gsbReadEulumdatFile, "frmEULUMDAT", "Maker from the dialog\r\n",
                               "which the file will not hold: [TESTLAB]"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) {
      return std::string(info.param.filter == 1 ? "IES" : info.param.filter == 2 ? "TM14" : "EULUMDAT");
    });

// An unsaved copy that has no folder yet ("Copy_<name>", as the editor sends it) saved under its
// own name into a folder: the host asks nothing about replacing the loaded file with itself, and
// the one entry takes the folder and is marked saved, as the file now is on disk.
TEST_F(HostWithStashor, AnUnsavedCopySavedUnderItsOwnNameAsksNothingAndIsMarkedSaved) {
  VeldraMain::gsbLoadToolRegistry();
  std::string read = kCorpusFile, message;
  VeldraMain::gsbReadIESFile(read, message, 1);
  ASSERT_EQ(message, "");
  PhotometricRecord copy = VeldraMain::ScratchRecords(1);
  copy.Filename = "Copy_lum.ies";
  copy.Saved = 0;
  copy.Checked = -1;
  load({copy});
  const std::string newPath = home_ + "/files/Copy_lum.ies";
  fs::create_directories(home_ + "/files");
  std::ofstream(scratch_ + "/dialogs.txt") << newPath << "|filter=1\n";
  window_->sstToolbar_ToolClick("Stashor");
  ASSERT_EQ(ToolFrame::RunningTools.Count(), 1) << (shown_.empty() ? "" : shown_.back().prompt);
  const int pid = int(ToolFrame::RunningTools.ProcessId(1));
  EXPECT_TRUE(waitFor([&] {
    window_->tmrDataExchange_Timer();
    return !platform::Processes::IsAlive(pid);
  }, 60000)) << readText(scratch_ + "/dialogs.log") << readText(scratch_ + "/boxes.log");
  EXPECT_TRUE(shown_.empty()) << shown_.front().prompt;
  EXPECT_EQ(readText(scratch_ + "/boxes.log"), "");
  EXPECT_EQ(names(), std::vector<std::string>{newPath});
  EXPECT_EQ(saved(), std::vector<int>{-1});
  EXPECT_TRUE(window_->lstLoadedFilesList->item(0)->icon().isNull());  // no unsaved mark
  EXPECT_NE(readText(newPath).find("IESNA:LM-63-1995\r\n"), std::string::npos) << readText(newPath).substr(0, 40);
}

}  // namespace
