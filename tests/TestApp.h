#pragma once
// A QApplication for widget tests (offscreen platform), and the folder where tests leave the
// pictures and documents a person may want to look at.
#include <QApplication>
#include <QDir>
#include <QString>
#include <QTimer>

inline QApplication& testApp() {
  static int argc = 1;
  static char name[] = "veldra-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance()
                                 ? static_cast<QApplication*>(QApplication::instance())
                                 : new QApplication(argc, argv);
  return *app;
}

// A window that unloads its program calls QCoreApplication::exit, which makes every event loop
// this thread starts afterwards (a modal dialog's too) return at once, until the application's own
// loop has run: this runs it once, so that the next test's dialogs run again.
inline void endQuitRequest() {
  if (!QCoreApplication::instance()) return;
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

inline QString testOutputDir() {
  const QString dir = QStringLiteral(VELDRA_BIN_DIR "/../test-output");
  QDir().mkpath(dir);
  return QDir(dir).absolutePath();
}
