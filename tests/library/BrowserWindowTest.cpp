// The library browser in-process against a fake host: the scan of the installed libraries with
// its messages, the tree and its check rules, the details, the send with the host's limit and
// the readers by extension, and the close that the next start restores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <memory>

#include "LibraryFixture.h"
#include "TestApp.h"
#include "exchange/ExchangeFixture.h"
#include "exchange/ToolFrame.h"
#include "platform/SettingsStore.h"
#include "readers/VeldraMain.h"
#include "tests/EventWait.h"
#include "tools/library/CatalyxDetails.h"
#include "tools/library/PhotoDB.h"
#include "tools/library/frmPhotoDBNew.h"

namespace fs = std::filesystem;

namespace {

const char* kApp = "Halvorn-FileSystem";

class BrowserTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    testApp();
    Catalyx::LibraryAppName = kApp;
    Catalyx::HostCommandKey = "VeldraZV";
    Catalyx::InstanceKey = "7";
    Catalyx::HostLoadedCount = 0;
    Catalyx::SentRecords.ReDim(0);
    libs_ = home_ + "/libs/";
    fs::create_directories(libs_ + "Roadway/Area");
    fs::create_directories(libs_ + "Indoor");
    for (const char* f : {"pv_relative_photometry.ies", "pv_metric_units.ies", "pv_round_opening.ies",
                          "pv_point_opening.ies", "pv_sphere_opening.ies"})
      fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + f, libs_ + "Roadway/Area/" + f);
    libfixture::CopyWithCrLf(std::string(VELDRA_CORPUS) + "/ldt/pv_relative.ldt", libs_ + "Indoor/metadata.ldt");
    fs::copy_file(std::string(VELDRA_FIXTURES) + "/tm14/typec_quarter.tml", libs_ + "Indoor/quarter.tml");
    host_.setInterval(5);
    QObject::connect(&host_, &QTimer::timeout, [this] { hostTick(); });
    host_.start();
  }
  void TearDown() override {
    host_.stop();
    form_.reset();
    PhotoDB::gsbCloseLibrary();
    ExchangeTest::TearDown();
  }
  // Installs the library built from libs_ in slot n as master "<name>.cyx" with its copy.
  void install(int n, const std::string& name, const libfixture::Options& o = {}) {
    libfixture::BuildFromFolder(libs_, libs_ + name + ".cyx", o);
    fs::copy_file(libs_ + name + ".cyx", libs_ + name + "-{1}.cyx", fs::copy_options::overwrite_existing);
    slot(n, name + "-{1}.cyx", libs_, name + ".cyx");
  }
  static void slot(int n, const std::string& copy, const std::string& location, const std::string& master) {
    const std::string s = std::to_string(n);
    platform::SaveSetting(kApp, "Catalyx", "CatalyxName" + s, copy);
    platform::SaveSetting(kApp, "Catalyx", "CatalyxLocation" + s, location);
    platform::SaveSetting(kApp, "Catalyx", "CatalyxMaster" + s, master);
  }
  frmPhotoDBNew& start() {
    form_ = std::make_unique<frmPhotoDBNew>();
    form_->Form_Load();
    form_->msbLoadCatalyx();
    QApplication::processEvents();
    return *form_;
  }
  QTreeWidgetItem* node(const std::string& path) {
    for (int i = 1; i <= form_->NodeCount(); ++i)
      if (form_->FullPath(form_->Node(i)) == path) return form_->Node(i);
    return nullptr;
  }
  void check(const std::string& path, bool on = true) {
    QTreeWidgetItem* n = node(path);
    ASSERT_NE(n, nullptr) << path;
    n->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
  void settle() {
    for (int i = 0; i < 20; ++i) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
  }
  std::vector<std::string> prompts() const {
    std::vector<std::string> p;
    for (const auto& m : shown_) p.push_back(m.prompt);
    return p;
  }
  void hostTick() {
    const std::string text = ToolFrame::gfnTakeCommand("VeldraZV", "");
    if (text.empty()) return;
    posts_.push_back(text);
    std::string message;
    if (text.rfind("Send", 0) == 0) {
      PhotometricRecords read;
      if (ToolFrame::gfnReadRecordsInto(read, message) == 0)
        for (const auto& r : read) sent_.push_back(r);
    }
    if (text.rfind("RefreshLoadedCount,", 0) == 0)
      ToolFrame::gsbPostCommand(Catalyx::ToolName, "7", "LoadedCount," + std::to_string(hostCount_));
  }

  std::string libs_;
  std::unique_ptr<frmPhotoDBNew> form_;
  QTimer host_;
  std::vector<std::string> posts_;
  std::vector<PhotometricRecord> sent_;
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

  form.msbDisplayNode("Indoor\\quarter.tml");
  EXPECT_EQ(form.txtFilename->text(), "quarter.tml");
  EXPECT_EQ(form.ShownFilePath, libs_ + "Indoor/quarter.tml");
  EXPECT_TRUE(form.txtDescription->toPlainText().startsWith(
      QString::fromStdString("Filename: " + libs_ + "Indoor/quarter.tml")));
  EXPECT_EQ(form.txtLCSSummary->toPlainText(), "Not applicable (or not calculated)");
  EXPECT_FALSE(form.optPolarType1->isEnabled());
  form.msbDisplayNode("Indoor");
  EXPECT_TRUE(form.ShownFilePath.empty());
  EXPECT_TRUE(form.txtFilename->text().isEmpty());
  form.msbDisplayNode("Nowhere");
  EXPECT_TRUE(form.txtDescription->toPlainText().isEmpty());
  EXPECT_EQ(platform::GetSetting(kApp, "Catalyx", "CatalyxCurName"), "Corpus.cyx");
}

