// The library manager window in-process: its folders and copy id, the installed list and removal,
// installing packages (packed by the tests with gcab) from a folder with its limit, and the
// download run against a service on 127.0.0.1 that answers the subscription page with a
// "cookie_string" reply: a run that installs and closes the window, one that goes beside another
// user's package of that name, an error page in place of a package and its report, Cancel, and
// replies that must write nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <deque>
#include <functional>
#include <filesystem>
#include <fstream>
#include <regex>

#include "LibraryFixture.h"
#include "TestApp.h"
#include "TabsFit.h"
#include "UserInput.h"
#include "exchange/ToolFrameTools.h"
#include "platform/ContainedPath.h"
#include "platform/HttpTransfer.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "platform/WebBrowser.h"
#include "reportkit/frmReport.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "tests/EventWait.h"
#include "tests/LocalHttpServer.h"
#include "tests/ProcessMemory.h"
#include "tests/WebEngineTeardown.h"
#include "tests/readers/ScratchDir.h"
#include "tools/library/Catalyx.h"
#include "tools/library/PhotoDB.h"
#include "tools/library/frmPhotoDBAdd.h"
#include "tools/library/frmPhotoDBNew.h"

namespace fs = std::filesystem;

namespace {

const char kApp[] = "Halvorn-FileSystem";
const char kDone[] = "Photometric Catalyxes have been successfully installed and/or updated!";

class WebEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    platform::PrepareWebEngine(VELDRA_BIN_DIR);
    platform::SetWebProfileName("CatalyxKeeper");
    testApp();
    // The engine's profile lives in a folder that outlives every test's own home.
    ::setenv("VELDRA_HOME", engineHome_.path().c_str(), 1);
    platform::WebBrowser first;
    ::unsetenv("VELDRA_HOME");
  }

 private:
  ScratchDir engineHome_;
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WebEnvironment);

// Runs the event loop (never sleeping between events, which the browser engine's many small
// steps would wait for) until done() holds; false when ms pass first.
bool waitEvents(const std::function<bool()>& done, int ms = 30000) {
  if (done()) return true;
  QEventLoop loop;
  QTimer poll, limit;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  poll.start(10);
  limit.setSingleShot(true);
  limit.start(ms);
  loop.exec();
  return done();
}

struct Shown {
  std::string prompt, title;
  int style;
};

class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("VELDRA_HOME", home_.path().c_str(), 1);
    platform::SettingsStore::ResetInstance();
    Catalyx::LibraryAppName = kApp;
    Catalyx::LibrariesChanged = false;
    Catalyx::InstalledLibraryList.clear();
    VeldraMain::ScratchRecords.ReDim(0);
    rt::SetMsgBoxHook([this](const std::string& prompt, int style, const std::string& title) {
      shown_.push_back({prompt, title, style});
      if (answers_.empty()) return int(rt::vbOK);
      const int a = answers_.front();
      answers_.pop_front();
      return a;
    });
    ASSERT_TRUE(server_.listening());
    platform::SaveSetting(kApp, "Catalyx", "CatalyxCopyIDNo", "1234567-42");
  }
  void TearDown() override {
    PhotoDB::gsbCloseLibrary();
    rt::SetMsgBoxHook({});
    platform::SettingsStore::ResetInstance();
    ::unsetenv("VELDRA_HOME");
  }

  std::string halvorn() const { return home_.path() + "/documents/Halvorn"; }
  std::string downloads() const { return halvorn() + "/PhotometricData_DownloadedCatalyxFiles"; }
  std::string files() const { return halvorn() + "/PhotometricData_Files"; }

  // A package of a library (a real one, with its General row) and a picture; the bytes of the
  // package, which lies in `folder` when one is given.
  std::string Package(const std::string& base, const std::string& libraryFile, const std::string& folder,
                      const char* side = nullptr) {
    const fs::path src = fs::path(work_.path()) / ("src-" + base);
    fs::remove_all(src);
    fs::create_directories(src / "img");
    libfixture::Build((src / libraryFile).string(), {libfixture::Branch("B1", "Roadway")});
    std::ofstream(src / "img" / "a.jpg", std::ios::binary) << "jpeg";
    const std::string pdp = work_.file(base + ".pdp");
    fs::remove(pdp);
    const std::string command =
        "cd '" + src.string() + "' && gcab -c -z '" + pdp + "' '" + libraryFile + "' img/a.jpg >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    if (!folder.empty()) {
      fs::create_directories(folder);
      fs::copy_file(pdp, folder + "/" + base + ".pdp", fs::copy_options::overwrite_existing);
      if (side != nullptr) std::ofstream(folder + "/" + base + ".pdp.ini", std::ios::binary) << side << "\r\n";
    }
    return readText(pdp);
  }

  // A loaded manager window on the test's service.
  std::unique_ptr<frmPhotoDBAdd> Manager(QWidget* parent = nullptr) {
    auto m = std::make_unique<frmPhotoDBAdd>(parent);
    m->Form_Load();
    m->ServiceAddress = QUrl(server_.url("/svc/"));
    return m;
  }

  // Slots whose copies exist: name -> folder, in slot order from `first`.
  void Installed(int first, int count, const std::string& stem = "Lib") {
    const std::string folder = work_.file("installed") + "/";
    fs::create_directories(folder);
    platform::SettingsStore::Instance().Transaction([&] {
      for (int n = first; n < first + count; ++n) {
        const std::string k = std::to_string(n), copy = stem + k + "-{1}.cyx";
        std::ofstream(folder + copy) << "x";
        platform::SaveSetting(kApp, "Catalyx", "CatalyxName" + k, copy);
        platform::SaveSetting(kApp, "Catalyx", "CatalyxLocation" + k, folder);
        platform::SaveSetting(kApp, "Catalyx", "CatalyxMaster" + k, stem + k + ".cyx");
        platform::SaveSetting(kApp, "Catalyx", "CatalyxDateAdded" + k, "2026-01-0" + std::to_string(n % 9 + 1));
      }
    });
  }

  static std::string Get(const std::string& section, const std::string& key) {
    return platform::GetSetting(kApp, section, key);
  }
  static std::vector<std::string> Texts(QTreeWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(list->topLevelItem(i)->text(0).toStdString());
    return out;
  }
  std::vector<std::string> Prompts() const {
    std::vector<std::string> out;
    for (const Shown& s : shown_) out.push_back(s.prompt);
    return out;
  }

  // A subscription page whose form carries the reply as the service encodes it.
  static QByteArray Page(const QByteArray& reply) {
    return "<!DOCTYPE html>\n<html><body><form><input type=\"text\" name=\"other\" value=\"x\">"
           "<input type=\"hidden\" name=\"cookie_string\" value=\"" +
           QString::fromStdString(libfixture::ServiceEncoded(reply.toStdString())).toHtmlEscaped().toUtf8() +
           "\"></form></body></html>";
  }
  static QByteArray Entry(const std::string& folder, const std::string& file, std::size_t size, const std::string& name) {
    return QByteArray::fromStdString("<CATALYX>" + folder + "/" + file + "/" + std::to_string(size) + "/" + name +
                                     "</CATALYX>");
  }
  // The page the manager asks for while the subscriber id is 7.
  void Serve(const QByteArray& reply) {
    platform::SaveSetting(kApp, "Settings", "CatalyxSubscriberID", "7");
    server_.set("/svc/subscriber.php?sID=7", 200, "text/html", Page(reply));
  }
  void ServePackage(const std::string& path, const std::string& bytes, int trickleMs = 0) {
    LocalHttpServer::Route r;
    r.body = QByteArray::fromStdString(bytes);
    r.trickleMs = trickleMs;
    server_.set(QString::fromStdString(path), r);
  }

  ScratchDir home_, work_;
  std::vector<Shown> shown_;
  std::deque<int> answers_;
  LocalHttpServer server_;
};

