// The library browser in-process against a fake host: the scan of the installed libraries with
// its messages, the tree and its check rules, the details, the send with the host's limit and
// the readers by extension, and the close that the next start restores.
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QImage>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numeric>

#include "LibraryFixture.h"
#include "TestApp.h"
#include "TabsFit.h"
#include "UserInput.h"
#include "exchange/ExchangeFixture.h"
#include "exchange/ToolFrame.h"
#include "platform/ImageControl.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "readers/VeldraMain.h"
#include "runtime/TextFile.h"
#include "tests/EventWait.h"
#include "tests/FileNames.h"
#include "tests/ProcessMemory.h"
#include "tools/library/CatalyxDetails.h"
#include "tools/library/PhotoDB.h"
#include "tools/library/frmPhotoDBNew.h"

namespace fs = std::filesystem;

namespace {

// Builds libraries from a folder of photometric files, enters them in numbered settings slots, and
// drives one browser form through its controls and handlers. A timer in the fixture plays the
// host: it takes commands from the mailbox, logs them, reads the records that come with a send and
// answers requests for the loaded count. Form and host share one event loop, so a test has to let
// events run before it looks at what was sent. The open library and the Catalyx and VeldraMain
// values are shared by the whole process, so set-up resets those it relies on, and a second start
// within a test first closes the library.
const char* kApp = "Halvorn-FileSystem";
// A small photometric file the library tool reads: one plane, light up to the horizontal (so no
// LCS zones).
const char* kHorizonIes =
    "IESNA:LM-63-2002\r\nTILT=NONE\r\n1 1000 1 3 1 1 1 0 0 0\r\n1 1 50\r\n0 45 90\r\n0\r\n100 80 60\r\n";

// Holds the fake host, the library folder and the one live form. The home folder and the list of
// prompts shown come from the base class.
class BrowserTest : public ExchangeTest {
 protected:
  // The base set-up runs first because libs_ is built on home_, and the application has to exist
  // before host_ starts, since a timer needs an event loop. The instance key 7 set here is the
  // last field of every command the tests expect from the form, as in
  // "SendNewData,CatalyxKeeper,7".
  void SetUp() override {
    ExchangeTest::SetUp();
    testApp();
    Catalyx::LibraryAppName = kApp;
    Catalyx::HostCommandKey = "VeldraZV";
    Catalyx::InstanceKey = "7";
    Catalyx::HostLoadedCount = 0;
    // The record list and the loaded count outlive a form, so what an earlier test left would
    // otherwise count in this one.
    Catalyx::SentRecords.ReDim(0);
    libs_ = home_ + "/libs/";
    // Two top folders give two branches: B1 is Indoor with two files, B2 is Roadway with Area and
    // its five files. The node counts in the tests rest on this layout, so a file added here
    // changes them.
    fs::create_directories(libs_ + "Roadway/Area");
    fs::create_directories(libs_ + "Indoor");
    for (const char* f : {"pv_relative_photometry.ies", "pv_metric_units.ies", "pv_round_opening.ies",
                          "pv_point_opening.ies", "pv_sphere_opening.ies"})
      fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + f, libs_ + "Roadway/Area/" + f);
    // The new name sorts before quarter.tml, which makes this file the first child of Indoor.
    libfixture::CopyWithCrLf(std::string(VELDRA_CORPUS) + "/ldt/pv_relative.ldt", libs_ + "Indoor/metadata.ldt");
    fs::copy_file(std::string(VELDRA_FIXTURES) + "/tm14/typec_quarter.tml", libs_ + "Indoor/quarter.tml");
    host_.setInterval(5);
    // The tick handler captures the fixture, so the timer must not run once the fixture is being
    // taken down.
    QObject::connect(&host_, &QTimer::timeout, [this] { hostTick(); });
    host_.start();
  }
  // The host stops first so that no tick runs against a half-removed fixture. The form goes before
  // the library it shows is closed, and the base class cleans up last because the library files
  // lie under its home folder.
  void TearDown() override {
    host_.stop();
    form_.reset();
    PhotoDB::gsbCloseLibrary();
    ExchangeTest::TearDown();
  }
  // Installs the library built from libs_ in slot n as master "<name>.cyx" with its copy.
  void install(int n, const std::string& name, const std::vector<std::string>& options = {}) {
    // The builder reports success as an empty string. A failed assertion here leaves only
    // install(), not the test that called it, so the later failures of such a test are
    // consequences of this one.
    ASSERT_EQ(libfixture::CyxBuild(libs_, libs_ + name + ".cyx", options), "");
    // The copy is taken straight from the master, so the scan finds nothing changed and stays
    // silent. Overwriting lets a test install the same name again.
    fs::copy_file(libs_ + name + ".cyx", libs_ + name + "-{1}.cyx", fs::copy_options::overwrite_existing);
    slot(n, name + "-{1}.cyx", libs_, name + ".cyx");
  }
  // Writes the three values of one slot and checks nothing, which is what lets tests register
  // slots whose files are absent or damaged. The location must end in a slash, because paths are
  // made by putting the file name directly behind it.
  static void slot(int n, const std::string& copy, const std::string& location, const std::string& master) {
    const std::string s = std::to_string(n);
    platform::SaveSetting(kApp, "Catalyx", "CatalyxName" + s, copy);
    platform::SaveSetting(kApp, "Catalyx", "CatalyxLocation" + s, location);
    platform::SaveSetting(kApp, "Catalyx", "CatalyxMaster" + s, master);
  }
  frmPhotoDBNew& start() {
    // The new form is built before the old one is destroyed by the assignment. A reference
    // returned by an earlier start() dangles from then on, so a test that starts twice must go on
    // with the second reference.
    form_ = std::make_unique<frmPhotoDBNew>();
    form_->Form_Load();
    // The load of the libraries is called by hand after Form_Load, so the settings a test wants
    // the scan to see must be stored before start().
    form_->msbLoadCatalyx();
    QApplication::processEvents();
    return *form_;
  }
  // Node numbers start at 1 and paths are joined with backslashes. The search sees only the branch
  // now in the tree, so the branch must be picked first. An unknown path gives null, and of two
  // nodes with the same path the first is returned.
  QTreeWidgetItem* node(const std::string& path) {
    for (int i = 1; i <= form_->NodeCount(); ++i)
      if (form_->FullPath(form_->Node(i)) == path) return form_->Node(i);
    return nullptr;
  }
  void check(const std::string& path, bool on = true) {
    QTreeWidgetItem* n = node(path);
    ASSERT_NE(n, nullptr) << path;
    // The state is set on the item itself, so the tree's change signal fires and the form applies
    // its own check rules, as for a user's tick. The assertion above it ends only this helper.
    n->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
  void settle() {
    // The host has taken what was posted to it, then handles a few more rounds of events.
    waitFor([] { return key("VeldraZV").empty(); });
    // An empty mailbox is no proof that the exchange is over, for it is also empty before the form
    // posts anything. Twenty rounds of 5 ms add at least 100 ms, many host ticks, in which a late
    // command would still turn up. Tests that expect nothing to be sent depend on this.
    for (int i = 0; i < 20; ++i) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
  }
  // Gives the prompt texts in the order shown, without their titles, as a fresh copy on each call.
  // Calling back() or front() on the result needs at least one prompt, hence the emptiness checks
  // in tests where none may have come.
  std::vector<std::string> prompts() const {
    std::vector<std::string> p;
    for (const auto& m : shown_) p.push_back(m.prompt);
    return p;
  }
  void hostTick() {
    // Takes at most one command per tick and so frees the mailbox for the next one.
    const std::string text = ToolFrame::gfnTakeCommand("VeldraZV", "");
    if (text.empty()) return;
    posts_.push_back(text);
    std::string message;
    // The prefix covers both SendNewData and SendNewDataClose. The command is logged before the
    // records are read, so a wait on posts_ says nothing about sent_. A read that does not return
    // 0 adds no record, and the tests see that as a short sent_.
    if (text.rfind("Send", 0) == 0) {
      PhotometricRecords read;
      if (ToolFrame::gfnReadRecordsInto(read, message) == 0)
        for (const auto& r : read) sent_.push_back(r);
    }
    // The answer goes to the tool's own mailbox, named by tool and instance ("CatalyxKeeper|7"),
    // and not to the host's, so this tick handler never takes its own reply.
    if (text.rfind("RefreshLoadedCount,", 0) == 0)
      ToolFrame::gsbPostCommand(Catalyx::ToolName, "7", "LoadedCount," + std::to_string(hostCount_));
  }

  std::string libs_;
  std::unique_ptr<frmPhotoDBNew> form_;
  QTimer host_;
  // Every command taken from the mailbox, oldest first, so front and back tell what the form asked
  // for first and last. Tests with a second round clear this and sent_ in between.
  std::vector<std::string> posts_;
  std::vector<PhotometricRecord> sent_;
  // No test changes this, so the host's reply is "LoadedCount,0". Tests that need another count
  // set Catalyx::HostLoadedCount directly.
  int hostCount_ = 0;
};

TEST_F(BrowserTest, TheInstalledLibraryShowsItsBranchesTreeAndNodeDetails) {
  install(1, "Corpus");
  frmPhotoDBNew& form = start();
  ASSERT_EQ(form.cbxPhotoDB->count(), 1);
  EXPECT_EQ(form.cbxPhotoDB->itemText(0), "Corpus");
  EXPECT_EQ(form.cbxParentNodes->count(), 2);
  EXPECT_EQ(Catalyx::CurrentLibraryPath, libs_ + "Corpus-{1}.cyx");
  // The first database key is Indoor's; its two files are sorted by name.
  ASSERT_EQ(form.NodeCount(), 3);
  EXPECT_EQ(form.trvPhotoDB->topLevelItem(0)->text(0), "Indoor");
  EXPECT_TRUE(form.Node(1)->isExpanded());
  EXPECT_EQ(form.trvPhotoDB->topLevelItem(0)->child(0)->text(0), "metadata.ldt");

  // Backslashes separate the parts of a node path, whereas the shown file path is the library
  // folder followed by the same parts with forward slashes.
  form.msbDisplayNode("Indoor\\quarter.tml");
  EXPECT_EQ(form.txtFilename->text(), "quarter.tml");
  EXPECT_EQ(form.ShownFilePath, libs_ + "Indoor/quarter.tml");
  EXPECT_TRUE(form.txtDescription->toPlainText().startsWith(
      QString::fromStdString("Filename: " + libs_ + "Indoor/quarter.tml")));
  EXPECT_EQ(form.txtLCSSummary->toPlainText(), "Not applicable (or not calculated)");
  EXPECT_FALSE(form.optPolarType1->isEnabled());
  // A folder must empty the file fields that the file before it filled, and an unknown path must
  // empty the description too. The order of the three calls matters, as each one clears what the
  // previous one left.
  form.msbDisplayNode("Indoor");
  EXPECT_TRUE(form.ShownFilePath.empty());
  EXPECT_TRUE(form.txtFilename->text().isEmpty());
  form.msbDisplayNode("Nowhere");
  EXPECT_TRUE(form.txtDescription->toPlainText().isEmpty());
  // The choice is saved under the master's file name, neither the copy's "Corpus-{1}.cyx" nor the
  // "Corpus" that the list shows.
  EXPECT_EQ(platform::GetSetting(kApp, "Catalyx", "CatalyxCurName"), "Corpus.cyx");
}

// The branch picker lists the library's branch keys alphabetically, letter case aside, and starts
// at the key the library holds first; picking another from the list shows that branch.
TEST_F(BrowserTest, TheBranchPickerListsTheKeysAlphabeticallyAndStartsAtTheFirstOne) {
  // The library holds Beta first while the alphabet puts alpha first, so starting at the first key
  // and starting at the top of the list give different results here.
  libfixture::Build(libs_ + "Keys.cyx", {libfixture::Branch("Beta", "Beta folder"), libfixture::Branch("alpha", "alpha folder"),
                                         libfixture::Branch("Gamma", "Gamma folder")});
  fs::copy_file(libs_ + "Keys.cyx", libs_ + "Keys-{1}.cyx");
  slot(1, "Keys-{1}.cyx", libs_, "Keys.cyx");
  frmPhotoDBNew& form = start();
  ASSERT_TRUE(userinput::showActive(form));
  QStringList listed;
  for (int i = 0; i < form.cbxParentNodes->count(); ++i) listed << form.cbxParentNodes->itemText(i);
  // A sort by letter codes would put alpha last, behind Beta and Gamma, because small letters have
  // higher codes than capitals.
  EXPECT_EQ(listed, (QStringList{"alpha", "Beta", "Gamma"}));
  EXPECT_EQ(form.cbxParentNodes->currentText(), "Beta");
  ASSERT_EQ(form.trvPhotoDB->topLevelItemCount(), 1);
  EXPECT_EQ(form.trvPhotoDB->topLevelItem(0)->text(0), "Beta folder");

  userinput::clickAt(form.cbxParentNodes);
  // The keys may only be pressed once the list is open, since they have to reach the list. Down
  // then moves from Beta in the middle to Gamma, and Return takes it.
  ASSERT_TRUE(waitFor([&] { return form.cbxParentNodes->view()->isVisible(); })) << "the list opens";
  userinput::press(Qt::Key_Down);
  userinput::press(Qt::Key_Return);
  EXPECT_EQ(form.cbxParentNodes->currentText(), "Gamma");
  ASSERT_EQ(form.trvPhotoDB->topLevelItemCount(), 1);
  EXPECT_EQ(form.trvPhotoDB->topLevelItem(0)->text(0), "Gamma folder");
  // The picked branch is stored at once, without the window being closed.
  EXPECT_EQ(platform::GetSetting(kApp, "Catalyx", "CatalyxCurParent"), "Gamma");
}

TEST_F(BrowserTest, TheScanDropsBrokenSlotsWithTheirMessagesRefreshesAChangedCopyAndSorts) {
  // Slot 3 comes before slot 4 but b-lib sorts behind A-lib, so the list shows whether it is
  // sorted or merely follows the slots.
  install(3, "b-lib");
  install(4, "A-lib");
  slot(5, "gone-{1}.cyx", libs_, "gone.cyx");
  // Each broken slot has just one bad side: here a readable copy without a master, in slot 6 a
  // readable copy with an unreadable master, in slot 7 a readable master with an unreadable copy.
  // This ties each message to one cause.
  fs::copy_file(libs_ + "A-lib.cyx", libs_ + "gone-{1}.cyx");
  std::ofstream(libs_ + "bad.cyx") << "not a database";
  fs::copy_file(libs_ + "A-lib.cyx", libs_ + "bad-{1}.cyx");
  slot(6, "bad-{1}.cyx", libs_, "bad.cyx");
  fs::copy_file(libs_ + "A-lib.cyx", libs_ + "master.cyx");
  std::ofstream(libs_ + "master-{1}.cyx") << "not a database";
  slot(7, "master-{1}.cyx", libs_, "master.cyx");
  // A master rebuilt later: its copy is replaced.
  ASSERT_EQ(libfixture::CyxBuild(libs_, libs_ + "b-lib.cyx", {"--time", "23:59:59"}), "");
  platform::SaveSetting(kApp, "Catalyx", "CatalyxCurName", "b-lib.cyx");
  platform::SaveSetting(kApp, "Catalyx", "CatalyxCurLocation", libs_);

  frmPhotoDBNew& form = start();
  // The messages follow the slot numbers 3, 5, 6 and 7. Slot 4 is in order and adds none.
  EXPECT_EQ(prompts(), (std::vector<std::string>{
                           "The master copy of Photometric Database b-lib has been changed. Your copy will be updated.",
                           "The master Photometric Database gone no longer exists, consequently, your copy can not be "
                           "validated or loaded.",
                           "The master Photometric Database bad is corrupt, consequently, your copy can not be "
                           "validated or loaded.",
                           "Your copy of Photometric Database master is corrupt and can not be loaded. Suggest "
                           "re-adding this Photometric Database using the Manage button."}));
  for (const auto& m : shown_) EXPECT_EQ(m.title, "Load Catalyx Files");
  ASSERT_EQ(form.cbxPhotoDB->count(), 2);
  EXPECT_EQ(form.cbxPhotoDB->itemText(0), "A-lib");
  EXPECT_EQ(form.cbxPhotoDB->currentText(), "b-lib") << "the saved choice";
  std::string d, t, c, p;
  EXPECT_EQ(PhotoDB::gfnReadGeneral(libs_ + "b-lib-{1}.cyx", d, t, c, p), 0) << "open and held";
  PhotoDB::gsbCloseLibrary();
  // The same call returned 0 while the form held this library open and returns -1 once it is
  // closed. The -1 goes with filled values, as the time checked next shows.
  EXPECT_EQ(PhotoDB::gfnReadGeneral(libs_ + "b-lib-{1}.cyx", d, t, c, p), -1);
  EXPECT_EQ(t, "23:59:59") << "the copy is the master again";
  // Replacing the copy must leave no temporary file of the write beside it.
  for (const auto& e : fs::directory_iterator(libs_))
    EXPECT_FALSE(rt::IsWriteTemporaryOf(e.path().filename().string(), "b-lib-{1}.cyx")) << e.path();
  // Slots 5, 6 and 7 were dropped, while 0 and 250 were never filled. For all of them the key has
  // to exist with an empty value, which is why the whole list of settings is searched: reading a
  // single setting would not tell an empty value from an absent key.
  for (int n : {0, 5, 6, 7, 250}) {
    const auto all = platform::GetAllSettings(kApp, "Catalyx");
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const auto& kv) {
      return kv.first == "CatalyxName" + std::to_string(n) && kv.second.empty();
    })) << n;
  }
}

