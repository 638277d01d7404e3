// The real VeldraDesk starts the real Stencilor on a corpus IES file under X: the template shows
// inside the host's window with its isolines drawn, a scripted print gives the template and layout
// pages as a PDF (left as test-output/Stencilor-report.pdf), a scripted DXF export gives a drawing
// that ezdxf reads (left as test-output/Stencilor-template.dxf), and closing the tool posts its
// closing command to the host.
#include <signal.h>
#include <stdlib.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <filesystem>
#include <fstream>

#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/Processes.h"
#include "platform/Windows.h"
#include "runtime/Text.h"
#include "tests/EventWait.h"
#include "tests/host_e2e/DeskOnDisplay.h"
#include "tests/ReportDigits.h"

namespace W = platform::Windows;
namespace P = platform::Processes;
namespace fs = std::filesystem;

namespace {

const char* kFile = "eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies";

class StencilorEndToEnd : public DeskOnDisplayTest {
 protected:
  void SetUp() override {
    DeskOnDisplayTest::SetUp();
    if (IsSkipped()) return;
    registerTool("Stencilor", VELDRA_BIN_DIR, 1, 1);
    actionLog_ = home_ + "/actions.log";
    setenv("VELDRA_ACTION_SCRIPT", (home_ + "/actions.script").c_str(), 1);
    setenv("VELDRA_ACTION_LOG", actionLog_.c_str(), 1);
    fs::create_directories(home_ + "/files");
    const char* e2eFile = std::getenv("VELDRA_E2E_FILE");
    const std::string source = e2eFile && *e2eFile ? std::string(e2eFile) : std::string(VELDRA_CORPUS) + "/ies/" + kFile;
    file_ = home_ + "/files/" + fs::path(source).filename().string();
    fs::copy_file(source, file_);
  }
  void TearDown() override {
    if (hostPid_ > 0) {
      kill(hostPid_, SIGCONT);
      P::Terminate(hostPid_);
    }
    for (const char* v : {"VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG", "VELDRA_PRINTER_PDF"}) unsetenv(v);
    DeskOnDisplayTest::TearDown();
  }
  void script(const std::string& lines) { std::ofstream(home_ + "/actions.script") << lines; }
  QString caption() const { return QStringLiteral("Template: ") + QString::fromStdString(fs::path(file_).filename().string()); }
  void startTemplate() {
    const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {file_ + ",/T"});
    ASSERT_TRUE(host.ok()) << host.error;
    hostPid_ = host.pid;
    ASSERT_TRUE(waitFor([&] {
      window_ = W::FindByCaption(caption());
      return window_ != 0 || !P::IsAlive(hostPid_);
    }));
    ASSERT_NE(window_, 0) << "the host ended";
  }
  static std::string instanceKey() {
    for (const auto& [name, value] : platform::GetAllSettings("VeldraDesk", ToolFrame::ExchangeSection))
      if (rt::UCase(name).rfind("STENCILOR|", 0) == 0) return name.substr(10);
    return {};
  }
  std::string actionLog_, file_;
  int hostPid_ = 0;
  W::Handle window_ = 0;
};

// Pixels in the colours of the default isolines 2 to 5 (red, green, blue, magenta).
int isolinePixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      for (const QColor& want : {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 0, 255)})
        if (c == want) ++n;
    }
  return n;
}

TEST_F(StencilorEndToEnd, TemplateShowsEmbeddedWithIsolinesAndPostsItsClose) {
  script("");
  ASSERT_NO_FATAL_FAILURE(startTemplate());
  const QRect hostRect = W::Rect(W::FindByCaption(QStringLiteral("Veldra Vantage Edition v1.7")));
  EXPECT_TRUE(hostRect.contains(W::Rect(window_).topLeft()));
  // The template on the screen: its isolines in their colours, once the first refresh has drawn.
  int pixels = 0;
  EXPECT_TRUE(waitFor([&] {
    pixels = isolinePixels(QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(W::Rect(window_)));
    return pixels > 100;
  }, 30000)) << pixels;

  const std::string instance = instanceKey();
  ASSERT_FALSE(instance.empty());
  ASSERT_EQ(kill(hostPid_, SIGSTOP), 0);
  ASSERT_TRUE(waitFor([&] { return key("VeldraZV").empty(); }));
  ToolFrame::gsbPostCommand("Stencilor", instance, "Close");
  ASSERT_TRUE(waitFor([&] { return !key("VeldraZV").empty(); }));
  EXPECT_EQ(key("VeldraZV"), "CloseRemove,Stencilor," + instance);
  kill(hostPid_, SIGCONT);
}