TEST_F(ManagerTest, LoadMakesTheFoldersKeepsOrMakesTheCopyIdAndKeepsItsMinimumSize) {
  platform::SaveSetting(kApp, "FSSettings", "FSPhotoData_Files", work_.file("elsewhere"));
  auto m = Manager();
  EXPECT_TRUE(fs::is_directory(downloads()));
  EXPECT_TRUE(fs::is_directory(files()));  // made even though the setting names another folder
  EXPECT_EQ(m->DownloadFolder, downloads());
  EXPECT_EQ(m->PhotometricFilesFolder, work_.file("elsewhere"));
  EXPECT_EQ(m->txtPDPFolder->text().toStdString(), downloads());
  EXPECT_EQ(m->sstHVN->currentIndex(), 0);
  EXPECT_TRUE(m->fraProgressDownload->isHidden());
  EXPECT_TRUE(m->fraExtract->isHidden());
  EXPECT_EQ(Get("Catalyx", "CatalyxCopyIDNo"), "1234567-42");

  platform::SaveSetting(kApp, "Catalyx", "CatalyxCopyIDNo", "");
  m = Manager();
  const std::string id = Get("Catalyx", "CatalyxCopyIDNo");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(id, match, std::regex("([0-9]+)-([0-9]+)"))) << id;
  EXPECT_GE(std::stoll(match[1]), 99999);
  EXPECT_LE(std::stoll(match[1]), 9999999);

  m->resize(platform::TwipsToPixels(8000), platform::TwipsToPixels(3000));
  EXPECT_GE(m->width(), platform::TwipsToPixels(9700));
  EXPECT_GE(m->height(), platform::TwipsToPixels(4000));

  // Help and F1 open topic 905 (the help pages are missing here, which the help says).
  ToolFrame::HelpPath1 = ToolFrame::HelpPath2 = home_.path() + "/VeldraDesk-HTML.chm";
  m->cmdHelp->click();
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(m.get(), &f1);
  ASSERT_EQ(shown_.size(), 2u);
  for (const Shown& h : shown_) EXPECT_NE(h.prompt.find("/VeldraDesk-HTML/905.htm"), std::string::npos) << h.prompt;
}

