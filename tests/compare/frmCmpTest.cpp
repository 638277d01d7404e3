// The comparison window on the offscreen platform: the stored report in the grid, the wheel kept
// within the rows, the plane pickers matched to 30, the 3-D handlers through a recording view, and
// the copy button; on the real view, a drag with the mouse and the copy of a frame drawn in parts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <QImage>
#include <cstdint>
#include <functional>

#include "CompareFixture.h"
#include "PaintedTexts.h"
#include "UserInput.h"
#include "platform/Clipboard.h"
#include "exchange/ToolFrame.h"
#include "platform/GridView.h"
#include "readers/VeldraMain.h"
#include "runtime/RuntimeError.h"
#include "platform/Surface.h"
#include "platform/Units.h"
#include "tools/compare/CXXX.h"
#include "tools/compare/frmCmp.h"
#include "tools/compare/frmPrint.h"
#include "tools/compare/frmSet.h"
#include "tools/compare/frmSettings.h"
#include "tests/FileNames.h"
#include "tests/EventWait.h"
#include "tests/TabsFit.h"
#include "tests/photocalc/CorpusRecord.h"

using namespace Compare;

namespace {

struct RecordingView : CompareView3D {
  std::vector<std::string>* log;
  explicit RecordingView(std::vector<std::string>* l) : log(l) {}
  void InitGL() override { log->push_back("InitGL"); }
  void InitWEB() override { log->push_back("InitWEB"); }
  void Reshape(int, int) override { log->push_back("Reshape"); }
  void Draw() override { log->push_back("Draw"); }
  void FinishFrame() override { log->push_back("FinishFrame"); }
  void Tumble() override { log->push_back("Tumble"); }
  void Stabilize() override { log->push_back("Stabilize"); }
  void ZoomIn() override { log->push_back("ZoomIn"); }
  void ZoomOut() override { log->push_back("ZoomOut"); }
  void ZoomExt() override { log->push_back("ZoomExt"); }
  void KeyDown(int code, int) override { log->push_back("KeyDown " + std::to_string(code)); }
  void KeyPress(int) override { log->push_back("KeyPress"); }
  void MouseDown(int, int, float, float) override { log->push_back("MouseDown"); }
  void MouseMove(int, int, float, float) override { log->push_back("MouseMove"); }
  void MouseUp(int, int, float, float) override { log->push_back("MouseUp"); }
};

class CompareWindowTest : public CompareTest {
 protected:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "compare_window_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    CompareTest::SetUp();
    gNew3DView = [this](platform::PictureBox*) { return std::make_unique<RecordingView>(&views_); };
    form_ = std::make_unique<frmCmp>();
    form_->resize(platform::TwipsToPixels(12000), platform::TwipsToPixels(8000));
  }
  void TearDown() override {
    form_.reset();
    gNew3DView = {};
    CompareTest::TearDown();
  }
  // Three quarter webs whose maxima lie in the planes 0, 30 and 90.
  void loadThree(const std::vector<std::string>& names = {"file1.ies", "file2.ies", "file3.ies"},
                 const std::vector<std::string>& makers = {"Maker 1", "Maker 2", "Maker 3"}) {
    const std::vector<float> maxPlane = {0, 30, 90};
    ReceivedRecords.ReDim(3);
    for (int f = 1; f <= 3; ++f) {
      const float m = maxPlane[f - 1];
      PhotometricRecord r = WebByAngle(1, {0, 30, 60, 90}, {0, 45, 90}, [m](float h, float v) {
        return (h == m ? 500.0 : 100.0) + v;
      });
      r.Filename = "/data/" + names[f - 1];
      r.Keywords.ReDim(1);
      r.Keywords(1) = "[MANUFAC] " + makers[f - 1];
      r.NumLamps = 1;
      r.LumensPerLamp = 1000;
      ReceivedRecords(f) = r;
    }
    ASSERT_TRUE(gsbLoadFiles());
  }
  std::vector<std::string> views_;
  std::unique_ptr<frmCmp> form_;
};

}  // namespace