// The store's keys are the same in any case of their letters: a slot saved so is loaded, and a
// broken one emptied, as any other.
TEST_F(BrowserTest, SlotKeysInAnyCaseOfLettersAreLoadedAndDropped) {
  ASSERT_EQ(libfixture::CyxBuild(libs_, libs_ + "Mixed.cyx"), "");
  fs::copy_file(libs_ + "Mixed.cyx", libs_ + "Mixed-{1}.cyx");
  // The three keys of slot 9 are each spelled in a different way, so a scan that compared letters
  // exactly would miss the slot or find only part of it. Slot 12 does the same for a library that
  // has no files.
  platform::SaveSetting(kApp, "Catalyx", "catalyxname9", "Mixed-{1}.cyx");
  platform::SaveSetting(kApp, "Catalyx", "CATALYXLOCATION9", libs_);
  platform::SaveSetting(kApp, "Catalyx", "CatalyxMASTER9", "Mixed.cyx");
  platform::SaveSetting(kApp, "Catalyx", "CATALYXNAME12", "Nowhere-{1}.cyx");
  platform::SaveSetting(kApp, "Catalyx", "catalyxlocation12", libs_);
  frmPhotoDBNew& form = start();
  ASSERT_EQ(form.cbxPhotoDB->count(), 1);
  EXPECT_EQ(form.cbxPhotoDB->itemText(0), "Mixed");
  // Read back under another spelling than it was saved with, so the check covers the lookup as
  // well as the scan.
  EXPECT_EQ(platform::GetSetting(kApp, "Catalyx", "CatalyxName9"), "Mixed-{1}.cyx");
  EXPECT_EQ(platform::GetSetting(kApp, "Catalyx", "CatalyxName12"), "") << "its copy is gone";
}