TEST_F(ManagerTest, TheInstalledListAndRemoval) {
  Installed(0, 1, "Halvorn_Catalyx");
  Installed(1, 3, "Lib");
  // Slot 4's copy name differs from slot 1's only in case.
  std::ofstream(work_.file("installed/lib1-{1}.cyx")) << "x";
  platform::SaveSetting(kApp, "Catalyx", "CatalyxName4", "lib1-{1}.cyx");
  platform::SaveSetting(kApp, "Catalyx", "CatalyxLocation4", work_.file("installed") + "/");
  platform::SaveSetting(kApp, "Catalyx", "CatalyxMaster4", "lib1.cyx");
  fs::remove(work_.file("installed/Lib2-{1}.cyx"));  // a copy deleted outside the tool
  auto m = Manager();
  // Slot 0's master is its copy.
  EXPECT_EQ(Texts(m->lstPhotoDB), (std::vector<std::string>{"Halvorn_Catalyx0-{1}", "Lib1", "lib1", "Lib3"}));
  EXPECT_EQ(m->lstPhotoDB->topLevelItem(1)->text(1).toStdString(), "2026-01-02");
  EXPECT_EQ(Get("Catalyx", "CatalyxName2"), "Lib2-{1}.cyx");  // not listed, keys kept

  m->cmdRemove->click();
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Please select Photometric Catalyx(s) to remove."});
  EXPECT_EQ(shown_.back().title, "Remove");

  m->lstPhotoDB->topLevelItem(0)->setSelected(true);
  m->lstPhotoDB->topLevelItem(3)->setSelected(true);
  answers_ = {rt::vbNo};
  m->cmdRemove->click();
  EXPECT_EQ(shown_.back().prompt,
            "Do you really want to remove the following Photometric Catalyx(s) from your installed list?\r\n"
            "Halvorn_Catalyx0-{1} - CAUTION: This old style Catalyx file can not be added once removed\r\nLib3\r\n\r\n"
            "Note: Actual Photometric Catalyx file will not be deleted and can be installed later using the Advanced "
            "option. To unsubscribe to an Catalyx, go to the Download/Subscribe tab.");
  EXPECT_EQ(shown_.back().style, rt::vbYesNo + rt::vbExclamation);
  EXPECT_EQ(m->lstPhotoDB->topLevelItemCount(), 4);
  EXPECT_FALSE(Catalyx::LibrariesChanged);

  answers_ = {rt::vbYes};
  m->cmdRemove->click();
  EXPECT_EQ(Texts(m->lstPhotoDB), (std::vector<std::string>{"Lib1", "lib1"}));
  EXPECT_TRUE(Catalyx::LibrariesChanged);
  EXPECT_EQ(Get("Catalyx", "CatalyxRemove0"), "1");
  for (const char* n : {"0", "3"}) {
    EXPECT_EQ(Get("Catalyx", std::string("CatalyxName") + n), "");
    EXPECT_EQ(Get("Catalyx", std::string("CatalyxLocation") + n), "");
  }
  EXPECT_EQ(Get("Catalyx", "CatalyxMaster3"), "Lib3.cyx");
  EXPECT_EQ(Get("Catalyx", "CatalyxDateAdded3"), "2026-01-04");
  EXPECT_TRUE(fs::exists(work_.file("installed/Lib3-{1}.cyx")));
  ASSERT_EQ(Catalyx::InstalledLibraryList.size(), 2u);
  EXPECT_EQ(Catalyx::InstalledLibraryList[1].CopyName, "lib1-{1}.cyx");
}

TEST_F(ManagerTest, InstallingFromTheFolderWithItsLimitAndMessages) {
  Package("A", "Lib.cyx", downloads(), "Street Lights");
  Package("B", "B.cyx", downloads());
  auto m = Manager();
  m->show();
  ASSERT_TRUE(waitEvents([&] { return m->lstPDPFiles->topLevelItemCount() == 2; }, 60000));
  EXPECT_EQ(Texts(m->lstPDPFiles), (std::vector<std::string>{"Street Lights", "B"}));
  EXPECT_TRUE(m->txtNoPDPFiles->isHidden());

  m->cmdExtract->click();
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Nothing has been selected to Add."});
  EXPECT_EQ(shown_.back().title, "Photometric Catalyxes");

  // With 249 libraries listed two packages are too many; one is taken.
  Installed(1, 249);
  m->msbLoadDBs();
  m->cmdSelectAll->click();
  shown_.clear();
  m->cmdExtract->click();
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Sorry, unable to add any more Photometric Catalyxes, please remove "
                                                "one or more Photometric Catalyxes and try again."});
  EXPECT_TRUE(m->isVisible());

  // Every slot holds a name now: the copy is made, the package fails with the reason.
  m->lstPDPFiles->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  shown_.clear();
  platform::SaveSetting(kApp, "Catalyx", "CatalyxName250", "Gone-{1}.cyx");
  m->cmdExtract->click();
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Unable to create copy of selected Catalyx File for A: no free library "
                                                "slot. Catalyx will not be installed."});
  EXPECT_EQ(shown_.back().title, "Extract and Install Catalyx");
  EXPECT_TRUE(fs::exists(files() + "/A/Street Lights-{1234567-42}.cyx"));
  EXPECT_TRUE(m->isVisible());
  EXPECT_EQ(m->lstPDPFiles->topLevelItem(0)->checkState(0), Qt::Unchecked);
  EXPECT_FALSE(m->fraLocal->isHidden());

  // Room again: the package installs, the window closes.
  platform::SaveSetting(kApp, "Catalyx", "CatalyxName250", "");
  m->msbLoadDBs();
  shown_.clear();
  m->lstPDPFiles->topLevelItem(0)->setCheckState(0, Qt::Checked);
  m->cmdExtract->click();
  EXPECT_EQ(Prompts(), std::vector<std::string>{kDone});
  EXPECT_FALSE(m->isVisible());
  EXPECT_EQ(Get("Catalyx", "CatalyxName250"), "Street Lights-{1234567-42}.cyx");
  EXPECT_EQ(Get("Catalyx", "CatalyxLocation250"), files() + "/A/");
  EXPECT_TRUE(Catalyx::LibrariesChanged);
}

TEST_F(ManagerTest, APackageWithoutALibraryShowsBothMessagesAndKeepsTheWindowOpen) {
  fs::create_directories(work_.file("src"));
  std::ofstream(work_.file("src/readme.txt")) << "no library";
  const std::string command = "cd '" + work_.file("src") + "' && gcab -c '" + downloads() + "/C.pdp' readme.txt";
  fs::create_directories(downloads());
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto m = Manager();
  m->show();
  ASSERT_TRUE(waitEvents([&] { return m->lstPDPFiles->topLevelItemCount() == 1; }, 60000));
  m->cmdSelectAll->click();
  // Close, Esc and the close box do nothing while the installation runs.
  bool closedDuring = false;
  QObject::connect(m->pgbExtract, &QProgressBar::valueChanged, m.get(), [&] {
    m->cmdClose->click();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(m.get(), &esc);
    m->close();
    closedDuring = closedDuring || !m->isVisible();
  });
  m->cmdExtract->click();
  EXPECT_FALSE(closedDuring);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].prompt, "Catalyx Reference File does not exist for C (not included in package, file may be corrupt).");
  EXPECT_EQ(shown_[1].prompt.rfind("Unable to install Catalyx File for - C, is not a valid Catalyx File.", 0), 0u);
  EXPECT_TRUE(m->isVisible());
  // Close and Esc close the window when nothing runs.
  m->cmdClose->click();
  EXPECT_FALSE(m->isVisible());
}

