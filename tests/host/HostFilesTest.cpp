// Loaded files, tool start in batches with the real test tool, and the tool registry's menus.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "HostFixture.h"
#include "platform/MachineRegistry.h"
#include "platform/Processes.h"
#include "platform/KnownFolders.h"
#include "platform/MsgBox.h"
#include "runtime/Clock.h"
#include "tests/EventWait.h"
#include "tests/FileNames.h"
#include "tests/ProcessMemory.h"
#include "tests/readers_eulum_tm14/LdtText.h"

using VeldraMain::LoadedRecords;

namespace {

// A keyword line such as "[LUMCAT] TYPE-III" is no exponent: LF-only files whose header holds
// one load as the same file with CR LF line ends does (repaired into a copy).
TEST_F(HostTest, LfOnlyCorpusFilesWithATypeKeywordLoadWithoutError) {
  const std::filesystem::path corpus = std::filesystem::path(VELDRA_CORPUS) / "ies";
  if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  const std::string folder = home_ + "/drop";
  std::filesystem::create_directories(folder);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.find('\r') != std::string::npos) continue;
    SCOPED_TRACE(entry.path().filename().string());
    bytes.insert(bytes.find('\n') + 1, "[LUMCAT] TYPE-III\n");
    const std::string path = folder + "/" + entry.path().filename().string();
    std::ofstream(path, std::ios::binary) << bytes;
    shown_.clear();
    const int before = LoadedRecords.Count();
    window_->lstLoadedFilesList_OLEDragDrop({path});
    for (const ShownMessage& m : shown_) EXPECT_EQ(m.prompt.find("Problem loading"), std::string::npos) << m.prompt;
    ASSERT_EQ(LoadedRecords.Count(), before + 1);
    const std::string copy = folder + "/" + entry.path().stem().string() + "_Repaired.ies";
    bool found = false;
    for (const auto& r : LoadedRecords)
      if (r.Filename == copy) found = r.Keywords.Count() >= 2 && r.Keywords(2) == "[LUMCAT] TYPE-III";
    EXPECT_TRUE(found) << "the record read from " << copy << " holds the keyword line";
    ++files;
  }
  EXPECT_GT(files, 0) << "the corpus has LF-only IES files";
}

// A file under the size cap whose one number, or one keyword line, is 30 MB long: the host
// refuses it with a short message that names the line and the length (the box that quoted the
// whole value was 207 MB tall). The ceilings catch a hang or a copy of the value held several
// times over: the processor time is ten times what the refusal takes on two cores (its
// figure is huge_value_bench's).
TEST_F(HostTest, AThirtyMegabyteNumberOrKeywordLineIsRefusedAtOnceInAShortMessage) {
  const std::size_t size = 30u << 20;
  const std::string ies = "[TEST] t\r\nTILT=NONE\r\n1 1000 1 3 2 1 1 0 0 0\r\n1 1 100\r\n0 45 90\r\n0 90\r\n";
  const struct {
    const char* name;
    std::string head, tail;
    const char* line;
  } cases[] = {
      {"number.ies", ies + "100 ", " 10\r\n100 70 5\r\n", "Line 7: a value of 31457280 characters"},
      {"keyword.ies", "[TEST] ", "\r\nTILT=NONE\r\n", "Line 1: the line is 31457287 characters long"},
      {"number.ldt", "", "", "Line 50: a value of 31457280 characters"},
  };
  // The EULUMDAT file's first intensity, after 49 lines of header, lamp set, ratios and angles.
  const std::string ldt = [] {
    Ldt l;
    l.intensities = {"@", "1", "2"};
    return l.text();
  }();
  const std::string folder = home_ + "/drop";
  std::filesystem::create_directories(folder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + "/" + c.name;
    {
      std::ofstream out(path, std::ios::binary);
      if (c.head.empty())
        out << ldt.substr(0, ldt.find('@')) << std::string(size, '7') << ldt.substr(ldt.find('@') + 1);
      else
        out << c.head << std::string(size, '7') << c.tail;
    }
    shown_.clear();
    ResetPeakResident();
    const long before = StatusMb("VmRSS:");
    const double start = ProcessCpuSeconds();
    window_->lstLoadedFilesList_OLEDragDrop({path});
    EXPECT_LT(ProcessCpuSeconds() - start, 10.0);
    EXPECT_LT(StatusMb("VmHWM:") - before, 100);
    EXPECT_EQ(LoadedRecords.Count(), 0);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].prompt.find(c.line), std::string::npos) << shown_[0].prompt.substr(0, 400);
    EXPECT_LT(shown_[0].prompt.size(), 1000u);
  }
}

