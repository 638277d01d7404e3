// The real VeldraDesk starts the real Roomlux on an interior file under X (the file of
// VELDRA_E2E_FILE when it is set): the report shows inside the host's window with the file's name,
// scripted presses print it to test-output/Roomlux-report.pdf with the file name and the luminaire
// lumens, a DATACHANGED for the file builds the report again (the log says so), and closing the
// tool posts its closing command.
#include <signal.h>
#include <stdlib.h>

#include <QProcess>

#include <filesystem>
#include <fstream>

#include "TestApp.h"
#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/Processes.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Text.h"
#include "tests/EventWait.h"
#include "tests/host_e2e/DeskOnDisplay.h"
#include "tools/interior/IndoorReportMod.h"
#include "tools/interior/IndoorReportSettings.h"
#include "tests/ReportDigits.h"

namespace W = platform::Windows;
namespace P = platform::Processes;
namespace fs = std::filesystem;

namespace {

class RoomluxEndToEnd : public DeskOnDisplayTest {
 protected:
  void SetUp() override {
    DeskOnDisplayTest::SetUp();
    if (IsSkipped()) return;
    registerTool("Roomlux", VELDRA_BIN_DIR, 1, 1);
    actionLog_ = home_ + "/actions.log";
    // The report window presses Print..., the print dialog Ok.
    std::ofstream(home_ + "/actions.script") << "cmdPrint\ncmdOk\n";
    setenv("VELDRA_ACTION_SCRIPT", (home_ + "/actions.script").c_str(), 1);
    setenv("VELDRA_ACTION_LOG", actionLog_.c_str(), 1);
    pdf_ = testOutputDir().toStdString() + "/Roomlux-report.pdf";
    fs::remove(pdf_);
    setenv("VELDRA_PRINTER_PDF", pdf_.c_str(), 1);
    const char* chosen = std::getenv("VELDRA_E2E_FILE");
    const std::string source = chosen && *chosen ? std::string(chosen)
                                                 : std::string(VELDRA_CORPUS) + "/ies/eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies";
    fs::create_directories(home_ + "/files");
    file_ = home_ + "/files/" + fs::path(source).filename().string();
    // Copied with CR LF line ends, as the host reads a file without a repair (scripts/run-desk does
    // the same), so that the report shows the file under its own name.
    std::string bytes = readText(source);
    if (bytes.find("\r\n") == std::string::npos)
      for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 2)) bytes.insert(at, 1, '\r');
    std::ofstream(file_, std::ios::binary) << bytes;
  }
  void TearDown() override {
    if (hostPid_ > 0) {
      kill(hostPid_, SIGCONT);
      P::Terminate(hostPid_);
    }
    for (const char* v : {"VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG", "VELDRA_PRINTER_PDF"}) unsetenv(v);
    DeskOnDisplayTest::TearDown();
  }
  static std::string instanceKey() {
    for (const auto& [name, value] : platform::GetAllSettings("VeldraDesk", ToolFrame::ExchangeSection))
      if (rt::UCase(name).rfind("ROOMLUX|", 0) == 0) return name.substr(8);
    return {};
  }
  std::string actionLog_, file_, pdf_;
  int hostPid_ = 0;
};