// A library file of the user's own where the package brings its library is asked about (a Yes/No
// box, No the default, naming the file) and after No the folder stays byte for byte; a library with
// a costly generated column is refused by the check.
TEST_F(ManagerTest, TheUsersOwnFolderIsAskedAboutAndACostlyLibraryIsRefused) {
  Package("Outdoor", "Outdoor.cyx", downloads());
  fs::create_directories(files() + "/Outdoor");
  const std::string mine = files() + "/Outdoor/mywork.ies", own = files() + "/Outdoor/Outdoor.cyx";
  std::ofstream(mine, std::ios::binary) << "IESNA:LM-63-2002\r\n[TEST] the user's own\r\n";
  std::ofstream(own, std::ios::binary) << "the user's own library";
  const fs::path src = work_.file("src-G");
  fs::create_directories(src);
  libfixture::BuildWithCostlyNodeType((src / "G.cyx").string(), 3000);
  const std::string command = "cd '" + src.string() + "' && gcab -c -z '" + downloads() + "/G.pdp' G.cyx >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);

  auto m = Manager();
  m->show();
  ASSERT_TRUE(waitEvents([&] { return m->lstPDPFiles->topLevelItemCount() == 2; }, 5000));
  m->cmdSelectAll->click();
  answers_ = {rt::vbNo};
  m->cmdExtract->click();
  ASSERT_EQ(shown_.size(), 3u) << (shown_.empty() ? "" : shown_.back().prompt);
  // The question comes as the package is unpacked, the outcomes at the end in the list's order.
  EXPECT_EQ(shown_[0].prompt, "The folder " + files() + "/Outdoor holds files that were not installed with a "
                              "Catalyx, and the Catalyx Outdoor brings files in their place:\r\n    Outdoor.cyx\r\n"
                              "Replace them? Your other files in the folder stay as they are.");
  EXPECT_EQ(shown_[0].style, rt::vbYesNo + rt::vbExclamation + rt::vbDefaultButton2);
  EXPECT_EQ(shown_[1].prompt.rfind("Unable to install Catalyx File for - G, is not a valid Catalyx File.", 0), 0u);
  EXPECT_EQ(shown_[2].prompt.rfind("Catalyx File for - Outdoor was not installed", 0), 0u);
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(files())) left.push_back(e.path().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{files() + "/Outdoor", own, mine}));
  EXPECT_EQ(readText(mine), "IESNA:LM-63-2002\r\n[TEST] the user's own\r\n");
  EXPECT_EQ(readText(own), "the user's own library");
  EXPECT_TRUE(m->isVisible());
  EXPECT_EQ(Get("Catalyx", "CatalyxName1"), "");
}

// Closes the next report window that opens and gives its text.
std::string CloseNextReport(int ms = 30000) {
  std::string text;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* r = qobject_cast<frmReport*>(QApplication::activeModalWidget())) {
      text = r->rtfReport->toPlainText().toStdString();
      EXPECT_TRUE(r->cmdHelp->isVisible());
      EXPECT_EQ(r->HelpID, 906);
      r->cmdHelp->click();
      r->cmdOk_Click();
    }
  });
  poll.start();
  waitEvents([&] { return !text.empty(); }, ms);
  return text;
}

TEST_F(ManagerTest, ADownloadRunInstallsAndTheBrowserListsTheNewLibrary) {
  const std::string bytes = Package("A", "Lib.cyx", "");
  ServePackage("/svc/uploads/lib%20one/A.pdp", bytes);
  Serve("<SID>0042</SID>" + Entry("lib one", "A.pdp", bytes.size(), "Road/Lights"));
  frmPhotoDBNew browser;
  browser.ShowManager = [this](frmPhotoDBNew& owner) {
    auto m = Manager(&owner);
    m->exec();
  };
  browser.cmdManage_Click();
  EXPECT_EQ(Prompts(), std::vector<std::string>{kDone}) << server_.requests().join(" ").toStdString();
  EXPECT_EQ(Get("Settings", "CatalyxSubscriberID"), "42");
  EXPECT_EQ(readText(downloads() + "/A.pdp"), bytes);
  EXPECT_EQ(readText(downloads() + "/A.pdp.ini"), "Road/Lights\r\n");
  // The library name holds "/": the folder and the master take one plain name.
  EXPECT_TRUE(fs::exists(files() + "/Road_Lights/Road_Lights.cyx"));
  ASSERT_EQ(browser.cbxPhotoDB->count(), 1);
  EXPECT_EQ(browser.cbxPhotoDB->itemText(0).toStdString(), "Road_Lights");
  EXPECT_EQ(server_.requestCount("/svc/subscriber.php?sID=7"), 1);
}