TEST_F(CompareWindowTest, StoredReportFillsTheGridWithAColumnPerFile) {
  platform::SaveSetting("VeldraDesk", "Matchwell", "currentReport", "0");
  loadThree();
  QStandardItemModel& m = *form_->gridModel;
  ASSERT_EQ(m.columnCount(), 4);
  EXPECT_EQ(m.rowCount(), 45);
  EXPECT_EQ(m.item(0, 0)->text(), "Description");
  EXPECT_EQ(m.item(0, 2)->text(), "file2.ies");
  EXPECT_EQ(m.item(1, 0)->text(), "[MANUFAC] keyword");
  EXPECT_EQ(m.item(1, 3)->text(), "Maker 3");
  EXPECT_EQ(form_->cmbCurrentReport->count(), 5);
  EXPECT_EQ(form_->cmbCurrentReport->currentText(), "Dark Sky");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Matchwell", "currentReport"), "0");
  EXPECT_TRUE(form_->isVisible());
  // A template of two codes leaves the grid as it was.
  ReportTemplates.push_back({"Two", {400, 401}});
  form_->cmbCurrentReport_Click(5);
  EXPECT_EQ(m.rowCount(), 45);
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Matchwell", "currentReport"), "5");
  EXPECT_TRUE(shown_.empty());
}

// The grid shows the files' names as written, as the printed pages do: UTF-8 letters, and a
// Latin-1 byte by the code page; a maker's name in UTF-8 reads as UTF-8.
TEST_F(CompareWindowTest, TheGridShowsNamesAsWritten) {
  platform::SaveSetting("VeldraDesk", "Matchwell", "currentReport", "0");
  loadThree({"Stra\xC3\x9F" "enleuchte S\xC3\xBC" "d.ies", "projecteur \xC3\xA9t\xC3\xA9.ldt", "caf\xE9.ies"},
            {"M\xC3\xBCller", "\xE7\x85\xA7\xE6\x98\x8E", "Maker"});
  QStandardItemModel& m = *form_->gridModel;
  ASSERT_EQ(m.columnCount(), 4);
  EXPECT_EQ(WithoutByteMarks(m.item(0, 1)->text()), QString::fromUtf16(u"Stra\u00DFenleuchte S\u00FCd.ies"));
  EXPECT_EQ(WithoutByteMarks(m.item(0, 2)->text()), QString::fromUtf16(u"projecteur \u00E9t\u00E9.ldt"));
  EXPECT_EQ(WithoutByteMarks(m.item(0, 3)->text()), QString::fromUtf16(u"caf\u00E9.ies"));
  EXPECT_EQ(m.item(1, 1)->text(), QString::fromUtf16(u"M\u00FCller"));
  EXPECT_EQ(m.item(1, 2)->text(), QString::fromUtf16(u"\u7167\u660E"));
}

TEST_F(CompareWindowTest, WheelKeepsTheTopRowWithinTheRows) {
  loadThree();
  QScrollBar* bar = form_->grid->verticalScrollBar();
  bar->setValue(0);
  form_->MouseWheel(0, 120, 0, 0);
  EXPECT_EQ(bar->value(), 0);
  form_->MouseWheel(0, -120, 0, 0);
  EXPECT_EQ(bar->value(), 1);
  for (int i = 0; i < 200; ++i) form_->MouseWheel(0, -120, 0, 0);
  EXPECT_LE(bar->value(), form_->gridModel->rowCount() - 1);
}

// A wheel event as the window system delivers it, over a widget of the window.
static void sendWheel(QWidget* target, int delta) {
  const QPointF at(5, 5);
  QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &e);
}

TEST_F(CompareWindowTest, EachWheelEventMovesTheTopRowByOneWhateverItsDelta) {
  loadThree();
  form_->show();
  QScrollBar* bar = form_->grid->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 3);
  struct Case {
    const char* where;
    QWidget* target;
    int delta, from, to;
  };
  const Case cases[] = {
      {"viewport, one notch down", form_->grid->viewport(), -120, 0, 1},
      {"viewport, a fast spin down", form_->grid->viewport(), -720, 1, 2},
      {"viewport, up", form_->grid->viewport(), 120, 2, 1},
      {"viewport, up at the top", form_->grid->viewport(), 120, 0, 0},
      {"scroll bar, down", bar, -360, 0, 1},
      {"window, down", form_.get(), -120, 1, 2},
      {"window, no delta counts as up", form_.get(), 0, 2, 1},
  };
  for (const Case& c : cases) {
    bar->setValue(c.from);
    sendWheel(c.target, c.delta);
    EXPECT_EQ(bar->value(), c.to) << c.where;
  }
}