TEST_F(BrowserTest, ALibraryWhosePhotoIsARecursiveViewIsRefusedAtOnceInLittleMemory) {
  install(1, "Good");
  install(2, "Endless");
  // Master and copy are changed alike, so neither offers a readable Photo table to fall back on.
  for (const std::string file : {"Endless.cyx", "Endless-{1}.cyx"}) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((libs_ + file).c_str(), &db), SQLITE_OK);
    // The view has the name and columns of the real table but never runs out of rows, and each row
    // carries 100,000 characters of text. About 2,000 rows kept in memory would already reach the
    // 200 MB limit checked below, and a loop that read to the end would not return.
    libfixture::Exec(db,
                     "DROP TABLE Photo; CREATE VIEW Photo AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT "
                     "n + 1 FROM r) SELECT printf('%d', n) AS Key, '' AS Relative, 0 AS NodeType, "
                     "printf('%.*c', 100000, 'x') AS Text, n AS Photo_idx, '' AS Fullpath FROM r");
    sqlite3_close(db);
  }
  platform::SaveSetting(kApp, "Catalyx", "CatalyxCurName", "Endless.cyx");
  platform::SaveSetting(kApp, "Catalyx", "CatalyxCurLocation", libs_);
  // Resets the peak after the libraries are built, so that the work of building them does not
  // count against the form.
  ResetPeakResident();
  frmPhotoDBNew& form = start();
  EXPECT_EQ(prompts(), std::vector<std::string>{"The master Photometric Database Endless is corrupt, consequently, "
                                                "your copy can not be validated or loaded."});
  const long peak = StatusMb("VmHWM:");
  // A peak that could not be read must not pass as a small one, so a value above zero is required
  // before the upper limit means anything.
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, 200) << "MB at the peak";
  ASSERT_EQ(form.cbxPhotoDB->count(), 1);
  EXPECT_EQ(form.cbxPhotoDB->currentText(), "Good");
}

// A library whose NodeType is a costly generated column is refused by the start's scan before the
// branch keys read it (a read that would keep the window from ever showing).
TEST_F(BrowserTest, ALibraryWithACostlyGeneratedColumnIsRefusedByTheScan) {
  install(1, "Good");
  install(2, "Costly");
  for (const std::string file : {"Costly.cyx", "Costly-{1}.cyx"}) libfixture::BuildWithCostlyNodeType(libs_ + file, 3000);
  // The saved choice names the library that will be refused, so the form also has to fall back to
  // one that loads.
  platform::SaveSetting(kApp, "Catalyx", "CatalyxCurName", "Costly.cyx");
  platform::SaveSetting(kApp, "Catalyx", "CatalyxCurLocation", libs_);
  frmPhotoDBNew& form = start();
  EXPECT_EQ(prompts(), std::vector<std::string>{"The master Photometric Database Costly is corrupt, consequently, "
                                                "your copy can not be validated or loaded."});
  ASSERT_EQ(form.cbxPhotoDB->count(), 1);
  EXPECT_EQ(form.cbxPhotoDB->currentText(), "Good");
}