// In a download folder that users share, a package of that name, or its side file, that another
// user keeps stays as it is: this user's download goes beside it, "A (<login>).pdp" with its side
// file, and is installed from there; when that name is another's too the package fails and
// nothing of the others' is touched.
TEST_F(ManagerTest, ADownloadGoesBesideAnotherUsersPackageOfThatName) {
  if (::geteuid() != 0) GTEST_SKIP() << "a file of another user's needs the superuser to make";
  const std::string beside = "A (" + platform::LoginName() + ").pdp";
  const struct {
    const char* what;
    std::vector<std::string> theirs;  // in the download folder, another user's
    std::string mine;                 // where this user's package goes; empty: it fails
  } cases[] = {
      {"their package", {"A.pdp"}, beside},
      {"their side file", {"A.pdp.ini"}, beside},
      {"both names theirs", {"A.pdp", beside}, ""},
  };
  ToolFrame::HelpPath1 = ToolFrame::HelpPath2 = home_.path() + "/VeldraDesk-HTML.chm";
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string library = "Lights" + std::to_string(++n);
    const std::string bytes = Package("A", "Lib.cyx", "");
    ServePackage("/svc/uploads/f/A.pdp", bytes);
    Serve("<SID>7</SID>" + Entry("f", "A.pdp", bytes.size(), library));
    fs::remove_all(downloads());
    fs::create_directories(downloads());
    for (const std::string& name : c.theirs) {
      std::ofstream(downloads() + "/" + name) << "their " << name;
      ASSERT_EQ(::chown((downloads() + "/" + name).c_str(), 65534, 65534), 0);
    }
    shown_.clear();
    answers_ = {rt::vbYes};
    auto m = Manager();
    m->show();
    if (c.mine.empty()) {
      EXPECT_EQ(CloseNextReport(),
                "Download Photometric Database Files Problem Report:\n\nFilename: A.pdp - Not downloaded (The "
                "package file A.pdp and the name beside it belong to other users.)\n\n");
    }
    ASSERT_TRUE(waitEvents([&] { return !m->isVisible(); }, 60000));
    for (const std::string& name : c.theirs) EXPECT_EQ(readText(downloads() + "/" + name), "their " + name);
    if (c.mine.empty()) {
      EXPECT_FALSE(fs::exists(files() + "/" + library));
      continue;
    }
    EXPECT_EQ(Prompts(), std::vector<std::string>{kDone});
    EXPECT_EQ(readText(downloads() + "/" + c.mine), bytes);
    EXPECT_EQ(readText(downloads() + "/" + c.mine + ".ini"), library + "\r\n");
    EXPECT_TRUE(fs::exists(files() + "/" + library + "/" + library + ".cyx"));
  }
}

// The user works in the browser with a library open: Manage, the Remove tab, a click on another
// library's row, Remove (answered Yes), Close. The browser's list then holds the rest, the one open among them
// (its copy, held open as it is read, is no corrupt copy), and a slot saved with keys in other
// cases of their letters; the user picks that one from the list with the mouse and the keys.
TEST_F(ManagerTest, AfterARemovalInTheManagerTheBrowserKeepsTheOpenLibraryAndTheUserPicksAnother) {
  const std::string folder = work_.file("installed") + "/";
  fs::create_directories(folder);
  const auto library = [&](int n, const std::string& name, const std::vector<std::string>& keys) {
    libfixture::Build(folder + name + ".cyx", {libfixture::Branch(name + "-key", name)});
    fs::copy_file(folder + name + ".cyx", folder + name + "-{1}.cyx");
    const std::string k = std::to_string(n);
    platform::SaveSetting(kApp, "Catalyx", keys[0] + k, name + "-{1}.cyx");
    platform::SaveSetting(kApp, "Catalyx", keys[1] + k, folder);
    platform::SaveSetting(kApp, "Catalyx", keys[2] + k, name + ".cyx");
  };
  library(1, "Alpha", {"CatalyxName", "CatalyxLocation", "CatalyxMaster"});
  library(2, "Beta", {"CatalyxName", "CatalyxLocation", "CatalyxMaster"});
  library(9, "Mixed", {"catalyxname", "CATALYXLOCATION", "CatalyxMASTER"});
  Catalyx::HostCommandKey = "VeldraZV";
  Catalyx::InstanceKey = "7";
  frmPhotoDBNew browser;
  browser.ShowManager = [this](frmPhotoDBNew& owner) {
    auto m = Manager(&owner);
    QTimer::singleShot(0, m.get(), [&] {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(m.get(), 30000));
      EXPECT_EQ(Texts(m->lstPhotoDB), (std::vector<std::string>{"Alpha", "Beta", "Mixed"}));
      QTabBar* tabs = m->sstHVN->tabBar();
      userinput::clickAt(tabs, tabs->tabRect(1).center());
      QTreeWidgetItem* beta = m->lstPhotoDB->topLevelItem(1);
      userinput::clickAt(m->lstPhotoDB->viewport(), m->lstPhotoDB->visualItemRect(beta).center());
      answers_ = {rt::vbYes};
      userinput::clickAt(m->cmdRemove);
      userinput::clickAt(m->cmdClose);
    });
    m->exec();
  };
  browser.Form_Load();
  browser.msbLoadCatalyx();
  ASSERT_TRUE(userinput::showActive(browser));
  ASSERT_EQ(browser.cbxPhotoDB->count(), 3);
  ASSERT_EQ(browser.cbxPhotoDB->currentText(), "Alpha");

  userinput::clickAt(browser.cmdManage);
  EXPECT_EQ(Get("Catalyx", "CatalyxName2"), "") << "removed";
  EXPECT_EQ(Prompts().size(), 1u) << "the removal's question and no other: " << Prompts().back();
  ASSERT_EQ(browser.cbxPhotoDB->count(), 2);
  EXPECT_EQ(browser.cbxPhotoDB->itemText(0), "Alpha");
  EXPECT_EQ(browser.cbxPhotoDB->itemText(1), "Mixed");
  EXPECT_EQ(browser.cbxPhotoDB->currentText(), "Alpha") << "the library that was open";
  EXPECT_EQ(Get("Catalyx", "CatalyxName1"), "Alpha-{1}.cyx");
  EXPECT_EQ(browser.cbxParentNodes->currentText(), "Alpha-key") << "its branch";

  userinput::clickAt(browser.cbxPhotoDB);
  ASSERT_TRUE(waitFor([&] { return browser.cbxPhotoDB->view()->isVisible(); })) << "the list opens";
  userinput::press(Qt::Key_Down);
  userinput::press(Qt::Key_Return);
  EXPECT_EQ(browser.cbxPhotoDB->currentText(), "Mixed");
  EXPECT_EQ(Catalyx::CurrentLibraryPath, folder + "Mixed-{1}.cyx");
  EXPECT_EQ(browser.cbxParentNodes->currentText(), "Mixed-key") << "its branch";
  EXPECT_EQ(Get("Catalyx", "CatalyxCurName"), "Mixed.cyx");
}

