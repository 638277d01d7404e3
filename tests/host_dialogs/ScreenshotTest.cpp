// Screenshots of the About box and the system information window on the X display the test run
// provides (skipped without one): left under test-output/ and checked by their pixels.
#include <stdlib.h>

#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <functional>

#include "DialogFixture.h"
#include "host/frmAbout.h"
#include "host/frmSysInfo.h"

namespace {
// Switches to the X display before the application starts.
const bool kOnX = [] {
  const char* display = getenv("DISPLAY");
  if (!display || !*display) return false;
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}();

// The window's pixels on the display once painted shows them (or after half a minute, for the
// checks to say what is missing).
QImage shoot(QWidget& w, const QString& name, QPoint at, const std::function<bool(const QImage&)>& painted) {
  // Apart from each other: the cases of both tests may share one display.
  w.move(at);
  w.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&w, 30000));
  QImage shot;
  QTest::qWaitFor([&] {
    shot = w.screen()->grabWindow(w.winId()).toImage();
    return shot.size() == w.size() && painted(shot);
  }, 30000);
  shot.save(testOutputDir() + "/" + name);
  return shot;
}

// The dark pixels of a widget's inside in a shot of its window.
int darkInside(const QImage& shot, QWidget* widget) {
  const QRect r(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
  int dark = 0;
  for (int x = r.left() + 2; x < r.right() - 2; ++x)
    for (int y = r.top() + 2; y < r.bottom() - 2; ++y) dark += qGray(shot.pixel(x, y)) < 100;
  return dark;
}
}  // namespace

using ScreenshotTest = DialogTest;

TEST_F(ScreenshotTest, AboutBox) {
  if (!kOnX) GTEST_SKIP() << "no X display";
  VeldraMain::gSplashFile = picture("splash.png", 1000, 200, QColor(0, 90, 200));
  frmAbout dlg;
  const QImage shot = shoot(dlg, "about-box.png", QPoint(20, 20),
                            [](const QImage& s) { return QColor(s.pixel(8 + 10, 4 + 10)) == QColor(0, 90, 200); });
  ASSERT_EQ(shot.size(), dlg.size());
  // The splash fills the image box's width at the top (5235 x 1047 twips: 349 x 70 pixels).
  EXPECT_EQ(QColor(shot.pixel(8 + 10, 4 + 10)), QColor(0, 90, 200));
  EXPECT_EQ(QColor(shot.pixel(8 + 340, 4 + 60)), QColor(0, 90, 200));
  EXPECT_NE(QColor(shot.pixel(8 + 340, 4 + 75)), QColor(0, 90, 200));
  // Text was drawn below it: dark pixels on the product-name line.
  int dark = 0;
  for (int x = 8; x < 300; ++x)
    for (int y = 84; y < 97; ++y) dark += qGray(shot.pixel(x, y)) < 100;
  EXPECT_GT(dark, 20);
}

TEST_F(ScreenshotTest, SystemInformation) {
  if (!kOnX) GTEST_SKIP() << "no X display";
  frmSysInfo dlg;
  const QImage shot = shoot(dlg, "system-information.png", QPoint(800, 600), [&](const QImage& s) {
    for (QLineEdit* e : dlg.findChildren<QLineEdit*>())
      if (darkInside(s, e) <= 3) return false;
    return true;
  });
  ASSERT_EQ(shot.size(), dlg.size());
  EXPECT_EQ(shot.width(), 474);
  EXPECT_EQ(shot.height(), 422);
  // Every text box shows its figure: some dark pixels inside each box.
  for (QLineEdit* e : dlg.findChildren<QLineEdit*>()) EXPECT_GT(darkInside(shot, e), 3) << e->text().toStdString();
}
