// The real VeldraDesk starts the real Streetlux on a corpus roadway file under X: the report
// shows inside the host's window, a scripted press of the characteristics copy button puts the
// characteristics on the clipboard as RTF, and closing the tool posts its closing command.
#include <signal.h>
#include <stdlib.h>

#include <QApplication>

#include <filesystem>
#include <fstream>

#include "tests/host_e2e/DeskOnDisplay.h"
#include "readers/VeldraMain.h"
#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/Clipboard.h"
#include "platform/Processes.h"
#include "platform/Windows.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Text.h"
#include "tests/EventWait.h"
#include "tools/road/RoadReportMod.h"
#include "tools/road/RoadReportSettings.h"

namespace W = platform::Windows;
namespace P = platform::Processes;
namespace fs = std::filesystem;

namespace {

const char* kFile = "eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies";

class StreetluxEndToEnd : public DeskOnDisplayTest {
 protected:
  void SetUp() override {
    DeskOnDisplayTest::SetUp();
    if (IsSkipped()) return;
    registerTool("Streetlux", VELDRA_BIN_DIR, 1, 1);
    actionLog_ = home_ + "/actions.log";
    std::ofstream(home_ + "/actions.script") << "cmdCopy2\n";
    setenv("VELDRA_ACTION_SCRIPT", (home_ + "/actions.script").c_str(), 1);
    setenv("VELDRA_ACTION_LOG", actionLog_.c_str(), 1);
    fs::create_directories(home_ + "/files");
    file_ = home_ + "/files/" + kFile;
    fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + kFile, file_);
  }
  void TearDown() override {
    if (hostPid_ > 0) {
      kill(hostPid_, SIGCONT);
      P::Terminate(hostPid_);
    }
    for (const char* v : {"VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG"}) unsetenv(v);
    DeskOnDisplayTest::TearDown();
  }
  // The instance key of the running Streetlux: its mailbox "Streetlux|<key>".
  static std::string instanceKey() {
    for (const auto& [name, value] : platform::GetAllSettings("VeldraDesk", ToolFrame::ExchangeSection))
      if (rt::UCase(name).rfind("STREETLUX|", 0) == 0) return name.substr(10);
    return {};
  }
  std::string actionLog_, file_;
  int hostPid_ = 0;
};

TEST_F(StreetluxEndToEnd, ReportShowsEmbeddedCopiesItsCharacteristicsAndPostsItsClose) {
  // What the report computes for the file, worked out here with the same module.
  std::string path = file_, message;
  ReadPhotometricFile(path, message);
  ASSERT_EQ(message, "");
  ReportSupport::WorkingRecords.ReDim(1);
  ReportSupport::WorkingRecords(1) = VeldraMain::ScratchRecords(1);
  PhotometricRecord& r = ReportSupport::WorkingRecords(1);
  for (int i = 1; i <= r.NumHorAngles; ++i)
    for (int j = 1; j <= r.NumVertAngles; ++j) r.Candela(i, j) = ToolFrame::gfnRound(r.Candela(i, j) * r.Multiplier, 3);
  if (r.TotalLumens == 0 && r.LumensPerLamp > 0) r.TotalLumens = float(r.NumLamps) * r.LumensPerLamp;
  LCSRating::gsbReadLCSRating(RoadReportMod::gLCSTable, std::string(VELDRA_RESOURCES) + "/LCSRating.txt");
  RoadReportMod::gsbDefaultSettings();
  RoadReportMod::gsbFindRoadMaxCandela(r);
  RoadReportMod::CalcRoadReport();
  const std::string lateral = RoadReportMod::gLateralClass;
  const std::string lumens = ReportSupport::gfnFormatDecimals(RoadReportMod::gLuminaireLumens, 0);
  ASSERT_FALSE(lateral.empty());

  const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {file_ + ",/R"});
  ASSERT_TRUE(host.ok()) << host.error;
  hostPid_ = host.pid;
  W::Handle report = 0;
  ASSERT_TRUE(waitFor([&] {
    report = W::FindByCaption(QStringLiteral("Road Report: ") + kFile);
    return report != 0 || !P::IsAlive(hostPid_);
  }));
  ASSERT_NE(report, 0) << "the host ended";
  // Embedded: the report lies inside the host's window.
  const QRect hostRect = W::Rect(W::FindByCaption(QStringLiteral("Veldra Vantage Edition v1.7")));
  EXPECT_TRUE(hostRect.contains(W::Rect(report).topLeft()))
      << hostRect.x() << "," << hostRect.y() << " " << W::Rect(report).x() << "," << W::Rect(report).y();
  ASSERT_TRUE(waitFor([&] { return readText(actionLog_).find("cmdCopy2") != std::string::npos; }))
      << readText(actionLog_);
  EXPECT_NE(readText(actionLog_).find("\"done\":true"), std::string::npos) << readText(actionLog_);

  // The characteristics as RTF on the clipboard, read here from the tool's selection.
  QByteArray rtf;
  ASSERT_TRUE(waitFor([&] {
    rtf = platform::Clipboard::GetRtf();
    return rtf.contains("Characteristics");
  })) << rtf.toStdString();
  EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.left(40).toStdString();
  EXPECT_TRUE(rtf.contains(QByteArray::fromStdString(lateral))) << lateral << "\n" << rtf.toStdString();
  EXPECT_TRUE(rtf.contains(QByteArray::fromStdString("Luminaire Lumens"))) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains(QByteArray::fromStdString(lumens))) << lumens << "\n" << rtf.toStdString();

  // Closing the tool posts its closing command to the host's mailbox; the host is held still
  // meanwhile, so that the command stays there to be read.
  const std::string instance = instanceKey();
  ASSERT_FALSE(instance.empty());
  ASSERT_EQ(kill(hostPid_, SIGSTOP), 0);
  ASSERT_TRUE(waitFor([&] { return key("VeldraZV").empty(); }));
  ToolFrame::gsbPostCommand("Streetlux", instance, "Close");
  ASSERT_TRUE(waitFor([&] { return !key("VeldraZV").empty(); })) << key("Streetlux|" + instance);
  EXPECT_EQ(key("VeldraZV"), "CloseRemove,Streetlux," + instance);
  kill(hostPid_, SIGCONT);
}

}  // namespace