TEST_F(BrowserTest, TheStoredPreviewChoiceIsSelectedAsAClickSelectsItAndTheAboutBoxIsNamed) {
  install(1, "Corpus");
  for (const char* stored : {"0", "1"}) {
    SCOPED_TRACE(stored);
    platform::SaveSetting(kApp, "Startup", "CatalyxGraphType", stored);
    // The form is made by hand because only the effect of Form_Load is wanted here. start() would
    // load the libraries as well, and an active preview timer would then no longer point to the
    // stored choice alone.
    form_ = std::make_unique<frmPhotoDBNew>();
    form_->Form_Load();
    EXPECT_EQ(form_->optPolarType1->isChecked(), std::string(stored) == "1");
    EXPECT_TRUE(form_->tmrDisplayPicture.isActive()) << "the preview is drawn again, as after a click";
  }
  frmPhotoDBNew& form = *form_;
  form.msbLoadCatalyx();
  ASSERT_TRUE(userinput::showActive(form));
  QString title;
  // The answer to the dialog is prepared before the click that opens it, since a modal dialog
  // holds up the code that opened it until it is closed. The title is read while the dialog still
  // exists.
  userinput::clickInNextDialog(QStringLiteral("Close"), [&](QWidget* about) { title = about->windowTitle(); });
  userinput::clickAt(form.cmdAbout);
  EXPECT_EQ(title, QStringLiteral("About Catalyx"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Close unloads it";
}

TEST_F(BrowserTest, WithoutLibrariesTheQuestionIsAskedAndNoCloses) {
  frmPhotoDBNew& form = start();
  ASSERT_EQ(prompts().size(), 1u);
  EXPECT_EQ(prompts()[0],
            "You currently have no Photometric Databases added. Would you like to add Photometric Databases at this "
            "time?");
  EXPECT_EQ(form.cbxPhotoDB->count(), 0);
  // The result of the wait is dropped on purpose, because the next line looks for the same command
  // and reports its absence.
  waitFor([&] { return std::find(posts_.begin(), posts_.end(), "CloseRemove,CatalyxKeeper,7") != posts_.end(); });
  EXPECT_NE(std::find(posts_.begin(), posts_.end(), "CloseRemove,CatalyxKeeper,7"), posts_.end());
}

TEST_F(BrowserTest, ChecksStayWithinTwentyFiveFilesAndUncheckingAFolderUnchecksAllBelowIt) {
  fs::remove_all(libs_ + "Roadway");
  fs::remove_all(libs_ + "Indoor");
  // Adding 100 keeps every number at three digits, so order by name is order by number. With plain
  // numbers f10 would come before f2, and the twenty-fifth file would not be f125.
  for (int i = 1; i <= 30; ++i) {
    fs::create_directories(libs_ + "Many/Files");
    std::ofstream(libs_ + "Many/Files/f" + std::to_string(100 + i) + ".ies") << kHorizonIes;
    fs::create_directories(libs_ + "Many/Folders/d" + std::to_string(100 + i));
    std::ofstream(libs_ + "Many/Folders/d" + std::to_string(100 + i) + "/g.ies") << kHorizonIes;
  }
  install(1, "Many");
  frmPhotoDBNew& form = start();
  // The branch and Files make 2, its files 30, Folders 1, and the thirty sub-folders with one file
  // each 60, which is 93 nodes in all.
  ASSERT_EQ(form.NodeCount(), 1 + 1 + 30 + 1 + 60);
  // Ticking the folder takes its files in order until 25 are ticked: f101 to f125 are in, and f126
  // is the first left out.
  check("Many\\Files");
  EXPECT_EQ(prompts().back(),
            "You have reached the maximum allowable number of files you can select at one time ( 25). No more files "
            "can be selected until you deselect a few! Hint: If applicable, select individual files instead of an "
            "entire node.");
  EXPECT_EQ(node("Many\\Files\\f125.ies")->checkState(0), Qt::Checked);
  EXPECT_EQ(node("Many\\Files\\f126.ies")->checkState(0), Qt::Unchecked);
  // One more file is refused and unchecked by the timer.
  check("Many\\Folders\\d101\\g.ies");
  EXPECT_EQ(prompts().back().rfind("Sorry, you can not select any more files, you have already selected the "
                                   "maximum allowable ( 25).",
                                   0),
            0u);
  // The refused tick is taken back later by a timer and not within the change itself, so the test
  // has to wait for it.
  EXPECT_TRUE(waitFor([&] { return node("Many\\Folders\\d101\\g.ies")->checkState(0) == Qt::Unchecked; }, 60000));
  check("Many\\Files", false);
  for (int i = 1; i <= form.NodeCount(); ++i) EXPECT_EQ(form.Node(i)->checkState(0), Qt::Unchecked) << i;

  // Thirty sub-folders, each with its file: unchecking the folder unchecks every one of them.
  form.trvPhotoDB->blockSignals(true);
  // Ticks the folder, its thirty sub-folders and their thirty files, 61 nodes, with the tree's
  // signals blocked. Ticking them in the normal way would stop at the limit of 25 files.
  std::vector<QTreeWidgetItem*> all{node("Many\\Folders")};
  for (int i = 0; i < all.front()->childCount(); ++i) {
    all.push_back(all.front()->child(i));
    all.push_back(all.front()->child(i)->child(0));
  }
  for (QTreeWidgetItem* n : all) {
    n->setCheckState(0, Qt::Checked);
    // The form's handlers keep the check state they last saw in this data role. It has to be set
    // by hand because no handler ran, or the form would take these nodes for unticked ones.
    n->setData(0, Qt::UserRole + 1, true);
  }
  form.trvPhotoDB->blockSignals(false);
  check("Many\\Folders", false);
  for (int i = 1; i <= form.NodeCount(); ++i) EXPECT_EQ(form.Node(i)->checkState(0), Qt::Unchecked) << i;
}

TEST_F(BrowserTest, TheHostsLimitStopsTheSendAndEveryReaderTakesItsOwnFiles) {
  install(1, "Corpus");
  frmPhotoDBNew& form = start();
  form.cbxParentNodes->setCurrentIndex(form.cbxParentNodes->findText("B2"));
  ASSERT_NE(node("Roadway\\Area\\pv_metric_units.ies"), nullptr);
  // Five files are ticked while the host already holds 23, so there is room for 25 - 23 = 2. The
  // first two of the folder go out and the send then stops with the limit message.
  check("Roadway\\Area");
  Catalyx::HostLoadedCount = 23;
  form.cmdOk_Click();
  waitFor([&] { return sent_.size() >= 2; });
  EXPECT_EQ(prompts().back(), Catalyx::gfnLimitMessage(23));
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[0].Filename, libs_ + "Roadway/Area/pv_metric_units.ies");
  // The count is asked for before anything is sent, and the send command comes last.
  ASSERT_GE(posts_.size(), 2u);
  EXPECT_EQ(posts_[0], "RefreshLoadedCount,CatalyxKeeper,7");
  EXPECT_EQ(posts_.back(), "SendNewData,CatalyxKeeper,7");
  // Red text and a cleared tick mark a file that went out, so a second Ok would not send it again.
  EXPECT_EQ(node("Roadway\\Area\\pv_metric_units.ies")->foreground(0).color(), QColor(255, 0, 0));
  EXPECT_EQ(node("Roadway\\Area\\pv_metric_units.ies")->checkState(0), Qt::Unchecked);
  EXPECT_EQ(node("Roadway\\Area")->checkState(0), Qt::Unchecked) << "Ok unchecks a folder";
  // The form is never shown in this test, so isVisible() would be false for each child. Asking for
  // visibility relative to the form reads the label's own state.
  EXPECT_TRUE(form.labSelected0->isVisibleTo(&form));

  // EULUMDAT and TM14 files go with the readers their extensions name.
  Catalyx::HostLoadedCount = 0;
  // Without this the wait below would be met at once by the two records of the first send.
  sent_.clear();
  posts_.clear();
  form.cbxParentNodes->setCurrentIndex(form.cbxParentNodes->findText("B1"));
  check("Indoor\\metadata.ldt");
  check("Indoor\\quarter.tml");
  // This handler ends the send with SendNewDataClose where the plain Ok ends it with SendNewData.
  form.cmdOkClose_Click();
  waitFor([&] { return sent_.size() >= 2; });
  ASSERT_EQ(sent_.size(), 2u) << testing::PrintToString(prompts());
  EXPECT_EQ(sent_[0].Filename, libs_ + "Indoor/metadata.ldt");
  EXPECT_EQ(sent_[1].Filename, libs_ + "Indoor/quarter.tml");
  EXPECT_GT(sent_[1].NumHorAngles, 0);
  EXPECT_EQ(posts_.back(), "SendNewDataClose,CatalyxKeeper,7");
}

TEST_F(BrowserTest, AFileThatDoesNotReadSendsNothingAndPaintsNothingRed) {
  // The file changed after its library was written.
  std::ofstream(libs_ + "Roadway/Area/zz_broken.ies") << kHorizonIes;
  install(1, "Corpus");
  // The file is spoiled after the build, so the library lists it with good data and the fault
  // shows only when the send reads it from the disk.
  std::ofstream(libs_ + "Roadway/Area/zz_broken.ies", std::ios::trunc) << "IESNA:LM-63-2002\r\nno tilt line\r\n";
  frmPhotoDBNew& form = start();
  form.cbxParentNodes->setCurrentIndex(form.cbxParentNodes->findText("B2"));
  check("Roadway\\Area\\pv_metric_units.ies");
  check("Roadway\\Area\\zz_broken.ies");
  form.cmdOk_Click();
  settle();
  ASSERT_FALSE(prompts().empty());
  EXPECT_EQ(prompts().back().rfind("Unable to load photometric file " + libs_ + "Roadway/Area/zz_broken.ies: ", 0), 0u);
  // One unreadable file stops the whole send: the good file ticked beside it is not sent either,
  // and it keeps its tick and colour. The count request is the only command that reached the host.
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(posts_, std::vector<std::string>{"RefreshLoadedCount,CatalyxKeeper,7"});
  EXPECT_NE(node("Roadway\\Area\\pv_metric_units.ies")->foreground(0).color(), QColor(255, 0, 0));
  EXPECT_EQ(node("Roadway\\Area\\pv_metric_units.ies")->checkState(0), Qt::Checked);
}

// A host that never empties its mailbox takes nothing: the user is told, nothing is written, and
// the ticked file keeps its tick and its colour for another try.
TEST_F(BrowserTest, ASendTheHostNeverTakesIsReportedAndLeavesTheNodes) {
  install(1, "Corpus");
  frmPhotoDBNew& form = start();
  form.cbxParentNodes->setCurrentIndex(form.cbxParentNodes->findText("B2"));
  check("Roadway\\Area\\pv_metric_units.ies");
  host_.stop();
  // The host is stopped before the mailbox is filled, since its next tick would otherwise take the
  // command and free the way for the send.
  setKey("VeldraZV", "RefreshData");
  QTest::mouseClick(form.cmdOk, Qt::LeftButton);
  ASSERT_FALSE(prompts().empty());
  EXPECT_EQ(prompts().back(), "Unable to send the selected photometric files to the calling application: "
                              "Path/File access error: VeldraZV still holds a command. Please try again.");
  // The waiting command must not be overwritten, and no record may have been written beside it,
  // which the empty Filename1 shows.
  EXPECT_EQ(key("VeldraZV"), "RefreshData");
  EXPECT_EQ(key("Filename1"), "");
  EXPECT_NE(node("Roadway\\Area\\pv_metric_units.ies")->foreground(0).color(), QColor(255, 0, 0));
  EXPECT_EQ(node("Roadway\\Area\\pv_metric_units.ies")->checkState(0), Qt::Checked);
}

TEST_F(BrowserTest, ClosingSavesTheExpandedAndSelectedNodesThatTheNextStartRestores) {
  install(1, "Corpus");
  frmPhotoDBNew& form = start();
  form.cbxParentNodes->setCurrentIndex(form.cbxParentNodes->findText("B2"));
  node("Roadway\\Area")->setExpanded(true);
  form.trvPhotoDB->setCurrentItem(node("Roadway\\Area\\pv_round_opening.ies"));
  const int selected = form.IndexOf(node("Roadway\\Area\\pv_round_opening.ies"));
  form.close();
  // The saved text lists the numbers of the expanded nodes, each with a space before it: Roadway
  // is node 1 and Area node 2. The first was expanded when its branch was shown, the second by the
  // test.
  EXPECT_EQ(platform::GetSetting(kApp, "Catalyx", "CatalyxCurNodeStatus"), " 1 2");
  EXPECT_EQ(platform::GetSetting(kApp, "Catalyx", "CatalyxCurNode"), std::to_string(selected));
  EXPECT_EQ(platform::GetSetting(kApp, "Catalyx", "CatalyxCurParent"), "B2");
  // With the library closed, the second form opens it anew and depends on the stored settings
  // alone.
  PhotoDB::gsbCloseLibrary();

  frmPhotoDBNew& again = start();
  EXPECT_EQ(again.cbxParentNodes->currentText(), "B2");
  EXPECT_TRUE(node("Roadway\\Area")->isExpanded());
  EXPECT_EQ(again.LastShownPath, "Roadway\\Area\\pv_round_opening.ies");
  EXPECT_EQ(again.txtFilename->text(), "pv_round_opening.ies");
}

TEST_F(BrowserTest, ThePreviewReadsTheFileOnceAfterTheLastOfQuickNodeChanges) {
  install(1, "Corpus");
  frmPhotoDBNew& form = start();
  form.cbxParentNodes->setCurrentIndex(form.cbxParentNodes->findText("B2"));
  settle();
  form.msbDisplayNode("Roadway\\Area\\pv_metric_units.ies");
  QThread::msleep(80);  // no events handled: the timer cannot run in between
  // The clock starts before the timer is armed again, so that a pause of this process between
  // the two reads cannot make a fresh 125 ms look like the first node's remaining 45 ms.
  QElapsedTimer sinceSecond;
  sinceSecond.start();
  form.msbDisplayNode("Roadway\\Area\\pv_round_opening.ies");
  EXPECT_TRUE(form.tmrDisplayPicture.isActive());
  // The sum does not depend on how long the process paused. A timer armed again gives about 125
  // ms, while one still running from the first node would give about 125 - 80 = 45 ms and fail.
  EXPECT_GT(form.tmrDisplayPicture.remainingTime() + sinceSecond.elapsed(), 80)
      << "the second node arms the 125 ms anew";
  ASSERT_EQ(VeldraMain::ScratchRecords.UBound(), 1);
  // The record is already there after the click, but without angles. They are filled in only when
  // the timer runs out and the file itself is read.
  EXPECT_EQ(VeldraMain::ScratchRecords(1).NumVertAngles, 0) << "the file is not read at the click";
  ASSERT_TRUE(waitFor([&] { return !form.tmrDisplayPicture.isActive(); })) << "a single shot";
  ASSERT_EQ(VeldraMain::ScratchRecords.UBound(), 1);
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Filename, libs_ + "Roadway/Area/pv_round_opening.ies");
  EXPECT_GT(VeldraMain::ScratchRecords(1).NumVertAngles, 0) << "read for the last node";
}

