// A small window program for the multi-process window tests.
//   window_helper host <caption> <stateFile>              a red 400 x 300 window at 0, 0
//   window_helper child <caption> <host> <x> <y> <w> <h> <stateFile>
//                                                        a green window embedded into host;
//                                                        "<stateFile>.cmd" holding "x y w h"
//                                                        moves it
//   window_helper publish <caption> <stateFile>           a window published in the directory
//   window_helper msgbox <out> <title> <style>...           one core message box per style, the
//                                                        prompt in Windows-1252; the answers go
//                                                        to out, blank-separated
//   window_helper dialog <out>                            an open and a colour dialog; results
//                                                        to out
// Each window mode writes "<handle> <embedded>" to stateFile once shown, and "moved" after a move.
#include "platform/CommonDialog.h"
#include "platform/MsgBox.h"
#include "platform/Windows.h"
#include "runtime/MessageHook.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

namespace W = platform::Windows;

static void writeState(const QString& path, const QByteArray& text) {
  QSaveFile f(path);
  if (f.open(QIODevice::WriteOnly)) {
    f.write(text);
    f.commit();
  }
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList a = app.arguments();
  if (a.size() < 3) return 2;
  const QString mode = a[1];
  if (mode == "msgbox") {
    platform::InstallMsgBox();
    QByteArray answers;
    for (int i = 4; i < a.size(); ++i) {
      const std::string prompt = "Box " + std::to_string(i - 3) + ": caf\xE9 \x80";
      answers += QByteArray::number(rt::MsgBox(prompt, a[i].toInt(), a[3].toStdString())) + ' ';
    }
    writeState(a[2], answers.trimmed());
    return 0;
  }
  if (mode == "dialog") {
    platform::CommonDialog d;
    d.DialogTitle = "Pick";
    d.Filter = "IES (*.ies)|*.ies|All|*.*";
    const platform::DialogResult open = d.ShowOpen();
    const platform::DialogResult color = d.ShowColor();
    writeState(a[2], (open.cancelled ? QString("cancel") : open.files.join(',') + ' ' +
                      QString::number(open.filterIndex)).toUtf8() + '\n' +
                     (color.cancelled ? QByteArray("cancel") : QByteArray::number(qint64(color.color))));
    return 0;
  }
  QWidget w;
  w.setWindowTitle(a[2]);
  w.setAutoFillBackground(true);
  QPalette pal = w.palette();
  pal.setColor(QPalette::Window, mode == "child" ? Qt::green : Qt::red);
  w.setPalette(pal);
  QString stateFile;
  bool embedded = false;
  if (mode == "host" || mode == "publish") {
    stateFile = a[3];
    w.setGeometry(0, 0, 400, 300);
    if (mode == "publish") W::Publish(&w);
    w.show();
  } else if (mode == "child" && a.size() >= 9) {
    stateFile = a[8];
    embedded = W::Embed(&w, a[3].toLongLong());
    W::Move(&w, a[4].toInt(), a[5].toInt(), a[6].toInt(), a[7].toInt());
    w.show();
  } else {
    return 2;
  }
  QTimer::singleShot(200, [&] {
    writeState(stateFile, QByteArray::number(W::HandleOf(&w)) + ' ' + (embedded ? "1" : "0"));
  });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QFile cmd(stateFile + ".cmd");
    if (!cmd.open(QIODevice::ReadOnly)) return;
    const QByteArray text = cmd.readAll().simplified();
    if (text.isEmpty()) return;  // made but not yet written: read again at the next poll
    const QList<QByteArray> v = text.split(' ');
    cmd.close();
    cmd.remove();
    if (v.size() == 4) W::Move(&w, v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
    else if (v.size() == 1) w.setWindowTitle(QString::fromUtf8(v[0]));
    QTimer::singleShot(200, [&] { writeState(stateFile, "moved"); });
  });
  poll.start(50);
  return app.exec();
}
