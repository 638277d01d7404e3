// The welcome browser on the offscreen platform: its placement and box settings, the controls
// following the window, the progress bar, Home/Back/Forward/Refresh on local pages, where links
// go, and its showing at start-up and from the menu.
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "DialogFixture.h"
#include "host/frmVeldra.h"
#include "host/frmWelcomeBrowser.h"
#include "platform/WebAddress.h"
#include "platform/WebBrowser.h"
#include "runtime/Convert.h"
#include "tests/LocalHttpServer.h"
#include "tests/WebEngineTeardown.h"
#include "tests/UserInput.h"
#include "tests/WindowFit.h"

namespace fs = std::filesystem;

namespace {
// The browser engine is set up before the application object is made.
const bool kEngineReady = [] {
  platform::PrepareWebEngine(VELDRA_BIN_DIR);
  return true;
}();


// Lets the engine run for a while (for things that must not happen).
void settle(int ms = 600) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

QSize designSize() { return QSize(857, 534); }  // 12855 x 8010 twips

// Within the few pixels of frame that a restored window may move by.
bool near(QPoint a, QPoint b) { return (a - b).manhattanLength() <= 8; }

// Centred on the screen, the top-left corner kept on it where the screen is smaller than the window.
QPoint centred(const QWidget& w) {
  const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
  return QPoint(std::max(a.x(), a.x() + (a.width() - 857) / 2), std::max(a.y(), a.y() + (a.height() - 534) / 2));
}
}  // namespace

class WelcomeTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    server_ = std::make_unique<LocalHttpServer>();  // on the application's event loop
    ASSERT_TRUE(server_->listening());
    fs::create_directories(home_ + "/pages");
    welcome_ = writePage("welcome.htm", "Welcome page",
                         "<p>Hello</p><a id='out' href='" + server_->url("/outside").toStdString() +
                             "'>out</a> <a id='odd' href='veldra-test:thing'>odd</a> "
                             "<a id='local' href='second.htm'>second</a>");
    home_page_ = writePage("home.htm", "Home page", "<p>Home</p>");
    second_ = writePage("second.htm", "Second page", "<p>Second</p>");
    platform::SetWebAddressOpener([this](const QUrl& url) {
      opened_.push_back(url.toString());
      return true;
    });
  }
  void TearDown() override {
    platform::SetWebAddressOpener({});
    DialogTest::TearDown();
  }

  QString writePage(const char* name, const char* title, const std::string& body) {
    const std::string path = home_ + "/pages/" + name;
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("<!DOCTYPE html><html><head><title>" + std::string(title) + "</title></head><body>" + body +
             "</body></html>")
                .c_str());
    return QString::fromStdString(path);
  }

  static QUrl location(const frmWelcomeBrowser& dlg) { return QUrl(dlg.WebBrowser1->LocationURL()); }
  static bool at(const frmWelcomeBrowser& dlg, const QString& path) {
    return location(dlg) == QUrl::fromLocalFile(path) && !dlg.WebBrowser1->Busy();
  }
  // Runs act and waits for a load to end at target.
  static bool loadsTo(frmWelcomeBrowser& dlg, const std::function<void()>& act, const QUrl& target) {
    int ended = 0;
    const auto c = QObject::connect(dlg.WebBrowser1, &platform::WebBrowser::DocumentComplete,
                                    [&](const QUrl&, bool) { ++ended; });
    act();
    const bool ok = waitUntil([&] { return ended > 0 && location(dlg) == target && !dlg.WebBrowser1->Busy(); });
    QObject::disconnect(c);
    return ok;
  }
  // Shows the window on the scratch welcome page and waits for it.
  void open(frmWelcomeBrowser& dlg) {
    dlg.SetURLName(welcome_);
    dlg.SetURLHomeName(home_page_);
    ASSERT_TRUE(loadsTo(dlg, [&] { dlg.show(); }, QUrl::fromLocalFile(welcome_)))
        << dlg.WebBrowser1->LocationURL().toStdString();
  }
  static void clickLink(frmWelcomeBrowser& dlg, const char* id) {
    qobject_cast<QWebEngineView*>(dlg.WebBrowser1->view())->page()->runJavaScript(
        QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id)));
  }

  std::unique_ptr<LocalHttpServer> server_;
  QString welcome_, home_page_, second_;
  std::vector<QString> opened_;
};