TEST_F(ManagerTest, AnErrorPageFailsItsPackageAndTheReportSaysSo) {
  const std::string bytes = Package("B", "B.cyx", "");
  ServePackage("/svc/uploads/f/A.pdp", "\n<HTML><body>no such file</body></html>");
  ServePackage("/svc/uploads/f/B.pdp", bytes);
  Serve("<SID>7</SID>" + Entry("f", "A.pdp", 100, "A") + Entry("f", "B.pdp", bytes.size(), "B"));
  ToolFrame::HelpPath1 = ToolFrame::HelpPath2 = home_.path() + "/VeldraDesk-HTML.chm";
  auto m = Manager();
  answers_ = {rt::vbYes};
  m->show();
  const std::string report = CloseNextReport();
  EXPECT_EQ(report,
            "Download Photometric Database Files Problem Report:\n\nFilename: A.pdp - Not downloaded ()\n\n"
            "Filename: B.pdp - Successfully downloaded (can add using Advanced option)\n\n");
  ASSERT_TRUE(waitEvents([&] { return !m->isVisible(); }, 60000));
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].title, "Download");
  EXPECT_NE(shown_[1].prompt.find("/VeldraDesk-HTML/906.htm"), std::string::npos) << shown_[1].prompt;
  EXPECT_EQ(shown_[0].style, rt::vbYesNo + rt::vbExclamation);
  // Nothing is installed; what arrived stays for the Advanced tab.
  EXPECT_EQ(readText(downloads() + "/B.pdp"), bytes);
  EXPECT_FALSE(fs::exists(files() + "/B"));
  EXPECT_EQ(Get("Catalyx", "CatalyxName1"), "");
}

TEST_F(ManagerTest, AnEndlessBodyFailsItsPackageOnlyWithoutFillingTheMemory) {
  const std::string bytes = Package("B", "B.cyx", "");
  LocalHttpServer::Route endless;
  endless.endless = qint64{1} << 30;
  server_.set("/svc/uploads/f/A.pdp", endless);
  ServePackage("/svc/uploads/f/B.pdp", bytes);
  Serve("<SID>7</SID>" + Entry("f", "A.pdp", 150 << 20, "A") + Entry("f", "B.pdp", bytes.size(), "B") +
        Entry("f", "C.pdp", 300 << 20, "C"));
  auto m = Manager();
  answers_ = {rt::vbYes};
  const long before = StatusMb("VmRSS:");
  ResetPeakResident();
  m->show();
  // 150 MB through the window's 1 KB chunks: minutes on a machine under load.
  const std::string report = CloseNextReport(240000);
  EXPECT_EQ(report,
            "Download Photometric Database Files Problem Report:\n\n"
            "Filename: A.pdp - Not downloaded (The file is larger than 157286400 bytes.)\n\n"
            "Filename: B.pdp - Successfully downloaded (can add using Advanced option)\n\n"
            "Filename: C.pdp - Not downloaded (The file is larger than 268435456 bytes.)\n\n");
  const long peak = StatusMb("VmHWM:");
  EXPECT_LT(peak - before, 100) << "MB more at the peak than before, of " << before;
  // The failed package leaves no file; the one beyond the cap was never asked for.
  EXPECT_FALSE(fs::exists(downloads() + "/A.pdp"));
  EXPECT_FALSE(fs::exists(downloads() + "/A.pdp.ini"));
  EXPECT_EQ(readText(downloads() + "/B.pdp"), bytes);
  EXPECT_EQ(server_.requestCount("/svc/uploads/f/C.pdp"), 0);
  EXPECT_FALSE(fs::exists(downloads() + "/C.pdp"));
}

// A package whose data comes more slowly than the transfer's minimum rate (its window shortened
// here to half a second), one that keeps that rate but comes at less than a package's minimum
// average (a 256 MB package at 300 bytes a second would take ten days), and one whose body ends
// short of the size the reply announced each fail as a timed-out one does: their files are
// removed and the run goes on.
TEST_F(ManagerTest, APackageTooSlowOrShortFailsAndTheRunGoesOn) {
  const std::string bytes = Package("B", "B.cyx", "");
  ServePackage("/svc/uploads/f/A.pdp", std::string(4000, 'a'), 25);  // 40 bytes a second
  LocalHttpServer::Route slow;
  slow.body = QByteArray(20000, 'd');
  slow.trickleFrom = 1000;  // a kilobyte at once, then some 250 bytes a second
  slow.trickleMs = 4;
  server_.set("/svc/uploads/f/D.pdp", slow);
  ServePackage("/svc/uploads/f/C.pdp", std::string(3000, 'c'));
  ServePackage("/svc/uploads/f/B.pdp", bytes);
  Serve("<SID>7</SID>" + Entry("f", "A.pdp", 4000, "A") + Entry("f", "D.pdp", 20000, "D") +
        Entry("f", "C.pdp", 5000, "C") + Entry("f", "B.pdp", bytes.size(), "B"));
  auto m = Manager();
  m->Inet2->SetMinimumRate(100, 500);
  answers_ = {rt::vbYes};
  m->show();
  EXPECT_EQ(CloseNextReport(60000),
            "Download Photometric Database Files Problem Report:\n\n"
            "Filename: A.pdp - Not downloaded (The server sent fewer than 100 bytes in 0.5 seconds.)\n\n"
            "Filename: D.pdp - Not downloaded (The server sent fewer than 4096 bytes a second on average.)\n\n"
            "Filename: C.pdp - Not downloaded (The package ended after 3000 of its 5000 bytes.)\n\n"
            "Filename: B.pdp - Successfully downloaded (can add using Advanced option)\n\n");
  for (const char* gone : {"A.pdp", "A.pdp.ini", "D.pdp", "D.pdp.ini", "C.pdp", "C.pdp.ini"})
    EXPECT_FALSE(fs::exists(downloads() + "/" + gone)) << gone;
  EXPECT_EQ(readText(downloads() + "/B.pdp"), bytes);
}

