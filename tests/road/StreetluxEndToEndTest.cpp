// The real VeldraDesk starts the real Streetlux on a corpus roadway file under X: the report
// shows inside the host's window, a scripted press of the characteristics copy button puts the
// characteristics on the clipboard as RTF, and closing the tool posts its closing command.
#include <signal.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "tests/host_e2e/DeskOnDisplay.h"
#include "readers/VeldraMain.h"
#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/Clipboard.h"
#include "platform/Printer.h"
#include "platform/Processes.h"
#include "platform/Windows.h"
#include "reportkit/PrintedPages.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "runtime/Text.h"
#include "tests/EventWait.h"
#include "tools/road/RoadReportMod.h"
#include "tools/road/RoadReportSettings.h"
#include "tests/ReportDigits.h"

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
    setenv("VELDRA_ACTION_SCRIPT", (home_ + "/actions.script").c_str(), 1);
    setenv("VELDRA_ACTION_LOG", actionLog_.c_str(), 1);
    fs::create_directories(home_ + "/files");
    useFile(std::string(VELDRA_CORPUS) + "/ies/" + kFile);
  }
  // The file the host is started on, copied into the home.
  void useFile(const std::string& source) {
    file_ = home_ + "/files/" + fs::path(source).filename().string();
    fs::copy_file(source, file_, fs::copy_options::overwrite_existing);
  }
  // What the report computes for the file, worked out here with the same module.
  void computeReport() {
    std::string path = file_, message;
    ReadPhotometricFile(path, message);
    ASSERT_EQ(message, "");
    ReportSupport::WorkingRecords.ReDim(1);
    ReportSupport::WorkingRecords(1) = VeldraMain::ScratchRecords(1);
    PhotometricRecord& r = ReportSupport::WorkingRecords(1);
    for (int i = 1; i <= r.NumHorAngles; ++i)
      for (int j = 1; j <= r.NumVertAngles; ++j)
        r.Candela(i, j) = ToolFrame::gfnRound(r.Candela(i, j) * r.Multiplier, 3);
    if (r.TotalLumens == 0 && r.LumensPerLamp > 0) r.TotalLumens = float(r.NumLamps) * r.LumensPerLamp;
    LCSRating::gsbReadLCSRating(RoadReportMod::gLCSTable, std::string(VELDRA_RESOURCES) + "/LCSRating.txt");
    RoadReportMod::gsbDefaultSettings();
    RoadReportMod::gsbFindRoadMaxCandela(r);
    RoadReportMod::CalcRoadReport();
  }
  // Starts the host on the file and waits for the report window, captioned with the file read (a
  // file without CR LF line ends is read from its repaired copy).
  void startReport() {
    shownFile_ = ReportSupport::WorkingRecords.Count() >= 1 ? ReportSupport::WorkingRecords(1).Filename : file_;
    const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {file_ + ",/R"});
    ASSERT_TRUE(host.ok()) << host.error;
    hostPid_ = host.pid;
    ASSERT_TRUE(waitFor([&] {
      report_ = W::FindByCaption(QStringLiteral("Road Report: ") + QString::fromStdString(fs::path(shownFile_).filename().string()));
      return report_ != 0 || !P::IsAlive(hostPid_);
    }));
    ASSERT_NE(report_, 0) << "the host ended";
  }
  void script(const std::string& lines) { std::ofstream(home_ + "/actions.script") << lines; }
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
  W::Handle report_ = 0;
  std::string shownFile_;
};