TEST_F(HostTest, SameNameFromAnotherFolderAsksBeforeReplacingUnsavedWork) {
  load({rec("/a/lum.ies", 0)});
  answers_ = {rt::vbNo};
  VeldraMain::ScratchRecords.ReDim(1);
  VeldraMain::ScratchRecords(1) = rec("/b/LUM.IES");
  int replaced = 0;
  EXPECT_EQ(VeldraMain::gfnAddScratchRecords(replaced), -1);
  EXPECT_EQ(replaced, 0);
  EXPECT_EQ(LoadedRecords(1).Filename, "/a/lum.ies");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].title, "Add Data");
  answers_ = {rt::vbYes};
  EXPECT_EQ(VeldraMain::gfnAddScratchRecords(replaced), -1);
  EXPECT_EQ(replaced, -1);
  EXPECT_EQ(LoadedRecords(1).Filename, "/b/LUM.IES");
}

// The saved file arriving again over its loaded copy that holds unsaved edits, from the command
// line and from a tool's send of a saved file (the saving tool's, of another record saved under
// that path): the merge asks, No (the default) keeps the edits marked unsaved and the file
// unchecked as it was, Yes takes the file as saved. A saved loaded copy is replaced without a
// question.
TEST_F(HostTest, TheSavedFileArrivingOverItsUnsavedCopyAsksAndNoKeepsTheEdits) {
  const std::string path = home_ + "/lum.ies";
  std::filesystem::copy_file(std::string(VELDRA_FIXTURES) + "/readers/type_c.ies", path);
  addRunningTool("Stashor", "1");
  const struct {
    bool commandLine;
    int loadedSaved;
    int answer;
    bool keptEdits;
  } cases[] = {{true, 0, rt::vbNo, true},   {true, 0, rt::vbYes, false},  {false, 0, rt::vbNo, true},
               {false, 0, rt::vbYes, false}, {true, -1, rt::vbNo, false}, {false, -1, rt::vbNo, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.commandLine ? "command line" : "tool's send") + " over " +
                 (c.loadedSaved ? "saved" : "unsaved") + (c.answer == rt::vbYes ? ", Yes" : ", No"));
    LoadedRecords.ReDim(0);
    PhotometricRecord edited = rec(path, c.loadedSaved);
    edited.Multiplier = 3;
    load({edited});
    shown_.clear();
    answers_ = {c.answer};
    if (c.commandLine) {
      VeldraMain::gsbLoadCommandLine(path);
    } else {
      PhotometricRecord read = rec(path);
      read.Multiplier = 1.5f;
      send({read}, "SendNewData,Stashor,1");
    }
    ASSERT_EQ(names(), std::vector<std::string>{path});
    EXPECT_FLOAT_EQ(LoadedRecords(1).Multiplier, c.keptEdits ? 3.0f : 1.5f);
    EXPECT_EQ(LoadedRecords(1).Saved, c.keptEdits ? 0 : -1);
    if (c.loadedSaved) {
      EXPECT_TRUE(shown_.empty());
      continue;
    }
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].title, "Add Data");
    EXPECT_NE(shown_[0].prompt.find("has unsaved changes, and the file as saved has arrived under the same name"),
              std::string::npos)
        << shown_[0].prompt;
    EXPECT_TRUE(shown_[0].style & rt::vbDefaultButton2) << "No is the default";
    if (c.keptEdits) EXPECT_EQ(window_->lstLoadedFilesList->item(0)->checkState(), Qt::Unchecked);
  }
}

