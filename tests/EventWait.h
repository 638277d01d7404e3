#pragma once
// Helpers of the tests that wait for other processes and windows: a wait with events flowing,
// a whole-file read, and the bounding box of a colour in a screenshot.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QThread>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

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

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bounding box of the pixels of a colour in an image; empty when none.
inline QRect boxOf(const QImage& img, const QColor& colour) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == colour) box |= QRect(x, y, 1, 1);
  return box;
}
