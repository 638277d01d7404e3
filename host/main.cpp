// VeldraDesk, the host program.
#include <QApplication>

#include <exception>
#include <string>

#include "host/VeldraMain.h"
#include "platform/MsgBox.h"
#include "platform/ProgramStart.h"
#include "platform/WebBrowser.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"

int main(int argc, char** argv) {
  // The welcome and web library windows embed a browser: its engine is set up before the application.
  platform::PrepareWebEngine();
  platform::ProgramStart start(argv, platform::ProgramStart::LastWindowClosed::Quits);
  platform::InstallMsgBox();
  // A failure at start-up (the settings store among them) ends in a message, not an abort.
  try {
    const int code = VeldraMain::Main(argc, argv);
    if (code >= 0) return code;
  } catch (const std::exception& e) {
    rt::MsgBox(rt::diedInSubText("Main", e));
    return 1;
  }
  return start.App().exec();
}