TEST_F(HostTest, TwoIncomingRecordsOfOneIdentityEndAsOneAndALimitStopsTheRest) {
  VeldraMain::ScratchRecords.ReDim(2);
  VeldraMain::ScratchRecords(1) = rec("/a/x.ies");
  VeldraMain::ScratchRecords(2) = rec("/b/X.IES");
  int replaced = 0;
  EXPECT_EQ(VeldraMain::gfnAddScratchRecords(replaced), -1);
  EXPECT_EQ(names(), std::vector<std::string>{"/b/X.IES"});
}

TEST_F(HostTest, SummaryShowsTheSelectedFileOnly) {
  PhotometricRecord r = rec("/a/lum.v2.ies", 0);
  r.TiltInclude = -1;
  r.LampGeometry = 1;
  r.TiltCount = 3;
  r.TiltAngles.ReDim(3);
  r.TiltFactors.ReDim(3);
  r.NumLamps = 2;
  r.LumensPerLamp = 1000;
  r.PhotometricType = 1;
  r.UnitsType = 1;
  r.Width = 0.5f;
  load({r, rec("/a/b.ies")});
  EXPECT_EQ(window_->lstLoadedFilesList->item(0)->text().toStdString(), "lum.v2.ies");
  window_->lstLoadedFilesList->item(0)->setSelected(true);
  VeldraMain::gsbShowFileSummary();
  const std::string text = window_->txtLumData->toPlainText().toStdString();
  // The title is the whole name, as the list shows it: its first dot ends nothing.
  EXPECT_EQ(text.substr(0, text.find("Lamps=")),
            "*** NOT SAVED ***\nlum.v2.ies\nTilt=INCLUDE\nLamp Geo.= 1\n#Tilt Factors= 3\n");
  EXPECT_NE(text.find("Lamps= 2\nLumens= 1000\nMult.= 1\nPhoto. Type=Type C\nUnits. Type=Feet\nWidth= .5\n"),
            std::string::npos) << text;
  window_->lstLoadedFilesList->item(1)->setSelected(true);
  VeldraMain::gsbShowFileSummary();
  EXPECT_EQ(window_->txtLumData->toPlainText().toStdString(), "");
  VeldraMain::gsbShowFileInfo();
  EXPECT_EQ(shown_.back().prompt,
            "Please select a 'single' file from the loaded photometric files list and try again.");
}

// Drops the file on the list as the desktop does: a drag that enters the list's view with the
// file's address, and the drop.
void dropOnList(QListWidget& list, const std::string& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromUtf8(path.c_str()))});
  QWidget* view = list.viewport();
  const QPointF at(view->width() / 2.0, view->height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &drop);
}

