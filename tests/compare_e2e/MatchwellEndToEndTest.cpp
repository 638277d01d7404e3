// The real VeldraDesk starts the real Matchwell on three corpus files under X: the window shows the
// stored report with a value column for each file, a scripted press of the copy button puts the
// report on the clipboard with the files' [MANUFAC] texts, and CLOSE posts the closing command.
#include <signal.h>

#include <QApplication>
#include <QStringList>

#include <filesystem>
#include <fstream>

#include "exchange/ToolFrame.h"
#include "platform/Clipboard.h"
#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "platform/Windows.h"
#include "runtime/Text.h"
#include "tests/EventWait.h"
#include "tests/host_e2e/DeskOnDisplay.h"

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

}  // namespace
