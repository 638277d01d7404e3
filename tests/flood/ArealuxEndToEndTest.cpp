// The real VeldraDesk starts the real Arealux on a corpus file under X (the file of VELDRA_E2E_FILE
// when it is set): the report shows inside the host's window with the file's name, scripted presses
// replot the isocandela chart and print the report to test-output/Arealux-report.pdf with the file
// name, the conversion note of a Type C file and the figures this process computes for it, and
// closing the tool posts its closing command.
#include <signal.h>
#include <stdlib.h>

#include <QProcess>

#include <filesystem>
#include <fstream>

#include "TestApp.h"
#include "exchange/ToolFrame.h"
#include "platform/Processes.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Text.h"
#include "tests/EventWait.h"
#include "tests/host_e2e/DeskOnDisplay.h"
#include "tools/flood/FloodReportMod.h"
#include "tools/flood/FloodReportSettings.h"
#include "tests/ReportDigits.h"

namespace W = platform::Windows;
namespace P = platform::Processes;
namespace fs = std::filesystem;

namespace {

class ArealuxEndToEnd : public DeskOnDisplayTest {
 protected:
  void SetUp() override {
    DeskOnDisplayTest::SetUp();
    if (IsSkipped()) return;
    registerTool("Arealux", VELDRA_BIN_DIR, 1, 1);
    actionLog_ = home_ + "/actions.log";
    // The report window replots on the Isocandela tab, presses Print..., the print dialog Ok.
    std::ofstream(home_ + "/actions.script") << "[frmFloodReport] cmdReplot|sstIndoor=5\n[frmFloodReport] cmdPrint\n"
                                                "[frmFloodPrintDetails] cmdOk\n";
    setenv("VELDRA_ACTION_SCRIPT", (home_ + "/actions.script").c_str(), 1);
    setenv("VELDRA_ACTION_LOG", actionLog_.c_str(), 1);
    pdf_ = testOutputDir().toStdString() + "/Arealux-report.pdf";
    fs::remove(pdf_);
    setenv("VELDRA_PRINTER_PDF", pdf_.c_str(), 1);
    const char* chosen = std::getenv("VELDRA_E2E_FILE");
    const std::string source =
        chosen && *chosen ? std::string(chosen)
                          : std::string(VELDRA_CORPUS) + "/ies/eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies";
    fs::create_directories(home_ + "/files");
    file_ = home_ + "/files/" + fs::path(source).filename().string();
    // Copied with CR LF line ends, as the host reads a file without a repair, so that the report
    // shows the file under its own name.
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
      if (rt::UCase(name).rfind("AREALUX|", 0) == 0) return name.substr(8);
    return {};
  }
  std::string actionLog_, file_, pdf_;
  int hostPid_ = 0;
};

TEST_F(ArealuxEndToEnd, ReportShowsEmbeddedReplotsPrintsAndPostsItsClose) {
  // What the report computes for the file, worked out here with the same module.
  std::string path = file_, message;
  ReadPhotometricFile(path, message);
  ASSERT_EQ(message, "");
  ReportSupport::WorkingRecords.ReDim(1);
  ReportSupport::WorkingRecords(1) = VeldraMain::ScratchRecords(1);
  PhotometricRecord& r = ReportSupport::WorkingRecords(1);
  const bool typeC = r.PhotometricType == 1;
  for (int i = 1; i <= r.NumHorAngles; ++i)
    for (int j = 1; j <= r.NumVertAngles; ++j) r.Candela(i, j) = ToolFrame::gfnRound(r.Candela(i, j) * r.Multiplier, 3);
  FloodReportMod::gsbDefaultSettings();
  FloodReportMod::gsbFindMaxCandela();
  FloodReportMod::CalcFloodReport();
  // pdftotext closes up the narrow blanks of "7 H x 6 V".
  const std::string nema = FloodReportMod::NemaTypeH + "Hx" + FloodReportMod::NemaTypeV + "V";
  const std::string lumens = ReportSupport::gfnFormatDecimals(FloodReportMod::LuminaireLumens, 0);
  const std::string name = fs::path(file_).filename().string();
  // The isocandela page's last line, "10% Maximum Candela", or "10% Front Hemisphere Maximum" when
  // the maximum lies above the horizontal.
  const std::string tenthLine = FloodReportMod::gfnIsoLevelLines()[1];
  const std::string tenth = tenthLine.substr(0, tenthLine.find(" ="));

  const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {file_ + ",/F"});
  ASSERT_TRUE(host.ok()) << host.error;
  hostPid_ = host.pid;
  W::Handle report = 0;
  ASSERT_TRUE(waitFor([&] {
    report = W::FindByCaption(QStringLiteral("Flood Report: ") + QString::fromStdString(name));
    return report != 0 || !P::IsAlive(hostPid_);
  }));
  ASSERT_NE(report, 0) << "the host ended";
  const QRect hostRect = W::Rect(W::FindByCaption(QStringLiteral("Veldra Vantage Edition v1.7")));
  EXPECT_TRUE(hostRect.contains(W::Rect(report).topLeft()));

  // The scripted presses replot and print the report; the document is whole once its last
  // section is in it.
  std::string printed;
  ASSERT_TRUE(waitFor([&] {
    if (readText(actionLog_).find("cmdOk") == std::string::npos || !fs::exists(pdf_)) return false;
    QProcess text;
    text.start("pdftotext", {"-layout", QString::fromStdString(pdf_), "-"});
    if (!text.waitForFinished(30000)) return false;
    printed = text.readAllStandardOutput().toStdString();
    return printed.find(tenth) != std::string::npos;
  })) << readText(actionLog_) << printed;
  EXPECT_EQ(LongNumbers(QString::fromStdString(printed)), "") << "more digits than a single holds";
  const std::string actions = readText(actionLog_);
  EXPECT_NE(actions.find("cmdReplot"), std::string::npos) << actions;
  EXPECT_EQ(actions.find("\"done\":false"), std::string::npos) << actions;
  EXPECT_NE(printed.find("IES FLOOD REPORT"), std::string::npos) << printed;
  EXPECT_NE(printed.find("PHOTOMETRIC FILENAME : " + rt::UCase(name)), std::string::npos) << printed;
  if (typeC) EXPECT_NE(printed.find("Note: Candela values converted from Type-C to Type-B"), std::string::npos);
  EXPECT_NE(printed.find(nema), std::string::npos) << nema;
  EXPECT_NE(printed.find(lumens), std::string::npos) << lumens;
  for (const char* section : {"AXIAL CANDELA", "CANDELA TABULATION", "LUMEN TABULATION", "AXIAL CANDELA DISPLAY",
                              "ISOCANDELA CURVES"})
    EXPECT_NE(printed.find(section), std::string::npos) << section;

  // Closing the tool posts its closing command; the host is held still meanwhile.
  const std::string instance = instanceKey();
  ASSERT_FALSE(instance.empty());
  ASSERT_EQ(kill(hostPid_, SIGSTOP), 0);
  ASSERT_TRUE(waitFor([&] { return key("VeldraZV").empty(); }));
  ToolFrame::gsbPostCommand("Arealux", instance, "Close");
  ASSERT_TRUE(waitFor([&] { return !key("VeldraZV").empty(); })) << key("Arealux|" + instance);
  EXPECT_EQ(key("VeldraZV"), "ReturnClose,Arealux," + instance);
  kill(hostPid_, SIGCONT);
}

}  // namespace
