// The web library window end to end: a library page on a local server offers a project-exchange
// file; the window fetches it, the entry imports it into a private VELDRA_HOME and loads its
// photometric files. Offers from elsewhere and error pages load nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "../host/HostFixture.h"
#include "host/frmCatalyxInTheCloud.h"
#include "platform/KnownFolders.h"
#include "platform/SettingsStore.h"
#include "platform/WebBrowser.h"
#include "tests/LocalHttpServer.h"
#include "tests/WebEngineTeardown.h"
#include "tests/WindowFit.h"

namespace fs = std::filesystem;

namespace {

// The browser engine is set up before the one application of this test program.
class WebEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    platform::PrepareWebEngine(VELDRA_BIN_DIR);
    ensureHostApp();
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WebEnvironment);

QByteArray fixture(const char* name) {
  QFile f(QStringLiteral(VELDRA_FIXTURES "/") + QLatin1String(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  QByteArray text = f.readAll();
  // The import adds one CR LF of its own.
  if (text.endsWith("\r\n")) text.chop(2);
  return text;
}

QByteArray jsonString(const QByteArray& bytes) {
  QByteArray out = "\"";
  for (char c : bytes) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

struct Entry {
  const char* node;
  const char* name;
  QByteArray contents;
};

QByteArray quorixFile(int transferType, const std::vector<Entry>& files) {
  QByteArray t = "{ \"Quorix\": 1.1, \"ProjectParameters\": { \"TransferType\": " + QByteArray::number(transferType) +
                 " }, \"PhotometricFiles\": [";
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i) t += ",";
    t += "{ \"CatalyxInfo\": { \"Node\": " + jsonString(files[i].node) + " }, \"FileName\": " +
         jsonString(files[i].name) + ", \"FileContents\": " + jsonString(files[i].contents) + " }";
  }
  return t + "] }";
}

// Three readable files of the three formats, one of an extension no reader takes and one that its
// reader refuses.
std::vector<Entry> project() {
  return {
      {"Acme\\Downlights", "type_c.ies", fixture("readers/type_c.ies")},
      {"Acme", "isym1.ldt", fixture("eulumdat/isym1.ldt")},
      {"", "typeb.cib", fixture("tm14/typeb.cib")},
      {"Acme", "notes.txt", "not photometric"},
      {"Acme", "broken.ldt", "x"},
  };
}

QByteArray offerPage(const QString& address) {
  return "<!DOCTYPE html><html><head><title>Library</title></head><body><form>"
         "<input type='hidden' name='QuorixObject' value='" +
         address.toUtf8() + "'></form></body></html>";
}

class CatalyxWindowTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    photo_ = home_ + "/photo/";
    platform::SaveSetting("Halvorn-FileSystem", "FSSettings", "FSPhotoData_Files", photo_ + "PhotometricData_Files");
    cloud_ = photo_ + "PhotometricData_DownloadedFromCloud";
    scratch_ = platform::KnownFolders::LocalAppDataFolder() + "/Veldra";
    fs::create_directories(cloud_);
    fs::create_directories(scratch_);
    server_ = std::make_unique<LocalHttpServer>();
    ASSERT_TRUE(server_->listening());
    VeldraMain::gCatalyxDownloadDone = false;
  }
  void TearDown() override {
    server_.reset();
    HostTest::TearDown();
  }

  static frmCatalyxInTheCloud* openWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<frmCatalyxInTheCloud*>(w); f && f->isVisible()) return f;
    return nullptr;
  }

  // Runs the entry on the library page /lib. The window closes itself after a good download;
  // otherwise it is closed once stop() holds (or after 30 s). Returns whether the window closed
  // by itself.
  bool openLibrary(const std::function<bool()>& stop, int resetFlag = 0) {
    bool closedByTest = false;
    QTimer watchdog;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      frmCatalyxInTheCloud* f = openWindow();
      if (f && (stop() || clock.elapsed() > 30000)) {
        closedByTest = true;
        f->close();
      }
    });
    watchdog.start(50);
    VeldraMain::gsbOpenCatalyxInTheCloud(resetFlag, server_->url("/lib").toStdString());
    return !closedByTest;
  }
  // Stops a little while after the server was asked for path: enough for the page's offer to be
  // looked up and, were it taken, fetched.
  std::function<bool()> settledAfter(const QString& path) { return settledAfter(*server_, path); }
  static std::function<bool()> settledAfter(const LocalHttpServer& server, const QString& path) {
    auto since = std::make_shared<QElapsedTimer>();
    const int before = server.requestCount(path);
    return [&server, path, since, before] {
      if (server.requestCount(path) == before) return false;
      if (!since->isValid()) since->start();
      return since->elapsed() > 1500;
    };
  }

  std::vector<std::string> downloads() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(scratch_)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("Quorix_CXRC_", 0) == 0) out.push_back(name);
    }
    return out;
  }

  std::string photo_, cloud_, scratch_;
  std::unique_ptr<LocalHttpServer> server_;
};