// With three files the last column ends where the vertical scroll bar begins, and the file names
// stay in view, in their colours, over the rows that the wheel scrolls beneath them.
TEST_F(CompareWindowTest, TheFileNamesStayInViewAndTheLastColumnEndsAtTheScrollBar) {
  loadThree();
  ASSERT_TRUE(userinput::showActive(*form_));
  platform::GridView* g = form_->grid;
  EXPECT_TRUE(g->verticalScrollBar()->isVisible());
  EXPECT_LE(g->columnViewportPosition(3) + g->columnWidth(3), g->viewport()->width());
  EXPECT_GE(g->columnViewportPosition(3) + g->columnWidth(3), g->viewport()->width() - 3) << "a gap beside the bar";
  const QRect strip = g->horizontalHeader()->geometry();
  struct Colour {
    const char* name;
    std::function<bool(const QColor&)> is;
  };
  const Colour colours[] = {
      {"red", [](const QColor& c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }},
      {"green", [](const QColor& c) { return c.green() > 80 && c.red() < 70 && c.blue() < 70; }},
      {"blue", [](const QColor& c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; }},
  };
  for (int notches : {0, 6}) {
    SCOPED_TRACE(std::to_string(notches) + " notches down");
    for (int i = 0; i < notches; ++i) sendWheel(g->viewport(), -120);
    QApplication::processEvents();
    EXPECT_EQ(g->verticalScrollBar()->value(), notches);
    const QImage shot = g->grab().toImage();
    for (const Colour& c : colours) {
      int n = 0;
      for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x) n += c.is(shot.pixelColor(x, y)) ? 1 : 0;
      EXPECT_GT(n, 10) << c.name << " name missing from the grid's top";
    }
  }
}

// Three roadway files on the road report with the BUG rating ticked (the last row), at the start
// size and at the sizes the window takes on a 1600 x 1200 and a 1280 x 800 screen: the wheel, the
// Down key and Ctrl+End each bring the last row whole into view, inside the report's page, and the
// file-name heading keeps its height above the rows, the top row beginning right below it.
TEST_F(CompareWindowTest, TheLastRowComesWholeIntoViewAndTheHeadingKeepsItsHeight) {
  const char* files[] = {"eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies", "pv_relative_photometry.ies",
                         "eu_ABSOLUTE_LED.ies"};
  ReceivedRecords.ReDim(3);
  for (int f = 1; f <= 3; ++f) {
    const auto r = corpustest::ReadCorpusIES(files[f - 1]);
    if (!r) GTEST_SKIP() << "no corpus file " << files[f - 1];
    ReceivedRecords(f) = *r;
    ReceivedRecords(f).Filename = std::string("/data/roadway files/") + files[f - 1];
  }
  ASSERT_TRUE(gsbLoadFiles());
  int road = -1;
  for (std::size_t t = 0; t < ReportTemplates.size(); ++t)
    if (ReportTemplates[t].Name == "Road Report") road = int(t);
  ASSERT_GE(road, 0);
  ReportTemplates[size_t(road)].Items.push_back(2131);  // what ticking "BUG Rating" in Report Setup adds
  ASSERT_TRUE(userinput::showActive(*form_));
  // The road report chosen from the report list as a user does: open it, go to the top, step down.
  userinput::clickAt(form_->cmbCurrentReport);
  QApplication::processEvents();
  userinput::press(Qt::Key_Home);
  for (int i = 0; i < road; ++i) userinput::press(Qt::Key_Down);
  userinput::press(Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_EQ(form_->cmbCurrentReport->currentText(), "Road Report");
  platform::GridView* g = form_->grid;
  QStandardItemModel& m = *form_->gridModel;
  const int last = m.rowCount() - 1;
  ASSERT_GT(last, 0);
  ASSERT_EQ(m.item(last, 0)->text().toStdString(), LCSRatingTitle);

  // The last row lies whole in the grid's viewport, the top row begins right below the heading, the
  // heading is as tall as at the top, and the grid ends inside its page.
  auto expectLastRowWhole = [&](int headHeight) {
    QApplication::processEvents();
    const QRect lastRow = g->visualRect(m.index(last, 0));
    EXPECT_GE(lastRow.top(), 0);
    EXPECT_LE(lastRow.bottom(), g->viewport()->height() - 1) << "the last row cut at the bottom";
    EXPECT_EQ(g->visualRect(m.index(g->rowAt(0), 0)).top(), 0) << "a row half hidden under the heading";
    EXPECT_EQ(g->horizontalHeader()->height(), headHeight);
    EXPECT_EQ(form_->gridHead->height(), headHeight);
    EXPECT_TRUE(form_->gridHead->isVisible());
    EXPECT_LE(g->geometry().bottom(), g->parentWidget()->height() - 1) << "the grid reaches past its page";
  };
  struct Screen {
    const char* name;
    QSize window;
    bool scrolls;  // the report is longer than the grid shows
  };
  const Screen screens[] = {
      {"the start size", QSize(platform::TwipsToPixels(12345), platform::TwipsToPixels(8910)), true},
      {"as large as a 1600 x 1200 screen holds", QSize(1600 - 2 * 8, 1200 - 32 - 48), false},
      {"as large as a 1280 x 800 screen holds", QSize(1280 - 2 * 8, 800 - 32 - 48), true},
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    form_->resize(screen.window);
    QApplication::processEvents();
    QScrollBar* bar = g->verticalScrollBar();
    EXPECT_EQ(bar->maximum() > 0, screen.scrolls);
    const int headHeight = g->horizontalHeader()->height();
    EXPECT_GE(headHeight, platform::TwipsToPixels(RowTwips));
    EXPECT_GE(headHeight, g->HeightForRow(0)) << "the file names cut";

    bar->setValue(0);
    for (int i = 0; i <= last && bar->value() < bar->maximum(); ++i) sendWheel(g->viewport(), -120);
    EXPECT_EQ(bar->value(), bar->maximum());
    SCOPED_TRACE("the wheel");
    expectLastRowWhole(headHeight);

    bar->setValue(0);
    userinput::clickCell(g, g->rowAt(0), 0);
    for (int i = 0; i < last; ++i) userinput::press(Qt::Key_Down);
    EXPECT_EQ(g->currentIndex().row(), last);
    SCOPED_TRACE("the Down key");
    expectLastRowWhole(headHeight);

    bar->setValue(0);
    userinput::clickCell(g, g->rowAt(0), 1);
    userinput::press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g->currentIndex().row(), last);
    SCOPED_TRACE("Ctrl+End");
    expectLastRowWhole(headHeight);
  }
}