TEST_F(RoomluxEndToEnd, ReportShowsEmbeddedPrintsRebuildsAndPostsItsClose) {
  // What the report computes for the file, worked out here with the same module.
  std::string path = file_, message;
  ReadPhotometricFile(path, message);
  ASSERT_EQ(message, "");
  ReportSupport::WorkingRecords.ReDim(1);
  ReportSupport::WorkingRecords(1) = VeldraMain::ScratchRecords(1);
  PhotometricRecord& r = ReportSupport::WorkingRecords(1);
  for (int i = 1; i <= r.NumHorAngles; ++i)
    for (int j = 1; j <= r.NumVertAngles; ++j) r.Candela(i, j) = ToolFrame::gfnRound(r.Candela(i, j) * r.Multiplier, 3);
  ReportSupport::gsbCompleteTotalLumens(r);
  IndoorReportMod::gsbDefaultSettings();
  IndoorReportMod::gsbFindMaxCandela();
  IndoorReportMod::CalcIndoorReport();
  const std::string lumens = ReportSupport::gfnFormatDecimals(IndoorReportMod::ZonalLumenSummary.Zone0_180, 0);
  const std::string name = fs::path(file_).filename().string();

  const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {file_ + ",/I"});
  ASSERT_TRUE(host.ok()) << host.error;
  hostPid_ = host.pid;
  W::Handle report = 0;
  ASSERT_TRUE(waitFor([&] {
    report = W::FindByCaption(QStringLiteral("Razida Vuziva: ") + QString::fromStdString(name));
    return report != 0 || !P::IsAlive(hostPid_);
  }, 60000));  // the host's start, the tool's start and its report: slow while the machine is busy
  ASSERT_NE(report, 0) << "the host ended";
  const QRect hostRect = W::Rect(W::FindByCaption(QStringLiteral("Veldra Vantage Edition v1.7")));
  EXPECT_TRUE(hostRect.contains(W::Rect(report).topLeft()));

  // The scripted presses print the report; the document is whole once its last section is in it.
  std::string printed;
  ASSERT_TRUE(waitFor([&] {
    if (readText(actionLog_).find("cmdOk") == std::string::npos || !fs::exists(pdf_)) return false;
    QProcess text;
    text.start("pdftotext", {"-layout", QString::fromStdString(pdf_), "-"});
    if (!text.waitForFinished(30000)) return false;
    printed = text.readAllStandardOutput().toStdString();
    return printed.find("POLAR GRAPH") != std::string::npos;
  })) << readText(actionLog_) << printed;
  EXPECT_EQ(LongNumbers(QString::fromStdString(printed)), "") << "more digits than a single holds";
  EXPECT_NE(printed.find("IES RAZIDA VUZIVA"), std::string::npos) << printed;
  EXPECT_NE(printed.find("PHOTOMETRIC FILENAME : " + rt::UCase(name)), std::string::npos) << printed;
  EXPECT_NE(printed.find("Luminaire Lumens"), std::string::npos);
  EXPECT_NE(printed.find(lumens), std::string::npos) << lumens;
  EXPECT_NE(printed.find("CANDELA TABULATION"), std::string::npos);
  EXPECT_NE(printed.find("POLAR GRAPH"), std::string::npos);

  // A DATACHANGED for the shown file builds the report again.
  const std::string instance = instanceKey();
  ASSERT_FALSE(instance.empty());
  const std::string log = home_ + "/data/IndoorReport.Log";
  ASSERT_TRUE(waitFor([&] { return readText(log).find("Start complete (show)") != std::string::npos; })) << readText(log);
  for (const char* step : {"Start parse", "End Parse", "Ready to load form", "Load event", "frmIndoorReport loaded",
                           "Get data", "Populate datatype", "Get data done", "Calc done"})
    EXPECT_NE(readText(log).find(step), std::string::npos) << step;
  ToolFrame::gsbPostCommand("Roomlux", instance, "DataChanged");
  ASSERT_TRUE(waitFor([&] {
    const std::string t = readText(log);
    const auto at = t.find("Request Photo data:  0");
    return at != std::string::npos && t.find("Calc done", at) != std::string::npos;
  })) << readText(log);

  // Closing the tool posts its closing command; the host is held still meanwhile.
  ASSERT_EQ(kill(hostPid_, SIGSTOP), 0);
  ASSERT_TRUE(waitFor([&] { return key("VeldraZV").empty(); }));
  ToolFrame::gsbPostCommand("Roomlux", instance, "Close");
  ASSERT_TRUE(waitFor([&] { return !key("VeldraZV").empty(); })) << key("Roomlux|" + instance);
  EXPECT_EQ(key("VeldraZV"), "CloseRemove,Roomlux," + instance);
  kill(hostPid_, SIGCONT);
}

}  // namespace
