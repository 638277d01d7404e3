// The real VeldraDesk starts the real Matchwell on three corpus files under X: the window shows the
// stored report with a value column for each file, a scripted press of the copy button puts the
// report on the clipboard with the files' [MANUFAC] texts, and CLOSE posts the closing command.
// Its window shows without the software GL (OSMesa and its LLVM), which its 3-D tab brings in.
#include <signal.h>

#include <QApplication>
#include <QProcess>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TestApp.h"
#include "exchange/ToolFrame.h"
#include "platform/Clipboard.h"
#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "platform/Windows.h"
#include "runtime/Text.h"
#include "tests/EventWait.h"
#include "tests/host_e2e/DeskOnDisplay.h"
#include "tests/host_e2e/SoftwareGL.h"
#include "tests/ReportDigits.h"

namespace W = platform::Windows;
namespace P = platform::Processes;
namespace fs = std::filesystem;

namespace {

const char* kFiles[] = {"eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies", "pv_relative_photometry.ies",
                        "eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies"};

class MatchwellEndToEnd : public DeskOnDisplayTest {
 protected:
  void SetUp() override {
    DeskOnDisplayTest::SetUp();
    if (IsSkipped()) return;
    registerTool("Matchwell", VELDRA_BIN_DIR, 1, 3);
    log_ = home_ + "/actions.log";
    setenv("VELDRA_ACTION_SCRIPT", (home_ + "/actions.script").c_str(), 1);
    setenv("VELDRA_ACTION_LOG", log_.c_str(), 1);
    setenv("VELDRA_MSGBOX_SCRIPT", (home_ + "/msgbox.script").c_str(), 1);
    setenv("VELDRA_MSGBOX_LOG", (home_ + "/msgbox.log").c_str(), 1);
    std::ofstream(home_ + "/msgbox.script") << "";
    fs::create_directories(home_ + "/files");
    for (const char* f : kFiles) {
      files_.push_back(home_ + "/files/" + f);
      fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + f, files_.back());
    }
  }
  void TearDown() override {
    if (hostPid_ > 0) {
      kill(hostPid_, SIGCONT);
      P::Terminate(hostPid_);
    }
    for (const char* v : {"VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG", "VELDRA_MSGBOX_SCRIPT", "VELDRA_MSGBOX_LOG"})
      unsetenv(v);
    DeskOnDisplayTest::TearDown();
  }
  static std::string instanceKey() {
    for (const auto& [name, value] : platform::GetAllSettings("VeldraDesk", ToolFrame::ExchangeSection))
      if (rt::UCase(name).rfind("MATCHWELL|", 0) == 0) return name.substr(10);
    return {};
  }
  std::vector<std::string> files_;
  std::string log_;
  int hostPid_ = 0;
};