TEST_F(CompareWindowTest, MatchAngleSetsThePlanePickersTo30) {
  loadThree();
  EXPECT_EQ(form_->lstInclude->item(0)->text(), "V:0,30,90");
  EXPECT_EQ(form_->cmb2d[0]->currentText(), "0 MAX");
  form_->zchkLock->click();
  form_->cmb2d[1]->setEditText("30");
  EXPECT_EQ(form_->cmb2d[0]->currentText(), "30");
  EXPECT_EQ(form_->cmb2d[1]->currentText(), "30 MAX");
  EXPECT_EQ(form_->cmb2d[2]->currentText(), "30");
  form_->cmdAdd_Click();
  EXPECT_EQ(form_->lstInclude->item(1)->text(), "V:30,30,30");
}

TEST_F(CompareWindowTest, ThreeDHandlersDriveTheView) {
  loadThree();
  // The load leaves the view to the tab's opening, which builds and draws it.
  EXPECT_TRUE(views_.empty());
  EXPECT_EQ(form_->chkFile[1]->text(), "file2.ies");
  form_->tabCore->setCurrentIndex(2);
  QCoreApplication::processEvents();
  // The view's Reshape draws the first frame on the shown canvas; no second frame follows it.
  EXPECT_EQ(views_, (std::vector<std::string>{"InitGL", "InitWEB", "Reshape"}));
  views_.clear();
  form_->Command1[0]->click();
  form_->Command1[1]->click();
  form_->Command1[2]->click();
  form_->chkHUD->click();
  form_->cmbPho->setEditText("Type B");
  QTest::keyClick(form_->Canvas3D, Qt::Key_Up);
  QTest::mouseDClick(form_->Canvas3D, Qt::LeftButton);
  ASSERT_GE(views_.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(views_.begin(), views_.begin() + 6),
            (std::vector<std::string>{"ZoomIn", "ZoomOut", "ZoomExt", "Draw", "Draw", "KeyDown 38"}));
  EXPECT_NE(std::find(views_.begin(), views_.end(), "Stabilize"), views_.end());
  views_.clear();
  // Tumbling turns the view on its timer until it is switched off.
  form_->chkTumble->click();
  EXPECT_TRUE(waitFor([&] { return std::count(views_.begin(), views_.end(), "Tumble") >= 2; }));
  form_->chkTumble->click();
}