TEST_F(WelcomeTest, DesignWithNothingStoredAndCloseWritesAllKeys) {
  VeldraMain::gShowWelcome = false;
  frmWelcomeBrowser dlg;
  EXPECT_EQ(dlg.windowTitle(), "Welcome Browser");
  EXPECT_EQ(dlg.size(), designSize());
  EXPECT_EQ(dlg.pos(), centred(dlg));
  EXPECT_EQ(dlg.windowState(), Qt::WindowNoState);
  EXPECT_TRUE(dlg.chkWelcomeForm->isChecked());
  EXPECT_EQ(dlg.chkWelcomeForm->text(), "Show this Welcome Browser the next time you start the program");
  std::vector<std::pair<QString, QString>> tools;
  for (QAction* a : dlg.sstToolbar->actions()) tools.emplace_back(a->text(), a->objectName());
  const std::vector<std::pair<QString, QString>> expected{
      {"Home", "Tool_Home"}, {"Back", "Tool_Back"}, {"Forward", "Tool_Forward"}, {"Refresh", "Tool_Refresh"}};
  EXPECT_EQ(tools, expected);
  EXPECT_EQ(keyCount("Startup"), 0u) << "opening writes nothing";

  open(dlg);
  const QPoint where = dlg.pos();
  dlg.close();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(get("Startup", "WelcomeForm"), "True");
  EXPECT_TRUE(VeldraMain::gShowWelcome);
  EXPECT_EQ(get("Startup", "BrowserWindowState"), "0");
  EXPECT_EQ(get("Startup", "BrowserLeft"), rt::CStr(float(where.x() * 15)));
  EXPECT_EQ(get("Startup", "BrowserTop"), rt::CStr(float(where.y() * 15)));
  EXPECT_EQ(get("Startup", "BrowserHeight"), "8010");
  EXPECT_EQ(get("Startup", "BrowserWidth"), "12855");
}

// The box is ticked at every opening, whatever was stored; its state on closing is what counts.
TEST_F(WelcomeTest, CheckBoxWritesWelcomeFormAndIsTickedAtEveryOpening) {
  {
    frmWelcomeBrowser dlg;
    dlg.chkWelcomeForm->setChecked(false);
    dlg.reject();  // Esc
  }
  EXPECT_EQ(get("Startup", "WelcomeForm"), "False");
  EXPECT_FALSE(VeldraMain::gShowWelcome);
  {
    frmWelcomeBrowser dlg;
    EXPECT_TRUE(dlg.chkWelcomeForm->isChecked());
    dlg.accept();
  }
  EXPECT_EQ(get("Startup", "WelcomeForm"), "True");
  EXPECT_TRUE(VeldraMain::gShowWelcome);
}

// Stored placement: what each opening does with it, and what closing in each state writes.
TEST_F(WelcomeTest, StoredStateAndPlacement) {
  put("Startup", "BrowserLeft", "1500");
  put("Startup", "BrowserTop", "900");
  put("Startup", "BrowserHeight", "6000");
  put("Startup", "BrowserWidth", "9000");
  {
    frmWelcomeBrowser dlg;  // no stored state: normal, at the stored place
    EXPECT_EQ(dlg.windowState(), Qt::WindowNoState);
    EXPECT_EQ(dlg.geometry(), QRect(100, 60, 600, 400));
    dlg.setWindowState(Qt::WindowMaximized);
    dlg.show();
    dlg.close();
  }
  EXPECT_EQ(get("Startup", "BrowserWindowState"), "2");
  EXPECT_EQ(get("Startup", "BrowserLeft"), "1500") << "closing maximised leaves the place stored";
  EXPECT_EQ(get("Startup", "BrowserWidth"), "9000");
  {
    frmWelcomeBrowser dlg;  // maximised; restored it has the design size and place
    EXPECT_TRUE(dlg.windowState() & Qt::WindowMaximized);
    dlg.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(dlg.size(), designSize());
    EXPECT_TRUE(near(dlg.pos(), centred(dlg))) << dlg.x() << "," << dlg.y();
    dlg.setWindowState(Qt::WindowMinimized);
    dlg.show();
    dlg.close();
  }
  EXPECT_EQ(get("Startup", "BrowserWindowState"), "1");
  EXPECT_EQ(get("Startup", "BrowserTop"), "900");
  {
    frmWelcomeBrowser dlg;
    EXPECT_TRUE(dlg.windowState() & Qt::WindowMinimized);
  }
}