TEST_F(CatalyxWindowTest, DownloadsImportsAndLoadsTheOfferedFiles) {
  load({rec("/work/earlier/unsaved.ies", 0), rec("/work/earlier/saved.ies", -1)});
  check(2, true);
  server_->set("/lib", 200, "text/html", offerPage(server_->url("/files/project.mrw")));
  server_->set("/files/project.mrw", 200, "application/octet-stream", quorixFile(3, project()));

  ASSERT_TRUE(openLibrary([] { return false; }));
  EXPECT_TRUE(VeldraMain::gCatalyxDownloadDone);
  EXPECT_EQ(openWindow(), nullptr);
  EXPECT_EQ(server_->requestCount("/files/project.mrw"), 1);

  // The download lies in the scratch folder under its time-of-day name.
  const std::vector<std::string> files = downloads();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(VeldraMain::gCatalyxDownloadFile, scratch_ + "/" + files[0]);
  EXPECT_EQ(files[0].substr(files[0].size() - 4), ".mrw");

  // The readable files are loaded after the earlier ones; the others are skipped.
  EXPECT_EQ(names(), (std::vector<std::string>{"/work/earlier/unsaved.ies", "/work/earlier/saved.ies",
                                               cloud_ + "/Acme/Downlights/type_c.ies", cloud_ + "/Acme/isym1.ldt",
                                               cloud_ + "/typeb.cib"}));
  EXPECT_TRUE(fs::exists(cloud_ + "/Acme/notes.txt"));
  // Only the imported files are marked saved; the unsaved earlier file is still unsaved.
  EXPECT_EQ(saved(), (std::vector<int>{0, -1, -1, -1, -1}));
  // The earlier files keep their check marks; the new ones come up checked.
  QListWidget* list = window_->lstLoadedFilesList;
  ASSERT_EQ(list->count(), 5);
  const Qt::CheckState expected[] = {Qt::Unchecked, Qt::Checked, Qt::Checked, Qt::Checked, Qt::Checked};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list->item(i)->checkState(), expected[i]) << i;
  EXPECT_EQ(list->item(2)->text(), "type_c.ies");
}

