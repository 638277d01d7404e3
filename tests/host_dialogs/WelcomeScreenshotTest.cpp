// A screenshot of the welcome browser on the welcome page, on the X display of the test run
// (skipped without one): left under test-output/ and checked to show the page, not a blank window.
#include <stdlib.h>

#include <QScreen>
#include <QSet>
#include <QTest>
#include <filesystem>

#include "DialogFixture.h"
#include "host/frmWelcomeBrowser.h"
#include "platform/WebBrowser.h"
#include "tests/WebEngineTeardown.h"

namespace {
// On the X display, with the browser engine set up, before the application starts.
const bool kOnX = [] {
  const char* display = getenv("DISPLAY");
  if (!display || !*display) return false;
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  platform::PrepareWebEngine(VELDRA_BIN_DIR);
  return true;
}();

}  // namespace

using WelcomeScreenshotTest = DialogTest;

TEST_F(WelcomeScreenshotTest, WelcomePageIsShown) {
  if (!kOnX) GTEST_SKIP() << "no X display";
  // The page as it is installed beside the programs, from a scratch copy.
  const std::string page = home_ + "/VeldraDesk-Welcome.htm";
  std::filesystem::copy_file(VELDRA_BIN_DIR "/VeldraDesk-Welcome.htm", page);
  frmWelcomeBrowser dlg;
  dlg.SetURLName(QString::fromStdString(page));
  dlg.SetURLHomeName(QString::fromStdString(page));
  dlg.move(20, 20);
  bool loaded = false, ok = false;
  QObject::connect(dlg.WebBrowser1, &platform::WebBrowser::DocumentComplete, [&](const QUrl&, bool good) {
    loaded = true;
    ok = good;
  });
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, 30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 30000));
  EXPECT_TRUE(ok);
  EXPECT_EQ(dlg.WebBrowser1->LocationName(), "Welcome to Veldra");
  // Inside the browser: a page with text of several colours, not one flat colour.
  const QRect browser(dlg.WebBrowser1->mapTo(&dlg, QPoint(0, 0)), dlg.WebBrowser1->size());
  QImage shot;
  QSet<QRgb> colours;
  int dark = 0, blue = 0;
  const auto look = [&] {
    shot = dlg.screen()->grabWindow(dlg.winId()).toImage();
    colours.clear();
    dark = blue = 0;
    if (shot.size() != dlg.size()) return false;
    for (int y = browser.top() + 2; y < browser.bottom() - 2; y += 1)
      for (int x = browser.left() + 2; x < browser.right() - 2; x += 1) {
        const QColor c = shot.pixelColor(x, y);
        colours.insert(c.rgb());
        dark += qGray(c.rgb()) < 96;
        blue += c.blue() > c.red() + 40 && c.blue() > 90;  // the headings' colour
      }
    return colours.size() > 20 && dark > 500 && blue > 100;
  };
  // The engine paints after the load has ended.
  QTest::qWaitFor(look, 30000);
  shot.save(testOutputDir() + "/welcome-browser.png");
  ASSERT_EQ(shot.size(), dlg.size());
  EXPECT_GT(colours.size(), 20);
  EXPECT_GT(dark, 500) << "body text";
  EXPECT_GT(blue, 100) << "headings";
  // Above the browser, the tool bar with its captions.
  int toolbarDark = 0;
  const QRect bar = dlg.sstToolbar->geometry();
  for (int y = bar.top(); y < bar.bottom(); ++y)
    for (int x = bar.left(); x < std::min(bar.right(), 300); ++x) toolbarDark += qGray(shot.pixel(x, y)) < 96;
  EXPECT_GT(toolbarDark, 30);
}