// Values that do not read as numbers, or as a known state, count as missing.
TEST_F(WelcomeTest, UnreadableStoredValuesCountAsMissing) {
  struct Case {
    const char* state;
    const char* left;
    const char* width;
    Qt::WindowStates expectState;
    int expectX, expectWidth;  // -1: the design value
  } cases[] = {
      {"abc", "1500", "9000", Qt::WindowNoState, 100, 600},
      {"7", "1500", "9000", Qt::WindowNoState, 100, 600},
      {"0", "left", "wide", Qt::WindowNoState, -1, -1},
      {"", "1e40", "-", Qt::WindowNoState, -1, -1},
      {" 2 ", "1500", "9000", Qt::WindowMaximized, -1, -1},
      {"0", " 1.5E+03 ", "9000.4", Qt::WindowNoState, 100, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " / " + c.left + " / " + c.width);
    put("Startup", "BrowserWindowState", c.state);
    put("Startup", "BrowserLeft", c.left);
    put("Startup", "BrowserWidth", c.width);
    frmWelcomeBrowser dlg;
    EXPECT_EQ(dlg.windowState(), c.expectState);
    dlg.setWindowState(Qt::WindowNoState);
    if (c.expectX < 0)
      EXPECT_TRUE(near(dlg.pos(), centred(dlg))) << dlg.x();
    else
      EXPECT_EQ(dlg.x(), c.expectX);
    EXPECT_EQ(dlg.width(), c.expectWidth < 0 ? designSize().width() : c.expectWidth);
  }
}

// The browser, the box and the bar follow the window while it is larger than 1440 twips each way.
TEST_F(WelcomeTest, ControlsFollowTheWindowAboveOneInch) {
  frmWelcomeBrowser dlg;
  dlg.show();
  struct Case {
    QSize window;
    QRect browser;  // its size, and the top of the box and the bar
    int barLeft;
  } cases[] = {
      // width 15000 twips: browser 14757 (984 px); height 10500: browser 9252 (617 px), box at 9300 (620 px)
      {{1000, 700}, {4, 620, 984, 617}, 887},
      {{857, 534}, {4, 454, 841, 451}, 744},
      {{1000, 96}, {4, 454, 841, 451}, 744},  // 1440 twips high: nothing moves
      {{96, 700}, {4, 454, 841, 451}, 744},
      {{97, 97}, {4, 17, 81, 14}, -16},       // 1455 twips: they follow again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.width()) + "x" + std::to_string(c.window.height()));
    dlg.resize(c.window);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.WebBrowser1->x(), c.browser.x());
    EXPECT_EQ(dlg.WebBrowser1->size(), c.browser.size());
    EXPECT_EQ(dlg.chkWelcomeForm->y(), c.browser.y());
    EXPECT_EQ(dlg.pgbDownload->y(), c.browser.y());
    EXPECT_EQ(dlg.pgbDownload->x(), c.barLeft);
    EXPECT_EQ(dlg.pgbDownload->width(), 101);
  }
}

TEST_F(WelcomeTest, ProgressShownOnlyWhileUnderWay) {
  frmWelcomeBrowser dlg;
  struct Case {
    int p, m;
    bool shown;
  } cases[] = {{50, 100, true}, {100, 100, true}, {3, 7, true}, {0, 100, false},
               {-1, 100, false}, {101, 100, false}, {1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.p) + "/" + std::to_string(c.m));
    dlg.WebBrowser1_ProgressChange(50, 100);
    dlg.WebBrowser1_ProgressChange(c.p, c.m);
    EXPECT_EQ(!dlg.pgbDownload->isHidden(), c.shown);
    if (c.shown) {
      EXPECT_EQ(dlg.pgbDownload->maximum(), c.m);
      EXPECT_EQ(dlg.pgbDownload->value(), c.p);
    }
  }
  // A real load ends with the bar hidden.
  dlg.WebBrowser1_ProgressChange(50, 100);
  open(dlg);
  EXPECT_TRUE(dlg.pgbDownload->isHidden());
}

