#pragma once
// Frames of the 3-D views against the pictures kept in tests/fixtures/frames: a frame must equal
// its picture pixel for pixel. With VELDRA_WRITE_FRAMES set, a test writes its frames as the new
// pictures instead (after a change that means to alter what the view shows).
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline QString FramePicturePath(const std::string& name) {
  return QString::fromStdString(std::string(VELDRA_FIXTURES) + "/frames/" + name + ".png");
}

// The number of pixels in which the frame differs from the kept picture of that name (every pixel
// when the sizes differ or no picture is kept).
inline long DifferingPixels(const QImage& frame, const std::string& name) {
  const QImage shown = frame.convertToFormat(QImage::Format_RGB32);
  if (std::getenv("VELDRA_WRITE_FRAMES")) {
    EXPECT_TRUE(shown.save(FramePicturePath(name)));
    return 0;
  }
  const QImage kept = QImage(FramePicturePath(name)).convertToFormat(QImage::Format_RGB32);
  if (kept.size() != shown.size()) return long(shown.width()) * shown.height();
  long differing = 0;
  for (int y = 0; y < shown.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(kept.constScanLine(y));
    for (int x = 0; x < shown.width(); ++x) differing += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF);
  }
  return differing;
}