TEST_F(CompareWindowTest, CopyPutsTheReportOnTheClipboard) {
  platform::SaveSetting("VeldraDesk", "Matchwell", "currentReport", "4");
  loadThree();
  form_->tabCore->setCurrentIndex(0);
  form_->cmdCopy_Click();
  EXPECT_EQ(platform::Clipboard::GetText().toStdString(), gfnReportText());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "Tab delimited Report has been copied to the clipboard.");
}

TEST_F(CompareWindowTest, CopyOfThePlotTabPutsItsPictureOnTheClipboard) {
  loadThree();
  form_->tabCore->setCurrentIndex(1);
  platform::Clipboard::Clear();
  form_->cmdCopy_Click();
  EXPECT_TRUE(platform::Clipboard::HasImage());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "Candela Plot Bitmap Copied to Clipboard");
}

namespace {

// Writes records into the exchange section as the host does.
void hostWrites(const std::vector<PhotometricRecord>& records) {
  VeldraMain::ScratchRecords.ReDim(int(records.size()));
  for (std::size_t i = 0; i < records.size(); ++i) VeldraMain::ScratchRecords(int(i) + 1) = records[i];
  ASSERT_EQ(ToolFrame::gfnWriteRecords(1, 25, 1), int(records.size()));
}

// What a command adds to the command log (the text box shows each CR LF as one line end).
std::string command(frmCmp& form, const std::string& text) {
  const std::string before = form.txtCmds->toPlainText().toStdString();
  form.lastCommand = text;
  form.msbCmd();
  return form.txtCmds->toPlainText().toStdString().substr(before.size());
}

}  // namespace

TEST_F(CompareWindowTest, CommandsOfTheHost) {
  const PhotometricRecord one = quarterWeb("/data/One.ies", 1000), two = quarterWeb("/data/Two.ies", 2000);
  hostWrites({one, two});
  form_->msbGetData();
  EXPECT_EQ(form_->txtFiles->toPlainText().toStdString(), "/data/One.ies\n/data/Two.ies\n");
  // Before START there is no compared file.
  EXPECT_EQ(command(*form_, "DataChanged"), "DataChanged\nData received but not used");
  command(*form_, "Start");
  ASSERT_TRUE(waitFor([] { return FilesLoaded; }));
  EXPECT_EQ(CompareFileCount, 2);
  // A file of another letter case is not used; the compared file is, and the load runs again.
  hostWrites({quarterWeb("/data/one.ies", 5)});
  EXPECT_EQ(command(*form_, "DataChanged"), "DataChanged\nData received but not used");
  hostWrites({quarterWeb("/data/Two.ies", 2500)});
  EXPECT_EQ(command(*form_, "DataChanged"), "DataChanged\nUpdated data received and used");
  EXPECT_EQ(CompareRecords(2).LumensPerLamp, 2500);
  EXPECT_EQ(CompareRecords(1).LumensPerLamp, 1000);
  ToolFrame::gsbClearRecords();
  EXPECT_EQ(command(*form_, "DataChanged").rfind("DataChanged\nNo data or error -1", 0), 0u);
  // Other words are only logged.
  EXPECT_EQ(command(*form_, "Unsaved"), "Unsaved\n");
  EXPECT_TRUE(form_->isVisible());
}

// START shows the window before it computes what it shows: the reports are computed once the
// window has been exposed. Changed data that comes meanwhile is merged into the loaded files; a
// close meanwhile computes nothing.
TEST_F(CompareWindowTest, StartShowsTheWindowBeforeItComputesTheReports) {
  std::vector<bool> exposedAtCompute;
  const auto road = gDrivers.CalcRoadReport;
  gDrivers.CalcRoadReport = [&, road] {
    QWindow* window = form_->windowHandle();
    exposedAtCompute.push_back(window && window->isExposed());
    road();
  };
  const auto restart = [&] {
    form_.reset();
    form_ = std::make_unique<frmCmp>();
    FilesLoaded = false;
    exposedAtCompute.clear();
    hostWrites({quarterWeb("/data/One.ies", 1000)});
    form_->msbGetData();
    ASSERT_FALSE(form_->isVisible());
    command(*form_, "Start");
    EXPECT_TRUE(form_->isVisible());
    EXPECT_FALSE(FilesLoaded);
    EXPECT_TRUE(exposedAtCompute.empty());
  };

  restart();
  ASSERT_TRUE(waitFor([] { return FilesLoaded; }));
  EXPECT_EQ(exposedAtCompute, std::vector<bool>{true});

  restart();
  hostWrites({quarterWeb("/data/One.ies", 2500)});
  EXPECT_EQ(command(*form_, "DataChanged"), "DataChanged\nUpdated data received and used");
  EXPECT_TRUE(FilesLoaded);
  EXPECT_EQ(CompareRecords(1).LumensPerLamp, 2500);

  restart();
  command(*form_, "Close");
  EXPECT_TRUE(form_->Unloaded());
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(FilesLoaded);
  EXPECT_TRUE(exposedAtCompute.empty());
  gDrivers.CalcRoadReport = road;
}