TEST_F(BrowserTest, TheMoreInformationLinkShowsOnlyForAnAddressReadInsideTheLibrary) {
  // The name has a space and an ampersand, which would break an address if put in as they stand.
  // The expected address therefore ends in "odd%20name%261.ies".
  fs::copy_file(libs_ + "Roadway/Area/pv_metric_units.ies", libs_ + "Roadway/Area/odd name&1.ies");
  std::ofstream(libs_ + "Roadway/Area/info.txt") << "https://example.test/lum\r\nsecond line\r\n";
  std::ofstream(libs_ + "Roadway/Area/empty.txt") << "";
  // This file lies one level above the library folder, so the name "..\outside.txt" leads to a
  // file that exists and can be read. Its link stays hidden because of where the file lies, not
  // because it is absent.
  std::ofstream(home_ + "/outside.txt") << "https://example.test/outside\r\n";
  install(1, "Corpus",
          {"--info", "Roadway\\Area\\odd name&1.ies=\\Roadway\\Area\\info.txt", "--info",
           "Roadway\\Area\\pv_metric_units.ies=\\Roadway\\Area\\empty.txt", "--info",
           "Roadway\\Area\\pv_round_opening.ies=\\..\\outside.txt"});
  frmPhotoDBNew& form = start();
  form.cbxParentNodes->setCurrentIndex(form.cbxParentNodes->findText("B2"));
  // The address is the first line of the information file, followed by "?Filename=" and the
  // encoded name of the photometric file. The second line of info.txt must not appear in it.
  struct Case {
    const char* node;
    bool shown;
    const char* address;
  } cases[] = {
      {"Roadway\\Area\\odd name&1.ies", true, "https://example.test/lum?Filename=odd%20name%261.ies"},
      {"Roadway\\Area\\pv_metric_units.ies", false, ""},   // the file's first line is empty
      {"Roadway\\Area\\pv_round_opening.ies", false, ""},  // the name leads out of the library
      {"Roadway\\Area\\pv_point_opening.ies", false, ""},  // no information file
      {"Roadway\\Area", false, ""},
  };
  // The node with a link comes first, so the nodes after it also show that its link and address
  // are cleared and not carried over.
  for (const Case& c : cases) {
    form.msbDisplayNode(c.node);
    EXPECT_EQ(form.labInfoURL->isVisibleTo(&form), c.shown) << c.node;
    ASSERT_EQ(VeldraMain::ScratchRecords.UBound(), 1) << c.node;
    EXPECT_EQ(VeldraMain::ScratchRecords(1).InfoURL, c.address) << c.node;
  }
}

// A library whose file lies beside the folder it lists, or in a folder far above it: a file's
// details name its whole path, and a click on "Ok" with the folder ticked by the space bar sends
// every file of every subfolder and reader, each read from where it lies.
TEST_F(BrowserTest, ALibraryBesideOrFarAboveItsFolderSendsEveryFileThroughOk) {
  const struct {
    const char* name;
    const char* folder;   // the listed folder, below the home
    const char* library;  // the folder that holds the library file
  } placements[] = {
      {"beside", "beside/Street lights", "beside"},
      {"far above", "far/Projects/2026/Street lights", "far"},
  };
  // Each pair gives the source below libs_ and the place in the new folder. The Indoor files move
  // under Roadway, so that ticking this single folder takes in files of all three formats.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"Roadway/Area/pv_metric_units.ies", "Roadway/Area/pv_metric_units.ies"},
      {"Roadway/Area/pv_round_opening.ies", "Roadway/Area/pv_round_opening.ies"},
      {"Indoor/metadata.ldt", "Roadway/Panels/metadata.ldt"},
      {"Indoor/quarter.tml", "Roadway/Panels/quarter.tml"}};
  for (const auto& p : placements) {
    SCOPED_TRACE(p.name);
    const std::string folder = home_ + "/" + p.folder, library = home_ + "/" + p.library + "/";
    std::vector<std::string> expected;
    for (const auto& [from, to] : files) {
      fs::create_directories(fs::path(folder + "/" + to).parent_path());
      fs::copy_file(libs_ + from, folder + "/" + to);
      expected.push_back(folder + "/" + to);
    }
    // The folder listed and the folder the library is written to differ here, while install() uses
    // one for both. The paths kept in the library therefore have to lead down through the folders
    // in between.
    ASSERT_EQ(libfixture::CyxBuild(folder, library + "Street.cyx", {"--calc"}), "");
    fs::copy_file(library + "Street.cyx", library + "Street-{1}.cyx");
    slot(1, "Street-{1}.cyx", library, "Street.cyx");

    frmPhotoDBNew& form = start();
    ASSERT_TRUE(userinput::showActive(form));
    // Three folders (Roadway, Area and Panels) and four files.
    ASSERT_EQ(form.NodeCount(), 3 + 4);
    userinput::clickAt(form.cmdExpand);
    QTreeWidgetItem* metric = node("Roadway\\Area\\pv_metric_units.ies");
    ASSERT_NE(metric, nullptr);
    // The rectangle of an item is given in the coordinates of the viewport, so the click goes to
    // the viewport. The tree was expanded first because an item below a closed folder has no place
    // on the screen.
    userinput::clickAt(form.trvPhotoDB->viewport(), form.trvPhotoDB->visualItemRect(metric).center());
    EXPECT_TRUE(form.txtDescription->toPlainText().startsWith(
        QString::fromStdString("Filename: " + folder + "/Roadway/Area/pv_metric_units.ies")))
        << form.txtDescription->toPlainText().toStdString();

    QTreeWidgetItem* roadway = node("Roadway");
    form.trvPhotoDB->scrollToItem(roadway);
    userinput::clickAt(form.trvPhotoDB->viewport(), form.trvPhotoDB->visualItemRect(roadway).center());
    userinput::press(Qt::Key_Space);
    ASSERT_EQ(roadway->checkState(0), Qt::Checked);
    // Earlier prompts are dropped, so the empty list expected below speaks for the send alone.
    shown_.clear();
    userinput::clickAt(form.cmdOk);
    settle();
    EXPECT_EQ(prompts(), std::vector<std::string>{});
    std::vector<std::string> sent;
    for (const PhotometricRecord& r : sent_) {
      sent.push_back(r.Filename);
      EXPECT_GT(r.NumVertAngles, 0) << r.Filename;
    }
    // Both lists are sorted because the test is about which files arrive, not in what order.
    std::sort(sent.begin(), sent.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(posts_.back(), "SendNewData,CatalyxKeeper,7");

    // The second placement uses slot 1 again and compares whole lists, so the form, the library
    // and the log of the first have to be put away.
    form.close();
    PhotoDB::gsbCloseLibrary();
    sent_.clear();
    posts_.clear();
  }
}