TEST_F(MatchwellEndToEnd, ShowsTheStoredReportOfThreeFilesCopiesItAndPostsItsClose) {
  // The stored report is "Dark Sky", whose first row is the [MANUFAC] keyword.
  platform::SaveSetting("VeldraDesk", "Matchwell", "currentReport", "0");
  std::ofstream(home_ + "/actions.script") << "cmdCopy\n";
  const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk",
                             {files_[0] + "," + files_[1] + "," + files_[2] + ",/C"});
  ASSERT_TRUE(host.ok()) << host.error;
  hostPid_ = host.pid;
  W::Handle tool = 0;
  ASSERT_TRUE(waitFor([&] {
    tool = W::FindByCaption(QStringLiteral("Matchwell"));
    return (tool != 0 && readText(log_).find("cmdCopy") != std::string::npos) || !P::IsAlive(hostPid_);
  }, 60000)) << readText(log_);
  ASSERT_NE(tool, 0) << "the host ended";
  EXPECT_EQ(childrenRunning(hostPid_, "Matchwell").size(), 1u);
  // Embedded: the tool lies inside the host's window.
  const QRect hostRect = W::Rect(W::FindByCaption(QStringLiteral("Veldra Vantage Edition v1.7")));
  EXPECT_TRUE(hostRect.contains(W::Rect(tool).topLeft()));

  // The report as the window shows it, from the clipboard.
  QString text;
  ASSERT_TRUE(waitFor([&] {
    text = platform::Clipboard::GetText();
    return text.startsWith(QStringLiteral("Description"));
  })) << text.toStdString();
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  ASSERT_GE(lines.size(), 3);
  QStringList heading = lines[0].split(QLatin1Char('\t'));
  ASSERT_EQ(heading.size(), 4) << lines[0].toStdString();
  QStringList names;
  for (const char* f : kFiles) names << QString::fromLatin1(f);
  // The host may pass the files in its own order; every file has its column.
  heading.removeFirst();
  for (const QString& n : names) EXPECT_TRUE(heading.contains(n)) << n.toStdString();
  const QStringList manufac = lines[1].split(QLatin1Char('\t'));
  ASSERT_EQ(manufac.size(), 4) << lines[1].toStdString();
  EXPECT_EQ(manufac[0], QStringLiteral("[MANUFAC] keyword"));
  EXPECT_EQ(manufac[1 + heading.indexOf(names[0])], QStringLiteral("Interlight"));
  EXPECT_EQ(manufac[1 + heading.indexOf(names[1])], QStringLiteral("ACME Inc."));
  EXPECT_EQ(manufac[1 + heading.indexOf(names[2])], QStringLiteral(""));
  // 44 rows of "Dark Sky" after the heading, each with a value per file.
  EXPECT_EQ(lines.size(), 1 + 44 + 1);
  for (int i = 1; i <= 44 && i < lines.size(); ++i) EXPECT_EQ(lines[i].split(QLatin1Char('\t')).size(), 4) << i;
  EXPECT_NE(readText(home_ + "/msgbox.log").find("Tab delimited Report has been copied to the clipboard."),
            std::string::npos)
      << readText(home_ + "/msgbox.log");

  // CLOSE reaches the host as the closing command; the host is held still meanwhile.
  const std::string instance = instanceKey();
  ASSERT_FALSE(instance.empty());
  ASSERT_EQ(kill(hostPid_, SIGSTOP), 0);
  ASSERT_TRUE(waitFor([&] { return key("VeldraZV").empty(); }));
  ToolFrame::gsbPostCommand("Matchwell", instance, "Close");
  ASSERT_TRUE(waitFor([&] { return !key("VeldraZV").empty(); }));
  EXPECT_EQ(key("VeldraZV"), "CloseRemove,Matchwell," + instance);
  kill(hostPid_, SIGCONT);
}

// Two files (the first VELDRA_E2E_FILE when it is set): the scripted print dialog prints two
// copies, each a document of landscape value-table pages and then the portrait plot page, numbered
// from 1; the first is left as test-output/Matchwell-report.pdf.
TEST_F(MatchwellEndToEnd, PrintsTwoCopiesOfTheReportWithItsPlotPage) {
  std::vector<std::string> files = {files_[0], files_[1]};
  if (const char* chosen = std::getenv("VELDRA_E2E_FILE"); chosen && *chosen) {
    files[0] = home_ + "/files/e2e-" + fs::path(chosen).filename().string();
    // With CR LF line ends, as the host reads a file without a repair, so that it keeps its name.
    std::string bytes = readText(chosen);
    if (bytes.find("\r\n") == std::string::npos)
      for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 2)) bytes.insert(at, 1, '\r');
    std::ofstream(files[0], std::ios::binary) << bytes;
  }
  const std::string pdf = testOutputDir().toStdString() + "/Matchwell-report.pdf";
  const std::string second = testOutputDir().toStdString() + "/Matchwell-report-2.pdf";
  fs::remove(pdf);
  fs::remove(second);
  setenv("VELDRA_PRINTER_PDF", pdf.c_str(), 1);
  platform::SaveSetting("VeldraDesk", "Matchwell", "currentReport", "0");
  std::ofstream(home_ + "/actions.script") << "cmdPrint\n[frmPrint] OKButton|Text1=2\n";
  const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {files[0] + "," + files[1] + ",/C"});
  unsetenv("VELDRA_PRINTER_PDF");
  ASSERT_TRUE(host.ok()) << host.error;
  hostPid_ = host.pid;
  auto pdfText = [](const std::string& file) {
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(file), "-"});
    return p.waitForFinished(30000) ? p.readAllStandardOutput().toStdString() : std::string();
  };
  // The second copy is whole once its plot page is in it.
  std::string text2;
  ASSERT_TRUE(waitFor([&] {
    if (!fs::exists(second)) return !P::IsAlive(hostPid_);
    text2 = pdfText(second);
    return text2.find("CANDELA DISPLAY") != std::string::npos;
  }, 60000)) << readText(log_);
  ASSERT_TRUE(P::IsAlive(hostPid_));
  EXPECT_EQ(readText(log_).find("\"done\":false"), std::string::npos) << readText(log_);
  for (const std::string& file : {pdf, second}) {
    const std::string text = pdfText(file);
    EXPECT_EQ(LongNumbers(QString::fromStdString(text)), "") << "more digits than a single holds in " << file;
    std::size_t at = 0;
    // A name wider than its column wraps there: its start stands on the first name row.
    std::vector<std::string> pieces = {"IES COMPARE REPORT", "REPORT FORMAT: DARK SKY",
                                       fs::path(files[0]).filename().string().substr(0, 12),
                                       fs::path(files[1]).filename().string().substr(0, 12), "[MANUFAC] keyword", "Page 1",
                                       "CANDELA DISPLAY", "# 1 ", "# 2 "};
    for (const std::string& piece : pieces) {
      const std::size_t next = text.find(piece, at);
      EXPECT_NE(next, std::string::npos) << piece << " in " << file << "\n" << text;
      if (next != std::string::npos) at = next;
    }
    if (!std::getenv("VELDRA_E2E_FILE")) EXPECT_NE(text.find("ACME Inc."), std::string::npos) << text;
    QProcess info;
    info.start("pdfinfo", {"-f", "1", "-l", "99", QString::fromStdString(file)});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QStringList lines = QString::fromLocal8Bit(info.readAllStandardOutput()).split(QLatin1Char('\n'));
    std::string shapes;
    for (const QString& line : lines) {
      if (!line.startsWith(QStringLiteral("Page")) || !line.contains(QStringLiteral("size:"))) continue;
      const QStringList size = line.section(QStringLiteral("size:"), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
      if (size.size() >= 3) shapes += size[0].toDouble() > size[2].toDouble() ? 'L' : 'P';
    }
    // Landscape table pages, then the one portrait plot page, numbered on.
    ASSERT_GE(shapes.size(), 2u) << file;
    EXPECT_EQ(shapes, std::string(shapes.size() - 1, 'L') + "P") << file;
    EXPECT_NE(text.find("Page " + std::to_string(shapes.size())), std::string::npos) << text;
  }
}