TEST(CompareMainFailure, SaysDiedInSubMainWithItsCapital) {
  EXPECT_EQ(gfnDiedInMainText(rt::RuntimeError(rt::errFileNotFound)), "Died in sub Main. reason: #53 Msg:File not found");
}

// A load that fails says so and leaves no window on show that was hidden before START; a later
// START that loads shows it.
TEST_F(CompareWindowTest, AFailedLoadLeavesTheWindowHidden) {
  const auto indoor = gDrivers.CalcIndoorReport;
  gDrivers.CalcIndoorReport = [] { rt::raise(rt::errDivisionByZero); };
  hostWrites({quarterWeb("/data/One.ies", 1000)});
  form_->msbGetData();
  ASSERT_FALSE(form_->isVisible());
  command(*form_, "Start");
  ASSERT_TRUE(waitFor([this] { return !shown_.empty(); }));
  EXPECT_EQ(shown_[0].prompt, "Error on load at report setup 1 Division by zero");
  EXPECT_FALSE(FilesLoaded);
  EXPECT_FALSE(form_->isVisible());

  gDrivers.CalcIndoorReport = indoor;
  command(*form_, "Start");
  ASSERT_TRUE(waitFor([] { return FilesLoaded; }));
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(CompareWindowTest, DeleteFileOfAComparedFileClosesAndPostsTheClose) {
  Compare::Run.HostCommandKey = "VeldraZV";
  Compare::Run.InstanceKey = "4";
  loadThree();
  command(*form_, "DeleteFile,/data/other.ies");
  EXPECT_FALSE(form_->Unloaded());
  command(*form_, "DeleteFile,  /DATA/FILE2.IES ");
  EXPECT_TRUE(form_->Unloaded());
  EXPECT_EQ(key("VeldraZV"), "CloseRemove,Matchwell,4");
  Compare::Run.HostCommandKey.clear();
  Compare::Run.InstanceKey.clear();
}

TEST_F(CompareWindowTest, FirstLoadTakesTheDesignSizeAndStoresItsHeight) {
  form_->Form_Load();
  EXPECT_EQ(platform::PixelsToTwips(form_->width()), 12345);
  EXPECT_EQ(platform::PixelsToTwips(form_->height()), 8910);
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Matchwell", "default_height"), "8910");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Matchwell", "default_width"), "");
  EXPECT_EQ(form_->tabCore->currentIndex(), 0);
  EXPECT_FALSE(form_->labNormalized->isVisible());
}

TEST_F(CompareWindowTest, MoveWinNeedsFiveFieldsAndZeroGivesTheStartSize) {
  loadThree();
  StartWidth = 9000;
  StartHeight = 6000;
  form_->resize(700, 500);
  command(*form_, "MoveWin,10,20");
  EXPECT_EQ(form_->size(), QSize(700, 500));
  command(*form_, "MoveWin,10,20,-1,-1");
  EXPECT_EQ(form_->size(), QSize(700, 500));
  command(*form_, "MoveWin,10,20,0,500");
  EXPECT_EQ(form_->size(), QSize(platform::TwipsToPixels(9000), platform::TwipsToPixels(6000)));
}

TEST_F(CompareWindowTest, AReportOutsideTheTemplatesIsAFillError) {
  loadThree();
  CurrentReportIndex = 9;
  form_->gsbFillReport();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "Error in Fill Report 9Subscript out of range");
}