// The tools on local pages: Home opens the home page, Back and Forward walk the history, Refresh
// reloads; Back or Forward without history does nothing.
TEST_F(WelcomeTest, HomeBackForwardRefreshOnLocalPages) {
  frmWelcomeBrowser dlg;
  open(dlg);
  int loads = 0;
  QObject::connect(dlg.WebBrowser1, &platform::WebBrowser::DocumentComplete, [&](const QUrl&, bool) { ++loads; });
  auto tool = [&](const char* id) {
    for (QAction* a : dlg.sstToolbar->actions())
      if (a->objectName() == QLatin1String(id)) return a->trigger();
    ADD_FAILURE() << id;
  };
  tool("Tool_Back");
  tool("Tool_Forward");
  dlg.sstToolbar_ToolClick(QStringLiteral("Tool_Nothing"));
  settle(300);
  EXPECT_TRUE(at(dlg, welcome_));
  EXPECT_EQ(loads, 0);

  const QUrl welcome = QUrl::fromLocalFile(welcome_), home = QUrl::fromLocalFile(home_page_);
  ASSERT_TRUE(loadsTo(dlg, [&] { tool("Tool_Home"); }, home));
  ASSERT_TRUE(loadsTo(dlg, [&] { tool("Tool_Back"); }, welcome));
  ASSERT_TRUE(loadsTo(dlg, [&] { tool("Tool_Forward"); }, home));
  const int before = loads;
  ASSERT_TRUE(loadsTo(dlg, [&] { tool("Tool_Refresh"); }, home));
  EXPECT_EQ(loads, before + 1);
  EXPECT_TRUE(opened_.empty());
}

// A link from the local page out to the web goes to the user's browser; an address of another kind
// opens nowhere; a local link opens in place.
TEST_F(WelcomeTest, LinksFromTheLocalPage) {
  frmWelcomeBrowser dlg;
  open(dlg);
  clickLink(dlg, "out");
  ASSERT_TRUE(waitUntil([&] { return !opened_.empty(); }));
  EXPECT_EQ(opened_, std::vector<QString>{server_->url("/outside")});
  clickLink(dlg, "odd");
  settle();
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_TRUE(at(dlg, welcome_));
  EXPECT_EQ(server_->requestCount("/outside"), 0) << "the page itself never went out";

  ASSERT_TRUE(loadsTo(dlg, [&] { clickLink(dlg, "local"); }, QUrl::fromLocalFile(second_)));
  EXPECT_EQ(opened_.size(), 1u);
}

// The home page on the web opens in place; from there web links stay in place and local files
// stay shut.
TEST_F(WelcomeTest, HomePageOnTheWebOpensInPlace) {
  server_->set("/home", 200, "text/html",
              "<html><head><title>Maker</title></head><body><a id='next' href='/next'>next</a></body></html>");
  server_->set("/next", 200, "text/html",
              "<html><body><a id='file' href='" + QUrl::fromLocalFile(second_).toEncoded() + "'>file</a></body></html>");
  frmWelcomeBrowser dlg;
  dlg.SetURLName(welcome_);
  dlg.SetURLHomeName(server_->url("/home"));
  ASSERT_TRUE(loadsTo(dlg, [&] { dlg.show(); }, QUrl::fromLocalFile(welcome_)));
  ASSERT_TRUE(loadsTo(dlg, [&] { dlg.sstToolbar_ToolClick(QStringLiteral("Tool_Home")); }, QUrl(server_->url("/home"))));
  // The tools walk between the web and the local page.
  ASSERT_TRUE(loadsTo(dlg, [&] { dlg.sstToolbar_ToolClick(QStringLiteral("Tool_Back")); }, QUrl::fromLocalFile(welcome_)));
  ASSERT_TRUE(loadsTo(dlg, [&] { dlg.sstToolbar_ToolClick(QStringLiteral("Tool_Forward")); }, QUrl(server_->url("/home"))));
  ASSERT_TRUE(loadsTo(dlg, [&] { clickLink(dlg, "next"); }, QUrl(server_->url("/next"))));
  EXPECT_TRUE(opened_.empty());
  // A web page's link to a local file does not open.
  clickLink(dlg, "file");
  settle();
  EXPECT_EQ(location(dlg), QUrl(server_->url("/next")));
  EXPECT_TRUE(opened_.empty());

  struct Case {
    const char* url;
    bool mainFrame, cancelled;
  } onWeb[] = {{"https://127.0.0.1:1/x", true, false}, {"file:///etc/hostname", true, true},
               {"ftp://127.0.0.1/x", true, true},      {"javascript:alert(1)", true, true},
               {"data:text/html,x", false, true}};
  for (const Case& c : onWeb) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(dlg.WebBrowser1_BeforeNavigate2(QUrl(c.url), c.mainFrame), c.cancelled);
  }
  EXPECT_TRUE(opened_.empty());
}