// Five start fields are no host: the refusal with the command line, and the program ends.
TEST_F(MatchwellEndToEnd, StartWithoutHostIsRefused) {
  const auto r = P::Start(std::string(VELDRA_BIN_DIR) + "/Matchwell", {"1,2,3,4,5"});
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_TRUE(P::Wait(r.pid, 10));
  EXPECT_NE(readText(home_ + "/msgbox.log")
                .find("This 'tool' can not be used directly. Must be called from Veldra or Halvorn.1,2,3,4,5"),
            std::string::npos)
      << readText(home_ + "/msgbox.log");
}

// The software GL and the LLVM it brings are in the process only once the 3-D tab opens; the
// program imports no GL function, so none of its GL calls can reach the desktop's GL library.
TEST_F(MatchwellEndToEnd, ShowsItsWindowWithoutTheSoftwareGLWhichItsThreeDTabLoads) {
  EXPECT_EQ(softwaregl::ImportedGLFunctions(std::string(VELDRA_BIN_DIR) + "/Matchwell"), std::vector<std::string>());

  // Shown on its first tab (the script's line, a tab's choice without a press, is taken once the
  // window shows): no GL in the process.
  const auto startOn = [&](const std::string& script) {
    std::ofstream(home_ + "/actions.script") << script;
    const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {files_[0] + ",/C"});
    hostPid_ = host.ok() ? host.pid : 0;
    int tool = 0;
    waitFor([&] {
      const std::vector<int> running = hostPid_ ? childrenRunning(hostPid_, "Matchwell") : std::vector<int>();
      tool = running.empty() ? 0 : running.front();
      return (tool != 0 && W::FindByCaption(QStringLiteral("Matchwell")) != 0 &&
              readText(log_).find("\"done\":") != std::string::npos) ||
             !P::IsAlive(hostPid_);
    }, 60000);
    return tool;
  };
  int tool = startOn("[frmCmp] |tabCore=1\n");
  ASSERT_NE(tool, 0) << readText(log_);
  EXPECT_EQ(softwaregl::MappedParts(tool), std::vector<std::string>());
  P::Terminate(tool);
  P::Terminate(hostPid_);
  hostPid_ = 0;

  // The 3-D tab opened: the software GL is loaded.
  fs::remove(log_);
  tool = startOn("[frmCmp] |tabCore=3\n");
  ASSERT_NE(tool, 0) << readText(log_);
  EXPECT_TRUE(waitFor([&] { return softwaregl::MappedParts(tool) == softwaregl::kParts; })) << readText(log_);
  P::Terminate(tool);
}

}  // namespace