TEST_F(BrowserTest, AFolderSwappedForALinkToOneOutsideIsNotReadThroughByThePreviewOrTheSend) {
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString(libs_ + "Roadway/Area/lum.png")));
  install(1, "Corpus", {"--picture", "Roadway\\Area\\pv_round_opening.ies=\\Roadway\\Area\\lum.png"});
  // The same files in a folder outside the library.
  fs::copy(libs_ + "Roadway/Area", home_ + "/outside");
  frmPhotoDBNew& form = start();
  form.cbxParentNodes->setCurrentIndex(form.cbxParentNodes->findText("B2"));
  // This text hides the fixture's node() method for the rest of the test, but check() still looks
  // the node up through the method.
  const std::string node = "Roadway\\Area\\pv_round_opening.ies";
  // The preview is finished when its timer is no longer active. The first use shows that file and
  // picture do load, without which the later absence of both would prove nothing.
  auto shown = [&] { return waitFor([&] { return !form.tmrDisplayPicture.isActive(); }, 60000); };
  form.msbDisplayNode(node);
  ASSERT_TRUE(shown());
  EXPECT_GT(VeldraMain::ScratchRecords(1).NumVertAngles, 0);
  EXPECT_TRUE(form.LEAD1->HasPicture()) << "the picture inside the library shows";

  // The node is looked up inside the library; then, before the preview reads anything, the
  // folder is swapped for a link to the folder outside.
  form.msbDisplayNode(node);
  EXPECT_EQ(form.txtFilename->text(), "pv_round_opening.ies");
  // No events are handled between the display of the node and this swap, so the preview timer
  // cannot have read the file before the folder changed.
  fs::rename(libs_ + "Roadway/Area", libs_ + "Roadway/Area.moved");
  fs::create_directory_symlink(home_ + "/outside", libs_ + "Roadway/Area");
  ASSERT_TRUE(shown());
  ASSERT_EQ(VeldraMain::ScratchRecords.UBound(), 1);
  EXPECT_EQ(VeldraMain::ScratchRecords(1).NumVertAngles, 0) << "nothing read through the link";
  EXPECT_FALSE(form.LEAD1->HasPicture());

  check(node);
  // The send looks at the location again for itself, so it has to refuse the link as the preview
  // did, with "File not found" and nothing sent.
  form.cmdOk_Click();
  settle();
  ASSERT_FALSE(prompts().empty());
  EXPECT_EQ(prompts().back().rfind("Unable to load photometric file " + libs_ + "Roadway/Area/pv_round_opening.ies: File not found", 0), 0u);
  EXPECT_TRUE(sent_.empty());
}

TEST_F(BrowserTest, HostCommandsPlaceTheWindowSetTheCountRefreshSentRecordsAndClose) {
  install(1, "Corpus");
  frmPhotoDBNew& form = start();
  // The fields are left, top, width and height, and -1 for both sizes leaves the size as it is.
  form.msbCmd("MoveWin,10,20,-1,-1");
  const QSize size = form.size();
  EXPECT_EQ(form.geometry().topLeft(), QPoint(10, 20));
  form.msbCmd("MoveWin,30,40");
  EXPECT_EQ(form.geometry().topLeft(), QPoint(10, 20)) << "too few fields";
  // The window is made smaller first, so that the return to the design size is a change that can
  // be seen. The command gives -1 as height, yet the width of 0 restores both measures.
  form.resize(size.width() / 2, size.height() / 2);
  form.msbCmd("MoveWin,5,6,0,-1");
  // A width of 0 gives the design size (the width no less than the window's children need).
  EXPECT_EQ(form.geometry().topLeft(), QPoint(5, 6));
  EXPECT_EQ(form.width(), std::max(platform::TwipsToPixels(form.DesignWidthTwips), form.minimumWidth()));
  EXPECT_EQ(form.height(), platform::TwipsToPixels(form.DesignHeightTwips));

  // The order counts, because each command starts from the count the one before it left. A bare
  // LoadedCount keeps the 7, spaces and letter case are ignored for the 12, and a value that is no
  // number gives 0. The last three must leave that 0 alone.
  struct Count {
    const char* command;
    int expected;
  } counts[] = {{"LoadedCount,7", 7}, {"LoadedCount", 7}, {" loadedcount ,12", 12}, {"LoadedCount,x", 0},
                {"DeleteFile,/x.ies", 0}, {"Unsaved", 0}, {"Start", 0}};
  for (const Count& c : counts) {
    form.msbCmd(c.command);
    EXPECT_EQ(Catalyx::HostLoadedCount, c.expected) << c.command;
  }
  EXPECT_TRUE(form.isVisible());

  // DATACHANGED: a sent record takes the data of the record read for the same path.
  std::string path = libs_ + "Roadway/Area/pv_metric_units.ies", message;
  // The path is passed as a variable because the reader takes it by reference. What it reads lands
  // in the first scratch record, which the next lines rename and mark as another tool's change.
  ReadPhotometricFile(path, message);
  ASSERT_EQ(message, "");
  VeldraMain::ScratchRecords(1).Filename = "/lib/b.ies";
  VeldraMain::ScratchRecords(1).OptionalData = "changed by another tool";
  ASSERT_EQ(ToolFrame::gfnWriteRecords(1, 1, 1), 1);
  // The changed record is the first in the exchange but belongs to the second sent one, so
  // matching by position instead of by path would be caught.
  Catalyx::SentRecords.ReDim(2);
  Catalyx::SentRecords(1).Filename = "/lib/a.ies";
  Catalyx::SentRecords(2).Filename = "/lib/b.ies";
  form.msbCmd("DataChanged");
  EXPECT_EQ(Catalyx::SentRecords(2).OptionalData, "changed by another tool");
  EXPECT_GT(Catalyx::SentRecords(2).NumVertAngles, 0);
  EXPECT_TRUE(Catalyx::SentRecords(1).OptionalData.empty()) << "another path";
  // With the exchange emptied, the command finds no records to take over, and the mark set next
  // has to survive it.
  ToolFrame::gsbClearRecords();
  Catalyx::SentRecords(2).OptionalData = "kept";
  form.msbCmd("DataChanged");
  EXPECT_EQ(Catalyx::SentRecords(2).OptionalData, "kept") << "nothing read changes nothing";

  form.msbCmd(" close ");
  EXPECT_FALSE(form.isVisible());
  waitFor([&] { return std::find(posts_.begin(), posts_.end(), "CloseRemove,CatalyxKeeper,7") != posts_.end(); });
  EXPECT_NE(std::find(posts_.begin(), posts_.end(), "CloseRemove,CatalyxKeeper,7"), posts_.end());
}

