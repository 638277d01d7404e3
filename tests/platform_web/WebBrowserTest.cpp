// The embedded browser on the offscreen platform, against pages of a local server.
#include "platform/WebBrowser.h"
#include "tests/WebEngineTeardown.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "tests/LocalHttpServer.h"

namespace {

QApplication& webApp() {
  static QTemporaryDir home;
  static QApplication* a = [] {
    qputenv("VELDRA_HOME", home.path().toUtf8());
    platform::PrepareWebEngine(VELDRA_BIN_DIR);
    static int argc = 1;
    static char name[] = "platform_web_tests";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *a;
}

QByteArray page(const QByteArray& title, const QByteArray& body) {
  return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

class WebBrowserTest : public ::testing::Test {
 protected:
  WebBrowserTest() : app_(webApp()), browser(), server() {}
  void SetUp() override {
    ASSERT_TRUE(server.listening());
    browser.resize(640, 480);
    browser.show();
    QObject::connect(&browser, &platform::WebBrowser::DocumentComplete, [this](const QUrl&, bool) { ++completed; });
  }
  // Navigates and waits for the load to end.
  bool load(const QString& path) {
    const int before = completed;
    browser.Navigate(server.url(path));
    return waitUntil([&] { return completed > before; });
  }
  std::optional<QString> find(const QString& name) {
    bool answered = false;
    std::optional<QString> value;
    browser.FindFormElementValue(name, [&](std::optional<QString> v) {
      value = v;
      answered = true;
    });
    EXPECT_TRUE(waitUntil([&] { return answered; }));
    return value;
  }

  QApplication& app_;
  platform::WebBrowser browser;
  LocalHttpServer server;
  int completed = 0;
};

TEST_F(WebBrowserTest, LoadsAPageAndFindsFormElementsByName) {
  server.set("/lib", 200, "text/html",
             page("Library", "<input name='QuorixObject' value='outside-any-form'>"
                             "<form><input name='other' value='x'><fieldset name='QuorixSet'></fieldset></form>"
                             "<form><input type='hidden' name='QuorixObject' value='http://127.0.0.1/first.mrw'>"
                             "<input name='QuorixObject' value='second'></form>"));
  ASSERT_TRUE(load("/lib"));
  EXPECT_EQ(browser.LocationURL(), server.url("/lib"));
  EXPECT_TRUE(waitUntil([&] { return browser.LocationName() == "Library"; }));
  EXPECT_FALSE(browser.Busy());

  // Forms in order, elements in order; an element outside every form does not count.
  EXPECT_EQ(find("QuorixObject"), std::optional<QString>("http://127.0.0.1/first.mrw"));
  EXPECT_EQ(find("other"), std::optional<QString>("x"));
  // An element without a value gives an empty value; a name no element has gives nothing.
  EXPECT_EQ(find("QuorixSet"), std::optional<QString>(""));
  EXPECT_EQ(find("quorixobject"), std::nullopt);
  // A name is data, never script.
  EXPECT_EQ(find("x') || alert(1) || ('"), std::nullopt);
  EXPECT_EQ(find("\"];throw 1;//"), std::nullopt);
}

TEST_F(WebBrowserTest, DocumentWithoutFormsAndNonHtmlDocumentGiveNothing) {
  server.set("/plain", 200, "text/plain", "QuorixObject=1");
  ASSERT_TRUE(load("/plain"));
  EXPECT_EQ(find("QuorixObject"), std::nullopt);
}

TEST_F(WebBrowserTest, BeforeNavigateHookMayCancel) {
  server.set("/a", 200, "text/html", page("A", "<a id='go' href='/blocked'>go</a>"));
  server.set("/blocked", 200, "text/html", page("Blocked", ""));
  QList<QUrl> asked;
  browser.SetBeforeNavigate([&](const QUrl& url, bool mainFrame) {
    asked << url;
    EXPECT_TRUE(mainFrame);
    return url.path() == "/blocked";
  });
  ASSERT_TRUE(load("/a"));
  browser.Navigate(server.url("/blocked"));
  EXPECT_TRUE(waitUntil([&] { return asked.size() >= 2; }));
  // Give a cancelled load the chance to go wrong.
  waitUntil([] { return false; }, 500);
  EXPECT_EQ(browser.LocationURL(), server.url("/a"));
  EXPECT_EQ(server.requestCount("/blocked"), 0);
  EXPECT_EQ(asked.first(), QUrl(server.url("/a")));
}

TEST_F(WebBrowserTest, BackForwardHomeAndProgress) {
  server.set("/one", 200, "text/html", page("One", ""));
  server.set("/two", 200, "text/html", page("Two", ""));
  server.set("/home", 200, "text/html", page("Home", ""));
  QList<QUrl> navigated;
  QList<int> progress;
  QObject::connect(&browser, &platform::WebBrowser::NavigateComplete2, [&](const QUrl& u) { navigated << u; });
  QObject::connect(&browser, &platform::WebBrowser::ProgressChange, [&](int p, int m) {
    EXPECT_EQ(m, 100);
    progress << p;
  });
  EXPECT_FALSE(browser.CanGoBack());
  ASSERT_TRUE(load("/one"));
  ASSERT_TRUE(load("/two"));
  EXPECT_TRUE(navigated.contains(QUrl(server.url("/one"))));
  EXPECT_EQ(navigated.last(), QUrl(server.url("/two")));
  ASSERT_FALSE(progress.isEmpty());
  EXPECT_EQ(progress.last(), -1);

  // Each step ends with a completed document at the address the history gives.
  auto step = [&](auto action) {
    const int before = completed;
    action();
    return waitUntil([&] { return completed > before; });
  };
  EXPECT_TRUE(browser.CanGoBack());
  ASSERT_TRUE(step([&] { browser.GoBack(); }));
  EXPECT_EQ(browser.LocationURL(), server.url("/one"));
  EXPECT_TRUE(browser.CanGoForward());
  ASSERT_TRUE(step([&] { browser.GoForward(); }));
  EXPECT_EQ(browser.LocationURL(), server.url("/two"));

  browser.SetHomeURL(server.url("/home"));
  ASSERT_TRUE(step([&] { browser.GoHome(); }));
  EXPECT_EQ(browser.LocationURL(), server.url("/home"));
  EXPECT_EQ(browser.LocationName(), "Home");
  ASSERT_TRUE(step([&] { browser.Refresh(); }));
  EXPECT_EQ(server.requestCount("/home"), 2) << server.requests().join(" ").toStdString();
}

TEST_F(WebBrowserTest, LocalFilePathOpensAsAFileAddress) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Welcome page.htm");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(page("Welcome", "<p>Hello</p>"));
  f.close();
  const int before = completed;
  browser.Navigate(path);
  ASSERT_TRUE(waitUntil([&] { return completed > before; }));
  EXPECT_EQ(QUrl(browser.LocationURL()), QUrl::fromLocalFile(path));
  EXPECT_TRUE(waitUntil([&] { return browser.LocationName() == "Welcome"; }));
}

TEST(WebEngineVersion, NamesTheEngine) {
  webApp();  // the engine's module comes from the build's program folder
  EXPECT_TRUE(platform::WebEngineVersionText().contains("Chromium "));
}

}  // namespace