// The real view behind the report tab: the load and a resize make none and draw no frame that
// nobody sees; the click on the 3-D tab makes it, shows each file's turn on the canvas while it
// builds, and draws the solids once.
TEST_F(CompareWindowTest, TheThreeDFrameIsDrawnWhenItsTabIsOpened) {
  gNew3DView = gfnNewCXXX;
  loadThree();
  ASSERT_EQ(form_->tabCore->currentIndex(), 0);
  ASSERT_TRUE(userinput::showActive(*form_));
  form_->resize(form_->size() + QSize(40, 30));
  QCoreApplication::processEvents();
  // Off its tab the view is not made (the program loads no GL for it).
  EXPECT_EQ(form_->View3D, nullptr);
  QTabBar* tabs = form_->tabCore->tabBar();
  PaintedTexts preparing(form_->labPreparing);
  userinput::clickAt(tabs, tabs->tabRect(2).center());
  ASSERT_EQ(form_->tabCore->currentIndex(), 2);
  EXPECT_EQ(preparing.texts, (std::vector<QString>{"Preparing file 1 of 3", "Preparing file 2 of 3", "Preparing file 3 of 3"}));
  EXPECT_TRUE(form_->labPreparing->isHidden());
  auto* view = dynamic_cast<CXXX*>(form_->View3D.get());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->FramesDrawn, 1);
  const QImage frame = form_->Canvas3D->Picture();
  // The frame is the solids' frame, not one drawn before the figures were ready.
  view->Draw();
  EXPECT_EQ(form_->Canvas3D->Picture(), frame);
  ASSERT_FALSE(frame.isNull());
  int drawn = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) drawn += frame.pixel(x, y) != frame.pixel(0, 0);
  EXPECT_GT(drawn, 100) << "the solids show on the canvas";
}

// A normalisation while the report tab is shown leaves the 3-D view to be built when its tab
// opens; that view shows the frame of one built at once on the 3-D tab.
TEST_F(CompareWindowTest, ANormalisationBuildsTheThreeDViewWhenItsTabOpens) {
  gNew3DView = gfnNewCXXX;
  loadThree();
  ASSERT_TRUE(userinput::showActive(*form_));
  gsbNormalize(5000);
  EXPECT_EQ(form_->View3D, nullptr);
  QTabBar* tabs = form_->tabCore->tabBar();
  userinput::clickAt(tabs, tabs->tabRect(2).center());
  ASSERT_EQ(form_->tabCore->currentIndex(), 2);
  auto* lazy = dynamic_cast<CXXX*>(form_->View3D.get());
  ASSERT_NE(lazy, nullptr);
  EXPECT_GE(lazy->FramesDrawn, 1);
  const QImage deferred = form_->Canvas3D->Picture();
  gsbNormalize(5000);
  auto* now = dynamic_cast<CXXX*>(form_->View3D.get());
  ASSERT_NE(now, nullptr);
  EXPECT_GE(now->FramesDrawn, 1) << "on the 3-D tab the view is built and drawn at once";
  EXPECT_EQ(form_->Canvas3D->Picture(), deferred);
}

namespace {

// Three 1-degree webs (361 x 181 angles) loaded into the window: on its canvas a still frame of
// viewInSmallParts is drawn in parts.
void loadOneDegreeWebs() {
  ReceivedRecords.ReDim(3);
  for (int f = 1; f <= 3; ++f) {
    PhotometricRecord r = WebByAngle(1, AngleSteps(0, 360, 1), AngleSteps(0, 180, 1), [f](float h, float v) {
      return 1000.0 * f * (1.2 + std::sin(v * M_PI / 180) * std::cos(h * M_PI / 180));
    });
    r.Filename = "/data/web" + std::to_string(f) + ".ies";
    r.Keywords.ReDim(1);
    r.Keywords(1) = "[MANUFAC] Maker";
    r.NumLamps = 1;
    r.LumensPerLamp = 1000;
    ReceivedRecords(f) = r;
  }
  ASSERT_TRUE(gsbLoadFiles());
}

// The comparison's own view, its frames drawn in parts as small as a web of several times the
// triangles takes: the 1-degree webs' frames are then drawn in several parts.
std::unique_ptr<CompareView3D> viewInSmallParts(platform::PictureBox* canvas) {
  std::unique_ptr<CompareView3D> made = gfnNewCXXX(canvas);
  if (auto* view = dynamic_cast<CXXX*>(made.get())) {
    view->PartedFrom = 60000;
    view->PartTriangles = 30000;
  }
  return made;
}

// The frame of the view's angles drawn at once.
QImage wholeFrame(CXXX& view, platform::PictureBox& canvas) {
  const std::size_t parted = view.PartedFrom;
  view.PartedFrom = SIZE_MAX;
  view.Draw();
  view.PartedFrom = parted;
  return canvas.Picture();
}

}  // namespace