TEST_F(BrowserTest, TheScanDropsBrokenSlotsWithTheirMessagesRefreshesAChangedCopyAndSorts) {
  install(3, "b-lib");
  install(4, "A-lib");
  slot(5, "gone-{1}.cyx", libs_, "gone.cyx");
  fs::copy_file(libs_ + "A-lib.cyx", libs_ + "gone-{1}.cyx");
  std::ofstream(libs_ + "bad.cyx") << "not a database";
  fs::copy_file(libs_ + "A-lib.cyx", libs_ + "bad-{1}.cyx");
  slot(6, "bad-{1}.cyx", libs_, "bad.cyx");
  fs::copy_file(libs_ + "A-lib.cyx", libs_ + "master.cyx");
  std::ofstream(libs_ + "master-{1}.cyx") << "not a database";
  slot(7, "master-{1}.cyx", libs_, "master.cyx");
  // A master rebuilt later: its copy is replaced.
  libfixture::BuildFromFolder(libs_, libs_ + "b-lib.cyx", {.TimeCreated = "23:59:59"});
  platform::SaveSetting(kApp, "Catalyx", "CatalyxCurName", "b-lib.cyx");
  platform::SaveSetting(kApp, "Catalyx", "CatalyxCurLocation", libs_);

  frmPhotoDBNew& form = start();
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
  EXPECT_EQ(PhotoDB::gfnReadGeneral(libs_ + "b-lib-{1}.cyx", d, t, c, p), -1);
  EXPECT_EQ(t, "23:59:59") << "the copy is the master again";
  EXPECT_FALSE(fs::exists(libs_ + "b-lib-{1}.cyx.part"));
  for (int n : {0, 5, 6, 7, 250}) {
    const auto all = platform::GetAllSettings(kApp, "Catalyx");
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const auto& kv) {
      return kv.first == "CatalyxName" + std::to_string(n) && kv.second.empty();
    })) << n;
  }
}

TEST_F(BrowserTest, WithoutLibrariesTheQuestionIsAskedAndNoCloses) {
  frmPhotoDBNew& form = start();
  ASSERT_EQ(prompts().size(), 1u);
  EXPECT_EQ(prompts()[0],
            "You currently have no Photometric Databases added. Would you like to add Photometric Databases at this "
            "time?");
  EXPECT_EQ(form.cbxPhotoDB->count(), 0);
  settle();
  EXPECT_NE(std::find(posts_.begin(), posts_.end(), "CloseRemove,CatalyxKeeper,7"), posts_.end());
}