// The window as the host opens it: modal, on the welcome page and home page of the settings.
TEST_F(WelcomeTest, ShowWelcomeIsModalOnTheHostPages) {
  VeldraMain::gWelcomePage = welcome_.toStdString();
  VeldraMain::gHomePageURL = "https://www.marrowfield.example/";
  bool seen = false;
  whenModal<frmWelcomeBrowser>([&](frmWelcomeBrowser* dlg) {
    seen = true;
    EXPECT_TRUE(dlg->isModal());
    EXPECT_EQ(dlg->URLName(), welcome_);
    EXPECT_EQ(dlg->URLHomeName(), "https://www.marrowfield.example/");
    EXPECT_TRUE(waitUntil([&] { return location(*dlg) == QUrl::fromLocalFile(welcome_); }));
    dlg->chkWelcomeForm->setChecked(false);
    dlg->close();
  });
  VeldraMain::gsbShowWelcome();
  EXPECT_TRUE(seen);
  EXPECT_EQ(get("Startup", "WelcomeForm"), "False");
}

// Start-up shows the window modally while WelcomeForm is True (the default): the files of the
// command line load only once it is closed. With False start-up goes on without it; the menu's
// "ID_Welcome" shows it all the same, with its box ticked.
TEST_F(WelcomeTest, StartUpShowsItModalAndTheCommandLineFilesWaitForIt) {
  fs::create_directories(home_ + "/common/Marrowfield");
  fs::create_directories(home_ + "/common/Halvorn");
  const std::string file = home_ + "/pv_absolute.ldt";
  fs::copy_file(std::string(VELDRA_CORPUS) + "/ldt/pv_absolute.ldt", file);
  char name[] = "VeldraDesk";
  std::string arg = file;
  char* argv[] = {name, arg.data(), nullptr};
  int shown = 0;
  whenModal<frmWelcomeBrowser>([&](frmWelcomeBrowser* dlg) {
    ++shown;
    EXPECT_TRUE(dlg->isModal());
    EXPECT_EQ(dlg->URLName().toStdString(), VeldraMain::gWelcomePage);
    EXPECT_EQ(VeldraMain::LoadedRecords.Count(), 0) << "the command line's file loaded before the window closed";
    // The user unticks the box and closes the window with Esc.
    ASSERT_TRUE(userinput::showActive(*dlg));
    userinput::clickAt(dlg->chkWelcomeForm, QPoint(8, dlg->chkWelcomeForm->height() / 2));
    EXPECT_FALSE(dlg->chkWelcomeForm->isChecked());
    userinput::press(Qt::Key_Escape);
  });
  ASSERT_EQ(VeldraMain::Main(2, argv), -1);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(VeldraMain::gWelcomePage, platform::KnownFolders::ProgramFolder() + "/VeldraDesk-Welcome.htm");
  ASSERT_EQ(VeldraMain::LoadedRecords.Count(), 1) << lastMessage().toStdString();
  EXPECT_EQ(VeldraMain::gfrmVeldra->lstLoadedFilesList->count(), 1);
  EXPECT_EQ(get("Startup", "WelcomeForm"), "False");
  VeldraMain::gfrmVeldra->ClosingDone = true;
  delete VeldraMain::gfrmVeldra;

  // WelcomeForm False: start-up opens no window (one that opened would be counted and closed).
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (auto* w = qobject_cast<frmWelcomeBrowser*>(QApplication::activeModalWidget())) {
      ++shown;
      w->close();
    }
  });
  guard.start(0);
  ASSERT_EQ(VeldraMain::Main(1, argv), -1);
  guard.stop();
  EXPECT_EQ(shown, 1);
  ASSERT_NE(VeldraMain::gfrmVeldra, nullptr);
  VeldraMain::gfrmVeldra->ClosingDone = true;

  whenModal<frmWelcomeBrowser>([&](frmWelcomeBrowser* modal) {
    ++shown;
    EXPECT_TRUE(modal->isModal());
    EXPECT_TRUE(modal->chkWelcomeForm->isChecked());
    modal->close();
  });
  VeldraMain::gfrmVeldra->sstToolbar_ToolClick("ID_Welcome");
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(get("Startup", "WelcomeForm"), "True");
  delete VeldraMain::gfrmVeldra;
}

// At its starting size no child of the browser window is smaller than it needs.
TEST_F(WelcomeTest, EveryChildHasTheRoomItNeedsAtTheStartingSize) {
  frmWelcomeBrowser dlg;
  EXPECT_EQ(ClippedChildren(dlg), "");
}