// A branch whose names sort otherwise than its rows lie (letter case, digits, accents, a mark, a
// name twice) is shown at every level in the order that the tree widget's own sort gives the
// rows as they lie, under the C locale and under German collation. Each node keeps its index
// (the rows' order), and a node clicked and checked from the keyboard shows its own record and
// is the one the next start selects again.
TEST_F(BrowserTest, ABranchShowsTheTreesOwnOrderForTheLocaleAndANodeLeadsToItsRecord) {
  // The rows in library order; texts are Windows-1252 bytes (0xC4 is A umlaut, 0xE9 e acute).
  struct Node {
    // The parent's number counts from 1, like the form's node numbers, which leaves 0 free to mean
    // none.
    std::string text;
    int parent;  // index of the parent node, 0 for the branch
  };
  std::vector<Node> nodes{{"Mixed", 0}, {"sub", 1}, {"Top.ies", 1}};
  for (const char* name : {"beta 10.ies", "Zulu.ies", "\xC4pfel.ies", "9 x.ies", "apfel.ies", "_under.ies",
                           "Beta 9.ies", "\xE9" "clair.ies", "dup.ies", "10 x.ies", "Eclair.ies", "dup.ies"})
    nodes.push_back({name, 2});
  std::vector<libfixture::Row> rows{libfixture::Branch("M", "Mixed"),
                                    libfixture::Folder("M.1", "M", "sub", "Mixed\\sub"),
                                    libfixture::File("M", "Top.ies", "Mixed\\Top.ies", "\\f3.ies")};
  // Each file is named after its own node number, k + 1, so the name shown in the details tells
  // which row was used. The two dup.ies rows share text and path and differ in this alone.
  for (std::size_t k = 3; k < nodes.size(); ++k)
    rows.push_back(libfixture::File("M.1", nodes[k].text, "Mixed\\sub\\" + nodes[k].text,
                                    "\\f" + std::to_string(k + 1) + ".ies"));
  libfixture::Build(libs_ + "Mixed.cyx", rows);
  fs::copy_file(libs_ + "Mixed.cyx", libs_ + "Mixed-{1}.cyx");
  slot(1, "Mixed-{1}.cyx", libs_, "Mixed.cyx");

  // The node indexes of a tree, depth first, as it shows them.
  auto shown = [](QTreeWidget& tree, auto index) {
    std::vector<int> order;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
      order.push_back(index(item));
      for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i) walk(tree.topLevelItem(i));
    return order;
  };
  // Takes the default locale when it is made and puts it back when the test ends, also when an
  // assertion leaves early. Otherwise later tests would run under German collation.
  struct KeepLocale {
    QLocale saved;
    ~KeepLocale() { QLocale::setDefault(saved); }
  } keep;
  std::vector<std::vector<int>> orders;
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
    SCOPED_TRACE(locale.name().toStdString());
    QLocale::setDefault(locale);
    // The close at the end of the first round stored its nodes, so they are emptied to let the
    // second locale start without a selection.
    for (const char* saved : {"CatalyxCurNode", "CatalyxCurNodeStatus"})
      platform::SaveSetting(kApp, "Catalyx", saved, "");
    // What the tree widget's sort makes of the rows as they lie.
    QTreeWidget reference;
    std::vector<QTreeWidgetItem*> made;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      auto* item = new QTreeWidgetItem(QStringList{platform::ToQString(nodes[k].text)});
      item->setData(0, Qt::UserRole, static_cast<int>(k + 1));
      if (nodes[k].parent == 0)
        reference.addTopLevelItem(item);
      else
        made[static_cast<std::size_t>(nodes[k].parent - 1)]->addChild(item);
      // Every parent stands before its children in the list, so the item that a child is added to
      // has already been made.
      made.push_back(item);
    }
    reference.sortItems(0, Qt::AscendingOrder);
    const auto expected = shown(reference, [](QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toInt(); });

    frmPhotoDBNew& form = start();
    ASSERT_TRUE(userinput::showActive(form));
    ASSERT_EQ(form.NodeCount(), static_cast<int>(nodes.size()));
    EXPECT_EQ(shown(*form.trvPhotoDB, [&](QTreeWidgetItem* item) { return form.IndexOf(item); }), expected);
    for (int k = 1; k <= form.NodeCount(); ++k) {
      EXPECT_EQ(form.IndexOf(form.Node(k)), k);
      EXPECT_EQ(platform::FromQString(form.Node(k)->text(0)), nodes[static_cast<std::size_t>(k - 1)].text) << k;
    }
    orders.push_back(expected);

    // Apfel with its umlaut: shown by a click, checked with the space bar.
    userinput::clickAt(form.cmdExpand);
    // Node 6 is the row of the name with the umlaut: three rows for the branch, the folder and
    // Top.ies, then the third of the names. Its number stays 6 in both locales although its place
    // in the tree may change.
    QTreeWidgetItem* apfel = form.Node(6);
    form.trvPhotoDB->scrollToItem(apfel);
    userinput::clickAt(form.trvPhotoDB->viewport(), form.trvPhotoDB->visualItemRect(apfel).center());
    EXPECT_EQ(form.LastShownPath, "Mixed\\sub\\\xC4pfel.ies");
    EXPECT_EQ(form.txtFilename->text(), "f6.ies");
    userinput::press(Qt::Key_Space);
    EXPECT_EQ(apfel->checkState(0), Qt::Checked);
    EXPECT_TRUE(apfel->data(0, Qt::UserRole + 1).toBool()) << "the check the handlers saw";
    form.close();
    // The second form has to find the node again from the settings saved at the close and the
    // library opened anew.
    PhotoDB::gsbCloseLibrary();

    frmPhotoDBNew& again = start();
    ASSERT_NE(again.trvPhotoDB->currentItem(), nullptr);
    EXPECT_EQ(again.trvPhotoDB->currentItem(), again.Node(6));
    EXPECT_EQ(again.LastShownPath, "Mixed\\sub\\\xC4pfel.ies");
    EXPECT_EQ(again.txtFilename->text(), "f6.ies");
    again.close();
    PhotoDB::gsbCloseLibrary();
  }
  // Both checks guard the test data. If the sorted order equalled 1, 2, 3 and so on, or did not
  // differ between the locales, the comparisons above would also pass for a tree that ignored
  // sorting or locale.
  std::vector<int> lying(nodes.size());
  std::iota(lying.begin(), lying.end(), 1);
  EXPECT_NE(orders[0], lying) << "the names sort otherwise than the rows lie";
  EXPECT_NE(orders[0], orders[1]) << "German collation orders them otherwise than the C locale";
}

// A library that the builder makes of a folder of written names (its own name one of them): the
// tree shows each folder and file as written, a click on a file shows its name and path as
// written, and each file ticked from the keyboard is read and sent by Ok under its own bytes.
TEST_F(BrowserTest, WrittenNamesAreListedShownAndSentAsWritten) {
  // The folder name is used as its written bytes for paths on the disk, while the tree is compared
  // with the text those bytes are shown as. The two forms must not be exchanged in the checks
  // below.
  const std::string lib = home_ + "/" + kWrittenFolder + "/";
  for (const WrittenName& n : WrittenNames()) CopyAsWritten(n, lib);
  ASSERT_EQ(libfixture::CyxBuild(lib, lib + "Names.cyx", {"--calc"}), "");
  fs::copy_file(lib + "Names.cyx", lib + "Names-{1}.cyx");
  slot(1, "Names-{1}.cyx", lib, "Names.cyx");
  frmPhotoDBNew& form = start();
  ASSERT_TRUE(userinput::showActive(form));
  ASSERT_EQ(form.trvPhotoDB->topLevelItemCount(), 1);
  EXPECT_EQ(form.trvPhotoDB->topLevelItem(0)->text(0), QString::fromUtf16(kWrittenFolderShown));
  ASSERT_EQ(form.NodeCount(), 1 + int(WrittenNames().size()));
  const QString folderShown = QString::fromUtf8(home_.c_str()) + QLatin1Char('/') + QString::fromUtf16(kWrittenFolderShown);
  for (const WrittenName& n : WrittenNames()) {
    SCOPED_TRACE(n.bytes);
    // The lookup goes by the written bytes, and the next checks compare the item's text with its
    // shown form.
    QTreeWidgetItem* item = node(std::string(kWrittenFolder) + "\\" + n.bytes);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0), n.Shown());
    form.trvPhotoDB->scrollToItem(item);
    userinput::clickAt(form.trvPhotoDB->viewport(), form.trvPhotoDB->visualItemRect(item).center());
    EXPECT_EQ(form.txtFilename->text(), n.Shown());
    EXPECT_TRUE(form.txtDescription->toPlainText().startsWith(QStringLiteral("Filename: ") + folderShown +
                                                              QLatin1Char('/') + n.Shown()))
        << form.txtDescription->toPlainText().toStdString();
    userinput::press(Qt::Key_Space);
    EXPECT_EQ(item->checkState(0), Qt::Checked);
  }
  userinput::clickAt(form.cmdOk);
  settle();
  // The message after the check is evaluated only when the check fails, so front() is not called
  // on an empty list.
  EXPECT_TRUE(prompts().empty()) << prompts().front();
  std::vector<std::string> sent, expected;
  for (const PhotometricRecord& r : sent_) {
    sent.push_back(r.Filename);
    EXPECT_GT(r.NumVertAngles, 1) << r.Filename;
  }
  for (const WrittenName& n : WrittenNames()) expected.push_back(lib + n.bytes);
  std::sort(sent.begin(), sent.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sent, expected);
}