TEST_F(StencilorEndToEnd, PrintsTheTemplateAndLayoutPages) {
  const QString out = QStringLiteral(VELDRA_BIN_DIR "/../test-output");
  QDir().mkpath(out);
  const QString pdf = QDir(out).absoluteFilePath(QStringLiteral("Stencilor-report.pdf"));
  QFile::remove(pdf);
  setenv("VELDRA_PRINTER_PDF", pdf.toLocal8Bit().constData(), 1);
  script("cmdPrint\nOk|chkInclEchoPage=1\n");
  ASSERT_NO_FATAL_FAILURE(startTemplate());
  ASSERT_TRUE(waitFor([&] { return readText(actionLog_).find("\"answer\":\"Ok|chkInclEchoPage=1\"") != std::string::npos; }, 60000))
      << readText(actionLog_);
  // The document is whole once its echo page reads from it; before that the file may be partly
  // written.
  QString text;
  QStringList pages;
  ASSERT_TRUE(waitFor([&] {
    if (QFile(pdf).size() == 0) return false;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return false;
    text = QString::fromUtf8(p.readAllStandardOutput());
    pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages.size() >= 2;
  })) << text.toStdString();
  ASSERT_EQ(pages.size(), 2) << text.toStdString();
  EXPECT_EQ(LongNumbers(text), "") << "more digits than a single holds";
  EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("Page 1\\s")))) << pages[0].toStdString();
  EXPECT_TRUE(pages[1].contains(QRegularExpression(QStringLiteral("Page 2\\s"))));
  for (const char* line : {"Horizontal Footcandles", "Scale: 1 Inch = 10 Ft.", "Light Loss Factor = 1.00",
                           "Mounting Height = 10.00 Ft", "Maximum Calculated Value =", "Arrangement: Single"})
    EXPECT_TRUE(pages[0].contains(QString::fromLatin1(line))) << line << "\n" << pages[0].toStdString();
  const QString name = QString::fromStdString(rt::UCase(fs::path(file_).filename().string()));
  EXPECT_TRUE(pages[1].contains(QStringLiteral("PHOTOMETRIC FILENAME : ") + name));
  EXPECT_TRUE(pages[1].contains("LUMINAIRE LAYOUT INFORMATION"));
  EXPECT_TRUE(pages[1].contains("Results derived from content of manufacturers photometric file."));

  ToolFrame::gsbPostCommand("Stencilor", instanceKey(), "Close");
  EXPECT_TRUE(waitFor([&] { return W::FindByCaption(caption()) == 0; }));
}

TEST_F(StencilorEndToEnd, ExportsTheTemplateAsADrawingThatEzdxfReads) {
  const QString out = QStringLiteral(VELDRA_BIN_DIR "/../test-output");
  QDir().mkpath(out);
  const std::string dxf = QDir(out).absoluteFilePath(QStringLiteral("Stencilor-template.dxf")).toStdString();
  fs::remove(dxf);
  // The typed name's extension is replaced.
  const std::string typed = dxf.substr(0, dxf.size() - 4) + ".txt";
  script("cmdDXF\ncmdOk|txtDXFFilename=" + typed + "\n");
  ASSERT_NO_FATAL_FAILURE(startTemplate());
  ASSERT_TRUE(waitFor([&] { return readText(actionLog_).find("\"form\":\"frmTemplateDXF\"") != std::string::npos; }, 60000))
      << readText(actionLog_);
  // The file is written whole under its name, so it is complete once it is there.
  ASSERT_TRUE(waitFor([&] { return fs::exists(dxf); })) << readText(actionLog_);
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"),
          {QStringLiteral(VELDRA_TEMPLATE_TESTS "/dxf_readback.py"), QString::fromStdString(dxf)});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString back = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
  EXPECT_EQ(p.exitCode(), 0) << back.toStdString();
  EXPECT_TRUE(back.startsWith(QStringLiteral("audit 0 0\n"))) << back.toStdString();
  EXPECT_TRUE(back.contains(QStringLiteral("\nINSERT Template 0.0 0.0 0.0 1.0 1.0 1.0 0.0\n"))) << back.toStdString();
  // The isolines in their colour numbers (red 1, green 3, blue 5, magenta 6) and the symbol's lines.
  for (const char* colour : {" 1\n", " 3\n", " 5\n", " 6\n", " 0\n"})
    EXPECT_TRUE(back.contains(QRegularExpression(QStringLiteral("\nLINE [^\n]*") + QString::fromLatin1(colour))))
        << colour << back.left(2000).toStdString();
  EXPECT_TRUE(back.contains(QStringLiteral("\nTEXT "))) << back.left(2000).toStdString();

  ToolFrame::gsbPostCommand("Stencilor", instanceKey(), "Close");
  EXPECT_TRUE(waitFor([&] { return W::FindByCaption(caption()) == 0; }));
}

}  // namespace