TEST_F(CatalyxWindowTest, OnlyTheLibrarysOwnPagesAndAddressesAreTrusted) {
  LocalHttpServer elsewhere;
  ASSERT_TRUE(elsewhere.listening());
  const QByteArray file = quorixFile(3, project());
  elsewhere.set("/project.mrw", 200, "application/octet-stream", file);
  server_->set("/project.mrw", 200, "application/octet-stream", file);
  struct Case {
    const char* what;
    QByteArray libraryPage;
  };
  const QString foreignPage = elsewhere.url("/page");
  elsewhere.set("/page", 200, "text/html", offerPage(server_->url("/project.mrw")));
  const Case cases[] = {
      {"the library offers another server's file", offerPage(elsewhere.url("/project.mrw"))},
      {"the library offers the same host by another name",
       offerPage(QStringLiteral("http://localhost:%1/project.mrw").arg(server_->port()))},
      {"the library offers a file: address", offerPage("file:///etc/passwd")},
      {"another server's page offers the library's file",
       "<!DOCTYPE html><html><head><meta http-equiv='refresh' content='0;url=" + foreignPage.toUtf8() +
           "'></head><body></body></html>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server_->set("/lib", 200, "text/html", c.libraryPage);
    const int before = elsewhere.requestCount("/page");
    const bool viaForeignPage = QByteArray(c.what).startsWith("another");
    EXPECT_FALSE(openLibrary(viaForeignPage ? settledAfter(elsewhere, "/page") : settledAfter(*server_, "/lib")));
    if (viaForeignPage) {
      EXPECT_GT(elsewhere.requestCount("/page"), before);
    }
    EXPECT_FALSE(VeldraMain::gCatalyxDownloadDone);
    EXPECT_EQ(elsewhere.requestCount("/project.mrw"), 0);
    EXPECT_EQ(server_->requestCount("/project.mrw"), 0);
    EXPECT_TRUE(VeldraMain::LoadedRecords.Count() == 0);
    EXPECT_TRUE(downloads().empty());
  }
}

TEST_F(CatalyxWindowTest, ErrorPagesAndFailedTransfersLoadNothing) {
  struct Case {
    const char* what;
    int status;
    QByteArray body;
  };
  const Case cases[] = {
      {"error page", 200, "<!DOCTYPE html>\n<HTML><body>Your session has expired</body></HTML>"},
      {"error page from its first character", 200, "<html><body>Please log in</body></html>"},
      {"not found", 404, quorixFile(3, project())},
      {"server error", 500, "{}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server_->set("/lib", 200, "text/html", offerPage(server_->url("/bad.mrw")));
    server_->set("/bad.mrw", c.status, "text/html", c.body);
    const int before = server_->requestCount("/bad.mrw");
    EXPECT_FALSE(openLibrary(settledAfter("/bad.mrw")));
    EXPECT_GT(server_->requestCount("/bad.mrw"), before);
    EXPECT_FALSE(VeldraMain::gCatalyxDownloadDone);
    EXPECT_EQ(VeldraMain::LoadedRecords.Count(), 0);
    EXPECT_TRUE(shown_.empty());
    EXPECT_FALSE(fs::exists(cloud_ + "/typeb.cib"));
  }
}

// A file that comes at a trickle is ended at the end of the rate's window (shortened here from
// the users' 60 s) by its average, which is far below 4 KB a second; nothing is loaded.
TEST_F(CatalyxWindowTest, ATrickleIsEndedByItsAverageAndLoadsNothing) {
  const int usersWindow = VeldraMain::gCatalyxRateWindowMs;
  EXPECT_EQ(usersWindow, 60000);
  VeldraMain::gCatalyxRateWindowMs = 1000;
  LocalHttpServer::Route r;
  r.body = quorixFile(3, project()) + QByteArray(100000, 'x');
  r.trickleFrom = 1024;  // above the window's minimum however slowly the rest comes
  r.trickleMs = 3;       // at most some 300 bytes a second after that
  server_->set("/lib", 200, "text/html", offerPage(server_->url("/slow.mrw")));
  server_->set("/slow.mrw", r);
  QString failure;
  EXPECT_FALSE(openLibrary([&] {
    const frmCatalyxInTheCloud* f = openWindow();
    if (f && f->Inet2->LastFailure() != platform::HttpTransfer::Failure::None) failure = f->Inet2->ResponseInfo();
    return !failure.isEmpty();
  }));
  VeldraMain::gCatalyxRateWindowMs = usersWindow;
  EXPECT_EQ(failure.toStdString(), "The server sent fewer than 4096 bytes a second on average.");
  EXPECT_EQ(server_->requestCount("/slow.mrw"), 1);
  EXPECT_FALSE(VeldraMain::gCatalyxDownloadDone);
  EXPECT_EQ(VeldraMain::LoadedRecords.Count(), 0);
  EXPECT_FALSE(fs::exists(cloud_ + "/typeb.cib"));
}

TEST_F(CatalyxWindowTest, OtherTransferTypesUnpackWithoutLoading) {
  server_->set("/lib", 200, "text/html", offerPage(server_->url("/two.mrw")));
  server_->set("/two.mrw", 200, "application/octet-stream", quorixFile(2, project()));
  ASSERT_TRUE(openLibrary([] { return false; }));
  EXPECT_TRUE(fs::exists(cloud_ + "/Acme/Downlights/type_c.ies"));
  EXPECT_EQ(VeldraMain::LoadedRecords.Count(), 0);
}

// The import shows the hourglass while it runs (its message comes inside it) and the normal
// pointer once it is done.
TEST_F(CatalyxWindowTest, ImportFailureShowsItsMessageUnderTheHourglassAndLoadsNothing) {
  server_->set("/lib", 200, "text/html", offerPage(server_->url("/old.mrw")));
  server_->set("/old.mrw", 200, "application/octet-stream", "{ \"Quorix\": 1.0 }");
  std::vector<int> pointers;
  rt::SetMsgBoxHook([&](const std::string& prompt, int style, const std::string& title) {
    shown_.push_back({prompt, style, title});
    const QCursor* c = QApplication::overrideCursor();
    pointers.push_back(c ? int(c->shape()) : -1);
    return int(rt::vbOK);
  });
  ASSERT_TRUE(openLibrary([] { return false; }));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_NE(shown_[0].prompt.find("Older version file (1)"), std::string::npos) << shown_[0].prompt;
  EXPECT_EQ(pointers, std::vector<int>{int(Qt::WaitCursor)});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(VeldraMain::LoadedRecords.Count(), 0);
}

TEST_F(CatalyxWindowTest, TheLimitOf25FilesEndsTheLoading) {
  std::vector<PhotometricRecord> earlier;
  for (int i = 1; i <= 24; ++i) earlier.push_back(rec("/work/earlier/f" + std::to_string(i) + ".ies"));
  load(earlier);
  server_->set("/lib", 200, "text/html", offerPage(server_->url("/project.mrw")));
  server_->set("/project.mrw", 200, "application/octet-stream", quorixFile(3, project()));
  ASSERT_TRUE(openLibrary([] { return false; }));
  ASSERT_EQ(VeldraMain::LoadedRecords.Count(), 25);
  EXPECT_EQ(VeldraMain::LoadedRecords(25).Filename, cloud_ + "/Acme/Downlights/type_c.ies");
  EXPECT_EQ(VeldraMain::LoadedRecords(25).Saved, -1);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_NE(shown_[0].prompt.find("maximum allowable number of photometric files (25)"), std::string::npos);
}

TEST_F(CatalyxWindowTest, WindowPlacementIsKeptInTwips) {
  server_->set("/lib", 200, "text/html", "<!DOCTYPE html><html><body>Library</body></html>");
  auto setting = [](const char* key) { return platform::GetSetting("VeldraDesk", "VeldraDesk", key, "-99"); };
  // Not placed yet: the designed size.
  {
    frmCatalyxInTheCloud form(QUrl(server_->url("/lib")));
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.size(), QSize(975, 682));
    EXPECT_EQ(form.WebBrowser1->geometry(), QRect(4, 4, 953, 640));
    form.move(150, 120);
    form.resize(600, 500);
    form.reject();
  }
  EXPECT_EQ(setting("CXRCLeft"), "2250");
  EXPECT_EQ(setting("CXRCTop"), "1800");
  EXPECT_EQ(setting("CXRCWidth"), "9000");
  EXPECT_EQ(setting("CXRCHeight"), "7500");
  {
    frmCatalyxInTheCloud form(QUrl(server_->url("/lib")));
    EXPECT_EQ(form.pos(), QPoint(150, 120));
    EXPECT_EQ(form.size(), QSize(600, 500));
    // A window made smaller than the margins leaves the browser without a size.
    form.show();
    form.resize(10, 10);
    QApplication::processEvents();
    EXPECT_EQ(form.WebBrowser1->size(), QSize(0, 0));
  }
  // A place off the virtual screen is not used.
  platform::SaveSetting("VeldraDesk", "VeldraDesk", "CXRCLeft", "-3000");
  {
    frmCatalyxInTheCloud form(QUrl(server_->url("/lib")));
    EXPECT_EQ(form.size(), QSize(975, 682));
    EXPECT_NE(form.pos(), QPoint(-200, 120));
  }
}

TEST(CatalyxAddresses, OriginsStartAddressAndScreenBounds) {
  ensureHostApp();
  struct Origin {
    const char* a;
    const char* b;
    bool same;
  };
  const Origin origins[] = {
      {"http://127.0.0.1:8080/lib?x=1", "http://127.0.0.1:8080/files/a.mrw", true},
      {"https://Lib.Example/", "https://lib.example:443/a.mrw", true},
      {"http://lib.example/", "http://lib.example:80/a", true},
      {"http://lib.example/", "https://lib.example/a", false},
      {"http://lib.example:8080/", "http://lib.example:8081/a", false},
      {"http://lib.example/", "http://files.lib.example/a", false},
      {"http://lib.example/", "file:///etc/passwd", false},
      {"http://lib.example/", "", false},
  };
  for (const Origin& o : origins)
    EXPECT_EQ(VeldraMain::gfnSameWebOrigin(QUrl(o.a), QUrl(o.b)), o.same) << o.a << " " << o.b;

  EXPECT_EQ(VeldraMain::gfnCatalyxStartURL("https://lib.example/index.php?app=x", 0).toString(),
            "https://lib.example/index.php?app=x");
  EXPECT_EQ(VeldraMain::gfnCatalyxStartURL("https://lib.example/index.php?app=x", -1).toString(),
            "https://lib.example/index.php?app=x&reset=4");
  EXPECT_EQ(VeldraMain::gfnCatalyxStartURL("https://lib.example/", -1).toString(), "https://lib.example/?reset=4");
  EXPECT_FALSE(VeldraMain::gfnCatalyxStartURL("file:///tmp/lib.htm", 0).isValid());
  // Plain http only from this computer.
  const std::pair<const char*, bool> plain[] = {{"http://lib.example/", false}, {"HTTP://lib.example:443/", false},
                                                {"http://127.0.0.1:8080/", true}, {"http://localhost/", true},
                                                {"http://[::1]/", true}, {"http://127.7.0.1/", true}};
  for (const auto& [address, taken] : plain)
    EXPECT_EQ(VeldraMain::gfnCatalyxStartURL(address, 0).isValid(), taken) << address;

  EXPECT_TRUE(VeldraMain::gfnIsErrorPageChunk("<html><body>"));
  EXPECT_TRUE(VeldraMain::gfnIsErrorPageChunk("<!DOCTYPE html>\r\n<HTML>"));
  EXPECT_FALSE(VeldraMain::gfnIsErrorPageChunk("{ \"Quorix\": 1.1, \"Text\": \"<html\" }"));
  EXPECT_FALSE(VeldraMain::gfnIsErrorPageChunk(""));

  // The bounds of the virtual screen count as on it.
  const QRect v = QGuiApplication::primaryScreen()->virtualGeometry();
  EXPECT_FALSE(VeldraMain::gfnIsOffScreen(v.x() - 24, v.y() - 24));
  EXPECT_TRUE(VeldraMain::gfnIsOffScreen(v.x() - 25, 0));
  EXPECT_TRUE(VeldraMain::gfnIsOffScreen(0, v.y() - 25));
  EXPECT_FALSE(VeldraMain::gfnIsOffScreen(v.width() - 24, v.height() - 24));
  EXPECT_TRUE(VeldraMain::gfnIsOffScreen(v.width() - 23, 0));
  EXPECT_TRUE(VeldraMain::gfnIsOffScreen(0, v.height() - 23));
}

// The installation names no library address of its own: the entry then shows where to set one,
// rather than a page that cannot be reached.
TEST(CatalyxAddresses, TheLibraryAddressIsEmptyUntilTheRegistrySetsIt) {
  EXPECT_EQ(VeldraMain::gfnCatalyxLibraryURL(), "");
}

}  // namespace

// At its starting size no child of the library window is smaller than it needs.
TEST_F(CatalyxWindowTest, EveryChildHasTheRoomItNeedsAtTheStartingSize) {
  frmCatalyxInTheCloud window(server_->url("/lib"));
  EXPECT_EQ(LayoutFaults(window), "");
}