TEST_F(BrowserTest, ExpandAndCollapseReachEveryFolderNode) {
  install(1, "Corpus");
  frmPhotoDBNew& form = start();
  form.cbxParentNodes->setCurrentIndex(form.cbxParentNodes->findText("B2"));
  ASSERT_EQ(form.NodeCount(), 2 + 5);
  // Counts only nodes that have children, for a file cannot be expanded. Both folders must be in
  // the wanted state after each click, hence 2 each time.
  auto folders = [&](bool expanded) {
    int n = 0;
    for (int i = 1; i <= form.NodeCount(); ++i)
      if (form.Node(i)->childCount() > 0 && form.Node(i)->isExpanded() == expanded) ++n;
    return n;
  };
  form.cmdExpand_Click();
  EXPECT_EQ(folders(true), 2);
  form.cmdCollapse_Click();
  EXPECT_EQ(folders(false), 2);
}

TEST_F(BrowserTest, ThePreviewOffersLCSByTheRowAndReadsTheFileOfTheSameNameWithPDE) {
  std::ofstream(libs_ + "Roadway/Area/zz_horizon.ies") << kHorizonIes;
  install(1, "Corpus", {"--calc"});
  // The rename comes after the build, so the library still lists the .ies name while only the .PDE
  // file is on the disk.
  fs::rename(libs_ + "Roadway/Area/pv_point_opening.ies", libs_ + "Roadway/Area/pv_point_opening.PDE");
  frmPhotoDBNew& form = start();
  form.cbxParentNodes->setCurrentIndex(form.cbxParentNodes->findText("B2"));
  auto show = [&](const std::string& path) {
    form.msbDisplayNode(path);
    return waitFor([&] { return !form.tmrDisplayPicture.isActive(); }, 60000);
  };
  ASSERT_TRUE(show("Roadway\\Area\\pv_metric_units.ies"));
  EXPECT_TRUE(form.optPolarType1->isEnabled()) << "a row with LCS values";
  // LCS is chosen while it is offered, so the next file, which has no such values, forces the form
  // to go back to Candela by itself.
  form.optPolarType1->click();
  ASSERT_TRUE(show("Roadway\\Area\\zz_horizon.ies"));
  EXPECT_TRUE(form.optPolarType0->isChecked()) << "no LCS values: Candela";
  EXPECT_FALSE(form.optPolarType1->isEnabled());

  ASSERT_TRUE(show("Roadway\\Area\\pv_point_opening.ies"));
  ASSERT_EQ(VeldraMain::ScratchRecords.UBound(), 1);
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Filename, libs_ + "Roadway/Area/pv_point_opening.PDE");
  EXPECT_GT(VeldraMain::ScratchRecords(1).NumVertAngles, 0);
  // For this file the offer follows the photometric type of the record just read.
  EXPECT_EQ(form.optPolarType1->isEnabled(), VeldraMain::ScratchRecords(1).PhotometricType == 1);
}

// The classification and LCS texts stand in columns on the screen: each column's texts start at
// one x on every line, however many tabs the line's label took.
TEST_F(BrowserTest, TheClassificationAndLCSColumnsLineUp) {
  install(1, "Corpus", {"--calc"});
  frmPhotoDBNew& form = start();
  form.cbxParentNodes->setCurrentIndex(form.cbxParentNodes->findText("B2"));
  ASSERT_TRUE(userinput::showActive(form));
  form.msbDisplayNode("Roadway\\Area\\pv_metric_units.ies");
  for (QPlainTextEdit* box : {form.txtClassification, form.txtLCSSummary}) {
    SCOPED_TRACE(box->objectName().toStdString());
    // The tab is brought to the front first, because the positions measured below come from the
    // text as laid out in the visible box.
    userinput::clickAt(form.sstTab1->tabBar(), form.sstTab1->tabBar()->tabRect(form.sstTab1->indexOf(box)).center());
    ASSERT_EQ(form.sstTab1->currentWidget(), box);
    std::map<int, std::map<int, std::string>> starts;  // column -> x of its texts -> a line there
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
      const QString t = b.text();
      int column = 0;
      for (int i = 0; i < t.size(); ++i) {
        // Only the last tab of a run starts a column. In "Label" with two tabs and a 5, the tab at
        // position 5 is skipped, the one at 6 counts, and the text starts at 7. The column number
        // thus does not depend on how many tabs a label needed.
        if (t[i] != '\t' || (i + 1 < t.size() && t[i + 1] == '\t')) continue;
        QTextCursor c(b);
        c.setPosition(b.position() + i + 1);
        // The positions are the keys, so texts that line up fall on one entry and a second entry
        // means a line out of place. The line is kept only for the failure message.
        starts[++column][box->cursorRect(c).left()] = t.toStdString();
      }
    }
    // Without any column found, the loop below would pass without checking anything.
    ASSERT_GE(starts.size(), 1u);
    for (const auto& [column, xs] : starts) {
      std::string lines;
      for (const auto& [x, line] : xs) lines += std::to_string(x) + ": " + line + "\n";
      EXPECT_EQ(xs.size(), 1u) << "column " << column << " starts at\n" << lines;
    }
  }
}

TEST_F(BrowserTest, ADoubleClickSendsAShownFileAndOnlyChecksAFolder) {
  install(1, "Corpus");
  frmPhotoDBNew& form = start();
  form.cbxParentNodes->setCurrentIndex(form.cbxParentNodes->findText("B2"));
  form.trvPhotoDB->setCurrentItem(node("Roadway\\Area"));
  form.msbDisplayNode("Roadway\\Area");
  form.trvPhotoDB_DblClick();
  // The absence of a command can only be checked after the host had time to take one.
  settle();
  EXPECT_EQ(node("Roadway\\Area")->checkState(0), Qt::Checked);
  EXPECT_TRUE(posts_.empty()) << "a folder is only checked";

  // The folder's tick is taken back, so that the double click on the file sends that one file and
  // not the whole folder.
  check("Roadway\\Area", false);
  node("Roadway\\Area")->setExpanded(true);
  form.trvPhotoDB->setCurrentItem(node("Roadway\\Area\\pv_round_opening.ies"));
  form.msbDisplayNode("Roadway\\Area\\pv_round_opening.ies");
  form.trvPhotoDB_DblClick();
  waitFor([&] { return !sent_.empty(); });
  ASSERT_EQ(sent_.size(), 1u) << testing::PrintToString(prompts());
  EXPECT_EQ(sent_[0].Filename, libs_ + "Roadway/Area/pv_round_opening.ies");
  ASSERT_FALSE(posts_.empty());
  EXPECT_EQ(posts_.back(), "SendNewDataClose,CatalyxKeeper,7");
}

TEST_F(BrowserTest, CommandsWaitInTheMailboxWhileAModalWindowOfTheToolIsOpen) {
  install(1, "Corpus");
  frmPhotoDBNew& form = start();
  form.tmrDataExchange.stop();  // the poll is run by hand here
  QDialog modal(&form);
  modal.setModal(true);
  // Shown without running its own event loop, so the test keeps control while the window counts as
  // the active modal one.
  modal.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &modal);
  ToolFrame::gsbPostCommand(Catalyx::ToolName, "7", "LoadedCount,9");
  // The poll has to leave the command in the mailbox, not take it and drop it: the count stays 0
  // and the text is still there. The same call after the dialog is hidden then delivers the 9.
  form.tmrDataExchange_Timer();
  EXPECT_EQ(Catalyx::HostLoadedCount, 0);
  EXPECT_EQ(platform::GetSetting(ToolFrame::ExchangeApplication, ToolFrame::ExchangeSection, "CatalyxKeeper|7"),
            "LoadedCount,9")
      << "still waiting";
  modal.hide();
  form.tmrDataExchange_Timer();
  EXPECT_EQ(Catalyx::HostLoadedCount, 9);
}

// The browser at its starting size with a file of the library shown, each tab in turn, and the
// About box: no child clipped or over another.
TEST_F(BrowserTest, EveryWindowGivesEveryChildTheRoomItNeeds) {
  install(1, "Corpus");
  frmPhotoDBNew& form = start();
  form.msbDisplayNode("Indoor\\metadata.ldt");
  ASSERT_EQ(form.txtFilename->text(), "metadata.ldt");
  // A window has to be shown before its children have their final places and sizes, and the file
  // was displayed before that so the fields are measured with their text in them.
  form.show();
  EXPECT_EQ(LayoutFaultsOfEachTab(form, *form.sstTab1), "");
  EXPECT_EQ(LayoutFaultsOfWhatOpens([&] { userinput::clickAt(form.cmdAbout); }), "") << "About";
}

}  // namespace
