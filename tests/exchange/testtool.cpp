// veldra_testtool: a small tool program on ToolFrame for the tests of the exchange and the host.
//
// Started with a tool command line (six comma fields), it shows a window captioned with its tool
// name (the program's file name), painted solid ToolColour (so that a screenshot finds it), inside
// the host window of field 1 when field 2 asks for embedding, publishes it, reads the exchange
// records once as the tool programs do at start-up, and polls its mailbox
// "<tool name>|<instance key>" as the tool programs do (every 100 ms, and at once when a post wakes it). It knows:
//   START        reads the exchange records, appends " changed by <tool>|<key>" to the first
//                one's OptionalData, writes them all back from slot 1 and posts
//                "SendUpdatedDataClose*,<tool>,<key>" to the host
//   DATACHANGED  reads the records again
//   MOVEWIN      moves its window to x, y (fields 2 and 3)
//   CLOSE        posts "CloseRemove,<tool>,<key>" to the host and ends
// and ignores other words. Everything it does goes as one line into the log
// "<user data folder>/<tool>-<key>.log": "ready" (or "ready embedded"), "loaded <code> <count>
// <file names joined by ;>" (the start-up read), "got <command>",
// "read <code> <count> <message>", "sent <text>", "moved <x> <y>", "ignored <word>". It ends itself when no START has come
// within 60 seconds. A command line that it refuses ends it with exit code 2. The log's first line
// is "pid <process id>".
// VELDRA_TESTTOOL_POLL_MS sets another interval of its poll (a test that only a post's wake may
// deliver a command).
// With VELDRA_TESTTOOL_HOLD set in its environment it answers START only once the file
// "<user data folder>/<tool>-<key>.go" exists (at most 30 seconds later), so that a test can look at
// its window before the data goes back and the tool closes.
#include <QApplication>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/KnownFolders.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "runtime/Text.h"
#include "tests/EventWait.h"

namespace {

// The solid colour of the tool's window (the host tests look for it by pixels).
const QColor ToolColour(255, 0, 255);

std::string gLogPath;

void logLine(const std::string& line) {
  std::ofstream(gLogPath, std::ios::app) << line << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string toolName = std::filesystem::path(argv[0]).filename().string();
  ToolFrame::ToolStartArgs args;
  std::string message;
  if (!ToolFrame::gfnParseToolStartArgs(ToolFrame::gfnCommandLineText(argc, argv), args, message)) {
    std::fprintf(stderr, "%s: %s\n", toolName.c_str(), message.c_str());
    return 2;
  }
  ToolFrame::ExchangeSection = args.Section;
  ToolFrame::FilesToRead = ToolFrame::MaxExchangeSlots;
  gLogPath = platform::KnownFolders::UserDataFolder(true) + "/" + toolName + "-" + args.InstanceKey + ".log";
  logLine("pid " + std::to_string(QCoreApplication::applicationPid()));
  const std::string goPath = platform::KnownFolders::UserDataFolder(true) + "/" + toolName + "-" + args.InstanceKey + ".go";
  const bool hold = qEnvironmentVariableIsSet("VELDRA_TESTTOOL_HOLD");

  QWidget window;
  window.setWindowTitle(QString::fromStdString(toolName));
  window.resize(200, 150);
  window.setAutoFillBackground(true);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, ToolColour);
  window.setPalette(palette);
  const bool embedded = args.Embed != 0 && platform::Windows::Embed(&window, args.HostWindow);
  window.show();
  platform::Windows::Publish(&window);
  logLine(embedded ? "ready embedded" : "ready");
  {
    std::string msg;
    const int code = ToolFrame::gfnReadRecords(msg);
    std::string names;
    for (const auto& r : VeldraMain::ScratchRecords) names += (names.empty() ? "" : ";") + r.Filename;
    logLine("loaded " + std::to_string(code) + " " + std::to_string(VeldraMain::ScratchRecords.Count()) + " " + names);
  }

  auto readRecords = [] {
    std::string msg;
    const int code = ToolFrame::gfnReadRecords(msg);
    logLine("read " + std::to_string(code) + " " + std::to_string(VeldraMain::ScratchRecords.Count()) +
            " " + msg);
    return code;
  };
  auto postHost = [&](const std::string& word) {
    const std::string text = word + "," + toolName + "," + args.InstanceKey;
    std::string error;
    ToolFrame::gfnPostAndWait(args.HostKey, "", text, error);
    logLine("sent " + text);
  };

  bool started = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const std::string command = ToolFrame::gfnTakeCommand(toolName, args.InstanceKey);
    if (command.empty()) return;
    logLine("got " + command);
    rt::Array2<std::string> fields;
    rt::Array1<std::string> lines;
    int lineCount = 0, fieldCount = 0;
    ToolFrame::gsbSplitCommand(command, fields, lines, lineCount, fieldCount, 0);
    if (lineCount == 0) return;
    const std::string word = rt::UCase(rt::Trim(fields(1, 1)));
    if (word == "START") {
      started = true;
      if (hold) {
        waitForFolderEvents(platform::KnownFolders::UserDataFolder(true),
                            [&] { return std::filesystem::exists(goPath); });
        logLine("go");
      }
      if (readRecords() != 0) return;
      PhotometricRecord& first = VeldraMain::ScratchRecords(1);
      first.OptionalData += " changed by " + toolName + "|" + args.InstanceKey;
      const int count = VeldraMain::ScratchRecords.Count();
      const std::string text = "SendUpdatedDataClose*," + toolName + "," + args.InstanceKey;
      std::string error;
      ToolFrame::gfnSendRecordsAndWait(1, count, 1, args.HostKey, "", text, error);
      logLine("sent " + text);
    } else if (word == "DATACHANGED") {
      readRecords();
    } else if (word == "MOVEWIN" && fieldCount >= 3) {
      const int x = static_cast<int>(rt::Val(fields(1, 2)));
      const int y = static_cast<int>(rt::Val(fields(1, 3)));
      platform::Windows::Move(&window, x, y, window.width(), window.height());
      logLine("moved " + std::to_string(x) + " " + std::to_string(y));
    } else if (word == "CLOSE") {
      postHost("CloseRemove");
      // An embedded window is no top-level window for Qt, and quit() alone is refused while one
      // is open: it is closed first.
      window.close();
      app.quit();
    } else {
      logLine("ignored " + word);
    }
  });
  poll.setInterval(qEnvironmentVariableIsSet("VELDRA_TESTTOOL_POLL_MS") ? qEnvironmentVariableIntValue("VELDRA_TESTTOOL_POLL_MS")
                                                                       : 100);
  ToolFrame::gsbStartPolling(poll, toolName, args.InstanceKey);
  QTimer::singleShot(60000, [&] {
    if (!started) app.quit();
  });
  return app.exec();
}