TEST_F(BrowserTest, ChecksStayWithinTwentyFiveFilesAndUncheckingAFolderUnchecksAllBelowIt) {
  fs::remove_all(libs_ + "Roadway");
  fs::remove_all(libs_ + "Indoor");
  for (int i = 1; i <= 30; ++i) {
    fs::create_directories(libs_ + "Many/Files");
    std::ofstream(libs_ + "Many/Files/f" + std::to_string(100 + i) + ".ies") << "x";
    fs::create_directories(libs_ + "Many/Folders/d" + std::to_string(100 + i));
    std::ofstream(libs_ + "Many/Folders/d" + std::to_string(100 + i) + "/g.ies") << "x";
  }
  install(1, "Many");
  frmPhotoDBNew& form = start();
  ASSERT_EQ(form.NodeCount(), 1 + 1 + 30 + 1 + 60);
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
  EXPECT_TRUE(waitFor([&] { return node("Many\\Folders\\d101\\g.ies")->checkState(0) == Qt::Unchecked; }, 2000));
  check("Many\\Files", false);
  for (int i = 1; i <= form.NodeCount(); ++i) EXPECT_EQ(form.Node(i)->checkState(0), Qt::Unchecked) << i;

  // Thirty sub-folders, each with its file: unchecking the folder unchecks every one of them.
  form.trvPhotoDB->blockSignals(true);
  std::vector<QTreeWidgetItem*> all{node("Many\\Folders")};
  for (int i = 0; i < all.front()->childCount(); ++i) {
    all.push_back(all.front()->child(i));
    all.push_back(all.front()->child(i)->child(0));
  }
  for (QTreeWidgetItem* n : all) {
    n->setCheckState(0, Qt::Checked);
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
  check("Roadway\\Area");
  Catalyx::HostLoadedCount = 23;
  form.cmdOk_Click();
  settle();
  EXPECT_EQ(prompts().back(), Catalyx::gfnLimitMessage(23));
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[0].Filename, libs_ + "Roadway/Area/pv_metric_units.ies");
  ASSERT_GE(posts_.size(), 2u);
  EXPECT_EQ(posts_[0], "RefreshLoadedCount,CatalyxKeeper,7");
  EXPECT_EQ(posts_.back(), "SendNewData,CatalyxKeeper,7");
  EXPECT_EQ(node("Roadway\\Area\\pv_metric_units.ies")->foreground(0).color(), QColor(255, 0, 0));
  EXPECT_EQ(node("Roadway\\Area\\pv_metric_units.ies")->checkState(0), Qt::Unchecked);
  EXPECT_EQ(node("Roadway\\Area")->checkState(0), Qt::Unchecked) << "Ok unchecks a folder";
  EXPECT_TRUE(form.labSelected0->isVisibleTo(&form));

  // EULUMDAT and TM14 files go with the readers their extensions name.
  Catalyx::HostLoadedCount = 0;
  sent_.clear();
  posts_.clear();
  form.cbxParentNodes->setCurrentIndex(form.cbxParentNodes->findText("B1"));
  check("Indoor\\metadata.ldt");
  check("Indoor\\quarter.tml");
  form.cmdOkClose_Click();
  settle();
  ASSERT_EQ(sent_.size(), 2u) << testing::PrintToString(prompts());
  EXPECT_EQ(sent_[0].Filename, libs_ + "Indoor/metadata.ldt");
  EXPECT_EQ(sent_[1].Filename, libs_ + "Indoor/quarter.tml");
  EXPECT_GT(sent_[1].NumHorAngles, 0);
  EXPECT_EQ(posts_.back(), "SendNewDataClose,CatalyxKeeper,7");
}

TEST_F(BrowserTest, AFileThatDoesNotReadSendsNothingAndPaintsNothingRed) {
  std::ofstream(libs_ + "Roadway/Area/zz_broken.ies") << "IESNA:LM-63-2002\r\nno tilt line\r\n";
  install(1, "Corpus");
  frmPhotoDBNew& form = start();
  form.cbxParentNodes->setCurrentIndex(form.cbxParentNodes->findText("B2"));
  check("Roadway\\Area\\pv_metric_units.ies");
  check("Roadway\\Area\\zz_broken.ies");
  form.cmdOk_Click();
  settle();
  ASSERT_FALSE(prompts().empty());
  EXPECT_EQ(prompts().back().rfind("Unable to load photometric file " + libs_ + "Roadway/Area/zz_broken.ies: ", 0), 0u);
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(posts_, std::vector<std::string>{"RefreshLoadedCount,CatalyxKeeper,7"});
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
  EXPECT_EQ(platform::GetSetting(kApp, "Catalyx", "CatalyxCurNodeStatus"), " 1 2");
  EXPECT_EQ(platform::GetSetting(kApp, "Catalyx", "CatalyxCurNode"), std::to_string(selected));
  EXPECT_EQ(platform::GetSetting(kApp, "Catalyx", "CatalyxCurParent"), "B2");
  PhotoDB::gsbCloseLibrary();

  frmPhotoDBNew& again = start();
  EXPECT_EQ(again.cbxParentNodes->currentText(), "B2");
  EXPECT_TRUE(node("Roadway\\Area")->isExpanded());
  EXPECT_EQ(again.LastShownPath, "Roadway\\Area\\pv_round_opening.ies");
  EXPECT_EQ(again.txtFilename->text(), "pv_round_opening.ies");
}

}  // namespace