// The real view on three 1-degree webs: a drag with the left button draws the files' drag lists,
// and the release leaves the drag frame on the canvas while it draws the still frame of the
// angles where the drag ended in parts, then shows that frame.
TEST_F(CompareWindowTest, ADragOnTheCanvasEndsOnTheStillFrame) {
  gNew3DView = viewInSmallParts;
  loadOneDegreeWebs();
  form_->tabCore->setCurrentIndex(2);
  QCoreApplication::processEvents();
  auto* view = dynamic_cast<CXXX*>(form_->View3D.get());
  ASSERT_NE(view, nullptr);
  platform::PictureBox* canvas = form_->Canvas3D;
  QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseMove(canvas, QPoint(110, 100));  // the first move takes the position
  QTest::mouseMove(canvas, QPoint(140, 115));
  ASSERT_NE(view->SolidDragLists[1], 0);
  ASSERT_EQ(view->OrientAngle, 30);
  ASSERT_EQ(view->TiltAngle, 15);
  EXPECT_FALSE(view->FramePending()) << "a drag frame is drawn whole";
  const QImage dragged = canvas->Picture();
  const long frames = view->FramesDrawn;
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(140, 115));
  EXPECT_EQ(view->FramesDrawn, frames + 1);
  EXPECT_TRUE(view->FramePending());
  bool keptDragFrame = true;
  ASSERT_TRUE(waitFor([&] {
    if (view->FramePending()) keptDragFrame = keptDragFrame && canvas->Picture() == dragged;
    return !view->FramePending();
  }));
  EXPECT_TRUE(keptDragFrame);
  const QImage released = canvas->Picture();
  EXPECT_NE(dragged, released);
  EXPECT_EQ(wholeFrame(*view, *canvas), released);
}

// Copy on the 3-D tab, clicked while the still frame is drawn in parts, copies the whole frame.
TEST_F(CompareWindowTest, CopyOfTheThreeDTabCopiesTheWholeFrame) {
  gNew3DView = viewInSmallParts;
  loadOneDegreeWebs();
  ASSERT_TRUE(userinput::showActive(*form_));
  QTabBar* tabs = form_->tabCore->tabBar();
  userinput::clickAt(tabs, tabs->tabRect(2).center());
  auto* view = dynamic_cast<CXXX*>(form_->View3D.get());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->FramePending());
  platform::Clipboard::Clear();
  userinput::clickAt(form_->cmdCopy);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "Photometric Web Bitmap Copied to Clipboard");
  EXPECT_FALSE(view->FramePending());
  const QImage copied = platform::Clipboard::GetImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(copied, wholeFrame(*view, *form_->Canvas3D).convertToFormat(QImage::Format_RGB32));
}

// The comparison window at its starting size on three real files, each tab in turn, and each dialog
// its buttons open: no child clipped or over another.
TEST_F(CompareWindowTest, EveryWindowGivesEveryChildTheRoomItNeeds) {
  const char* files[] = {"eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies", "pv_relative_photometry.ies", "pv_metric_units.ies"};
  ReceivedRecords.ReDim(3);
  for (int f = 1; f <= 3; ++f) {
    const std::optional<PhotometricRecord> r = corpustest::ReadCorpusIES(files[f - 1]);
    ASSERT_TRUE(r) << files[f - 1];
    ReceivedRecords(f) = *r;
  }
  gShowReportSetup = gsbShowReportSetup;
  gShowSettings = [](QWidget* owner) { frmSettings::Instance(owner).ShowModal(); };
  gShowPrint = [](QWidget* owner) { frmPrint::Open(qobject_cast<frmCmp*>(owner)); };
  form_->Form_Load();
  ASSERT_TRUE(gsbLoadFiles());
  ASSERT_TRUE(form_->isVisible());
  EXPECT_EQ(LayoutFaultsOfEachTab(*form_, *form_->tabCore, LayoutAndTextFaults), "");
  userinput::clickAt(form_->tabCore->tabBar(), form_->tabCore->tabBar()->tabRect(0).center());
  for (QPushButton* b : {form_->Command4, form_->cmdSet, form_->cmdPrint, form_->cmdAbout}) {
    SCOPED_TRACE(b->text().toStdString());
    EXPECT_EQ(LayoutFaultsOfWhatOpens([b] { userinput::clickAt(b); }), "");
  }
  gShowReportSetup = {};
  gShowSettings = {};
  gShowPrint = {};
}