TEST_F(ManagerTest, CancelRemovesThePartialPackageAndShowsThePageAgain) {
  std::string bytes(300000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7919 % 251);
  ServePackage("/svc/uploads/f/A.pdp", bytes);
  const QByteArray reply = "<SID>7</SID>" + Entry("f", "A.pdp", bytes.size(), "A");
  Serve(reply);
  const QByteArray plain = "<html><body>subscriptions</body></html>";
  auto m = Manager();
  // Cancel arrives while the chunks are written; the page shown again holds the same reply.
  QObject::connect(m->pgbDownload, &QProgressBar::valueChanged, m.get(), [&](int value) {
    if (value < 10 || !m->Downloading || m->CancelRun) return;
    m->cmdCancel->click();
  });
  m->show();
  ASSERT_TRUE(waitEvents(
      [&] { return server_.requestCount("/svc/subscriber.php?sID=7") == 2 && !m->Downloading && !m->WebBrowser1->Busy(); },
      30000));
  // Cancel stops the run: the reply of the page it loads again does not start it once more.
  waitEvents([] { return false; }, 500);
  EXPECT_FALSE(m->Downloading);
  EXPECT_EQ(server_.requestCount("/svc/uploads/f/A.pdp"), 1);
  EXPECT_TRUE(m->isVisible());
  EXPECT_TRUE(m->fraProgressDownload->isHidden());
  EXPECT_FALSE(m->WebBrowser1->isHidden());
  // Half a package would be listed for installation as if it were whole.
  EXPECT_FALSE(fs::exists(downloads() + "/A.pdp"));
  EXPECT_FALSE(fs::exists(downloads() + "/A.pdp.ini"));
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(Get("Catalyx", "CatalyxName1"), "");
  // The estimates came with the chunks.
  EXPECT_EQ(m->labTotalTimePackage->text().toStdString().rfind("Estimated total time to complete :", 0), 0u);
  EXPECT_EQ(m->labTimeLeftPackage->text().toStdString().rfind("Estimated time left to completion : ", 0), 0u);
  EXPECT_EQ(m->labTimeofCompletionPackage->text().toStdString().rfind("Estimated time of completion : ", 0), 0u);

  // A transfer still on its way stops at once; Close does nothing while the run is on, the close
  // box cancels it.
  QObject::disconnect(m->pgbDownload, nullptr, m.get(), nullptr);
  ServePackage("/svc/uploads/f/A.pdp", bytes, 50);
  Serve(reply);
  m->msbLoadPDPFileswww();
  ASSERT_TRUE(waitEvents([&] { return m->Downloading; }, 30000));
  server_.set("/svc/subscriber.php?sID=7", 200, "text/html", plain);
  m->cmdClose->click();
  EXPECT_TRUE(m->isVisible());
  EXPECT_TRUE(m->Downloading);
  m->close();
  EXPECT_FALSE(m->Downloading);
  EXPECT_TRUE(m->isVisible());
  EXPECT_FALSE(fs::exists(downloads() + "/A.pdp"));
  EXPECT_FALSE(fs::exists(downloads() + "/A.pdp.ini"));
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ManagerTest, RepliesThatMustWriteNothing) {
  const std::string bytes = Package("A", "Lib.cyx", "");
  ServePackage("/svc/uploads/f/A.pdp", bytes);
  const QByteArray good = "<SID>9</SID>" + Entry("f", "A.pdp", bytes.size(), "A");

  // The same reply on a page of another origin is not read.
  LocalHttpServer other;
  other.set("/page.html", 200, "text/html", Page(good));
  server_.set("/svc/subscriber.php?sID=7", 200, "text/html", "<html><body>hello</body></html>");
  platform::SaveSetting(kApp, "Settings", "CatalyxSubscriberID", "7");
  auto m = Manager();
  m->show();
  ASSERT_TRUE(waitEvents([&] { return server_.requestCount("/svc/subscriber.php?sID=7") == 1; }, 30000));
  bool loaded = false;
  QObject::connect(m->WebBrowser1, &platform::WebBrowser::DownloadComplete, m.get(), [&] { loaded = true; });
  m->WebBrowser1->Navigate(other.url("/page.html"));
  ASSERT_TRUE(waitEvents([&] { return loaded && m->WebBrowser1->LocationURL() == other.url("/page.html"); }, 30000));
  waitEvents([] { return false; }, 300);
  EXPECT_FALSE(m->Downloading);
  EXPECT_EQ(server_.requestCount("/svc/uploads/f/A.pdp"), 0);
  EXPECT_EQ(Get("Settings", "CatalyxSubscriberID"), "7");

  // A reply naming a file outside the download folder fails that package and fetches nothing.
  answers_ = {rt::vbNo};
  m->msbReadReply(libfixture::ServiceEncoded(
      ("<SID>9</SID>" + Entry("..", "x.pdp", 10, "X") + Entry("f", "..\\x.pdp", 10, "Y")).toStdString()));
  ASSERT_TRUE(waitEvents([&] { return !m->isVisible(); }, 60000));
  EXPECT_EQ(Prompts().size(), 1u);
  EXPECT_FALSE(fs::exists(halvorn() + "/x.pdp"));
  EXPECT_FALSE(fs::exists(halvorn() + "/x.pdp.ini"));
  EXPECT_EQ(server_.requests().filter("x.pdp").size(), 0);
  EXPECT_EQ(Get("Catalyx", "CatalyxName1"), "");
}