TEST_F(StreetluxEndToEnd, ReportShowsEmbeddedCopiesItsCharacteristicsAndPostsItsClose) {
  script("cmdCopy2\n");
  ASSERT_NO_FATAL_FAILURE(computeReport());
  const std::string lateral = RoadReportMod::gLateralClass;
  const std::string lumens = ReportSupport::gfnFormatDecimals(RoadReportMod::gLuminaireLumens, 0);
  ASSERT_FALSE(lateral.empty());

  ASSERT_NO_FATAL_FAILURE(startReport());
  const W::Handle report = report_;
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

// The pages of a PDF as text, one entry a page (empty when pdftotext fails).
QStringList pdfPages(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// The candela tabulation's page count as its rules give it from the printable height H and the
// body line height L: the title block and heading, blocks of perBlock angles with two heading
// lines, the rows and an empty line, a new page (title and continuation heading) when a row ends at
// or below H - 1440 with rows to follow, or a block would start at or below H - 2160.
int candelaPages(int horizontal, int vertical, int perBlock, double H, double L) {
  const double blockLimit = std::round(H - 2160), rowLimit = std::round(H - 1440);
  int pages = 1;
  double y = 720 + 5 * L;
  auto next = [&] {
    ++pages;
    y = 720 + 5 * L;
  };
  for (int first = 1; first <= horizontal; first += perBlock) {
    if (y >= blockLimit) next();
    y += 2 * L;
    for (int i = 1; i <= vertical; ++i) {
      y += L;
      if (y >= rowLimit && i < vertical) next();
    }
    y += L;
  }
  return pages;
}

// "Print..." and "Ok" with every section and three copies: three PDF documents, each numbered
// from "Page 1" to its last page, with the report's sections and figures.
TEST_F(StreetluxEndToEnd, PrintsEverySectionInThreeDocuments) {
  const QString out = QStringLiteral(VELDRA_BIN_DIR "/../test-output");
  QDir().mkpath(out);
  const QString pdf = QDir(out).absoluteFilePath(QStringLiteral("Streetlux-report.pdf"));
  for (const QString& f : {pdf, QString(pdf).replace(".pdf", "-2.pdf"), QString(pdf).replace(".pdf", "-3.pdf")})
    QFile::remove(f);
  setenv("VELDRA_PRINTER_PDF", pdf.toLocal8Bit().constData(), 1);
  setenv("VELDRA_MSGBOX_SCRIPT", (home_ + "/msgbox.script").c_str(), 1);
  setenv("VELDRA_MSGBOX_LOG", (home_ + "/msgbox.log").c_str(), 1);
  std::ofstream(home_ + "/msgbox.script") << "";
  script("cmdPrint\nOk|chkSummary=1|chkCandela=1|chkCUGraph=1|chkPolarCurves=1|chkIsolines=1|chkLCS=1|txtCopies=3\n");
  // The print test's file may come from the environment.
  if (const char* e2eFile = std::getenv("VELDRA_E2E_FILE"); e2eFile && *e2eFile) useFile(e2eFile);
  ASSERT_NO_FATAL_FAILURE(computeReport());
  const PhotometricRecord& r = ReportSupport::WorkingRecords(1);
  std::string name = r.Filename, folder, extension;
  ReportSupport::gsbSplitPath(name, folder, extension);

  ASSERT_NO_FATAL_FAILURE(startReport());
  ASSERT_TRUE(waitFor([&] { return readText(actionLog_).find("\"answer\":\"cmdPrint\"") != std::string::npos; }, 60000))
      << readText(actionLog_);
  for (const char* v : {"VELDRA_PRINTER_PDF", "VELDRA_MSGBOX_SCRIPT", "VELDRA_MSGBOX_LOG"}) unsetenv(v);
  EXPECT_EQ(readText(home_ + "/msgbox.log").find("Print Error"), std::string::npos) << readText(home_ + "/msgbox.log");

  // The body line height and printable height of the same PDF printer.
  platform::Printer measure;
  measure.SetPdfOutput(QDir(QString::fromStdString(home_)).absoluteFilePath("measure.pdf"));
  measure.surface().Font.setPointSizeF(10);
  const double L = measure.surface().TextHeight(QStringLiteral("X"));
  // As many angles a block as the file's widest value leaves room for, on the same printer.
  ReportPages::SetPagePrinter(&measure);
  const int perBlock = ReportPages::gfnCandelaColumns(r, RoadReportMod::gHorAngleDecimals, RoadReportMod::gVertAngleDecimals,
                                                      [&r](int h, int v) {
                                                        return ReportSupport::gfnFormatValue(r.Candela(h, v),
                                                                                             RoadReportMod::gCandelaDecimals);
                                                      }).PerBlock;
  ReportPages::SetPagePrinter(nullptr);
  const int candela = candelaPages(r.NumHorAngles, r.NumVertAngles, perBlock, measure.ScaleHeight(), L);

  QStringList first;
  for (int copy = 1; copy <= 3; ++copy) {
    const QString file = copy == 1 ? pdf : QString(pdf).replace(".pdf", QStringLiteral("-%1.pdf").arg(copy));
    const QStringList pages = pdfPages(file);
    ASSERT_FALSE(pages.isEmpty()) << file.toStdString();
    EXPECT_EQ(LongNumbers(pages.join(QLatin1Char('\f'))), "") << "more digits than a single holds";
    for (int p = 0; p < pages.size(); ++p)
      EXPECT_TRUE(pages[p].contains(QRegularExpression(QStringLiteral("Page %1\\s*$").arg(p + 1))))
          << "copy " << copy << " page " << p + 1;
    if (copy == 1) first = pages;
    EXPECT_EQ(pages.size(), first.size()) << "copy " << copy;
  }
  const QString all = first.join(QLatin1Char('\f'));
  // Summary page or pages, the candela tabulation, then one page each of CU, polar (one page while
  // SeparatePlots is off), isolines and LCS.
  int summaryPages = 0;
  while (summaryPages < first.size() && !first[summaryPages].contains("CANDELA TABULATION")) ++summaryPages;
  EXPECT_GE(summaryPages, 1);
  EXPECT_LE(summaryPages, 2);
  // A file without LCS zone lumens (nothing above 90 degrees) has the LCS box disabled: no LCS page.
  const bool lcs = RoadReportMod::gLCSAvailable == -1;
  ASSERT_EQ(first.size(), summaryPages + candela + 3 + (lcs ? 1 : 0)) << "candela pages by the rules: " << candela;
  const int cuPage = summaryPages + candela;
  EXPECT_TRUE(first[cuPage + 1].contains("POLAR GRAPH"));
  EXPECT_TRUE(first[cuPage + 1].contains(QString::fromStdString("Maximum Candela =" + rt::StrSingle(r.MaxCandela))));
  EXPECT_TRUE(first[cuPage + 2].contains("ISOFOOTCANDLE LINES OF HORIZONTAL ILLUMINANCE"));
  if (lcs) {
    EXPECT_TRUE(first[cuPage + 3].contains("LUMINAIRE CLASSIFICATION SYSTEM (LCS) GRAPH"));
    EXPECT_TRUE(first[cuPage + 3].contains(QString::fromStdString("BUG Rating: " + RoadReportMod::gLCSRating)));
  }
  EXPECT_TRUE(all.contains(QString::fromStdString("PHOTOMETRIC FILENAME : " + rt::UCase(name + extension))));
  // The classes and lumens the screen shows, on the summary page.
  const QString summary = first.mid(0, summaryPages).join(QLatin1Char('\f'));
  EXPECT_TRUE(summary.contains(QRegularExpression(QStringLiteral("IES Classification\\s+") +
                                                  QRegularExpression::escape(QString::fromStdString(RoadReportMod::gLateralClass)))));
  EXPECT_TRUE(summary.contains(QRegularExpression(QStringLiteral("Longitudinal Classification\\s+") +
                                                  QRegularExpression::escape(QString::fromStdString(RoadReportMod::gLongitudinalClass)))));
  EXPECT_TRUE(summary.contains(QRegularExpression(QStringLiteral("Luminaire Lumens\\s+") +
                                                  QString::fromStdString(ReportSupport::gfnFormatDecimals(RoadReportMod::gLuminaireLumens, 0)))));
  if (candela > 1) EXPECT_TRUE(all.contains("CANDELA TABULATION - (Cont.)"));
  // The flux page's totals are the sums of its 1-decimal rows.
  const QString cu = first[cuPage];
  ASSERT_TRUE(cu.contains("FLUX DISTRIBUTION")) << cu.toStdString();
  auto lumens = [&cu](const QString& row) {
    const QRegularExpressionMatch m =
        QRegularExpression(QRegularExpression::escape(row) + QStringLiteral("\\s+(-?[0-9]+\\.[0-9])")).match(cu);
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
  };
  EXPECT_NEAR(lumens("Downward Total"), lumens("Downward Street Side") + lumens("Downward House Side"), 1e-6);
  EXPECT_NEAR(lumens("Upward Total"), lumens("Upward Street Side") + lumens("Upward House Side"), 1e-6);
  EXPECT_NEAR(lumens("Total Flux"), lumens("Downward Total") + lumens("Upward Total"), 1e-6);
  EXPECT_GT(lumens("Total Flux"), 0);

  // The tool is closed as the host closes it, so that it does not outlive the test.
  ToolFrame::gsbPostCommand("Streetlux", instanceKey(), "Close");
  EXPECT_TRUE(waitFor([&] { return W::FindByCaption(QString::fromStdString("Road Report: " + name + extension)) == 0; }));
}

}  // namespace
