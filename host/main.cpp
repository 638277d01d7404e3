// VeldraDesk, the host program.
#include <QApplication>

#include <exception>
#include <string>

#include "host/VeldraMain.h"
#include "platform/FontsAhead.h"
#include "platform/LazyIcons.h"
#include "platform/MsgBox.h"
#include "platform/QtArgs.h"
#include "platform/WebBrowser.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"

int main(int argc, char** argv) {
  // The welcome and web library windows embed a browser: its engine is set up before the application.
  platform::PrepareWebEngine();
  // After the engine's set-up, which may set a variable of the environment the thread reads.
  platform::FontsAhead fonts;
  platform::QtArgs qtArgs(argv);
  QApplication app(qtArgs.argc, qtArgs.argv);
  fonts.ApplicationMade();
  platform::UseLazyStandardIcons();
  platform::InstallMsgBox();
  // A failure at start-up (the settings store among them) ends in a message, not an abort.
  try {
    const int code = VeldraMain::Main(argc, argv);
    if (code >= 0) return code;
  } catch (const std::exception& e) {
    rt::MsgBox(rt::diedInSubText("Main", e));
    return 1;
  }
  return app.exec();
}
