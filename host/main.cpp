// VeldraDesk, the host program.
#include <QApplication>

#include "host/VeldraMain.h"
#include "platform/WebBrowser.h"
#if __has_include("platform/MsgBox.h")
#include "platform/MsgBox.h"
#endif

int main(int argc, char** argv) {
  // The welcome and web library windows embed a browser: its engine is set up before the application.
  platform::PrepareWebEngine();
  QApplication app(argc, argv);
#if __has_include("platform/MsgBox.h")
  platform::InstallMsgBox();
#endif
  const int code = VeldraMain::Main(argc, argv);
  if (code >= 0) return code;
  return app.exec();
}
