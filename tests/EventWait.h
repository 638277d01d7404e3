#pragma once
// Helpers of the tests that wait for other processes and windows: waits with events flowing (on a
// condition, or on the changes in a folder), a whole-file read, and the bounding box of a colour
// in a screenshot.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QRect>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/FolderWait.h"

// Handles events until done() holds; false when ms milliseconds pass first.
inline bool waitFor(const std::function<bool()>& done, int ms = 30000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents();
    QThread::msleep(20);
  }
  return true;
}

// Handles events until done() holds, looking again each time fd is readable (after drain(), which
// reads what it holds); false when ms milliseconds pass first.
inline bool waitOnDescriptor(int fd, const std::function<bool()>& done, int ms,
                             const std::function<void()>& drain = {}) {
  QEventLoop loop;
  QSocketNotifier readable(fd, QSocketNotifier::Read);
  QObject::connect(&readable, &QSocketNotifier::activated, &loop, [&] {
    if (drain) drain();
    if (done()) loop.quit();
  });
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  if (!done()) loop.exec();
  return done();
}

// Handles events until done() holds, looking again after each change in folder (a file made,
// written, closed or moved in); false when ms milliseconds pass first.
inline bool waitForFolderEvents(const std::string& folder, const std::function<bool()>& done, int ms = 30000) {
  const int fd = watchFolder(folder, IN_NONBLOCK);
  if (fd < 0) return done();
  const bool held = waitOnDescriptor(fd, done, ms, [fd] {
    char events[4096];
    while (read(fd, events, sizeof events) > 0) {
    }
  });
  close(fd);
  return held;
}

// The text of a file; empty when it cannot be read (such as a /proc file of a process that ended
// while it was read).
inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  try {
    text.assign(std::istreambuf_iterator<char>(in), {});
  } catch (const std::ios_base::failure&) {
  }
  return text;
}

// The bounding box of the pixels of a colour in an image; empty when none.
inline QRect boxOf(const QImage& img, const QColor& colour) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == colour) box |= QRect(x, y, 1, 1);
  return box;
}