// Each written name, in a folder of such a name, given on the command line (a program argument)
// and dropped from another folder over it: the file loads by its own bytes, its list entry and
// summary title show it as written, the drop takes the place of the same name without a word,
// and a copy of it that lacks its line ends is named as written in the repair notice.
TEST_F(HostTest, WrittenNamesLoadFromTheCommandLineAndADropAsWritten) {
  platform::InstallMsgBox();  // the boxes as the user sees them
  platform::MsgBoxScript::SetScripted(true);
  const std::string folder = home_ + "/" + kWrittenFolder;
  for (const WrittenName& n : WrittenNames()) {
    SCOPED_TRACE(n.bytes);
    LoadedRecords.ReDim(0);
    window_->lstLoadedFilesList->clear();
    platform::MsgBoxScript::Reset();
    platform::MsgBoxScript::SetScripted(true);
    const std::string given = CopyAsWritten(n, folder + "/given");
    std::string program = "VeldraDesk", argument = given;
    char* argv[] = {program.data(), argument.data(), nullptr};
    VeldraMain::gsbLoadCommandLineItems(VeldraMain::gfnCommandLineArgItems(2, argv));
    EXPECT_TRUE(platform::MsgBoxScript::Log().empty()) << platform::MsgBoxScript::Log().front().prompt.toStdString();
    ASSERT_EQ(names(), std::vector<std::string>{given});
    EXPECT_GT(LoadedRecords(1).NumVertAngles, 1) << "the file's own data";

    const std::string dropped = CopyAsWritten(n, folder + "/dropped");
    dropOnList(*window_->lstLoadedFilesList, dropped);
    EXPECT_TRUE(platform::MsgBoxScript::Log().empty()) << platform::MsgBoxScript::Log().front().prompt.toStdString();
    ASSERT_EQ(names(), std::vector<std::string>{dropped});
    ASSERT_EQ(window_->lstLoadedFilesList->count(), 1);
    EXPECT_EQ(window_->lstLoadedFilesList->item(0)->text(), n.Shown());
    window_->lstLoadedFilesList->item(0)->setSelected(true);
    VeldraMain::gsbShowFileSummary();
    EXPECT_EQ(window_->txtLumData->toPlainText().section(QLatin1Char('\n'), 0, 0), n.Shown());

    // The same bytes with LF line ends: repaired into "<name>_Repaired<extension>" beside it.
    std::ifstream in(dropped, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    const std::string bare = folder + "/bare/" + n.bytes;
    std::filesystem::create_directories(folder + "/bare");
    std::ofstream(bare, std::ios::binary) << text;
    VeldraMain::gsbLoadCommandLine(bare);
    ASSERT_EQ(platform::MsgBoxScript::Log().size(), 1u);
    const QString shown = n.Shown();
    const QString repaired = shown.left(shown.lastIndexOf(QLatin1Char('.'))) + QStringLiteral("_Repaired") +
                             shown.mid(shown.lastIndexOf(QLatin1Char('.')));
    const QString notice = platform::MsgBoxScript::Log()[0].prompt;
    EXPECT_TRUE(notice.contains(QString::fromUtf16(kWrittenFolderShown) + QStringLiteral("/bare/") + shown)) << notice.toStdString();
    EXPECT_TRUE(notice.contains(repaired)) << notice.toStdString();
  }
  platform::MsgBoxScript::Reset();
}

TEST_F(HostTest, ClosingCheckedFilesKeepsTheOthersUnchecked) {
  load({rec("/a/1.ies"), rec("/a/2.ies"), rec("/a/3.ies"), rec("/a/4.ies"), rec("/a/5.ies")});
  VeldraMain::gsbCloseCheckedFiles();
  EXPECT_EQ(shown_.back().prompt, "Please select (check) photometric file(s) to close.");
  check(1, true);
  check(2, true);
  check(4, true);
  check(1, false);
  answers_ = {rt::vbYes};
  VeldraMain::gsbCloseCheckedFiles();
  EXPECT_EQ(names(), (std::vector<std::string>{"/a/1.ies", "/a/3.ies", "/a/5.ies"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(window_->lstLoadedFilesList->item(i)->checkState(), Qt::Unchecked);
  answers_ = {rt::vbNo};
  VeldraMain::gsbCheckAll();
  VeldraMain::gsbCloseCheckedFiles();
  EXPECT_EQ(LoadedRecords.Count(), 3);
}

// A left release on the list toggles the check mark of the item last clicked; a click on the
// check box itself is the toggle alone, and a release with no item clicked does nothing.
TEST_F(HostTest, ReleaseOnTheListTogglesTheClickedItem) {
  load({rec("/a/1.ies"), rec("/a/2.ies")});
  QListWidgetItem* second = window_->lstLoadedFilesList->item(1);
  window_->lstLoadedFilesList_MouseUp(Qt::LeftButton);  // nothing clicked yet
  EXPECT_EQ(second->checkState(), Qt::Unchecked);
  window_->lstLoadedFilesList_ItemClick(second);
  EXPECT_EQ(window_->PendingItem, 2);
  window_->lstLoadedFilesList_MouseUp(Qt::RightButton);
  EXPECT_EQ(second->checkState(), Qt::Unchecked);
  window_->lstLoadedFilesList_MouseUp(Qt::LeftButton);
  EXPECT_EQ(second->checkState(), Qt::Checked);
  EXPECT_EQ(window_->PendingItem, 2);  // kept
  window_->lstLoadedFilesList_MouseUp(Qt::LeftButton);
  EXPECT_EQ(second->checkState(), Qt::Unchecked);
  // The user's own toggle of the box: the check event, then no further toggle on release.
  second->setCheckState(Qt::Checked);
  EXPECT_EQ(window_->PendingItem, -99);
  window_->lstLoadedFilesList_ItemClick(second);
  window_->lstLoadedFilesList_MouseUp(Qt::LeftButton);
  EXPECT_EQ(second->checkState(), Qt::Checked);
}

TEST_F(HostTest, ToolThatNeedsFilesRefusesWithoutCheckedOnes) {
  ToolFrame::RegisteredTools.ReDim(1);
  ToolFrame::RegisteredTools(1) = {"veldra_testtool", VELDRA_BIN_DIR, "Test", "", 1, 3, ""};
  load({rec("/a/1.ies")});
  window_->sstToolbar_ToolClick("veldra_testtool");
  EXPECT_EQ(shown_.back().title, "Select A Tool");
  EXPECT_EQ(ToolFrame::RunningTools.Count(), 0);
  window_->sstToolbar_ToolClick("VELDRA_TESTTOOL");  // keys compare with letter case
  EXPECT_EQ(shown_.size(), 1u);
}

// Real tool processes: each batch is read by its instance, "Unsaved" goes where the batch's
// first file is unsaved, and every instance sends its first file back changed.
struct BatchCase {
  int files, maxFiles;
  std::vector<int> firstOfBatch;
};
class BatchTest : public HostTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchTest, InstancesTakeTheirBatches) {
  const BatchCase& c = GetParam();
  ToolFrame::RegisteredTools.ReDim(1);
  ToolFrame::RegisteredTools(1) = {"veldra_testtool", VELDRA_BIN_DIR, "Test", "", 1, c.maxFiles, ""};
  std::vector<PhotometricRecord> files;
  for (int i = 1; i <= c.files; ++i) files.push_back(rec("/a/f" + std::to_string(i) + ".ies", i == 1 ? 0 : -1));
  load(files);
  VeldraMain::gsbCheckAll();
  window_->tmrDataExchange->start();
  window_->gsbToolClick("veldra_testtool", 1);
  const auto& t = ToolFrame::RunningTools;
  ASSERT_EQ(t.Count(), int(c.firstOfBatch.size()));
  // Every instance got "Start"; "Unsaved" went only to the instance whose first file is unsaved,
  // and before its "Start".
  auto logOf = [](int k) {
    std::ifstream in(platform::KnownFolders::UserDataFolder() + "/veldra_testtool-" + std::to_string(k) + ".log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (std::size_t k = 1; k <= c.firstOfBatch.size(); ++k) {
    const int size = (k < c.firstOfBatch.size() ? c.firstOfBatch[k] : c.files + 1) - c.firstOfBatch[k - 1];
    waitForFolderEvents(platform::KnownFolders::UserDataFolder(true),
                        [&] { return logOf(int(k)).find("read 0 ") != std::string::npos; }, 60000);
    const std::string log = logOf(int(k));
    // The test tool reads the section at "Start", when it holds the last batch.
    const int expected = c.firstOfBatch.size() == 1 ? size : c.files - c.firstOfBatch.back() + 1;
    EXPECT_NE(log.find("read 0 " + std::to_string(expected) + " "), std::string::npos) << k << log;
    EXPECT_EQ(log.find("got Unsaved") != std::string::npos, k == 1) << log;
    if (k == 1) {
      EXPECT_LT(log.find("got Unsaved"), log.find("got Start")) << log;
    }
  }
  std::string error;
  for (int i = 1; i <= t.Count(); ++i)
    if (t.InstanceKey(i) != "-99") ToolFrame::gfnPostAndWait("veldra_testtool", t.InstanceKey(i), "Close", error);
  for (int i = 1; i <= t.Count(); ++i) EXPECT_TRUE(waitEnded(t.ProcessId(i), 20)) << i;
}

INSTANTIATE_TEST_SUITE_P(Batches, BatchTest,
                         ::testing::Values(BatchCase{3, 3, {1}}, BatchCase{7, 3, {1, 4, 7}},
                                           BatchCase{2, 0, {1}}),  // 0: no limit, one instance
                         [](const auto& info) {
                           return "Files" + std::to_string(info.param.files) + "_Max" +
                                  std::to_string(info.param.maxFiles);
                         });

// Host commands that arrive while a tool start writes its batches (here "RefreshData", posted
// again whenever the host has taken it) wait in the mailbox: every instance reads its own batch,
// and the waiting command is handled once the batches are read.
TEST_F(HostTest, CommandsDuringBatchesWaitUntilEveryBatchIsRead) {
  ToolFrame::RegisteredTools.ReDim(1);
  ToolFrame::RegisteredTools(1) = {"veldra_testtool", VELDRA_BIN_DIR, "Test", "", 1, 1, ""};
  load({rec("/a/f1.ies"), rec("/a/f2.ies"), rec("/a/f3.ies")});
  VeldraMain::gsbCheckAll();
  window_->tmrDataExchange->start();
  int posted = 0;
  QTimer poster;
  QObject::connect(&poster, &QTimer::timeout, [&] {
    if (key("VeldraZV").empty() && ToolFrame::gfnPostIfFree("VeldraZV", "RefreshData")) ++posted;
  });
  poster.start(10);
  window_->gsbToolClick("veldra_testtool", 1);
  poster.stop();
  const auto& t = ToolFrame::RunningTools;
  ASSERT_EQ(t.Count(), 3);
  auto logOf = [](int k) {
    std::ifstream in(platform::KnownFolders::UserDataFolder() + "/veldra_testtool-" + std::to_string(k) + ".log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (int k = 1; k <= 3; ++k)
    EXPECT_NE(logOf(k).find("loaded 0 1 /a/f" + std::to_string(k) + ".ies\n"), std::string::npos) << k << logOf(k);
  EXPECT_GE(posted, 1);
  // The command that waited is taken afterwards, not lost (the tools' own commands follow it).
  const double end = rt::MonotonicSeconds() + 5;
  while (key("VeldraZV") == "RefreshData" && rt::MonotonicSeconds() < end) ToolFrame::gsbWaitSeconds(0.05f);
  EXPECT_NE(key("VeldraZV"), "RefreshData");
  std::string error;
  for (int i = 1; i <= t.Count(); ++i)
    if (t.InstanceKey(i) != "-99") ToolFrame::gfnPostAndWait("veldra_testtool", t.InstanceKey(i), "Close", error);
  for (int i = 1; i <= t.Count(); ++i) EXPECT_TRUE(waitEnded(t.ProcessId(i), 20)) << i;
}

// A tool's command that waits in the mailbox when a tool start begins came with that tool's
// records: the host handles it with them before its batch replaces them, the instance reads its
// own batch, and the host's claim of the section ends with the start.
// A tool start while a tool's "SendNewData" with its file "/n/new.ies" waits in the host's
// mailbox: the test tool registered, one file loaded and checked.
class HostToolStartTest : public HostTest {
 protected:
  void waitingSendAtAToolStart() {
    ToolFrame::RegisteredTools.ReDim(1);
    ToolFrame::RegisteredTools(1) = {"veldra_testtool", VELDRA_BIN_DIR, "Test", "", 1, 0, ""};
    load({rec("/a/f1.ies")});
    VeldraMain::gsbCheckAll();
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1) = rec("/n/new.ies");
    ASSERT_EQ(ToolFrame::gfnWriteRecords(1, 1, 1), 1);
    addRunningTool("Glimpser", "1");  // the sender, entry 1 of the running tools
    setKey("VeldraZV", "SendNewData,Glimpser,1");
  }
};

TEST_F(HostToolStartTest, ACommandWaitingAtAToolStartKeepsItsRecords) {
  waitingSendAtAToolStart();
  if (HasFatalFailure()) return;
  window_->tmrDataExchange->start();
  window_->gsbToolClick("veldra_testtool", 1);
  const auto& t = ToolFrame::RunningTools;
  ASSERT_EQ(t.Count(), 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"/a/f1.ies", "/n/new.ies"}));
  std::ifstream in(platform::KnownFolders::UserDataFolder() + "/veldra_testtool-2.log");
  const std::string log(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(log.find("loaded 0 1 /a/f1.ies\n"), std::string::npos) << log;
  EXPECT_EQ(key(ToolFrame::SectionClaimKey), "");
  std::string error;
  if (t.InstanceKey(2) != "-99") ToolFrame::gfnPostAndWait("veldra_testtool", t.InstanceKey(2), "Close", error);
  EXPECT_TRUE(waitEnded(t.ProcessId(2), 20));
}

// When the poll cannot take a tool's waiting send (the host is busy inside another command), the
// start gives up after the mailbox wait, says so, and leaves the waiting records alone.
TEST_F(HostToolStartTest, AToolStartThatCannotWriteItsBatchSaysSoAndKeepsTheWaitingRecords) {
  waitingSendAtAToolStart();
  if (HasFatalFailure()) return;
  window_->gsbToolClick("veldra_testtool", 1);  // the poll is not running
  EXPECT_EQ(ToolFrame::RunningTools.Count(), 1);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_NE(shown_[0].prompt.find("The tool was not started"), std::string::npos) << shown_[0].prompt;
  EXPECT_EQ(key("VeldraZV"), "SendNewData,Glimpser,1");
  VeldraMain::ScratchRecords.ReDim(0);
  std::string message;
  ASSERT_EQ(ToolFrame::gfnReadRecords(message), 0) << message;
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Filename, "/n/new.ies");
  EXPECT_EQ(key(ToolFrame::SectionClaimKey), "");
}

TEST_F(HostTest, RegistryKeepsPresentToolsAndMenusFollowTheGroupOrder) {
  const std::string path = home_ + "/registry.ini";
  std::ofstream out(path);
  out << "[Software\\Marrowfield, Inc.\\VeldraDesk-v1dot7\\Tools]\n";
  auto entry = [&](int n, const std::string& name, const std::string& folder, int type) {
    out << "ToolActName" << n << "=" << name << "\nToolPath" << n << "=" << folder << "\nToolDisplayName" << n
        << "=" << name << " tool\nToolType" << n << "=" << type << "\nToolMaxFiles" << n << "=2\n";
  };
  entry(3, "veldra_testtool", VELDRA_BIN_DIR, 2);
  entry(5, "missing", VELDRA_BIN_DIR, 1);
  entry(7, "VeldraDesk", std::string(VELDRA_BIN_DIR) + "/../../bin", 5);
  out.close();
  setenv("VELDRA_MACHINE_REGISTRY", path.c_str(), 1);
  VeldraMain::gsbLoadToolRegistry();
  unsetenv("VELDRA_MACHINE_REGISTRY");
  (void)platform::MachineRegistry::Instance;
  // The installation's registry is read once per process; a test registry must be the first.
  if (ToolFrame::RegisteredTools.Count() == 0) GTEST_SKIP() << "registry was read before this test";
  ASSERT_GE(ToolFrame::RegisteredTools.Count(), 1);
  EXPECT_EQ(ToolFrame::RegisteredTools(1).ToolActName, "veldra_testtool");
  EXPECT_EQ(ToolFrame::RegisteredTools(1).ToolMaxFiles, 2);
  VeldraMain::gsbBuildToolbar();
  auto& bar = *window_->sstToolbar;
  EXPECT_EQ(bar.Entries("Menu_Tools"),
            (std::vector<std::string>{"ID_SystemSettings", "Sep", "veldra_testtool", "Sep", "Sep", "Sep",
                                      "ID_UpdateUserInfo"}));
  EXPECT_EQ(bar.Entries("Menu_File"),
            (std::vector<std::string>{"Sep", "Sep", "ID_ClosePhotoFile", "ID_CheckAll", "ID_UncheckAll", "ID_Info",
                                      "Sep", "ID_CloseAllTools", "Sep", "ID_Exit"}));
  EXPECT_EQ(bar.Entries("ToolsToolbar"),
            (std::vector<std::string>{"ID_ClosePhotoFile", "ID_CloseAllTools", "Sep", "veldra_testtool", "Sep",
                                      "ID_Info", "Sep", "ID_Cascade"}));
  EXPECT_EQ(bar.ToolByKey("veldra_testtool").Caption, "veldra_testtool tool");
}

}  // namespace