// The update notice of the browser window: the service answers checkUpdates.php with a cookie
// whose name, URL-encoded, holds the marker.
TEST_F(ManagerTest, TheUpdateNoticeShowsOnlyForTheExactMarker) {
  struct Case {
    const char* id;
    const char* cookie;  // the Set-Cookie line, or none
    bool requested, shown;
  };
  const Case cases[] = {
      {"", nullptr, false, false},
      {"0", nullptr, false, false},
      {"12", "Set-Cookie: %3CUPDATES%3EYES=1; Path=/", true, true},
      {"12", "Set-Cookie: %3Cupdates%3Eyes=1; Path=/", true, false},
      {"0012", "Set-Cookie: x%3CUPDATES%3EYES%3Cy=1; Path=/", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + (c.cookie ? c.cookie : "-"));
    platform::DeleteWebCookies("127.0.0.1");
    platform::SaveSetting(kApp, "Settings", "CatalyxSubscriberID", c.id);
    LocalHttpServer service;
    LocalHttpServer::Route r;
    r.contentType = "text/html";
    r.body = "<html><body>checked</body></html>";
    if (c.cookie) r.headers << c.cookie;
    service.set("/svc/checkUpdates.php?sID=12", r);
    frmPhotoDBNew browser;
    browser.ServiceAddress = QUrl(service.url("/svc/"));
    browser.msbCheckforUpdatesWWW();
    EXPECT_EQ(browser.tmrCheckForDownloadCookie.isActive(), c.requested);
    if (!c.requested) {
      EXPECT_EQ(browser.WebBrowser1, nullptr);
      continue;
    }
    ASSERT_TRUE(waitEvents([&] { return !browser.tmrCheckForDownloadCookie.isActive(); }, 30000));
    EXPECT_EQ(service.requestCount("/svc/checkUpdates.php?sID=12"), 1);
    EXPECT_EQ(!browser.fraUpdatesAvail->isHidden(), c.shown);
    if (!c.shown) continue;
    // The notice shows with its picture, the style's information sign at 16 pixels.
    EXPECT_EQ(browser.imgUpdateAvail->pixmap().size(), QSize(16, 16));
    // A click on the notice hides it and opens the manager.
    int opened = 0;
    browser.ShowManager = [&](frmPhotoDBNew&) { ++opened; };
    browser.labUpdateAvail_Click();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(browser.fraUpdatesAvail->isHidden());
    EXPECT_FALSE(browser.tmrCheckForDownloadCookie.isActive());
  }
}

// The subscription page deletes the service's cookies before it loads, so that a cookie found
// afterwards comes from a later answer.
TEST_F(ManagerTest, TheSubscriptionPageDeletesTheServicesCookies) {
  LocalHttpServer::Route r;
  r.contentType = "text/html";
  r.body = "<html><body>set</body></html>";
  r.headers << "Set-Cookie: %3CUPDATES%3EYES=1; Path=/";
  server_.set("/set.html", r);
  auto m = Manager();
  bool loaded = false;
  QObject::connect(m->WebBrowser1, &platform::WebBrowser::DownloadComplete, m.get(), [&] { loaded = true; });
  m->WebBrowser1->Navigate(server_.url("/set.html"));
  ASSERT_TRUE(waitEvents([&] { return loaded && !platform::WebCookies("127.0.0.1").isEmpty(); }, 30000));
  EXPECT_TRUE(platform::WebCookies("localhost").isEmpty());
  m->msbLoadPDPFileswww();
  EXPECT_TRUE(platform::WebCookies("127.0.0.1").isEmpty());
}

// The manager at its starting size, each tab in turn: no child clipped or over another.
TEST_F(ManagerTest, EveryTabGivesEveryChildTheRoomItNeeds) {
  auto m = Manager();
  EXPECT_EQ(LayoutFaultsOfEachTab(*m, *m->sstHVN), "");
}

// "Manage..." opens the manager centred on the screen, wherever the browser stands; along a side
// where the screen is smaller than the window, the window's top left stays on the screen.
TEST_F(ManagerTest, TheManagerOpensCentredOnTheScreen) {
  frmPhotoDBNew browser;
  QRect shown, inside;  // the window with its frame, and within it
  browser.ShowManager = [&](frmPhotoDBNew& owner) {
    auto m = Manager(&owner);
    QTimer::singleShot(0, m.get(), [&] {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(m.get(), 30000));
      shown = m->frameGeometry();
      inside = m->geometry();
      userinput::clickAt(m->cmdClose);
    });
    m->exec();
  };
  browser.Form_Load();
  ASSERT_TRUE(userinput::showActive(browser));
  const QRect screen = browser.screen()->availableGeometry();
  browser.move(screen.topLeft());
  userinput::clickAt(browser.cmdManage);
  ASSERT_FALSE(shown.isEmpty());
  // The frame, which the desktop adds once the window shows, may take its own width off the centre.
  const struct {
    const char* side;
    int start, size, frame, screenStart, screenSize;
  } sides[] = {{"across", shown.x(), shown.width(), shown.width() - inside.width(), screen.x(), screen.width()},
               {"down", shown.y(), shown.height(), shown.height() - inside.height(), screen.y(), screen.height()}};
  for (const auto& a : sides) {
    SCOPED_TRACE(a.side);
    if (a.size <= a.screenSize)
      EXPECT_LE(std::abs(2 * a.start + a.size - (2 * a.screenStart + a.screenSize)), a.frame + 2) << a.start;
    else
      EXPECT_EQ(a.start, a.screenStart);
  }
}

}  // namespace
